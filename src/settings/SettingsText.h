#pragma once
// The settings text: the one format of setup files and the options file. A flat run of entries
// "<key>value</key>" each ended by one carriage return; no declaration, no enclosing element, no
// escaping. Keys are read back without regard to letter case (blanks count); a value runs to its own
// closing tag, so it may hold "<", ">" and line ends.
#include "platform/imaging/Color.h"

#include <QString>
#include <QStringView>
#include <functional>

namespace WaterVars {

// "<key>value</key>", without the carriage return.
QString XMLCreateName(const QString& key, const QString& value);
// RRGGBB in upper-case hexadecimal digits.
QString wtrColorToString(Color color);
// Red from the first two characters, green from the third and fourth, blue from the last two;
// missing or non-hexadecimal digits read as 0.
Color wtrStringToColor(const QString& text);

} // namespace WaterVars

using SettingApplier = std::function<void(const QString& key, const QString& value)>;
using SettingSkipped = std::function<void(const QString& key)>;

// Hands every key and value pair of a settings text to `apply`, in text order. An entry without its
// closing tag is not applied: its key goes to `skipped` and the scan goes on after its opening tag,
// at the next "<", so one mistyped tag loses one entry and not every later one. A "<" with no ">" after it ends
// the scan, its key (the rest of the text) skipped. Any text ends the scan in time linear in its
// length.
void ScanSettingXML(QStringView text, const SettingApplier& apply, const SettingSkipped& skipped = {});

// Integer values of a settings text: the leading number, 0 when there is none.
int32_t SettingToInt(const QString& value);
