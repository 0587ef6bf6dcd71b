#include "online/AutoUpdateFlag.h"

#include "platform/files/Errors.h"
#include "settings/Prefs.h"

#include <QSaveFile>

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
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write("0\n") != 2 || !out.commit())
        throw IOException((path + QStringLiteral(": cannot be written")).toStdString());
}

} // namespace AutoUpdateFlag
