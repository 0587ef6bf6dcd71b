#pragma once
// Reading the program's command line: a run "-f <source> -w <setup> -o <output>" that marks without
// asking anything, or the paths a desktop passes when files are opened with the program.
//
// The line is read as one text, the arguments joined by blanks, the program first. Only the text
// after the first " -f " counts, up to the next " -f "; with "-f " put back in front it is split at
// every "-". Each part's first two characters, trimmed, are its key, the rest, trimmed, its value.
// So a key letter must be followed by a blank, and a "-" inside a value ends the value ("Out-2"
// reads as "Out").
#include <QString>
#include <QStringList>
#include <functional>

namespace App {

struct CommandLineOptions {
    bool ignored = false; // the line holds "-psn": nothing of it is read
    bool run = false;     // the line holds " -f "
    QString f;            // source file or folder
    QString w;            // name of a saved setup, without ".ikvss"
    QString o;            // output: the folder of a folder run, the file of a single image
};

// `afterEachPart` runs after each option part is read (the program yields to its event loop there).
CommandLineOptions ParseCommandLine(const QString& line, const std::function<void()>& afterEachPart = {});

// The whole command line as one text.
QString CommandLineText(const QStringList& arguments);

// The paths of a line that is no "-f" run: every argument after the program, as a desktop file's
// "Exec=inkvane %F" passes the files opened with the program. Nothing for a "-f" run or a line
// holding "-psn".
QStringList OpenedDocumentPaths(const QStringList& arguments);

// A command-line path as a POSIX absolute path (relative paths from the current folder); empty
// for a text that names no path at all (empty, or holding a NUL character).
QString ResolveShellPath(const QString& text);

} // namespace App
