#include "settings/SettingsText.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

namespace {
const QString kColorToStringFailed = QStringLiteral("Error in wtrColortoString");

bool IsSettingSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

int32_t HexPair(const QString& pair)
{
    return ToInt32(Val(QStringLiteral("&h") + pair));
}
} // namespace

namespace WaterVars {

QString XMLCreateName(const QString& key, const QString& value)
{
    return u'<' + key + u'>' + value + QStringLiteral("</") + key + u'>';
}

QString wtrColorToString(Color color)
{
    return CatchAll(kColorToStringFailed, [&] {
        return Prefs::ConvertHexColor(ColorRed(color)) + Prefs::ConvertHexColor(ColorGreen(color))
               + Prefs::ConvertHexColor(ColorBlue(color));
    });
}

Color wtrStringToColor(const QString& text)
{
    // A text shorter than six characters lets the pairs overlap, as the reader always did:
    // "FF" is red 255, green 0 (no third character) and blue 255.
    const int32_t red = HexPair(text.left(2));
    const int32_t green = HexPair(text.mid(2, 2));
    const int32_t blue = HexPair(text.right(2));
    return RGB(red, green, blue);
}

} // namespace WaterVars

namespace App {

QString XMLCreateName(const QString& key, const QString& value)
{
    return WaterVars::XMLCreateName(key, value);
}

} // namespace App

void ScanSettingXML(QStringView text, const SettingApplier& apply)
{
    // The remaining text is text[pos, end). It only ever loses characters at its front, so its end
    // is trimmed once; the first "<" and ">" at or after pos are remembered between passes, which
    // keeps a whole scan linear however the text is made.
    qsizetype end = text.size();
    while (end > 0 && IsSettingSpace(text[end - 1]))
        --end;
    qsizetype pos = 0;
    qsizetype nextOpen = -1;  // first "<" at or after pos, -1 when not yet looked for
    qsizetype nextClose = -1; // first ">" at or after pos
    auto findFrom = [&](QChar c, qsizetype& cached) {
        if (cached == -2 || (cached >= pos && cached < end))
            return cached;
        const qsizetype found = text.first(end).indexOf(c, pos);
        cached = found < 0 ? -2 : found; // -2: none left in the text
        return cached;
    };

    while (true) {
        while (pos < end && IsSettingSpace(text[pos]))
            ++pos;
        if (pos >= end || findFrom(u'<', nextOpen) == -2)
            return;

        const qsizetype gt = findFrom(u'>', nextClose);
        if (gt == -2) {
            // No ">" anywhere after: the rest is one unterminated key, and nothing can follow it.
            apply(text.sliced(pos + 1, end - pos - 1).toString(), QString());
            return;
        }
        // The key is everything after the first character up to the ">", whatever that character is.
        const QString key = gt > pos ? text.sliced(pos + 1, gt - pos - 1).toString() : QString();
        pos = gt + 1;

        const QString closing = QStringLiteral("</") + key + u'>';
        const qsizetype valueEnd = text.first(end).indexOf(closing, pos, Qt::CaseInsensitive);
        if (valueEnd < 0) {
            // A value without its closing tag: the text was cut short or is not a settings text.
            apply(key, QString());
            return;
        }
        const QString value = text.sliced(pos, valueEnd - pos).toString();
        pos = valueEnd + closing.size();
        apply(key, value);
    }
}

int32_t SettingToInt(const QString& value)
{
    return ToInt32(Val(value));
}
