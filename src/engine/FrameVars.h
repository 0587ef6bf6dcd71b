#pragma once
// Frame and matte settings, process-wide like WaterVars.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"

#include <cstdint>

namespace FrameVars {

inline int32_t Frame_Type = 0;          // 0 drawn border, 1 frame picture, other values no frame
inline int32_t Frame_border_width = 2;  // added twice to each side of the picture
inline Color Frame_border_color = 0;
inline int32_t Frame_transparency = 0;  // border opacity 0-100, despite the name
inline int32_t Matte_width = 5;         // added twice to each side of the picture
inline Color Matte_color = 0;
inline PicturePtr Single_image_frame;
inline FolderItemPtr Single_image_frame_path;
inline bool single_image_scaleup = false;
inline int32_t Frame_border = 0;        // stored with the setup; nothing draws with it

void ResetToLoadValues();

// The frame and matte around a picture (see Frame.cpp).
PicturePtr DrawFrame(const PicturePtr& picture);
PicturePtr tileSingleImage(const PicturePtr& source, int32_t height, int32_t width);

} // namespace FrameVars
