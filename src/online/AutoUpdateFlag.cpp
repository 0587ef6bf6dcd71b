/*
 * Finds and writes the flag file. Write refuses a folder at that path and hands the text to
 * WriteFileSafely, and either failure becomes an IOException naming the path.
 */
#include "online/AutoUpdateFlag.h"

#include "platform/files/Errors.h"
#include "platform/files/SafeFile.h"
#include "settings/Prefs.h"

namespace AutoUpdateFlag {

FolderItemPtr File()
{
    return Deref(Prefs::appStoreFolder).Child(kFileName);
}

void Write()
{
    const FolderItemPtr file = File();
    const QString path = Deref(file).AbsolutePath();
    if (file->Directory())
        throw IOException((path + QStringLiteral(": is a folder")).toStdString());
    QString reason;
    if (!WriteFileSafely(path, "0\n", &reason))
        throw IOException((path + QStringLiteral(": cannot be written: ") + reason).toStdString());
}

} // namespace AutoUpdateFlag
