#pragma once
// Small JPEG copies of marked pictures: "t_" and the output's name, in a "thumbnails" folder beside
// the output, or in a folder the user picks once after a failed write.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

namespace WaterVars {

// Writes the thumbnail of `picture` (the final picture of `output`) at the size of IKVThumbsSize
// and IKVThumbsSide and the outputs' quality Prefs::ImageQuality. When the write beside the output
// fails, the folder remembered in WaterVars::thumbnailFolder takes it, else the user is asked for
// one. Every failure is reported here; the caller goes on.
void CreateThumbnail(const PicturePtr& picture, const FolderItemPtr& output);

} // namespace WaterVars
