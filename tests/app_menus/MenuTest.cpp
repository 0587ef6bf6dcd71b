/*
 * Checks the shared menu bar: how it is built from the table of items, how items are found and
 * bound by name, what each command opens, and how the command keys behave in different windows.
 * The fixture records handler activity in calls and opened URLs in opened; tests clear or read
 * them around each trigger. FieldsWindow gives a plain window with a text field and a text area,
 * with or without the bar, for the key tests. Several tests replace global hooks (AppLinks,
 * MenuWindows, App::WMfilePath, Online::ServerAddress), and those that set them put them back
 * before they end so later tests start from the fixture's wiring.
 */
#include "ShellFixture.h"

#include "app/App.h"
#include "app/AppLinks.h"
#include "batch/iphotowin.h"
#include "common/TestServer.h"
#include "online/FeedbackWin.h"
#include "online/OnlineServer.h"
#include "online/UpdateProjectWin.h"
#include "platform/forms/Forms.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace
{

// The menu bar as the user sees it, with every command window wired.
struct ItemRow {
    // menu is the title of the menu the item belongs to, and it must match the bar's top-level
    // text.
    const char* menu;
    const char* name;
    // text is compared against QAction::text, including any '&' mnemonic marker.
    const char* text; // "-": a separator
    // shortcut is in QKeySequence::PortableText form, and an empty string means the item has no
    // key.
    const char* shortcut;
    bool enabled;
};

// Row order is the order the items must appear in, menu by menu, and the table also gives each
// item's starting enabled state.
const ItemRow kItems[] = {
    {"File", "FileNewMenu1", "&New Setup", "Ctrl+N", true},
    {"File", "FileSaveMenu1", "&Save Setup", "Ctrl+S", true},
    {"File", "FileLoadMenu1", "&Load Setup", "Ctrl+L", true},
    {"File", "UntitledSeparator0", "-", "", false},
    {"File", "iphotomenuItem", "iPhoto Import", "", true},
    {"File", "UntitledMenu6", "-", "", false},
    {"File", "FileQuitMenu1", "Quit", "Ctrl+Q", true},
    {"Edit", "EditUndoMenu1", "Undo", "Ctrl+Z", false},
    {"Edit", "UntitledMenu4", "-", "", false},
    {"Edit", "EditCut", "Cut", "Ctrl+X", false},
    {"Edit", "EditCopy", "&Copy", "Ctrl+C", false},
    {"Edit", "EditPaste", "Paste", "Ctrl+V", false},
    {"Edit", "EditClear", "Clear", "", false},
    {"Edit", "EditSelectAll", "Select All", "Ctrl+A", false},
    {"Edit", "UntitledSeparator", "-", "", false},
    {"Edit", "PreferencesMenu", "Preferences", "Ctrl+,", true},
    {"Tavrik Design", "TVKHome", "Visit us Online", "", true},
    {"Tavrik Design", "TVKSupport", "Online Support", "", true},
    {"Tavrik Design", "TVKDownloads", "Updates and Downloads", "", true},
    {"Help", "HelpBuiltinHelp", "Built in Help", "Ctrl+?", true},
    {"Help", "UntitledMenu2", "-", "", false},
    {"Help", "HelpRequestNewFeature", "Request New Feature", "", true},
    {"Help", "HelpSubmitaBug", "Submit Bug", "", true},
    {"Help", "HelpSendComment", "Send Comment", "", true},
    {"Help", "UntitledMenu1", "-", "", false},
    {"Help", "HelpCheckforupdates", "Check for Updates", "", true},
    {"Help", "AppleAboutMenu1", "About Inkvane...", "", true},
};

// Keeps only the scheme and host of the configured web URL and drops any path, so the expected
// addresses of the three web items can be built on it.
QString SiteHome()
{
    const QUrl setting(QStringLiteral(INKVANE_WEB_URL));
    return setting.scheme() + "://" + setting.host();
}

// A window of the program with a text field and a text area, as the windows with forms are.
const Forms::FormDef& FieldsForm()
{
    // A function-local static builds the definition once and returns the same object to every
    // FieldsWindow.
    static const Forms::FormDef form{
        .window = {.title = "Fields", .width = 300, .height = 200},
        .controls = {
            {.kind = Forms::Kind::TextField, .name = "Field", .left = 10, .top = 10, .width = 200, .height = 22},
            {.kind = Forms::Kind::TextArea, .name = "Area", .left = 10, .top = 40, .width = 200, .height = 100},
        }};
    return form;
}

class FieldsWindow : public Forms::Window
{
  public:
    FieldsWindow() : Forms::Window(FieldsForm()) {}
};

class MenuTest : public ShellFixture
{
  protected:
    void TearDown() override
    {
        // Deleting nullptr does nothing, so tests that never opened the window are unaffected. The
        // window goes before the base class's own teardown.
        delete fields;
        ShellFixture::TearDown();
    }

    // A window of the program with the menu bar installed, active, its text field focused.
    QLineEdit* OpenFieldsWindow(bool withBar)
    {
        fields = new FieldsWindow();
        // Build runs before the optional Install here, while the links test installs first. Both
        // orders leave a 300x200 content area.
        fields->Build();
        if (withBar)
            Menu::Install(*fields);
        // The window is activated before focus is set, so the key clicks that follow go to the
        // field in the active window.
        Activate(fields);
        auto* field = fields->get<QLineEdit>("Field");
        field->setFocus();
        return field;
    }

    // Lookup is by object name without regard to case, and an unknown name gives nullptr.
    QAction* Item(const char* name) { return Menu::Instance().Item(QString::fromLatin1(name)); }

    FieldsWindow* fields = nullptr;
};

TEST_F(MenuTest, BuiltMenusFollowTheTable)
{
    QWidget host;
    // The bar needs a host widget as its parent, and the local QWidget on the stack owns it for
    // the rest of the test.
    QMenuBar* bar = Menu::Instance().MakeBar(&host);
    QStringList menus;
    for (QAction* action : bar->actions())
        menus << action->text();
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Tavrik Design", "Help"}));
    EXPECT_EQ(Menu::Instance().SubMenu("FileMenu1")->title(), "File");
    EXPECT_EQ(Menu::Instance().SubMenu("UntitledMenu3")->title(), "Edit");
    EXPECT_EQ(Menu::Instance().SubMenu("TVKMenu1")->title(), "Tavrik Design");
    EXPECT_EQ(Menu::Instance().SubMenu("UntitledMenu0")->title(), "Help");

    // Every item in its menu, in table order.
    QStringList built, expected;
    // Each item is listed as its menu's title, a slash and the item's object name, so a wrong menu
    // or a wrong order both show up in one comparison.
    for (QAction* menuAction : bar->actions()) {
        for (QAction* item : menuAction->menu()->actions())
            built << menuAction->text() + "/" + item->objectName();
    }
    for (const ItemRow& row : kItems)
        expected << QString::fromLatin1(row.menu) + "/" + row.name;
    EXPECT_EQ(built, expected);

    for (const ItemRow& row : kItems) {
        SCOPED_TRACE(row.name);
        QAction* item = Item(row.name);
        ASSERT_NE(item, nullptr);
        // Separator rows are only checked to be separators; their text, key and enabled state are
        // not compared.
        if (QLatin1String(row.text) == QLatin1String("-")) {
            EXPECT_TRUE(item->isSeparator());
            continue;
        }
        EXPECT_FALSE(item->isSeparator());
        EXPECT_EQ(item->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(item->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(row.shortcut));
        EXPECT_EQ(item->isEnabled(), row.enabled);
    }
}

TEST_F(MenuTest, ItemsAreFoundWithoutRegardToCase)
{
    EXPECT_EQ(Item("filenewmenu1"), Item("FileNewMenu1"));
    EXPECT_EQ(Item("FILESAVEMENU1"), Item("FileSaveMenu1"));
    EXPECT_EQ(Item("NoSuchItem"), nullptr);
}

TEST_F(MenuTest, WebAndLaterWindowCommands)
{
    const struct {
        const char* item;
        QString call; // the stand-in window shown, or the address opened
    } commands[] = {
        {"HelpRequestNewFeature", "FeedbackWin -1"},
        {"HelpSubmitaBug", "FeedbackWin 1"},
        {"HelpSendComment", "FeedbackWin 2"},
        {"HelpCheckforupdates", "UpdateProjectWin check"},
        {"TVKHome", SiteHome()},
        {"TVKSupport", SiteHome() + "/support.html"},
        {"TVKDownloads", SiteHome() + "/index.html"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.item);
        // Both records are cleared before each trigger, so every command must produce exactly one
        // entry: either a call or a URL.
        calls.clear();
        opened.clear();
        Item(command.item)->trigger();
        QStringList seen = calls;
        for (const QUrl& url : opened)
            seen << url.toString();
        EXPECT_EQ(seen, QStringList{command.call});
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(MenuTest, HelpAndAboutCommandsShowTheirWindows)
{
    EXPECT_TRUE(Menu::Instance().Choose("HelpBuiltinHelp"));
    ASSERT_NE(Forms::Existing<HelpWin>(), nullptr);
    EXPECT_TRUE(Forms::Existing<HelpWin>()->isVisible());

    Item("AppleAboutMenu1")->trigger();
    ASSERT_NE(Forms::Existing<About>(), nullptr);
    EXPECT_TRUE(Forms::Existing<About>()->isVisible());
}

TEST_F(MenuTest, BindingNamesMatchItemNamesWithoutRegardToCase)
{
    // The binding "Filenewmenu1" serves the item "FileNewMenu1"; a later binding in other letters
    // replaces it.
    EXPECT_TRUE(RanModally<SavedSetupSave>([] { EXPECT_TRUE(Menu::Instance().Choose("FILENEWMENU1")); }));
    // Rebinding the same name in other letters replaces the earlier handler instead of adding a
    // second one.
    Menu::Instance().AddMenuHandler("fileNEWmenu1", [this] {
        calls << "rebound";
        return true;
    });
    Item("FileNewMenu1")->trigger();
    EXPECT_EQ(calls, QStringList({"rebound"}));
}

TEST_F(MenuTest, CommandKeysWorkInEveryWindowOfTheProgram)
{
    // A window with the menu bar and one without (the help window): both answer the keys, also
    // while a text field has the focus.
    QLineEdit* field = OpenFieldsWindow(true);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"Quit"});
    // Ctrl+, opens the options window modally, and no comma is typed into the focused field.
    EXPECT_TRUE(RanModally<OptionsWindow>([&] { QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier); }));
    EXPECT_EQ(field->text(), "");

    HelpWin& help = Forms::Instance<HelpWin>();
    // The help window has no bar of its own, but the keys still reach the commands.
    Activate(&help);
    auto* area = help.get<QTextEdit>("ContentField");
    area->setFocus();
    EXPECT_TRUE(RanModally<SavedSetupSave>([&] { QTest::keyClick(area, Qt::Key_N, Qt::ControlModifier); }));
    // Each modal run leaves activation elsewhere, so the help window is activated and focused
    // again before the next key.
    Activate(&help);
    area->setFocus();
    EXPECT_TRUE(RanModally<SavedSetupLoad>([&] { QTest::keyClick(area, Qt::Key_L, Qt::ControlModifier); }));
    Activate(&help);
    area->setFocus();
    // Ctrl+S opens SavedSetupSave without a modal run, so it is checked through Forms::Existing.
    QTest::keyClick(area, Qt::Key_S, Qt::ControlModifier);
    ASSERT_NE(Forms::Existing<SavedSetupSave>(), nullptr);
    EXPECT_TRUE(Forms::Existing<SavedSetupSave>()->isVisible());
}

TEST_F(MenuTest, HelpKeyOpensTheHelpWindow)
{
    // The window has no bar here, so the key has to work without one.
    QLineEdit* field = OpenFieldsWindow(false);
    // The key mapper gives "?" with the Shift that typing it takes already spent.
    QTest::keyClick(field, Qt::Key_Question, Qt::ControlModifier);
    HelpWin* help = Forms::Existing<HelpWin>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(MenuTest, EditKeysStayWithTheTextFields)
{
    QLineEdit* field = OpenFieldsWindow(true);
    QTest::keyClicks(field, "mark");
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), "mark");
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "mark");
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "markmark");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "mark");
    // The standard editing keys act on the field itself and record no program call, even though
    // the Edit items carry the same shortcuts.
    EXPECT_TRUE(calls.isEmpty());
    // The Edit items keep showing their keys, disabled: the program has no commands of its own there.
    for (const char* name : {"EditUndoMenu1", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Item(name)->isEnabled());
    }
}

TEST_F(MenuTest, CommandKeysWaitWhileAModalWindowIsUp)
{
    QLineEdit* field = OpenFieldsWindow(true);
    About& about = Forms::Instance<About>();
    Activate(&about);
    // While the modal About window is active, command keys run nothing.
    QTest::keyClick(&about, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty());
    QTest::keyClick(&about, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(calls.isEmpty());
    about.close();
    // Once the modal window has closed and the fields window is active again, the same key runs
    // Quit.
    Activate(fields);
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"Quit"});
}

TEST_F(MenuTest, CommandsWhoseWindowsAreMissingStayDisabled)
{
    // Clearing both hooks and then calling UpdateItems disables exactly the items that need them;
    // Help and About do not depend on them.
    MenuWindows::ShowUpdateWindowAndCheck = nullptr;
    MenuWindows::ShowFeedbackWindow = nullptr;
    Menu::Instance().UpdateItems();
    for (const char* name : {"HelpCheckforupdates", "HelpRequestNewFeature", "HelpSubmitaBug", "HelpSendComment"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Item(name)->isEnabled());
    }
    EXPECT_TRUE(Item("HelpBuiltinHelp")->isEnabled());
    EXPECT_TRUE(Item("AppleAboutMenu1")->isEnabled());

    // Once WireStandIns has put the hooks back, another UpdateItems enables the items again.
    WireStandIns();
    Menu::Instance().UpdateItems();
    EXPECT_TRUE(Item("HelpCheckforupdates")->isEnabled());
    EXPECT_TRUE(Item("HelpSubmitaBug")->isEnabled());
}

TEST_F(MenuTest, EnableMenuItemsEnablesAboutAndTheSetupCommands)
{
    // Every item is disabled first, so the result shows only what Event_EnableMenuItems turns on.
    for (const ItemRow& row : kItems)
        Item(row.name)->setEnabled(false);
    App::Event_EnableMenuItems();
    QStringList enabled;
    for (const ItemRow& row : kItems) {
        if (Item(row.name)->isEnabled())
            enabled << row.name;
    }
    EXPECT_EQ(enabled, QStringList({"FileNewMenu1", "FileSaveMenu1", "FileLoadMenu1", "AppleAboutMenu1"}));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(MenuTest, SetupOptionsAndImportCommandsOpenTheirWindows)
{
    // The path is saved here and restored at the end of the test, because the setup windows read
    // it.
    const QString current = App::WMfilePath;
    App::WMfilePath = "/home/me/.local/share/Inkvane/watermark/Portrait.ikvss";
    auto name = [](SavedSetupSave& window) { return Forms::Text(window.get<QLineEdit>("EditField1")); };

    // "Save Setup": shown at once, with the current setup's name.
    EXPECT_TRUE(Menu::Instance().Choose("FileSaveMenu1"));
    SavedSetupSave* save = Forms::Existing<SavedSetupSave>();
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    // The name field shows the current setup file's base name without its extension.
    EXPECT_EQ(name(*save), "Portrait");
    // "New Setup" while it is open: the same window, now modal, the name kept.
    QString seen;
    // The second lambda reads the window while its modal run is going on.
    EXPECT_TRUE(RanModally<SavedSetupSave>([] { Menu::Instance().Choose("FileNewMenu1"); },
                                           [&](SavedSetupSave& window) { seen = name(window); }));
    EXPECT_EQ(seen, "Portrait");
    // "New Setup" on a new window: an empty name.
    EXPECT_TRUE(RanModally<SavedSetupSave>([] { Menu::Instance().Choose("FileNewMenu1"); },
                                           [&](SavedSetupSave& window) { seen = name(window); }));
    EXPECT_EQ(seen, "");
    // "Save Setup" with no current setup file: an empty name.
    App::WMfilePath.clear();
    EXPECT_TRUE(Menu::Instance().Choose("FileSaveMenu1"));
    EXPECT_EQ(name(Forms::Instance<SavedSetupSave>()), "");
    Forms::Instance<SavedSetupSave>().close();

    EXPECT_TRUE(RanModally<SavedSetupLoad>([] { EXPECT_TRUE(Menu::Instance().Choose("FileLoadMenu1")); }));
    EXPECT_TRUE(RanModally<OptionsWindow>([] { EXPECT_TRUE(Menu::Instance().Choose("PreferencesMenu")); }));

    EXPECT_TRUE(Menu::Instance().Choose("iphotomenuItem"));
    ASSERT_NE(Forms::Existing<iphotowin>(), nullptr);
    EXPECT_TRUE(Forms::Existing<iphotowin>()->isVisible());
    App::WMfilePath = current;
}

TEST_F(MenuTest, TheMainWindowsLinksGiveTheMenuBarAndTheHelpWindow)
{
    // InstallMenuLinks sets the AppLinks hooks, which are reset to nullptr at the end so later
    // tests do not inherit them.
    App::InstallMenuLinks();
    fields = new FieldsWindow();
    // The bar is installed before Build, and the content area still keeps the form's size.
    AppLinks::InstallMenuBar(*fields);
    fields->Build();
    EXPECT_NE(fields->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(fields->Content()->size(), QSize(300, 200));
    AppLinks::ShowHelpWindow();
    ASSERT_NE(Forms::Existing<HelpWin>(), nullptr);
    EXPECT_TRUE(Forms::Existing<HelpWin>()->isVisible());
    AppLinks::InstallMenuBar = nullptr;
    AppLinks::ShowHelpWindow = nullptr;
}

TEST_F(MenuTest, CheckForUpdatesAsStartUpWiresItShowsTheUpdateWindowAndSendsTheRequest)
{
    test::TestServer server;
    // The server holds its answer, so the request stays open while the window is checked.
    server.answer = test::TestServer::Answer::Hold;
    const QString address = Online::ServerAddress;
    // The real server address is swapped for the local server's and restored before the test ends.
    Online::ServerAddress = server.Address();
    App::InstallMenuLinks();
    Menu::Instance().UpdateItems();
    EXPECT_TRUE(Item("HelpCheckforupdates")->isEnabled());
    EXPECT_TRUE(Menu::Instance().Choose("HelpCheckforupdates"));
    UpdateProjectWin* window = Forms::Existing<UpdateProjectWin>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    // The request line must be an HTTP/1.0 POST to the update path.
    EXPECT_TRUE(server.requests.value(0).startsWith("POST /ver/update.php HTTP/1.0\r\n"));

    // Again while it is open: the same window, a new request.
    EXPECT_TRUE(Menu::Instance().Choose("HelpCheckforupdates"));
    EXPECT_EQ(Forms::Existing<UpdateProjectWin>(), window);
    EXPECT_TRUE(test::WaitFor([&] { return server.requests.size() == 2; }));
    window->close();
    Online::ServerAddress = address;
    AppLinks::InstallMenuBar = nullptr;
    AppLinks::ShowHelpWindow = nullptr;
}

TEST_F(MenuTest, FeedbackCommandsAsStartUpWiresThemOpenTheFormOnTheirType)
{
    App::InstallMenuLinks();
    Menu::Instance().UpdateItems();
    // The type is read from the "TypePop" combo box of whichever feedback window is open.
    auto type = [] { return Forms::Existing<FeedbackWin>()->get<QComboBox>("TypePop")->currentText(); };
    const struct {
        const char* item;
        QString type;
    } commands[] = {
        {"HelpSubmitaBug", "Bug Report"},
        {"HelpSendComment", "Comment"},
        {"HelpRequestNewFeature", "Feature Request"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.item);
        EXPECT_TRUE(Item(command.item)->isEnabled());
        EXPECT_TRUE(Menu::Instance().Choose(command.item));
        ASSERT_NE(Forms::Existing<FeedbackWin>(), nullptr);
        EXPECT_TRUE(Forms::Existing<FeedbackWin>()->isVisible());
        EXPECT_EQ(type(), command.type);
        // Each window is closed, so the next command starts a new form.
        Forms::Existing<FeedbackWin>()->close();
    }

    // While the form is open: the same window with its texts; "Request New Feature" keeps the type.
    EXPECT_TRUE(Menu::Instance().Choose("HelpSendComment"));
    FeedbackWin* form = Forms::Existing<FeedbackWin>();
    form->get<QLineEdit>("nameField")->setText("Ann");
    // On the open form, this command leaves the type as it was, while Submit Bug changes it; the
    // name typed in stays either way.
    EXPECT_TRUE(Menu::Instance().Choose("HelpRequestNewFeature"));
    EXPECT_EQ(Forms::Existing<FeedbackWin>(), form);
    EXPECT_EQ(type(), "Comment");
    EXPECT_TRUE(Menu::Instance().Choose("HelpSubmitaBug"));
    EXPECT_EQ(Forms::Existing<FeedbackWin>(), form);
    EXPECT_EQ(type(), "Bug Report");
    EXPECT_EQ(form->get<QLineEdit>("nameField")->text(), "Ann");
    form->close();
    EXPECT_TRUE(messages.Messages().isEmpty());
    AppLinks::InstallMenuBar = nullptr;
    AppLinks::ShowHelpWindow = nullptr;
}

TEST_F(MenuTest, QuitRunsNoCommandOfTheProgram)
{
    // A program handler bound to Quit is not run; the trigger still records only "Quit".
    Menu::Instance().AddMenuHandler("FileQuitMenu1", [this] {
        calls << "program's handler";
        return true;
    });
    Item("FileQuitMenu1")->trigger();
    EXPECT_EQ(calls, QStringList{"Quit"});
    // Binding an empty handler clears this binding so that later tests do not see it.
    Menu::Instance().AddMenuHandler("FileQuitMenu1", {});
}

TEST_F(MenuTest, InstalledBarSitsAboveTheFormsContent)
{
    OpenFieldsWindow(true);
    auto* bar = fields->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(fields->Content()->size(), QSize(300, 200));
    // The content area starts right below the bar and keeps the form's 300x200 size.
    EXPECT_EQ(fields->Content()->y(), bar->height());
}

} // namespace
