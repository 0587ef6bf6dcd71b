// The layers of a render, in the order in which they cover each other: border strips, image
// watermark, text line 1, text line 2. Normal mode paints them in their own colours; see-through mode
// paints them into the picture's mask as levels and the flattening turns them into white marks.
#include "engine/RenderStages.h"

#include "engine/WaterVars.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/imaging/Graphics.h"

#include <cmath>
#include <QRect>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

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

// Whether a line's copies include line 1's emboss, which also marks the picture's mask.
bool EmbossDrawn(const LineVars& v)
{
    return !v.shadow && !v.bevel && v.emboss;
}

// One copy of a line at (x, y): at most one effect (shadow before bevel before emboss), then the
// line itself in its own fill colour over the copies. `embossMask` takes line 1's emboss mark.
void DrawLineAt(StringShape& shape, const Line& line, const LineVars& v, Graphics& g, const EffectStyle& style,
                Graphics* embossMask, double x, double y, int32_t d)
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
        if (!v.bevel && embossMask)
            embossMask->DrawObject(shape, x, y);
    }
    shape.FillColor = line.fill;
    g.DrawObject(shape, x, y);
}

// ---- Tiling -----------------------------------------------------------------------------------
//
// A tiled line is drawn copy after copy, column by column, each column top to bottom. With steps
// of a pixel or two that is millions of copies, so the picture is drawn by what repeats instead:
// wherever every copy reaching a pixel is one of the walk's, shifting by one step across or down
// meets the same copies in the same order, and the pixels repeat with the steps. One step of that
// pattern, drawn with the copies that reach it, is laid over the whole repeating part; near the
// edges, where copies stop, the pattern repeats along the edge only, or not at all in the corners.
// Every piece is drawn with exactly the copies that reach it, in their order, so the pixels are
// those of the copy-by-copy walk up to the rounding of one blend.

// The walk along one side of the picture: `count` copies at start, start + step, ..., each reaching
// from its position + lo to its position + hi.
struct Walk {
    int64_t start;
    int64_t step;
    int64_t count;
    int64_t lo;
    int64_t hi;
    int64_t limit; // the picture's side
};

// A stretch of one side: [from, to), repeating with the step or not.
struct Stretch {
    int64_t from;
    int64_t to;
    bool repeats;
};

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::vector<Stretch> Stretches(const Walk& w)
{
    const int64_t from = std::max<int64_t>(0, w.start + w.lo);
    const int64_t to = std::min<int64_t>(w.limit, w.start + (w.count - 1) * w.step + w.hi);
    if (from >= to)
        return {};
    // Past the reach of the copy before the first and short of the copy after the last.
    const int64_t innerFrom = std::max(from, w.start - w.step + w.hi);
    const int64_t innerTo = std::min(to, w.start + w.count * w.step + w.lo);
    if (innerFrom >= innerTo)
        return {{from, to, false}};
    std::vector<Stretch> stretches;
    if (from < innerFrom)
        stretches.push_back({from, innerFrom, false});
    stretches.push_back({innerFrom, innerTo, true});
    if (innerTo < to)
        stretches.push_back({innerTo, to, false});
    return stretches;
}

// The first and last copy of the walk that reach into [from, to).
std::pair<int64_t, int64_t> CopiesReaching(const Walk& w, int64_t from, int64_t to)
{
    const int64_t first = FloorDiv(from - w.hi - w.start, w.step) + 1;
    const int64_t last = FloorDiv(to - w.lo - w.start - 1, w.step);
    return {std::max<int64_t>(first, 0), std::min<int64_t>(last, w.count - 1)};
}

// Where one copy of the line draws around its point: the line and its effect copies.
QRect CopyReach(const StringShape& shape, const LineVars& v, int32_t d)
{
    const QRect line = Graphics::ObjectBounds(shape);
    if (line.isEmpty())
        return {};
    if (v.shadow)
        return line.united(line.translated(0, d));
    if (v.bevel || v.emboss)
        return line.adjusted(-d, -d, d, d);
    return line;
}

void DrawTiledLine(StringShape& shape, const Line& line, const LineVars& v, Graphics& g, const EffectStyle& style,
                   Picture* maskOwner, int32_t d, int64_t stepX, int64_t stepY, int64_t width, int64_t height)
{
    const int64_t x0 = ToInt32(stepX * 0.5 + 10);
    const int64_t y0 = ToInt32(stepY / 2.0);
    const int64_t columns = x0 <= width ? (width - x0) / stepX + 1 : 0;
    const int64_t rows = y0 <= height ? (height - y0) / stepY + 1 : 0;
    // The anchors are left where the walk ends.
    v.picX = Saturate(x0 + columns * stepX);
    if (columns > 0)
        v.picY = Saturate(y0 + rows * stepY);
    if (columns == 0 || rows == 0)
        return;
    const QRect reach = CopyReach(shape, v, d);
    if (reach.isEmpty())
        return;
    const Walk across{x0, stepX, columns, reach.left(), int64_t{reach.right()} + 1, width};
    const Walk down{y0, stepY, rows, reach.top(), int64_t{reach.bottom()} + 1, height};
    const bool marksMask = maskOwner && EmbossDrawn(v);

    for (const Stretch& sx : Stretches(across))
        for (const Stretch& sy : Stretches(down)) {
            const int64_t cellWidth = sx.repeats ? std::min(stepX, sx.to - sx.from) : sx.to - sx.from;
            const int64_t cellHeight = sy.repeats ? std::min(stepY, sy.to - sy.from) : sy.to - sy.from;
            const PicturePtr cell = Picture::MakeLayer(static_cast<int>(cellWidth), static_cast<int>(cellHeight));
            const PicturePtr maskCell =
                marksMask ? Picture::MakeLayer(static_cast<int>(cellWidth), static_cast<int>(cellHeight)) : nullptr;
            const auto [firstColumn, lastColumn] = CopiesReaching(across, sx.from, sx.from + cellWidth);
            const auto [firstRow, lastRow] = CopiesReaching(down, sy.from, sy.from + cellHeight);
            for (int64_t i = firstColumn; i <= lastColumn; ++i)
                for (int64_t j = firstRow; j <= lastRow; ++j)
                    DrawLineAt(shape, line, v, cell->Graphics(), style, maskCell ? &maskCell->Graphics() : nullptr,
                               static_cast<double>(x0 + i * stepX - sx.from),
                               static_cast<double>(y0 + j * stepY - sy.from), d);
            const QRect area(static_cast<int>(sx.from), static_cast<int>(sy.from), static_cast<int>(sx.to - sx.from),
                             static_cast<int>(sy.to - sy.from));
            g.DrawLayerRepeated(*cell, area);
            if (maskCell)
                Deref(maskOwner->Mask(true)).Graphics().DrawLayerRepeated(*maskCell, area);
        }
}

// The walk copy by copy, for steps that go backwards: it draws only on pictures smaller than its
// start point, a handful of copies at most.
void DrawWalkedLine(StringShape& shape, const Line& line, const LineVars& v, Graphics& g, const EffectStyle& style,
                    Picture* maskOwner, int32_t d, int32_t stepX, int32_t stepY, int64_t width, int64_t height)
{
    Graphics* embossMask = maskOwner && EmbossDrawn(v) ? &Deref(maskOwner->Mask(true)).Graphics() : nullptr;
    int64_t x = ToInt32(stepX * 0.5 + 10);
    v.picX = Saturate(x);
    while (WithinBound(x, stepX, width)) {
        int64_t y = ToInt32(stepY / 2.0);
        v.picY = Saturate(y);
        while (WithinBound(y, stepY, height)) {
            DrawLineAt(shape, line, v, g, style, embossMask, static_cast<double>(x), static_cast<double>(y), d);
            y += stepY;
            v.picY = Saturate(y);
        }
        x += stepX;
        v.picX = Saturate(x);
    }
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
        Graphics* embossMask =
            style.embossMaskOf && EmbossDrawn(v) ? &Deref(style.embossMaskOf->Mask(true)).Graphics() : nullptr;
        DrawLineAt(shape, line, v, g, style, embossMask, v.picX, v.picY, d);
        return;
    }

    // The anchors are the walk's position: after tiling they hold where it stopped.
    const int32_t stepX = TileStep(line.tileStepX);
    const int32_t stepY = TileStep(line.tileStepY);
    const Picture& working = Deref(ctx.working);
    if (stepX > 0 && stepY > 0)
        DrawTiledLine(shape, line, v, g, style, style.embossMaskOf, d, stepX, stepY, working.Width(), working.Height());
    else
        DrawWalkedLine(shape, line, v, g, style, style.embossMaskOf, d, stepX, stepY, working.Width(), working.Height());
}

} // namespace

int32_t EffectOffset(double textSize)
{
    return ToInt32(std::floor(textSize / 30) + 2);
}

int32_t TileStep(int32_t step)
{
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
