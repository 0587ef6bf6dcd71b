// TIFF decoding with libtiff: its RGBA reader takes every layout the format allows (bit depths up
// to 16, strips or tiles, palette, grey, CMYK, YCbCr, alpha) to 8-bit RGBA rows.
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"

#include <QFile>
#include <QtEndian>
#include <cstdarg>
#include <memory>

#include <tiffio.h>

namespace {

// libtiff reports to stderr unless told otherwise; a file that cannot be read simply gives nothing.
int QuietTiff(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle OpenTiff(const FolderItemPtr& file)
{
    if (!codec::LooksLikeTiff(codec::Head(file, 4)))
        return nullptr;
    codec::InputFile input(file);
    if (!input.IsOpen())
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietTiff, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietTiff, nullptr);
    TIFF* tif = TIFFFdOpenExt(input.Fd(), QFile::encodeName(input.Path()).constData(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return nullptr;   // the descriptor is still ours and closes with `input`
    input.Release();      // TIFFClose closes it from now on
    return TiffHandle(tif);
}

void ReadTiffResolution(TIFF* tif, QImage& image)
{
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) && x > 0 && y > 0
        && (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER)) {
        const double toInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        codec::SetDpi(image, x * toInch, y * toInch);
    } else {
        codec::SetDpi(image, 72, 72);
    }
}

bool HasAlpha(TIFF* tif)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds))
        return false;
    for (uint16_t i = 0; i < count; ++i)
        if (kinds[i] == EXTRASAMPLE_ASSOCALPHA || kinds[i] == EXTRASAMPLE_UNASSALPHA)
            return true;
    return false;
}

PicturePtr DecodePixels(TIFF* tif, uint32_t width, uint32_t height)
{
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message))
        return nullptr;
    // The RGBA reader gives bytes R, G, B, A; with alpha, the colours come premultiplied.
    const bool alpha = HasAlpha(tif);
    QImage image = codec::NewImage(static_cast<int>(width), static_cast<int>(height),
                                   alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4)
        return nullptr;
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    if (!TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1))
        return nullptr;
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    // libtiff packs each pixel as a native integer A<<24 | B<<16 | G<<8 | R.
    for (qsizetype i = 0, n = qsizetype(width) * height; i < n; ++i)
        raster[i] = qbswap(raster[i]);
#endif
    ReadTiffResolution(tif, image);
    if (!alpha)
        image.convertTo(QImage::Format_RGB32);
    return codec::ToPicture(std::move(image));
}

} // namespace

TiffPictureMBSPtr OpenAsTiffMBS(const FolderItemPtr& file, bool headerOnly)
{
    try {
        TiffHandle tif = OpenTiff(file);
        if (!tif)
            return nullptr;
        uint32_t width = 0, height = 0;
        if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
            return nullptr;
        auto result = std::make_shared<TiffPictureMBS>();
        result->Width = static_cast<int32_t>(std::min<uint32_t>(width, INT32_MAX));
        result->Height = static_cast<int32_t>(std::min<uint32_t>(height, INT32_MAX));
        if (!headerOnly)
            result->Pict = DecodePixels(tif.get(), width, height);
        return result;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QByteArray codec::TiffIccProfile(const FolderItemPtr& file)
{
    TiffHandle tif = OpenTiff(file);
    if (!tif)
        return {};
    uint32_t length = 0;
    void* data = nullptr;
    if (!TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &length, &data) || !data || length == 0)
        return {};
    return QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length));
}
