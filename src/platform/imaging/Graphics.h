#pragma once
// The drawing surface of a Picture. Its text settings (TextFont, TextSize, Bold, Italic, Underline)
// and ForeColor persist between calls, as the measuring code relies on.
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"
#include "platform/imaging/Shapes.h"

#include <QFont>
#include <QRect>
#include <QString>

class Graphics {
public:
    explicit Graphics(Picture& target) : m_target(target) {}

    Color ForeColor = 0;
    QString TextFont;       // empty or "System": the application's default family
    double TextSize = 0;    // pixels; 0 means the default size (12)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool UseOldRenderer = false; // kept for callers that set it; drawing is the same either way

    int Width() const { return m_target.Width(); }
    int Height() const { return m_target.Height(); }

    // Fills a rectangle with ForeColor; a width or height of 0 or less draws nothing.
    void FillRect(int x, int y, int width, int height);

    // Draws a picture with its top-left corner at (x, y). A destination size of -1 means the source
    // rectangle's size; a source size of -1 means the rest of the picture. The picture's mask and
    // Transparent flag decide how it combines with what lies beneath.
    void DrawPicture(const Picture& picture, int x, int y, int destWidth = -1, int destHeight = -1,
                     int sourceX = 0, int sourceY = 0, int sourceWidth = -1, int sourceHeight = -1);

    void DrawObject(const StringShape& shape, double x, double y);
    // The pixels that DrawObject of the shape at (0, 0) can touch, antialiasing included; an empty
    // rectangle when it draws nothing.
    static QRect ObjectBounds(const StringShape& shape);

    // Lays a drawing layer (Picture::MakeLayer) over the part `area` of this picture, again and
    // again: its top-left corner at the area's, repeated every layer width across and every layer
    // height down. Each pixel becomes what drawing the layer's shapes on it would have made of it.
    void DrawLayerRepeated(const Picture& layer, const QRect& area);
    void DrawObject(const RectShape& shape, double x, double y);

    // Width of a single line of text in the current text settings, in pixels.
    double StringWidth(const QString& text) const;
    // Height of the text wrapped at the given width (0 or less: no wrapping), in pixels.
    int StringHeight(const QString& text, double wrapWidth) const;

    // The font for a family, pixel size and style, as drawing and measuring use it. Qt takes whole
    // pixel sizes; the fraction is returned in `extraScale` and applied when drawing.
    static QFont MakeFont(const QString& family, double pixelSize, bool bold, bool italic, bool underline,
                          double* extraScale);

private:
    Picture& m_target;
};
