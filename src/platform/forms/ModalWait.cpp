/*
 * Bounds every modal wait by whether its window ever gets exposed on screen. WaitUntilExposed
 * spins a local event loop that ends when the window hides (through QuitOnHide), when
 * ExposeLimit() runs out, or when a 10 ms poll finds the window exposed, hidden or destroyed.
 * RunModal shows the dialog and first makes that wait. Only after it succeeds does RunModal run a
 * second loop, which lasts until the dialog finishes, is destroyed or hides. The limit is one
 * file-wide setting, read afresh on each wait.
 */
#include "platform/forms/ModalWait.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace Forms {
namespace {

constexpr std::chrono::milliseconds kUsualExposeLimit{5000};
// How often the wait looks at the window: short beside any wait a person notices.
constexpr std::chrono::milliseconds kLookEvery{10};

// Shared by every wait; only SetExposeLimit changes it.
std::chrono::milliseconds g_exposeLimit = kUsualExposeLimit;

bool Exposed(const QWidget* window)
{
    // A widget not yet given a platform window has no handle and counts as not exposed.
    const QWindow* handle = window->windowHandle();
    return handle && handle->isExposed();
}

// Ends a loop as soon as the watched window hides (closed, or hidden by a handler), before
// anything else runs in that loop.
class QuitOnHide : public QObject {
public:
    explicit QuitOnHide(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // False, so the hide still reaches the window itself.
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

std::chrono::milliseconds ExposeLimit()
{
    return g_exposeLimit;
}

void SetExposeLimit(std::chrono::milliseconds limit)
{
    // For example, SetExposeLimit(0ms) or a negative limit gives back 5000 ms.
    g_exposeLimit = limit > std::chrono::milliseconds::zero() ? limit : kUsualExposeLimit;
}

bool WaitUntilExposed(QWidget* window)
{
    // Guarded so that the window's deletion during the loop is seen, rather than the loop touching
    // a dead widget.
    const QPointer<QWidget> alive(window);
    if (!alive || !alive->isVisible())
        return false;
    if (Exposed(alive))
        return true;
    QEventLoop loop;
    QuitOnHide onHide(loop);
    alive->installEventFilter(&onHide);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!alive || !alive->isVisible() || Exposed(alive))
            loop.quit();
    });
    deadline.start(ExposeLimit());
    look.start(kLookEvery);
    loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return false;
    // The filter is removed only while the window still exists.
    alive->removeEventFilter(&onHide);
    // A hide or the deadline also ends the loop, so exposure is checked once more here.
    return alive->isVisible() && Exposed(alive);
}

void ReportNeverShown(const QWidget* window)
{
    const QString title = window ? window->windowTitle() : QString();
    QTextStream err(stderr);
    // The limit is printed in seconds; for example, 5000 ms prints as 5.
    err << QStringLiteral("The window \"%1\" did not appear on the screen within %2 seconds; it was closed as if "
                          "cancelled.")
               .arg(title)
               .arg(double(ExposeLimit().count()) / 1000.0)
        << Qt::endl;
}

int RunModal(QDialog& dialog)
{
    const QPointer<QDialog> alive(&dialog);
    if (dialog.windowModality() == Qt::NonModal)
        dialog.setWindowModality(Qt::ApplicationModal);
    // Preset so that a dialog closed without an answer, or given up on, reports rejection.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!WaitUntilExposed(&dialog)) {
        if (!alive)
            return QDialog::Rejected;
        // Still visible means the deadline ran out while the dialog stayed up; it is rejected and
        // hidden so it does not linger unanswered.
        if (dialog.isVisible()) {
            ReportNeverShown(&dialog);
            dialog.reject();
            dialog.hide();
        }
        return dialog.result();
    }
    QEventLoop loop;
    QuitOnHide onHide(loop);
    dialog.installEventFilter(&onHide);
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop is entered only while the dialog is visible: a hidden one would send no further
    // Hide to end it.
    if (dialog.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return QDialog::Rejected;
    dialog.removeEventFilter(&onHide);
    return dialog.result();
}

} // namespace Forms
