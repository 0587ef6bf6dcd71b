#pragma once
// Where the program keeps its files: the support folder "Inkvane" in the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share), holding the options file, the setup folder
// "watermark", "Support", "Frame images" and "small.jpeg".
#include "platform/files/FolderItem.h"

#include <QString>

inline const QString kSupportFolderName = QStringLiteral("Inkvane");
inline const QString kSetupFolderName = QStringLiteral("watermark");
inline const QString kOptionsFileName = QStringLiteral("ikv_options");
inline const QString kSetupExtension = QStringLiteral("ikvss");
inline const QString kDefaultSetupName = QStringLiteral("DefaultWatermark.ikvss");

// The support folder's place; it is not created here.
FolderItemPtr SupportFolderLocation();

// The setup folder in Prefs::appStoreFolder, formed afresh on every call; throws
// NilObjectException when there is no support folder.
FolderItemPtr SetupFolder();
