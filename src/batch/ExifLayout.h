#pragma once
// Where things stand in a photo's EXIF data (a TIFF structure): which tags its first directory and
// its EXIF directory hold, the small picture of its second directory, the maker notes, an XMP
// packet, and the pictures inside it. Read from the bytes alone, so that the metadata copy can name
// only the tags a photo has and look for what it must not carry over.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace ExifLayout {

// `size` bytes of the TIFF structure from `offset` (from its byte-order mark); fewer, or none,
// beyond its end.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 size)>;

struct Range {
    qint64 at = -1;   // from the byte-order mark; -1: none
    qint64 size = 0;

    bool Holds(qint64 offset) const { return at >= 0 && offset >= at && offset < at + size; }
    // Its bytes in the TIFF structure `tiff`, as far as they stand in it.
    QByteArray In(const QByteArray& tiff) const { return at < 0 ? QByteArray() : tiff.mid(at, size); }
};

struct Layout {
    QSet<quint16> ifd0;   // the tags of the first directory
    QSet<quint16> exif;   // the tags of the EXIF directory
    bool secondDirectory = false;
    // The second directory's picture: a JPEG placed by offset and length, or strips or tiles of
    // pixels as a TIFF holds them.
    Range jpegThumbnail;
    bool stripThumbnail = false;
    Range makerNotes;
    // An XMP packet kept in the first directory's XMP tag, as TIFF files keep theirs.
    Range xmp;

    bool HasThumbnail() const { return jpegThumbnail.at >= 0 || stripThumbnail; }
};

// The tags of the directories above.
inline constexpr quint16 kXResolution = 0x011A;
inline constexpr quint16 kYResolution = 0x011B;
inline constexpr quint16 kResolutionUnit = 0x0128;
inline constexpr quint16 kOrientation = 0x0112;
inline constexpr quint16 kExifImageWidth = 0xA002;
inline constexpr quint16 kExifImageHeight = 0xA003;

// The layout of a TIFF structure read through `read`; nothing when its header or first directory
// does not read. A directory further on that does not read is taken as missing.
std::optional<Layout> Read(const ReadAt& read);

// The TIFF structure of a whole EXIF segment (marker, length, "Exif" header and data); empty when
// it is none.
QByteArray TiffOf(const QByteArray& exifSegment);

// The layout of a TIFF structure held in memory.
std::optional<Layout> Of(const QByteArray& tiff);

// Where JPEG pictures start in `bytes`: a start of image followed by well-formed segments up to a
// frame header of any kind that is whole and agrees with itself (samples of 8 or 12 bits, 2 to 16
// in a lossless frame, one to four components, each sampled 1 to 4 times each way with one of the
// four quantization tables) of at least 8 x 8 pixels, whatever follows it (a picture cut short
// counts). A picture inside another one is not listed apart.
QList<qint64> PicturesIn(const QByteArray& bytes);

} // namespace ExifLayout
