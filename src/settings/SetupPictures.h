#pragma once
// Opening the pictures a setup names: the image watermark and the frame picture.
#include "platform/FolderItem.h"
#include "platform/Picture.h"

// The image watermark: the first picture that the readers give (the general reader, then JPEG with
// damage allowed, TIFF and PNG); nothing when none does.
PicturePtr OpenWatermarkPicture(const FolderItem& file);

// The framework's general reader: nothing when the file is missing or holds no picture.
PicturePtr OpenAsPicture(const FolderItem& file);
