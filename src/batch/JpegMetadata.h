#pragma once
// A JPEG photo's metadata segments, carried into another JPEG as they stand: the EXIF data (with
// the maker notes), the XMP packets, the Photoshop resources (where editors keep the IPTC data, its
// digest, print and slice settings), the "Ducky" segment of Photoshop's Save for Web (quality,
// comment, copyright) and the comments. Copied byte for byte, every value keeps its
// bytes and its place; exiftool, copying tag by tag, would write each value anew through its
// display form, move some into XMP, add tags the source never held and drop those it cannot write.
// The pictures of the photo the Photoshop resources may hold, which show it unmarked, are left out:
// the Photoshop thumbnail, and the IPTC object preview with its format and version (the digest of
// the IPTC data, where it was theirs, made anew, so that readers still find the XMP data agree).
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace JpegMetadata {

// How the payload of an XMP segment begins: the main packet's, and an extension's (a part of the
// extended packet).
inline const QByteArray kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
inline const QByteArray kXmpExtensionHeader("http://ns.adobe.com/xmp/extension/\0", 35);

// Whole segments, markers included; an empty part: the source has none of that kind.
struct Segments {
    QByteArray exif;        // the first EXIF segment
    QByteArray xmp;         // the XMP packet and its extensions
    QByteArray photoshop;   // the Photoshop resources without thumbnails and the IPTC preview
    QByteArray ducky;       // the first Save for Web segment
    QByteArray comments;
    // The file's IPTC data hold an object preview, left out of `photoshop`.
    bool iptcPreview = false;

    bool IsEmpty() const
    {
        return exif.isEmpty() && xmp.isEmpty() && photoshop.isEmpty() && ducky.isEmpty() && comments.isEmpty();
    }
};

// The metadata segments of the JPEG file `path`; nothing when it is no JPEG or its segments break
// off before the picture's data. What the decoder passes over between two segments is passed over:
// stray bytes, fill bytes, restart markers and TEM. Photoshop resources that do not parse are left
// out.
std::optional<Segments> SegmentsOf(const QString& path);

// The JPEG `jpeg` with `segments` in place of its own of each kind they hold (as PutSegments);
// nothing when the bytes are no JPEG.
std::optional<QByteArray> WithSegments(const QByteArray& jpeg, const Segments& segments);

// Puts `segments` into the JPEG file `path` in place of its own of each kind the segments hold, in
// the order readers expect: EXIF, XMP and the Save for Web segment after the JFIF header, the
// Photoshop resources and the comments after the other application segments. The file is replaced whole or not at all, and
// `before` (when given) gets its bytes as they were. False, with the reason, when the file is no
// JPEG or cannot be written.
bool PutSegments(const QString& path, const Segments& segments, QByteArray* before = nullptr, QString* error = nullptr);

} // namespace JpegMetadata
