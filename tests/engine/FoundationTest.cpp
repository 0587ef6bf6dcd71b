/*
 * Checks the engine's basic pieces one at a time: the values the frame and watermark settings load
 * with, the picture scaling and turning helpers, the text forms of booleans and hex colours, and
 * how the renderer handles the rotation code. Each test runs in the LoadValuesTest fixture, whose
 * messages recorder collects the error texts the engine reports. A test therefore checks both the
 * returned picture and that exactly the expected message, or none, was reported. The renderer
 * tests set shared WaterVars fields before each WaterMarkImg call, so the order of those
 * assignments within a test matters.
 */
#include "engine/FrameVars.h"
#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/TextForms.h"
#include "engine/WaterVars.h"

#include "common/TestSupport.h"

namespace {

using Engine = test::LoadValuesTest;

} // namespace

// Pins the load values the other tests start from: a 2-pixel border, a 5-pixel matte, frame type
// 0, no frame picture, an empty first text line, no overlay and no saved setups.
TEST_F(Engine, LoadValues)
{
    EXPECT_EQ(FrameVars::Frame_border_width, 2);
    EXPECT_EQ(FrameVars::Matte_width, 5);
    EXPECT_EQ(FrameVars::Frame_Type, 0);
    EXPECT_EQ(FrameVars::Single_image_frame, nullptr);
    EXPECT_TRUE(WaterVars::W1Text.isEmpty());
    EXPECT_EQ(WaterVars::W1Transparency, 0);
    EXPECT_EQ(WaterVars::W1Color, 0u);
    EXPECT_FALSE(WaterVars::ShowFrame);
    EXPECT_EQ(WaterVars::WIpicture, nullptr);
    EXPECT_TRUE(WaterVars::SavedSetupList.isEmpty());
    EXPECT_FALSE(WaterVars::WMNotEmpty);
}

TEST_F(Engine, ScaleImgTable)
{
    // Each row is source width and height, target size, mode and expected result. Mode 0 fits the
    // longer side to the size (3000x2000 gives 600x400, 2000x3000 gives 400x600). Mode 1 fits the
    // height (3000x2000 gives 900x600) and mode 2 fits the width (2000x3000 gives 600x900). The
    // other side is rounded down: 750 x 600 / 1001 = 449.55 gives 449. 100x50 at 400 shows that
    // small pictures are scaled up too.
    const struct { int w, h, size, mode, outW, outH; } cases[] = {
        {1000, 750, 600, 0, 600, 450}, {750, 1000, 600, 0, 450, 600}, {1001, 750, 600, 0, 600, 449},
        {3000, 2000, 600, 0, 600, 400}, {3000, 2000, 600, 1, 900, 600}, {3000, 2000, 600, 2, 600, 400},
        {2000, 3000, 600, 0, 400, 600}, {2000, 3000, 600, 2, 600, 900}, {500, 500, 120, 0, 120, 120},
        {100, 50, 400, 0, 400, 200},
        // A side scaled down is never less than one pixel.
        {2000, 3, 100, 0, 100, 1}, {3, 2000, 100, 0, 1, 100}, {3, 2000, 100, 1, 1, 100}, {2000, 3, 100, 2, 100, 1},
    };
    for (const auto& c : cases) {
        // Labels any failure with the row that caused it.
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size << " mode " << c.mode);
        auto out = WaterVars::ScaleImg(Picture::Make(c.w, c.h), c.size, c.mode);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Width(), c.outW);
        EXPECT_EQ(out->Height(), c.outH);
    }
    // None of the successful scalings may report a message.
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Engine, ScaleImgFailures)
{
    // A mode other than 0, 1 or 2, and a size of 0 or less, must each give null with the same
    // single message.
    const struct { int size, mode; } bad[] = {{600, 5}, {600, -1}, {0, 0}, {-10, 2}};
    for (const auto& c : bad) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " mode " << c.mode);
        // Clearing before each row makes the check see only that row's message.
        messages.Clear();
        EXPECT_EQ(WaterVars::ScaleImg(Picture::Make(300, 200), c.size, c.mode), nullptr);
        EXPECT_EQ(messages.Messages(), QStringList{"Problems making image in ScaleImg"});
    }
    messages.Clear();
    // A null picture is reported with its own message, different from the one for a bad size or
    // mode.
    EXPECT_EQ(WaterVars::ScaleImg(nullptr, 600, 0), nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"unable to open picture"});
    // A huge size that would overflow 32-bit products still computes the right ratio.
    messages.Clear();
    // Mode 2 fits the width 20 to 60000, a ratio of 3000, so the height would be 40000 x 3000 =
    // 120000000. The product 40000 x 60000 = 2400000000 is already past the 32-bit int range.
    auto tall = WaterVars::ScaleImg(Picture::Make(20, 40000), 60000, 2);
    EXPECT_EQ(tall, nullptr) << "a 60000x120000000 picture cannot be made";
    EXPECT_EQ(messages.Messages(), QStringList{"Problems making image in ScaleImg"});
}

TEST_F(Engine, RotateImage)
{
    // The red top-left pixel marks where the source's corner ends up after each turn.
    auto src = Picture::Make(30, 20);
    src->Image().setPixel(0, 0, qRgb(255, 0, 0));
    // Quarter turns swap the sides, so 30x20 becomes 20x30.
    for (int angle : {90, 270}) {
        auto r = WaterVars::RotateImage(src, angle);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Width(), 20);
        EXPECT_EQ(r->Height(), 30);
    }
    auto half = WaterVars::RotateImage(src, 180);
    EXPECT_EQ(half->Width(), 30);
    // After a half turn the marker at (0, 0) is found at the opposite corner, (29, 19).
    EXPECT_EQ(test::PixelAt(*half, 29, 19), 0xff0000u);
    // An angle of 45 still gives a 20x30 picture, but no part of the source is drawn in it: every
    // pixel is white.
    auto blank = WaterVars::RotateImage(src, 45);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Width(), 20);
    EXPECT_EQ(blank->Height(), 30);
    EXPECT_EQ(test::BoundingBox(blank->Image(), [](QRgb c) { return (c & 0xffffff) != 0xffffff; }), QRect());
    // None of the turns above report anything; only the null source below does.
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(WaterVars::RotateImage(nullptr, 90), nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"Error in WaterVars.RotateImage"});
}

TEST_F(Engine, TextForms)
{
    EXPECT_EQ(Prefs::BooltoString(true), "true");
    EXPECT_EQ(Prefs::BooltoString(false), "false");
    // StringtoBool ignores case but not spaces around the word. Only "true" counts, so "1", "yes"
    // and the empty string are all false.
    const struct { const char* text; bool value; } bools[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"", false}, {" true", false},
        {"true ", false}, {"1", false}, {"yes", false}, {"false", false},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Prefs::StringtoBool(c.text), c.value);
    }
    // The two forms round-trip in both directions.
    EXPECT_TRUE(Prefs::StringtoBool(Prefs::BooltoString(true)));
    EXPECT_FALSE(Prefs::StringtoBool(Prefs::BooltoString(false)));
    // ConvertHexColor writes uppercase hex, padded to at least two digits, with no upper limit:
    // 256 gives three digits.
    const struct { int value; const char* hex; } hexes[] = {
        {0, "00"}, {5, "05"}, {10, "0A"}, {16, "10"}, {171, "AB"}, {255, "FF"}, {256, "100"}, {4095, "FFF"},
    };
    for (const auto& c : hexes) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Prefs::ConvertHexColor(c.value), c.hex);
    }
    // AddToLog, given any text including the empty string, adds nothing to the recorded messages.
    Prefs::AddToLog("anything");
    Prefs::AddToLog("");
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Engine, RendererTurnsUprightAndBack)
{
    // A 40x20 source with a red top-left pixel.
    auto src = Picture::Make(40, 20);
    src->Image().setPixel(0, 0, qRgb(255, 0, 0));
    // Codes 1 and 3 swap the sides only when DoNotCopyMetadata keeps the upright picture. Code 2
    // and codes outside 0..3 (4, -1, 7) keep 40x20.
    const struct { int code; bool keepUpright; int w, h; } cases[] = {
        {0, false, 40, 20}, {1, false, 40, 20}, {2, false, 40, 20}, {3, false, 40, 20},
        {0, true, 40, 20},  {1, true, 20, 40},  {2, true, 40, 20},  {3, true, 20, 40},
        {4, false, 40, 20}, {-1, true, 40, 20}, {7, true, 40, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "WRotation " << c.code << " DoNotCopyMetadata " << c.keepUpright);
        WaterVars::WRotation = c.code;
        WaterVars::DoNotCopyMetadata = c.keepUpright;
        // Each code is checked on both the normal and the see-through (W1Type) path.
        for (bool seeThrough : {false, true}) {
            WaterVars::W1Type = seeThrough;
            auto out = WaterVars::WaterMarkImg(src);
            ASSERT_TRUE(out);
            EXPECT_NE(out, src) << "the source is never returned itself";
            EXPECT_EQ(out->Width(), c.w);
            EXPECT_EQ(out->Height(), c.h);
            // When the upright picture is not kept, it is turned back, so the marker is at (0, 0)
            // again.
            if (!c.keepUpright) {
                EXPECT_EQ(test::PixelAt(*out, 0, 0), 0xff0000u) << "turned back to the source's orientation";
            }
        }
    }
    // Turned upright and kept: code 1 turns a quarter counter-clockwise, so the top-left corner
    // goes to the bottom-left.
    WaterVars::WRotation = 1;
    WaterVars::DoNotCopyMetadata = true;
    WaterVars::W1Type = false;
    auto upright = WaterVars::WaterMarkImg(src);
    EXPECT_EQ(test::PixelAt(*upright, 0, 39), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*src, 0, 0), 0xff0000u) << "the source is only read";
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A null source must fail with one message and must leave the overlay and PicX as they were.
TEST_F(Engine, RendererFailsOnNothingAndKeepsTheOverlay)
{
    auto overlay = Picture::Make(10, 10);
    WaterVars::WIpicture = overlay;
    WaterVars::PicX = 17;
    EXPECT_EQ(WaterVars::WaterMarkImg(nullptr), nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"Error in watermarkImg"});
    // The failed render must not leave a prepared overlay in WIpicture.
    EXPECT_EQ(WaterVars::WIpicture, overlay);
    EXPECT_EQ(WaterVars::PicX, 17);
    // A later render on a real 50x40 picture still succeeds with the same overlay in place.
    EXPECT_TRUE(WaterVars::WaterMarkImg(Picture::Make(50, 40)));
    EXPECT_EQ(WaterVars::WIpicture, overlay) << "the unprepared overlay is back after a render";
}
