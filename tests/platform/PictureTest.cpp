/*
 * Tests Picture, its mask, the MBS-named transforms and the Graphics drawing surface by drawing
 * into small pictures. Results are read back as 0xRRGGBB through PixelAt, or as the box of pixels
 * passing a test through BoundingBox. A new picture is white, so a pixel still at 0xffffff shows
 * that nothing was drawn there. Each case draws on its own fresh picture, so earlier draws cannot
 * leak into later checks.
 */
#include "platform/imaging/CodecSupport.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/Picture.h"

#include "common/TestSupport.h"

#include <limits>
#include <unistd.h>

using test::PixelAt;
using test::SolidPicture;

TEST(Picture, NewPictureIsWhiteWithoutMaskAndMaskStartsBlack)
{
    auto p = Picture::Make(3, 2);
    EXPECT_EQ(PixelAt(*p, 0, 0), 0xffffffu);
    EXPECT_EQ(PixelAt(*p, 2, 1), 0xffffffu);
    EXPECT_FALSE(p->HasMask());
    // Mask(false) only looks and returns null when there is no mask. Mask(true) creates a black
    // mask of the picture's size on first use.
    EXPECT_EQ(p->Mask(false), nullptr);
    auto mask = p->Mask(true);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Width(), 3);
    EXPECT_EQ(PixelAt(*mask, 1, 1), 0x000000u);
    EXPECT_EQ(p->Mask(true), mask) << "asking again gives the same mask";
    // A zero side is refused with an exception, not an empty picture.
    EXPECT_THROW(Picture::Make(0, 5), std::exception);
}

// The flow holds about three pictures of a photo's size; together they may take half the memory,
// and Qt counts pixels in 32 bits.
TEST(Picture, SizesTheMachineCanHold)
{
    EXPECT_TRUE(codec::FitsInMemory(9504, 6336));      // a 60-megapixel camera
    EXPECT_FALSE(codec::FitsInMemory(57000, 38000));   // over 2^31 pixels
    EXPECT_FALSE(codec::FitsInMemory(48000, 48000));
    EXPECT_FALSE(codec::FitsInMemory(0, 100));
    // Three pictures of the largest size must fit in half of physical memory, counted as pages
    // times page size.
    EXPECT_LE(codec::MaxPictureBytes() * 3, qint64(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGESIZE) / 2);
}

TEST(Picture, QuarterTurnsAreCounterClockwise)
{
    auto p = Picture::Make(2, 1);
    p->Image().setPixel(0, 0, qRgb(255, 0, 0));
    p->Image().setPixel(1, 0, qRgb(0, 0, 255));
    // A counterclockwise quarter turn makes the 2x1 picture 1x2. The right-hand blue pixel moves
    // to the top.
    auto q = Rotate90MBS(p);
    ASSERT_EQ(q->Width(), 1);
    ASSERT_EQ(q->Height(), 2);
    EXPECT_EQ(PixelAt(*q, 0, 0), 0x0000ffu) << "blue comes on top";
    EXPECT_EQ(PixelAt(*q, 0, 1), 0xff0000u);
    // A 270-degree turn undoes the 90-degree one exactly.
    auto back = Rotate270MBS(q);
    EXPECT_TRUE(test::ImagesMatch(p->Image(), back->Image()));
    auto half = Rotate180MBS(p);
    EXPECT_EQ(PixelAt(*half, 0, 0), 0x0000ffu);
    EXPECT_EQ(PixelAt(*p, 0, 0), 0xff0000u) << "the input is left unchanged";
    EXPECT_THROW(Rotate90MBS(nullptr), std::exception);
}

TEST(Picture, InvertAndBrightness)
{
    auto p = SolidPicture(2, 2, qRgb(10, 100, 250));
    // Inverting subtracts each channel from 255: (10,100,250) becomes (245,155,5), which is
    // f59b05.
    EXPECT_EQ(PixelAt(*InvertMBS(p), 1, 1), 0xf59b05u);
    EXPECT_TRUE(test::ImagesMatch(p->Image(), ChangeBrightnessLinearMBS(p, 0)->Image()));
    // The amount is added to each channel and clamped to 0..255. Adding 10 gives (20,110,255), and
    // subtracting 20 gives (0,80,230).
    EXPECT_EQ(PixelAt(*ChangeBrightnessLinearMBS(p, 10), 0, 0), 0x146effu);
    EXPECT_EQ(PixelAt(*ChangeBrightnessLinearMBS(p, -20), 0, 0), 0x0050e6u);
}

TEST(Graphics, FillRectClipsAndIgnoresEmptyRectangles)
{
    auto p = Picture::Make(4, 4);
    auto& g = p->Graphics();
    g.ForeColor = 0x00ff00;
    // The 10x10 rectangle from (2,2) is clipped to the 4x4 picture. The zero-width and
    // negative-height calls below must draw nothing.
    g.FillRect(2, 2, 10, 10);
    g.FillRect(0, 0, 0, 3);
    g.FillRect(0, 0, 3, -1);
    EXPECT_EQ(PixelAt(*p, 1, 1), 0xffffffu);
    EXPECT_EQ(PixelAt(*p, 2, 2), 0x00ff00u);
    EXPECT_EQ(PixelAt(*p, 3, 3), 0x00ff00u);
    EXPECT_EQ(PixelAt(*p, 0, 0), 0xffffffu);
}

TEST(Graphics, DrawPictureHonoursMaskLevelsAndTransparentWhite)
{
    auto under = SolidPicture(3, 1, qRgb(0, 0, 0));
    auto over = SolidPicture(3, 1, qRgb(200, 100, 0));
    auto mask = over->Mask(true);
    mask->Image().setPixel(0, 0, qRgb(0, 0, 0));       // keeps the picture's pixel
    mask->Image().setPixel(1, 0, qRgb(255, 255, 255)); // lets what lies beneath show
    // A grey mask of 128 mixes about half-and-half, so 200 and 100 over black become 0x64 and
    // 0x32.
    mask->Image().setPixel(2, 0, qRgb(128, 128, 128)); // mixes
    under->Graphics().DrawPicture(*over, 0, 0);
    EXPECT_EQ(PixelAt(*under, 0, 0), 0xc86400u);
    EXPECT_EQ(PixelAt(*under, 1, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*under, 2, 0), 0x643200u);

    auto base = SolidPicture(2, 1, qRgb(0, 0, 255));
    auto stamp = Picture::Make(2, 1);
    stamp->Image().setPixel(1, 0, qRgb(255, 0, 0));
    // With Transparent set, the stamp's white pixel is skipped and the base keeps its blue.
    stamp->Transparent = 1;
    base->Graphics().DrawPicture(*stamp, 0, 0);
    EXPECT_EQ(PixelAt(*base, 0, 0), 0x0000ffu) << "white is left out";
    EXPECT_EQ(PixelAt(*base, 1, 0), 0xff0000u);
}

TEST(Graphics, DrawPictureFromSourceRectangleIntoDestinationRectangle)
{
    // A 4x4 source whose quadrants have four colours.
    auto src = Picture::Make(4, 4);
    const QRgb colors[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src->Image().setPixel(x, y, colors[(y / 2) * 2 + x / 2]);

    // The green quadrant (2,0)-(3,1) stretched to 4x2 at (1, 3), partly off the bottom edge.
    auto dst = Picture::Make(6, 4);
    // The arguments are the destination x, y, width and height, then the source rectangle. The
    // green 2x2 quadrant is stretched to 4x2 at (1,3). Only row 3 lies inside, so columns 1 to 4
    // of that row turn green.
    dst->Graphics().DrawPicture(*src, 1, 3, 4, 2, 2, 0, 2, 2);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool inside = x >= 1 && x <= 4 && y == 3;
            EXPECT_EQ(PixelAt(*dst, x, y), inside ? 0x00ff00u : 0xffffffu);
        }

    // A source rectangle reaching past the picture draws only what exists.
    auto dst2 = Picture::Make(4, 4);
    // The source runs from (2,2) to (6,6), but only the 2x2 black quadrant exists. The scale stays
    // 4/4, so only pixels 0 to 1 are drawn.
    dst2->Graphics().DrawPicture(*src, 0, 0, 4, 4, 2, 2, 4, 4);
    EXPECT_EQ(PixelAt(*dst2, 0, 0), 0x000000u);
    EXPECT_EQ(PixelAt(*dst2, 1, 1), 0x000000u);
    EXPECT_EQ(PixelAt(*dst2, 2, 2), 0xffffffu);
    // Empty rectangles draw nothing.
    dst2->Graphics().DrawPicture(*src, 0, 0, 0, 4);
    dst2->Graphics().DrawPicture(*src, 0, 0, 4, 4, 0, 0, 0, 0);
    EXPECT_EQ(PixelAt(*dst2, 3, 3), 0xffffffu);
}

TEST(Graphics, DrawingNearTheIntegerLimitsStaysOutsideThePicture)
{
    // A corner far off the picture (a custom point typed as 99999999999 ends at the int limit)
    // must not wrap round into it.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct { int x, y; } corners[] = {
        {kMax, kMax}, {kMax, 0}, {0, kMax}, {kMax - 1, 0}, {kMin, kMin}, {kMin, 0}, {0, kMin},
    };
    auto stamp = SolidPicture(3, 2, qRgb(255, 0, 0));
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto p = Picture::Make(4, 4);
        auto& g = p->Graphics();
        g.DrawPicture(*stamp, c.x, c.y);
        g.DrawPicture(*stamp, c.x, c.y, 6, 4);
        g.ForeColor = 0x00ff00;
        g.FillRect(c.x, c.y, 10, 10);
        // With these corners, any sum of position and size that wrapped round would land inside
        // the picture. An empty box means no pixel changed.
        EXPECT_EQ(test::BoundingBox(p->Image(), [](QRgb px) { return (px & 0xffffff) != 0xffffff; }), QRect());
    }
    // A rectangle reaching from the far left still fills what lies inside.
    auto p = Picture::Make(4, 4);
    p->Graphics().ForeColor = 0x00ff00;
    // kMin + 2 + kMax is 1, so the rectangle ends before x = 1 and fills only column 0 of rows 1
    // and 2.
    p->Graphics().FillRect(kMin + 2, 1, kMax, 2);
    EXPECT_EQ(test::BoundingBox(p->Image(), [](QRgb px) { return (px & 0xffffff) == 0x00ff00; }), QRect(0, 1, 1, 2));
}

TEST(Graphics, RectShapeIsCentredWithBorderOnTheOutline)
{
    // 112x62 with a 2-pixel border, centred at (57, 32) on 114x64: the frame of a 100x50 picture.
    auto p = Picture::Make(114, 64);
    RectShape r;
    r.Width = 112;
    r.Height = 62;
    r.FillColor = 0x0000ff;
    r.BorderColor = 0xff0000;
    r.Border = 100;
    r.BorderWidth = 2;
    // The shape is centred on the given point. Its outline runs from x 1 to 113 and y 1 to 63, and
    // the 2-pixel border straddles the outline, so pixels 0 and 113 are red and pixel 2 is blue.
    p->Graphics().DrawObject(r, 57, 32);
    EXPECT_EQ(PixelAt(*p, 0, 0), 0xff0000u);
    EXPECT_EQ(PixelAt(*p, 1, 1), 0xff0000u);
    EXPECT_EQ(PixelAt(*p, 113, 63), 0xff0000u);
    EXPECT_EQ(PixelAt(*p, 2, 2), 0x0000ffu);
    EXPECT_EQ(PixelAt(*p, 111, 61), 0x0000ffu);
    EXPECT_EQ(PixelAt(*p, 57, 32), 0x0000ffu);

    // Border opacity 0: the fill shows under the inner half of the border, white outside.
    auto q = Picture::Make(114, 64);
    r.Border = 0;
    // Border 0 is the border's opacity. The inner half of the border's band then shows the fill,
    // and the outer half stays white.
    q->Graphics().DrawObject(r, 57, 32);
    EXPECT_EQ(PixelAt(*q, 0, 0), 0xffffffu);
    EXPECT_EQ(PixelAt(*q, 1, 1), 0x0000ffu);
    EXPECT_EQ(PixelAt(*q, 4, 4), 0x0000ffu);

    // Zero sizes draw nothing.
    auto e = Picture::Make(10, 10);
    r.Width = 0;
    e->Graphics().DrawObject(r, 5, 5);
    EXPECT_EQ(PixelAt(*e, 5, 5), 0xffffffu);
}

TEST(Graphics, TextIsCentredOnXWithBaselineOnY)
{
    auto p = Picture::Make(200, 100);
    StringShape s;
    s.Text = "HHHH";
    s.TextSize = 40;
    s.FillColor = 0x000000;
    // x is the text's horizontal centre and y its baseline. The capitals therefore end on row 59.
    p->Graphics().DrawObject(s, 100, 60);
    const QRect box = test::BoundingBox(p->Image(), [](QRgb c) { return qGray(c) < 128; });
    ASSERT_TRUE(box.isValid());
    EXPECT_NEAR(box.center().x(), 100, 2);
    EXPECT_NEAR(box.bottom(), 59, 1) << "capital letters sit on the baseline";
    // The surface keeps the shape's text settings for measuring.
    EXPECT_EQ(p->Graphics().TextSize, 40);
    EXPECT_NEAR(p->Graphics().StringWidth("HHHH"), box.width(), 12) << "advance includes the side bearings";
    EXPECT_GE(p->Graphics().StringHeight("HHHH", 80), 40);
}

TEST(Graphics, PositiveRotationTurnsCounterClockwise)
{
    auto p = Picture::Make(200, 200);
    StringShape s;
    s.Text = "IIIIIIIIII";
    s.TextSize = 20;
    s.Rotation = 90 * 0.017444444444;
    p->Graphics().DrawObject(s, 100, 100);
    const QRect box = test::BoundingBox(p->Image(), [](QRgb c) { return qGray(c) < 128; });
    ASSERT_TRUE(box.isValid());
    // A positive rotation turns the text counterclockwise, so a long line of I's becomes taller
    // than it is wide.
    EXPECT_GT(box.height(), box.width()) << "the line now runs upward";
    // Turning counterclockwise puts the text, which lies above its baseline, to the left of the
    // anchor at x = 100, within one pixel.
    EXPECT_LE(box.right(), 101) << "text above the baseline ends up left of the anchor";
}
