#pragma once
// The menu commands: handlers of the application object, bound to their items' names at start-up.
// Each opens one window of the program (modally or not) or one page of the product web site, and
// returns true when it handled the command.
#include <QString>
#include <functional>

namespace App
{

bool TVKHome_Action();
bool TVKSupport_Action();
bool TVKDownloads_Action();
bool HelpCheckforupdates_Action();
bool HelpBuiltinHelp_Action();
bool HelpRequestNewFeature_Action();
bool HelpSubmitaBug_Action();
bool HelpSendComment_Action();
bool PreferencesMenu_Action();
bool iphotomenuItem_Action();
bool AppleAboutMenu1_Action();
bool Filenewmenu1_Action();
bool FileLoadMenu1_Action();
bool FileSaveMenu1_Action();

// Binds every command above to its item name and makes Event_EnableMenuItems the menu bar's
// EnableMenuItems event; once at start-up, after the menu bar exists.
void ApplicationAddMenuHandlers();

// Installs the links of AppLinks that this part serves (the menu bar of the main window and the
// help window of its toolbar) and the windows of MenuWindows.
void InstallMenuLinks();

// Keeps the About item and the three setup commands enabled; raised whenever the menu items are
// brought up to date.
void Event_EnableMenuItems();

} // namespace App

// The windows of the online part of the program (the update window, the feedback form), wired at
// start-up by InstallMenuLinks; tests put stand-ins in their place. A command whose window is not
// wired stays disabled in the menu.
namespace MenuWindows
{

// "Check for updates": shows the update window, then pushes its hidden check button.
inline std::function<void()> ShowUpdateWindowAndCheck;
// The feedback form; `typeRow` selects its type pop-up's row, or -1 to leave it as it is.
inline std::function<void(int typeRow)> ShowFeedbackWindow;

} // namespace MenuWindows
