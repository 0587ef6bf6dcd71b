// The layers of a render, in the order in which they cover each other: border strips, image
// watermark, text line 1, text line 2. Normal mode paints them in their own colours; see-through mode
// paints them into the picture's mask as levels and the flattening turns them into white marks.
#include "engine/RenderStages.h"

#include "engine/WaterVars.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/imaging/Graphics.h"

#include <cmath>
#include <limits>

namespace Render {

namespace {

const Color kNormalEffectGrey = RGB(107, 107, 107);
const Color kSeeThroughEffectGrey = RGB(57, 57, 57);

// The colours of the effect copies, which differ by mode (and for line 2's see-through emboss).
struct EffectStyle {
    Color shadow;
    Color emboss;
    Picture* embossMaskOf; // line 1's emboss in normal mode also marks this picture's mask
};

int32_t Saturate(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A counted loop's test for a step of either sign.
bool WithinBound(int64_t value, int32_t step, int64_t bound)
{
    return step >= 0 ? value <= bound : value >= bound;
}

void DrawStrip(Graphics& g, Color color, int64_t x, int64_t y, int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return;
    g.ForeColor = color;
    g.FillRect(Saturate(x), Saturate(y), Saturate(width), Saturate(height));
}

void DrawBorderStrips(Graphics& g, int64_t w, int64_t h)
{
    using namespace WaterVars;
    // Later strips cover earlier ones in the corners.
    if (BorderTop)
        DrawStrip(g, BorderTopColor, 0, 0, w, BorderTopHeight);
    if (BorderRight)
        DrawStrip(g, BorderRightColor, w - BorderRightHeight, 0, BorderRightHeight, h);
    if (BorderLeft)
        DrawStrip(g, BorderLeftColor, 0, 0, BorderLeftHeight, h);
    if (BorderBottom)
        DrawStrip(g, BorderBottomColor, 0, h - BorderBottomHeight, w, BorderBottomHeight);
}

void DrawImageWatermark(Graphics& g, const Picture& working)
{
    using namespace WaterVars;
    if (!WIpicture)
        return;
    const Picture& overlay = *WIpicture;
    if (!witile) {
        g.DrawPicture(overlay, PicX3, PicY3);
        return;
    }
    // Column by column; a copy whose corner lies on the right or bottom edge is still drawn.
    const int64_t stepX = static_cast<int64_t>(overlay.Width()) + 5;
    const int64_t stepY = static_cast<int64_t>(overlay.Height()) + 5;
    for (int64_t x = 0; x <= working.Width(); x += stepX)
        for (int64_t y = 0; y <= working.Height(); y += stepY)
            g.DrawPicture(overlay, static_cast<int>(x), static_cast<int>(y));
}

// One copy of a line at (x, y): at most one effect (shadow before bevel before emboss), then the
// line itself in its own fill colour over the copies.
void DrawLineAt(StringShape& shape, const Line& line, const LineVars& v, Graphics& g, const EffectStyle& style,
                double x, double y, int32_t d)
{
    if (v.shadow) {
        shape.FillColor = style.shadow;
        g.DrawObject(shape, x, y + d);
    } else if (v.bevel || v.emboss) {
        shape.FillColor = v.bevel ? v.bevelColor : style.emboss;
        g.DrawObject(shape, x + d, y + d);
        g.DrawObject(shape, x - d, y + d);
        g.DrawObject(shape, x + d, y - d);
        g.DrawObject(shape, x - d, y - d);
        if (!v.bevel && style.embossMaskOf)
            Deref(style.embossMaskOf->Mask(true)).Graphics().DrawObject(shape, x, y);
    }
    shape.FillColor = line.fill;
    g.DrawObject(shape, x, y);
}

void DrawTextLine(Context& ctx, int index, Graphics& g, const EffectStyle& style)
{
    const LineVars v = VarsOfLine(index);
    Line& line = ctx.lines[index];
    if (v.text.isEmpty() || !line.shape)
        return;
    StringShape& shape = *line.shape;
    const int32_t d = EffectOffset(shape.TextSize);

    if (!v.tile) {
        DrawLineAt(shape, line, v, g, style, v.picX, v.picY, d);
        return;
    }

    // The anchors are the loop variables: after tiling they hold where the walk stopped.
    const int32_t acrossFallback = line.layoutWidth >= 2 ? line.layoutWidth : line.drawnHeight;
    const int32_t stepX = TileStep(line.tileStepX, acrossFallback);
    const int32_t stepY = TileStep(line.tileStepY, line.drawnHeight);
    const Picture& working = Deref(ctx.working);
    int64_t x = ToInt32(stepX * 0.5 + 10);
    v.picX = Saturate(x);
    while (WithinBound(x, stepX, working.Width())) {
        int64_t y = ToInt32(stepY / 2.0);
        v.picY = Saturate(y);
        while (WithinBound(y, stepY, working.Height())) {
            DrawLineAt(shape, line, v, g, style, static_cast<double>(x), static_cast<double>(y), d);
            y += stepY;
            v.picY = Saturate(y);
        }
        x += stepX;
        v.picX = Saturate(x);
    }
}

} // namespace

int32_t EffectOffset(double textSize)
{
    return ToInt32(std::floor(textSize / 30) + 2);
}

int32_t TileStep(int32_t step, int32_t fallback)
{
    if (step >= 0 && step < 2)
        step = fallback;
    if (step == 0)
        step = 1;
    return ToInt32(step + step * 0.1);
}

void DrawLayersNormal(Context& ctx)
{
    Picture& working = Deref(ctx.working);
    Graphics& g = working.Graphics();
    DrawBorderStrips(g, ctx.width, ctx.height);
    DrawImageWatermark(g, working);
    DrawTextLine(ctx, 0, g, {kNormalEffectGrey, kNormalEffectGrey, &working});
    DrawTextLine(ctx, 1, g, {kNormalEffectGrey, kNormalEffectGrey, nullptr});
}

void DrawLayersSeeThrough(Context& ctx)
{
    Picture& working = Deref(ctx.working);
    const bool freshMask = !working.HasMask();
    Graphics& g = Deref(working.Mask(true)).Graphics();
    // Opaque everywhere before any layer lets the white through. A new mask already is black, and
    // on a photo-sized picture the fill is worth saving.
    if (!freshMask) {
        g.ForeColor = RGB(0, 0, 0);
        g.FillRect(0, 0, ctx.width, ctx.height);
    }
    DrawBorderStrips(g, ctx.width, ctx.height);
    if (WaterVars::WIpicture)
        WaterVars::WIpicture->Transparent = 1; // the overlay's white pixels leave the picture as it is
    DrawImageWatermark(g, working);
    DrawTextLine(ctx, 0, g, {kSeeThroughEffectGrey, kSeeThroughEffectGrey, nullptr});
    DrawTextLine(ctx, 1, g, {kSeeThroughEffectGrey, kNormalEffectGrey, nullptr});
}

void Flatten(Context& ctx)
{
    const Picture& working = Deref(ctx.working);
    ctx.flattened = Picture::Make(working.Width(), working.Height());
    Graphics& g = ctx.flattened->Graphics();
    g.UseOldRenderer = true;
    g.DrawPicture(working, 0, 0);
}

} // namespace Render
