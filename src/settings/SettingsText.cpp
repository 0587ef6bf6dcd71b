#include "settings/SettingsText.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

#include <QHash>
#include <QList>
#include <algorithm>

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

namespace {

// Where every closing tag "</K>" stands, by its key K in folded letter case, for keys without "<"
// (no key of a setup or options file holds one). Such tags do not overlap, so the index is made in
// one pass and a whole scan stays linear in the text's length, whatever the text holds.
QHash<QString, QList<qsizetype>> ClosingTags(QStringView text)
{
    QHash<QString, QList<qsizetype>> tags;
    qsizetype i = 0;
    while (i + 1 < text.size()) {
        if (text[i] != u'<' || text[i + 1] != u'/') {
            ++i;
            continue;
        }
        qsizetype j = i + 2;
        while (j < text.size() && text[j] != u'>' && text[j] != u'<')
            ++j;
        if (j < text.size() && text[j] == u'>')
            tags[text.sliced(i + 2, j - i - 2).toString().toCaseFolded()].append(i);
        i = j;
    }
    return tags;
}

} // namespace

void ScanSettingXML(QStringView text, const SettingApplier& apply, const SettingSkipped& skipped)
{
    auto skip = [&](const QString& key) {
        if (skipped)
            skipped(key);
    };
    // The remaining text is text[pos, end). It only ever loses characters at its front, so its end
    // is trimmed once; the first "<" and ">" at or after pos are remembered between passes.
    qsizetype end = text.size();
    while (end > 0 && IsSettingSpace(text[end - 1]))
        --end;
    text = text.first(end);
    const QHash<QString, QList<qsizetype>> closingTags = ClosingTags(text);
    qsizetype pos = 0;
    qsizetype nextOpen = -1;  // first "<" at or after pos, -1 when not yet looked for
    qsizetype nextClose = -1; // first ">" at or after pos
    auto findFrom = [&](QChar c, qsizetype& cached) {
        if (cached == -2 || (cached >= pos && cached < end))
            return cached;
        const qsizetype found = text.indexOf(c, pos);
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
            skip(text.sliced(pos + 1, end - pos - 1).toString());
            return;
        }
        // The key is everything after the first character up to the ">", whatever that character is.
        const QString key = gt > pos ? text.sliced(pos + 1, gt - pos - 1).toString() : QString();
        pos = gt + 1;

        // A key holding "<" has text in front of its entry and can match no key of a file; its
        // entry is passed over like one without its closing tag.
        qsizetype valueEnd = -1;
        if (!key.contains(u'<')) {
            const QList<qsizetype> at = closingTags.value(key.toCaseFolded());
            const auto found = std::lower_bound(at.begin(), at.end(), pos);
            if (found != at.end())
                valueEnd = *found;
        }
        if (valueEnd < 0) {
            // An entry without its closing tag (a mistyped or cut tag) is skipped; the scan goes on
            // after its opening tag, at the next "<", so the entries after it are still read.
            skip(key);
            const qsizetype next = findFrom(u'<', nextOpen);
            if (next == -2)
                return;
            pos = next;
            continue;
        }
        const QString value = text.sliced(pos, valueEnd - pos).toString();
        pos = valueEnd + key.size() + 3;
        apply(key, value);
    }
}

int32_t SettingToInt(const QString& value)
{
    return ToInt32(Val(value));
}
