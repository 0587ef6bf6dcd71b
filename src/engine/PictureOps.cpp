/*
 * Resizes and turns pictures, each inside CatchAll so failures are reported there rather than
 * thrown to the caller.
 */
#include "engine/PictureOps.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/files/SharedTexts.h"
#include "platform/imaging/Imaging.h"

namespace WaterVars {

namespace {
const QString& kUnableToOpenPicture = SharedTexts::kUnableToOpenPicture;
const QString kScaleFailed = QStringLiteral("Problems making image in ScaleImg");
const QString kRotateFailed = QStringLiteral("Error in WaterVars.RotateImage");
}

PicturePtr ScaleImg(const PicturePtr& picture, int32_t size, int32_t mode)
{
    // A missing picture is reported by message box outside CatchAll and gives nullptr.
    if (!picture) {
        MsgBox(kUnableToOpenPicture);
        return nullptr;
    }
    return CatchAll(kScaleFailed, [&]() -> PicturePtr {
        const int32_t w = picture->Width();
        const int32_t h = picture->Height();
        // These are 64-bit so that a side above INT32_MAX is caught before the cast to int.
        int64_t newWidth = 0, newHeight = 0;
        // Example for mode 0: a 4000 x 3000 photo with size 800 takes the else branch and becomes
        // 800 wide, with ScaledSide giving the proportional height.
        switch (mode) {
        case 0:
            if (w < h) {
                newWidth = ScaledSide(w, size, h);
                newHeight = size;
            } else {
                newWidth = size;
                newHeight = ScaledSide(h, size, w);
            }
            break;
        case 1:
            newWidth = ScaledSide(w, size, h);
            newHeight = size;
            break;
        case 2:
            newWidth = size;
            newHeight = ScaledSide(h, size, w);
            break;
        // An unknown mode leaves both sides 0, so the check below throws.
        default:
            break;
        }
        // An empty or impossible size is a failure, not an empty picture.
        if (newWidth <= 0 || newHeight <= 0 || newWidth > INT32_MAX || newHeight > INT32_MAX)
            throw RuntimeError("no picture of that size");
        return ScaleMBS(picture, static_cast<int>(newWidth), static_cast<int>(newHeight), true, 0);
    });
}

PicturePtr RotateImage(const PicturePtr& picture, int32_t angle)
{
    return CatchAll(kRotateFailed, [&]() -> PicturePtr {
        // Read before the switch because the default case needs its height and width.
        const Picture& source = Deref(picture);
        // The blank of any other angle is made only when needed: beside a turned photo it would be
        // one more full-size picture in memory.
        switch (angle) {
        // Only these exact angles turn.
        case 90:
            return Rotate90MBS(picture);
        case 180:
            return Rotate180MBS(picture);
        case 270:
            return Rotate270MBS(picture);
        default:
            return Picture::Make(source.Height(), source.Width());
        }
    });
}

} // namespace WaterVars
