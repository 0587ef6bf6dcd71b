#pragma once
// The small picture a photo's EXIF data carries (its thumbnail), which file managers, phones and
// viewers show in place of the photo. An output must not carry the source's unmarked one: the
// metadata copy leaves it out and puts in one made from the marked picture.
#include "batch/PhotoOrientation.h"
#include "platform/imaging/Picture.h"

#include <QByteArray>
#include <QString>

namespace WaterVars {

// The longest side of a thumbnail made here, as cameras make them.
inline constexpr int kExifThumbnailSide = 160;

// Whether the file (a JPEG, or a TIFF-based file such as most camera-raw formats) holds an EXIF
// thumbnail in its second image directory: in a JPEG's EXIF data a JPEG or strips of pixels, in a
// TIFF a JPEG only (strips there are another page). False for anything unreadable.
bool HasExifThumbnail(const QString& path);

// The thumbnail of `picture` as JPEG bytes: the picture as it stands, its longer side at most
// kExifThumbnailSide. Empty when it cannot be made.
QByteArray ExifThumbnailOf(const PicturePtr& picture);
// The thumbnail of TurnBack(picture, turnBack), the same bytes, made without the turned picture
// where the picture is large enough to be sampled.
QByteArray ExifThumbnailOf(const PicturePtr& picture, const UprightTransform& turnBack);

} // namespace WaterVars
