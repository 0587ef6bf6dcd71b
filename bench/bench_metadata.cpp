// Reading the metadata of a large photo against decoding it: the reader walks only the segments
// before the compressed data, so it must cost a small fraction of the decode.
#include "metadata/IPTCpicture.h"
#include "platform/imaging/ImageCodecs.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// Writes the low 16 bits of v big-endian, high byte first: 0x0112 becomes 0x01 then 0x12. Any bits
// above 0xFFFF are dropped.
QByteArray Be16(int v)
{
    QByteArray out;
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
    return out;
}

// Builds the four bytes from two Be16 halves, high half first, so the byte order matches the "MM"
// header.
QByteArray Be32(uint32_t v)
{
    return Be16(static_cast<int>(v >> 16)) + Be16(static_cast<int>(v & 0xFFFF));
}

// An APP1 "Exif" segment with IFD0 (make, orientation, sub-directory) and a sub-directory, and an
// APP13 segment with a caption.
QByteArray MetadataSegments()
{
    // Big-endian TIFF header: "MM", the magic 42, then IFD0 at offset 8 from the header's start.
    QByteArray tiff = "MM" + Be16(42) + Be32(8);
    // IFD0 holds three 12-byte entries, each made of tag, type, count and a 4-byte value or
    // offset.
    tiff += Be16(3);
    tiff += Be16(0x010f) + Be16(2) + Be32(4) + QByteArray("ACME", 4);
    tiff += Be16(0x0112) + Be16(3) + Be32(1) + Be16(6) + Be16(0);
    // The sub-directory begins after the 8-byte header, the 2-byte count, three 12-byte entries
    // and the 4-byte next-directory link: 8 + 2 + 36 + 4 = 50.
    tiff += Be16(0x8769) + Be16(4) + Be32(1) + Be32(8 + 2 + 36 + 4);
    tiff += Be32(0);
    tiff += Be16(2);
    // The rational's offset is the sub-directory's end: 50 + 2 (count) + 24 (two entries) + 4
    // (link) = 80. The final two words written there hold 28 over 10.
    tiff += Be16(0x829d) + Be16(5) + Be32(1) + Be32(8 + 2 + 36 + 4 + 2 + 24 + 4);
    tiff += Be16(0x8827) + Be16(3) + Be32(1) + Be16(400) + Be16(0);
    tiff += Be32(0);
    tiff += Be32(28) + Be32(10);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray dataset = QByteArray("\x1C\x02\x78", 3) + Be16(9) + "A caption";
    // The resource is padded to an even length. Here the dataset is 3 + 2 + 9 = 14 bytes, so no
    // pad byte is added.
    const QByteArray resource = "8BIM" + Be16(0x0404) + Be16(0) + Be32(static_cast<uint32_t>(dataset.size())) +
                                dataset + (dataset.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    const QByteArray iptc = QByteArray("Photoshop 3.0\0", 14) + resource;
    // Each segment's length field counts its own two bytes and the payload, but not the marker.
    return "\xFF\xE1" + Be16(static_cast<int>(exif.size()) + 2) + exif + "\xFF\xED" +
           Be16(static_cast<int>(iptc.size()) + 2) + iptc;
}

// A photo-sized JPEG file of about 25 MB (fine noise compresses poorly), made once.
QString LargePhoto()
{
    // Static, so the folder and the file in it outlive every benchmark, and the image is encoded
    // only once.
    static QTemporaryDir folder;
    static const QString path = [] {
        QImage image(5400, 4000, QImage::Format_RGB32);
        // A fixed seed gives the same noise, and so the same file size, on every run.
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random() | 0xFF000000u;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 95);
        const QString file = folder.path() + "/large.jpg";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // Splices the segments in after the first two bytes, the start-of-image marker, so they
        // sit before the compressed data.
        out.write(bytes.left(2) + MetadataSegments() + bytes.mid(2));
        return file;
    }();
    return path;
}

void BM_ReadMetadataOfLargeJpeg(benchmark::State& state)
{
    const FolderItemPtr file = FolderItem::Make(LargePhoto());
    for (auto _ : state) {
        // A fresh reader each iteration, so nothing parsed in an earlier pass is reused.
        IPTCpicture reader;
        reader.ProcessHeader(file);
        benchmark::DoNotOptimize(reader.imgEXIF);
    }
    state.counters["MB"] = static_cast<double>(file->Length()) / 1e6;
}
BENCHMARK(BM_ReadMetadataOfLargeJpeg)->Unit(benchmark::kMicrosecond);

void BM_ReadOrientationOfLargeJpeg(benchmark::State& state)
{
    const FolderItemPtr file = FolderItem::Make(LargePhoto());
    for (auto _ : state) {
        IPTCpicture reader;
        benchmark::DoNotOptimize(reader.ProcessHeader_orienation(file));
    }
}
BENCHMARK(BM_ReadOrientationOfLargeJpeg)->Unit(benchmark::kMicrosecond);

void BM_DecodeLargeJpeg(benchmark::State& state)
{
    const FolderItemPtr file = FolderItem::Make(LargePhoto());
    // Full decode of the same file, the baseline the metadata reads are measured against.
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenAsJPEGMBS(file));
    state.counters["MB"] = static_cast<double>(file->Length()) / 1e6;
}
BENCHMARK(BM_DecodeLargeJpeg)->Unit(benchmark::kMicrosecond);

} // namespace
