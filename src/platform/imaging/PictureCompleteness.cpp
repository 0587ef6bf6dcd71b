#include "platform/imaging/PictureCompleteness.h"

#include <QtEndian>
#include <optional>

namespace codec {

namespace {

const QString kCutShort = QStringLiteral("the file ends before its picture data does");

// Reads a file byte by byte from where it stands, in blocks.
class Bytes {
public:
    explicit Bytes(QIODevice& file) : m_file(file) {}

    // The next byte; nothing at the end of the file.
    std::optional<uchar> Next()
    {
        if (m_at == m_block.size()) {
            m_block = m_file.read(kBlock);
            m_at = 0;
            if (m_block.isEmpty())
                return std::nullopt;
        }
        return static_cast<uchar>(m_block.at(m_at++));
    }
    // Passes over `count` bytes; false when the file ends first.
    bool Skip(qint64 count)
    {
        const qint64 here = std::min<qint64>(count, m_block.size() - m_at);
        m_at += here;
        count -= here;
        return count == 0 || m_file.skip(count) == count;
    }

private:
    static constexpr qint64 kBlock = 1 << 16;
    QIODevice& m_file;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// ---- BMP -----------------------------------------------------------------------------------

enum : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// Whether RLE data from here reaches its end-of-bitmap code.
bool RleReachesItsEnd(Bytes& data, bool fourBits)
{
    while (true) {
        const std::optional<uchar> count = data.Next();
        const std::optional<uchar> value = data.Next();
        if (!count || !value)
            return false;
        if (*count > 0)
            continue;   // a run of one value
        if (*value == 1)
            return true;   // end of bitmap
        if (*value == 0)
            continue;   // end of line
        if (*value == 2) {
            if (!data.Skip(2))   // a move
                return false;
            continue;
        }
        // Pixels as they are, padded to a whole number of 16-bit words.
        const qint64 bytes = fourBits ? (*value + 1) / 2 : *value;
        if (!data.Skip(bytes + bytes % 2))
            return false;
    }
}

QString MissingBmpData(QIODevice& file)
{
    const QByteArray head = file.read(14 + 40);
    if (head.size() < 14 + 12 || !head.startsWith("BM"))
        return {};
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const quint32 offset = qFromLittleEndian<quint32>(h + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(h + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = kRgb;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(h + 18);
        height = qFromLittleEndian<quint16>(h + 20);
        bits = qFromLittleEndian<quint16>(h + 24);
    } else if (headerSize >= 40 && head.size() >= 14 + 40) {
        width = qFromLittleEndian<qint32>(h + 18);
        height = qAbs(static_cast<qint64>(qFromLittleEndian<qint32>(h + 22)));
        bits = qFromLittleEndian<quint16>(h + 28);
        compression = qFromLittleEndian<quint32>(h + 30);
    } else {
        return {};
    }
    if (width <= 0 || height <= 0 || bits <= 0)
        return {};
    if (compression == kRle8 || compression == kRle4) {
        if (!file.seek(offset))
            return kCutShort;
        Bytes data(file);
        return RleReachesItsEnd(data, compression == kRle4) ? QString() : kCutShort;
    }
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return {};
    // Every row padded to four bytes, but the last one's padding, which some writers leave out.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    const qint64 lastRow = (width * bits + 7) / 8;
    return file.size() < offset + stride * (height - 1) + lastRow ? kCutShort : QString();
}

// ---- GIF -----------------------------------------------------------------------------------

// Passes over data sub-blocks up to and with their empty closing block; false when the file
// ends first.
bool SkipSubBlocks(Bytes& data)
{
    while (true) {
        const std::optional<uchar> size = data.Next();
        if (!size)
            return false;
        if (*size == 0)
            return true;
        if (!data.Skip(*size))
            return false;
    }
}

// Passes over a colour table that `flags` announces.
bool SkipColourTable(Bytes& data, uchar flags)
{
    return !(flags & 0x80) || data.Skip(3 * (qint64(2) << (flags & 0x07)));
}

// The first picture is the one decoded: it is whole when its data ends with its closing block.
QString MissingGifData(QIODevice& file)
{
    Bytes data(file);
    QByteArray signature;
    for (int i = 0; i < 6; ++i) {
        const std::optional<uchar> byte = data.Next();
        if (!byte)
            return kCutShort;
        signature += static_cast<char>(*byte);
    }
    if (!signature.startsWith("GIF8"))
        return {};
    // The screen descriptor: size, flags, background, aspect.
    if (!data.Skip(4))
        return kCutShort;
    const std::optional<uchar> flags = data.Next();
    if (!flags || !data.Skip(2) || !SkipColourTable(data, *flags))
        return kCutShort;
    while (true) {
        const std::optional<uchar> introducer = data.Next();
        if (!introducer)
            return kCutShort;
        if (*introducer == 0x21) {   // an extension: its label, then its sub-blocks
            if (!data.Skip(1) || !SkipSubBlocks(data))
                return kCutShort;
        } else if (*introducer == 0x2C) {   // the picture: place and size, flags, table, data
            if (!data.Skip(8))
                return kCutShort;
            const std::optional<uchar> pictureFlags = data.Next();
            if (!pictureFlags || !SkipColourTable(data, *pictureFlags) || !data.Skip(1) || !SkipSubBlocks(data))
                return kCutShort;
            return {};
        } else {
            // The trailer, or bytes that are no block: nothing was cut off that a reader decoded.
            return {};
        }
    }
}

} // namespace

QString MissingPictureData(const QByteArray& format, QIODevice& file)
{
    if (!file.seek(0))
        return {};
    if (format == "bmp")
        return MissingBmpData(file);
    if (format == "gif")
        return MissingGifData(file);
    return {};
}

} // namespace codec
