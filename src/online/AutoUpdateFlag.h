#pragma once
// The flag file "AutoUpdate" in the support folder: its first line "0" keeps the update offer from
// appearing after start. The update prompt writes it; the main window's start-up timer reads it.
#include "platform/files/FolderItem.h"

#include <QString>

namespace AutoUpdateFlag {

inline const QString kFileName = QStringLiteral("AutoUpdate");

// The flag file's place in Prefs::appStoreFolder; throws NilObjectException without a support folder.
FolderItemPtr File();

// Creates or replaces the file with the line "0" and a line end; throws IOException when it cannot,
// leaving whatever was there.
void Write();

} // namespace AutoUpdateFlag
