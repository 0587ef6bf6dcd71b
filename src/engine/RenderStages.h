#pragma once
// The stages of one render and the working items they share. Internal to the engine.
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"
#include "platform/imaging/Shapes.h"

#include <QString>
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

// The watermark settings of one text line, read through to the WaterVars values (index 0 is line 1,
// 1 is line 2), so that both lines run through the same code and every read sees the current value.
struct LineVars {
    const QString& text;
    const int32_t& size;
    const QString& fontName;
    const bool& bold;
    const bool& italic;
    const bool& underline;
    const Color& color;
    const int32_t& transparency;
    const int32_t& rotation;
    const int32_t& scalePop;
    const bool& scale;
    const int32_t& position;
    const bool& custom;
    const QString& customX;
    const QString& customY;
    const bool& tile;
    const bool& shadow;
    const bool& bevel;
    const Color& bevelColor;
    const bool& emboss;
    int32_t& picX;
    int32_t& picY;
};
LineVars VarsOfLine(int index);

// ---- Stages ----------------------------------------------------------------------------------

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

// ---- The arithmetic of the stages, free of pictures and fonts --------------------------------

// Degrees to the radians of a text shape. The factor is deliberately not pi/180: saved setups and
// placements were made with it, so 90 degrees is 1.56999999996.
constexpr double kRadiansPerDegree = 0.017444444444;

// The fill colour of a line: each channel of its colour (black in see-through mode) lightened by
// 255 minus the transparency level, clamped to 0-255.
Color LineFillColor(Color color, int32_t transparency, bool seeThrough);

// The share of the picture that an auto-scale or overlay scale choice names; 0 for choice 0 (off).
double ScaleFraction(int32_t choice);

// The auto-scale factor for a text measured at measuredWidth x measuredHeight so that it takes 90 %
// of the fraction of the picture in both directions; nothing when a measurement is 0 or the share
// of the picture is under a pixel (there is nothing to scale against).
std::optional<double> AutoScaleFactor(int32_t pictureWidth, int32_t pictureHeight, double fraction,
                                      int32_t measuredWidth, int32_t measuredHeight);

// |rotation| + a tenth of the effective size for a turned line, else 0.
int32_t RotationAllowance(int32_t rotationDegrees, int32_t effectiveSize);

// The layout quantities of a measured line.
struct LineLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t effectiveSize = 0;
    int32_t rotationAllowance = 0;
};

struct Anchor {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Anchor&) const = default;
};

// The drawing point (horizontal centre, baseline) of text line 1 or 2 at a grid place 0-8 of a
// pictureWidth x pictureHeight picture; nothing for any other place. `shared` says the other line
// has a text at the same place; line 1's shared bottom form sits line 2's effective size up.
std::optional<Anchor> GridAnchor(int lineNumber, int32_t pictureWidth, int32_t pictureHeight, const LineLayout& line,
                                 int32_t place, bool shared, int32_t line2EffectiveSize);

// The top-left corner of an iw x ih overlay at a grid place 0-8; nothing for any other place.
std::optional<Anchor> ImageCorner(int32_t pictureWidth, int32_t pictureHeight, int32_t imageWidth,
                                  int32_t imageHeight, int32_t place);

// Distance of a line's shadow, bevel and emboss copies: grows by one every 30 pixels of text size.
int32_t EffectOffset(double textSize);

// A tile step as the tiling walks it: grown by a tenth; a step of 0 walks as 1.
int32_t TileStep(int32_t step);

} // namespace Render
