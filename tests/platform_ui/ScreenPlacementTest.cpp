// Keeping windows on the screen: the rule that moves a frame into the screen's usable area, and a
// window shown partly off the screen brought wholly onto it.
#include "platform/forms/Forms.h"
#include "platform/forms/ScreenPlacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ScreenPlacementTest, AFrameIsMovedInAndMadeNoLargerThanTheArea)
{
    const QRect area(0, 0, 1600, 1000);
    const struct {
        const char* what;
        QRect frame;
        QRect kept;
    } cases[] = {
        {"inside already", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"filling the area", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}},
        {"past the bottom right", {960, 535, 900, 700}, {700, 300, 900, 700}},
        {"past the top left", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"past the bottom only", {100, 900, 300, 200}, {100, 800, 300, 200}},
        {"wider than the area", {200, 100, 1800, 500}, {0, 100, 1600, 500}},
        {"larger than the area both ways", {10, 10, 2000, 1200}, {0, 0, 1600, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeptInside(c.frame, area), c.kept);
    }
    // An area that does not start at the origin (a panel on the left and at the top).
    EXPECT_EQ(KeptInside(QRect(0, 0, 300, 200), QRect(40, 30, 1024, 738)), QRect(40, 30, 300, 200));
    EXPECT_EQ(KeptInside(QRect(900, 700, 300, 200), QRect(40, 30, 1024, 738)), QRect(764, 568, 300, 200));
    // No area known: left as it is.
    EXPECT_EQ(KeptInside(QRect(5, 5, 10, 10), QRect()), QRect(5, 5, 10, 10));
}

class PlainWindow : public Forms::Window {
public:
    explicit PlainWindow(const Forms::FormDef& form) : Window(form) {}
};

TEST(ScreenPlacementTest, AWindowShownPartlyOffTheScreenIsBroughtOntoIt)
{
    // Off where nobody sees the screen, unless asked.
    EXPECT_FALSE(KeepWindowsOnScreen());
    SetKeepWindowsOnScreen(true);
    static const Forms::FormDef form{.window = {.title = "Placed", .width = 300, .height = 200, .visible = false}};
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        QPoint at;
        QSize size;
    } cases[] = {
        {"past the bottom right", area.bottomRight() - QPoint(100, 50), {300, 200}},
        {"larger than the screen", area.topLeft() + QPoint(20, 20), area.size() + QSize(200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<PlainWindow> window = new PlainWindow(form);
        window->Build();
        window->resize(c.size);
        window->move(c.at);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        window->close();
    }
    SetKeepWindowsOnScreen(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
