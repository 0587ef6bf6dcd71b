#include "app/SupportArchive.h"

#include "platform/files/Messages.h"
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <functional>
#include <memory>

namespace SupportArchive {

namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// The entry's path inside the target, or empty when it must not be written: absolute, climbing out
// with "..", or naming nothing.
QString SafeRelativePath(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return {};
    QStringList kept;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

QString EntryName(archive_entry* entry)
{
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char* local = archive_entry_pathname(entry))
        return QString::fromLocal8Bit(local);
    return {};
}

bool WriteEntryData(archive* reader, const QString& path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t n = archive_read_data(reader, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 || out.write(buffer, n) != n)
            return false;
    }
    return out.flush();
}

// Reads the archive's entries in order, each checked first (only folders and plain files, each
// inside the folder it is unpacked to), and hands each to `take` with its path there; `take`
// answers kUnpacked to go on, or an error that ends the reading. Returns kUnpacked or the first
// error.
int ForEachEntry(const QString& archivePath,
                 const std::function<int(archive*, const QString& relative, bool folder)>& take)
{
    if (!QFileInfo(archivePath).isFile())
        return kArchiveMissing;
    ArchivePtr reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) !=
        ARCHIVE_OK) {
        qCWarning(ProgramLog).noquote() << "Support archive" << archivePath << ":" << archive_error_string(reader.get());
        return kArchiveUnreadable;
    }
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return kUnpacked;
        if (status < ARCHIVE_WARN) {
            qCWarning(ProgramLog).noquote() << "Support archive" << archivePath << ":" << archive_error_string(reader.get());
            return kArchiveUnreadable;
        }
        const QString name = EntryName(entry);
        const QString relative = SafeRelativePath(name);
        const mode_t type = archive_entry_filetype(entry);
        const bool link = archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr;
        if (relative.isEmpty() || link || (type != AE_IFDIR && type != AE_IFREG)) {
            qCWarning(ProgramLog).noquote() << "Support archive: refused entry" << name;
            return kEntryRefused;
        }
        if (const int error = take(reader.get(), relative, type == AE_IFDIR); error != kUnpacked)
            return error;
    }
}

// Nothing stands at `path`, not even a link that points nowhere.
bool Lacking(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

// Moves what `from` holds and `to` lacks into `to`, a whole folder at a time where `to` lacks the
// folder: each entry appears complete or not at all. Entries that stand in `to` are left as they
// are, with what they hold. False when a move failed.
bool MoveLacking(const QString& from, const QString& to)
{
    bool moved = true;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (Lacking(target))
            moved = QDir().rename(entry.filePath(), target) && moved;
        else if (entry.isDir() && QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
            moved = MoveLacking(entry.filePath(), target) && moved;
    }
    return moved;
}

// "Support/exiftool" in `folder` becomes a link to `exiftool`, where nothing stands there or a link
// that points nowhere: the metadata copy looks for its own exiftool there first.
void LinkExifTool(const QString& folder, const QString& exiftool)
{
    if (exiftool.isEmpty())
        return;
    const QString support = folder + QStringLiteral("/Support");
    const QString link = support + QStringLiteral("/exiftool");
    const QFileInfo there(link);
    if (there.isSymLink() && !there.exists())
        QFile::remove(link);
    QDir().mkpath(support);
    if (Lacking(link))
        QFile::link(exiftool, link);
}

} // namespace

int Unpack(const QString& archivePath, const QString& target)
{
    const QDir root(target);
    return ForEachEntry(archivePath, [&](archive* reader, const QString& relative, bool folder) {
        const QString path = root.filePath(relative);
        if (folder)
            return QDir().mkpath(path) ? kUnpacked : kWriteFailed;
        if (!QDir().mkpath(QFileInfo(path).path()) || !WriteEntryData(reader, path))
            return kWriteFailed;
        return kUnpacked;
    });
}

int CompleteSupportFolder(const FolderItem& folder, const FolderItemPtr& archive, const QString& exiftool)
{
    const QString place = folder.AbsolutePath();
    const QString archivePath = archive ? archive->AbsolutePath() : QString();
    bool lacks = false;
    // Nothing is written where nothing lacks: the archive's names are only looked up.
    int error = ForEachEntry(archivePath, [&](struct archive*, const QString& relative, bool) {
        lacks = lacks || Lacking(place + QLatin1Char('/') + relative);
        return kUnpacked;
    });
    if (error == kUnpacked && lacks) {
        // Unpacked whole inside the folder first (the same disk, wherever the folder lies), then
        // moved in piece by piece: a start cut short leaves no half-written setup in its place.
        QTemporaryDir unpacked(place + QStringLiteral("/.complete-XXXXXX"));
        error = !unpacked.isValid() ? kWriteFailed : Unpack(archivePath, unpacked.path());
        if (error == kUnpacked && !MoveLacking(unpacked.path(), place))
            error = kWriteFailed;
    }
    LinkExifTool(place, exiftool);
    return error;
}

Outcome CreateSupportFolder(const FolderItem& folder, const FolderItemPtr& archive, const QString& exiftool)
{
    Outcome outcome;
    const QFileInfo place(folder.AbsolutePath());
    // The data folder itself may be missing on a new account.
    QDir().mkpath(place.path());
    QTemporaryDir temporary(place.path() + QLatin1String("/.") + place.fileName() + QLatin1String("-XXXXXX"));
    if (!temporary.isValid()) {
        outcome.createError = errno != 0 ? errno : EIO;
        // The folder is still tested for reading: one that could not be made cannot be read, and
        // the user is told so.
        outcome.readable = folder.IsReadable();
        return outcome;
    }
    if (!QFileInfo(temporary.path()).isReadable()) {
        outcome.readable = false;
        return outcome;
    }
    outcome.unpackError = Unpack(archive ? archive->AbsolutePath() : QString(), temporary.path());
    if (outcome.unpackError != kUnpacked) {
        // The folder is made empty rather than half unpacked: it is used as it is from then on, so
        // options can be saved and the failure is told this once, not on every start.
        QDir folder(temporary.path());
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QFileInfo entry(folder.filePath(name));
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                     : QFile::remove(entry.filePath());
            if (!removed)
                return outcome;
        }
    }
    LinkExifTool(temporary.path(), exiftool);
    if (QDir().rename(temporary.path(), place.absoluteFilePath())) {
        temporary.setAutoRemove(false);
        return outcome;
    }
    if (!place.exists() && outcome.unpackError == kUnpacked)
        outcome.unpackError = kWriteFailed;
    return outcome;
}

} // namespace SupportArchive
