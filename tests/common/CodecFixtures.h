#pragma once
// Image files made for the codec tests with the libraries themselves (or by hand where no writer
// exists here), so each test knows exactly what a file holds.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace fixtures {

// A temp folder per test.
class CodecTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    FolderItemPtr Item(const QString& name) const { return FolderItem::Make(Path(name)); }
};

// A picture of flat 16x16 blocks in eight colours, so a lossy round trip stays close to it.
PicturePtr BlockPicture(int width, int height);
QImage BlockImage(int width, int height);
// Compares the centre pixel of every whole block of `image` with the block picture's colour (JPEG
// blurs colour edges, block centres stay true).
::testing::AssertionResult BlocksMatch(const QImage& image, int tolerance);

// Writes a JPEG with libjpeg from raw samples in the given colour space (JCS_CMYK, JCS_GRAYSCALE,
// JCS_RGB): `components` bytes per pixel, rows top to bottom; Huffman-coded, or arithmetic-coded;
// with the profile `icc` where one is given, in APP2 segments as libjpeg writes them.
void WriteRawJpeg(const QString& path, int width, int height, int colorSpace, int components,
                  const std::vector<unsigned char>& samples, int quality = 95, bool arithmetic = false,
                  const QByteArray& icc = {});

// A picture of noise encoded by Qt in `format` ("JPEG", "PNG"): it hardly compresses, and its
// picture data are its own, shared with no other picture.
QByteArray Noise(int width, int height, const char* format);

// The quality a JPEG was written with, told from its luminance quantisation table; 0 when it
// matches none of the standard scaled tables.
int EstimatedJpegQuality(const QString& path);

// The JFIF density of a JPEG: unit, x, y.
struct JfifDensity {
    int unit = -1;
    int x = 0;
    int y = 0;
};
JfifDensity ReadJfifDensity(const QString& path);

// A TIFF written with libtiff: RGB or grey (optionally with unassociated alpha), 8 or 16 bits per
// sample, `samples` holding that many values per pixel; a resolution with its unit; an optional
// profile.
struct TiffCase {
    int width = 0;
    int height = 0;
    int bitsPerSample = 8;
    bool grey = false;
    bool alpha = false;
    std::vector<uint16_t> samples;
    float xResolution = 0;
    float yResolution = 0;
    int resolutionUnit = 2;
    QByteArray icc;
};
void WriteTiff(const QString& path, const TiffCase& tiffCase);

// A PNG written with libpng from 8-bit RGBA pixels, with an optional gAMA value and profile; with
// `grey`, a grey PNG with alpha of the pixels' red values.
void WritePng(const QString& path, int width, int height, const std::vector<uint8_t>& rgba, double gamma = 0,
              const QByteArray& icc = {}, bool grey = false);

// A GIF of up to four colours written by hand (Qt reads GIF but cannot write it).
void WriteGif(const QString& path, int width, int height, const QRgb palette[4], const std::vector<int>& indexes);

// An RLE-compressed BMP (8 or 4 bits a pixel, as the header's compression 1 or 2 says) of grey
// squares, written by hand (Qt reads it but writes BMP uncompressed only). Each row is runs of eight
// pixels of one index, closed by an end-of-line code; the last by the end-of-bitmap code.
QByteArray RleBmp(int width, int height, bool fourBits = false);

// A minimal linear DNG written with libtiff, as a camera-raw file: 16-bit grey samples, `bright`
// in the left half and `dark` in the right half. With `withPreview`, a 16 x 12 preview comes first
// and the sensor data lies in a sub-image.
void WriteLinearDng(const QString& path, int width, int height, uint16_t bright, uint16_t dark,
                    bool withPreview = false);

// A Photoshop file made by ImageMagick's convert from the picture file `source`, with convert's
// options between them ("-depth", "16", "-compress", "RLE", "-colorspace", "CMYK" ...).
void ConvertToPsd(const QString& source, const QString& psd, const QStringList& options);

// What a Photoshop file's header and picture data section say, read here by their lengths.
struct PsdFacts {
    int version = 0;
    int channels = 0;
    int depth = 0;
    int mode = 0;
    qsizetype pictureAt = -1;   // the picture data's compression word; -1 when the sections do not fit
    int compression = -1;
};
PsdFacts ReadPsdFacts(const QByteArray& psd);

// The same Photoshop file with a version-info resource (0x0421) first among its image resources,
// saying whether it holds a real flattened picture, as Photoshop writes it.
QByteArray PsdWithVersionInfo(const QByteArray& psd, bool flattened);

// ICC profiles made with lcms2.
QByteArray SrgbProfile();
QByteArray GrayProfile();
QByteArray CmykProfile();
// An RGB profile of more than 65,519 bytes (more than one JPEG APP2 segment).
QByteArray LargeRgbProfile();

// Photos of `width` x `height` in `folder`, one for each way a colour profile can stand in a file:
// rgb.jpg (the sRGB profile), grey.jpg, cmyk.jpg, grey.tif and grey.png (a profile for other
// pixels than RGB), garbled.jpg and garbled.tif (500 bytes that are no profile), numbered.jpg
// (rgb.jpg with its one part numbered 2 of 1, which libjpeg will not join) and none.jpg (none).
void WriteColourProfilePhotos(const QString& folder, int width, int height);

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

// Runs exiftool with the arguments; its standard output.
QByteArray ExifTool(const QStringList& arguments);

} // namespace fixtures
