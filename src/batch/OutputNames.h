#pragma once
// How an output file is named after its source, and the question asked before an output would
// replace its source. The single-image flow uses all three; the folder flow names its outputs here.
#include "platform/files/FolderItem.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace OutputNames {

// The last "."-separated field of a file name. A name without "." is its own extension.
QString NameExtension(const QString& name);

// The file name without its last "." and extension. A name without "." is its own base name.
QString NameBase(const QString& name);

// `name` with "-n" before its extension ("scan.jpeg", 1: "scan-1.jpeg"), or after a name without
// one ("scan", 2: "scan-2"): the name a file takes when `name` is taken.
QString NumberedName(const QString& name, int n);

// A renaming text as it can stand in a file name: "/" becomes "_" and NUL characters are dropped,
// so an output always lies in its output folder.
QString RenamingText(const QString& text);

// The name of an output made from a file named `name`, under the renaming options of Prefs.
// A numbered name uses Prefs::renameimagenumber and advances it by one.
QString OutputName(const QString& name);

// The file an output is written to: the output itself when its extension is "jpg" or "jpeg" in any
// letter case, else its sibling named with ".jpeg" appended to the whole name. An output without a
// parent folder throws NilObjectException.
FolderItemPtr JpegOutputFile(const FolderItemPtr& output);

// The output files a folder run has taken so far, and the photos it marks. A file taken earlier in
// the run is never taken again, and no output takes the place of another photo of the run, marked
// or not yet: that output gets "-1" before the extension ("scan-1.jpeg"), else "-2" and so on, the
// first name neither taken in the run nor an existing file. An output may replace its own source;
// any other file that stood there before the run is replaced as usual.
class RunOutputs {
public:
    // The entries of the run's source folder, listed before anything is written.
    void KeepSources(const FolderItem& folder, const QStringList& names);
    // The file `output` of the photo `source` is written to.
    FolderItemPtr Claim(const FolderItemPtr& output, const FolderItemPtr& source = nullptr);

private:
    // A path with its folder resolved, so that two spellings of one folder give the same key.
    QString Key(const FolderItem& item);
    bool IsOtherSource(const FolderItem& candidate, const QString& sourceKey);

    QSet<QString> m_taken;
    QSet<QString> m_sources;
    QHash<QString, QString> m_resolvedFolders;
};

// Whether two items name the same file: their paths equal without regard to letter case, or both
// existing and the same file on disk (a link, a hard link or another spelling of the path).
bool SameFile(const FolderItem& a, const FolderItem& b);

// Asks before originals would be replaced: `message` and `explanation`, then the note that
// watermarking is not reversible, with "Save" and "Cancel". True for "Save"; otherwise shows
// "User canceled" and gives false.
bool ConfirmReplace(const QString& message, const QString& explanation);

// Whether writing `output` would replace `source`: the same file, or its ".jpeg" sibling is.
bool WouldReplace(const FolderItemPtr& output, const FolderItemPtr& source);

// Asks before `output` would replace `source` while Prefs::MarkSingleImage is set; true to go on.
// Nothing is asked when the flag is clear or they are different files. Cancelling shows
// "User canceled" and gives false.
bool ConfirmSameFile(const FolderItemPtr& output, const FolderItemPtr& source);

} // namespace OutputNames
