#pragma once
// What the setup file and the options file share: references to the module values they carry,
// their text forms, and reading and writing a whole settings text.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Color.h"

#include <QString>
#include <cstdint>
#include <variant>

// A module value with the text form it is written in; a file item is written as its path.
using SettingRef = std::variant<QString*, int32_t*, bool*, Color*, FolderItemPtr*>;

struct SettingEntry {
    QString key;
    SettingRef value;
    bool readBack = true;
};

// The value's text form.
QString SettingText(const SettingRef& value);
// Stores a text read back (file items are set by their own readers, never here).
void SetSetting(const SettingRef& target, const QString& text);

// The whole file as text; bytes that are not UTF-8 become replacement characters. Throws
// IOException when the file cannot be opened or read.
QString ReadSettingsFile(const FolderItem& file);
// Writes the text in place of the file through a temporary file renamed over it, so a failed write
// leaves the old file whole. Throws IOException when it cannot be written.
void WriteSettingsFile(const FolderItem& file, const QString& text);
