#pragma once
// Turns a stored absolute path back into a file item. Stored paths are POSIX paths; paths of files
// made elsewhere may come in the colon form "Volume:dir:name", read as "/dir/name".
#include "platform/files/FolderItem.h"

#include <QString>

namespace GetFolderItemModule {

// The item the path names when the folder that should hold it exists, whether or not the item
// itself exists; a final symbolic link is the link itself, not its target. Nothing when the folder
// cannot be found or the text names no item in a folder (empty, relative, only a volume, or ending
// in a separator).
FolderItemPtr GetFolderItemFromAbsolutePath(const QString& path);

} // namespace GetFolderItemModule
