#pragma once
// A 32-bit raster with an optional mask, the picture type every layer draws on.
//
// - A new picture is white all over and has no mask.
// - Mask(true) makes the mask on request: a picture of the same size, black when new, read as
//   levels when the picture is drawn elsewhere: black keeps the pixel, white lets what lies beneath
//   show through, grey mixes the two.
// - Transparent = 1 leaves the picture's white pixels out when it is drawn elsewhere.
// - A picture made from an image with alpha (a PNG logo, a GIF, a TIFF with transparency) keeps the
//   alpha as its mask; only an image that is see-through somewhere gets one.
#include <QImage>
#include <memory>

class Graphics;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture {
public:
    // A new white picture; a side of 0 or less, or a size that cannot be allocated, throws.
    Picture(int width, int height, int depth = 32);
    // Takes over a decoded image (converted to 32-bit); its alpha, if any, becomes the mask.
    explicit Picture(QImage image);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    static PicturePtr Make(int width, int height) { return std::make_shared<Picture>(width, height); }
    // A drawing layer: see-through all over, so that what is drawn on it keeps its own coverage
    // and can be laid over a picture later (Graphics::DrawLayerRepeated). Not a picture to show.
    static PicturePtr MakeLayer(int width, int height);
    bool IsLayer() const { return m_image.format() == QImage::Format_RGBA64_Premultiplied; }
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

    // The picture drawn onto white, without a mask (the picture itself when it has none): what a
    // photo looks like once its see-through parts are gone, as a JPEG must have it.
    static PicturePtr Flattened(const PicturePtr& picture);

private:
    void SplitAlpha(QImage image);

    QImage m_image;
    PicturePtr m_mask;
    std::unique_ptr<::Graphics> m_graphics;
};

// A deep copy of an image, like QImage::copy(); camera-sized rows are taken from those freed
// pictures leave behind (see SparePictureRows) instead of fresh memory. Null when it cannot be held.
QImage DeepCopy(const QImage& image);

// Camera-sized pictures get their rows in huge pages where the system offers them, and the rows
// of the last one freed are kept for the next one. While one of these lives, up to `count` are
// kept: a folder run holding several photos at once reuses the rows of all of them instead of
// paying for fresh memory with every photo. The extra rows are let go when the last one ends.
class SparePictureRows {
public:
    explicit SparePictureRows(int count);
    ~SparePictureRows();
    SparePictureRows(const SparePictureRows&) = delete;
    SparePictureRows& operator=(const SparePictureRows&) = delete;

private:
    int m_previous;
};

// Every user of a picture draws on it.
#include "platform/imaging/Graphics.h"
