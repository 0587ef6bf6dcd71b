#pragma once
// Reading the program's command line: a run "-f <source> -w <setup> -o <output>" that marks without
// asking anything, or the paths a desktop passes when files are opened with the program.
//
// A run starts at the first "-f"; every option comes after it. Each of "-f", "-w" and "-o" (in any
// letter case) takes the whole next argument as its value, so paths may hold "-", blanks and
// anything else a file name can. A run line that holds anything else - an argument before "-f",
// an option given twice, an option without its value, an unknown option - is refused, naming what
// was not understood, before anything is done. An
// argument starting with "-psn" in the place of an option, as a desktop may pass one, leaves the
// whole line unread.
#include <QString>
#include <QStringList>
#include <functional>

namespace App {

struct CommandLineOptions {
    bool ignored = false; // a "-psn" argument: nothing of the line is read
    bool run = false;     // the line holds "-f"
    QString f;            // source file or folder
    QString w;            // name of a saved setup, without ".ikvss", blanks around it removed
    QString o;            // output: the folder of a folder run, the file of a single image
    QString refused;      // why a run line cannot be run as written; empty when it can

    // Whether the line asks for a run: it holds "-f" and no "-psn" argument.
    bool Runs() const { return run && !ignored; }
};

// `arguments` are the process's arguments, the program first. `afterEachPart` runs after each
// option is read (the program yields to its event loop there).
CommandLineOptions ParseCommandLine(const QStringList& arguments, const std::function<void()>& afterEachPart = {});

// Whether the line asks for a run: it holds "-f" and no "-psn" argument.
bool AsksForRun(const QStringList& arguments);

// What a line asks of the program besides a run or opened documents: "-h" or "--help" (the usage),
// "--version", outside the values of the run's options.
enum class InfoRequest { None, Help, Version };
InfoRequest AskedForInfo(const QStringList& arguments);

// The usage: how a run is asked for and what its exit status says.
QString UsageText();

// What a line that asks for no run holds that only the windows could take, told where there is no
// display: its first argument, as an unknown option, as an option of a run that lacks its "-f", or
// as a document the windows would open. Empty for a line without arguments and for one a desktop
// passed (a "-psn" argument).
QString NotUnderstoodWithoutWindows(const QStringList& arguments);

// The paths of a line that is no "-f" run: every argument after the program, as a desktop file's
// "Exec=inkvane %F" passes the files opened with the program. Nothing for a "-f" run or a line
// holding a "-psn" argument.
QStringList OpenedDocumentPaths(const QStringList& arguments);

// A command-line path as a POSIX absolute path (relative paths from the current folder); empty
// for a text that names no path at all (empty, or holding a NUL character).
QString ResolveShellPath(const QString& text);

// Whether a command-line path can only name a folder, whatever stands there: it ends in "/", or
// its last part is "." or "..". Resolved, such a path loses that ending ("out/new/" is "out/new").
bool NamesAFolder(const QString& text);

} // namespace App
