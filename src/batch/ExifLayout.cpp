#include "batch/ExifLayout.h"

#include <iterator>

namespace ExifLayout {
namespace {

constexpr quint16 kExifPointer = 0x8769;
constexpr quint16 kMakerNote = 0x927C;
constexpr quint16 kXmp = 0x02BC;
constexpr quint16 kStripOffsets = 0x0111;
constexpr quint16 kTileOffsets = 0x0144;
constexpr quint16 kJpegOffset = 0x0201;
constexpr quint16 kJpegLength = 0x0202;
constexpr quint16 kShort = 3;
constexpr int kEntrySize = 12;
constexpr quint32 kMaxEntries = 1000;
// The smallest side of a picture that shows a photo: one block of the JPEG's.
constexpr quint32 kMinSide = 8;

const QByteArray kExifHeader("Exif\0\0", 6);

struct Entry {
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value;   // the four bytes of the value field
};

class Reader {
public:
    Reader(const ReadAt& read, bool intel) : m_read(read), m_intel(intel) {}

    quint32 Number(const QByteArray& bytes, qsizetype at, int size) const
    {
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(bytes[at + (m_intel ? size - 1 - i : i)]);
        return value;
    }

    std::optional<quint32> Number(qint64 offset, int size) const
    {
        const QByteArray bytes = m_read(offset, size);
        if (bytes.size() != size)
            return std::nullopt;
        return Number(bytes, 0, size);
    }

    // The entries of the directory at `offset` and the offset of the next one; nothing when it
    // does not read.
    std::optional<std::pair<QList<Entry>, quint32>> Directory(quint32 offset) const
    {
        const std::optional<quint32> count = Number(offset, 2);
        if (offset < 8 || !count || *count > kMaxEntries)
            return std::nullopt;
        const QByteArray bytes = m_read(offset + 2, qint64(*count) * kEntrySize + 4);
        if (bytes.size() < qsizetype(*count) * kEntrySize)
            return std::nullopt;
        QList<Entry> entries;
        for (quint32 i = 0; i < *count; ++i) {
            const qsizetype at = qsizetype(i) * kEntrySize;
            entries.append({quint16(Number(bytes, at, 2)), quint16(Number(bytes, at + 2, 2)),
                            Number(bytes, at + 4, 4), bytes.mid(at + 8, 4)});
        }
        // A last directory may stop short of its link to the next one.
        const quint32 next = bytes.size() == qsizetype(*count) * kEntrySize + 4
                                 ? Number(bytes, qsizetype(*count) * kEntrySize, 4)
                                 : 0;
        return std::make_pair(entries, next);
    }

    // A single SHORT or LONG value, as the value field holds it.
    quint32 Value(const Entry& entry) const { return Number(entry.value, 0, entry.type == kShort ? 2 : 4); }

private:
    const ReadAt& m_read;
    bool m_intel;
};

// The size of one value of a TIFF type (BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED,
// SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE); 0 for a type there is none of.
quint64 TypeSize(quint16 type)
{
    constexpr quint8 kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

QSet<quint16> Tags(const QList<Entry>& entries)
{
    QSet<quint16> tags;
    for (const Entry& entry : entries)
        tags.insert(entry.tag);
    return tags;
}

const Entry* Find(const QList<Entry>& entries, quint16 tag)
{
    for (const Entry& entry : entries)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

quint32 BigEndian16(const QByteArray& bytes, qsizetype at)
{
    return (quint32(quint8(bytes[at])) << 8) | quint8(bytes[at + 1]);
}

// Whether a frame marker is that of a lossless frame (SOF3, SOF7, SOF11, SOF15), whose samples may
// have any precision from 2 to 16 bits.
bool IsLossless(quint8 marker)
{
    return (marker & 0x03) == 0x03;
}

// Whether the frame header at `pos` (its marker, one of a frame) is one of a picture a decoder
// shows, whatever its kind (baseline, extended, progressive, lossless, differential, Huffman or
// arithmetic-coded): a header that is whole and agrees with itself, with samples of 8 or 12 bits
// (2 to 16 in a lossless frame), one to four components, each sampled 1 to 4 times each way with
// one of the four quantization tables, a length that is the one those components give, and a size
// of at least 8 x 8. The bytes of a maker-note value may start like a JPEG (FF D8 FF) followed by
// what reads as a frame marker (an Olympus colour matrix: FF C6 FF A8, a "length" of 65448) or by
// no frame header at all: they are no picture.
bool ShowsPicture(const QByteArray& bytes, qsizetype pos)
{
    const quint8 marker = quint8(bytes[pos + 1]);
    constexpr qsizetype kFixed = 8;   // length, precision, height, width, component count
    if (pos + 2 + kFixed > bytes.size())
        return false;
    const quint32 length = BigEndian16(bytes, pos + 2);
    const quint32 precision = quint8(bytes[pos + 4]);
    const quint32 height = BigEndian16(bytes, pos + 5);
    const quint32 width = BigEndian16(bytes, pos + 7);
    const quint32 components = quint8(bytes[pos + 9]);
    const bool precisionFits =
        IsLossless(marker) ? precision >= 2 && precision <= 16 : precision == 8 || precision == 12;
    if (!precisionFits || components < 1 || components > 4 || length != kFixed + 3 * components
        || pos + 2 + length > bytes.size() || width < kMinSide || height < kMinSide)
        return false;
    for (quint32 i = 0; i < components; ++i) {
        const quint32 sampling = quint8(bytes[pos + 10 + 3 * i + 1]);
        const quint32 horizontal = sampling >> 4;
        const quint32 vertical = sampling & 0x0F;
        const quint32 table = quint8(bytes[pos + 10 + 3 * i + 2]);
        if (horizontal < 1 || horizontal > 4 || vertical < 1 || vertical > 4 || table > 3)
            return false;
    }
    return true;
}

// Whether a JPEG picture starts at `at`: its segments read up to a frame header that shows a
// picture (ShowsPicture), before any picture data. Where it ends, when it does. What follows the
// header is not read: a picture cut short still shows the photo as far as it goes.
std::optional<qint64> PictureAt(const QByteArray& bytes, qsizetype at)
{
    qsizetype pos = at + 2;
    while (pos + 4 <= bytes.size()) {
        if (quint8(bytes[pos]) != 0xFF)
            return std::nullopt;
        const quint8 marker = quint8(bytes[pos + 1]);
        if (marker == 0xFF) {   // fill byte
            ++pos;
            continue;
        }
        const quint32 length = BigEndian16(bytes, pos + 2);
        if (length < 2 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA || (marker >= 0xD0 && marker <= 0xD7))
            return std::nullopt;
        // A frame of any kind; C4, C8 and CC, among them, are no frames (Huffman tables, a reserved
        // marker, arithmetic-coding conditions).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!ShowsPicture(bytes, pos))
                return std::nullopt;
            // It ends where its end of image stands, or with the bytes.
            const qsizetype end = bytes.indexOf(QByteArray("\xFF\xD9", 2), pos);
            return end < 0 ? bytes.size() : end + 2;
        }
        pos += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<Layout> Read(const ReadAt& read)
{
    const QByteArray header = read(0, 8);
    if (header.size() != 8)
        return std::nullopt;
    bool intel = false;
    if (header.startsWith(QByteArray("II*\0", 4)))
        intel = true;
    else if (!header.startsWith(QByteArray("MM\0*", 4)))
        return std::nullopt;
    const Reader reader(read, intel);
    const auto first = reader.Directory(reader.Number(header, 4, 4));
    if (!first)
        return std::nullopt;
    Layout layout;
    layout.ifd0 = Tags(first->first);
    // A packet of a few bytes would stand in the entry itself: it holds nothing.
    if (const Entry* xmp = Find(first->first, kXmp); xmp && quint64(xmp->count) * TypeSize(xmp->type) > 4)
        layout.xmp = {reader.Number(xmp->value, 0, 4), qint64(quint64(xmp->count) * TypeSize(xmp->type))};
    if (const Entry* pointer = Find(first->first, kExifPointer)) {
        if (const auto exif = reader.Directory(reader.Value(*pointer))) {
            layout.exif = Tags(exif->first);
            if (const Entry* notes = Find(exif->first, kMakerNote); notes && notes->count > 4)
                layout.makerNotes = {reader.Number(notes->value, 0, 4), notes->count};
        }
    }
    const quint32 next = first->second;
    if (next >= 8 && next != reader.Number(header, 4, 4)) {
        if (const auto second = reader.Directory(next)) {
            layout.secondDirectory = true;
            const Entry* offset = Find(second->first, kJpegOffset);
            const Entry* length = Find(second->first, kJpegLength);
            if (offset && length && reader.Value(*offset) != 0 && reader.Value(*length) != 0)
                layout.jpegThumbnail = {reader.Value(*offset), reader.Value(*length)};
            layout.stripThumbnail = Find(second->first, kStripOffsets) || Find(second->first, kTileOffsets);
        }
    }
    return layout;
}

QByteArray TiffOf(const QByteArray& exifSegment)
{
    constexpr qsizetype kStart = 4 + 6;   // marker and length, then the "Exif" header
    if (exifSegment.size() <= kStart || exifSegment.mid(4, kExifHeader.size()) != kExifHeader)
        return {};
    return exifSegment.mid(kStart);
}

std::optional<Layout> Of(const QByteArray& tiff)
{
    return Read([&tiff](qint64 offset, qint64 size) {
        return offset < 0 || offset >= tiff.size() ? QByteArray() : tiff.mid(offset, size);
    });
}

QList<qint64> PicturesIn(const QByteArray& bytes)
{
    QList<qint64> pictures;
    const QByteArray start("\xFF\xD8\xFF", 3);
    qsizetype at = bytes.indexOf(start);
    while (at >= 0) {
        const std::optional<qint64> end = PictureAt(bytes, at);
        if (end)
            pictures << at;
        at = bytes.indexOf(start, end ? *end : at + 1);
    }
    return pictures;
}

} // namespace ExifLayout
