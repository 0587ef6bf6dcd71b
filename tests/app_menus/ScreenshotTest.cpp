// Pictures of the help and about windows and of the open menus, for a person to look at. Runs only
// when INKVANE_SCREENSHOT_DIR names a folder, under a real display:
//   INKVANE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
//       ./test_app_menus --gtest_filter='Screenshot*'
#include "ShellFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace
{

class Screenshot : public ShellFixture
{
  protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("INKVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "INKVANE_SCREENSHOT_DIR is not set";
        QDir().mkpath(folder);
        ShellFixture::SetUp();
    }
    void TearDown() override
    {
        if (!folder.isEmpty())
            ShellFixture::TearDown();
    }

    // The window with its frame, as the screen shows it.
    void Save(QWidget* window, const QString& name)
    {
        QTest::qWait(300);
        const QRect frame = window->frameGeometry();
        QScreen* screen = window->screen();
        const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(shot.save(folder + "/" + name + ".png"));
    }

    QString folder;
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
        EXPECT_TRUE(shot.save(folder + "/menu-" + menu->title().replace(' ', '-') + ".png"));
        menu->hide();
    }
}

} // namespace
