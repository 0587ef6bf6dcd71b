#pragma once
// The shared proportional resize and quarter turns of the WaterVars module.
#include "platform/imaging/Picture.h"

#include <cstdint>

namespace WaterVars {

// A resized copy: mode 0 makes the longer side `size` (a square counts as landscape), 1 the height,
// 2 the width; the other side keeps the proportions, at least one pixel (ScaledSide). Reports its
// own failures and gives nothing.
PicturePtr ScaleImg(const PicturePtr& picture, int32_t size, int32_t mode);

// A copy turned by 90, 180 or 270 degrees counter-clockwise; any other angle gives a blank picture
// of the swapped size. Reports its own failures and gives nothing.
PicturePtr RotateImage(const PicturePtr& picture, int32_t angle);

} // namespace WaterVars
