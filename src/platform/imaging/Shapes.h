#pragma once
// Vector shapes drawn by Graphics::DrawObject with rotation, scale, fill and border.
#include "platform/imaging/Color.h"

#include <QString>
#include <memory>

// A line of text. Drawn with the horizontal centre of the text at the drawing point's x and its
// baseline at y. Rotation is in radians, a positive value turning counter-clockwise on screen;
// Scale multiplies the size around the drawing point.
struct StringShape {
    QString Text;
    double Rotation = 0.0;
    double Scale = 1.0;
    Color FillColor = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString TextFont;      // empty: the application's default family
    double TextSize = 12;  // pixels
};
using StringShapePtr = std::shared_ptr<StringShape>;

// A rectangle centred on the drawing point. Fill and Border are opacities 0-100; the border is a
// line of BorderWidth pixels centred on the rectangle's outline.
struct RectShape {
    double Width = 0;
    double Height = 0;
    Color FillColor = 0;
    double Fill = 100;
    Color BorderColor = 0;
    double Border = 100;
    double BorderWidth = 1;
    double Rotation = 0.0;
    double Scale = 1.0;
};
