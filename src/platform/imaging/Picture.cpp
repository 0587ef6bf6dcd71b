#include "platform/imaging/Picture.h"

#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/Graphics.h"


Picture::Picture(int width, int height, int)
{
    if (width <= 0 || height <= 0)
        throw RuntimeError("picture size must be positive");
    m_image = codec::NewImage(width, height, QImage::Format_RGB32);
    if (m_image.isNull())
        throw RuntimeError("picture too large for memory");
    m_image.fill(Qt::white);
}

Picture::Picture(QImage image)
{
    if (image.isNull())
        throw RuntimeError("empty image");
    if (image.hasAlphaChannel()) {
        SplitAlpha(std::move(image));
    } else if (image.format() != QImage::Format_RGB32) {
        m_image = image.convertToFormat(QImage::Format_RGB32);
    } else {
        m_image = std::move(image);
    }
    if (m_image.isNull())
        throw RuntimeError("out of memory for picture");
}

// The colours of the image, and its alpha as the mask's levels (opaque black, see-through white).
// An image whose every pixel is opaque gets no mask: drawing it would only cost more.
void Picture::SplitAlpha(QImage image)
{
    const int dpmX = image.dotsPerMeterX();
    const int dpmY = image.dotsPerMeterY();
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    image = QImage();
    if (straight.isNull())
        return;
    m_image = QImage(straight.size(), QImage::Format_RGB32);
    QImage levels(straight.size(), QImage::Format_RGB32);
    if (m_image.isNull() || levels.isNull()) {
        m_image = QImage();
        return;
    }
    bool seeThrough = false;
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* colour = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        auto* level = reinterpret_cast<QRgb*>(levels.scanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const int through = 255 - qAlpha(in[x]);
            seeThrough |= through != 0;
            colour[x] = in[x] | 0xff000000u;
            level[x] = qRgb(through, through, through);
        }
    }
    m_image.setDotsPerMeterX(dpmX);
    m_image.setDotsPerMeterY(dpmY);
    if (seeThrough)
        m_mask = FromImage(std::move(levels));
}

PicturePtr Picture::Flattened(const PicturePtr& picture)
{
    if (!picture || !picture->HasMask())
        return picture;
    auto flat = Make(picture->Width(), picture->Height());
    flat->Graphics().DrawPicture(*picture, 0, 0);
    flat->m_image.setDotsPerMeterX(picture->m_image.dotsPerMeterX());
    flat->m_image.setDotsPerMeterY(picture->m_image.dotsPerMeterY());
    return flat;
}

PicturePtr Picture::MakeLayer(int width, int height)
{
    auto layer = Make(1, 1);
    if (width <= 0 || height <= 0)
        throw RuntimeError("picture size must be positive");
    // Sixteen bits a channel: a pixel that many copies cover keeps its shades until it is laid over
    // a picture, and rounds once there, as near as can be to drawing each copy on the picture.
    layer->m_image = codec::NewImage(width, height, QImage::Format_RGBA64_Premultiplied);
    if (layer->m_image.isNull())
        throw RuntimeError("picture too large for memory");
    layer->m_image.fill(Qt::transparent);
    return layer;
}

Picture::~Picture() = default;

Graphics& Picture::Graphics()
{
    if (!m_graphics)
        m_graphics = std::make_unique<::Graphics>(*this);
    return *m_graphics;
}

PicturePtr Picture::Mask(bool create)
{
    if (!m_mask && create) {
        // Filled black once: a photo-sized mask is not worth whitening first.
        QImage black(Width(), Height(), QImage::Format_RGB32);
        if (black.isNull())
            throw RuntimeError("out of memory for picture");
        black.fill(Qt::black);
        m_mask = FromImage(std::move(black));
    }
    return m_mask;
}

PicturePtr Picture::Copy() const
{
    auto copy = FromImage(DeepCopy(m_image));
    if (copy->Image().isNull() && !m_image.isNull())
        throw RuntimeError("out of memory for picture");
    copy->Transparent = Transparent;
    if (m_mask)
        copy->m_mask = m_mask->Copy();
    return copy;
}

QImage DeepCopy(const QImage& image)
{
    return codec::CopyImage(image);
}
