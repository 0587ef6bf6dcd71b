#pragma once
// Text forms of settings values, as the settings text writes and reads them.
#include <QString>
#include <cstdint>

namespace Prefs {

// "true" or "false".
QString BooltoString(bool value);
// True only for "true" in any letter case; nothing is trimmed.
bool StringtoBool(const QString& text);
// One colour channel as two upper-case hexadecimal digits ("0A"); larger values keep every digit.
QString ConvertHexColor(int32_t value);
// The program keeps no log of its own: the text is dropped.
void AddToLog(const QString& text);

} // namespace Prefs
