// Photoshop files: the flattened picture that closes the file (the picture data section), which is
// all a program that does not know layers can show. Every length the file states is checked against
// the file before it is followed, and the picture's size against memory before it is made; a file
// that breaks a rule gives nothing, with its reason, never a picture of what was not there.
//
// The file: a 26-byte header, the colour mode data, the image resources, the layers, then the
// picture data: a compression word and each channel in turn, raw or each row PackBits-compressed
// after a table of every row's compressed length.
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/ImageCodecs.h"

#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kNoFlattenedPicture = QStringLiteral(
    "the Photoshop file holds no flattened picture (it was saved without \"Maximize compatibility\")");
const QString kLargeDocument = QStringLiteral("a Photoshop large document (PSB) is not read");
const QString kModeNotRead = QStringLiteral("a Photoshop file in %1 mode is not read");
const QString kDepthNotRead = QStringLiteral("a Photoshop file of %1 bits a channel is not read");
const QString kZipNotRead = QStringLiteral("a Photoshop file whose picture is compressed with ZIP is not read");
const QString kDamaged = QStringLiteral("the Photoshop file is damaged");
const QString kCutShort = QStringLiteral("the file ends before its picture data does");
const QString kTooLarge = QStringLiteral("the picture is too large to be held in memory");

constexpr int kHeaderBytes = 26;
constexpr quint32 kLargestSide = 30000;   // larger documents are large documents (PSB)
constexpr int kMostChannels = 56;
constexpr quint16 kResolutionInfo = 0x03ED;
constexpr quint16 kIccProfile = 0x040F;
constexpr quint16 kVersionInfo = 0x0421;
// A profile larger than this is no profile of a photo.
constexpr quint32 kLargestProfile = 16u << 20;

enum Mode : quint16 { Bitmap = 0, Grey = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8, Lab = 9 };

// Reads at given places of the file, each within its length.
class FileBytes {
public:
    explicit FileBytes(const FolderItemPtr& file) : m_input(file)
    {
        struct stat info {};
        if (m_input.IsOpen() && ::fstat(m_input.Fd(), &info) == 0)
            m_size = info.st_size;
    }
    bool IsOpen() const { return m_input.IsOpen() && m_size >= 0; }
    qint64 Size() const { return m_size; }
    // `count` bytes at `at`; false when the file does not hold them all.
    bool Read(qint64 at, void* into, qint64 count) const
    {
        if (at < 0 || count < 0 || count > m_size || at > m_size - count)
            return false;
        auto* bytes = static_cast<char*>(into);
        while (count > 0) {
            const ssize_t n = ::pread(m_input.Fd(), bytes, static_cast<size_t>(count), at);
            if (n <= 0)
                return false;
            bytes += n, at += n, count -= n;
        }
        return true;
    }
    bool U16(qint64 at, quint16& value) const
    {
        uchar b[2];
        if (!Read(at, b, 2))
            return false;
        value = qFromBigEndian<quint16>(b);
        return true;
    }
    bool U32(qint64 at, quint32& value) const
    {
        uchar b[4];
        if (!Read(at, b, 4))
            return false;
        value = qFromBigEndian<quint32>(b);
        return true;
    }

private:
    codec::InputFile m_input;
    qint64 m_size = -1;
};

struct Header {
    quint16 channels = 0;
    quint32 height = 0;
    quint32 width = 0;
    quint16 depth = 0;
    quint16 mode = 0;
};

// What the sections before the picture data tell.
struct Layout {
    Header header;
    bool flattened = true;      // no version info says otherwise
    double dpi = 0;             // none stated
    qint64 profileAt = -1;      // the ICC profile's bytes, where there is one
    quint32 profileLength = 0;
    qint64 pictureAt = 0;       // the compression word
};

QString ModeName(quint16 mode)
{
    switch (mode) {
    case Bitmap: return QStringLiteral("Bitmap");
    case Indexed: return QStringLiteral("Indexed Color");
    case Multichannel: return QStringLiteral("Multichannel");
    case Duotone: return QStringLiteral("Duotone");
    case Lab: return QStringLiteral("Lab Color");
    default: return QStringLiteral("an unknown colour");
    }
}

int ColourChannels(quint16 mode)
{
    return mode == Rgb ? 3 : mode == Cmyk ? 4 : 1;
}

// The header: why the file is not read, empty when it is.
QString ReadHeader(const FileBytes& file, Header& header)
{
    uchar b[kHeaderBytes];
    if (!file.Read(0, b, kHeaderBytes))
        return kCutShort;
    if (!codec::LooksLikePsd(QByteArray(reinterpret_cast<const char*>(b), 4)))
        return kDamaged;
    const quint16 version = qFromBigEndian<quint16>(b + 4);
    if (version == 2)
        return kLargeDocument;
    header.channels = qFromBigEndian<quint16>(b + 12);
    header.height = qFromBigEndian<quint32>(b + 14);
    header.width = qFromBigEndian<quint32>(b + 18);
    header.depth = qFromBigEndian<quint16>(b + 22);
    header.mode = qFromBigEndian<quint16>(b + 24);
    if (version != 1 || header.channels < 1 || header.channels > kMostChannels || header.width < 1
        || header.height < 1 || header.width > kLargestSide || header.height > kLargestSide)
        return kDamaged;
    if (header.mode != Rgb && header.mode != Grey && header.mode != Cmyk)
        return kModeNotRead.arg(ModeName(header.mode));
    if (header.depth == 1 || header.depth == 32)
        return kDepthNotRead.arg(header.depth);
    if (header.depth != 8 && header.depth != 16)
        return kDamaged;
    if (header.channels < ColourChannels(header.mode))
        return kDamaged;
    return {};
}

// One image resource of interest. False when the block does not lie in the section.
bool ReadResource(const FileBytes& file, quint16 id, qint64 at, quint32 length, Layout& layout)
{
    if (id == kVersionInfo) {
        // A version, then whether the file holds a real flattened picture.
        uchar b[5];
        if (length < 5 || !file.Read(at, b, 5))
            return false;
        layout.flattened = b[4] != 0;
    } else if (id == kResolutionInfo && length >= 16) {
        // Horizontal resolution in pixels per inch, 16.16 fixed; the units after it are for display.
        quint32 fixed = 0;
        if (!file.U32(at, fixed))
            return false;
        layout.dpi = fixed / 65536.0;
    } else if (id == kIccProfile && length > 0 && length <= kLargestProfile) {
        layout.profileAt = at;
        layout.profileLength = length;
    }
    return true;
}

// The image resources between `at` and `end`: each a signature, an id, a name (a Pascal string
// padded to an even length) and its data (padded to an even length). Fewer bytes than the smallest
// block left at the end are padding.
bool ReadResources(const FileBytes& file, qint64 at, qint64 end, Layout& layout)
{
    constexpr qint64 kSmallestBlock = 12;
    while (end - at >= kSmallestBlock) {
        uchar b[7];
        if (!file.Read(at, b, 7))
            return false;
        const quint16 id = qFromBigEndian<quint16>(b + 4);
        const qint64 nameBytes = (1 + qint64(b[6]) + 1) & ~qint64(1);
        quint32 length = 0;
        at += 6 + nameBytes;
        if (at > end - 4 || !file.U32(at, length))
            return false;
        at += 4;
        if (length > end - at || !ReadResource(file, id, at, length, layout))
            return false;
        at += (qint64(length) + 1) & ~qint64(1);
    }
    return at <= end + 1;   // the last block's padding may be left out
}

// Everything before the picture data: why the file is not read, empty when it is.
QString ReadLayout(const FileBytes& file, Layout& layout)
{
    if (QString why = ReadHeader(file, layout.header); !why.isEmpty())
        return why;
    qint64 at = kHeaderBytes;
    quint32 length = 0;
    // The colour mode data (nothing for the modes read), the image resources, the layers.
    for (int section = 0; section < 3; ++section) {
        if (!file.U32(at, length))
            return kCutShort;
        at += 4;
        if (length > file.Size() - at)
            return kCutShort;
        if (section == 1 && !ReadResources(file, at, at + length, layout))
            return kDamaged;
        at += length;
    }
    if (!layout.flattened)
        return kNoFlattenedPicture;
    layout.pictureAt = at;
    return {};
}

// One row of PackBits: each run a count byte n, then n + 1 bytes as they are (n < 128), one byte
// 257 - n times (n > 128), or nothing (n = 128). False when a run goes past the row's end or the
// row is not filled.
bool UnpackRow(const uchar* in, qint64 inLength, uchar* out, qint64 outLength)
{
    qint64 filled = 0;
    for (qint64 i = 0; i < inLength && filled < outLength;) {
        const int n = in[i++];
        if (n < 128) {
            const qint64 count = n + 1;
            if (count > inLength - i || count > outLength - filled)
                return false;
            std::copy_n(in + i, count, out + filled);
            i += count, filled += count;
        } else if (n > 128) {
            const qint64 count = 257 - n;
            if (i >= inLength || count > outLength - filled)
                return false;
            std::fill_n(out + filled, count, in[i++]);
            filled += count;
        }
    }
    return filled == outLength;
}

// Puts one channel's row into the picture's row: samples of 8 or 16 bits, to 8 bits, in the byte
// of the pixel at `shift` (the alpha byte holds black while a CMYK picture is read), or in all three
// colours of a grey picture.
void PlaceRow(const uchar* samples, int depth, QRgb* row, int width, int shift, bool grey)
{
    const QRgb keep = ~(QRgb(0xFF) << shift);
    for (int x = 0; x < width; ++x) {
        const uint value = depth == 8 ? samples[x] : (qFromBigEndian<quint16>(samples + 2 * x) * 255u + 32767u) / 65535u;
        row[x] = grey ? qRgb(int(value), int(value), int(value)) : (row[x] & keep) | (QRgb(value) << shift);
    }
}

// Where the picture data's rows lie: RLE rows after the table of their lengths (`packed`, every
// row of every channel in turn), raw rows each `rowBytes` long from `dataAt` on. Why they cannot
// be read, empty when they all lie within the file.
QString FindRows(const FileBytes& file, const Header& h, bool rle, qint64 dataAt, qint64 rowBytes,
                 std::vector<quint16>& packed, qint64& firstRowAt)
{
    const qint64 rows = qint64(h.channels) * h.height;
    const qint64 available = file.Size() - dataAt;
    firstRowAt = dataAt;
    if (!rle)
        return rows * rowBytes > available ? kCutShort : QString();
    if (rows * 2 > available)
        return kCutShort;
    packed.resize(size_t(rows));
    if (!file.Read(dataAt, packed.data(), rows * 2))
        return kCutShort;
    qint64 total = 0;
    for (quint16& length : packed) {
        length = qFromBigEndian(length);
        total += length;
    }
    firstRowAt = dataAt + rows * 2;
    if (total > file.Size() - firstRowAt)
        return kCutShort;
    // A run gives at most 128 bytes and takes two: a row shorter than that cannot fill its place,
    // and is refused before the picture is made.
    const qint64 shortest = 2 * ((rowBytes + 127) / 128);
    for (qint64 i = 0, n = qint64(ColourChannels(h.mode)) * h.height; i < n; ++i)
        if (packed[size_t(i)] < shortest)
            return kDamaged;
    return {};
}

// The picture data: why it could not be read, empty when `image` holds it.
QString ReadPicture(const FileBytes& file, const Layout& layout, QImage& image)
{
    const Header& h = layout.header;
    quint16 compression = 0;
    if (!file.U16(layout.pictureAt, compression))
        return kCutShort;
    if (compression == 2 || compression == 3)
        return kZipNotRead;
    if (compression > 1)
        return kDamaged;
    const bool rle = compression == 1;
    const qint64 rowBytes = qint64(h.width) * (h.depth / 8);
    std::vector<quint16> packed;
    qint64 at = 0;
    if (QString why = FindRows(file, h, rle, layout.pictureAt + 2, rowBytes, packed, at); !why.isEmpty())
        return why;

    image = codec::NewImage(int(h.width), int(h.height), QImage::Format_RGB32);
    if (image.isNull())
        return kTooLarge;
    image.fill(0xFFFFFFFF);
    // The channels beyond the colours (alpha, spot colours) are not read.
    static const int kShifts[4] = {16, 8, 0, 24};
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    std::vector<uchar> compressed;
    for (int channel = 0; channel < ColourChannels(h.mode); ++channel) {
        for (quint32 y = 0; y < h.height; ++y) {
            const qint64 length = rle ? packed[size_t(channel) * h.height + y] : rowBytes;
            if (rle) {
                compressed.resize(size_t(length));
                if (!file.Read(at, compressed.data(), length))
                    return kCutShort;
                if (!UnpackRow(compressed.data(), length, row.data(), rowBytes))
                    return kDamaged;
            } else if (!file.Read(at, row.data(), rowBytes)) {
                return kCutShort;
            }
            at += length;
            PlaceRow(row.data(), h.depth, reinterpret_cast<QRgb*>(image.scanLine(int(y))), int(h.width),
                     kShifts[channel], h.mode == Grey);
        }
    }
    if (h.mode == Cmyk) {
        // Stored as Adobe's CMYK JPEGs store it: 0 is full ink.
        for (quint32 y = 0; y < h.height; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (quint32 x = 0; x < h.width; ++x)
                out[x] = codec::InvertedCmykToRgb(qRed(out[x]), qGreen(out[x]), qBlue(out[x]), qAlpha(out[x]));
        }
    }
    const double dpi = layout.dpi >= 1 && layout.dpi <= 65535 ? layout.dpi : 72;
    codec::SetDpi(image, dpi, dpi);
    return {};
}

} // namespace

bool codec::LooksLikePsd(const QByteArray& head)
{
    return head.startsWith("8BPS");
}

PicturePtr OpenAsPSD(const FolderItemPtr& file)
{
    codec::SetLastDamage({});
    codec::SetLastRefusal({});
    try {
        FileBytes bytes(file);
        char signature[4];
        if (!bytes.IsOpen() || !bytes.Read(0, signature, 4) || !codec::LooksLikePsd(QByteArray(signature, 4)))
            return nullptr;
        Layout layout;
        QImage image;
        QString why = ReadLayout(bytes, layout);
        if (why.isEmpty())
            why = ReadPicture(bytes, layout, image);
        if (!why.isEmpty()) {
            codec::SetLastRefusal(why);
            return nullptr;
        }
        PicturePtr picture = codec::ToPicture(std::move(image));
        if (!picture)
            codec::SetLastRefusal(kTooLarge);
        return picture;
    } catch (const std::exception&) {
        codec::SetLastRefusal(kTooLarge);
        return nullptr;
    }
}

QSize codec::PsdSize(const QByteArray& head)
{
    if (head.size() < kHeaderBytes || !LooksLikePsd(head))
        return {};
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const quint32 height = qFromBigEndian<quint32>(b + 14);
    const quint32 width = qFromBigEndian<quint32>(b + 18);
    if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX)
        return {};
    return QSize(int(width), int(height));
}

QByteArray codec::PsdIccProfile(const FolderItemPtr& file)
{
    FileBytes bytes(file);
    Layout layout;
    if (!bytes.IsOpen() || !ReadLayout(bytes, layout).isEmpty() || layout.profileAt < 0)
        return {};
    QByteArray profile(qsizetype(layout.profileLength), '\0');
    if (!bytes.Read(layout.profileAt, profile.data(), layout.profileLength))
        return {};
    return profile;
}
