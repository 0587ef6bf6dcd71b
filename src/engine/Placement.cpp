// Where the text lines go: the nine-place grid, the separation of two lines at one place, and the
// custom points.
#include "engine/RenderStages.h"

#include "engine/WaterVars.h"
#include "platform/files/Num.h"

namespace Render {

namespace {

enum class Column { Left, Centre, Right };
enum class Row { Top, Middle, Bottom };

// Places run column by column: 0-2 left, 3-5 centre, 6-8 right; top, middle, bottom in each.
bool GridCell(int32_t place, Column& column, Row& row)
{
    if (place < 0 || place > 8)
        return false;
    column = static_cast<Column>(place / 3);
    row = static_cast<Row>(place % 3);
    return true;
}

} // namespace

std::optional<Anchor> GridAnchor(int lineNumber, int32_t pictureWidth, int32_t pictureHeight, const LineLayout& line,
                                 int32_t place, bool shared, int32_t line2EffectiveSize)
{
    Column column;
    Row row;
    if (!GridCell(place, column, row))
        return std::nullopt;

    // Doubles from the integer quantities; the bracketed differences of the layout are integer
    // arithmetic first, as the placements users have saved were computed.
    const double w = pictureWidth;
    const double h = pictureHeight;
    const double W = line.width;
    const double H = line.height;
    const double E = line.effectiveSize;
    const double R = line.rotationAllowance;

    double x = 0;
    switch (column) {
    case Column::Left: x = 10 + 0.5 * W + 0.03 * w; break;
    case Column::Centre: x = 0.5 * w; break;
    case Column::Right: x = w - 0.5 * W - 0.03 * w; break;
    }

    double y = 0;
    // Three quarters of the line height lie above the baseline, one quarter below it.
    const double topAlone = H - 0.25 * H + 0.03 * h + 0.5 * R;
    const double middleAlone = (h + 0.5 * H) * 0.5;
    if (lineNumber == 1) {
        switch (row) {
        case Row::Top: y = topAlone; break;
        case Row::Middle: y = shared ? (h + 0.5 * H - E) * 0.5 : middleAlone; break;
        case Row::Bottom:
            // Shared: line 2 keeps the bottom, line 1 sits line 2's effective size above it.
            y = shared ? static_cast<double>(pictureHeight - line2EffectiveSize) - 0.03 * h - 1.25 * R
                       : static_cast<double>(pictureHeight - 10) - 0.25 * H - 0.03 * h - R;
            break;
        }
    } else {
        switch (row) {
        case Row::Top:
            // Shared: line 1 keeps the top, line 2 moves down below it.
            y = shared ? static_cast<double>(line.height + line.effectiveSize) + 0.03 * h : topAlone;
            break;
        case Row::Middle: y = shared ? (h + 0.5 * H + E) * 0.5 : middleAlone; break;
        case Row::Bottom: y = h - 0.25 * H - 0.03 * h - R; break;
        }
    }
    return Anchor{ToInt32(x), ToInt32(y)};
}

void PlaceLines(Context& ctx)
{
    auto layoutOf = [&](int i) {
        const Line& l = ctx.lines[i];
        return LineLayout{l.layoutWidth, l.layoutHeight, l.effectiveSize, l.rotationAllowance};
    };
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        if (v.text.isEmpty())
            continue;
        const LineVars other = VarsOfLine(1 - i);
        const bool shared = other.position == v.position && !other.text.isEmpty();
        // A place outside the grid (an empty menu row) leaves the anchor of the previous render.
        if (const auto anchor = GridAnchor(i + 1, ctx.width, ctx.height, layoutOf(i), v.position, shared,
                                           ctx.lines[1].effectiveSize)) {
            v.picX = anchor->x;
            v.picY = anchor->y;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        if (v.custom) {
            v.picX = ToInt32(Val(v.customX));
            v.picY = ToInt32(Val(v.customY));
        }
    }
}

} // namespace Render
