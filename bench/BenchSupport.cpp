#include "BenchSupport.h"

#include <algorithm>
#include <random>

PicturePtr PhotoLikePicture(int width, int height, unsigned seed)
{
    auto picture = Picture::Make(width, height);
    QImage& image = picture->Image();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 3) % 23) - 11;
            const int r = x * 200 / width + 30 + texture + noise(random);
            const int g = y * 180 / height + 40 + noise(random);
            const int b = (x + y) * 150 / (width + height) + 60 - texture + noise(random);
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}
