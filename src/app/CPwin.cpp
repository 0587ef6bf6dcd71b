#include "app/CPwin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>

void ShowPainted(QWidget& window)
{
    window.show();
    const QDeadlineTimer deadline(1000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(5);
    }
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The run that follows keeps the event loop busy: the window is painted before the first file.
void CPwin::Show()
{
    Forms::Window::Show();
    ShowPainted(*this);
}

void CPwin::SetMaximum(int maximum)
{
    get<QProgressBar>(QStringLiteral("ProgressBar1"))->setMaximum(maximum);
}

void CPwin::SetValue(int value)
{
    get<QProgressBar>(QStringLiteral("ProgressBar1"))->setValue(value);
}

void CPwin::SetText1(const QString& text)
{
    Forms::SetText(get<QLabel>(QStringLiteral("TextMsg1")), text);
}

void CPwin::SetText2(const QString& text)
{
    Forms::SetText(get<QLabel>(QStringLiteral("TextMsg2")), text);
}

// A folder run does not return to the event loop between files, so the window paints itself now.
// A window just shown is on the screen only once the window system has mapped and exposed it,
// which only event processing delivers; the user's clicks and keys stay queued until the run ends.
void CPwin::Refresh()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void CPwin::Hide()
{
    setVisible(false);
}
