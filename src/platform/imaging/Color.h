#pragma once
// A 24-bit colour: red in bits 16-23, green in 8-15, blue in 0-7.
#include <QColor>
#include <algorithm>
#include <cstdint>

using Color = uint32_t;

// A colour from channels; channels outside 0-255 are clamped (wrapping would turn a lightened
// white into near black).
inline Color RGB(int r, int g, int b)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}
inline int ColorRed(Color c) { return static_cast<int>((c >> 16) & 255); }
inline int ColorGreen(Color c) { return static_cast<int>((c >> 8) & 255); }
inline int ColorBlue(Color c) { return static_cast<int>(c & 255); }
inline QColor ToQColor(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
inline Color FromQColor(const QColor& q) { return RGB(q.red(), q.green(), q.blue()); }
