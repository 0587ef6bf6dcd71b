/*
 * Builds metadata test files byte by byte. Tiff's U16 and U32 write integers in the byte order
 * chosen at construction, its entry makers pack values in that order, and Build lays out IFD0, the
 * optional sub-directory, IFD1 and interoperability directory, followed by one shared data area
 * for long values. Segment wraps content in a JPEG marker and a big-endian length. The Exif, XMP
 * and IPTC segment makers add their identifying headers, Dataset and Resource build IPTC datasets
 * and 8BIM resources, and Jpeg splices segments into a small encoded JPEG. WriteFile stores the
 * bytes and throws if it cannot.
 */
#include "ExifFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <stdexcept>

namespace fixtures
{

QByteArray Tiff::U16(uint32_t v) const
{
    QByteArray b(2, '\0');
    // Intel order puts the low byte first: 0x1234 becomes 34 12, while the other order gives 12
    // 34.
    b[m_intel ? 0 : 1] = static_cast<char>(v & 0xFF);
    b[m_intel ? 1 : 0] = static_cast<char>((v >> 8) & 0xFF);
    return b;
}

QByteArray Tiff::U32(uint32_t v) const
{
    QByteArray b(4, '\0');
    // Byte i of the value, counted from the low end, goes to index i for Intel or 3 - i otherwise;
    // 0x01020304 in Intel order becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b[m_intel ? i : 3 - i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

Entry Tiff::Shorts(uint16_t tag, std::vector<uint16_t> values) const
{
    QByteArray data;
    for (uint16_t v : values)
        data += U16(v);
    // The count is the number of values, not the number of bytes.
    return {tag, USHORT, static_cast<uint32_t>(values.size()), data};
}

Entry Tiff::SRational(uint16_t tag, int32_t n, int32_t d) const
{
    // Negative numbers are stored as their two's-complement bits, so -1 becomes FF FF FF FF.
    return {tag, SRATIONAL, 1, U32(static_cast<uint32_t>(n)) + U32(static_cast<uint32_t>(d))};
}

Entry Tiff::Ascii(uint16_t tag, const QByteArray& text) const
{
    QByteArray data = text;
    // The count includes the terminator, so "ab" has count 3.
    data.append('\0');
    return {tag, ASCII, static_cast<uint32_t>(data.size()), data};
}

Entry Tiff::Undefined(uint16_t tag, const QByteArray& bytes) const
{
    return {tag, UNDEFINED, static_cast<uint32_t>(bytes.size()), bytes};
}

QByteArray Tiff::Build() const
{
    std::vector<Entry> dir0 = ifd0, sub = subIfd;
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link; 3 entries take 54
    // bytes.
    const auto dirSize = [](size_t n) { return static_cast<uint32_t>(2 + 12 * n + 4); };
    // Offsets of the directories, known before their entries are written.
    const uint32_t p0 = std::max<uint32_t>(ifd0Offset, 8);
    // The sizes count the pointer entries added at 723 and 725, because every offset must be known
    // before any directory is written. For example, 3 IFD0 entries plus 8769 give 2 + 48 + 4 = 54,
    // so the sub-directory sits at 62.
    const uint32_t pSub = p0 + dirSize(dir0.size() + (withSubIfd ? 1 : 0));
    const uint32_t p1 = pSub + (withSubIfd ? dirSize(sub.size() + (withInterop ? 1 : 0)) : 0);
    const uint32_t pInterop = p1 + (withIfd1 ? dirSize(ifd1.size()) : 0);
    uint32_t dataArea = pInterop + (withInterop ? dirSize(interop.size()) : 0);
    if (withSubIfd)
        dir0.push_back(Long(0x8769, pSub));
    if (withInterop)
        sub.push_back(Long(0xa005, pInterop));

    QByteArray out = m_intel ? QByteArray("II") : QByteArray("MM");
    out += U16(42);
    out += U32(ifd0Offset);
    // Pads with zero bytes up to where IFD0 starts.
    out.resize(p0, '\0');
    QByteArray data;

    const auto writeDir = [&](const std::vector<Entry>& entries, uint32_t link) {
        out += U16(static_cast<uint32_t>(entries.size()));
        for (const Entry& e : entries) {
            out += U16(e.tag);
            out += U16(e.type);
            out += U32(e.count);
            // With an explicit offset, the value field holds that number and the entry's data is
            // not written.
            if (e.offset) {
                out += U32(*e.offset);
            } else if (e.data.size() <= 4) {
                QByteArray field = e.data;
                field.resize(4, '\0');
                out += field;
            } else {
                // A longer value gets the offset of the next free byte in the data area.
                // Odd-length values are padded so that the next value starts at an even offset.
                out += U32(dataArea + static_cast<uint32_t>(data.size()));
                data += e.data;
                if (data.size() % 2)
                    data += '\0';
            }
        }
        out += U32(link);
    };
    // Directories are written in the same order their offsets were computed; only IFD0 links
    // onward.
    writeDir(dir0, withIfd1 ? p1 : 0);
    if (withSubIfd)
        writeDir(sub, 0);
    if (withIfd1)
        writeDir(ifd1, 0);
    if (withInterop)
        writeDir(interop, 0);
    // The written directories must end exactly where the data area was computed to begin, or every
    // offset above would be wrong.
    if (static_cast<uint32_t>(out.size()) != dataArea)
        throw std::logic_error("fixture layout");
    return out + data;
}

QByteArray Segment(uint16_t marker, const QByteArray& content)
{
    // The length counts its own two bytes, so it must fit in 16 bits.
    const int length = static_cast<int>(content.size()) + 2;
    if (length > 0xFFFF)
        throw std::logic_error("segment too long");
    QByteArray out;
    out += static_cast<char>(marker >> 8);
    out += static_cast<char>(marker & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    return out + content;
}

QByteArray ExifSegment(const QByteArray& tiff)
{
    // The explicit length of 6 keeps both zero bytes, which a plain char* constructor would stop
    // at.
    return Segment(0xFFE1, QByteArray("Exif\0\0", 6) + tiff);
}

QByteArray XmpSegment(const QByteArray& packet)
{
    return Segment(0xFFE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

QByteArray Dataset(uint8_t record, uint8_t number, const QByteArray& data)
{
    QByteArray out;
    out += '\x1C';
    out += static_cast<char>(record);
    out += static_cast<char>(number);
    // The length is two big-endian bytes.
    out += static_cast<char>((data.size() >> 8) & 0xFF);
    out += static_cast<char>(data.size() & 0xFF);
    return out + data;
}

QByteArray Resource(uint16_t id, const QByteArray& data)
{
    QByteArray out("8BIM");
    out += static_cast<char>(id >> 8);
    out += static_cast<char>(id & 0xFF);
    out += QByteArray(2, '\0'); // empty name, padded to even
    const auto size = static_cast<uint32_t>(data.size());
    // The size is written as four big-endian bytes.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((size >> shift) & 0xFF);
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

QByteArray IptcSegment(const QByteArray& resources)
{
    return Segment(0xFFED, QByteArray("Photoshop 3.0\0", 14) + resources);
}

QByteArray Jpeg(const QByteArray& segments)
{
    // Encoded once and reused by every call.
    static const QByteArray plain = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(40, 120, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG"))
            throw std::runtime_error("no JPEG writer");
        return bytes;
    }();
    // After the JFIF segment, where cameras put their metadata.
    qsizetype at = 2;
    // If an APP0 segment follows SOI, insertion happens after it: 2 marker bytes plus its
    // self-counting length, from offset 2. A length of 16 gives 20. Otherwise segments go right
    // after SOI.
    if (static_cast<uint8_t>(plain[2]) == 0xFF && static_cast<uint8_t>(plain[3]) == 0xE0)
        at = 4 + ((static_cast<uint8_t>(plain[4]) << 8) | static_cast<uint8_t>(plain[5]));
    return plain.left(at) + segments + plain.mid(at);
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + "/" + name;
    QFile file(path);
    // A failed open and a short write both throw.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    return path;
}

} // namespace fixtures
