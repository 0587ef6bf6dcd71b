#include "platform/imaging/Picture.h"

#include "platform/files/Errors.h"
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/Graphics.h"

#include <QPainter>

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
        // Flatten onto white: a picture shows white where its source was see-through.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
        p.end();
        m_image = std::move(flat);
    } else if (image.format() != QImage::Format_RGB32) {
        m_image = image.convertToFormat(QImage::Format_RGB32);
    } else {
        m_image = std::move(image);
    }
    if (m_image.isNull())
        throw RuntimeError("out of memory for picture");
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
    auto copy = FromImage(m_image.copy());
    copy->Transparent = Transparent;
    if (m_mask)
        copy->m_mask = m_mask->Copy();
    return copy;
}
