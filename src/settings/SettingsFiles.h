#pragma once
// What the setup file and the options file share: references to the module values they carry,
// their text forms, and reading and writing a whole settings text.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Color.h"

#include <QString>
#include <QStringList>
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

// Setup and options files are small: anything larger is not one.
inline constexpr qint64 kSettingsFileLimit = 1024 * 1024;

// The whole file as text; bytes that are not UTF-8 become replacement characters. Only a regular
// file of at most kSettingsFileLimit bytes is read (a FIFO or a device would hang or fill memory).
// Throws IOException when the file cannot be opened or read.
QString ReadSettingsFile(const FolderItem& file);
// Writes the text in place of the file through a temporary file renamed over it, so a failed write
// leaves the old file whole; a link under the name is replaced, not written through. Throws
// IOException, with the system's reason, when it cannot be written.
void WriteSettingsFile(const FolderItem& file, const QString& text);

// Collects the keys of entries that a scan skipped for want of their closing tag, and names them in
// one line on standard error (the debug log) when it ends: "x.ikvss: entries without their closing
// tag were skipped: W1Text".
class SkippedEntries {
public:
    explicit SkippedEntries(QString path) : m_path(std::move(path)) {}
    ~SkippedEntries();
    SkippedEntries(const SkippedEntries&) = delete;
    SkippedEntries& operator=(const SkippedEntries&) = delete;

    void Add(const QString& key);

private:
    QString m_path;
    QStringList m_keys;
    int m_more = 0;
};
