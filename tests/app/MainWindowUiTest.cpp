// The main window, driven by control name: its form, its toolbar, the update offer of its start-up
// timer, the interactive-mode box and its links.
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/AppLinks.h"
#include "app/MainWindow.h"
#include "app/Toolbar1.h"
#include "app/WindowLinks.h"
#include "batch/iphotowin.h"
#include "online/CheckUpdateWin.h"
#include "batch/FlowHooks.h"
#include "platform/forms/FormWidgets.h"
#include "settings/Prefs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class MainWindowTest : public test::AppUiTest {
protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        UseExistingSupportFolder();
        // The trailing space is kept; ShowsItsFormAsDesigned expects VersionText to show exactly
        // this string.
        App::CurrentVersionTVK = "1.0.2 ";
    }
    // The options file that TheInteractiveBoxFollowsThePreferenceAndStoresClicks expects to be
    // written only on a change.
    QString OptionsPath() const { return SupportPath() + "/ikv_options"; }

    // Fires the start-up timer now instead of two seconds after opening.
    void FireTimer1(MainWindow& main)
    {
        // The spy is attached before the restart so that the timeout is caught; interval 0 makes
        // it fire on the next turn of the event loop.
        QTimer* timer = main.get<QTimer>("Timer1");
        QSignalSpy fired(timer, &QTimer::timeout);
        timer->setInterval(0);
        timer->start();
        // An ASSERT in a helper leaves only the helper; the calling test still goes on after a
        // failure.
        ASSERT_TRUE(test::RunUntil([&] { return fired.count() > 0; }));
    }
};

// One control as Dump reports it; index tells apart the members of a control array, with
// Forms::kNoIndex for a single control.
struct Expected {
    const char* name;
    int index;
    QRect geometry;
    const char* text;
    const char* helpTag;
};

TEST_F(MainWindowTest, ShowsItsFormAsDesigned)
{
    MainWindow& main = OpenMainWindow();
    EXPECT_EQ(main.windowTitle(), "Inkvane by Tavrik Design");
    // Content() is measured rather than the whole window, because the toolbar lies outside the
    // content.
    EXPECT_EQ(main.Content()->size(), QSize(623, 450));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(main.minimumSize(), main.maximumSize()); // not resizable
    EXPECT_TRUE(main.isVisible());

    // StaticTextx is a control array with members 1, 2, 3 and 6; the absent members 0, 4 and 5 are
    // checked below. Texts and help tags, with their trailing "\r", are compared exactly.
    const Expected controls[] = {
        {"Canvas1", Forms::kNoIndex, {495, 14, 128, 128}, "", ""},
        {"StaticTextx", 3, {22, 106, 143, 20}, "Watermark Settings", ""},
        {"StaticTextx", 2, {20, 44, 463, 60},
         "Inkvane lets you apply a watermark easily to a single image or a folder of images. You can drop images "
         "or folders on the icon or in this window the images will be given the configured watermark.",
         ""},
        {"StaticTextx", 1, {72, 14, 53, 20}, "Version:", ""},
        {"VersionText", Forms::kNoIndex, {137, 14, 149, 20}, "1.0.2 ", ""},
        {"BevelButton2", Forms::kNoIndex, {28, 159, 554, 172}, "", "Watermark an image and make a new file\r"},
        {"ConfigButton", Forms::kNoIndex, {162, 105, 160, 22}, "Configure",
         "This is the 1st step. Configure how you want your watermark to look."},
        {"InteractiveBox", Forms::kNoIndex, {22, 354, 570, 20},
         "Enable Interactive Mode - preview/modify before watermarking",
         "Enable the interactive mode so that you can preview the image with watermark before you apply the "
         "watermark"},
        {"StaticTextx", 6, {22, 414, 295, 20}, "* See preferences for more options\r", ""},
        {"Label1", Forms::kNoIndex, {424, 414, 179, 20}, "Watermark Configurations", ""},
        {"PushButton1", Forms::kNoIndex, {371, 106, 106, 20}, "Easy Setup", ""},
    };
    const std::vector<Forms::ControlInfo> dump = main.Dump();
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.name);
        // The match is on name and index together, since names repeat across the StaticTextx
        // array.
        auto it = std::find_if(dump.begin(), dump.end(), [&](const Forms::ControlInfo& info) {
            return info.name == QLatin1String(e.name) && info.index == e.index;
        });
        ASSERT_NE(it, dump.end());
        EXPECT_EQ(it->geometry, e.geometry);
        EXPECT_EQ(it->text, QString::fromUtf8(e.text));
        EXPECT_EQ(it->helpTag, QString::fromUtf8(e.helpTag));
        EXPECT_TRUE(it->visible);
    }
    EXPECT_FALSE(main.has("StaticTextx", 0));
    EXPECT_FALSE(main.has("StaticTextx", 4));
    EXPECT_FALSE(main.has("StaticTextx", 5));
    auto* drop = main.get<QToolButton>("BevelButton2");
    EXPECT_FALSE(drop->icon().isNull());
    // The drop button shows only its icon, no caption.
    EXPECT_EQ(drop->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(main.get<Forms::Canvas>("Canvas1")->Backdrop());
}

TEST_F(MainWindowTest, TheToolbarHoldsItsItemsAndWindowsStillToComeAreDisabled)
{
    MainWindow& main = OpenMainWindow();
    auto* toolbar = main.get<Toolbar1>("Toolbar11");
    // It lies in the window's tool bar area, above the form's content.
    EXPECT_LE(toolbar->geometry().bottom(), main.Content()->geometry().top());

    struct Item {
        const char* name;
        const char* caption;
        const char* helpTag;
    };
    const Item items[] = {
        {"ToolItemNew", "New", "Create a new watermark"},
        {"ToolItemSave", "Save", "Save your watermark"},
        {"ToolItemLoad", "Load", "Load a watermark"},
        {"ToolItemImport", "iPhoto Import", "Import from iPhoto"},
        {"ToolItemPref", "Preferences", "Open preferences"},
        {"ToolItemConfig", "Configure", "Configure your watermark"},
        {"ToolItem6", "Untitled", ""},
        {"ToolItemHelp", "Help", "Open Help"},
    };
    // The toolbar holds eight items in this order.
    ASSERT_EQ(toolbar->Items().size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(items[i].name);
        QAction* action = toolbar->Items()[i];
        EXPECT_EQ(action->objectName(), items[i].name);
        EXPECT_EQ(action->text(), items[i].caption);
        // Item 6, "Untitled", has no help tag; its tooltip, icon and enabled state are not
        // checked.
        if (i != 6) {
            EXPECT_EQ(action->toolTip(), items[i].helpTag);
            EXPECT_FALSE(action->icon().isNull());
            // No link is set in this test; EachLinkedItemOpensItsWindow sets them, and the same
            // items then open their windows.
            EXPECT_FALSE(action->isEnabled());
        }
    }
    EXPECT_FALSE(main.get<QPushButton>("ConfigButton")->isEnabled());
    EXPECT_FALSE(main.get<QPushButton>("PushButton1")->isEnabled());
}

TEST_F(MainWindowTest, EachLinkedItemOpensItsWindow)
{
    QStringList opened;
    // Each link appends its label; `what` is captured by value, while `opened` is captured by
    // reference.
    auto link = [&](const char* what) { return [&opened, what] { opened << what; }; };
    AppLinks::ShowSavedSetupSaveModal = link("save modal");
    AppLinks::ShowSavedSetupSaveLoadSaved = link("save and load saved");
    AppLinks::ShowSavedSetupLoadModal = link("load modal");
    AppLinks::ShowImportWindow = link("import");
    AppLinks::ShowOptionsWindowModal = link("options modal");
    AppLinks::ShowOptionsWindow = link("options");
    AppLinks::ShowHelpWindow = link("help");
    AppLinks::ShowSimpleSetup = link("wizard");
    AppLinks::ShowSourceChooserModal = link("chooser");
    FlowHooks::ShowEditor = link("editor");
    MainWindow& main = OpenMainWindow();

    auto* toolbar = main.get<Toolbar1>("Toolbar11");
    for (QAction* item : toolbar->Items())
        item->trigger();
    // Eight items give seven labels: New, Save, Load, Import, Preferences, Configure and Help each
    // open one, and "Untitled" opens nothing.
    EXPECT_EQ(opened, QStringList({"save modal", "save and load saved", "load modal", "import", "options modal",
                                   "editor", "help"}));

    opened.clear();
    main.get<QPushButton>("ConfigButton")->click();
    main.get<QPushButton>("PushButton1")->click();
    main.get<QToolButton>("BevelButton2")->click();
    // ConfigButton opens the editor, PushButton1 the wizard, BevelButton2 the source chooser.
    EXPECT_EQ(opened, QStringList({"editor", "wizard", "chooser"}));

    // Return pushes Configure.
    opened.clear();
    QTest::keyClick(&main, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({"editor"}));

    // A click on any of the four labels opens the options window (press and release both do);
    // the version text itself does nothing.
    for (int index : {1, 2, 3, 6}) {
        opened.clear();
        QTest::mouseClick(main.control("StaticTextx", index).widget(), Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(opened, QStringList({"options", "options"})) << index;
    }
    opened.clear();
    QTest::mouseClick(main.control("VersionText").widget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(MainWindowTest, TheImportWindowIsPlacedAtTheMainWindowsContentCorner)
{
    // The wiring start-up installs: the corner of the content, which the import window takes for
    // its own content, so that its title bar stays where the main window's is.
    App::InstallWindowLinks();
    MainWindow& main = OpenMainWindow();
    // move() places the window frame, whereas geometry().topLeft() is the corner of the client
    // area; that corner is what the hook must return.
    main.move(140, 96);
    const std::optional<QPoint> corner = iphotowin::MainWindowTopLeft();
    iphotowin::MainWindowTopLeft = nullptr;
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, main.geometry().topLeft());
}

TEST_F(MainWindowTest, TheSetupsLinkOpensTheSetupFolder)
{
    QStringList launched;
    // The hook records the folder in place of opening it in the desktop's file manager.
    FlowHooks::Launch = [&](const FolderItemPtr& item) { launched << item->AbsolutePath(); };
    MainWindow& main = OpenMainWindow();
    QTest::mouseClick(main.control("Label1").widget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(launched, QStringList({SupportPath() + "/watermark"}));

    // With no support folder set, the link reports an error and launches nothing.
    Prefs::appStoreFolder = nullptr;
    QTest::mouseClick(main.control("Label1").widget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(m_messages.Messages(), QStringList({"Error in show watermark configs"}));
}

TEST_F(MainWindowTest, TheUpdateOfferDependsOnTheFirstLineOfTheFlagFile)
{
    struct Case {
        const char* label;
        std::optional<QByteArray> content; // nothing: no file
        bool prompt;
    };
    // Only a first line that is exactly "0" stops the offer: "0" and "0\r\nmore" stop it, while "
    // 0", "00", "0 " with a blank after it, an empty file and a missing file all prompt.
    const Case cases[] = {
        {"missing", std::nullopt, true}, {"empty", "", true},          {"blank before", " 0", true},
        {"two zeros", "00", true},       {"blank after", "0 \n", true}, {"zero", "0", false},
        {"zero line", "0\r\nmore", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int prompts = 0;
        AppLinks::ShowUpdatePrompt = [&] { ++prompts; };
        // The file is removed first in every case, so "missing" really has no file and each case
        // starts clean.
        QFile::remove(SupportPath() + "/AutoUpdate");
        if (c.content)
            test::WriteFile(SupportPath() + "/AutoUpdate", *c.content);
        MainWindow& main = OpenMainWindow();
        FireTimer1(main);
        EXPECT_EQ(prompts, c.prompt ? 1 : 0);
        // The timer is single-shot, so it is idle after firing once.
        EXPECT_FALSE(main.get<QTimer>("Timer1")->isActive());
        test::CloseSharedWindows();
        // The discarded window goes before the next one is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(MainWindowTest, AnUnreadableFlagFileIsReportedWithoutAnOffer)
{
    int prompts = 0;
    AppLinks::ShowUpdatePrompt = [&] { ++prompts; };
    // A directory at the flag file's path cannot be read as a file; the timer reports "error in
    // timer1" and shows no prompt.
    ASSERT_TRUE(QDir().mkpath(SupportPath() + "/AutoUpdate"));
    MainWindow& main = OpenMainWindow();
    FireTimer1(main);
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(m_messages.Messages(), QStringList({"error in timer1"}));
}

TEST_F(MainWindowTest, ACommandLineRunIsOfferedNoUpdate)
{
    int prompts = 0;
    AppLinks::ShowUpdatePrompt = [&] { ++prompts; };
    // Asking for a run is enough, whether or not it could start.
    App::CommandLineArguments = {"inkvane", "-f", TempPath("in"), "-o", TempPath("out")};
    MainWindow& main = OpenMainWindow();
    FireTimer1(main);
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(main.get<QTimer>("Timer1")->isActive());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(MainWindowTest, TheTimerShowsTheUpdatePromptUntilItsBoxIsTickedAndSkipped)
{
    // The links start-up installs: the real prompt.
    App::InstallWindowLinks();
    MainWindow& main = OpenMainWindow();
    FireTimer1(main);
    CheckUpdateWin* prompt = Forms::Existing<CheckUpdateWin>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    prompt->get<QCheckBox>("CheckBox1")->setChecked(true);
    prompt->get<QPushButton>("SkipButton")->click();
    EXPECT_EQ(Forms::Existing<CheckUpdateWin>(), nullptr);
    // A ticked box with Skip writes "0\n"; its first line is "0", so the second opening below
    // shows no prompt, as in the "zero" case.
    EXPECT_EQ(test::ReadFile(SupportPath() + "/AutoUpdate"), "0\n");

    // The first window is closed before a new main window is opened.
    test::CloseSharedWindows();
    FireTimer1(OpenMainWindow());
    EXPECT_EQ(Forms::Existing<CheckUpdateWin>(), nullptr);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(MainWindowTest, OpeningStartsTheOfferTimerOnce)
{
    MainWindow& main = OpenMainWindow();
    QTimer* timer = main.get<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // The offer timer waits 2000 ms, runs once and is started on opening, while the quit timer
    // stays idle.
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_FALSE(main.QuitTimer()->isActive());
}

TEST_F(MainWindowTest, TheInteractiveBoxFollowsThePreferenceAndStoresClicks)
{
    // The form ticks the box; without options it opens cleared and nothing is written.
    MainWindow& main = OpenMainWindow();
    EXPECT_FALSE(main.InteractiveBox()->isChecked());
    // Opening applies the stored preference without writing the options file.
    EXPECT_FALSE(QFileInfo::exists(OptionsPath()));

    QTest::mouseClick(main.InteractiveBox(), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(main.InteractiveBox()->isChecked());
    EXPECT_TRUE(Prefs::InteractiveMode);
    const QByteArray options = test::ReadFile(OptionsPath());
    // The written file holds twenty closing tags, so a change to the set of stored options changes
    // this count.
    EXPECT_EQ(options.count("</"), 20);
    EXPECT_TRUE(options.contains("<interactivemode>true</interactivemode>"));

    // setChecked without a click is stored too.
    main.InteractiveBox()->setChecked(false);
    EXPECT_FALSE(Prefs::InteractiveMode);
    EXPECT_TRUE(test::ReadFile(OptionsPath()).contains("<interactivemode>false</interactivemode>"));
}

TEST_F(MainWindowTest, AStoredInteractiveModeTicksTheBoxWithoutWriting)
{
    Prefs::InteractiveMode = true;
    MainWindow& main = OpenMainWindow();
    EXPECT_TRUE(main.InteractiveBox()->isChecked());
    EXPECT_FALSE(QFileInfo::exists(OptionsPath()));
}

TEST_F(MainWindowTest, ClosingTheWindowQuitsWithTheExitStatus)
{
    // Each pass opens a window and posts its close with a zero-delay timer, so the close runs
    // inside exec(); exec() then returns the status set for that pass.
    for (int status : {0, 1}) {
        App::ExitStatus = status;
        MainWindow& main = OpenMainWindow();
        QTimer::singleShot(0, &main, [&main] { main.close(); });
        EXPECT_EQ(QApplication::exec(), status);
    }
}

TEST_F(MainWindowTest, TheQuitTimerQuits)
{
    App::ExitStatus = 1;
    MainWindow& main = OpenMainWindow();
    // The quit timer is restarted at 0 ms as a single shot, so exec() ends at once and returns
    // ExitStatus 1.
    main.QuitTimer()->setInterval(0);
    main.QuitTimer()->setSingleShot(true);
    main.QuitTimer()->start();
    EXPECT_EQ(QApplication::exec(), 1);
}

TEST_F(MainWindowTest, SavingTheSetupUnderAChosenNameRetitlesTheWindow)
{
    MainWindow& main = OpenMainWindow();
    ASSERT_TRUE(QDir().mkpath(SupportPath() + "/watermark"));

    // A cancelled save dialog changes nothing.
    App::PrefsSaveAllXML();
    EXPECT_EQ(main.windowTitle(), "Inkvane by Tavrik Design");

    m_dialogs->fileAnswers.push_back(SupportPath() + "/watermark/Portrait.ikvss");
    App::PrefsSaveAllXML();
    // The new title uses the chosen file's name with its extension.
    EXPECT_EQ(main.windowTitle(), "Inkvane - Portrait.ikvss");
    EXPECT_TRUE(QFileInfo(SupportPath() + "/watermark/Portrait.ikvss").isFile());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
}

TEST_F(MainWindowTest, TheMenuBarIsInstalledBeforeTheForm)
{
    int installed = 0;
    // The menu bar is installed while the form has no Canvas1 yet, that is before its controls are
    // built, and exactly once per opening.
    AppLinks::InstallMenuBar = [&](Forms::Window& window) {
        ++installed;
        EXPECT_FALSE(window.has("Canvas1"));
    };
    OpenMainWindow();
    EXPECT_EQ(installed, 1);
}

} // namespace
