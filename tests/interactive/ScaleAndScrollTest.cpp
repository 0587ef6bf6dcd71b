// Canvas, scroll bars and the scale read-out kept in step with the preview.
#include "InteractiveFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollBar>

namespace test {
namespace {

// Fixture that builds the window's state directly, with no loading, so that each test can drive
// UpdateScale or UpdateScrollbars on sizes it chose.
class ScaleAndScrollTest : public InteractiveTest {
  protected:
    // The window with a photo of fullWidth x fullHeight at `scale`, its canvas at `canvas`.
    InterActiveWin& Prepare(int fullWidth, int fullHeight, double scale, QRect canvas)
    {
        InterActiveWin& window = OpenAt(1440, 900);
        window.FullPic = Picture::Make(fullWidth, fullHeight);
        window.CurrentScale = scale;
        // The preview is the full size times the scale, truncated by int() and kept at least 1 by
        // std::max; for example, 3000 x 2000 at 0.25 gives 750 x 500.
        window.InterActivePic2 =
            Picture::Make(std::max(1, int(fullWidth * scale)), std::max(1, int(fullHeight * scale)));
        window.get<QWidget>("Canvas1")->setGeometry(canvas);
        return window;
    }
    // As the tests use them, ScrollBar1 is the vertical bar and ScrollBar2 the horizontal one.
    static QScrollBar* Vertical(InterActiveWin& w) { return w.get<QScrollBar>("ScrollBar1"); }
    static QScrollBar* Horizontal(InterActiveWin& w) { return w.get<QScrollBar>("ScrollBar2"); }
    static QRect Canvas(InterActiveWin& w) { return w.get<QWidget>("Canvas1")->geometry(); }
};

TEST_F(ScaleAndScrollTest, ABarShowsOnlyWhenThePreviewIsWiderThanTheCanvas)
{
    // With extra 0 the preview is exactly 600 wide on a 600-wide canvas, so no bar shows; at 601
    // the bar appears. The preview is 400 high on a 500-high canvas, so the canvas shrinks to 400
    // and no vertical bar shows.
    for (const int extra : {0, 1}) {
        InterActiveWin& window = Prepare(600 + extra, 400, 1.0, QRect(15, 104, 600, 500));
        window.UpdateScale();
        EXPECT_EQ(Horizontal(window)->isVisible(), extra == 1) << extra;
        EXPECT_EQ(Canvas(window).width(), 600) << extra;
        EXPECT_EQ(Canvas(window).height(), 400);
        EXPECT_FALSE(Vertical(window)->isVisible());
    }
}

TEST_F(ScaleAndScrollTest, AQuarterTurnExchangesTheScaledSides)
{
    // The preview is 750 x 500; after the quarter turn it is 500 x 750. The 700 x 600 canvas then
    // narrows to 500 and stays 600 high, so only the vertical bar is needed.
    InterActiveWin& window = Prepare(3000, 2000, 0.25, QRect(15, 104, 700, 600));
    window.get<QAbstractButton>("ROTBevel", 0)->setChecked(false);
    window.get<QAbstractButton>("ROTBevel", 1)->setChecked(true);
    window.UpdateScale();
    EXPECT_EQ(Canvas(window).size(), QSize(500, 600));
    EXPECT_FALSE(Horizontal(window)->isVisible());
    EXPECT_TRUE(Vertical(window)->isVisible());
    EXPECT_EQ(Forms::Text(window.get<QWidget>("ScaleText")), "25%");
}

TEST_F(ScaleAndScrollTest, ASmallPhotoShrinksTheCanvasAndHidesBothBars)
{
    InterActiveWin& window = Prepare(400, 300, 1.0, QRect(15, 104, 700, 600));
    // Both bars start visible, so the test shows that UpdateScale hides them.
    Horizontal(window)->setVisible(true);
    Vertical(window)->setVisible(true);
    window.UpdateScale();
    EXPECT_EQ(Canvas(window).size(), QSize(400, 300));
    EXPECT_FALSE(Horizontal(window)->isVisible());
    EXPECT_FALSE(Vertical(window)->isVisible());
    EXPECT_EQ(Forms::Text(window.get<QWidget>("ScaleText")), "100%");
}

TEST_F(ScaleAndScrollTest, TheBarsArePlacedAlongTheCanvas)
{
    // The horizontal bar is expected at x 15 although the canvas starts at 45; its y is 104 + 500
    // = 604, and the vertical bar's x is 45 + 600 = 645. The ranges are 2000 - 600 = 1400 and 1500
    // - 500 = 1000.
    InterActiveWin& window = Prepare(2000, 1500, 1.0, QRect(45, 104, 600, 500));
    window.UpdateScrollbars();
    EXPECT_EQ(Horizontal(window)->x(), 15);
    EXPECT_EQ(Horizontal(window)->y(), 604);
    EXPECT_EQ(Horizontal(window)->width(), 600);
    EXPECT_EQ(Vertical(window)->x(), 645);
    EXPECT_EQ(Vertical(window)->y(), 104);
    EXPECT_EQ(Vertical(window)->height(), 500);
    EXPECT_EQ(Horizontal(window)->maximum(), 1400);
    EXPECT_EQ(Vertical(window)->maximum(), 1000);
}

TEST_F(ScaleAndScrollTest, ALargerPreviewOnAnUnchangedCanvasGetsNewRanges)
{
    InterActiveWin& window = Prepare(800, 600, 1.0, QRect(15, 104, 600, 500));
    window.UpdateScrollbars();
    // 800 - 600 = 200 and 600 - 500 = 100; after the swap below, 1000 - 600 and 900 - 500 both
    // give 400.
    EXPECT_EQ(Horizontal(window)->maximum(), 200);
    EXPECT_EQ(Vertical(window)->maximum(), 100);
    window.InterActivePic2 = Picture::Make(1000, 900);
    window.UpdateScrollbars();
    EXPECT_EQ(Horizontal(window)->maximum(), 400);
    EXPECT_EQ(Vertical(window)->maximum(), 400);
    // A preview smaller than the canvas gives no range below 0.
    window.InterActivePic2 = Picture::Make(100, 100);
    window.UpdateScrollbars();
    EXPECT_EQ(Horizontal(window)->maximum(), 0);
    EXPECT_EQ(Vertical(window)->maximum(), 0);
}

TEST_F(ScaleAndScrollTest, UpdateScaleReturnsTheViewToTheTopLeft)
{
    InterActiveWin& window = Prepare(3000, 2000, 1.0, QRect(15, 104, 700, 600));
    window.UpdateScrollbars();
    // Offsets the view away from the top left, so the test can check that UpdateScale resets it.
    window.Jleft = -40;
    window.Jtop = -30;
    window.UpdateScale();
    EXPECT_EQ(window.Jleft, 0);
    EXPECT_EQ(window.Jtop, 0);
    EXPECT_EQ(Horizontal(window)->value(), 0);
    EXPECT_EQ(Vertical(window)->value(), 0);
}

TEST_F(ScaleAndScrollTest, ResetScrollsPutsTheCanvasAtTheLeftAndDropsThePendingMove)
{
    InterActiveWin& window = Prepare(3000, 2000, 1.0, QRect(465, 104, 700, 600));
    window.TempX = 9;
    window.oldX = 20;
    window.oldY = 30;
    window.ResetScrolls();
    EXPECT_EQ(Canvas(window).left(), 15);
    EXPECT_EQ(window.TempX, 0);
    EXPECT_EQ(window.oldX, 0);
    EXPECT_EQ(window.oldY, 0);
}

TEST_F(ScaleAndScrollTest, WithoutAPhotoTheMethodsReportTheirFailure)
{
    // No photo is loaded, so each method posts its message, in call order.
    InterActiveWin& window = OpenAt(1440, 900);
    window.UpdateScale();
    window.UpdateScrollbars();
    EXPECT_EQ(m_messages.Messages(),
              (QStringList{"error in Updatescale in Interactivewin", "error in updatescrollBars"}));
}

TEST_F(ScaleAndScrollTest, ResizingRefitsTheCanvasToTheWindow)
{
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    // Loading 4000 x 3000 into a window 900 high keeps 900 - 150 = 750 for the preview, which
    // gives scale 0.25 and a 1000 x 750 canvas.
    ASSERT_EQ(Canvas(window), QRect(15, 104, 1000, 750));
    Resize(window, 900, 700);
    // At most the window less 30 wide and less 162 high; the rest is reached by the bars.
    EXPECT_EQ(Canvas(window), QRect(15, 104, 870, 538));
    EXPECT_TRUE(Horizontal(window)->isVisible());
    EXPECT_TRUE(Vertical(window)->isVisible());
    // 1000 - 870 = 130 and 750 - 538 = 212.
    EXPECT_EQ(Horizontal(window)->maximum(), 130);
    EXPECT_EQ(Vertical(window)->maximum(), 212);
    // A resize keeps 162 below the canvas where loading keeps 150.
    Resize(window, 1440, 900);
    EXPECT_EQ(Canvas(window), QRect(15, 104, 1000, 738));
    EXPECT_FALSE(Horizontal(window)->isVisible());
    EXPECT_TRUE(Vertical(window)->isVisible());
    // The width limit of 1410 exceeds 1000, so no horizontal bar shows. The height limit of 900 -
    // 162 = 738 is below 750, leaving 750 - 738 = 12 to scroll.
    EXPECT_EQ(Vertical(window)->maximum(), 12);
}

TEST_F(ScaleAndScrollTest, APreviewExactlyAsWideAsItsCanvasHasNoBarAndOnePixelWiderHasOne)
{
    // Photo, the preview height loading gives it, and the preview width that follows.
    const struct {
        // The width is the photo width times previewHeight / height, truncated. For example, 4000
        // * 500 / 3000 = 666.67 gives 666, and 3 * 500 / 2000 = 0.75 is raised to 1.
        int width, height, previewHeight, previewWidth;
    } cases[] = {
        {4000, 3000, 500, 666},
        {3000, 2000, 501, 751},
        {2999, 1999, 700, 1050},
        {1000, 3000, 500, 166},
        {4032, 3024, 700, 933},
        // A side scaled down keeps one pixel.
        {3, 2000, 500, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        const FolderItemPtr photo = WritePhoto(QStringLiteral("%1x%2.jpg").arg(c.width).arg(c.height), c.width, c.height);
        // Loading keeps the window's height less 150 for the preview.
        InterActiveWin& window = OpenAt(1440, c.previewHeight + 150);
        window.fLoadImage(photo, nullptr);
        ASSERT_TRUE(window.InterActivePic2);
        ASSERT_EQ(window.InterActivePic2->Width(), c.previewWidth);
        ASSERT_EQ(window.InterActivePic2->Height(), c.previewHeight);
        EXPECT_EQ(Canvas(window).width(), c.previewWidth);
        EXPECT_FALSE(Horizontal(window)->isVisible());
        EXPECT_FALSE(Vertical(window)->isVisible());
        // Turning to "0" sizes the preview by the same rule.
        window.get<QAbstractButton>("ROTBevel", 0)->click();
        EXPECT_EQ(Canvas(window).width(), c.previewWidth);
        EXPECT_FALSE(Horizontal(window)->isVisible());
        // A canvas one pixel narrower than the preview gets the bar.
        auto* canvas = window.get<QWidget>("Canvas1");
        // Narrowing the canvas to one pixel below the preview must bring the bar, and restoring
        // the width must hide it again.
        canvas->resize(c.previewWidth - 1, canvas->height());
        window.UpdateScale();
        EXPECT_TRUE(Horizontal(window)->isVisible());
        canvas->resize(c.previewWidth, canvas->height());
        window.UpdateScale();
        EXPECT_FALSE(Horizontal(window)->isVisible());
        // Closing the window lets the next case open a fresh one at its own height.
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

} // namespace
} // namespace test
