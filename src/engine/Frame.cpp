// Frame and matte around the stamped picture.
#include "engine/FrameVars.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/imaging/Graphics.h"

#include <algorithm>
#include <limits>

namespace FrameVars {

namespace {
const QString kDrawFrameFailed = QStringLiteral("error in drawframe");

// A negative width is drawn as none: the frame never eats into the picture.
int32_t BorderWidth()
{
    return std::max(Frame_border_width, 0);
}

int32_t MatteWidth()
{
    return std::max(Matte_width, 0);
}

// A side of the framed picture; a size that does not fit a picture is a failure, not a wrap-around.
int FramedSide(int side)
{
    const int64_t framed = int64_t{side} + 2 * int64_t{MatteWidth()} + 2 * int64_t{BorderWidth()};
    if (framed <= 0 || framed > std::numeric_limits<int32_t>::max())
        throw RuntimeError("no frame of that size");
    return static_cast<int>(framed);
}
} // namespace

PicturePtr DrawFrame(const PicturePtr& picture)
{
    return CatchAll(kDrawFrameFailed, [&]() -> PicturePtr {
        const Picture& inner = Deref(picture);
        const int32_t border = BorderWidth();
        const int frameWidth = FramedSide(inner.Width());
        const int frameHeight = FramedSide(inner.Height());

        RectShape rect;
        rect.Width = frameWidth - border;
        rect.Height = frameHeight - border;
        rect.Border = Frame_transparency;
        rect.BorderColor = Frame_border_color;
        rect.FillColor = Matte_color;
        rect.BorderWidth = border;

        PicturePtr framed = Picture::Make(frameWidth, frameHeight);
        framed->Transparent = 1;
        Graphics& g = framed->Graphics();
        // The middle of the new picture; the rectangle is centred on it.
        const int32_t x = ToInt32(rect.Width / 2 + border / 2.0);
        const int32_t y = ToInt32(rect.Height / 2 + border / 2.0);

        if (Frame_Type == 0) {
            g.DrawObject(rect, x, y);
        } else if (Frame_Type == 1 && Single_image_frame) {
            // Where the frame picture is see-through, the matte colour shows through it.
            if (Single_image_frame->HasMask()) {
                g.ForeColor = Matte_color;
                g.FillRect(0, 0, frameWidth, frameHeight);
            }
            if (single_image_scaleup)
                g.DrawPicture(*Single_image_frame, 0, 0, frameWidth, frameHeight);
            else
                g.DrawPicture(Deref(tileSingleImage(Single_image_frame, frameHeight, frameWidth)), 0, 0);
        }

        const int inset = border + MatteWidth();
        g.DrawPicture(inner, inset, inset);
        return framed;
    });
}

PicturePtr tileSingleImage(const PicturePtr& source, int32_t height, int32_t width)
{
    const Picture& frame = Deref(source);
    PicturePtr result = Picture::Make(width, height);
    Graphics& g = result->Graphics();

    int32_t c = BorderWidth();
    if (frame.Width() < 2 * int64_t{c})
        c = ToInt32(frame.Width() / 3.0);
    if (frame.Height() < 2 * int64_t{c})
        c = ToInt32(frame.Height() / 3.0);
    // One length for all four edges; the longer one runs on under the corners, which cover it.
    const int32_t e = std::max(height - 2 * c, width - 2 * c);
    if (c <= 0)
        return result; // a corner of no pixels: every piece is empty

    const int sw = frame.Width();
    const int sh = frame.Height();
    // A see-through frame picture gives the assembled picture a mask: each piece carries its own
    // levels there, and the undrawn middle stays opaque as before.
    PicturePtr colours, levels;
    Graphics* maskGraphics = nullptr;
    if (frame.HasMask()) {
        colours = Picture::FromImage(frame.Image());
        levels = Picture::FromImage(const_cast<Picture&>(frame).Mask(false)->Image());
        maskGraphics = &Deref(result->Mask(true)).Graphics();
    }
    // Edge samples start two pixels past the corner.
    auto piece = [&](int x, int y, int w, int h, int sx, int sy) {
        if (w <= 0 || h <= 0)
            return;
        if (!maskGraphics) {
            g.DrawPicture(frame, x, y, w, h, sx, sy, c, c);
            return;
        }
        g.DrawPicture(*colours, x, y, w, h, sx, sy, c, c);
        maskGraphics->DrawPicture(*levels, x, y, w, h, sx, sy, c, c);
    };
    piece(0, 0, c, c, 0, 0);
    piece(c, 0, e, c, c + 2, 0);
    piece(width - c, 0, c, c, sw - c, 0);
    piece(0, c, c, e, 0, c + 2);
    piece(width - c, c, c, e, sw - c, c + 2);
    piece(0, height - c, c, c, 0, sh - c);
    piece(c, height - c, e, c, c + 2, sh - c);
    piece(width - c, height - c, c, c, sw - c, sh - c);
    return result;
}

} // namespace FrameVars
