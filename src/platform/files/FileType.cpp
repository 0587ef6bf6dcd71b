/*
 * Keeps one process-wide list of registered types, guarded by one mutex. ToString adds its object
 * on first use, and lookups scan the list in registration order.
 */
#include "platform/files/FileType.h"

#include "platform/files/Errors.h"

#include <algorithm>
#include <mutex>

namespace {

// The framework's own name for folders in drops and dialogs.
constexpr char kFolderTypeName[] = "special/folder";

std::mutex g_mutex;
QList<FileTypePtr> g_registered;

} // namespace

QString FileType::ToString()
{
    std::lock_guard lock(g_mutex);
    // The list holds shared pointers, so the test compares objects, not names; an object already
    // listed is not added again.
    if (!g_registered.contains(shared_from_this())) {
        auto same = std::find_if(g_registered.begin(), g_registered.end(), [this](const FileTypePtr& t) {
            return t->Name.compare(Name, Qt::CaseInsensitive) == 0;
        });
        // The replacement keeps the earlier type's place in the order.
        if (same != g_registered.end())
            *same = shared_from_this();
        else
            g_registered.append(shared_from_this());
    }
    return Name;
}

bool FileType::IsRegistered() const
{
    std::lock_guard lock(g_mutex);
    for (const auto& t : g_registered)
        if (t.get() == this)
            return true;
    return false;
}

bool FileType::HasExtension(const QString& extension) const
{
    if (extension.isEmpty())
        return false;
    // A wildcard part such as "*.*" does not start with a dot and never matches. For ".jpg; .JPEG"
    // and "jpeg", " .JPEG" trims to ".JPEG", whose "JPEG" matches.
    const QStringList parts = Extensions.split(';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.startsWith('.') && trimmed.mid(1).compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<FileTypePtr> FileType::Registered()
{
    std::lock_guard lock(g_mutex);
    return g_registered;
}

FileTypePtr FileType::ByName(const QString& name)
{
    std::lock_guard lock(g_mutex);
    for (const auto& t : g_registered)
        if (t->Name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

FileTypePtr FileType::ForFile(const FolderItem& file)
{
    if (file.Directory())
        return ByName(QString::fromLatin1(kFolderTypeName));
    const QString extension = file.Extension();
    std::lock_guard lock(g_mutex);
    for (const auto& t : g_registered)
        if (t->HasExtension(extension))
            return t;
    return nullptr;
}

QString FileTypeName(const FolderItemPtr& file)
{
    // Throws NilObjectException for a null file.
    const FileTypePtr type = FileType::ForFile(Deref(file));
    return type ? type->Name : QString();
}
