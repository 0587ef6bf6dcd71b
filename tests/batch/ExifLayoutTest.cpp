// The pictures found inside EXIF data: only where a JPEG picture a decoder shows stands, whatever
// the kind of its frame, never in values whose bytes merely start like one.
#include "batch/ExifLayout.h"
#include "common/CodecFixtures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

// A start of image, a quantization table and a frame header: `marker`, `precision`, the size, the
// components (the first sampled as `sampling` says, 2 x 2 by default, with the table `table`, the
// others 1 x 1 with table 0), and the length the header states (by default the one its components
// give).
QByteArray FrameStart(int marker, int precision, int width, int height, int components, int length = -1,
                      int sampling = 0x22, int table = 0)
{
    QByteArray bytes("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    bytes += QByteArray(64, '\x01');
    bytes += char(0xFF);
    bytes += char(marker);
    const int stated = length < 0 ? 8 + 3 * components : length;
    for (const int value : {stated, -1, height, width})
        if (value < 0)
            bytes += char(precision);
        else
            bytes += char(value >> 8) + QByteArray(1, char(value & 0xFF));
    bytes += char(components);
    for (int i = 0; i < components; ++i)
        bytes += QByteArray(1, char(i + 1)) + char(i == 0 ? sampling : 0x11) + char(i == 0 ? table : 0);
    return bytes;
}

// A JPEG written by Qt's encoder, as cameras write their previews: baseline or progressive.
QByteArray Encoded(int width, int height, bool progressive)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// A JPEG written by libjpeg in the colour space `colorSpace` (JCS_CMYK, JCS_RGB) of `components`,
// Huffman-coded or arithmetic-coded.
QByteArray WrittenByLibjpeg(int colorSpace, int components, bool arithmetic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.jpg");
    std::vector<unsigned char> samples(size_t(32) * 24 * components);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<unsigned char>(i * 37);
    fixtures::WriteRawJpeg(path, 32, 24, colorSpace, components, samples, 90, arithmetic);
    return fixtures::ReadAll(path);
}

TEST(ExifLayout, APictureCountsOnlyWhereOneStands)
{
    const QByteArray baseline = Encoded(64, 48, false);
    const qsizetype scan = baseline.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    // int16s 348 -56 -40 -58 -88 398 ... of a colour matrix in maker notes: FF D8 FF C6 FF A8 01 8E.
    const QByteArray colourMatrix = QByteArray::fromHex("015cffc8ffd8ffc6ffa8018effeeffa20170");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool picture;
    };
    const Case cases[] = {
        {"a baseline picture", baseline, true},
        {"a progressive picture", Encoded(64, 48, true), true},
        {"a baseline picture cut short in its data", baseline.left(scan + (baseline.size() - scan) / 2), true},
        {"a CMYK picture", WrittenByLibjpeg(JCS_CMYK, 4, false), true},
        {"an arithmetic-coded picture", WrittenByLibjpeg(JCS_RGB, 3, true), true},
        {"an arithmetic-coded CMYK picture", WrittenByLibjpeg(JCS_CMYK, 4, true), true},
        {"a baseline frame header", FrameStart(0xC0, 8, 16, 16, 3), true},
        {"an extended frame header of one component", FrameStart(0xC1, 8, 8, 8, 1), true},
        // Every kind of frame counts: a decoder shows each.
        {"four components (CMYK)", FrameStart(0xC0, 8, 16, 16, 4), true},
        {"two components", FrameStart(0xC0, 8, 16, 16, 2), true},
        {"an arithmetic-coded frame (C9)", FrameStart(0xC9, 8, 16, 16, 3), true},
        {"an arithmetic-coded progressive frame of CMYK (CA)", FrameStart(0xCA, 8, 16, 16, 4), true},
        {"a differential progressive frame (C6)", FrameStart(0xC6, 8, 16, 16, 3), true},
        {"12-bit samples", FrameStart(0xC1, 12, 16, 16, 3), true},
        {"a lossless frame (C3)", FrameStart(0xC3, 8, 16, 16, 3), true},
        {"16-bit samples in an arithmetic-coded lossless frame (CB)", FrameStart(0xCB, 16, 16, 16, 1), true},
        {"2-bit samples in a differential lossless frame (C7)", FrameStart(0xC7, 2, 16, 16, 3), true},
        {"sampled 4 x 4 with the fourth table", FrameStart(0xC0, 8, 16, 16, 3, -1, 0x44, 3), true},
        // Markers in a frame's place that start no frame: a Huffman table, the reserved JPG
        // marker, arithmetic-coding conditions.
        {"a Huffman table marker (C4)", FrameStart(0xC4, 8, 16, 16, 3), false},
        {"the reserved marker C8", FrameStart(0xC8, 8, 16, 16, 3), false},
        {"an arithmetic-coding conditions marker (CC)", FrameStart(0xCC, 8, 16, 16, 3), false},
        {"a colour matrix", colourMatrix, false},
        {"a header longer than its components", FrameStart(0xC0, 8, 16, 16, 3, 18), false},
        {"a header shorter than its components", FrameStart(0xC0, 8, 16, 16, 3, 11), false},
        {"10-bit samples", FrameStart(0xC1, 10, 16, 16, 3), false},
        {"16-bit samples outside a lossless frame (C5)", FrameStart(0xC5, 16, 16, 16, 1), false},
        {"1-bit samples in a lossless frame (C3)", FrameStart(0xC3, 1, 16, 16, 1), false},
        {"17-bit samples in a lossless frame (CF)", FrameStart(0xCF, 17, 16, 16, 1), false},
        {"no components", FrameStart(0xC0, 8, 16, 16, 0), false},
        {"five components", FrameStart(0xC0, 8, 16, 16, 5), false},
        {"sampled 0 times across", FrameStart(0xC0, 8, 16, 16, 3, -1, 0x02), false},
        {"sampled 0 times down", FrameStart(0xC0, 8, 16, 16, 3, -1, 0x20), false},
        {"sampled 5 times across", FrameStart(0xC0, 8, 16, 16, 3, -1, 0x51), false},
        {"sampled 5 times down", FrameStart(0xC2, 8, 16, 16, 3, -1, 0x15), false},
        {"the quantization table 4", FrameStart(0xC0, 8, 16, 16, 3, -1, 0x22, 4), false},
        {"4 x 4 pixels", FrameStart(0xC0, 8, 4, 4, 3), false},
        {"8 pixels high, 7 wide", FrameStart(0xC0, 8, 7, 8, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Among other values, as in maker notes.
        const QByteArray before("\x00\x01\x02\x03\x04", 5);
        const QList<qint64> expected = c.picture ? QList<qint64>{before.size()} : QList<qint64>{};
        EXPECT_EQ(ExifLayout::PicturesIn(before + c.bytes + QByteArray("\x00\x10\x20", 3)), expected);
    }
}

} // namespace
