// The picture layers of a render: the image watermark, the border strips and see-through mode.
#include "engine/FrameVars.h"
#include "engine/ImageWatermark.h"
#include "engine/RenderStages.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"

#include "common/TestSupport.h"

#include <limits>
#include <set>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// Adds rendering helpers on top of the LoadValuesTest fixture.
class PictureLayers : public test::LoadValuesTest {
protected:
    // Records a test failure when WaterMarkImg gives null but still returns that null, so callers
    // that dereference it stop there.
    static PicturePtr Render(const PicturePtr& source)
    {
        PicturePtr out = WaterVars::WaterMarkImg(source);
        EXPECT_TRUE(out);
        return out;
    }

    // Sets the first text line's text, size and level, always at place 4.
    static void SetLine1(const QString& text, int size, int level)
    {
        WaterVars::W1Text = text;
        WaterVars::W1Size = size;
        WaterVars::W1Position = 4;
        WaterVars::W1Transparency = level;
    }
};

// Masks off the alpha byte, so only the colour decides.
bool NotWhite(QRgb c) { return (c & 0xffffff) != 0xffffff; }

// The distinct grey levels (red channel) of a picture.
std::set<int> Levels(const QImage& image)
{
    // Reads only the red channel; the tests use it on grey results, where all three channels are
    // equal.
    std::set<int> levels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            levels.insert(qRed(image.pixel(x, y)));
    return levels;
}

} // namespace

TEST_F(PictureLayers, ImageCornersOnTheGrid)
{
    // Places 0 to 8 form a 3x3 grid for a 200x100 overlay on 1000x800. Place 4 is centred: (1000 −
    // 200) / 2 = 400 and (800 − 100) / 2 = 350. The right column is 1000 − 200 − 35 = 765 and the
    // bottom row 800 − 100 − 29 = 671. Place 0 alone has x 55.
    const struct { int place, x, y; } cases[] = {
        {0, 55, 45}, {1, 35, 350}, {2, 35, 671}, {3, 400, 45}, {4, 400, 350},
        {5, 400, 671}, {6, 765, 45}, {7, 765, 350}, {8, 765, 671},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const auto corner = Render::ImageCorner(1000, 800, 200, 100, c.place);
        ASSERT_TRUE(corner);
        EXPECT_EQ(*corner, (Render::Anchor{c.x, c.y}));
    }
    // Places 9 and -1 lie off the grid and give no corner.
    EXPECT_FALSE(Render::ImageCorner(1000, 800, 200, 100, 9));
    EXPECT_FALSE(Render::ImageCorner(1000, 800, 200, 100, -1));
    EXPECT_EQ(Render::ImageCorner(100, 80, 300, 10, 8)->x, -208) << "nothing is clamped";
}

TEST_F(PictureLayers, OverlayPlacedScaledAndCustom)
{
    // A black overlay on a white photo, so its drawn box shows exactly where it landed.
    auto overlay = test::SolidPicture(200, 100, kBlack);
    WaterVars::WIpicture = overlay;
    WaterVars::WIposition = 8;
    auto out = Render(test::SolidPicture(1000, 800, kWhite));
    EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite), QRect(765, 671, 200, 100));
    // The render stores the overlay's corner in PicX3 and PicY3.
    EXPECT_EQ(WaterVars::PicX3, 765);
    EXPECT_EQ(WaterVars::PicY3, 671);

    // Choice 2 scales the overlay to half the photo's width, 500, with the height following at
    // 250. Centred, that gives (1000 − 500) / 2 = 250 and (800 − 250) / 2 = 275.
    WaterVars::WiScale = true;
    WaterVars::WiScalePop = 2;
    WaterVars::WIposition = 4;
    out = Render(test::SolidPicture(1000, 800, kWhite));
    EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite), QRect(250, 275, 500, 250));
    EXPECT_EQ(WaterVars::WIpicture, overlay) << "the unscaled overlay is back after the render";
    // The render works on a copy; the stored overlay keeps its 200-pixel width.
    EXPECT_EQ(overlay->Width(), 200);
    // On a photo 3 pixels wide a quarter of the width keeps one pixel, and so does the overlay's
    // other side.
    WaterVars::WiScalePop = 1;
    out = Render(test::SolidPicture(3, 2000, kWhite));
    ASSERT_TRUE(out);
    EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite).size(), QSize(1, 1));

    // Scaling needs both the flag and a choice.
    for (auto [scale, pop] : {std::pair{true, 0}, std::pair{false, 3}}) {
        // Either the flag off or a choice of 0 leaves the overlay at 200x100.
        WaterVars::WiScale = scale;
        WaterVars::WiScalePop = pop;
        out = Render(test::SolidPicture(1000, 800, kWhite));
        EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite).size(), QSize(200, 100));
    }

    // Custom corners are given as text and used as pixel positions.
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "120";
    WaterVars::WIPicY = "80";
    out = Render(test::SolidPicture(1000, 800, kWhite));
    EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite), QRect(120, 80, 200, 100));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(PictureLayers, OverlayFarOffThePictureDrawsNothing)
{
    // Custom corners beyond the integer range end at its limits; the overlay then lies wholly
    // outside the picture and the render goes on.
    const struct { const char* text; int corner; } cases[] = {
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"2147483600", 2147483600},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    // 2147483600 fits in an int and is kept as it is, even though the overlay would end past the
    // int range. In every case nothing is drawn and no message is reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WaterVars::WIpicture = test::SolidPicture(200, 100, kBlack);
        WaterVars::WICustom = true;
        WaterVars::WIPicX = WaterVars::WIPicY = c.text;
        auto out = Render(test::SolidPicture(100, 80, kWhite));
        ASSERT_TRUE(out);
        EXPECT_EQ(WaterVars::PicX3, c.corner);
        EXPECT_EQ(WaterVars::PicY3, c.corner);
        EXPECT_EQ(test::BoundingBox(out->Image(), NotWhite), QRect());
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// With no overlay set, even custom coordinates do not touch the stored corner.
TEST_F(PictureLayers, NoOverlayLeavesItsCornerAlone)
{
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "120";
    WaterVars::WIPicY = "80";
    // Preset values, so that a corner left unchanged can be told apart from one recomputed.
    WaterVars::PicX3 = 3;
    WaterVars::PicY3 = 4;
    Render(test::SolidPicture(100, 80, kWhite));
    EXPECT_EQ(WaterVars::PicX3, 3);
    EXPECT_EQ(WaterVars::PicY3, 4);

    // A place off the grid keeps the previous corner too.
    WaterVars::WICustom = false;
    WaterVars::WIpicture = test::SolidPicture(10, 10, kBlack);
    // Place 9 gives no corner, so the stored one stays.
    WaterVars::WIposition = 9;
    Render(test::SolidPicture(100, 80, kWhite));
    EXPECT_EQ(WaterVars::PicX3, 3);
    EXPECT_EQ(WaterVars::PicY3, 4);
}

TEST_F(PictureLayers, TiledOverlay)
{
    WaterVars::WIpicture = test::SolidPicture(50, 30, kBlack);
    WaterVars::witile = true;
    // Set to 999 to show that the render overwrites the corner even when tiling.
    WaterVars::PicX3 = WaterVars::PicY3 = 999;
    auto out = Render(test::SolidPicture(200, 100, kWhite));
    int copies = 0;
    // 50x30 copies repeat every 55 and 35 pixels, leaving 5-pixel gaps. That makes 4 columns by 3
    // rows on the 200x100 photo.
    for (int x : {0, 55, 110, 165})
        for (int y : {0, 35, 70}) {
            SCOPED_TRACE(testing::Message() << "copy at " << x << "," << y);
            // Copies in the last column and row are cut off at the photo's edge: x 165 leaves 35
            // wide, y 70 leaves 30 high.
            const int w = std::min(50, 200 - x), h = std::min(30, 100 - y);
            // The predicate finds white pixels, so an empty box means the cell is fully black.
            EXPECT_EQ(test::BoundingBox(out->Image().copy(x, y, w, h), [](QRgb c) { return NotWhite(c) == false; }),
                      QRect())
                << "the copy covers its whole cell";
            ++copies;
        }
    EXPECT_EQ(copies, 12);
    // The gaps between copies stay white.
    EXPECT_EQ(test::PixelAt(*out, 52, 10), 0xffffffu);
    EXPECT_EQ(test::PixelAt(*out, 10, 32), 0xffffffu);
    EXPECT_EQ(WaterVars::PicX3, 15) << "place 0: the corner is computed, not walked";

    // Copies that start on the last column or row are drawn.
    WaterVars::WIpicture = test::SolidPicture(45, 25, kBlack);
    // With 45x25 copies the step is 50 by 30, so copies start at x 0, 50, 100, 150 and y 0, 30,
    // 60, 90. The copy at (150, 90) covers the photo's last pixel, while (149, 89) falls in a gap.
    out = Render(test::SolidPicture(151, 91, kWhite));
    EXPECT_EQ(test::PixelAt(*out, 150, 90), 0u);
    EXPECT_EQ(test::PixelAt(*out, 149, 89), 0xffffffu);
}

TEST_F(PictureLayers, OverlayInvertedAndBrightened)
{
    auto overlay = test::SolidPicture(20, 20, kBlack);
    WaterVars::WIpicture = overlay;
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "10";
    WaterVars::WIPicY = "10";
    // At level 50 the black overlay over grey 128 is expected to give 0x32 in each channel.
    WaterVars::WITransparency = 50;
    auto out = Render(test::SolidPicture(60, 60, qRgb(128, 128, 128)));
    EXPECT_EQ(test::PixelAt(*out, 15, 15), 0x323232u);

    WaterVars::WITransparency = 0;
    // At level 0, inversion turns the black overlay white where it is drawn.
    WaterVars::wiInvert = true;
    out = Render(test::SolidPicture(60, 60, qRgb(128, 128, 128)));
    EXPECT_EQ(test::PixelAt(*out, 15, 15), 0xffffffu);
    EXPECT_EQ(WaterVars::WIpicture, overlay);
    EXPECT_EQ(test::PixelAt(*overlay, 0, 0), 0u) << "the settings keep the uninverted picture";
}

// Inversion is applied to a prepared copy; two renders in a row must match. If the stored overlay
// were inverted, the second render would invert it back.
TEST_F(PictureLayers, InvertedOverlayRendersTheSameEveryTime)
{
    auto overlay = Picture::Make(30, 20);
    overlay->Image().fill(qRgb(40, 90, 200));
    WaterVars::WIpicture = overlay;
    WaterVars::wiInvert = true;
    WaterVars::WIposition = 4;
    auto source = test::SolidPicture(120, 90, qRgb(60, 60, 60));
    for (bool seeThrough : {false, true}) {
        SCOPED_TRACE(seeThrough ? "see-through" : "normal");
        WaterVars::W1Type = seeThrough;
        auto first = Render(source);
        auto second = Render(source);
        EXPECT_TRUE(test::ImagesMatch(first->Image(), second->Image()));
        EXPECT_EQ(WaterVars::WIpicture, overlay);
        EXPECT_EQ(overlay->Transparent, 0) << "see-through marks only the prepared copy";
    }
}

// Choice 5 asks for 95 % of a 1000000-pixel width, too large a picture. The messages come in order
// from the scaling up to the render.
TEST_F(PictureLayers, FailedOverlayScalingEndsTheRender)
{
    // A square overlay at 95 % of a photo a million pixels wide is too large a picture: the resize
    // fails, then the corner, then the render.
    auto overlay = test::SolidPicture(20, 20, kBlack);
    WaterVars::WIpicture = overlay;
    WaterVars::WiScale = true;
    WaterVars::WiScalePop = 5;
    EXPECT_EQ(WaterVars::WaterMarkImg(test::SolidPicture(1000000, 1, kWhite)), nullptr);
    EXPECT_EQ(messages.Messages(), (QStringList{"Problems making image in ScaleImg", "Error in watermarkImgSubImg",
                                                "Error in watermarkImg"}));
    // Even after this failure, the stored overlay is put back.
    EXPECT_EQ(WaterVars::WIpicture, overlay);
}

// Called directly rather than through WaterMarkImg, the sub-step reports its own failure. It then
// returns with no further message.
TEST_F(PictureLayers, SubImgReportsItsOwnFailureAndGoesOn)
{
    // Called on its own with an overlay that cannot be scaled, the custom corner is not reached.
    WaterVars::WIpicture = test::SolidPicture(20, 20, kBlack);
    WaterVars::WiScale = true;
    WaterVars::WiScalePop = 1;
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "5";
    WaterVars::PicX3 = 77;
    WaterVars::WaterMarkImgSubImg(100, 8000000);
    EXPECT_EQ(messages.Messages(), (QStringList{"Problems making image in ScaleImg", "Error in watermarkImgSubImg"}));
    // Called alone, nothing puts the overlay back, unlike a full render. The custom corner is
    // never computed, so PicX3 keeps 77.
    EXPECT_EQ(WaterVars::WIpicture, nullptr);
    EXPECT_EQ(WaterVars::PicX3, 77);
}

// The corners show the drawing order. Left and right cover the ends of the top strip, and bottom
// covers the ends of both side strips, so top is drawn first and bottom last.
TEST_F(PictureLayers, BorderStripsCoverEachOtherInOrder)
{
    using namespace WaterVars;
    BorderTop = BorderRight = BorderLeft = BorderBottom = true;
    BorderTopHeight = BorderRightHeight = BorderLeftHeight = BorderBottomHeight = 5;
    BorderTopColor = RGB(255, 0, 0);
    BorderRightColor = RGB(0, 255, 0);
    BorderLeftColor = RGB(0, 0, 255);
    BorderBottomColor = RGB(255, 255, 0);
    auto out = Render(test::SolidPicture(100, 80, qRgb(10, 20, 30)));
    EXPECT_EQ(test::PixelAt(*out, 0, 0), 0x0000ffu);
    EXPECT_EQ(test::PixelAt(*out, 99, 0), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*out, 0, 79), 0xffff00u);
    EXPECT_EQ(test::PixelAt(*out, 99, 79), 0xffff00u);
    EXPECT_EQ(test::PixelAt(*out, 50, 2), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*out, 50, 4), 0xff0000u);
    // A thickness of 5 covers rows 0 to 4; row 5 shows the photo's own 10, 20, 30.
    EXPECT_EQ(test::PixelAt(*out, 50, 5), 0x0a141eu);
    EXPECT_EQ(test::PixelAt(*out, 94, 40), 0x0a141eu);
    // The right strip covers columns 95 to 99 only.
    EXPECT_EQ(test::PixelAt(*out, 95, 40), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*out, 50, 40), 0x0a141eu);

    // Thickness 0 or less draws nothing; a strip thicker than the picture covers it all.
    BorderRight = BorderLeft = BorderBottom = false;
    // Neither 0 nor -5 draws any part of the top strip.
    for (int thickness : {0, -5}) {
        BorderTopHeight = thickness;
        out = Render(test::SolidPicture(100, 80, qRgb(10, 20, 30)));
        EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) != 0x0a141e; }), QRect());
    }
    // A 500-pixel top strip on an 80-pixel photo covers it all, down to the bottom-right pixel.
    BorderTopHeight = 500;
    out = Render(test::SolidPicture(100, 80, qRgb(10, 20, 30)));
    EXPECT_EQ(test::PixelAt(*out, 99, 79), 0xff0000u);
}

// The overlay at (0, 0) covers the left strip; past its 10 pixels the blue strip shows again.
TEST_F(PictureLayers, OverlayAndTextsCoverTheStrips)
{
    WaterVars::BorderLeft = true;
    WaterVars::BorderLeftHeight = 40;
    WaterVars::BorderLeftColor = RGB(0, 0, 255);
    WaterVars::WIpicture = test::SolidPicture(10, 10, qRgb(255, 0, 0));
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "0";
    WaterVars::WIPicY = "0";
    auto out = Render(test::SolidPicture(100, 80, kWhite));
    EXPECT_EQ(test::PixelAt(*out, 5, 5), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*out, 15, 5), 0x0000ffu);
}

// ---- See-through mode ------------------------------------------------------------------------

TEST_F(PictureLayers, SeeThroughWithoutLayersKeepsThePicture)
{
    // In see-through mode with nothing to draw, the result equals the source and has no mask.
    WaterVars::W1Type = true;
    auto source = Picture::Make(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source->Image().setPixel(x, y, qRgb(x * 4, y * 5, 77));
    auto out = Render(source);
    EXPECT_TRUE(test::ImagesMatch(source->Image(), out->Image()));
    EXPECT_FALSE(out->HasMask());
}

// See-through marks only lighten: the darkest level stays the photo's 128, and the letters reach
// 255.
TEST_F(PictureLayers, SeeThroughLettersAreWhiteMarks)
{
    WaterVars::W1Type = true;
    WaterVars::W1Color = RGB(200, 0, 0); // its own colour never reaches the result
    SetLine1("HX", 60, 0);
    auto grey = test::SolidPicture(300, 150, qRgb(128, 128, 128));
    auto out = Render(grey);
    const auto levels = Levels(out->Image());
    EXPECT_EQ(*levels.begin(), 128) << "nothing darker than the photo";
    EXPECT_EQ(*levels.rbegin(), 255);
    EXPECT_TRUE(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) == 0xffffff; }).isValid());
    // Red equals green in every pixel, so the line's red colour is not used.
    EXPECT_TRUE(test::BoundingBox(out->Image(), [](QRgb c) { return qRed(c) != qGreen(c); }) == QRect())
        << "marks are white, not the line's colour";

    WaterVars::W1Transparency = 255;
    out = Render(grey);
    EXPECT_TRUE(test::ImagesMatch(grey->Image(), out->Image())) << "level 255 leaves no trace";
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(PictureLayers, SeeThroughEffectLevels)
{
    // On a black photo each mark shows its mask level as it is.
    auto black = test::SolidPicture(300, 150, kBlack);
    WaterVars::W1Type = true;
    const struct { const char* what; int line; bool shadow, bevel, emboss; int level; } cases[] = {
        {"line 1 shadow", 1, true, false, false, 57},
        {"line 1 emboss", 1, false, false, true, 57},
        {"line 2 shadow", 2, true, false, false, 57},
        {"line 2 emboss", 2, false, false, true, 107},
        {"line 2 bevel in grey 90", 2, false, true, false, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the load values so one case's effect flags cannot carry into the
        // next; W1Type must be set again after the reset.
        WaterVars::ResetToLoadValues();
        WaterVars::W1Type = true;
        if (c.line == 1) {
            // Level 255 keeps the letters themselves from leaving a mark, as the previous test
            // shows, so the highest level comes from the effect alone.
            SetLine1("HX", 60, 255);
            WaterVars::w1Shadow = c.shadow;
            WaterVars::W1Emboss = c.emboss;
        } else {
            WaterVars::W2Text = "HX";
            WaterVars::W2Size = 60;
            WaterVars::W2Position = 4;
            WaterVars::W2Transparency = 255;
            WaterVars::w2Shadow = c.shadow;
            WaterVars::w2bevel = c.bevel;
            WaterVars::w2bevelcolor = RGB(90, 90, 90);
            WaterVars::w2emboss = c.emboss;
        }
        auto out = Render(black);
        const auto levels = Levels(out->Image());
        EXPECT_EQ(*levels.begin(), 0);
        EXPECT_EQ(*levels.rbegin(), c.level);
    }
}

TEST_F(PictureLayers, SeeThroughOverlayLeavesItsWhiteOut)
{
    // A white overlay with a grey-200 middle on a black photo: only the middle shows.
    auto overlay = test::SolidPicture(40, 40, kWhite);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            overlay->Image().setPixel(x, y, qRgb(200, 200, 200));
    WaterVars::WIpicture = overlay;
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "20";
    WaterVars::WIPicY = "20";
    WaterVars::W1Type = true;
    auto out = Render(test::SolidPicture(100, 100, kBlack));
    // The 20x20 grey middle starts 10 pixels into the overlay placed at (20, 20), so it shows at
    // (30, 30). The white rim leaves nothing.
    EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return qRed(c) != 0; }), QRect(30, 30, 20, 20));
    EXPECT_EQ(test::PixelAt(*out, 40, 40), 0xc8c8c8u);
    // The overlay's own Transparent flag is untouched; only the prepared copy is marked.
    EXPECT_EQ(overlay->Transparent, 0);
}

// Strips become marks by their brightness: white shows fully and black leaves nothing.
TEST_F(PictureLayers, SeeThroughStripsAreWhitishMarks)
{
    using namespace WaterVars;
    W1Type = true;
    BorderTop = BorderBottom = BorderLeft = true;
    BorderTopHeight = 5;
    BorderBottomHeight = 8;
    BorderLeftHeight = 3;
    BorderTopColor = RGB(255, 255, 255);
    BorderBottomColor = RGB(0, 0, 0);
    BorderLeftColor = 0xBFBFBF;
    auto out = Render(test::SolidPicture(50, 40, qRgb(100, 100, 100)));
    EXPECT_EQ(test::PixelAt(*out, 25, 0), 0xffffffu);
    EXPECT_EQ(test::PixelAt(*out, 25, 4), 0xffffffu);
    EXPECT_EQ(test::PixelAt(*out, 25, 39), 0x646464u) << "a black strip leaves no trace";
    // Grey 191 (BF) on a photo of 100 gives 216 (D8).
    EXPECT_EQ(test::PixelAt(*out, 1, 20), 0xd8d8d8u) << "BFBFBF: mostly white, the photo faintly";
    EXPECT_EQ(test::PixelAt(*out, 25, 20), 0x646464u);
}

TEST_F(PictureLayers, SeeThroughMixesWithTheMatte)
{
    WaterVars::W1Type = true;
    WaterVars::ShowFrame = true;
    FrameVars::Matte_color = RGB(255, 0, 0);
    SetLine1("HX", 60, 0);
    auto out = Render(test::SolidPicture(300, 150, kBlack));
    // The default 2-pixel border and 5-pixel matte add 14 to each side length: 300x150 gives
    // 314x164.
    EXPECT_EQ(out->Width(), 314);
    EXPECT_EQ(out->Height(), 164);
    EXPECT_TRUE(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) == 0xff0000; }).isValid());
    // No pixel has a green level between 0 and 255.
    EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return qGreen(c) != 0 && qGreen(c) != 255; }), QRect())
        << "the letters show the red matte, never the white";
}

TEST_F(PictureLayers, FailedFrameEndsTheRender)
{
    FrameVars::Matte_width = 2'000'000'000; // no frame of that size
    WaterVars::ShowFrame = true;
    EXPECT_EQ(WaterVars::WaterMarkImg(test::SolidPicture(50, 40, kWhite)), nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"error in drawframe"});

    messages.Clear();
    // On the see-through path the renderer adds its own message after the frame's; the normal path
    // reports only the frame's.
    WaterVars::W1Type = true;
    EXPECT_EQ(WaterVars::WaterMarkImg(test::SolidPicture(50, 40, kWhite)), nullptr);
    EXPECT_EQ(messages.Messages(), (QStringList{"error in drawframe", "Error in watermarkImg"}));
}
