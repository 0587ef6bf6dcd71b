#include "platform/imaging/Imaging.h"

#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"

#include <QTransform>
#include <algorithm>

namespace {

PicturePtr Turned(const PicturePtr& picture, int clockwiseDegrees)
{
    const Picture& source = Deref(picture);
    const QTransform turn = QTransform().rotate(clockwiseDegrees);
    auto result = Picture::FromImage(source.Image().transformed(turn));
    result->Transparent = source.Transparent;
    if (source.HasMask())
        result->SetMask(Picture::FromImage(const_cast<Picture&>(source).Mask(false)->Image().transformed(turn)));
    return result;
}

} // namespace

// Qt turns clockwise for positive angles (y points down), so a counter-clockwise quarter is 270.
PicturePtr Rotate90MBS(const PicturePtr& picture) { return Turned(picture, 270); }
PicturePtr Rotate180MBS(const PicturePtr& picture) { return Turned(picture, 180); }
PicturePtr Rotate270MBS(const PicturePtr& picture) { return Turned(picture, 90); }

PicturePtr ScaleMBS(const PicturePtr& picture, int width, int height, bool antiAlias, int)
{
    const Picture& source = Deref(picture);
    if (width <= 0 || height <= 0)
        throw RuntimeError("scale to an empty size");
    if (!codec::FitsInMemory(width, height))
        throw RuntimeError("picture too large");
    const auto mode = antiAlias ? Qt::SmoothTransformation : Qt::FastTransformation;
    auto result = Picture::FromImage(source.Image().scaled(width, height, Qt::IgnoreAspectRatio, mode));
    result->Transparent = source.Transparent;
    return result;
}

PicturePtr InvertMBS(const PicturePtr& picture)
{
    const Picture& source = Deref(picture);
    QImage image = source.Image().copy();
    image.invertPixels(QImage::InvertRgb);
    auto result = Picture::FromImage(std::move(image));
    result->Transparent = source.Transparent;
    return result;
}

PicturePtr ChangeBrightnessLinearMBS(const PicturePtr& picture, int amount)
{
    const Picture& source = Deref(picture);
    QImage image = source.Image().copy();
    if (amount != 0) {
        uchar table[256];
        for (int v = 0; v < 256; ++v)
            table[v] = static_cast<uchar>(std::clamp(v + amount, 0, 255));
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(table[qRed(line[x])], table[qGreen(line[x])], table[qBlue(line[x])]);
        }
    }
    auto result = Picture::FromImage(std::move(image));
    result->Transparent = source.Transparent;
    return result;
}
