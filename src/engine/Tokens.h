#pragma once
// Token expansion of the watermark texts: file tokens ("<!--ZippetFileName-->" ...) and metadata
// tokens ("<!--EXIF..." + key + "-->") are replaced by facts of one image file, then up to seven
// leftover tokens are removed. Also the picture reader cascade, the order of readers in which the
// program opens a picture file wherever it opens one.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

#include <QString>

namespace Prefs {

// The template with its tokens expanded for `file`; empty text after a failure (which it reports).
QString CreateNewDesc(const FolderItemPtr& file, const QString& text);

} // namespace Prefs

namespace WaterVars {

// The name without its last extension: "photo.final.jpg" gives "photo.final", a name without "."
// comes back unchanged, ".hidden" gives empty text.
QString GetFileNameNoExtension(const QString& name);

} // namespace WaterVars

// The picture reader cascade: the framework's opener, then the kit's JPEG reader (damaged data
// allowed), TIFF reader and PNG reader (no gamma correction); the first picture obtained, nothing
// when no reader opens the file. A file that is nothing fails.
PicturePtr OpenPictureCascade(const FolderItemPtr& file);
