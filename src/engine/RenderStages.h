#pragma once
// The stages of one render and the working items they share. Internal to the engine.
#include "platform/Color.h"
#include "platform/Picture.h"
#include "platform/Shapes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Render {

// What a render knows about one text line.
struct Line {
    std::optional<StringShape> shape;  // none when the line's text is empty
    Color fill = 0;
    double fraction = 0;               // auto-scale share of the picture; 0 when off
    int32_t measuredWidth = 0;         // measured on the line measuring picture; 0 when not measured
    int32_t measuredHeight = 0;
    double scaleFactor = 1.0;
    // Layout values of the placement and tiling stages.
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
    int32_t effectiveSize = 0;
    int32_t rotationAllowance = 0;
    int32_t tileStepX = 0;
    int32_t tileStepY = 0;
};

struct Context {
    PicturePtr working;                // the picture every layer is drawn into
    int32_t width = 0;                 // the working picture's size after the upright turn
    int32_t height = 0;
    PicturePtr layoutMeasure;          // 600 x 600, measures the scaled lines
    std::array<Line, 2> lines;
    PicturePtr keptWatermark;          // the unprepared image watermark, put back after the layers
    PicturePtr flattened;              // see-through mode's result
};

// Stages 4 to 8: text shapes, auto-scaling, measuring, tiling steps, placement of both lines.
void BuildTextShapes(Context& ctx);
void AutoScaleLines(Context& ctx);
void MeasureLines(Context& ctx);
void ComputeTileSteps(Context& ctx);
void PlaceLines(Context& ctx);

// Stage 9: the image watermark prepared from WIpicture (which the caller has kept in ctx).
void PrepareImageWatermark(Context& ctx);

// Stage 10: every layer, drawn into the working picture (normal mode) or its mask (see-through).
void DrawLayersNormal(Context& ctx);
void DrawLayersSeeThrough(Context& ctx);

// Stage 13, see-through mode: the flattened picture made from the working picture.
void Flatten(Context& ctx);

} // namespace Render
