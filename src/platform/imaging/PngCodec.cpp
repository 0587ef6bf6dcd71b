// PNG decoding with libpng, straight into the picture's 32-bit rows.
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <memory>

#include <png.h>

namespace {

// libpng prints its errors and warnings unless told otherwise; an error must not return.
void OnPngError(png_structp png, png_const_charp)
{
    // Jumps back to the setjmp in RunPngDecode or RunPngHeader with the value 1. libpng requires
    // that an error handler never return, so the work resumes in that branch.
    png_longjmp(png, 1);
}

// Warnings are dropped, so nothing is printed and decoding goes on.
void OnPngWarning(png_structp, png_const_charp) {}

// Everything one decode owns, kept outside the routine that holds the setjmp so that a jump back
// finds it intact and skips no destructor.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage image;
    // Set once the picture exists. The setjmp branch reads it to know whether any rows could have
    // been kept.
    volatile bool started = false;
    // Counts rows over all passes. After a jump it is compared with rowsInAll to tell a whole
    // picture from a broken one.
    volatile qint64 rowsRead = 0;
    qint64 rowsInAll = 0;   // every pass's rows
    bool interlaced = false;
    QByteArray icc;

    PngDecode()
    {
        // When this fails, info stays null too, so checking info alone covers both failures.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngDecode()
    {
        // Frees both structures; info is passed only when it was created.
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

void ReadPngResolution(PngDecode& d)
{
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // Only a pHYs chunk in metres with both values non-zero is taken. A missing chunk or any other
    // unit gives 72 dpi.
    if (png_get_pHYs(d.png, d.info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER && x > 0 && y > 0) {
        d.image.setDotsPerMeterX(static_cast<int>(std::min<png_uint_32>(x, INT32_MAX)));
        d.image.setDotsPerMeterY(static_cast<int>(std::min<png_uint_32>(y, INT32_MAX)));
    } else {
        codec::SetDpi(d.image, 72, 72);
    }
}

bool RunPngDecode(PngDecode& d, FILE* in, float gamma, bool allowDamaged)
{
    // setjmp gives 0 on the first pass and 1 when OnPngError jumps back.
    if (setjmp(png_jmpbuf(d.png))) {
        // Every row was read: what broke off is what follows the picture (its end chunk), and the
        // picture is whole.
        if (d.started && d.rowsInAll > 0 && d.rowsRead == d.rowsInAll && !d.image.isNull())
            return true;
        // With interlacing, rowsRead counts rows across passes, so it does not name the first row
        // that is missing.
        if (!allowDamaged || !d.started || d.interlaced || d.rowsRead == 0 || d.image.isNull())
            return false;
        // Keep the rows read so far; the rest stays white.
        for (int y = static_cast<int>(d.rowsRead); y < d.image.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(d.image.scanLine(y)), d.image.width(), 0xFFFFFFFFu);
        return true;
    }
    png_init_io(d.png, in);
    // CRC mismatches in both critical and ancillary chunks are ignored and their data is used.
    if (allowDamaged)
        png_set_crc_action(d.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(d.png, d.info);

    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    const int colorType = png_get_color_type(d.png, d.info);
    const int bitDepth = png_get_bit_depth(d.png, d.info);
    // Decided before any transform: an alpha channel or a tRNS chunk (which png_set_tRNS_to_alpha
    // below turns into alpha) picks ARGB32.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(d.png, d.info, PNG_INFO_tRNS);
    d.interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;

    // Every layout to 8-bit RGB(A) in the byte order of the picture's 32-bit pixels.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(d.png);
    if (bitDepth == 16)
        png_set_scale_16(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // On little-endian machines a 32-bit pixel lies in memory as B, G, R, A. So the order is
    // swapped to BGR, and an opaque filler goes after it when there is no alpha.
    png_set_bgr(d.png);
    if (!alpha)
        png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
#else
    // On big-endian machines the memory order is A, R, G, B, so alpha or the filler goes first.
    if (alpha)
        png_set_swap_alpha(d.png);
    else
        png_set_filler(d.png, 0xFF, PNG_FILLER_BEFORE);
#endif
    // Correction is only applied when gamma is positive. A file without gAMA is taken as 0.45455.
    if (gamma > 0) {
        double fileGamma = 0;
        if (!png_get_gAMA(d.png, d.info, &fileGamma))
            fileGamma = 0.45455;
        png_set_gamma(d.png, gamma, fileGamma);
    }
    // Adam7 interlacing needs 7 passes, otherwise 1. Each pass reads every row again into the same
    // place, and libpng merges the new pixels.
    const int passes = png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    // After the transforms, every layout must give exactly 4 bytes a pixel, since rows are written
    // straight into the picture.
    if (png_get_rowbytes(d.png, d.info) != size_t(width) * 4)
        return false;

    d.image = codec::NewImage(static_cast<int>(width), static_cast<int>(height),
                              alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (d.image.isNull())
        return false;
    ReadPngResolution(d);
    // For example, an interlaced picture of 100 rows gives 7 × 100 = 700.
    d.rowsInAll = qint64(passes) * height;
    d.started = true;
    uchar* const bits = d.image.bits();
    const qsizetype stride = d.image.bytesPerLine();
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(d.png, bits + y * stride, nullptr);
            d.rowsRead = d.rowsRead + 1;
        }
    }
    // An error while reading the chunks after the picture still returns true through the first
    // check of the setjmp branch.
    png_read_end(d.png, nullptr);
    return true;
}

bool RunPngHeader(PngDecode& d, FILE* in)
{
    // Any libpng error while reading the header gives false.
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_init_io(d.png, in);
    png_read_info(d.png, d.info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    // The profile is copied because its bytes belong to the info struct, which is freed with d.
    if (png_get_iCCP(d.png, d.info, &name, &compression, &profile, &length) && profile && length > 0)
        d.icc = QByteArray(reinterpret_cast<const char*>(profile), static_cast<qsizetype>(length));
    return true;
}

FILE* OpenPng(codec::InputFile& input, const FolderItemPtr& file)
{
    // The 8-byte signature is checked before the stream is taken; input keeps the stream open for
    // the decode.
    if (!codec::LooksLikePng(codec::Head(file, 8)))
        return nullptr;
    return input.Stream();
}

} // namespace

PNGPictureMBSPtr OpenAsPNGMBS(const FolderItemPtr& file, float gamma, bool allowDamaged)
{
    try {
        codec::InputFile input(file);
        FILE* in = OpenPng(input, file);
        if (!in)
            return nullptr;
        auto d = std::make_unique<PngDecode>();
        // A null info also covers a failed read struct, since info is only created when png
        // exists.
        if (!d->info)
            return nullptr;
        const bool ok = RunPngDecode(*d, in, gamma, allowDamaged);
        // When the header was read but the decode failed, a result with Width and Height but no
        // Pict is still returned.
        if (png_get_image_width(d->png, d->info) == 0)
            return nullptr;   // not even the header could be read
        auto result = std::make_shared<PNGPictureMBS>();
        result->Width = static_cast<int32_t>(png_get_image_width(d->png, d->info));
        result->Height = static_cast<int32_t>(png_get_image_height(d->png, d->info));
        if (ok)
            result->Pict = codec::ToPicture(std::move(d->image));
        return result;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QByteArray codec::PngIccProfile(const FolderItemPtr& file)
{
    codec::InputFile input(file);
    FILE* in = OpenPng(input, file);
    if (!in)
        return {};
    auto d = std::make_unique<PngDecode>();
    if (!d->info || !RunPngHeader(*d, in))
        return {};
    // Empty when the file has no iCCP chunk or its header cannot be read.
    return d->icc;
}
