#include "engine/Renderer.h"

#include "engine/FrameVars.h"
#include "engine/PictureOps.h"
#include "engine/RenderStages.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/imaging/Imaging.h"

namespace WaterVars {

namespace {

const QString kRenderFailed = QStringLiteral("Error in watermarkImg");

// Puts the unprepared image watermark back into WIpicture on every way out, failures included, so
// that no later render prepares an already prepared copy or loses the overlay.
class KeepWatermark {
public:
    KeepWatermark() : m_kept(WIpicture) {}
    ~KeepWatermark() { WIpicture = m_kept; }
    const PicturePtr& kept() const { return m_kept; }

private:
    PicturePtr m_kept;
};

PicturePtr UprightTurn(const PicturePtr& picture, int32_t code)
{
    switch (code) {
    case 1: return Rotate90MBS(picture);
    case 2: return Rotate180MBS(picture);
    case 3: return Rotate270MBS(picture);
    default: return picture;
    }
}

// The source drawn onto a new white picture and turned upright. A source without a mask covers the
// white completely, so the working picture is then a plain copy of it, or straight away its turned
// copy: a photo that has to be turned costs no more than one that does not.
PicturePtr UprightWorkingPicture(const PicturePtr& source, int32_t code, bool drawOnSource)
{
    const Picture& src = Deref(source);
    PicturePtr working;
    if (drawOnSource && !src.HasMask() && (code < 1 || code > 3)) {
        working = source;
    } else if (src.HasMask()) {
        working = Picture::Make(src.Width(), src.Height());
        working->Graphics().DrawPicture(src, 0, 0);
        working = UprightTurn(working, code);
    } else if (code >= 1 && code <= 3) {
        working = UprightTurn(Picture::FromImage(src.Image()), code);
    } else {
        working = Picture::FromImage(DeepCopy(src.Image()));
        if (working->Image().isNull())
            throw RuntimeError("out of memory for picture");
    }
    working->Graphics().UseOldRenderer = true;
    return working;
}

// The render itself, onto a copy of the source or, when allowed, onto the source. The source is let
// go once the working picture is made: a source handed over is then freed before the turn back.
PicturePtr RenderOnto(PicturePtr source, const FolderItemPtr&, bool drawOnSource)
{
    KeepWatermark keep;
    return CatchAll(kRenderFailed, [&]() -> PicturePtr {
        Render::Context ctx;

        // 1-2. Set-up and upright turn: the working picture is the source drawn onto white, turned.
        const int32_t code = WRotation;
        ctx.working = UprightWorkingPicture(source, code, drawOnSource);
        source.reset();
        ctx.layoutMeasure = Picture::Make(600, 600);
        ctx.layoutMeasure->Graphics().UseOldRenderer = true;

        // 3. The size the layers work with.
        ctx.width = ctx.working->Width();
        ctx.height = ctx.working->Height();

        // 4-8. Text lines.
        Render::BuildTextShapes(ctx);
        Render::AutoScaleLines(ctx);
        Render::MeasureLines(ctx);
        Render::ComputeTileSteps(ctx);
        Render::PlaceLines(ctx);

        // 9. Image watermark.
        if (WIpicture) {
            ctx.keptWatermark = keep.kept();
            Render::PrepareImageWatermark(ctx);
        }

        // 10. Layers.
        const bool seeThrough = W1Type;
        if (seeThrough)
            Render::DrawLayersSeeThrough(ctx);
        else
            Render::DrawLayersNormal(ctx);

        // 11. Put back.
        WIpicture = keep.kept();

        // 12. Frame and matte.
        if (ShowFrame)
            ctx.working = FrameVars::DrawFrame(ctx.working);

        // 13. Flattening.
        if (seeThrough)
            Render::Flatten(ctx);

        // 14. Turn back, unless the written picture is to stay upright.
        const bool turnBack = code >= 1 && code <= 3 && !DoNotCopyMetadata;
        if (!seeThrough) {
            if (turnBack)
                ctx.working = RotateImage(ctx.working, code == 1 ? 270 : code == 2 ? 180 : 90);
            return ctx.working;
        }
        if (turnBack) {
            switch (code) {
            case 1: ctx.flattened = Rotate270MBS(ctx.flattened); break;
            case 2: ctx.flattened = Rotate180MBS(ctx.flattened); break;
            case 3: ctx.flattened = Rotate90MBS(ctx.flattened); break;
            }
        }
        return ctx.flattened;
    });
}

} // namespace

PicturePtr WaterMarkImg(const PicturePtr& source, const FolderItemPtr& file)
{
    return RenderOnto(source, file, false);
}

PicturePtr WaterMarkImg(PicturePtr&& source, const FolderItemPtr& file)
{
    PicturePtr own = std::move(source);
    // Drawn straight onto the source when nothing else holds it or its rows.
    const bool alone = own && own.use_count() == 1 && own->Image().isDetached();
    return RenderOnto(std::move(own), file, alone);
}

} // namespace WaterVars
