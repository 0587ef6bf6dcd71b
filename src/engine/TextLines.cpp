// Text lines of a render: their shapes, auto-scaling, measuring at the final size and tile steps.
#include "engine/RenderStages.h"

#include "engine/WaterVars.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/imaging/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Render {

namespace {

// Auto-scaling measures on a picture of the line's share of the photo, but reads only the text
// settings that drawing the shape leaves on its graphics, never its pixels. A one-pixel picture
// gives the same measurement without allocating and whitening a photo-sized scratch picture.
PicturePtr MeasuringPicture()
{
    return Picture::Make(1, 1);
}

} // namespace

LineVars VarsOfLine(int index)
{
    using namespace WaterVars;
    if (index == 0)
        return {W1Text,      W1Size,   W1FontName, W1Bold, W1Italic, W1Underline, W1Color, W1Transparency,
                W1Rotation,  W1ScalePop, W1Scale,  W1Position, W1Custom, W1PicX, W1PicY, w1tile,
                w1Shadow,    W1Bevel,  w1BevelColor, W1Emboss, PicX, PicY};
    return {W2Text,     W2Size,    W2FontName, W2Bold, W2Italic, W2Underline, W2Color, W2Transparency,
            W2Rotation, W2ScalePop, W2Scale,   W2Position, W2Custom, W2PicX, W2PicY, w2tile,
            w2Shadow,   w2bevel,   w2bevelcolor, w2emboss, PicX2, PicY2};
}

Color LineFillColor(Color color, int32_t transparency, bool seeThrough)
{
    const Color base = seeThrough ? RGB(0, 0, 0) : color;
    // The offset is at most 255 for any sane level; 64-bit keeps a wild stored level from wrapping.
    const int64_t offset = static_cast<int64_t>(transparency) - 255;
    auto channel = [offset](int value) {
        return static_cast<int>(std::clamp<int64_t>(value - offset, -1, 256));
    };
    return RGB(channel(ColorRed(base)), channel(ColorGreen(base)), channel(ColorBlue(base)));
}

double ScaleFraction(int32_t choice)
{
    switch (choice) {
    case 0: return 0.0;
    case 1: return 0.25;
    case 2: return 0.5;
    case 3: return 0.75;
    case 4: return 0.85;
    case 5: return 0.95;
    case 6: return 0.05;
    default: return 0.5;
    }
}

std::optional<double> AutoScaleFactor(int32_t pictureWidth, int32_t pictureHeight, double fraction,
                                      int32_t measuredWidth, int32_t measuredHeight)
{
    const double shareWidth = pictureWidth * fraction;
    const double shareHeight = pictureHeight * fraction;
    if (ToInt32(shareWidth) <= 0 || ToInt32(shareHeight) <= 0 || measuredWidth == 0 || measuredHeight == 0)
        return std::nullopt;
    const double widthRatio = shareWidth / measuredWidth * 0.9;
    const double heightRatio = shareHeight / measuredHeight * 0.9;
    return std::min(widthRatio, heightRatio);
}

int32_t RotationAllowance(int32_t rotationDegrees, int32_t effectiveSize)
{
    const double turn = std::abs(static_cast<double>(rotationDegrees));
    if (turn > 0)
        return ToInt32(turn + 0.1 * effectiveSize);
    return 0;
}

void BuildTextShapes(Context& ctx)
{
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        Line& line = ctx.lines[i];
        line.shape.reset();
        if (v.text.isEmpty())
            continue;
        line.fill = LineFillColor(v.color, v.transparency, WaterVars::W1Type);
        StringShape shape;
        shape.Text = v.text;
        shape.Rotation = static_cast<double>(v.rotation) * kRadiansPerDegree;
        shape.Bold = v.bold;
        shape.Italic = v.italic;
        shape.Underline = v.underline;
        if (!v.fontName.isEmpty())
            shape.TextFont = v.fontName;
        shape.FillColor = line.fill;
        shape.TextSize = static_cast<double>(v.size);
        line.shape = shape;
    }
}

void AutoScaleLines(Context& ctx)
{
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        Line& line = ctx.lines[i];
        if (!line.shape || v.scalePop == 0)
            continue;
        line.fraction = ScaleFraction(v.scalePop);
        if (ToInt32(ctx.width * line.fraction) <= 0 || ToInt32(ctx.height * line.fraction) <= 0)
            continue; // no share of the picture to fit the text into

        PicturePtr measuring = MeasuringPicture();
        Graphics& g = measuring->Graphics();
        if (i == 0)
            g.UseOldRenderer = true;
        // Drawing leaves the shape's font, size and style on the graphics; the text is measured in them.
        g.DrawObject(*line.shape, 0, 0);
        line.measuredWidth = ToInt32(g.StringWidth(line.shape->Text));
        // The height of the line as it is drawn, on one line: measured wrapped at 80 pixels, a line
        // of several words would count as several lines and be placed and scaled by that height.
        line.measuredHeight = g.StringHeight(line.shape->Text, 0);

        const auto factor = AutoScaleFactor(ctx.width, ctx.height, line.fraction, line.measuredWidth,
                                            line.measuredHeight);
        if (!factor)
            continue;
        line.scaleFactor = *factor;
        line.shape->Scale = *factor;
    }
}

void MeasureLines(Context& ctx)
{
    Graphics& g = Deref(ctx.layoutMeasure).Graphics();
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        Line& line = ctx.lines[i];
        if (v.text.isEmpty() || !line.shape)
            continue;
        const double scaledSize = line.shape->Scale * v.size;
        g.Bold = v.bold;
        g.Italic = v.italic;
        g.TextFont = v.fontName;
        // The measuring surface takes its text size in single precision.
        g.TextSize = static_cast<float>(scaledSize);
        line.layoutWidth = ToInt32(g.StringWidth(v.text));
        line.layoutHeight = scaledSize < line.measuredHeight ? line.measuredHeight : ToInt32(scaledSize);
    }
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        Line& line = ctx.lines[i];
        if (v.text.isEmpty() || !line.shape)
            continue;
        line.effectiveSize = v.scale ? ToInt32(line.shape->Scale * v.size) : v.size;
        line.rotationAllowance = RotationAllowance(v.rotation, line.effectiveSize);
    }
}

void ComputeTileSteps(Context& ctx)
{
    for (int i = 0; i < 2; ++i) {
        const LineVars v = VarsOfLine(i);
        Line& line = ctx.lines[i];
        if (v.text.isEmpty() || !line.shape)
            continue;
        line.tileStepX = ToInt32(line.layoutWidth - 0.05 * line.measuredWidth);
        line.tileStepY = v.scale ? ToInt32(line.shape->Scale * v.size) : v.size;
    }
}

} // namespace Render
