#include "batch/ExifThumbnail.h"

#include "batch/ExifLayout.h"
#include "platform/files/Num.h"
#include "platform/imaging/ImageCodecs.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <vector>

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

namespace {

// The thumbnail's size for a picture of `width` x `height`.
QSize ThumbnailSize(int width, int height)
{
    const double scale = std::min(1.0, double(kExifThumbnailSide) / double(std::max(width, height)));
    return {ScaledSide(width, scale, SideRounding::Nearest), ScaledSide(height, scale, SideRounding::Nearest)};
}

// Whether a picture of `width` x `height` is sampled before it is averaged down to `size`.
bool Sampled(int width, int height, QSize size)
{
    return width > size.width() * kSampling && height > size.height() * kSampling;
}

// The thumbnail's bytes from the picture sampled to kSampling times its size, or the whole picture.
QByteArray ThumbnailFrom(const QImage& sampled, QSize size)
{
    JPEGExporterMBS exporter;
    exporter.Picture = Picture::FromImage(
        sampled.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32));
    exporter.Quality = kQuality;
    return exporter.ExportToBytes();
}

// The pixels Qt's fast scaling picks along a side of `from` pixels scaled to `to`, in order. Its
// picks along one side do not depend on the other, so a line of numbered pixels shows them.
std::vector<int> PickedAlong(int from, int to, bool across)
{
    QImage line(across ? from : 1, across ? 1 : from, QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<QRgb*>(line.bits());
    const qsizetype step = across ? 1 : line.bytesPerLine() / 4;
    for (int i = 0; i < from; ++i)
        pixels[i * step] = 0xFF000000u | QRgb(i);
    const QImage picked = line.scaled(across ? to : 1, across ? 1 : to, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    std::vector<int> at(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i)
        at[static_cast<size_t>(i)] = int(picked.pixel(across ? i : 0, across ? 0 : i) & 0xFFFFFFu);
    return at;
}

} // namespace

QByteArray ExifThumbnailOf(const PicturePtr& picture)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return {};
    const QImage& image = picture->Image();
    const QSize size = ThumbnailSize(image.width(), image.height());
    if (!Sampled(image.width(), image.height(), size))
        return ThumbnailFrom(image, size);
    return ThumbnailFrom(image.scaled(size.width() * kSampling, size.height() * kSampling, Qt::IgnoreAspectRatio, Qt::FastTransformation), size);
}

QByteArray ExifThumbnailOf(const PicturePtr& picture, const UprightTransform& turnBack)
{
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return {};
    const QImage& image = picture->Image();
    const int w = image.width();
    const int h = image.height();
    // The turned picture's size; it stands as TurnBack puts it: quarters counter-clockwise, then
    // mirrored.
    const int quarters = turnBack.TurnBackQuarters();
    const int tw = quarters % 2 ? h : w;
    const int th = quarters % 2 ? w : h;
    const QSize size = ThumbnailSize(tw, th);
    if (!turnBack.Moves() || !Sampled(tw, th, size) || image.format() != QImage::Format_RGB32)
        return ExifThumbnailOf(turnBack.Moves() ? TurnBack(picture, turnBack) : picture);
    // The pixels sampling the turned picture picks, taken where they stand in this one: along this
    // picture's rows, a column of the sampled picture at a time where it is turned a quarter.
    const std::vector<int> columns = PickedAlong(tw, size.width() * kSampling, true);
    const std::vector<int> rows = PickedAlong(th, size.height() * kSampling, false);
    QImage sampled(size.width() * kSampling, size.height() * kSampling, QImage::Format_RGB32);
    const auto pick = [&](int x, int y) {
        const int ty = rows[static_cast<size_t>(y)];
        const int tx = turnBack.mirror ? tw - 1 - columns[static_cast<size_t>(x)] : columns[static_cast<size_t>(x)];
        // Where (tx, ty) of the picture turned `quarters` comes from.
        const int sx = quarters == 0 ? tx : quarters == 1 ? w - 1 - ty : quarters == 2 ? w - 1 - tx : ty;
        const int sy = quarters == 0 ? ty : quarters == 1 ? tx : quarters == 2 ? h - 1 - ty : h - 1 - tx;
        reinterpret_cast<QRgb*>(sampled.scanLine(y))[x] = reinterpret_cast<const QRgb*>(image.constScanLine(sy))[sx];
    };
    for (int outer = 0; outer < (quarters % 2 ? sampled.width() : sampled.height()); ++outer)
        for (int inner = 0; inner < (quarters % 2 ? sampled.height() : sampled.width()); ++inner)
            quarters % 2 ? pick(outer, inner) : pick(inner, outer);
    return ThumbnailFrom(sampled, size);
}

} // namespace WaterVars
