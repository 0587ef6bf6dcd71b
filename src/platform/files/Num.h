#pragma once
// Number and text helpers shared by every layer.
#include <QString>
#include <cstdint>

// The one conversion of a floating-point value to a 32-bit integer used for every computed pixel
// value: truncates toward zero, NaN gives 0, values beyond the range saturate. A plain cast would be
// undefined behaviour for out-of-range values.
int32_t ToInt32(double value);

// A side of a picture that is scaled with its proportions kept: `side` pixels times `to` over
// `from` (the picture's other side going from `from` to `to` pixels), cut to a whole pixel; or
// `side` times `scale`, cut or rounded to the nearest. Every scaled size goes through one of these,
// so a side scaled down is never less than one pixel: a photo of 2000 x 3 has a thumbnail of
// 100 x 1. Nothing to scale (a side, `to`, `from` or `scale` of 0 or less) gives 0.
enum class SideRounding { Down, Nearest };
int64_t ScaledSide(int32_t side, int32_t to, int32_t from);
int32_t ScaledSide(int32_t side, double scale, SideRounding rounding);

// Leading number of a text ("12abc" -> 12, "  -3.5" -> -3.5, "&hFF" -> 255), else 0.
double Val(const QString& text);

// Plain decimal text of an integer ("-12").
QString Str(int64_t value);
// Text of a floating-point number: integral values without decimals, others with up to seven
// significant digits ("0.5", "1.333333", "1e+20").
QString Str(double value);
// Resolves the overload for int arguments.
inline QString Str(int value) { return Str(static_cast<int64_t>(value)); }

// Formats a number with a simple picture: "0" a required digit, "#" an optional digit, one "." for
// the decimals ("0000" pads to four digits, "#.##" gives at most two decimals without trailing zeros).
QString Format(double value, const QString& pattern);
