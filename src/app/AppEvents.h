#pragma once
// The application object's behaviour: start-up (Event_Open), documents handed to the program, drops
// routed to the marking flows, the command-line run, and the last stop of an error nothing caught.
// Its values (the current setup, the version text, ...) are in engine/AppValues.h.
#include "platform/files/FolderItem.h"

#include <QString>
#include <QStringList>
#include <exception>

namespace App {

// The process's arguments as main received them, the program first; the command-line step reads
// them. Empty in tests unless a test sets them.
inline QStringList CommandLineArguments;
// The folder holding "Support.zip"; empty: "Resources" beside the executable (the build tree),
// else "../share/inkvane" from it (an installed program).
inline QString ResourcesPath;
// The process's exit status: 1 once a command-line run has left a file unmarked.
inline int ExitStatus = 0;

// "major.minor.bug " then " Alpha n" (stage 1) or " Beta n" (stage 2); nothing more for a release.
QString MakeVersionText(int major, int minor, int bug, int stageCode, int nonRelease);
// The build's own version text.
QString BuildVersionText();

FolderItemPtr ResourcesFolder();

// Start-up: support folder (made from "Support.zip" on the first run), version text, platform
// values, start-up defaults, the default setup, the options file, the command line. Any failure
// shows "startup error 001  App.open" and start-up goes on.
void Event_Open();
// Shows an error no handler caught: its class name, two line ends and its text. Answers false.
bool Event_UnhandledException(std::exception_ptr error);
// A document the desktop hands to the running program: the road of a drop, without a type test.
void Event_OpenDocument(const FolderItemPtr& item);
// Sets XAvailable; this desktop always has the modern menu layout.
void CheckX();
// Routes one dropped or opened file or folder to the marking flows.
void ProcessDrop(const FolderItemPtr& item);
// Called just before the interactive window gets a dropped file; nothing to do on this desktop.
void GetFocusMacOnly();
// The "-f <source> -w <setup> -o <output>" run: marks without asking, then quits a second later.
void ProcessCommandLine();
// Quits the event loop with ExitStatus.
void Quit();

// Installs the windows the marking flows reach through FlowHooks: the progress window, the main
// window's interactive-mode box, and the desktop's opener.
void InstallWindowHooks();

} // namespace App
