#pragma once
// Metadata fixtures built byte by byte: TIFF structures in either byte order, the APP1 "Exif" and
// APP13 IPTC segments around them, and JPEG files that carry them.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace fixtures
{

enum Type : uint16_t {
    UBYTE = 1,
    ASCII = 2,
    USHORT = 3,
    ULONG = 4,
    URATIONAL = 5,
    SBYTE = 6,
    UNDEFINED = 7,
    SSHORT = 8,
    SLONG = 9,
    SRATIONAL = 10,
    FLOAT = 11,
    DOUBLE = 12,
};

// One directory entry. `data` holds the value's bytes in the file's byte order; values of four
// bytes or fewer go into the entry, longer ones into the data area after the directories, unless
// `offset` names where the value field points.
struct Entry {
    Entry(uint16_t tag, uint16_t type, uint32_t count, QByteArray data, std::optional<uint32_t> offset = {})
        : tag(tag), type(type), count(count), data(std::move(data)), offset(offset)
    {
    }
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    QByteArray data;
    std::optional<uint32_t> offset;
};

// Builds a TIFF structure: IFD0, optionally the EXIF sub-directory (its offset entry 8769 is added
// to IFD0), IFD1 (IFD0's link) and the interoperability directory (entry a005 in the sub-directory).
class Tiff
{
  public:
    explicit Tiff(bool intel) : m_intel(intel) {}

    bool Intel() const { return m_intel; }
    QByteArray U16(uint32_t v) const;
    QByteArray U32(uint32_t v) const;

    Entry Short(uint16_t tag, uint16_t v) const { return {tag, USHORT, 1, U16(v)}; }
    Entry Shorts(uint16_t tag, std::vector<uint16_t> values) const;
    Entry Long(uint16_t tag, uint32_t v) const { return {tag, ULONG, 1, U32(v)}; }
    Entry Rational(uint16_t tag, uint32_t n, uint32_t d) const { return {tag, URATIONAL, 1, U32(n) + U32(d)}; }
    Entry SRational(uint16_t tag, int32_t n, int32_t d) const;
    // An ASCII value with its terminating zero byte.
    Entry Ascii(uint16_t tag, const QByteArray& text) const;
    Entry Undefined(uint16_t tag, const QByteArray& bytes) const;

    std::vector<Entry> ifd0, subIfd, ifd1, interop;
    bool withSubIfd = true;   // adds entry 8769 pointing at the sub-directory
    bool withIfd1 = true;     // IFD0's link points at IFD1 (else 0)
    bool withInterop = false; // adds entry a005 pointing at the interoperability directory
    uint32_t ifd0Offset = 8;

    QByteArray Build() const;

  private:
    bool m_intel;
};

// Segment: marker, big-endian length counting itself, content.
QByteArray Segment(uint16_t marker, const QByteArray& content);
QByteArray ExifSegment(const QByteArray& tiff);
QByteArray XmpSegment(const QByteArray& packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");

// One IPTC dataset: tag marker 1C, record, dataset number, length, data.
QByteArray Dataset(uint8_t record, uint8_t number, const QByteArray& data);
// An image resource: "8BIM", number, empty name, size, data padded to even.
QByteArray Resource(uint16_t id, const QByteArray& data);
// An APP13 segment "Photoshop 3.0" holding the given resources.
QByteArray IptcSegment(const QByteArray& resources);

// A small real JPEG (decodable) with the given segments placed after its JFIF segment.
QByteArray Jpeg(const QByteArray& segments = {});

// Writes the bytes to a new file in the test's temporary folder and gives its path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace fixtures
