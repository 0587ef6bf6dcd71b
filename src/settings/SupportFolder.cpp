/*
 * Places the support folder in the user's generic data location, or nothing when that location is
 * unknown, and the setup folder inside Prefs::appStoreFolder.
 */
#include "settings/SupportFolder.h"

#include "platform/files/Errors.h"
#include "settings/Prefs.h"

#include <QStandardPaths>

FolderItemPtr SupportFolderLocation()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return nullptr;
    return FolderItem::Make(data)->Child(kSupportFolderName);
}

FolderItemPtr SetupFolder()
{
    return Deref(Prefs::appStoreFolder).Child(kSetupFolderName);
}
