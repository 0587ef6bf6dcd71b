// Pictures of the help and about windows and of the open menus, for a person to look at
// (scripts/screenshots.sh).
#include "ShellFixture.h"
#include "common/Screenshots.h"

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
    bar->setGeometry(0, 0, 700, bar->sizeHint().height());
    Activate(&host);
    for (QMenu* menu : Menu::Instance().Menus()) {
        menu->popup(host.mapToGlobal(QPoint(bar->actionGeometry(menu->menuAction()).left(), bar->height())));
        QTest::qWait(300);
        const QRect area = host.frameGeometry().united(menu->geometry());
        const QPixmap shot = host.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(shot.save(m_folder + "/menu-" + menu->title().replace(' ', '-') + ".png"));
        menu->hide();
    }
}

} // namespace
