#include "settings/GetFolderItemModule.h"

#include <QFileInfo>

namespace GetFolderItemModule {

FolderItemPtr GetFolderItemFromAbsolutePath(const QString& path)
{
    const QString posix = FolderItem::ColonToPosix(path);
    if (!posix.startsWith(u'/'))
        return nullptr;
    const qsizetype slash = posix.lastIndexOf(u'/');
    const QString name = posix.mid(slash + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return nullptr;
    const QString folderPath = slash == 0 ? QStringLiteral("/") : posix.left(slash);
    // The folder may be reached through links; only the last name is taken as it stands.
    if (!QFileInfo(folderPath).isDir())
        return nullptr;
    return FolderItem::Make(folderPath)->Child(name);
}

} // namespace GetFolderItemModule
