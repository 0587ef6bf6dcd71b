#pragma once
// The renderer: a new picture carrying every layer of the current watermark settings.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

namespace WaterVars {

// Renders the current settings onto a copy of `source` (which is only read). Writes the anchors
// PicX/PicY, PicX2/PicY2, PicX3/PicY3 and gives nothing after a failure, which it reports itself.
// The file item is unused; callers pass nothing. Token expansion is the caller's job.
PicturePtr WaterMarkImg(const PicturePtr& source, const FolderItemPtr& file = nullptr);
// The same for a source handed over: when nothing else holds it, the layers are drawn straight
// onto it instead of onto a copy, which saves a photo-sized picture in the flows.
PicturePtr WaterMarkImg(PicturePtr&& source, const FolderItemPtr& file = nullptr);

} // namespace WaterVars
