#pragma once
// The pictures of the photo an XMP packet may hold, as Base64 text: the photo as the phone took it
// before it blurred the background for its portrait mode (GImage:Data), and the thumbnails of the
// XMP standard (the "image" field of the xmpGImg structure, in xmp:Thumbnails and xmp:PageInfo).
// They show the photo without its mark. Each is found by its namespace, whatever prefix a writer
// bound to it (older Adobe files write "xapGImg"), in the main packet and in the extended one that
// phones put the larger data in.
#include <QByteArray>

namespace XmpPictures {

inline constexpr char kGoogleImageNamespace[] = "http://ns.google.com/photos/1.0/image/";
inline constexpr char kThumbnailNamespace[] = "http://ns.adobe.com/xap/1.0/g/img/";

// Whether the XMP segments `segments` (whole JPEG segments, markers included: the main packet and
// its extensions, as JpegMetadata::Segments holds them) hold such a picture. A packet that does not
// read as XML counts as holding one where it names either namespace: a reader less strict may
// still find the picture in it.
bool Held(const QByteArray& segments);

// Whether the XMP packet `packet` alone (as a TIFF structure's XMP tag holds it, with no segment
// around it) holds such a picture, as above.
bool HeldInPacket(const QByteArray& packet);

} // namespace XmpPictures
