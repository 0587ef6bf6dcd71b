#include "batch/ExifThumbnail.h"

#include "platform/imaging/ImageCodecs.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>

namespace WaterVars {
namespace {

// Tags of the second image directory that place the JPEG thumbnail.
constexpr quint16 kThumbnailOffset = 0x0201;
constexpr quint16 kThumbnailLength = 0x0202;
constexpr int kEntrySize = 12;
constexpr int kMaxEntries = 1000;
// Scaled first by picking pixels to this many times the thumbnail's size, then averaged down: the
// averaging sees enough of the photo, and the cost does not grow with the photo's size.
constexpr int kSampling = 4;
constexpr int kQuality = 80;

// Reads numbers of a TIFF structure that starts at `base` in the file.
class TiffReader {
public:
    TiffReader(QFile& file, qint64 base, bool intel) : m_file(file), m_base(base), m_intel(intel) {}

    std::optional<quint32> Number(qint64 offset, int size)
    {
        if (!m_file.seek(m_base + offset))
            return std::nullopt;
        const QByteArray bytes = m_file.read(size);
        if (bytes.size() != size)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const quint32 byte = quint8(bytes[m_intel ? size - 1 - i : i]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // Whether the directory after the first one places a JPEG of some length.
    bool SecondDirectoryHasThumbnail()
    {
        const std::optional<quint32> first = Number(4, 4);
        if (!first || *first < 8)
            return false;
        const std::optional<quint32> entries = Number(*first, 2);
        if (!entries || *entries > kMaxEntries)
            return false;
        const std::optional<quint32> second = Number(*first + 2 + qint64(*entries) * kEntrySize, 4);
        if (!second || *second < 8 || *second == *first)
            return false;
        const std::optional<quint32> count = Number(*second, 2);
        if (!count || *count > kMaxEntries)
            return false;
        bool offset = false;
        quint32 length = 0;
        for (quint32 i = 0; i < *count; ++i) {
            const qint64 entry = *second + 2 + qint64(i) * kEntrySize;
            const std::optional<quint32> tag = Number(entry, 2);
            const std::optional<quint32> type = Number(entry + 2, 2);
            if (!tag || !type)
                return false;
            // A LONG value, or a SHORT one in the first two bytes of the value field.
            const std::optional<quint32> value = Number(entry + 8, *type == 3 ? 2 : 4);
            if (!value)
                return false;
            if (*tag == kThumbnailOffset)
                offset = *value != 0;
            else if (*tag == kThumbnailLength)
                length = *value;
        }
        return offset && length > 0;
    }

private:
    QFile& m_file;
    qint64 m_base;
    bool m_intel;
};

std::optional<bool> ByteOrder(const QByteArray& header)
{
    if (header.startsWith(QByteArray("II*\0", 4)))
        return true;
    if (header.startsWith(QByteArray("MM\0*", 4)))
        return false;
    return std::nullopt;
}

// Where the TIFF structure of a JPEG's EXIF segment starts; nothing without one.
std::optional<qint64> ExifBaseInJpeg(QFile& file)
{
    qint64 at = 2;
    while (file.seek(at)) {
        const QByteArray marker = file.read(4);
        if (marker.size() != 4 || quint8(marker[0]) != 0xFF)
            return std::nullopt;
        const int kind = quint8(marker[1]);
        // The picture's data begins: no EXIF segment before it.
        if (kind == 0xDA || kind == 0xD9)
            return std::nullopt;
        const int length = (quint8(marker[2]) << 8) | quint8(marker[3]);
        if (length < 2)
            return std::nullopt;
        if (kind == 0xE1 && file.read(6) == QByteArray("Exif\0\0", 6))
            return at + 4 + 6;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

bool HasExifThumbnail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(4);
    qint64 base = 0;
    if (start.startsWith("\xFF\xD8")) {
        const std::optional<qint64> exif = ExifBaseInJpeg(file);
        if (!exif)
            return false;
        base = *exif;
    }
    if (!file.seek(base))
        return false;
    const std::optional<bool> intel = ByteOrder(file.read(4));
    if (!intel)
        return false;
    return TiffReader(file, base, *intel).SecondDirectoryHasThumbnail();
}

QByteArray ExifThumbnailOf(const PicturePtr& picture)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return {};
    const QImage& image = picture->Image();
    const double scale =
        std::min(1.0, double(kExifThumbnailSide) / double(std::max(image.width(), image.height())));
    const int width = std::max(1, int(std::lround(image.width() * scale)));
    const int height = std::max(1, int(std::lround(image.height() * scale)));
    QImage sampled = image;
    if (image.width() > width * kSampling && image.height() > height * kSampling)
        sampled = image.scaled(width * kSampling, height * kSampling, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    JPEGExporterMBS exporter;
    exporter.Picture = Picture::FromImage(
        sampled.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32));
    exporter.Quality = kQuality;
    return exporter.ExportToBytes();
}

} // namespace WaterVars
