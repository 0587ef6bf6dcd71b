#include "batch/ExifThumbnail.h"

#include "batch/ExifLayout.h"
#include "platform/files/Num.h"
#include "platform/imaging/ImageCodecs.h"

#include <QFile>
#include <algorithm>
#include <optional>

namespace WaterVars {
namespace {

// Scaled first by picking pixels to this many times the thumbnail's size, then averaged down: the
// averaging sees enough of the photo, and the cost does not grow with the photo's size.
constexpr int kSampling = 4;
constexpr int kQuality = 80;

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
    qint64 base = 0;
    const bool jpeg = file.read(2) == QByteArray("\xFF\xD8");
    if (jpeg) {
        const std::optional<qint64> exif = ExifBaseInJpeg(file);
        if (!exif)
            return false;
        base = *exif;
    }
    const std::optional<ExifLayout::Layout> layout = ExifLayout::Read([&](qint64 offset, qint64 size) {
        return file.seek(base + offset) ? file.read(size) : QByteArray();
    });
    if (!layout)
        return false;
    // In a JPEG's EXIF data the second directory is the thumbnail's, whatever form it takes; in a
    // TIFF it may be another page, and only a JPEG there is a thumbnail.
    return jpeg ? layout->HasThumbnail() : layout->jpegThumbnail.at >= 0;
}

QByteArray ExifThumbnailOf(const PicturePtr& picture)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return {};
    const QImage& image = picture->Image();
    const double scale =
        std::min(1.0, double(kExifThumbnailSide) / double(std::max(image.width(), image.height())));
    const int width = ScaledSide(image.width(), scale, SideRounding::Nearest);
    const int height = ScaledSide(image.height(), scale, SideRounding::Nearest);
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
