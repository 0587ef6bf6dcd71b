/*
 * Connects the menu items to what they do: each handler opens a window of the program or a page of
 * the product site, and the update check and the feedback form are reached through MenuWindows
 * hooks that tests can replace. ApplicationAddMenuHandlers binds the handlers by name. The
 * hook-based handlers also get a readiness test that reads the hook at each menu update, so their
 * items enable once InstallMenuLinks has set the hooks, whichever of the two runs first.
 * Event_EnableMenuItems runs after the menu's automatic enabling and turns a fixed set of items
 * on.
 */
#include "app/MenuCommands.h"

#include "app/AboutWin.h"
#include "app/AppLinks.h"
#include "app/HelpWin.h"
#include "app/Menu.h"
#include "app/MenuLinks.h"
#include "batch/iphotowin.h"
#include "online/FeedbackWin.h"
#include "online/UpdateProjectWin.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"

namespace
{

// Labels handed to CatchAll, one for each guarded step.
const QString kNewFailed = QStringLiteral("error in TCNewButton.action");
const QString kLoadFailed = QStringLiteral("error in TCLoadButton.action");
const QString kSaveFailed = QStringLiteral("error in TCSaveButton.action");
const QString kEnableFailed = QStringLiteral("Error in EnableMenuItems");

// The feedback form's type rows the Help menu chooses.
constexpr int kBugReportRow = 1;
constexpr int kCommentRow = 2;
// ShowFeedbackWindow skips SetType for any negative row, so Request New Feature opens the form
// with its type pop-up as the user left it.
constexpr int kLeaveRow = -1;

// Returns the hook itself, by reference, so the caller invokes it in place; an empty hook throws
// NilObjectException instead of being called.
template <class Hook> auto& Wired(Hook& hook)
{
    if (!hook)
        throw NilObjectException();
    return hook;
}

} // namespace

namespace App
{

bool TVKHome_Action()
{
    Links::Open(Links::SiteHome());
    return true;
}

bool TVKSupport_Action()
{
    Links::Open(Links::SupportPage());
    return true;
}

bool TVKDownloads_Action()
{
    Links::Open(Links::DownloadsPage());
    return true;
}

bool HelpCheckforupdates_Action()
{
    Wired(MenuWindows::ShowUpdateWindowAndCheck)();
    return true;
}

bool HelpBuiltinHelp_Action()
{
    Forms::Instance<HelpWin>().Show();
    return true;
}

bool HelpRequestNewFeature_Action()
{
    Wired(MenuWindows::ShowFeedbackWindow)(kLeaveRow);
    return true;
}

bool HelpSubmitaBug_Action()
{
    Wired(MenuWindows::ShowFeedbackWindow)(kBugReportRow);
    return true;
}

bool HelpSendComment_Action()
{
    Wired(MenuWindows::ShowFeedbackWindow)(kCommentRow);
    return true;
}

bool PreferencesMenu_Action()
{
    Forms::Instance<OptionsWindow>().ShowModal();
    return true;
}

bool iphotomenuItem_Action()
{
    Forms::Instance<iphotowin>().Show();
    return true;
}

bool AppleAboutMenu1_Action()
{
    Forms::Instance<About>().Show();
    return true;
}

// New Setup and Save Setup both use the SavedSetupSave window: New shows it modally, while Save
// shows it modelessly and then calls LoadSaved on the same instance.
bool Filenewmenu1_Action()
{
    return CatchAll(kNewFailed, [] {
        Forms::Instance<SavedSetupSave>().ShowModal();
        return true;
    });
}

bool FileLoadMenu1_Action()
{
    return CatchAll(kLoadFailed, [] {
        Forms::Instance<SavedSetupLoad>().ShowModal();
        return true;
    });
}

bool FileSaveMenu1_Action()
{
    return CatchAll(kSaveFailed, [] {
        Forms::Instance<SavedSetupSave>().Show();
        Forms::Instance<SavedSetupSave>().LoadSaved();
        return true;
    });
}

void ApplicationAddMenuHandlers()
{
    // Captures the hook by reference, which stays valid because the hooks are inline globals; the
    // test therefore sees the hook's value at each update, not at binding time.
    auto wired = [](const auto& hook) { return [&hook] { return static_cast<bool>(hook); }; };
    Menu& menu = Menu::Instance();
    menu.AddMenuHandler("TVKHome", TVKHome_Action);
    menu.AddMenuHandler("TVKSupport", TVKSupport_Action);
    menu.AddMenuHandler("TVKDownloads", TVKDownloads_Action);
    menu.AddMenuHandler("HelpCheckforupdates", HelpCheckforupdates_Action,
                        wired(MenuWindows::ShowUpdateWindowAndCheck));
    menu.AddMenuHandler("HelpBuiltinHelp", HelpBuiltinHelp_Action);
    menu.AddMenuHandler("HelpRequestNewFeature", HelpRequestNewFeature_Action, wired(MenuWindows::ShowFeedbackWindow));
    menu.AddMenuHandler("HelpSubmitaBug", HelpSubmitaBug_Action, wired(MenuWindows::ShowFeedbackWindow));
    menu.AddMenuHandler("HelpSendComment", HelpSendComment_Action, wired(MenuWindows::ShowFeedbackWindow));
    menu.AddMenuHandler("PreferencesMenu", PreferencesMenu_Action);
    menu.AddMenuHandler("iphotomenuItem", iphotomenuItem_Action);
    menu.AddMenuHandler("AppleAboutMenu1", AppleAboutMenu1_Action);
    // Names match without regard to case, so "Filenewmenu1" here binds the table's "FileNewMenu1".
    menu.AddMenuHandler("Filenewmenu1", Filenewmenu1_Action);
    menu.AddMenuHandler("FileLoadMenu1", FileLoadMenu1_Action);
    menu.AddMenuHandler("FileSaveMenu1", FileSaveMenu1_Action);
    Menu::EnableMenuItems = Event_EnableMenuItems;
}

void InstallMenuLinks()
{
    AppLinks::InstallMenuBar = [](Forms::Window& window) { Menu::Install(window); };
    AppLinks::ShowHelpWindow = [] { HelpBuiltinHelp_Action(); };
    MenuWindows::ShowUpdateWindowAndCheck = [] {
        UpdateProjectWin& updates = Forms::Instance<UpdateProjectWin>();
        updates.Show();
        updates.Push();
    };
    MenuWindows::ShowFeedbackWindow = [](int typeRow) {
        FeedbackWin& feedback = Forms::Instance<FeedbackWin>();
        feedback.Show();
        if (typeRow >= 0)
            feedback.SetType(typeRow);
    };
}

// Runs after Menu's automatic enabling, so these setEnabled(true) calls override whatever state
// that pass left.
void Event_EnableMenuItems()
{
    CatchAll(kEnableFailed, [] {
        const Menu& menu = Menu::Instance();
        for (const char* name : {"AppleAboutMenu1", "FileSaveMenu1", "FileSaveMenu1", "FileNewMenu1", "FileLoadMenu1"})
            Deref(menu.Item(QString::fromLatin1(name))).setEnabled(true);
    });
}

} // namespace App
