// The general decoder (camera raw through LibRaw, a Photoshop file through its own reader, every
// other format through Qt's image readers) and the framework's own picture opener.
//
// Standard error carries the program's own lines only, each naming its photo: no library a decoder
// calls may print there. The kit's own JPEG, PNG and TIFF readers and LibRaw are told to keep
// quiet; Qt's readers are not asked about a PNG, since Qt's PNG reader leaves libpng printing its
// errors, and libtiff's process-wide handlers, which Qt's TIFF reader leaves in place, are
// silenced.
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/PictureCompleteness.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <memory>
#include <mutex>

#include <libraw/libraw.h>
#include <tiffio.h>

namespace {

// Before Qt's readers are first asked about a file. The kit's own TIFF reader has handlers of its
// own for each file, and is not affected.
void SilenceLibtiff()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// A reader of Qt's for the file's content; nothing for a PNG, which the kit's own reader takes.
bool QtMayRead(const FolderItemPtr& file)
{
    if (codec::LooksLikePng(codec::Head(file, 8)))
        return false;
    SilenceLibtiff();
    return true;
}

// Qt refuses images over 128 MB by default, which a 50-megapixel photo exceeds; the share of
// memory one picture may take is the limit here as everywhere.
void RaiseQtAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const qint64 megabytes = codec::MaxPictureBytes() >> 20;
        QImageReader::setAllocationLimit(static_cast<int>(std::clamp<qint64>(megabytes, 256, INT32_MAX)));
    });
}

// Qt gives an image without a stated resolution its own default one; such a picture counts as
// 72 dpi, as everywhere in the program.
void DefaultResolution(QImage& image)
{
    static const QImage fresh(1, 1, QImage::Format_RGB32);
    if (image.dotsPerMeterX() == fresh.dotsPerMeterX() && image.dotsPerMeterY() == fresh.dotsPerMeterY())
        codec::SetDpi(image, 72, 72);
}

PicturePtr ReadWithQt(const FolderItemPtr& file)
{
    if (!QtMayRead(file))
        return nullptr;
    codec::InputFile input(file);
    if (!input.IsOpen())
        return nullptr;
    QFile device;
    if (!device.open(input.Fd(), QIODevice::ReadOnly))
        return nullptr;
    RaiseQtAllocationLimit();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);   // the renderer turns by the rotation code, never Qt
    if (!reader.canRead())
        return nullptr;
    const QSize size = reader.size();
    if (size.isValid() && !codec::FitsInMemory(size.width(), size.height()))
        return nullptr;
    // Asked before the picture is read: the reader forgets it once it has read one.
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    codec::SetLastDamage(codec::MissingPictureData(format, device));
    DefaultResolution(image);
    return codec::ToPicture(std::move(image));
}

// Camera raw, developed as a camera would: its white balance, sRGB, 8 bits, stood upright by the
// orientation the raw file states (the metadata reader knows JPEG files only, so no one else would).
PicturePtr ReadRaw(const FolderItemPtr& file)
{
    codec::InputFile probe(file);
    if (!probe.IsOpen())
        return nullptr;
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    // LibRaw prints a file cut short or out of memory unless told otherwise; the file then simply
    // gives nothing.
    raw->set_dataerror_handler([](void*, const char*, const int) {}, nullptr);
    raw->set_memerror_handler([](void*, const char*, const char*) {}, nullptr);
    auto& params = raw->imgdata.params;
    params.use_camera_wb = 1;
    params.output_color = 1;   // sRGB
    params.output_bps = 8;
    if (raw->open_file(QFile::encodeName(probe.Path()).constData()) != LIBRAW_SUCCESS)
        return nullptr;
    if (!codec::FitsInMemory(raw->imgdata.sizes.width, raw->imgdata.sizes.height, 8))
        return nullptr;
    if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS)
        return nullptr;
    int error = 0;
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> developed(
        raw->dcraw_make_mem_image(&error), [](libraw_processed_image_t* p) { LibRaw::dcraw_clear_mem(p); });
    if (!developed || error != LIBRAW_SUCCESS || developed->type != LIBRAW_IMAGE_BITMAP || developed->bits != 8
        || (developed->colors != 3 && developed->colors != 1))
        return nullptr;
    const int width = developed->width, height = developed->height, colors = developed->colors;
    QImage image = codec::NewImage(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    const uchar* in = developed->data;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += colors)
            out[x] = colors == 3 ? qRgb(in[0], in[1], in[2]) : qRgb(in[0], in[0], in[0]);
    }
    codec::SetDpi(image, 72, 72);
    return codec::ToPicture(std::move(image));
}

} // namespace

CIImageMBS::CIImageMBS(const FolderItemPtr& file) : m_file(file) {}

PicturePtr CIImageMBS::RenderPicture(int32_t width, int32_t height, bool)
{
    m_developed = false;
    codec::SetLastDamage({});
    codec::SetLastRefusal({});
    try {
        // A Photoshop file goes to its own reader alone, which tells why it gives nothing.
        const bool photoshop = codec::LooksLikePsd(codec::Head(m_file, 4));
        PicturePtr picture = photoshop ? OpenAsPSD(m_file) : ReadRaw(m_file);
        const bool developed = picture != nullptr && !photoshop;
        if (!picture && !photoshop)
            picture = ReadWithQt(m_file);
        if (picture && width > 0 && height > 0 && (width != picture->Width() || height != picture->Height())) {
            if (!codec::FitsInMemory(width, height))
                return nullptr;
            QImage scaled = picture->Image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            picture = codec::ToPicture(std::move(scaled));
        }
        m_developed = developed;
        return picture;
    } catch (const std::exception&) {
        return nullptr;
    }
}

PicturePtr PictureOpen(const FolderItemPtr& file)
{
    codec::SetLastRefusal({});
    try {
        // Qt's own JPEG reader is more than three times slower than libjpeg-turbo on a camera
        // photo; as Qt's reader does, a damaged JPEG gives nothing here.
        const QByteArray head = codec::Head(file, 8);
        if (codec::LooksLikePsd(head))
            return OpenAsPSD(file);
        if (codec::LooksLikeJpeg(head))
            return OpenAsJPEGMBS(file, false);
        if (codec::LooksLikePng(head)) {
            const PNGPictureMBSPtr png = OpenAsPNGMBS(file, 0.0f, false);
            return png ? png->Pict : nullptr;
        }
        return ReadWithQt(file);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QSize PictureSizeOnFile(const FolderItemPtr& file)
{
    try {
        // A PNG states its size in the IHDR chunk that must come first: the signature, the chunk's
        // length and type, then width and height. A Photoshop file's header is the longest read here.
        const QByteArray head = codec::Head(file, 26);
        if (codec::LooksLikePng(head)) {
            if (head.size() < 24 || head.mid(12, 4) != "IHDR")
                return {};
            const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
            const quint32 width = qFromBigEndian<quint32>(bytes + 16);
            const quint32 height = qFromBigEndian<quint32>(bytes + 20);
            if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
                return {};
            return QSize(static_cast<int>(width), static_cast<int>(height));
        }
        if (codec::LooksLikeTiff(head)) {
            const TiffPictureMBSPtr tiff = OpenAsTiffMBS(file, true);
            return tiff ? QSize(tiff->Width, tiff->Height) : QSize();
        }
        if (codec::LooksLikePsd(head))
            return codec::PsdSize(head);
        codec::InputFile input(file);
        QFile device;
        if (!input.IsOpen() || !device.open(input.Fd(), QIODevice::ReadOnly))
            return {};
        SilenceLibtiff();
        return QImageReader(&device).size();
    } catch (const std::exception&) {
        return {};
    }
}
