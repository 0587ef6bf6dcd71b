#pragma once
// The image watermark's scaling and corner, a routine of the WaterVars module.
#include <cstdint>

namespace WaterVars {

// Scales WIpicture when WiScale asks for it (its longer side becomes a share of the picture width)
// and sets its top-left corner PicX3/PicY3 from WIposition, or from WIPicX/WIPicY with WICustom.
// Reports its own failures and returns with what it had done by then.
void WaterMarkImgSubImg(int32_t height, int32_t width);

} // namespace WaterVars
