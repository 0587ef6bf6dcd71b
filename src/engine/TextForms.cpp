/*
 * Converts settings values to and from their stored text forms; each conversion runs inside
 * CatchAll with its own failure message.
 */
#include "engine/TextForms.h"

#include "platform/files/CatchAll.h"

namespace Prefs {

namespace {
const QString kBoolToStringFailed = QStringLiteral("Error in bool to string");
const QString kStringToBoolFailed = QStringLiteral("Error in stringtoBool");
const QString kHexColorFailed = QStringLiteral("Error in ConvertHexColor");
const QString kAddToLogFailed = QStringLiteral("error in AddToLog");
}

QString BooltoString(bool value)
{
    return CatchAll(kBoolToStringFailed, [&] { return value ? QStringLiteral("true") : QStringLiteral("false"); });
}

bool StringtoBool(const QString& text)
{
    // The whole text is compared: "TRUE" gives true, while " true" and "yes" give false.
    return CatchAll(kStringToBoolFailed,
                    [&] { return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; });
}

QString ConvertHexColor(int32_t value)
{
    return CatchAll(kHexColorFailed, [&] {
        if (value == 0)
            return QStringLiteral("00");
        // Negative values keep their two's-complement digits, as an unsigned 32-bit number.
        QString hex = QString::number(static_cast<uint32_t>(value), 16).toUpper();
        // Single digits get a leading zero: 10 gives "A" then "0A"; 255 stays "FF" and 256 gives
        // "100".
        if (hex.size() == 1)
            hex.prepend('0');
        return hex;
    });
}

void AddToLog(const QString&)
{
    CatchAll(kAddToLogFailed, [] {});
}

} // namespace Prefs
