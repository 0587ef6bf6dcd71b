#pragma once
// How the metadata copy runs exiftool (ExifTool.h): the process kept for a run or started for one
// command, its time limit and a signal's cut, shared by the copy and the check after it.
#include "batch/ExifTool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ExifTool {

// Arguments every command that edits a file in place begins with. Cameras often write maker notes
// that exiftool finds slightly off (an entry of an unknown format, an offset it does not trust); it
// then refuses to edit the file at all unless told to pass over such minor faults. The data is
// carried as the camera wrote it; a real fault still fails the edit.
inline const QString kOverwriteOriginal = QStringLiteral("-overwrite_original");
inline const QString kPassOverMinorFaults = QStringLiteral("-m");

// The command that writes `tags` into the file at `path` in place, passing over minor faults.
inline QStringList EditInPlace(const QStringList& tags, const QString& path)
{
    return QStringList{kOverwriteOriginal, kPassOverMinorFaults} + tags + QStringList{path};
}

// Puts `text` into `reason`, when one is given.
void SetReason(QString* reason, const QString& text);

// True, with the reason, when `program` is not to be asked now: a signal cut a wait short (nothing
// more is asked of any tool), or it did not answer earlier in this run.
bool Refused(const QString& program, QString* reason);

// Runs the commands one after the other with `program`, kept running when a KeptRunning lives on
// this thread: true when each ended with status 0, false after the first that did not, nothing
// when the tool did not run or answer. `output` (when given) gets what the last one printed.
std::optional<bool> RunCommands(const QString& program, const QList<QStringList>& commands, QString* reason,
                                QByteArray* output = nullptr);

} // namespace ExifTool
