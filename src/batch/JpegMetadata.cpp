#include "batch/JpegMetadata.h"

#include "platform/files/SafeFile.h"
#include "platform/imaging/JpegSegments.h"

#include <QFile>
#include <algorithm>

namespace JpegMetadata {
namespace {

constexpr quint8 kApp0 = 0xE0;
constexpr quint8 kApp1 = 0xE1;
constexpr quint8 kApp12 = 0xEC;
constexpr quint8 kApp13 = 0xED;
constexpr quint8 kApp15 = 0xEF;
constexpr quint8 kComment = 0xFE;
constexpr quint8 kStartOfScan = 0xDA;
constexpr quint8 kEndOfImage = 0xD9;

const QByteArray kExifHeader("Exif\0", 5);
const QByteArray kPhotoshopHeader("Photoshop 3.0\0", 14);
// Photoshop's Save for Web; other APP12 segments (the PictureInfo text of early Olympus cameras)
// stay behind.
const QByteArray kDuckyHeader("Ducky", 5);
// The thumbnail resources: Photoshop 4, and Photoshop 5 and later.
constexpr quint16 kThumbnailOld = 0x0409;
constexpr quint16 kThumbnail = 0x040C;
// A segment's length field counts itself; the Photoshop header follows it.
constexpr qsizetype kMaxPhotoshopPayload = 0xFFFF - 2 - 14;

enum class Kind { Jfif, Exif, Xmp, Photoshop, Ducky, Comment, OtherApplication, Other };

Kind KindOf(quint8 marker, const QByteArray& payload)
{
    if (marker == kComment)
        return Kind::Comment;
    if (marker < kApp0 || marker > kApp15)
        return Kind::Other;
    if (marker == kApp0)
        return Kind::Jfif;
    if (marker == kApp1 && payload.startsWith(kExifHeader))
        return Kind::Exif;
    if (marker == kApp1 && (payload.startsWith(kXmpHeader) || payload.startsWith(kXmpExtensionHeader)))
        return Kind::Xmp;
    if (marker == kApp13 && payload.startsWith(kPhotoshopHeader))
        return Kind::Photoshop;
    if (marker == kApp12 && payload.startsWith(kDuckyHeader))
        return Kind::Ducky;
    return Kind::OtherApplication;
}

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

QByteArray Segment(quint8 marker, const QByteArray& payload)
{
    const qsizetype length = 2 + payload.size();
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return segment + payload;
}

// Photoshop resources without the thumbnails; nothing when they do not parse.
std::optional<QByteArray> WithoutThumbnails(const QByteArray& resources)
{
    QByteArray kept;
    qsizetype at = 0;
    while (at < resources.size()) {
        // Signature, identifier, name (a Pascal string padded to an even size), size, data (padded).
        if (at + 4 + 2 + 2 > resources.size())
            return std::nullopt;
        const qsizetype start = at;
        const quint16 id = quint16(BigEndian(resources, at + 4, 2));
        const qsizetype nameSize = (1 + quint8(resources[at + 6]) + 1) & ~qsizetype(1);
        at += 6 + nameSize;
        if (at + 4 > resources.size())
            return std::nullopt;
        const qsizetype dataEnd = at + 4 + qsizetype(BigEndian(resources, at, 4));
        if (dataEnd > resources.size())
            return std::nullopt;
        // Data of odd size is padded to an even one; the last resource's padding may be missing.
        at = std::min(dataEnd + (dataEnd - start) % 2, resources.size());
        if (id != kThumbnail && id != kThumbnailOld)
            kept += resources.mid(start, at - start);
    }
    return kept;
}

QByteArray PhotoshopSegments(const QByteArray& resources)
{
    QByteArray segments;
    for (qsizetype at = 0; at < resources.size(); at += kMaxPhotoshopPayload)
        segments += Segment(kApp13, kPhotoshopHeader + resources.mid(at, kMaxPhotoshopPayload));
    return segments;
}

struct Parsed {
    quint8 marker = 0;
    QByteArray bytes;   // the whole segment
    Kind kind = Kind::Other;
};

// The segments of a whole file before the picture's data, and where that data begins; nothing
// when the bytes are no JPEG or break off.
std::optional<std::pair<QList<Parsed>, qsizetype>> HeaderOf(const QByteArray& bytes)
{
    const std::optional<JpegSegments::Header> header = JpegSegments::HeaderOf(bytes);
    if (!header)
        return std::nullopt;
    QList<Parsed> segments;
    for (const JpegSegments::Segment& at : header->segments) {
        const QByteArray segment = bytes.mid(at.at, at.size);
        segments.append({at.marker, segment, KindOf(at.marker, segment.mid(4))});
    }
    return std::make_pair(segments, header->end);
}

} // namespace

std::optional<Segments> SegmentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xFF\xD8"))
        return std::nullopt;
    Segments segments;
    QByteArray resources;
    bool photoshop = false;
    // Segment by segment up to the picture's data, reading only the ones kept.
    while (true) {
        QByteArray marker = file.read(2);
        // Stray bytes after a segment (some writers leave a few) are passed over up to the next
        // marker, as exiftool and the decoder pass over them.
        while (marker.size() == 2 && quint8(marker[0]) != 0xFF)
            marker = marker.mid(1) + file.read(1);
        while (marker.size() == 2 && quint8(marker[0]) == 0xFF && quint8(marker[1]) == 0xFF)
            marker = QByteArray(1, char(0xFF)) + file.read(1);
        if (marker.size() != 2 || quint8(marker[0]) != 0xFF)
            return std::nullopt;
        const quint8 kind = quint8(marker[1]);
        if (kind == kStartOfScan || kind == kEndOfImage)
            break;
        const QByteArray lengthBytes = file.read(2);
        if (lengthBytes.size() != 2)
            return std::nullopt;
        const qsizetype length = BigEndian(lengthBytes, 0, 2);
        if (length < 2)
            return std::nullopt;
        if (kind != kApp1 && kind != kApp12 && kind != kApp13 && kind != kComment) {
            if (!file.seek(file.pos() + length - 2) || file.pos() > file.size())
                return std::nullopt;
            continue;
        }
        const QByteArray payload = file.read(length - 2);
        if (payload.size() != length - 2)
            return std::nullopt;
        switch (KindOf(kind, payload)) {
        case Kind::Exif:
            if (segments.exif.isEmpty())
                segments.exif = Segment(kind, payload);
            break;
        case Kind::Xmp:
            segments.xmp += Segment(kind, payload);
            break;
        case Kind::Photoshop:
            resources += payload.mid(kPhotoshopHeader.size());
            photoshop = true;
            break;
        case Kind::Ducky:
            if (segments.ducky.isEmpty())
                segments.ducky = Segment(kind, payload);
            break;
        case Kind::Comment:
            segments.comments += Segment(kind, payload);
            break;
        default:
            break;
        }
    }
    if (photoshop) {
        if (const std::optional<QByteArray> kept = WithoutThumbnails(resources); kept && !kept->isEmpty())
            segments.photoshop = PhotoshopSegments(*kept);
    }
    return segments;
}

std::optional<QByteArray> WithSegments(const QByteArray& jpeg, const Segments& segments)
{
    const auto header = HeaderOf(jpeg);
    if (!header)
        return std::nullopt;
    // The file's own segments of a kind, or the given ones when there are any.
    const auto own = [&](Kind kind) {
        QByteArray found;
        for (const Parsed& segment : header->first)
            if (segment.kind == kind)
                found += segment.bytes;
        return found;
    };
    const auto either = [&](const QByteArray& given, Kind kind) { return given.isEmpty() ? own(kind) : given; };
    QByteArray result;
    result.reserve(jpeg.size() + segments.exif.size() + segments.xmp.size() + segments.photoshop.size()
                   + segments.ducky.size() + segments.comments.size());
    result += jpeg.left(2);
    result += own(Kind::Jfif);
    result += either(segments.exif, Kind::Exif);
    result += either(segments.xmp, Kind::Xmp);
    result += either(segments.ducky, Kind::Ducky);
    result += own(Kind::OtherApplication);
    result += either(segments.photoshop, Kind::Photoshop);
    result += either(segments.comments, Kind::Comment);
    result += own(Kind::Other);
    result.append(jpeg.constData() + header->second, jpeg.size() - header->second);
    return result;
}

bool PutSegments(const QString& path, const Segments& segments, QByteArray* before, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (before)
        *before = bytes;
    const std::optional<QByteArray> result = WithSegments(bytes, segments);
    if (!result) {
        if (error)
            *error = QStringLiteral("not a JPEG file");
        return false;
    }
    // Not synced: the metadata tool writes the file anew right after, as the copy goes on.
    return WriteFileSafely(path, *result, error, SafeFile::Flush::No);
}

} // namespace JpegMetadata
