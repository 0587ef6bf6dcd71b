/*
 * Checks the About window's texts, its placement on screen, and how it closes. The window comes
 * from Forms::Instance<About>, so the test gets it by type rather than by pointer. It is checked
 * against the pure placement rule About::Placement and also against the geometry the real window
 * takes. Closing goes through deferred deletion, so each closing test flushes DeferredDelete
 * before it asks Forms::Existing whether a window is still there.
 */
#include "ShellFixture.h"

#include "platform/forms/FormWidgets.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace
{

class AboutWinTest : public ShellFixture
{
  protected:
    // Forms::Instance returns the live About form; once the old one has been deleted, the next
    // call builds a new one.
    About& Window() { return Forms::Instance<About>(); }
};

TEST_F(AboutWinTest, Texts)
{
    About& about = Window();
    EXPECT_EQ(about.windowTitle(), "About Inkvane");
    EXPECT_EQ(about.Content()->size(), QSize(561, 296));
    // QString(38, ' ') supplies thirty-eight spaces between the name and the byline, and the
    // carriage returns are compared raw as Forms::Text returns them.
    EXPECT_EQ(Forms::Text(about.get<QLabel>("StaticTextx", 0)),
              "Inkvane" + QString(38, ' ') +
                  "By Tavrik Design\r\r   Inkvane allows you to quickly and easily add a watermark to an individual "
                  "image or to a folder of images.");
    EXPECT_EQ(Forms::Text(about.get<QGroupBox>("GroupBox1")), "Also From Tavrik Design");
    EXPECT_EQ(Forms::Text(about.get<QLabel>("StaticText1")), "Vendlet - Sell your products online (such as photos)");
    EXPECT_EQ(Forms::Text(about.get<QLabel>("StaticText4")), "Zippet Web Albums - Create custom web photo albums");
    for (const char* name : {"IKVButton", "ZWAButton"})
        EXPECT_EQ(Forms::Text(about.get<QPushButton>(name)), "View Website");
    EXPECT_EQ(Forms::Text(about.get<QPushButton>("CloseButton1")), "Close");
    ASSERT_NE(about.get<Forms::Canvas>("Canvas1")->Backdrop(), nullptr); // the product logo
    EXPECT_TRUE(about.isModal());
    // Without a close box the window can only go through the Close button or a press on its
    // background, which the later tests cover.
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AboutWinTest, PlacementOnTheMainScreen)
{
    // Each expected point centres the 561x296 form horizontally, with the half pixel dropped, and
    // sets it 50 above vertical centre. For 1920x1080 that gives 960-280.5 → 679 and 540-148-50 →
    // 342, and the screen's left edge is added for a second screen.
    const struct {
        QRect screen;
        QPoint expected;
    } cases[] = {
        {QRect(0, 0, 1440, 900), QPoint(439, 252)}, // 720 - 280.5, (450 - 148) - 50
        {QRect(0, 0, 1920, 1080), QPoint(679, 342)},
        {QRect(0, 0, 800, 390), QPoint(119, -3)}, // a screen under 396 high puts the top above it
        {QRect(1440, 0, 1280, 1024), QPoint(1440 + 359, 314)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        EXPECT_EQ(About::Placement(c.screen, QSize(561, 296)), c.expected);
    }

    // The window that is really shown must land where the rule puts it on the first screen.
    const QRect screen = QGuiApplication::screens().front()->geometry();
    EXPECT_EQ(Window().geometry().topLeft(), About::Placement(screen, QSize(561, 296)));
}

TEST_F(AboutWinTest, CloseButtonClosesAndTheNextRequestPlacesANewWindow)
{
    About* first = &Window();
    // The move to (3,3) means the later check can only pass if a new window was placed afresh.
    first->move(3, 3);
    QTest::mouseClick(first->get<QPushButton>("CloseButton1"), Qt::LeftButton);
    // Deletion is posted, so flushing DeferredDelete is what makes Forms::Existing report nullptr.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::Existing<About>(), nullptr);

    ASSERT_TRUE(Menu::Instance().Choose("AppleAboutMenu1"));
    const QRect screen = QGuiApplication::screens().front()->geometry();
    EXPECT_EQ(Window().geometry().topLeft(), About::Placement(screen, QSize(561, 296)));
}

TEST_F(AboutWinTest, APressOnTheBackgroundCloses)
{
    // The click lands on bare content, away from every control, and that alone closes the window.
    QTest::mouseClick(Window().Content(), Qt::LeftButton, {}, QPoint(300, 110));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::Existing<About>(), nullptr);
}

TEST_F(AboutWinTest, ProductButtonsOpenTheirPagesAndLeaveTheWindowOpen)
{
    QTest::mouseClick(Window().get<QPushButton>("IKVButton"), Qt::LeftButton);
    QTest::mouseClick(Window().get<QPushButton>("ZWAButton"), Qt::LeftButton);
    // Each click adds one URL to the recorded list in click order, and neither click closes the
    // window.
    EXPECT_EQ(opened, QList<QUrl>({Links::VendletPage(), Links::ZippetPage()}));
    EXPECT_EQ(opened.front().toString(), QStringLiteral(INKVANE_VENDLET_URL));
    EXPECT_TRUE(Window().isVisible());
    ASSERT_NE(Forms::Existing<About>(), nullptr);
}

} // namespace
