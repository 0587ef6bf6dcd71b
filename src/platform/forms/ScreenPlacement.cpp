/*
 * Keeps top-level windows inside their screen's available area. KeptInside computes the corrected
 * frame, and KeepOnScreen applies it to a window in its normal state. KeepOnScreenOncePlaced
 * applies it at once if the window is already exposed. Otherwise it puts a one-shot PlacementWatch
 * on the platform window, found again by object name so that a second call adds none.
 * WaitUntilMaximized polls in a local loop until the frame fills the area or 1500 ms pass. All of
 * this follows g_keepOnScreen, or, while that is unset, whether the platform is not offscreen.
 */
#include "platform/forms/ScreenPlacement.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {

// How long a window manager is given to maximise a window.
constexpr int kMaximizeWaitMs = 1500;
// A maximised frame may fall short of the area by a border the window manager keeps.
constexpr int kMaximizedSlack = 8;

QRect AvailableArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    // No screen gives an empty area, which the functions here treat as nothing to keep to.
    return screen ? screen->availableGeometry() : QRect();
}

bool FillsArea(const QWidget* window)
{
    const QRect area = AvailableArea(window);
    const QSize frame = window->frameGeometry().size();
    // For an area of 1920x1040, a frame of at least 1912x1032 counts as filled; an empty area
    // counts as filled, so the wait ends at once.
    return area.isEmpty() || (frame.width() >= area.width() - kMaximizedSlack &&
                              frame.height() >= area.height() - kMaximizedSlack);
}

// Watches a window's platform window until it is first exposed, then keeps the window on screen.
class PlacementWatch : public QObject {
public:
    // Parented to the platform window, so the watch goes with it if that window is never exposed.
    explicit PlacementWatch(QWidget* window) : QObject(window->windowHandle()), m_window(window)
    {
        setObjectName(QStringLiteral("inkvanePlacementWatch"));
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window && m_window->windowHandle() == watched &&
            m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            KeepOnScreen(m_window);
            // Deleted later rather than at once, since this runs inside its own event filter.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

namespace {
std::optional<bool> g_keepOnScreen;
} // namespace

bool KeepWindowsOnScreen()
{
    return g_keepOnScreen.value_or(QGuiApplication::platformName() != QLatin1String("offscreen"));
}

void SetKeepWindowsOnScreen(bool on)
{
    g_keepOnScreen = on;
}

QRect KeptInside(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    // For a 1000x900 frame at (1500,100) in the area (0,0,1920,1040), the size stays, the left
    // edge clamps to 1919-1000+1 = 920, and the top stays 100.
    QRect kept(frame.topLeft(), QSize(std::min(frame.width(), available.width()),
                                       std::min(frame.height(), available.height())));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
    return kept;
}

void KeepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect frame = window->frameGeometry();
    const QRect kept = KeptInside(frame, AvailableArea(window));
    if (kept == frame)
        return;
    if (kept.size() != frame.size())
        window->resize(window->size() - (frame.size() - kept.size()));
    // A window's position is that of its frame.
    window->move(kept.topLeft());
}

void KeepOnScreenOncePlaced(QWidget* window)
{
    if (!KeepWindowsOnScreen() || !window || !window->isWindow() || !window->windowHandle())
        return;
    if (window->windowHandle()->findChild<QObject*>(QStringLiteral("inkvanePlacementWatch"),
                                                    Qt::FindDirectChildrenOnly))
        return;
    if (window->windowHandle()->isExposed()) {
        KeepOnScreen(window);
        return;
    }
    // The watch's parent owns it, and the watch deletes itself once the window is exposed.
    new PlacementWatch(window);
}

void WaitUntilMaximized(QWidget* window)
{
    if (!window || FillsArea(window))
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    const QPointer<QWidget> alive(window);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!alive || FillsArea(alive))
            loop.quit();
    });
    deadline.start(kMaximizeWaitMs);
    check.start(10);
    // User input is held back, so nobody acts on a window while it is still being maximised.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
