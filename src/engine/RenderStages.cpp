// The drawing stages of the renderer. Until the layers are drawn, a render gives the turned copy.
#include "engine/RenderStages.h"

#include "platform/Errors.h"

namespace Render {

void BuildTextShapes(Context&) {}
void AutoScaleLines(Context&) {}
void MeasureLines(Context&) {}
void ComputeTileSteps(Context&) {}
void PlaceLines(Context&) {}
void PrepareImageWatermark(Context&) {}
void DrawLayersNormal(Context&) {}
void DrawLayersSeeThrough(Context&) {}

void Flatten(Context& ctx)
{
    ctx.flattened = Deref(ctx.working).Copy();
}

} // namespace Render
