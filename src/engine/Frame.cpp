// Frame and matte around the stamped picture.
#include "engine/FrameVars.h"

#include "platform/CatchAll.h"
#include "platform/Errors.h"

namespace FrameVars {

namespace {
const QString kDrawFrameFailed = QStringLiteral("error in drawframe");
}

PicturePtr DrawFrame(const PicturePtr& picture)
{
    return CatchAll(kDrawFrameFailed, [&]() -> PicturePtr { return Deref(picture).Copy(); });
}

PicturePtr tileSingleImage(const PicturePtr& source, int32_t height, int32_t width)
{
    Deref(source);
    return Picture::Make(width, height);
}

} // namespace FrameVars
