#include "batch/JpegMetadata.h"

#include "platform/files/SafeFile.h"
#include "platform/imaging/JpegSegments.h"

#include <QCryptographicHash>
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
// The IPTC data, and the digest (MD5) of them that tells readers whether the XMP data agree with
// them.
constexpr quint16 kIptc = 0x0404;
constexpr quint16 kIptcDigest = 0x0425;
// An IPTC dataset: its tag marker, record and number, and its size (two bytes; with the top bit set,
// the number of the bytes that hold the size, which follow). The object preview is in the
// application record (2): its file format, the format's version, and the preview itself.
constexpr quint8 kIptcTagMarker = 0x1C;
constexpr quint8 kApplicationRecord = 2;
constexpr quint8 kPreviewFormat = 200;
constexpr quint8 kPreview = 202;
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

// The IPTC datasets without the object preview, its format and version, and whether there was
// any of them. Datasets stand one after another; what does not read as one (zeros some writers
// pad with) stays as it is, but a preview cut short, which still shows the photo as far as it
// goes, is left out with what follows it.
std::pair<QByteArray, bool> WithoutPreview(const QByteArray& iptc)
{
    QByteArray kept;
    bool preview = false;
    qsizetype at = 0;
    while (at + 5 <= iptc.size() && quint8(iptc[at]) == kIptcTagMarker) {
        const quint8 record = quint8(iptc[at + 1]);
        const quint8 number = quint8(iptc[at + 2]);
        const bool isPreview = record == kApplicationRecord && number >= kPreviewFormat && number <= kPreview;
        qsizetype dataAt = at + 5;
        qsizetype size = BigEndian(iptc, at + 3, 2);
        if (size & 0x8000) {
            const int sizeBytes = int(size & 0x7FFF);
            size = sizeBytes <= 4 && dataAt + sizeBytes <= iptc.size() ? BigEndian(iptc, dataAt, sizeBytes) : -1;
            dataAt += sizeBytes;
        }
        if (size < 0 || dataAt + size > iptc.size()) {
            if (isPreview)
                return {kept, true};
            break;
        }
        if (isPreview)
            preview = true;
        else
            kept += iptc.mid(at, dataAt + size - at);
        at = dataAt + size;
    }
    return {kept + iptc.mid(at), preview};
}

// One Photoshop resource as it stands, padding included.
struct Resource {
    quint16 id = 0;
    QByteArray bytes;
    qsizetype dataAt = 0;   // in `bytes`: after the signature, identifier, name and size
    qsizetype dataSize = 0;

    QByteArray Data() const { return bytes.mid(dataAt, dataSize); }
    // The same resource holding `data` instead.
    void SetData(const QByteArray& data)
    {
        QByteArray size;
        for (int shift = 24; shift >= 0; shift -= 8)
            size += char((data.size() >> shift) & 0xFF);
        bytes = bytes.left(dataAt - 4) + size + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
        dataSize = data.size();
    }
};

// The resources one by one; nothing when they do not parse.
std::optional<QList<Resource>> ResourcesOf(const QByteArray& resources)
{
    QList<Resource> parsed;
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
        const qsizetype dataSize = qsizetype(BigEndian(resources, at, 4));
        const qsizetype dataEnd = at + 4 + dataSize;
        if (dataEnd > resources.size())
            return std::nullopt;
        // Data of odd size is padded to an even one; the last resource's padding may be missing.
        const qsizetype dataAt = at + 4 - start;
        at = std::min(dataEnd + (dataEnd - start) % 2, resources.size());
        parsed.append({id, resources.mid(start, at - start), dataAt, dataSize});
    }
    return parsed;
}

// Photoshop resources without the pictures of the photo they may hold: the thumbnails, and the
// IPTC object preview (told in `iptcPreview`), whose digest is made anew where it was the IPTC
// data's; nothing when they do not parse.
std::optional<QByteArray> WithoutPictures(const QByteArray& resources, bool* iptcPreview)
{
    std::optional<QList<Resource>> parsed = ResourcesOf(resources);
    if (!parsed)
        return std::nullopt;
    QList<std::pair<QByteArray, QByteArray>> digests;   // the IPTC data's, before and after
    for (Resource& resource : *parsed) {
        if (resource.id != kIptc)
            continue;
        const QByteArray before = resource.Data();
        const auto [after, preview] = WithoutPreview(before);
        if (!preview)
            continue;
        *iptcPreview = true;
        resource.SetData(after);
        digests.append({QCryptographicHash::hash(before, QCryptographicHash::Md5),
                        QCryptographicHash::hash(after, QCryptographicHash::Md5)});
    }
    QByteArray kept;
    for (Resource& resource : *parsed) {
        if (resource.id == kThumbnail || resource.id == kThumbnailOld)
            continue;
        if (resource.id == kIptcDigest)
            for (const auto& [before, after] : std::as_const(digests))
                if (resource.Data() == before)
                    resource.SetData(after);
        kept += resource.bytes;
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
    const auto byteAt = [&file](qint64 at) {
        char byte = 0;
        return file.seek(at) && file.getChar(&byte) ? int(quint8(byte)) : -1;
    };
    // Segment by segment up to the picture's data, reading only the ones kept; what the decoder
    // passes over between them (stray bytes some writers leave, fill bytes, restart markers) is
    // passed over as it passes over it.
    while (true) {
        const qint64 at = JpegSegments::NextMarker(file.pos(), byteAt);
        if (at < 0)
            return std::nullopt;
        const quint8 kind = quint8(byteAt(at + 1));
        if (kind == kStartOfScan || kind == kEndOfImage)
            break;
        // The length follows the marker.
        if (!file.seek(at + 2))
            return std::nullopt;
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
        if (const std::optional<QByteArray> kept = WithoutPictures(resources, &segments.iptcPreview);
            kept && !kept->isEmpty())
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
