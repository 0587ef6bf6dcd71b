/*
 * Builds image files and colour profiles for codec tests and reads facts back out of files.
 * Pictures are drawn with Qt, written through libjpeg, libtiff and libpng, or assembled byte by
 * byte as BMP, GIF and PSD data, so tests control the exact pixels, tags and embedded ICC
 * profiles. Profiles come from Little CMS and are serialised by SaveProfile, which closes each
 * profile it is given. Readers recover JPEG quality, JFIF density and PSD layout, and two helpers
 * run the exiftool and convert commands. Writers report failures through gtest assertions, which
 * end only the writer, not the calling test.
 */
#include "common/CodecFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

namespace fixtures {

namespace {

// Eight colours, cycled so that the block one step right is one index on and the block one step
// down is three on. This keeps neighbouring blocks different in both directions.
const QRgb kBlockColours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x202020, 0xF0F0F0};

// Asks for the size with a null buffer, then serialises into a buffer of that size. The profile is
// closed here, so callers must not use it afterwards.
QByteArray SaveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Writes text as the profile's en-US description tag.
void SetDescription(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

} // namespace

// Tiles the image in 16x16 blocks. The pixel at (40, 20) is in block column 2 and block row 1, so
// it takes colour 2 + 3 = 5. Alpha is forced opaque.
QImage BlockImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | kBlockColours[(x / 16 + 3 * (y / 16)) % 8]);
    return image;
}

::testing::AssertionResult BlocksMatch(const QImage& image, int tolerance)
{
    // Samples only the centre of each whole block. With width 40 the centres checked are x = 8 and
    // 24, and the partial block from 32 to 39 is skipped. The tolerance bounds the largest channel
    // difference, leaving room for lossy codecs.
    for (int y = 8; y + 8 <= image.height(); y += 16)
        for (int x = 8; x + 8 <= image.width(); x += 16) {
            const QRgb want = kBlockColours[(x / 16 + 3 * (y / 16)) % 8];
            const QRgb got = image.pixel(x, y);
            const int diff = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                       std::abs(qBlue(got) - qBlue(want))});
            if (diff > tolerance)
                return ::testing::AssertionFailure()
                       << "block at (" << x << ", " << y << ") is " << std::hex << (got & 0xFFFFFF) << ", expected "
                       << want;
        }
    return ::testing::AssertionSuccess();
}

PicturePtr BlockPicture(int width, int height)
{
    return Picture::FromImage(BlockImage(width, height));
}

// Encodes raw samples with libjpeg. samples holds height rows of width*components bytes in the
// colour space given as a J_COLOR_SPACE value.
void WriteRawJpeg(const QString& path, int width, int height, int colorSpace, int components,
                  const std::vector<unsigned char>& samples, int quality, bool arithmetic, const QByteArray& icc)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = static_cast<J_COLOR_SPACE>(colorSpace);
    jpeg_set_defaults(&cinfo);   // writes an Adobe marker for CMYK
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Set after jpeg_set_defaults, which would otherwise reset it.
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    // The profile must be written after jpeg_start_compress and before the first scanline; libjpeg
    // splits it over as many APP2 markers as needed. An empty array writes none.
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each row starts width*components bytes after the previous one; with width 10 and RGB,
        // row 3 starts at byte 90.
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + size_t(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

// Rebuilds libjpeg's scaled table for each q from 1 to 100 and returns the first q that matches
// the file's table 0 in all 64 entries. It returns 0 when nothing matches, the table is missing or
// the file cannot be opened.
int EstimatedJpegQuality(const QString& path)
{
    // The luminance table of the JPEG standard (Annex K), which writers scale by the quality.
    static const int kLuminance[64] = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return 0;
    jpeg_decompress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    int found = 0;
    if (const JQUANT_TBL* table = cinfo.quant_tbl_ptrs[0]) {
        for (int q = 1; q <= 100 && !found; ++q) {
            // At q = 50 the scale is 100 and the table comes back unchanged. At q = 75 the scale
            // is 50, and the first entry is (16*50+50)/100 = 8. At q = 10 the scale is 500, and it
            // is 80.
            const int scale = q < 50 ? 5000 / q : 200 - q * 2;
            bool all = true;
            for (int i = 0; i < 64 && all; ++i)
                all = table->quantval[i] == std::clamp((kLuminance[i] * scale + 50) / 100, 1, 255);
            if (all)
                found = q;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return found;
}

// Returns the density fields of the JFIF header. A file without one, or one that cannot be opened,
// gives the default JfifDensity.
JfifDensity ReadJfifDensity(const QString& path)
{
    JfifDensity density;
    FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return density;
    jpeg_decompress_struct cinfo {};
    jpeg_error_mgr err {};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.saw_JFIF_marker)
        density = {cinfo.density_unit, cinfo.X_density, cinfo.Y_density};
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    return density;
}

// Samples are held as 16-bit values at any depth, width*channels per row; at 8 bits each value is
// cut to its low byte. A grey case with alpha and width 10 has 20 values per row.
void WriteTiff(const QString& path, const TiffCase& tiffCase)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    const int channels = (tiffCase.grey ? 1 : 3) + (tiffCase.alpha ? 1 : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(tiffCase.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(tiffCase.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(tiffCase.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, tiffCase.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // LZW strips of eight rows each.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
    if (tiffCase.alpha) {
        const uint16_t kinds[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
    }
    // Resolution tags are written only when the x resolution is positive; the y value and the unit
    // go with it.
    if (tiffCase.xResolution > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, tiffCase.xResolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, tiffCase.yResolution);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(tiffCase.resolutionUnit));
    }
    if (!tiffCase.icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(tiffCase.icc.size()), tiffCase.icc.constData());
    const size_t rowValues = size_t(tiffCase.width) * channels;
    std::vector<uint8_t> row8(rowValues);
    for (int y = 0; y < tiffCase.height; ++y) {
        const uint16_t* values = tiffCase.samples.data() + y * rowValues;
        if (tiffCase.bitsPerSample == 16) {
            TIFFWriteScanline(tif, const_cast<uint16_t*>(values), uint32_t(y), 0);
        } else {
            for (size_t i = 0; i < rowValues; ++i)
                row8[i] = static_cast<uint8_t>(values[i]);
            TIFFWriteScanline(tif, row8.data(), uint32_t(y), 0);
        }
    }
    TIFFClose(tif);
}

// Takes 8-bit RGBA, four bytes per pixel, whatever the output type. Grey output keeps a grey value
// and alpha for each pixel.
void WritePng(const QString& path, int width, int height, const std::vector<uint8_t>& rgba, double gamma,
              const QByteArray& icc, bool grey)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A gamma of zero or less writes no gAMA chunk.
    if (gamma > 0)
        png_set_gAMA(png, info, gamma);
    if (!icc.isEmpty())
        png_set_iCCP(png, info, "test", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);   // 300 dpi
    png_write_info(png, info);
    // Grey takes each pixel's red value and its alpha.
    std::vector<uint8_t> greyRow(size_t(width) * 2);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + size_t(y) * width * 4;
        for (int x = 0; grey && x < width; ++x) {
            greyRow[size_t(x) * 2] = row[x * 4];
            greyRow[size_t(x) * 2 + 1] = row[x * 4 + 3];
        }
        // Colour rows go straight from the input buffer; grey rows go from the repacked copy.
        png_write_row(png, grey ? greyRow.data() : row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Builds an RLE BMP in memory. Each row is split into runs of at most eight pixels, each stored as
// a count and a colour byte, and the colour index moves on every eight columns and every eight
// rows. A row of width 20 becomes runs of 8, 8 and 4, followed by an end-of-line pair.
QByteArray RleBmp(int width, int height, bool fourBits)
{
    const int colours = fourBits ? 16 : 256;
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            const int run = std::min(width - x, 8);
            pixels += char(run);
            const int index = (x / 8 + y / 8) % colours;
            // In four-bit RLE a run alternates the two nibbles, so both carry the same index to
            // make a solid run.
            pixels += char(fourBits ? (index << 4 | index) : index);
            x += run;
        }
        pixels += QByteArray("\0\0", 2);
    }
    // Replaces the last row's end-of-line pair with the end-of-bitmap pair.
    pixels.chop(2);
    pixels += QByteArray("\0\1", 2);
    QByteArray header;
    auto u16 = [&header](int v) { header += char(v & 0xFF), header += char((v >> 8) & 0xFF); };
    auto u32 = [&](qint64 v) { u16(int(v & 0xFFFF)), u16(int((v >> 16) & 0xFFFF)); };
    // A 14-byte file header, a 40-byte info header and four bytes per palette entry. With 256
    // colours the pixel data starts at byte 1078; with 16 colours it starts at 118.
    const int offset = 14 + 40 + 4 * colours;
    header += "BM";
    u32(offset + pixels.size());
    u32(0);
    u32(offset);
    u32(40);
    u32(width);
    u32(height);
    u16(1);
    u16(fourBits ? 4 : 8);
    // The BMP compression field: 2 for four-bit RLE, 1 for eight-bit RLE.
    u32(fourBits ? 2 : 1);
    u32(pixels.size());
    u32(2835);
    u32(2835);
    u32(colours);
    u32(0);
    // A grey ramp palette: with 16 colours, entry 1 is 17 and entry 15 is 255.
    for (int i = 0; i < colours; ++i) {
        const int grey = i * 255 / (colours - 1);
        header += char(grey), header += char(grey), header += char(grey), header += char(0);
    }
    return header + pixels;
}

// Writes a four-colour GIF with no real compression. indexes holds one palette index per pixel,
// row by row, each from 0 to 3, because codes 4 and 5 are the clear and end codes.
void WriteGif(const QString& path, int width, int height, const QRgb palette[4], const std::vector<int>& indexes)
{
    QByteArray gif("GIF89a");
    auto u16 = [&gif](int v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    u16(width);
    u16(height);
    gif += char(0xF1);   // a global table of four colours
    gif += char(0);
    gif += char(0);
    for (int i = 0; i < 4; ++i) {
        gif += char(qRed(palette[i]));
        gif += char(qGreen(palette[i]));
        gif += char(qBlue(palette[i]));
    }
    // The image descriptor covers the whole canvas and has no local colour table.
    gif += char(0x2C);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    gif += char(0);
    // LZW with a minimum code size of 2: a clear code before every two pixels keeps every code
    // three bits wide, so no compression needs doing.
    gif += char(2);
    QByteArray data;
    uint32_t bits = 0;
    int count = 0;
    // Packs three-bit codes least significant bit first and emits each full byte. Four pixels give
    // clear, two indexes, clear, two indexes and end: 21 bits, which is two whole bytes plus five
    // bits flushed after the loop.
    auto emit = [&](int code) {
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            emit(4);
        emit(indexes[i]);
    }
    emit(5);
    if (count > 0)
        data += char(bits & 0xFF);
    // Data goes in sub-blocks of at most 255 bytes, each preceded by its length. A zero length
    // ends the sub-blocks, and 0x3B ends the file.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += char(0x3B);
    WriteAll(path, gif);
}

// Writes a three-channel, 16-bit linear raw DNG whose left half is bright and right half dark.
// With withPreview, a 16x12 flat 8-bit preview comes first and the sensor data becomes its
// sub-image; otherwise the sensor data is the only directory.
void WriteLinearDng(const QString& path, int width, int height, uint16_t bright, uint16_t dark, bool withPreview)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    const uint8_t version[4] = {1, 4, 0, 0};
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {1, 1, 1};
    // Camera and colour tags used by both layouts. They go on the first directory, which is the
    // preview when there is one.
    auto cameraTags = [&] {
        TIFFSetField(tif, TIFFTAG_MAKE, "Inkvane");
        TIFFSetField(tif, TIFFTAG_MODEL, "Test Camera");
        TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
        TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, version);
        TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Inkvane Test Camera");
        TIFFSetField(tif, TIFFTAG_COLORMATRIX1, uint16_t(9), identity);
        TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
        TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, uint16_t(3), neutral);
    };
    if (withPreview) {
        // As cameras write them: a small 8-bit preview first, the sensor data in a sub-image.
        uint64_t subIfd[1] = {0};
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_REDUCEDIMAGE));
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(16));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(12));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        cameraTags();
        TIFFSetField(tif, TIFFTAG_SUBIFD, uint16_t(1), subIfd);
        std::vector<uint8_t> preview(16 * 3, 128);
        for (uint32_t y = 0; y < 12; ++y)
            TIFFWriteScanline(tif, preview.data(), y, 0);
        TIFFWriteDirectory(tif);
    }
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(34892)   /* linear raw */);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    if (!withPreview)
        cameraTags();
    std::vector<uint16_t> row(size_t(width) * 3);
    // Columns below width/2 are bright: width 5 gives bright columns 0 and 1 and dark columns 2 to
    // 4.
    for (int x = 0; x < width; ++x)
        std::fill_n(&row[size_t(x) * 3], 3, x < width / 2 ? bright : dark);
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    // With a preview, the sub-image directory is written explicitly; without one, TIFFClose writes
    // the single directory.
    if (withPreview)
        TIFFWriteDirectory(tif);
    TIFFClose(tif);
}

QByteArray SrgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    return SaveProfile(profile);
}

// A grey profile with a 2.2 gamma curve on the D50 white point.
QByteArray GrayProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return SaveProfile(profile);
}

// A CMYK output profile holding only its header fields and a description, with no conversion
// tables.
QByteArray CmykProfile()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    SetDescription(profile, "Test CMYK");
    return SaveProfile(profile);
}

QByteArray LargeRgbProfile()
{
    // Three different tabulated curves of 20,000 entries make the profile about 120 KB.
    cmsToneCurve* curves[3];
    for (int c = 0; c < 3; ++c) {
        std::vector<cmsUInt16Number> table(20000);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<cmsUInt16Number>(std::min<size_t>(65535, i * (65535 - c) / (table.size() - 1)));
        curves[c] = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
    }
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsCIExyY white;
    // White point taken from a colour temperature of 6504 K.
    cmsWhitePointFromTemp(&white, 6504);
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);
    SetDescription(profile, "Large test RGB");
    return SaveProfile(profile);
}

// Writes flat, same-sized photos that differ in their embedded profile: sRGB, grey, CMYK, 500
// garbage bytes, none, and a bad chunk number, plus grey TIFFs with a valid and a garbage profile
// and a grey PNG.
void WriteColourProfilePhotos(const QString& folder, int width, int height)
{
    const QByteArray grey = GrayProfile();
    const QByteArray garbled(500, 'x');
    const size_t pixels = size_t(width) * size_t(height);
    const std::vector<unsigned char> rgb(pixels * 3, 140);
    const QString rgbPath = folder + "/rgb.jpg";
    WriteRawJpeg(rgbPath, width, height, JCS_RGB, 3, rgb, 90, false, SrgbProfile());
    WriteRawJpeg(folder + "/grey.jpg", width, height, JCS_GRAYSCALE, 1, std::vector<unsigned char>(pixels, 140), 90,
                 false, grey);
    WriteRawJpeg(folder + "/cmyk.jpg", width, height, JCS_CMYK, 4, std::vector<unsigned char>(pixels * 4, 60), 90,
                 false, CmykProfile());
    WriteRawJpeg(folder + "/garbled.jpg", width, height, JCS_RGB, 3, rgb, 90, false, garbled);
    WriteRawJpeg(folder + "/none.jpg", width, height, JCS_RGB, 3, rgb, 90);
    QByteArray numbered = ReadAll(rgbPath);
    // "ICC_PROFILE" and its terminating zero take 12 bytes, so the next byte is the chunk's
    // sequence number. Setting it to 2 marks the only chunk as the second.
    numbered[numbered.indexOf("ICC_PROFILE") + 12] = 2;
    WriteAll(folder + "/numbered.jpg", numbered);
    TiffCase tiff;
    tiff.width = width;
    tiff.height = height;
    tiff.grey = true;
    tiff.samples.assign(pixels, 140);
    tiff.icc = grey;
    WriteTiff(folder + "/grey.tif", tiff);
    tiff.icc = garbled;
    WriteTiff(folder + "/garbled.tif", tiff);
    // A gamma of 0 leaves the PNG with its profile but no gAMA chunk.
    WritePng(folder + "/grey.png", width, height, std::vector<uint8_t>(pixels * 4, 140), 0, grey, true);
}

// Fills the image with pseudo-random opaque pixels seeded from the size, so equal sizes always
// give equal bytes, and encodes it at quality 100 in the named format.
QByteArray Noise(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(width * 7 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

// An unreadable file gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Truncates the file, and fails the test if it cannot be opened or fewer bytes are written.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Waits up to 60 seconds and throws on timeout. It returns standard output only; the exit code and
// standard error are not checked.
QByteArray ExifTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), arguments);
    if (!process.waitForFinished(60000))
        throw std::runtime_error("exiftool did not finish");
    return process.readAllStandardOutput();
}

// Runs convert with the source, then options, then the output path. It throws with standard error
// on timeout, crash or non-zero exit.
void ConvertToPsd(const QString& source, const QString& psd, const QStringList& options)
{
    QProcess process;
    process.start(QStringLiteral("convert"), QStringList{source} + options + QStringList{psd});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("convert did not make " + psd.toStdString() + ": "
                                 + process.readAllStandardError().toStdString());
}

namespace {

// Reads count bytes starting at at as an unsigned big-endian number; bytes 00 01 with count 2 give
// 1.
quint32 BigEndian(const QByteArray& bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | uchar(bytes.at(at + i));
    return value;
}

// Writes value as four big-endian bytes over bytes the array already holds.
void PutBigEndian(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[at + i] = char(value & 0xFF);
}

} // namespace

// Reads version (1 for PSD, 2 for PSB), channels, depth and mode from the fixed header. It then
// skips three length-prefixed sections to reach the image data and its compression word. Short or
// unsigned data returns whatever was filled in so far.
PsdFacts ReadPsdFacts(const QByteArray& psd)
{
    PsdFacts facts;
    if (psd.size() < 26 || !psd.startsWith("8BPS"))
        return facts;
    facts.version = int(BigEndian(psd, 4, 2));
    facts.channels = int(BigEndian(psd, 12, 2));
    facts.depth = int(BigEndian(psd, 22, 2));
    facts.mode = int(BigEndian(psd, 24, 2));
    qsizetype at = 26;
    // The colour mode data, the image resources and the layers (a 64-bit length in a PSB).
    for (int section = 0; section < 3; ++section) {
        // Only a PSB's layer section has an eight-byte length.
        const bool wide = section == 2 && facts.version == 2;
        if (at + (wide ? 8 : 4) > psd.size())
            return facts;
        const qint64 length = wide ? (qint64(BigEndian(psd, at, 4)) << 32 | BigEndian(psd, at + 4, 4))
                                   : qint64(BigEndian(psd, at, 4));
        // Zero-length colour mode data moves at from 26 to 30.
        at += (wide ? 8 : 4) + length;
    }
    if (at + 2 > psd.size())
        return facts;
    // pictureAt is where the image data begins; its first two bytes give the compression.
    facts.pictureAt = at;
    facts.compression = int(BigEndian(psd, at, 2));
    return facts;
}

// Returns a copy with a version-info block added as the first image resource, and the resource
// section's length raised by the block's size.
QByteArray PsdWithVersionInfo(const QByteArray& psd, bool flattened)
{
    // Version 1, the flag, the writer's and the reader's names (Unicode, with their lengths), the
    // file version.
    QByteArray data("\0\0\0\1", 4);
    data += char(flattened ? 1 : 0);
    for (const char* name : {"Adobe Photoshop", "Adobe Photoshop 2024"}) {
        QByteArray length(4, '\0');
        // The length counts characters; each character is then written as two bytes, high byte
        // zero.
        PutBigEndian(length, 0, quint32(qstrlen(name)));
        data += length;
        for (const char* c = name; *c; ++c)
            data += QByteArray("\0", 1) + *c;
    }
    data += QByteArray("\0\0\0\1", 4);
    // Signature, resource ID and an empty, padded name, then a four-byte size that is filled in
    // below.
    QByteArray block = QByteArray("8BIM\x04\x21\0\0", 8) + QByteArray(4, '\0') + data;
    PutBigEndian(block, 8, quint32(data.size()));
    // The resource data is padded to even length, while the size field keeps the unpadded size.
    if (data.size() % 2)
        block += '\0';
    QByteArray result = psd;
    // The resource section's length sits after the 26-byte header and the colour mode data, which
    // is its own length field plus the data.
    const qsizetype resources = 26 + 4 + BigEndian(psd, 26, 4);
    PutBigEndian(result, resources, BigEndian(psd, resources, 4) + quint32(block.size()));
    // Inserted right after that length field, so the block becomes the first resource.
    result.insert(resources + 4, block);
    return result;
}

} // namespace fixtures
