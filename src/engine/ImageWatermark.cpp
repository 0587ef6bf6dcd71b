// The image watermark made ready for drawing: inverted, scaled, placed and brightness-changed.
#include "engine/ImageWatermark.h"

#include "engine/PictureOps.h"
#include "engine/RenderStages.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/imaging/Imaging.h"

namespace WaterVars {

namespace {
const QString kSubImgFailed = QStringLiteral("Error in watermarkImgSubImg");
}

void WaterMarkImgSubImg(int32_t height, int32_t width)
{
    // A failure is reported under kSubImgFailed and stops the remaining steps, so PicX3/PicY3 keep
    // whatever they held before.
    CatchAll(kSubImgFailed, [&] {
        if (WIpicture) {
            if (WiScale && WiScalePop != 0) {
                const double share = Render::ScaleFraction(WiScalePop);
                // The target side is the picture width times the share, rounded down; the height
                // plays no part in the size.
                WIpicture = ScaleImg(WIpicture, ScaledSide(width, share, SideRounding::Down), 0);
            }
            const Picture& overlay = Deref(WIpicture);
            // Nothing is clamped: an overlay wider than the picture at a right place starts left of it.
            if (const auto corner = Render::ImageCorner(width, height, overlay.Width(), overlay.Height(), WIposition)) {
                PicX3 = corner->x;
                PicY3 = corner->y;
            }
        }
        // Custom coordinates override the place and apply even when there is no overlay picture.
        if (WICustom) {
            PicX3 = ToInt32(Val(WIPicX));
            PicY3 = ToInt32(Val(WIPicY));
        }
    });
}

} // namespace WaterVars

namespace Render {

std::optional<Anchor> ImageCorner(int32_t pictureWidth, int32_t pictureHeight, int32_t imageWidth,
                                  int32_t imageHeight, int32_t place)
{
    if (place < 0 || place > 8)
        return std::nullopt;
    const double w = pictureWidth;
    const double h = pictureHeight;
    const double iw = imageWidth;
    const double ih = imageHeight;
    // The left margin is wider at the top-left place than at the two below it.
    const double left = place == 0 ? 5 + 0.05 * w : 5 + 0.03 * w;
    const double centre = 0.5 * w - 0.5 * iw;
    // Computed in 64 bits so that sizes near the int32 limits do not wrap before the margin is
    // taken off.
    const double right = static_cast<double>(int64_t{pictureWidth} - imageWidth - 5) - 0.03 * w;
    const double top = 5 + 0.05 * h;
    const double middle = 0.5 * h - 0.5 * ih;
    const double bottom = static_cast<double>(int64_t{pictureHeight} - imageHeight - 5) - 0.03 * h;
    const double xs[3] = {left, centre, right};
    const double ys[3] = {top, middle, bottom};
    // place / 3 picks the column and place % 3 the row. With a 1000×800 picture and a 200×100
    // image, place 4 gives (400, 350) and place 1 gives (35, 350).
    return Anchor{ToInt32(xs[place / 3]), ToInt32(ys[place % 3])};
}

void PrepareImageWatermark(Context& ctx)
{
    using namespace WaterVars;
    // A kept watermark, when the context has one, is the source for inversion instead of the
    // current WIpicture.
    const PicturePtr kept = ctx.keptWatermark ? ctx.keptWatermark : WIpicture;
    if (wiInvert)
        WIpicture = InvertMBS(kept);
    WaterMarkImgSubImg(ctx.height, ctx.width);
    // Brightness is changed last, after scaling, so the scaled image is the one adjusted.
    WIpicture = ChangeBrightnessLinearMBS(WIpicture, WITransparency);
}

} // namespace Render
