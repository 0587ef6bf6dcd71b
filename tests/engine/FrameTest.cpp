// Frame and matte: the drawn frame, the stretched and the assembled frame picture.
#include "engine/FrameVars.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"

#include "common/TestSupport.h"

namespace {

using Frame = test::LoadValuesTest;

constexpr QRgb kBlue = qRgb(0, 0, 255);

// A frame picture whose every pixel tells where it came from: red = 8 x, green = 8 y.
PicturePtr CodedPicture(int width, int height)
{
    auto p = Picture::Make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p->Image().setPixel(x, y, qRgb((x * 8) & 255, (y * 8) & 255, 77));
    return p;
}

// Whether the w x h block at (x, y) of `out` equals the block at (sx, sy) of `source`.
::testing::AssertionResult SameBlock(const Picture& out, int x, int y, const Picture& source, int sx, int sy, int w,
                                     int h)
{
    return test::ImagesMatch(source.Image().copy(sx, sy, w, h), out.Image().copy(x, y, w, h));
}

} // namespace

TEST_F(Frame, DrawnFrameWithLoadValues)
{
    auto framed = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->Width(), 114);
    EXPECT_EQ(framed->Height(), 64);
    EXPECT_EQ(framed->Transparent, 1);
    EXPECT_EQ(test::BoundingBox(framed->Image(), [](QRgb c) { return (c & 0xffffff) == 0x0000ff; }),
              QRect(7, 7, 100, 50));
    // The black matte fills the rectangle of 112 x 62 centred at (57, 32); its border is drawn at
    // opacity 0, so the outermost ring stays as the new picture was.
    EXPECT_EQ(test::PixelAt(*framed, 4, 4), 0u);
    EXPECT_EQ(test::PixelAt(*framed, 1, 1), 0u);
    EXPECT_EQ(test::PixelAt(*framed, 112, 62), 0u);
    EXPECT_EQ(test::PixelAt(*framed, 0, 0), 0xffffffu);
    EXPECT_EQ(test::PixelAt(*framed, 113, 63), 0xffffffu);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Frame, DrawnFrameColoursAndOpaqueBorder)
{
    FrameVars::Matte_color = RGB(255, 0, 0);
    FrameVars::Frame_border_color = RGB(0, 255, 0);
    FrameVars::Frame_transparency = 100;
    FrameVars::Frame_border_width = 4;
    FrameVars::Matte_width = 6;
    FrameVars::Frame_border = 12345; // stored only
    auto framed = FrameVars::DrawFrame(test::SolidPicture(40, 30, kBlue));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->Width(), 60);
    EXPECT_EQ(framed->Height(), 50);
    EXPECT_EQ(test::PixelAt(*framed, 0, 0), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*framed, 3, 25), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*framed, 5, 25), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*framed, 9, 25), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*framed, 10, 25), 0x0000ffu);
    EXPECT_EQ(test::PixelAt(*framed, 59, 49), 0x00ff00u);
}

TEST_F(Frame, NoFrameDrawnForOtherTypesOrAMissingPicture)
{
    for (int type : {1, 2, -1}) {
        SCOPED_TRACE(type);
        FrameVars::Frame_Type = type;
        FrameVars::Matte_color = RGB(255, 0, 0);
        auto framed = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
        ASSERT_TRUE(framed);
        EXPECT_EQ(framed->Width(), 114);
        EXPECT_EQ(test::BoundingBox(framed->Image(), [](QRgb c) { return (c & 0xffffff) != 0xffffff; }),
                  QRect(7, 7, 100, 50));
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Frame, FailureIsReportedAndGivesNothing)
{
    EXPECT_EQ(FrameVars::DrawFrame(nullptr), nullptr);
    EXPECT_EQ(messages.Messages(), QStringList{"error in drawframe"});
}

TEST_F(Frame, NegativeWidthsAreDrawnAsNone)
{
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        FrameVars::Frame_Type = type;
        FrameVars::Single_image_frame = CodedPicture(40, 40);
        FrameVars::Frame_border_width = -60;
        FrameVars::Matte_width = -100;
        const PicturePtr framed = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
        ASSERT_TRUE(framed);
        EXPECT_EQ(framed->Width(), 100);
        EXPECT_EQ(framed->Height(), 50);
        EXPECT_EQ(test::BoundingBox(framed->Image(), [](QRgb c) { return (c & 0xffffff) == 0x0000ff; }),
                  QRect(0, 0, 100, 50));
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(Frame, StretchedFramePicture)
{
    auto frame = Picture::Make(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            frame->Image().setPixel(x, y, x < 5 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    FrameVars::Frame_Type = 1;
    FrameVars::Single_image_frame = frame;
    FrameVars::single_image_scaleup = true;
    auto framed = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
    ASSERT_TRUE(framed);
    EXPECT_EQ(test::PixelAt(*framed, 0, 0), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*framed, 0, 63), 0xff0000u);
    EXPECT_EQ(test::PixelAt(*framed, 113, 0), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*framed, 113, 63), 0x00ff00u);
    EXPECT_EQ(test::PixelAt(*framed, 6, 30), 0xff0000u) << "the matte band shows the frame picture";
    EXPECT_EQ(test::PixelAt(*framed, 7, 7), 0x0000ffu);
}

TEST_F(Frame, AssembledFramePieces)
{
    // 300 x 300 around 500 x 300, border width 20: corner 20, edge length 460 for all four edges.
    FrameVars::Frame_border_width = 20;
    auto frame = CodedPicture(300, 300);
    auto out = FrameVars::tileSingleImage(frame, 300, 500);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Width(), 500);
    EXPECT_EQ(out->Height(), 300);
    EXPECT_TRUE(SameBlock(*out, 0, 0, *frame, 0, 0, 20, 20));
    EXPECT_TRUE(SameBlock(*out, 480, 0, *frame, 280, 0, 20, 20));
    EXPECT_TRUE(SameBlock(*out, 0, 280, *frame, 0, 280, 20, 20)) << "drawn over the left edge";
    EXPECT_TRUE(SameBlock(*out, 480, 280, *frame, 280, 280, 20, 20));
    // Edges sample from two pixels past the corner: the top edge starts at source x 22 and is
    // stretched 23 times, the left edge starts at source y 22.
    const int tolerance = 6; // smooth stretching; a sample from the corner itself would be 16 off
    auto near = [&](QRgb actual, int red, int green) {
        return std::abs(qRed(actual) - red) <= tolerance && std::abs(qGreen(actual) - green) <= tolerance;
    };
    EXPECT_TRUE(near(out->Image().pixel(30, 5), 22 * 8 & 255, 5 * 8));
    EXPECT_TRUE(near(out->Image().pixel(5, 30), 5 * 8, 22 * 8 & 255));
    // The left edge, 460 long (it runs on to y 480 under the corner), shows the sample's row 31 at
    // y 20 + 9 x 23 + 11.
    EXPECT_TRUE(near(out->Image().pixel(5, 238), 5 * 8, 31 * 8));
    // The middle is not drawn.
    EXPECT_EQ(test::PixelAt(*out, 250, 150), 0xffffffu);
    EXPECT_EQ(test::PixelAt(*out, 20, 20), 0xffffffu);
}

TEST_F(Frame, AssembledCornerShrinksForASmallFramePicture)
{
    // 30 x 18 with border width 20: the width gives 10, then the height (18 < 20) gives 6.
    FrameVars::Frame_border_width = 20;
    auto frame = CodedPicture(30, 18);
    auto out = FrameVars::tileSingleImage(frame, 60, 80);
    ASSERT_TRUE(out);
    EXPECT_TRUE(SameBlock(*out, 0, 0, *frame, 0, 0, 6, 6));
    EXPECT_TRUE(SameBlock(*out, 74, 54, *frame, 24, 12, 6, 6));
    EXPECT_TRUE(SameBlock(*out, 74, 0, *frame, 24, 0, 6, 6));
    EXPECT_EQ(test::PixelAt(*out, 6, 6), 0xffffffu);
    EXPECT_NE(test::PixelAt(*out, 6, 5), 0xffffffu) << "the top edge starts beside the corner";

    FrameVars::Frame_border_width = 0;
    out = FrameVars::tileSingleImage(frame, 60, 80);
    EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) != 0xffffff; }), QRect())
        << "a corner of 0 pixels: every piece is empty";
}

TEST_F(Frame, AssembledFrameAroundARender)
{
    // The frame picture's pieces around a 450 x 250 picture make a 500 x 300 result, the picture
    // at (25, 25).
    WaterVars::ShowFrame = true;
    FrameVars::Frame_Type = 1;
    FrameVars::Frame_border_width = 20;
    FrameVars::Single_image_frame = CodedPicture(300, 300);
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(450, 250, kBlue));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Width(), 500);
    EXPECT_EQ(out->Height(), 300);
    EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) == 0x0000ff; }),
              QRect(25, 25, 450, 250));
    EXPECT_TRUE(SameBlock(*out, 0, 0, *FrameVars::Single_image_frame, 0, 0, 20, 20));
    EXPECT_EQ(test::PixelAt(*out, 22, 22), 0xffffffu) << "the matte band shows the undrawn middle";
}

TEST_F(Frame, FrameTurnsBackWithThePicture)
{
    // Code 1 turns upright a quarter counter-clockwise; the frame is drawn around the upright
    // picture and the result has the source's orientation again.
    WaterVars::ShowFrame = true;
    WaterVars::WRotation = 1;
    FrameVars::Matte_color = RGB(255, 0, 0);
    auto out = WaterVars::WaterMarkImg(test::SolidPicture(40, 20, kBlue));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Width(), 54);
    EXPECT_EQ(out->Height(), 34);
    EXPECT_EQ(test::BoundingBox(out->Image(), [](QRgb c) { return (c & 0xffffff) == 0x0000ff; }),
              QRect(7, 7, 40, 20));
}

TEST_F(Frame, SeeThroughFramePictureShowsTheMatte)
{
    // A 40 x 40 frame picture, opaque red but for a see-through band 10 pixels wide down its
    // middle, around a blue 100 x 50 picture with the matte colour green.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    for (int y = 0; y < 40; ++y)
        for (int x = 15; x < 25; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    const PicturePtr frame = Picture::FromImage(image);
    ASSERT_TRUE(frame->HasMask());
    FrameVars::Frame_Type = 1;
    FrameVars::Single_image_frame = frame;
    FrameVars::Matte_color = 0x00FF00;
    FrameVars::Frame_border_width = 10;
    FrameVars::Matte_width = 5;
    for (const bool stretched : {true, false}) {
        SCOPED_TRACE(stretched ? "stretched" : "assembled");
        FrameVars::single_image_scaleup = stretched;
        auto framed = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
        ASSERT_TRUE(framed);
        ASSERT_EQ(framed->Width(), 130);
        EXPECT_EQ(test::PixelAt(*framed, 2, 2), 0xff0000u) << "opaque corner";
        EXPECT_EQ(test::PixelAt(*framed, 65, 40), 0x0000ffu) << "the picture itself";
        if (stretched) {
            // The band lies at x 49 to 81 of the 130 pixels.
            EXPECT_EQ(test::PixelAt(*framed, 65, 2), 0x00ff00u) << "the matte through the frame's band";
            EXPECT_EQ(test::PixelAt(*framed, 20, 2), 0xff0000u);
        } else {
            // Corners of 10 pixels; the top edge samples the band from source x 12 to 21, so its
            // see-through part shows the matte.
            EXPECT_EQ(test::PixelAt(*framed, 125, 2), 0xff0000u);
            bool matteSeen = false;
            for (int x = 10; x < 120; ++x)
                matteSeen |= test::PixelAt(*framed, x, 2) == 0x00ff00u;
            EXPECT_TRUE(matteSeen);
        }
    }
    // An opaque frame picture covers the matte as before.
    FrameVars::Single_image_frame = test::SolidPicture(40, 40, qRgb(255, 0, 0));
    FrameVars::single_image_scaleup = true;
    auto opaque = FrameVars::DrawFrame(test::SolidPicture(100, 50, kBlue));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(test::PixelAt(*opaque, 65, 2), 0xff0000u);
    EXPECT_TRUE(messages.Messages().isEmpty());
}
