#pragma once
// What the menu, help and about tests share: the addresses handed to the desktop are recorded
// instead of opened, the windows the commands reach are recorded stand-ins, and every window a
// test opened is gone before the next test.
#include "app/AboutWin.h"
#include "app/HelpWin.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "app/MenuLinks.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>

class ShellFixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Wires the windows of later parts of the program to stand-ins that record their names in `calls`.
    void WireStandIns();
    // Shows a window, makes it the active one and waits until it is, so keys reach it.
    static void Activate(QWidget* window);
    // Closes the shared windows the menus open and lets Qt delete them.
    static void CloseWindows();

    // Runs `act`, which should show a window of class W modally: while it waits, `inspect` sees the
    // window, which is then closed. True when the window was up and modal, and `act` returned only
    // once it had closed.
    template <class W>
    static bool RanModally(const std::function<void()>& act, const std::function<void(W&)>& inspect = {})
    {
        bool modal = false;
        QObject scope; // a timer still pending when `act` returns does not outlive this call
        QTimer::singleShot(0, &scope, [&] {
            W* window = Forms::Existing<W>();
            if (!window)
                return;
            modal = window->isVisible() && QApplication::activeModalWidget() == window;
            if (inspect)
                inspect(*window);
            window->close();
        });
        act();
        return modal && !Forms::Existing<W>();
    }

    QStringList calls;
    QList<QUrl> opened;
    test::MessageRecorder messages;
};
