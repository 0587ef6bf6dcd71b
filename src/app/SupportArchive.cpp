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

} // namespace

int Unpack(const QString& archivePath, const QString& target)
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
    const QDir root(target);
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
        const QString path = root.filePath(relative);
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(path))
                return kWriteFailed;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()) || !WriteEntryData(reader.get(), path))
            return kWriteFailed;
    }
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
    if (!exiftool.isEmpty()) {
        // The metadata copy looks for its own exiftool here first.
        const QString support = temporary.filePath(QStringLiteral("Support"));
        QDir().mkpath(support);
        QFile::link(exiftool, support + QLatin1String("/exiftool"));
    }
    if (QDir().rename(temporary.path(), place.absoluteFilePath())) {
        temporary.setAutoRemove(false);
        return outcome;
    }
    if (!place.exists() && outcome.unpackError == kUnpacked)
        outcome.unpackError = kWriteFailed;
    return outcome;
}

} // namespace SupportArchive
