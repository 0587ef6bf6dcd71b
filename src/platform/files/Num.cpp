/*
 * Converts computed numbers to pixel sizes and reads and writes numbers as text without failing:
 * input that is out of range or unreadable gives a saturated value or 0. The scaling overloads go
 * through ToInt32 or 64-bit arithmetic, so no intermediate result overflows.
 */
#include "platform/files/Num.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

int32_t ToInt32(double value)
{
    // The comparisons are against the exact bounds, so 2147483647.5 saturates to the maximum;
    // anything strictly inside is truncated, -2.7 giving -2.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::trunc(value));
}

int64_t ScaledSide(int32_t side, int32_t to, int32_t from)
{
    // Any argument of 0 or less gives 0 before `from` is divided by. Integer division cuts down,
    // then 1 is the floor: side 5, to 100, from 2000 gives 500 / 2000 = 0, raised to 1.
    if (side <= 0 || to <= 0 || from <= 0)
        return 0;
    // In 64 bits: a 30000-pixel side times a large size overflows 32.
    return std::max<int64_t>(1, int64_t{side} * to / from);
}

int32_t ScaledSide(int32_t side, double scale, SideRounding rounding)
{
    // !(scale > 0.0) also gives 0 for a NaN scale. Side 3 at scale 0.5 is 1.5: Down gives 1,
    // Nearest 2; side 1 at 0.1 is cut to 0 and raised to 1.
    if (side <= 0 || !(scale > 0.0))
        return 0;
    const double scaled = side * scale;
    return std::max(1, ToInt32(rounding == SideRounding::Nearest ? std::round(scaled) : scaled));
}

double Val(const QString& text)
{
    int i = 0;
    const int n = text.size();
    // Only spaces and tabs are skipped, so text starting with a line break gives 0.
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // A hex prefix with no digits after it, or with more digits than 64 bits hold, makes
    // toULongLong fail and gives 0.
    if (i + 1 < n && text[i] == '&' && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
        int j = i + 2;
        while (j < n && std::isxdigit(text[j].toLatin1()))
            ++j;
        bool ok = false;
        const qulonglong v = text.mid(i + 2, j - i - 2).toULongLong(&ok, 16);
        return ok ? static_cast<double>(v) : 0.0;
    }
    int j = i;
    if (j < n && (text[j] == '-' || text[j] == '+'))
        ++j;
    bool digits = false;
    // Only ASCII digits count; ".5" and "5." each have a digit, while a lone "-" or "." has none
    // and gives 0.
    while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
        ++j;
        digits = true;
    }
    if (j < n && text[j] == '.') {
        ++j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is taken only when digits follow it: "2e" reads as 2, "1e3x" as 1000.
    if (j < n && (text[j] == 'e' || text[j] == 'E')) {
        int k = j + 1;
        if (k < n && (text[k] == '-' || text[k] == '+'))
            ++k;
        int expStart = k;
        while (k < n && text[k].isDigit() && text[k].unicode() < 128)
            ++k;
        if (k > expStart)
            j = k;
    }
    bool ok = false;
    const double v = text.mid(i, j - i).toDouble(&ok);
    return ok ? v : 0.0;
}

QString Str(int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString Str(double value)
{
    // Integral values under 1e15 print with no dot or exponent, so 3.0 gives "3" and -0.0 gives
    // "0".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 7);
}

QString Format(double value, const QString& pattern)
{
    // Zeros before the dot set the fewest whole digits; zeros and hashes after it set the most
    // decimals, and the zeros alone set the fewest. Other characters are ignored.
    const int dot = pattern.indexOf('.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minInt = static_cast<int>(intPart.count('0'));
    const int maxDec = static_cast<int>(decPart.count('0') + decPart.count('#'));
    const int minDec = static_cast<int>(decPart.count('0'));

    // With "#.##", 2.5 prints as 2.50 and loses a trailing zero to give "2.5"; 0.25 gives ".25"
    // because no zero forces a whole digit.
    QString text = QString::number(std::fabs(value), 'f', maxDec);
    QString whole = text, frac;
    if (const int p = text.indexOf('.'); p >= 0) {
        whole = text.left(p);
        frac = text.mid(p + 1);
    }
    while (frac.size() > minDec && frac.endsWith('0'))
        frac.chop(1);
    if (whole == "0" && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend('0');
    QString out = whole;
    if (!frac.isEmpty())
        out += '.' + frac;
    if (out.isEmpty())
        out = "0";
    // A result made only of zeros and a dot is zero once rounded, so -0.001 with "0.00" gives
    // "0.00" without a minus sign.
    const bool zero = out.count('0') + out.count('.') == out.size();
    if (value < 0 && !zero)
        out.prepend('-');
    return out;
}
