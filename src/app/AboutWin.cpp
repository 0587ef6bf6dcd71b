/*
 * Handles the about window's events. When the window opens it is placed on the first screen the
 * application lists, and an empty list throws inside CatchAll. The Close button and a mouse press
 * on the background both close the window, and each of the other two buttons opens a web page
 * through Links. Handlers binds the three button actions by name.
 */
#include "app/AboutWin.h"

#include "app/MenuLinks.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{

const QString kOpenFailed = QStringLiteral("Error in AboutOpen");

} // namespace

std::vector<Forms::Binding> About::Handlers()
{
    // Each name here must match a push button on the form that declares an Action event.
    return {FORMS_HANDLER(CloseButton1_Action), FORMS_HANDLER(IKVButton_Action), FORMS_HANDLER(ZWAButton_Action)};
}

QPoint About::Placement(const QRect& screen, const QSize& window)
{
    // For example, a screen 1080 pixels tall and content 296 pixels tall give 540 − 148 − 50 = 342
    // pixels from the screen's top.
    const int top = ToInt32((screen.height() / 2.0 - window.height() / 2.0) - 50);
    const int left = ToInt32(screen.width() / 2.0 - window.width() / 2.0);
    return screen.topLeft() + QPoint(left, top);
}

void About::Event_Open()
{
    CatchAll(kOpenFailed, [this] {
        // Always the first screen, wherever the mouse or the frontmost window is.
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.isEmpty())
            throw OutOfBoundsException();
        // The content's size is used, not the frame's size, so the centring ignores the title bar.
        const QPoint at = Placement(screens.first()->geometry(), Content()->size());
        // The position is the content area's, as the window's size is.
        setGeometry(QRect(at, size()));
    });
}

bool About::Event_MouseDown(int, int)
{
    close();
    return false;
}

void About::CloseButton1_Action(const Forms::Control&)
{
    close();
}

void About::IKVButton_Action(const Forms::Control&)
{
    Links::Open(Links::VendletPage());
}

void About::ZWAButton_Action(const Forms::Control&)
{
    Links::Open(Links::ZippetPage());
}
