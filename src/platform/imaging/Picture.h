#pragma once
// A 32-bit raster with an optional mask, the picture type every layer draws on.
//
// - A new picture is white all over and has no mask.
// - Mask(true) makes the mask on request: a picture of the same size, black when new, read as
//   levels when the picture is drawn elsewhere: black keeps the pixel, white lets what lies beneath
//   show through, grey mixes the two.
// - Transparent = 1 leaves the picture's white pixels out when it is drawn elsewhere.
#include <QImage>
#include <memory>

class Graphics;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture {
public:
    // A new white picture; a side of 0 or less, or a size that cannot be allocated, throws.
    Picture(int width, int height, int depth = 32);
    // Takes over a decoded image (converted to 32-bit).
    explicit Picture(QImage image);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static PicturePtr Make(int width, int height) { return std::make_shared<Picture>(width, height); }
    static PicturePtr FromImage(QImage image) { return std::make_shared<Picture>(std::move(image)); }

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    // The picture's drawing surface; the same object (and its text settings) on every call.
    ::Graphics& Graphics();

    // The mask, made black when `create` is true and there is none; nothing otherwise.
    PicturePtr Mask(bool create = true);
    bool HasMask() const { return static_cast<bool>(m_mask); }
    void SetMask(PicturePtr mask) { m_mask = std::move(mask); }

    int Transparent = 0;

    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

    // A deep copy, mask and Transparent included.
    PicturePtr Copy() const;

private:
    QImage m_image;
    PicturePtr m_mask;
    std::unique_ptr<::Graphics> m_graphics;
};

// Every user of a picture draws on it.
#include "platform/imaging/Graphics.h"
