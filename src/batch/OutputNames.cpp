/*
 * Works out the file names a marking run writes to, and asks before an output would replace its
 * source. OutputName builds a name from the source's name and the renaming preferences, and
 * JpegOutputFile turns that name into the JPEG file actually written. A folder run first records
 * its source paths with KeepSources. It then hands out each output through Claim, which moves to
 * numbered names so that no path is handed out twice and no output lands on another photo of the
 * run. SameFile and WouldReplace decide whether an output is its source, and ConfirmSameFile and
 * ConfirmReplace put the question to the user.
 */
#include "batch/OutputNames.h"

#include "platform/files/Errors.h"
#include "platform/files/Messages.h"
#include "platform/files/Num.h"
#include "platform/forms/Dialogs.h"
#include "settings/Prefs.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace OutputNames {
namespace {

const QString kNumberPattern = QStringLiteral("0000");
const QString kNumberSeparator = QStringLiteral("-");
const QString kJpegExtension = QStringLiteral(".jpeg");
const QString kAcceptedJpeg = QStringLiteral("jpeg");
const QString kAcceptedJpg = QStringLiteral("jpg");

const QString kSameFileMessage = QStringLiteral("You have selected to save the same file as the original");
const QString kSameFileExplanation = QStringLiteral(
    "You have selected to save the same file as the original and this will replace the original, "
    "Click save if this is ok and Cancel if not. ");
const QString kIrreversibleNote = QStringLiteral("Note that watermarking is not reversible.");
const QString kEndOfLine = QStringLiteral("\n");
const QString kSaveButton = QStringLiteral("Save");
const QString kCancelButton = QStringLiteral("Cancel");
const QString kUserCanceled = QStringLiteral("User canceled");

} // namespace

QString NameExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // For example, "scan.jpeg" gives "jpeg", "scan" gives "scan", and "a." gives an empty
    // extension.
    return dot < 0 ? name : name.mid(dot + 1);
}

QString NameBase(const QString& name)
{
    // Everything before the last "." - cutting at the first occurrence of ".ext" instead would make
    // "x.jpg.jpg" and "x.jpg" (or "a.jpgx.jpg" and "a.jpg") the same output, and in a folder run the
    // second output would silently replace the first.
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString NumberedName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QString number = QStringLiteral("-%1").arg(n);
    // Only the last dot counts, so ("x.tar.gz", 2) gives "x.tar-2.gz".
    return dot < 0 ? name + number : name.left(dot) + number + name.mid(dot);
}

QString RenamingText(const QString& text)
{
    QString part = text;
    part.remove(QChar(0));
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    return part;
}

QString OutputName(const QString& name)
{
    if (!Prefs::renameimage)
        return name;
    const QString extension = NameExtension(name);
    // The output stays in its folder whatever the renaming texts hold.
    const QString before = RenamingText(Prefs::renameImageBefore);
    const QString after = RenamingText(Prefs::renameimageafter);
    if (Prefs::renameimagenumbering) {
        // A numbered name leaves out the source's base name entirely, so two outputs of one run
        // differ only by the counter.
        const QString numbered = before + kNumberSeparator + Format(Prefs::renameimagenumber, kNumberPattern) +
                                 after + "." + extension;
        // The counter wraps like the 32-bit value it is instead of overflowing.
        Prefs::renameimagenumber = static_cast<int32_t>(static_cast<uint32_t>(Prefs::renameimagenumber) + 1u);
        return numbered;
    }
    return before + NameBase(name) + after + "." + extension;
}

FolderItemPtr JpegOutputFile(const FolderItemPtr& output)
{
    const FolderItem& item = Deref(output);
    const QString extension = NameExtension(item.Name());
    if (extension.compare(kAcceptedJpeg, Qt::CaseInsensitive) == 0 ||
        extension.compare(kAcceptedJpg, Qt::CaseInsensitive) == 0)
        return output;
    // "scan.png" is written as "scan.png.jpeg" in the same folder, never as "scan.jpeg".
    return Deref(item.Parent()).Child(item.Name() + kJpegExtension);
}

void RunOutputs::KeepSources(const FolderItem& folder, const QStringList& names)
{
    for (const QString& name : names)
        m_sources.insert(Key(*folder.Child(name)));
}

QString RunOutputs::Key(const FolderItem& item)
{
    const QString path = item.AbsolutePath();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash);
    auto resolved = m_resolvedFolders.constFind(folder);
    if (resolved == m_resolvedFolders.cend()) {
        // canonicalFilePath is empty for a folder that does not exist, and the folder's spelling
        // is then kept as it is. Each folder is resolved only once per RunOutputs and then read
        // from the cache.
        const QString canonical = QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).canonicalFilePath();
        resolved = m_resolvedFolders.insert(folder, canonical.isEmpty() ? folder : canonical);
    }
    return *resolved + path.mid(slash);
}

bool RunOutputs::IsOtherSource(const FolderItem& candidate, const QString& sourceKey)
{
    // A run that recorded no sources skips resolving the candidate's folder.
    if (m_sources.isEmpty())
        return false;
    const QString key = Key(candidate);
    // The photo's own key is excluded, which is what lets an output replace its own source.
    return key != sourceKey && m_sources.contains(key);
}

FolderItemPtr RunOutputs::Claim(const FolderItemPtr& output, const FolderItemPtr& source)
{
    const FolderItem& item = Deref(output);
    // Without a source, sourceKey stays empty, so any recorded source at the output's place counts
    // as another photo.
    const QString sourceKey = source && !m_sources.isEmpty() ? Key(*source) : QString();
    // The first choice is the output's own name even when a file already exists there; only the
    // numbered names must be free on disk.
    if (!m_taken.contains(item.AbsolutePath()) && !IsOtherSource(item, sourceKey)) {
        m_taken.insert(item.AbsolutePath());
        return output;
    }
    const FolderItemPtr folder = item.Parent();
    Deref(folder);
    for (int n = 1;; ++n) {
        const FolderItemPtr candidate = folder->Child(NumberedName(item.Name(), n));
        if (!m_taken.contains(candidate->AbsolutePath()) && !candidate->Exists() &&
            !QFileInfo(candidate->AbsolutePath()).isSymLink() && !IsOtherSource(*candidate, sourceKey)) {
            m_taken.insert(candidate->AbsolutePath());
            return candidate;
        }
    }
}

bool SameFile(const FolderItem& a, const FolderItem& b)
{
    // Paths that differ only in letter case are treated as one file, whatever the file system
    // does.
    if (a.AbsolutePath().compare(b.AbsolutePath(), Qt::CaseInsensitive) == 0)
        return true;
    struct stat sa {};
    struct stat sb {};
    // If either file cannot be stat-ed, for example because it does not exist yet, they are not
    // the same file.
    if (::stat(QFile::encodeName(a.AbsolutePath()).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b.AbsolutePath()).constData(), &sb) != 0)
        return false;
    // The same device and inode catch hard links, symbolic links and different spellings of one
    // path.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool WouldReplace(const FolderItemPtr& output, const FolderItemPtr& source)
{
    const FolderItem& out = Deref(output);
    const FolderItem& src = Deref(source);
    if (SameFile(out, src))
        return true;
    // The file actually written may be the ".jpeg" sibling of the output ("scan" -> "scan.jpeg"),
    // which replaces a source of that name just the same.
    return out.Parent() && SameFile(*JpegOutputFile(output), src);
}

bool ConfirmSameFile(const FolderItemPtr& output, const FolderItemPtr& source)
{
    // Both are dereferenced before the flag is checked, so a null item throws even when nothing
    // would be asked.
    Deref(output);
    Deref(source);
    if (!Prefs::MarkSingleImage || !WouldReplace(output, source))
        return true;

    return ConfirmReplace(kSameFileMessage, kSameFileExplanation);
}

bool ConfirmReplace(const QString& message, const QString& explanation)
{
    Dialogs::Question question;
    question.icon = Dialogs::Icon::Caution;
    question.text = message;
    question.explanation = explanation + kEndOfLine + kEndOfLine + kIrreversibleNote;
    question.buttons = {kSaveButton, kCancelButton};
    question.cancelButton = 1;
    // Only the "Save" button goes on: a box closed any other way leaves the originals untouched.
    if (Dialogs::Instance().Ask(question) == 0)
        return true;
    MsgBox(kUserCanceled);
    return false;
}

} // namespace OutputNames
