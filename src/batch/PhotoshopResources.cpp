#include "batch/PhotoshopResources.h"

#include "platform/files/SafeFile.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <optional>

namespace PhotoshopResources {
namespace {

const QByteArray kHeader("Photoshop 3.0\0", 14);
constexpr quint8 kApp13 = 0xED;
constexpr quint8 kStartOfScan = 0xDA;
constexpr quint8 kEndOfImage = 0xD9;
// The thumbnail resources: Photoshop 4 and Photoshop 5 and later.
constexpr quint16 kThumbnailOld = 0x0409;
constexpr quint16 kThumbnail = 0x040C;
// A segment's length field counts itself; the header follows.
constexpr qsizetype kMaxPayload = 0xFFFF - 2 - 14;

struct Segment {
    quint8 marker = 0;
    qsizetype at = 0;     // of the 0xFF
    qsizetype size = 0;   // marker and length included
};

quint32 BigEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The segments before the picture's data; nothing when the bytes are no JPEG or break off.
std::optional<QList<Segment>> HeaderSegments(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return std::nullopt;
    QList<Segment> segments;
    qsizetype at = 2;
    while (at + 4 <= bytes.size()) {
        if (quint8(bytes[at]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage)
            return segments;
        const qsizetype length = BigEndian(bytes, at + 2, 2);
        if (length < 2 || at + 2 + length > bytes.size())
            return std::nullopt;
        segments.append({marker, at, 2 + length});
        at += 2 + length;
    }
    return std::nullopt;
}

bool IsPhotoshop(const QByteArray& bytes, const Segment& segment)
{
    return segment.marker == kApp13 && segment.size >= 4 + kHeader.size()
           && bytes.mid(segment.at + 4, kHeader.size()) == kHeader;
}

// The resources without the thumbnails; nothing when they do not parse.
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

QByteArray AsSegments(const QByteArray& resources)
{
    QByteArray segments;
    for (qsizetype at = 0; at < resources.size(); at += kMaxPayload) {
        const QByteArray payload = resources.mid(at, kMaxPayload);
        const qsizetype length = 2 + kHeader.size() + payload.size();
        segments += char(0xFF);
        segments += char(kApp13);
        segments += char(length >> 8);
        segments += char(length & 0xFF);
        segments += kHeader + payload;
    }
    return segments;
}

} // namespace

QByteArray SegmentsOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The segments before the picture's data, read one by one.
    if (file.read(2) != QByteArray("\xFF\xD8"))
        return {};
    QByteArray resources;
    bool found = false;
    while (true) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 2 || quint8(marker[0]) != 0xFF)
            return {};
        const quint8 kind = quint8(marker[1]);
        if (kind == kStartOfScan || kind == kEndOfImage || marker.size() < 4)
            break;
        const qsizetype length = BigEndian(marker, 2, 2);
        if (length < 2)
            return {};
        if (kind != kApp13) {
            if (!file.seek(file.pos() + length - 2))
                return {};
            continue;
        }
        const QByteArray payload = file.read(length - 2);
        if (payload.size() != length - 2)
            return {};
        if (payload.startsWith(kHeader)) {
            resources += payload.mid(kHeader.size());
            found = true;
        }
    }
    if (!found)
        return {};
    const std::optional<QByteArray> kept = WithoutThumbnails(resources);
    return kept ? AsSegments(*kept) : QByteArray();
}

bool PutSegments(const QString& path, const QByteArray& segments, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const std::optional<QList<Segment>> header = HeaderSegments(bytes);
    if (!header) {
        if (error)
            *error = QStringLiteral("not a JPEG file");
        return false;
    }
    // After the leading application segments (JFIF, EXIF, colour profile), where editors put them.
    qsizetype insertAt = 2;
    for (const Segment& segment : *header) {
        if (segment.marker < 0xE0 || segment.marker > 0xEF)
            break;
        insertAt = segment.at + segment.size;
    }
    // The file's own Photoshop segments give way; the new ones follow the application segments.
    QByteArray result = bytes.left(2);
    qsizetype at = 2;
    bool inserted = insertAt == 2;
    if (inserted)
        result += segments;
    for (const Segment& segment : *header) {
        result += bytes.mid(at, segment.at - at);   // fill bytes, if any
        if (!IsPhotoshop(bytes, segment))
            result += bytes.mid(segment.at, segment.size);
        at = segment.at + segment.size;
        if (!inserted && at == insertAt) {
            result += segments;
            inserted = true;
        }
    }
    result += bytes.mid(at);
    return WriteFileSafely(path, result, error);
}

} // namespace PhotoshopResources
