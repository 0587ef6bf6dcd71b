// The text lines of a render: shapes, fill colours, auto-scaling, placement, effects and tiling.
#include "engine/FrameVars.h"
#include "engine/RenderStages.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"
#include "platform/files/Num.h"
#include "platform/imaging/Graphics.h"

#include "common/TestSupport.h"

#include <QPoint>
#include <vector>

namespace {

class TextLines : public test::LoadValuesTest {
protected:
    // Line 1 as the editor starts it: black, fully opaque, no auto-scale, no rotation.
    static void SetLine1(const QString& text, int size, int place)
    {
        // Only text, size, place, colour and level are set here; rotation, font, style,
        // auto-scale, tiling and effects keep whatever values they already had, so a test that
        // needs them sets them itself or calls ResetToLoadValues first.
        WaterVars::W1Text = text;
        WaterVars::W1Size = size;
        WaterVars::W1Position = place;
        WaterVars::W1Color = RGB(0, 0, 0);
        WaterVars::W1Transparency = 255;
    }
};

// The renders start from white (grey 255), so any ink at all, including antialiased edges darker
// than mid grey, counts as dark.
bool IsDark(QRgb c) { return qGray(c) < 128; }

// Separate groups of dark pixels (4-connected), as their bounding boxes.
std::vector<QRect> DarkBlobs(const QImage& image)
{
    std::vector<QRect> blobs;
    // One flag per pixel, indexed y * width + x; the product is taken in size_t so a large picture
    // cannot overflow int.
    std::vector<char> seen(static_cast<size_t>(image.width()) * image.height(), 0);
    for (int y0 = 0; y0 < image.height(); ++y0)
        for (int x0 = 0; x0 < image.width(); ++x0) {
            // Start a new blob only at a dark pixel that no earlier blob has already claimed.
            if (seen[y0 * image.width() + x0] || !IsDark(image.pixel(x0, y0)))
                continue;
            QRect box(x0, y0, 1, 1);
            // An explicit stack rather than recursion keeps the fill from growing the call stack
            // on large blobs; each pixel is flagged when pushed, so it enters the stack at most
            // once.
            std::vector<QPoint> stack{{x0, y0}};
            seen[y0 * image.width() + x0] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box = box.united(QRect(p, QSize(1, 1)));
                // Only the four edge neighbours are followed, so glyphs that touch at a corner
                // alone come out as separate blobs.
                for (const QPoint q : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    // The bounds check comes first so that seen and pixel are never indexed
                    // outside the picture.
                    if (!image.rect().contains(q) || seen[q.y() * image.width() + q.x()] || !IsDark(image.pixel(q)))
                        continue;
                    seen[q.y() * image.width() + q.x()] = 1;
                    stack.push_back(q);
                }
            }
            // One box per connected group, in the row-major order of each group's first pixel.
            blobs.push_back(box);
        }
    return blobs;
}

} // namespace

TEST_F(TextLines, AutoScaleFactorTakesTheSmallerRatio)
{
    // 1000x500, choice 2: width ratio 500/200*0.9 = 2.25, height ratio 250/20*0.9 = 11.25.
    const auto factor = Render::AutoScaleFactor(1000, 500, Render::ScaleFraction(2), 200, 20);
    // The factor is optional: it is absent when there is nothing to measure against, as the next
    // test shows.
    ASSERT_TRUE(factor);
    EXPECT_DOUBLE_EQ(*factor, 2.25);

    // Choices 0 to 6 map to fixed shares of the picture; anything outside that range (7, 9, -1)
    // falls back to the half share of choice 2.
    const struct { int choice; double fraction; } fractions[] = {
        {0, 0.0}, {1, 0.25}, {2, 0.5}, {3, 0.75}, {4, 0.85}, {5, 0.95}, {6, 0.05}, {7, 0.5}, {9, 0.5}, {-1, 0.5},
    };
    for (const auto& c : fractions) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(Render::ScaleFraction(c.choice), c.fraction);
    }
}

TEST_F(TextLines, AutoScalingSkipsWhatItCannotMeasureAgainst)
{
    // With a zero width or height the ratio cannot be taken, so no factor is given.
    EXPECT_FALSE(Render::AutoScaleFactor(1000, 500, 0.5, 0, 20)) << "a text of no width";
    EXPECT_FALSE(Render::AutoScaleFactor(1000, 500, 0.5, 200, 0)) << "a text of no height";
    // 10 pixels × 0.05 = 0.5 pixel, under one, so no factor is given.
    EXPECT_FALSE(Render::AutoScaleFactor(10, 500, 0.05, 200, 20)) << "a share of the picture under a pixel";

    // In a render such a line keeps its own size and nothing fails.
    SetLine1("ABC", 20, 4);
    // Choice 6 is the 0.05 share, so on the 10-pixel-wide picture below the line has nothing to
    // scale against.
    WaterVars::W1ScalePop = 6;
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(10, 300, qRgb(255, 255, 255)));
    ASSERT_TRUE(out);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TextLines, FillColourFromColourAndLevel)
{
    // Opaque rule, worked from the rows: each channel gets 255 minus the level added and is
    // clamped to 0..255, so (250,0,0) at 200 adds 55 to give (255,55,55), and (200,100,50) at 300
    // subtracts 45 to give (155,55,5). See-through ignores the colour and gives the grey 255 minus
    // the level: 235 gives 20, 0 gives 255.
    const struct { Color color; int level; bool seeThrough; Color fill; } cases[] = {
        {RGB(0, 0, 0), 235, false, RGB(20, 20, 20)},
        {RGB(10, 100, 200), 255, false, RGB(10, 100, 200)},
        {RGB(255, 255, 255), 235, false, RGB(255, 255, 255)}, // clamped, not wrapped to near black
        {RGB(250, 0, 0), 200, false, RGB(255, 55, 55)},
        {RGB(200, 100, 50), 300, false, RGB(155, 55, 5)},
        {RGB(10, 20, 30), 400, false, RGB(0, 0, 0)},
        {RGB(200, 100, 50), 235, true, RGB(20, 20, 20)},      // see-through: a grey of the level
        {RGB(200, 100, 50), 0, true, RGB(255, 255, 255)},
        {RGB(200, 100, 50), 255, true, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        // The colour is streamed in hex, then the stream is switched back to decimal so the level
        // prints as a plain number.
        SCOPED_TRACE(testing::Message() << std::hex << c.color << std::dec << " level " << c.level);
        EXPECT_EQ(Render::LineFillColor(c.color, c.level, c.seeThrough), c.fill);
    }
}

TEST_F(TextLines, ShapesCarryTheLineSettings)
{
    WaterVars::W1Text = "one";
    // Rotation is stored in radians through Render::kRadiansPerDegree, the same factor the tiling
    // test multiplies by.
    WaterVars::W1Rotation = 90;
    WaterVars::W1Bold = true;
    WaterVars::W1Underline = true;
    WaterVars::W1FontName = "Liberation Serif";
    WaterVars::W1Size = 33;
    WaterVars::W1Color = RGB(0, 0, 0);
    // Level 235 on black gives the fill (20,20,20), the first row of the fill table above.
    WaterVars::W1Transparency = 235;
    WaterVars::W2Text = " "; // a blank is a text
    WaterVars::W2Italic = true;
    WaterVars::W2Size = 12;
    WaterVars::W2Color = RGB(1, 2, 3);
    WaterVars::W2Transparency = 255;

    // BuildTextShapes reads only the WaterVars statics; the context's picture size is not needed
    // to build the shapes.
    Render::Context ctx;
    Render::BuildTextShapes(ctx);
    ASSERT_TRUE(ctx.lines[0].shape);
    const StringShape& one = *ctx.lines[0].shape;
    EXPECT_EQ(one.Text, "one");
    EXPECT_DOUBLE_EQ(one.Rotation, 1.56999999996) << "the setups' own degree factor, not pi/180";
    EXPECT_TRUE(one.Bold);
    EXPECT_FALSE(one.Italic);
    EXPECT_TRUE(one.Underline);
    EXPECT_EQ(one.TextFont, "Liberation Serif");
    EXPECT_EQ(one.TextSize, 33);
    // Shapes start unscaled; only AutoScaleLines changes Scale.
    EXPECT_EQ(one.Scale, 1.0);
    EXPECT_EQ(one.FillColor, RGB(20, 20, 20));
    EXPECT_EQ(ctx.lines[0].fill, RGB(20, 20, 20));

    ASSERT_TRUE(ctx.lines[1].shape);
    EXPECT_EQ(ctx.lines[1].shape->Text, " ");
    EXPECT_TRUE(ctx.lines[1].shape->TextFont.isEmpty()) << "empty font name: the default family";
    EXPECT_EQ(ctx.lines[1].fill, RGB(1, 2, 3));

    WaterVars::W2Text.clear();
    Render::BuildTextShapes(ctx);
    EXPECT_FALSE(ctx.lines[1].shape);
}

TEST_F(TextLines, AutoScalingMeasuresInTheShapesOwnFont)
{
    // The measurement must follow the shape's size and style: the same text in a bold serif face
    // measured twice as large comes out (nearly) twice as wide and gets half the factor.
    auto measured = [&](const QString& font, int size, bool bold) {
        // The lambda runs three times, so the settings are reset each time to keep bold or font
        // from one call leaking into the next.
        WaterVars::ResetToLoadValues();
        SetLine1("Watermark", size, 4);
        WaterVars::W1FontName = font;
        WaterVars::W1Bold = bold;
        // Choice 2 is the half share, the 0.5 that AutoScaleFactor is called with below.
        WaterVars::W1ScalePop = 2;
        Render::Context ctx;
        ctx.width = 1000;
        ctx.height = 500;
        Render::BuildTextShapes(ctx);
        Render::AutoScaleLines(ctx);
        // A 1×1 picture serves only as a surface to measure on, set to the same font, size and
        // weight as the shape.
        auto surface = Picture::Make(1, 1);
        Graphics& g = surface->Graphics();
        g.TextFont = font;
        g.TextSize = size;
        g.Bold = bold;
        EXPECT_EQ(ctx.lines[0].measuredWidth, ToInt32(g.StringWidth("Watermark")));
        // The height is measured wrapped at 80 pixels; for a single word this equals the unwrapped
        // height, as the last multi-word test checks.
        EXPECT_EQ(ctx.lines[0].measuredHeight, g.StringHeight("Watermark", 80));
        EXPECT_DOUBLE_EQ(ctx.lines[0].shape->Scale,
                         *Render::AutoScaleFactor(1000, 500, 0.5, ctx.lines[0].measuredWidth,
                                                  ctx.lines[0].measuredHeight));
        return ctx.lines[0];
    };
    const Render::Line small = measured("Liberation Serif", 20, true);
    const Render::Line large = measured("Liberation Serif", 40, true);
    // Two pixels of tolerance cover the rounding of each width to an integer.
    EXPECT_NEAR(large.measuredWidth, 2 * small.measuredWidth, 2);
    EXPECT_NEAR(large.shape->Scale, small.shape->Scale / 2, 0.05);
    const Render::Line plain = measured("Liberation Serif", 40, false);
    EXPECT_LT(plain.measuredWidth, large.measuredWidth) << "bold is measured bold";
}

TEST_F(TextLines, AutoScaledLineFillsItsShareOfThePicture)
{
    // 1000x500, half the picture: one word is width-bound, so it is drawn 0.9 x 500 wide.
    SetLine1("WATERMARK", 40, 4);
    WaterVars::W1ScalePop = 2;
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(1000, 500, qRgb(255, 255, 255)));
    ASSERT_TRUE(out);
    const QRect dark = test::BoundingBox(out->Image(), IsDark);
    // Half of 1000 is 500, and 0.9 × 500 = 450; the tolerance covers the gap between the glyphs'
    // ink and their measured width.
    EXPECT_NEAR(dark.width(), 450, 12);
    // Place 4 is the middle centre, so the ink is centred on x = 1000 / 2.
    EXPECT_NEAR(dark.center().x(), 500, 3);
}

TEST_F(TextLines, RotationAllowance)
{
    // The sign of the angle does not matter: ±30 degrees at size 40 gives the same 34.
    EXPECT_EQ(Render::RotationAllowance(-30, 40), 34);
    EXPECT_EQ(Render::RotationAllowance(30, 40), 34);
    // At no rotation there is no allowance, whatever the size.
    EXPECT_EQ(Render::RotationAllowance(0, 400), 0);
    EXPECT_EQ(Render::RotationAllowance(90, 15), 91);
}

TEST_F(TextLines, GridAnchors)
{
    // Layout used by every case below unless it gives its own; in the turned cases the last value,
    // 34, is what RotationAllowance gives for ±30 degrees at size 40.
    const Render::LineLayout line{200, 40, 40, 0};
    struct Case {
        const char* what;
        int lineNumber;
        int place;
        bool shared;
        int line2Effective;
        Render::LineLayout layout;
        Render::Anchor anchor;
    };
    const Case cases[] = {
        {"upper left", 1, 0, false, 0, line, {140, 54}},
        {"lower right alone", 1, 8, false, 0, line, {870, 756}},
        {"lower right shared with line 2 of size 30", 1, 8, true, 30, line, {870, 746}},
        {"middle left", 1, 1, false, 0, line, {140, 410}},
        {"middle centre shared, line 1 moves up", 1, 4, true, 0, line, {500, 390}},
        {"middle centre shared, line 2 moves down", 2, 4, true, 0, line, {500, 430}},
        {"upper right shared, line 1 keeps its place", 1, 6, true, 0, line, {870, 54}},
        {"upper right shared, line 2 moves below", 2, 6, true, 0, line, {870, 104}},
        {"upper centre, line 2 alone", 2, 3, false, 0, line, {500, 54}},
        {"lower centre, line 2 has no 10-pixel margin", 2, 5, false, 0, line, {500, 766}},
        {"lower centre, line 2 shared is the same", 2, 5, true, 0, line, {500, 766}},
        {"turned: half the allowance at the top", 1, 0, false, 0, {200, 40, 40, 34}, {140, 71}},
        {"turned: the whole allowance at the bottom", 1, 2, false, 0, {200, 40, 40, 34}, {140, 722}},
        {"turned, shared bottom: 1.25 allowances", 1, 2, true, 30, {200, 40, 40, 34}, {140, 703}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto anchor = Render::GridAnchor(c.lineNumber, 1000, 800, c.layout, c.place, c.shared, c.line2Effective);
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->x, c.anchor.x);
        EXPECT_EQ(anchor->y, c.anchor.y);
    }
    // Places outside 0..8 give no anchor.
    for (int place : {-1, 9, 100})
        EXPECT_FALSE(Render::GridAnchor(1, 1000, 800, line, place, false, 0)) << place;
}

TEST_F(TextLines, PlacementSharesPlacesAndTakesCustomPoints)
{
    Render::Context ctx;
    ctx.width = 1000;
    ctx.height = 800;
    ctx.lines[0].layoutWidth = 200;
    ctx.lines[0].layoutHeight = 40;
    ctx.lines[0].effectiveSize = 40;
    ctx.lines[1].layoutWidth = 100;
    ctx.lines[1].layoutHeight = 30;
    ctx.lines[1].effectiveSize = 30;

    // Both at "Lower Right": line 1 sits line 2's effective size above the bottom.
    WaterVars::W1Text = "a";
    WaterVars::W2Text = " ";
    WaterVars::W1Position = WaterVars::W2Position = 8;
    Render::PlaceLines(ctx);
    EXPECT_EQ(WaterVars::PicX, 870);
    EXPECT_EQ(WaterVars::PicY, 746);
    EXPECT_EQ(WaterVars::PicX2, 920);
    EXPECT_EQ(WaterVars::PicY2, 768);

    // Line 1 empty: line 2 at place 0 uses its unshared top form.
    WaterVars::W1Text.clear();
    WaterVars::W1Position = WaterVars::W2Position = 0;
    WaterVars::PicX = WaterVars::PicY = -7;
    Render::PlaceLines(ctx);
    EXPECT_EQ(WaterVars::PicX, -7) << "an empty line gets no anchor";
    EXPECT_EQ(WaterVars::PicY2, 46);

    // A place off the grid keeps the previous anchor; a custom point applies even without a text.
    WaterVars::W1Text = "a";
    WaterVars::W1Position = 9;
    Render::PlaceLines(ctx);
    EXPECT_EQ(WaterVars::PicX, -7);
    EXPECT_EQ(WaterVars::PicY, -7);
    WaterVars::W1Text.clear();
    WaterVars::W1Custom = true;
    // Custom coordinates are parsed leniently: "120.9" truncates to 120, "80abc" keeps its leading
    // 80, an empty string gives 0, and "-15" stays negative.
    WaterVars::W1PicX = "120.9";
    WaterVars::W1PicY = "80abc";
    WaterVars::W2Custom = true;
    WaterVars::W2PicX = "";
    WaterVars::W2PicY = "-15";
    Render::PlaceLines(ctx);
    EXPECT_EQ(WaterVars::PicX, 120);
    EXPECT_EQ(WaterVars::PicY, 80);
    EXPECT_EQ(WaterVars::PicX2, 0);
    EXPECT_EQ(WaterVars::PicY2, -15);
}

TEST_F(TextLines, EffectiveSizeFollowsTheScaleFlag)
{
    SetLine1("Mark", 40, 8);
    // At −30 degrees and size 40 the rotation allowance is 34, as in the RotationAllowance test.
    WaterVars::W1Rotation = -30;
    WaterVars::W1ScalePop = 2;
    Render::Context ctx;
    ctx.width = 1000;
    ctx.height = 500;
    // MeasureLines needs a surface in the context to measure the scaled text on.
    ctx.layoutMeasure = Picture::Make(600, 600);
    Render::BuildTextShapes(ctx);
    Render::AutoScaleLines(ctx);
    Render::MeasureLines(ctx);
    const double s = ctx.lines[0].shape->Scale;
    ASSERT_GT(s, 1.0);
    // With W1Scale off, placement uses the size setting even though the drawn text is scaled.
    EXPECT_EQ(ctx.lines[0].effectiveSize, 40) << "W1Scale off: the size setting";
    EXPECT_EQ(ctx.lines[0].rotationAllowance, 34);
    // The layout height is the larger of the measured height and the scaled size.
    EXPECT_EQ(ctx.lines[0].layoutHeight, std::max(ctx.lines[0].measuredHeight, ToInt32(s * 40)));
    auto surface = Picture::Make(1, 1);
    Graphics& g = surface->Graphics();
    g.TextSize = static_cast<float>(s * 40);
    EXPECT_EQ(ctx.lines[0].layoutWidth, ToInt32(g.StringWidth("Mark")));

    // Turning W1Scale on and measuring again makes the effective size follow the scaled size.
    WaterVars::W1Scale = true;
    Render::MeasureLines(ctx);
    EXPECT_EQ(ctx.lines[0].effectiveSize, ToInt32(s * 40));
    // The vertical tile step is the effective size; the horizontal step is the layout width less
    // 5% of the unscaled measured width.
    Render::ComputeTileSteps(ctx);
    EXPECT_EQ(ctx.lines[0].tileStepY, ToInt32(s * 40));
    EXPECT_EQ(ctx.lines[0].tileStepX, ToInt32(ctx.lines[0].layoutWidth - 0.05 * ctx.lines[0].measuredWidth));
}

TEST_F(TextLines, TextIsCentredOnItsAnchorWithItsBaselineThere)
{
    // 600x400, "Middle Center", size 40, no auto-scale: anchor (300, (400 + 20) / 2 = 210).
    SetLine1("ABC", 40, 4);
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(600, 400, qRgb(255, 255, 255)));
    ASSERT_TRUE(out);
    // The anchor is x = 600 / 2 and y = (400 + 40 / 2) / 2 = 210.
    EXPECT_EQ(WaterVars::PicX, 300);
    EXPECT_EQ(WaterVars::PicY, 210);
    const QRect dark = test::BoundingBox(out->Image(), IsDark);
    ASSERT_TRUE(dark.isValid());
    EXPECT_NEAR((dark.left() + dark.right()) / 2.0, 300, 2);
    // The text's baseline sits on the anchor; capitals without descenders end there.
    EXPECT_NEAR(dark.bottom(), 210, 2);
    EXPECT_GT(dark.height(), 20);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TextLines, EffectOffsetGrowsEveryThirtyPixels)
{
    // The offset is 2 plus one for each whole 30 of size: 29 gives 2, 30 gives 3, 60 gives 4.
    const struct { double size; int offset; } cases[] = {{0, 2}, {12, 2}, {29, 2}, {30, 3}, {59, 3}, {60, 4}, {89, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Render::EffectOffset(c.size), c.offset);
    }
}

TEST_F(TextLines, TiledLineWalksItsAnchorAcrossThePicture)
{
    // Line width 100, effective size 20, auto-scaling off: steps 110 and 22.
    WaterVars::W1Text = "I";
    WaterVars::w1tile = true;
    Render::Context ctx;
    ctx.working = Picture::Make(300, 60);
    ctx.width = 300;
    ctx.height = 60;
    StringShape shape;
    shape.Text = "I";
    shape.TextSize = 16;
    // The context is filled by hand, so only the drawing stage runs; the build, auto-scale and
    // measure stages are skipped.
    ctx.lines[0].shape = shape;
    ctx.lines[0].layoutWidth = 100;
    ctx.lines[0].tileStepX = 100;
    ctx.lines[0].tileStepY = 20;
    Render::DrawLayersNormal(ctx);

    // Steps grow by a tenth to 110 and 22. Columns start at 110 × 0.5 + 10 = 65 and rows at 22 / 2
    // = 11; the walk ends at the first x past 300 (65 + 3 × 110 = 395) and the first y past 60 (11
    // + 3 × 22 = 77).
    EXPECT_EQ(WaterVars::PicX, 395);
    EXPECT_EQ(WaterVars::PicY, 77);
    const auto blobs = DarkBlobs(ctx.working->Image());
    // Three columns by three rows; each "I" is a single blob.
    ASSERT_EQ(blobs.size(), 9u);
    // Each copy stands on its baseline y = 11, 33, 55 at x = 65, 175, 285.
    for (const QRect& b : blobs) {
        // Adding half a step before dividing rounds each copy to its nearest column (55 of 110) or
        // row (11 of 22).
        const int col = (b.center().x() - 65 + 55) / 110;
        const int row = (b.bottom() - 11 + 11) / 22;
        SCOPED_TRACE(testing::Message() << "copy at " << b.center().x() << "," << b.bottom());
        EXPECT_NEAR(b.center().x(), 65 + 110 * col, 2);
        EXPECT_NEAR(b.bottom(), 11 + 22 * row, 1);
    }
}

TEST_F(TextLines, DegenerateAndNegativeTileSteps)
{
    // A step of 0 walks as 1, and growing 1 by a tenth leaves it 1: one copy per pixel row.
    EXPECT_EQ(Render::TileStep(0), 1);
    EXPECT_EQ(Render::TileStep(1), 1);
    EXPECT_EQ(Render::TileStep(2), 2);
    EXPECT_EQ(Render::TileStep(100), 110);
    EXPECT_EQ(Render::TileStep(-5), -5) << "a negative step is walked as it is";

    // Size 0 without auto-scaling: a render still ends, with a handful of rows.
    SetLine1("I", 0, 4);
    WaterVars::w1tile = true;
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(300, 60, qRgb(255, 255, 255)));
    ASSERT_TRUE(out);
    // The walk ends with its last row past the 60-pixel bottom but still under twice the height.
    EXPECT_GT(WaterVars::PicY, 60);
    EXPECT_LT(WaterVars::PicY, 120);

    // A negative step down draws nothing on a picture higher than its start point.
    WaterVars::ResetToLoadValues();
    WaterVars::W1Text = "I";
    WaterVars::w1tile = true;
    Render::Context ctx;
    ctx.working = Picture::Make(300, 60);
    ctx.width = 300;
    ctx.height = 60;
    StringShape shape;
    shape.Text = "I";
    ctx.lines[0].shape = shape;
    ctx.lines[0].tileStepX = 100;
    ctx.lines[0].tileStepY = -5;
    Render::DrawLayersNormal(ctx);
    // Columns still walk to 395 as in the tiled test above; the start row −5 / 2 = −2.5 lands on
    // −2, and PicY is left there.
    EXPECT_EQ(WaterVars::PicX, 395);
    EXPECT_EQ(WaterVars::PicY, -2);
    EXPECT_FALSE(test::BoundingBox(ctx.working->Image(), IsDark).isValid());
}

TEST_F(TextLines, OneEffectPerLineAndLine1EmbossMarksTheMask)
{
    auto white = test::SolidPicture(400, 200, qRgb(255, 255, 255));
    auto hasRed = [](const Picture& p) {
        return test::BoundingBox(p.Image(), [](QRgb c) { return qRed(c) > qGreen(c) + 60; }).isValid();
    };

    SetLine1("Mark", 60, 4);
    // Red is the bevel's own colour, so red pixels in the output show that the bevel was drawn.
    WaterVars::w1BevelColor = RGB(255, 0, 0);
    WaterVars::w1Shadow = true;
    WaterVars::W1Bevel = true;
    auto shadowed = WaterVars::WaterMarkImg(white);
    ASSERT_TRUE(shadowed);
    // With shadow and bevel both set, only one effect is drawn per line, and the shadow is the
    // one.
    EXPECT_FALSE(hasRed(*shadowed)) << "the shadow wins over the bevel";
    // The shadow copy lies d = 4 below the line, in the effect grey.
    const QRect dark = test::BoundingBox(shadowed->Image(), [](QRgb c) { return qGray(c) < 200; });
    EXPECT_NEAR(dark.bottom(), WaterVars::PicY + 4, 2);

    WaterVars::w1Shadow = false;
    WaterVars::W1Emboss = true;
    auto bevelled = WaterVars::WaterMarkImg(white);
    ASSERT_TRUE(bevelled);
    EXPECT_TRUE(hasRed(*bevelled));
    EXPECT_FALSE(bevelled->HasMask()) << "the bevel wins over the emboss";

    WaterVars::W1Bevel = false;
    auto embossed = WaterVars::WaterMarkImg(white);
    ASSERT_TRUE(embossed);
    ASSERT_TRUE(embossed->HasMask());
    const QImage& mask = embossed->Mask(false)->Image();
    // The line's own place in the mask is the effect grey; the rest stays black.
    const QRect marked = test::BoundingBox(mask, [](QRgb c) { return qGray(c) > 0; });
    ASSERT_TRUE(marked.isValid());
    EXPECT_NEAR(marked.bottom(), WaterVars::PicY, 2);
    // Nothing in the mask is brighter than 107, the effect grey that normal mode passes to
    // DrawCopyByCopy below.
    EXPECT_EQ(test::BoundingBox(mask, [](QRgb c) { return qGray(c) > 107; }), QRect());
    EXPECT_TRUE(test::BoundingBox(mask, [](QRgb c) { return (c & 0xffffff) == 0x6b6b6b; }).isValid());
    // The input picture gains no mask; the render's mask belongs to the picture it returns.
    EXPECT_FALSE(white->HasMask());

    // Line 2's emboss leaves no mask; line 2 is drawn in its own colour even with line 1 empty.
    WaterVars::ResetToLoadValues();
    WaterVars::W2Text = "Mark";
    WaterVars::W2Size = 60;
    WaterVars::W2Position = 4;
    WaterVars::W2Color = RGB(0, 0, 255);
    WaterVars::W2Transparency = 255;
    WaterVars::w2emboss = true;
    auto second = WaterVars::WaterMarkImg(white);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->HasMask());
    EXPECT_TRUE(test::BoundingBox(second->Image(), [](QRgb c) { return (c & 0xffffff) == 0x0000ff; }).isValid());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TextLines, LineOfSeveralWordsIsPlacedByItsOwnHeight)
{
    // Auto-scaled to a quarter of 640 x 480 the line is about 7 pixels high. Measured wrapped at
    // 80 pixels it would count as several lines and stand far from the edge it belongs to.
    const QString text = QStringLiteral("(c) 2024 Anna Example Photography");
    auto inked = [](QRgb c) { return qGray(c) < 200; };
    const int h = 480;
    for (const int place : {0, 8}) {
        SCOPED_TRACE(place);
        SetLine1(text, 12, place);
        // Choice 1 is the quarter share.
        WaterVars::W1ScalePop = 1;
        auto out = WaterVars::WaterMarkImg(test::SolidPicture(640, h, qRgb(255, 255, 255)));
        ASSERT_TRUE(out);
        const QRect ink = test::BoundingBox(out->Image(), inked);
        ASSERT_TRUE(ink.isValid());
        // The line must measure as one row of text, not as the several rows that wrapping at 80
        // pixels would give.
        EXPECT_LT(ink.height(), 14);
        if (place == 0)
            EXPECT_NEAR(ink.top(), 0.03 * h, 4) << "the top margin";
        else
            EXPECT_NEAR(h - 1 - ink.bottom(), 10 + 0.03 * h, 5) << "the bottom margin";
    }
    EXPECT_TRUE(messages.Messages().isEmpty());

    // One word measures the same on one line as wrapped: such lines stand where they stood.
    auto surface = Picture::Make(1, 1);
    Graphics& g = surface->Graphics();
    g.TextSize = 12;
    // A single word gives the same height with or without wrapping at 80 pixels, while the
    // several-word text grows when wrapped.
    EXPECT_EQ(g.StringHeight("Watermark", 0), g.StringHeight("Watermark", 80));
    EXPECT_GT(g.StringHeight(text, 80), g.StringHeight(text, 0));
}

// The tiled line drawn as the walk describes it, copy after copy, column by column: what the
// renderer's tiling must give, pixel for pixel up to the rounding of a blend.
struct WalkedResult {
    // A copy of the background with the copies drawn on it.
    PicturePtr picture;
    // The first x and y past the picture where the walk stopped, matching what the renderer leaves
    // in PicX and PicY.
    int32_t endX = 0;
    int32_t endY = 0;
};

// effect is 0 for none, 1 shadow, 2 bevel and 3 emboss. The shape is taken by value, so changing
// its FillColor here does not touch the caller's shape.
WalkedResult DrawCopyByCopy(const PicturePtr& background, StringShape shape, Color fill, int effect, int stepX,
                            int stepY, Color effectGrey, bool marksMask)
{
    // The background is copied so each case draws on a fresh picture and the caller's stays
    // unchanged.
    WalkedResult r{background->Copy()};
    Graphics& g = r.picture->Graphics();
    const int d = Render::EffectOffset(shape.TextSize);
    // Columns start half a step plus 10 in: a step of 110 starts at 65.
    int x = ToInt32(stepX * 0.5 + 10);
    r.endX = x;
    // "<=" keeps a copy whose anchor falls exactly on the right or bottom edge.
    while (x <= r.picture->Width()) {
        // Rows restart at half a step in every column, so endY holds the last column's end.
        int y = ToInt32(stepY / 2.0);
        r.endY = y;
        while (y <= r.picture->Height()) {
            // Shadow: one copy d pixels below, in the effect grey.
            if (effect == 1) {
                shape.FillColor = effectGrey;
                g.DrawObject(shape, x, y + d);
            } else if (effect >= 2) {
                // Bevel and emboss draw four diagonal copies d pixels off: the bevel in the colour
                // the test sets as w1BevelColor, the emboss in the effect grey.
                shape.FillColor = effect == 2 ? RGB(0, 90, 200) : effectGrey;
                for (const QPoint o : {QPoint(d, d), QPoint(-d, d), QPoint(d, -d), QPoint(-d, -d)})
                    g.DrawObject(shape, x + o.x(), y + o.y());
                // Only the normal-mode emboss also marks the line's own place in the mask, drawn
                // in the effect grey it was just given.
                if (effect == 3 && marksMask)
                    r.picture->Mask(true)->Graphics().DrawObject(shape, x, y);
            }
            // The line itself goes on last, over its effect copies, in its own fill.
            shape.FillColor = fill;
            g.DrawObject(shape, x, y);
            y += stepY;
            // Recorded after each step, so the end value is the first y past the bottom.
            r.endY = y;
        }
        x += stepX;
        r.endX = x;
    }
    return r;
}

TEST_F(TextLines, TilingDrawsWhatCopyByCopyDraws)
{
    // Copy by copy, every partly covered pixel is rounded to eight bits after each copy; the tiling
    // blends all copies of a pixel at once and rounds once, so the two may part by two levels
    // where several copies overlap at their antialiased edges.
    constexpr int kRounding = 2;
    // A background that every blend shows on, and a turned line whose copies overlap each other.
    auto background = Picture::Make(83, 61);
    // Every channel varies across the picture so that any blend difference shows up.
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 83; ++x)
            background->Image().setPixel(x, y, qRgb(40 + 2 * x, 230 - 3 * y, (x * y) & 255));

    const struct {
        int step;          // the tile steps before they grow by a tenth
        int across;
        int effect;        // 0 none, 1 shadow, 2 bevel, 3 emboss
        int rotation;
        bool seeThrough;
    } cases[] = {
        {1, 1, 0, 0, false},  {1, 1, 3, 30, false}, {2, 2, 1, 30, false}, {2, 2, 2, 0, false},
        {7, 7, 3, 30, false}, {7, 7, 1, 0, false},  {7, 2, 2, 30, false}, {2, 30, 3, 30, false},
        {2, 2, 3, 30, true},  {7, 7, 1, 30, true},  {40, 60, 2, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "steps " << c.across << "/" << c.step << " effect " << c.effect
                                        << " rotation " << c.rotation << (c.seeThrough ? " see-through" : ""));
        // Each case starts from load values so effect flags from the last case do not carry over.
        WaterVars::ResetToLoadValues();
        WaterVars::W1Text = "Ab";
        WaterVars::w1tile = true;
        WaterVars::w1Shadow = c.effect == 1;
        WaterVars::W1Bevel = c.effect == 2;
        WaterVars::w1BevelColor = RGB(0, 90, 200);
        WaterVars::W1Emboss = c.effect == 3;
        StringShape shape;
        shape.Text = "Ab";
        shape.TextSize = 11;
        shape.Bold = true;
        shape.Rotation = c.rotation * Render::kRadiansPerDegree;
        const Color fill = RGB(200, 30, 60);

        Render::Context ctx;
        ctx.working = background->Copy();
        ctx.width = 83;
        ctx.height = 61;
        ctx.lines[0].shape = shape;
        ctx.lines[0].fill = fill;
        ctx.lines[0].tileStepX = c.across;
        ctx.lines[0].tileStepY = c.step;
        // The expected walk uses the steps grown as the renderer grows them.
        const int stepX = Render::TileStep(c.across);
        const int stepY = Render::TileStep(c.step);
        WalkedResult expected;
        if (c.seeThrough) {
            Render::DrawLayersSeeThrough(ctx);
            // See-through mode draws into the mask, which starts black.
            auto black = test::SolidPicture(83, 61, qRgb(0, 0, 0));
            // See-through mode uses the effect grey 57 and never marks a mask with the emboss.
            expected = DrawCopyByCopy(black, shape, fill, c.effect, stepX, stepY, RGB(57, 57, 57), false);
            ASSERT_TRUE(ctx.working->HasMask());
            EXPECT_TRUE(test::ImagesMatch(expected.picture->Image(), ctx.working->Mask(false)->Image(), kRounding));
        } else {
            Render::DrawLayersNormal(ctx);
            // Normal mode uses the effect grey 107, and the emboss marks the mask.
            expected = DrawCopyByCopy(background, shape, fill, c.effect, stepX, stepY, RGB(107, 107, 107), true);
            EXPECT_TRUE(test::ImagesMatch(expected.picture->Image(), ctx.working->Image(), kRounding));
            // Only the emboss leaves a mask in normal mode.
            ASSERT_EQ(ctx.working->HasMask(), c.effect == 3);
            if (c.effect == 3) {
                EXPECT_TRUE(
                    test::ImagesMatch(expected.picture->Mask(false)->Image(), ctx.working->Mask(false)->Image(), kRounding));
            }
        }
        // The renderer's final anchor must equal where the copy-by-copy walk stopped.
        EXPECT_EQ(WaterVars::PicX, expected.endX);
        EXPECT_EQ(WaterVars::PicY, expected.endY);
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}
