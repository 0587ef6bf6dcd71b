// Pictures of the help and about windows and of the open menus, for a person to look at
// (scripts/screenshots.sh).
#include "ShellFixture.h"
#include "common/Screenshots.h"

#include "app/CPwin.h"
#include "app/MainWindow.h"
#include "batch/SelectWindow.h"
#include "batch/iphotowin.h"
#include "editor/watermark.h"
#include "interactive/InterActiveWin.h"
#include "online/CheckUpdateWin.h"
#include "online/FeedbackWin.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupWin.h"
#include "wizard/BasicModeWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace
{

class Screenshot : public test::ScreenshotFixture<ShellFixture>
{
  protected:
    // The window with its frame, as the screen shows it.
    static void Save(QWidget* window, const QString& name) { test::GrabWindow(window, name, 300); }
};

TEST_F(Screenshot, HelpWindow)
{
    HelpWin& help = Forms::Instance<HelpWin>();
    Activate(&help);
    Save(&help, "help-open");
    // Selecting top-level items 1 and 5, the second and sixth topics, changes the page between
    // shots; topLevelItem returns null past the last item.
    help.get<QTreeWidget>("TopicsBox")->setCurrentItem(help.get<QTreeWidget>("TopicsBox")->topLevelItem(1));
    Save(&help, "help-configure");
    help.get<QTreeWidget>("TopicsBox")->setCurrentItem(help.get<QTreeWidget>("TopicsBox")->topLevelItem(5));
    Save(&help, "help-save");
}

TEST_F(Screenshot, AboutWindow)
{
    About& about = Forms::Instance<About>();
    Activate(&about);
    Save(&about, "about");
}

TEST_F(Screenshot, OpenMenus)
{
    QWidget host;
    host.resize(700, 420);
    QMenuBar* bar = Menu::Instance().MakeBar(&host);
    // The host is a plain QWidget with no layout, so the bar is placed by hand across the top, 700
    // wide and as tall as it asks to be.
    bar->setGeometry(0, 0, 700, bar->sizeHint().height());
    Activate(&host);
    for (QMenu* menu : Menu::Instance().Menus()) {
        // Each menu opens just under the bar, at the left edge of its own title, mapped to screen
        // coordinates because popup takes a global position.
        menu->popup(host.mapToGlobal(QPoint(bar->actionGeometry(menu->menuAction()).left(), bar->height())));
        QTest::qWait(300);
        // The open menu is a separate top-level popup, so the grab covers the union of the host's
        // frame and the menu. For example, a frame from 100,100 to 800,550 and a menu reaching
        // down to y 700 give an area from 100,100 to 800,700.
        const QRect area = host.frameGeometry().united(menu->geometry());
        const QPixmap shot = host.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        // Spaces in the title become dashes, so a menu titled "Saved Setups" is saved as
        // menu-Saved-Setups.png.
        EXPECT_TRUE(shot.save(m_folder + "/menu-" + menu->title().replace(' ', '-') + ".png"));
        // Hidden before the next menu opens, so each picture shows only one open menu.
        menu->hide();
    }
}

// Each window the main window's buttons and menus open, shown where the window manager places it:
// its whole frame lies on the screen's usable area. Run on 1600 x 1000 and on 1024 x 768.
template <class W> void ExpectOnScreen(const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    W& window = Forms::Instance<W>();
    window.Show();
    // Gives the window manager time to place and frame the window, so frameGeometry reports where
    // it really stands.
    QTest::qWait(600);
    // The available area leaves out the space that docks and panels take, so a window that lies
    // under one fails.
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << area.width() << "x" << area.height();
    // The file name carries the usable size, for example placed-main-1600x1000, so runs on the two
    // screen sizes do not overwrite each other's pictures.
    test::GrabScreen(QStringLiteral("placed-%1-%2x%3").arg(name).arg(area.width()).arg(area.height()), 0);
    window.close();
    QTest::qWait(100);
}

TEST_F(Screenshot, EveryWindowLiesOnTheScreen)
{
    ExpectOnScreen<MainWindow>("main");
    ExpectOnScreen<watermark>("editor");
    ExpectOnScreen<BasicModeWindow>("wizard");
    ExpectOnScreen<OptionsWindow>("options");
    ExpectOnScreen<SavedSetupWin>("setups");
    ExpectOnScreen<SelectWindow>("select");
    ExpectOnScreen<iphotowin>("library");
    ExpectOnScreen<CPwin>("progress");
    ExpectOnScreen<HelpWin>("help");
    ExpectOnScreen<About>("about");
    ExpectOnScreen<FeedbackWin>("feedback");
    ExpectOnScreen<CheckUpdateWin>("update");
    ExpectOnScreen<InterActiveWin>("interactive");
}

} // namespace
