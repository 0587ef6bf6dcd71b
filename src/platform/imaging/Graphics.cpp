#include "platform/imaging/Graphics.h"

#include "platform/imaging/Parallel.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRgba64>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kDefaultTextSize = 12.0;

// The part of a width x height rectangle at (x, y) that lies inside a limitWidth x limitHeight
// picture, clipped in 64 bits: a corner near the integer limits (a custom point typed as
// 99999999999) must not wrap round into the picture.
QRect ClipToPicture(int64_t x, int64_t y, int64_t width, int64_t height, int limitWidth, int limitHeight)
{
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(x + width, limitWidth);
    const int64_t bottom = std::min<int64_t>(y + height, limitHeight);
    if (left >= right || top >= bottom)
        return {};
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

// Combines `src` (with optional mask levels and the white-is-left-out rule) into `dst` at (x, y).
void Composite(QImage& dst, const QImage& src, const QImage* mask, bool leaveOutWhite, int64_t x, int64_t y)
{
    const QRect target = ClipToPicture(x, y, src.width(), src.height(), dst.width(), dst.height());
    if (target.isEmpty())
        return;
    const int sx0 = static_cast<int>(target.x() - x);
    const int sy0 = static_cast<int>(target.y() - y);
    const int n = target.width();
    for (int row = 0; row < target.height(); ++row) {
        auto* d = reinterpret_cast<QRgb*>(dst.scanLine(target.y() + row)) + target.x();
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy0 + row)) + sx0;
        if (!mask && !leaveOutWhite) {
            std::copy(s, s + n, d);
            continue;
        }
        const auto* m = mask ? reinterpret_cast<const QRgb*>(mask->constScanLine(sy0 + row)) + sx0 : nullptr;
        for (int i = 0; i < n; ++i) {
            const QRgb sp = s[i] | 0xff000000u;
            if (leaveOutWhite && (sp & 0xffffffu) == 0xffffffu)
                continue;
            if (!m) {
                d[i] = sp;
                continue;
            }
            // The mask level: black (0) keeps the source pixel, white (255) keeps what lies beneath.
            const int level = qGray(m[i]);
            if (level == 0) {
                d[i] = sp;
            } else if (level < 255) {
                const QRgb dp = d[i];
                auto mix = [level](int a, int b) { return (a * (255 - level) + b * level + 127) / 255; };
                d[i] = qRgb(mix(qRed(sp), qRed(dp)), mix(qGreen(sp), qGreen(dp)), mix(qBlue(sp), qBlue(dp)));
            }
        }
    }
}

void SetupPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// The outline of a text shape, and the placement that DrawObject gives it around its drawing point.
QPainterPath TextPath(const StringShape& shape, QTransform& placement)
{
    double extra = 1.0;
    const QFont font = Graphics::MakeFont(shape.TextFont, shape.TextSize, shape.Bold, shape.Italic, shape.Underline,
                                          &extra);
    const double width = QFontMetricsF(font).horizontalAdvance(shape.Text);
    QPainterPath path;
    path.addText(-width / 2.0, 0.0, font, shape.Text);
    // Positive rotation is counter-clockwise on screen; Qt's is clockwise with y pointing down.
    placement = QTransform().rotate(-shape.Rotation * 180.0 / M_PI).scale(shape.Scale * extra, shape.Scale * extra);
    return path;
}

bool DrawsNothing(const StringShape& shape)
{
    return shape.Text.isEmpty() || shape.TextSize <= 0 || shape.Scale == 0;
}

} // namespace

QFont Graphics::MakeFont(const QString& family, double pixelSize, bool bold, bool italic, bool underline,
                         double* extraScale)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty() && family.compare("System", Qt::CaseInsensitive) != 0) {
        if (family.compare("SmallSystem", Qt::CaseInsensitive) == 0)
            pixelSize = std::max(1.0, pixelSize - 2);
        else
            font.setFamily(family);
    }
    if (pixelSize <= 0)
        pixelSize = kDefaultTextSize;
    // Large nominal sizes keep glyph outlines precise; the remainder becomes a drawing scale.
    const int whole = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 4000);
    font.setPixelSize(whole);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    if (extraScale)
        *extraScale = pixelSize / whole;
    return font;
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const QRect r = ClipToPicture(x, y, width, height, m_target.Width(), m_target.Height());
    if (r.isEmpty())
        return;
    const QRgb c = 0xff000000u | ForeColor;
    QImage& img = m_target.Image();
    for (int row = r.top(); row <= r.bottom(); ++row) {
        auto* d = reinterpret_cast<QRgb*>(img.scanLine(row)) + r.x();
        std::fill(d, d + r.width(), c);
    }
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int destWidth, int destHeight, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight)
{
    const QImage& srcImage = picture.Image();
    if (sourceWidth < 0)
        sourceWidth = srcImage.width() - sourceX;
    if (sourceHeight < 0)
        sourceHeight = srcImage.height() - sourceY;
    if (destWidth < 0)
        destWidth = sourceWidth;
    if (destHeight < 0)
        destHeight = sourceHeight;
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0)
        return;

    // Only the part of the source rectangle that lies inside the picture is drawn, into the
    // matching part of the destination rectangle.
    const QRect wanted(sourceX, sourceY, sourceWidth, sourceHeight);
    const QRect inside = wanted.intersected(srcImage.rect());
    if (inside.isEmpty())
        return;
    const double fx = static_cast<double>(destWidth) / sourceWidth;
    const double fy = static_cast<double>(destHeight) / sourceHeight;
    const int64_t dx = x + std::llround((inside.x() - sourceX) * fx);
    const int64_t dy = y + std::llround((inside.y() - sourceY) * fy);
    const int dw = static_cast<int>(std::lround(inside.width() * fx));
    const int dh = static_cast<int>(std::lround(inside.height() * fy));
    if (dw <= 0 || dh <= 0)
        return;

    const bool whole = inside == srcImage.rect();
    const bool sameSize = dw == inside.width() && dh == inside.height();
    auto prepare = [&](const QImage& img) {
        QImage part = whole ? img : img.copy(inside);
        if (!sameSize)
            part = part.scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return part;
    };
    const QImage src = prepare(srcImage);
    QImage maskImage;
    const QImage* mask = nullptr;
    if (picture.HasMask()) {
        maskImage = prepare(const_cast<Picture&>(picture).Mask(false)->Image());
        mask = &maskImage;
    }
    Composite(m_target.Image(), src, mask, picture.Transparent == 1, dx, dy);
}

void Graphics::DrawObject(const StringShape& shape, double x, double y)
{
    // Drawing a shape leaves its text settings on the surface, as the measuring code expects.
    TextFont = shape.TextFont;
    TextSize = shape.TextSize;
    Bold = shape.Bold;
    Italic = shape.Italic;
    Underline = shape.Underline;
    if (DrawsNothing(shape))
        return;
    QTransform placement;
    const QPainterPath path = TextPath(shape, placement);
    QPainter p(&m_target.Image());
    SetupPainter(p);
    p.translate(x, y);
    p.setTransform(placement, true);
    p.fillPath(path, ToQColor(shape.FillColor));
}

QRect Graphics::ObjectBounds(const StringShape& shape)
{
    if (DrawsNothing(shape))
        return {};
    QTransform placement;
    const QPainterPath path = TextPath(shape, placement);
    // Antialiasing touches the pixels around the outline too.
    return placement.map(path).boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
}

void Graphics::DrawLayerRepeated(const Picture& layer, const QRect& area)
{
    const QImage& cells = layer.Image();
    QImage& target = m_target.Image();
    const QRect inside = area.intersected(target.rect());
    if (inside.isEmpty() || cells.isNull() || !layer.IsLayer())
        return;
    const int cellWidth = cells.width();
    const int cellHeight = cells.height();
    const bool opaqueTarget = !target.hasAlphaChannel();
    Parallel::ForRowBands(inside.top(), inside.bottom() + 1, inside.width(), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const auto* cell = reinterpret_cast<const QRgba64*>(cells.constScanLine((y - area.y()) % cellHeight));
            auto* d = reinterpret_cast<QRgb*>(target.scanLine(y));
            int cx = (inside.left() - area.x()) % cellWidth;
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgba64 s = cell[cx];
                if (++cx == cellWidth)
                    cx = 0;
                const uint64_t alpha = s.alpha();
                if (alpha == 0)
                    continue;
                // The layer holds colours already weighted by their coverage: what lies beneath
                // shows by what the coverage leaves. Sixteen-bit sums, rounded once to eight bits.
                const uint64_t rest = 65535 - alpha;
                auto channel = [rest](uint64_t over, uint64_t under) {
                    const uint64_t sum = over + (under * 257 * rest + 32767) / 65535;
                    return static_cast<int>(std::min<uint64_t>(255, (sum + 128) / 257));
                };
                const QRgb under = d[x];
                const QRgb mixed = qRgba(channel(s.red(), qRed(under)), channel(s.green(), qGreen(under)),
                                         channel(s.blue(), qBlue(under)),
                                         opaqueTarget ? 255 : channel(alpha, qAlpha(under)));
                d[x] = mixed;
            }
        }
    });
}

void Graphics::DrawObject(const RectShape& shape, double x, double y)
{
    if (shape.Width <= 0 || shape.Height <= 0)
        return;
    QPainter p(&m_target.Image());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(x, y);
    if (shape.Rotation != 0)
        p.rotate(-shape.Rotation * 180.0 / M_PI);
    if (shape.Scale != 1.0)
        p.scale(shape.Scale, shape.Scale);
    const QRectF rect(-shape.Width / 2.0, -shape.Height / 2.0, shape.Width, shape.Height);
    if (shape.Fill > 0) {
        QColor fill = ToQColor(shape.FillColor);
        fill.setAlphaF(std::clamp(shape.Fill, 0.0, 100.0) / 100.0);
        p.fillRect(rect, fill);
    }
    if (shape.Border > 0 && shape.BorderWidth > 0) {
        QColor border = ToQColor(shape.BorderColor);
        border.setAlphaF(std::clamp(shape.Border, 0.0, 100.0) / 100.0);
        // The border line is centred on the outline: half inside, half outside.
        const double w = shape.BorderWidth;
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(rect.adjusted(-w / 2, -w / 2, w / 2, w / 2));
        const QRectF inner = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        if (inner.width() > 0 && inner.height() > 0)
            ring.addRect(inner);
        p.fillPath(ring, border);
    }
}

double Graphics::StringWidth(const QString& text) const
{
    double extra = 1.0;
    const QFont font = MakeFont(TextFont, TextSize, Bold, Italic, Underline, &extra);
    return QFontMetricsF(font).horizontalAdvance(text) * extra;
}

int Graphics::StringHeight(const QString& text, double wrapWidth) const
{
    double extra = 1.0;
    const QFont font = MakeFont(TextFont, TextSize, Bold, Italic, Underline, &extra);
    const QFontMetricsF metrics(font);
    // Laid out the same way with and without wrapping, so that a text that fits the wrap width
    // measures the same either way.
    // A carriage return, alone or before a line feed, breaks the line as a line feed does, so a
    // text measures the same whichever line ends it was typed or saved with.
    const bool wrap = wrapWidth > 0;
    QString lines = text.isEmpty() ? QStringLiteral(" ") : text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrap ? wrapWidth / extra : 1e7, 1e7),
                                            wrap ? Qt::TextWordWrap : 0, lines);
    return static_cast<int>(std::ceil(box.height() * extra));
}
