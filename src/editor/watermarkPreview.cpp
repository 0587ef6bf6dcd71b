// The live preview: the controls written into the settings for one render, the picture drawn on
// the canvas colour, the anchors read back, every borrowed setting put back. Also the position
// fields, the canvas colour and the drawing mode beside the preview.
#include "editor/watermark.h"

#include "engine/FrameVars.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FormWidgets.h"
#include "platform/imaging/Graphics.h"
#include "platform/files/Num.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <utility>

using Forms::Canvas;
using Forms::Rectangle;

namespace {

// The texts that MsgBox shows when a step below throws. updatecanvas shows the first one itself,
// after the settings are put back; the paint and button handlers pass theirs to CatchAll.
const QString kPreviewFailed = QStringLiteral("Error in watermark updatecanvas");
const QString kPaintFailed = QStringLiteral("Error in watermark canvas1.paint");
const QString kCanvasColorFailed = QStringLiteral("Error in CanvasColorButton");
const QString kTransparencyButtonFailed = QStringLiteral("Error in transparency button");
const QString kBrightnessButtonFailed = QStringLiteral("Error in Brightness button");
// Title of the colour picker that the canvas colour button opens.
const QString kSelectColor = QStringLiteral("Select a Color");

// The 77 settings a preview borrows, kept by value (the picture by reference) and put back as
// they were.
struct Borrowed {
    // One text line's settings. The constructor's brace lists and PutBack's lambda parameters take
    // them in this same order, so a field added or moved here must move in both places. Two
    // neighbours of one type, such as position and rotation, would be swapped without any compile
    // error.
    struct Line {
        QString text;
        int32_t size, font;
        QString fontName;
        bool bold, underline, italic;
        Color color;
        int32_t position, rotation, transparency;
        QString x, y;
        bool custom, scale;
        int32_t scalePop;
        bool shadow, bevel, emboss;
        Color bevelColor;
    };
    Line line1, line2;
    // W1Type, a single flag for both lines. PicX3 and PicY3 are not borrowed, so whatever a render
    // leaves in them stays in the settings.
    bool type;
    int32_t picX, picY, picX2, picY2;
    bool wiCustom;
    QString wiX, wiY, wiPath;
    // Put back as the same pointer, so a preview that points WIpicture elsewhere leaves the
    // earlier picture in place afterwards.
    PicturePtr wiPicture;
    int32_t wiTransparency, wiPosition;
    bool wiScale;
    int32_t wiScalePop;
    bool wiInvertFlag;
    // The four border strips' on flags; their colours and heights follow.
    bool top, right, left, bottom;
    Color topColor, rightColor, leftColor, bottomColor;
    int32_t topHeight, rightHeight, leftHeight, bottomHeight;
    bool tile1, tile2, tileImage;
    QString comment;
    bool commentBox;
    QString created;
    bool createdBox;
    QString modified;
    bool modifiedBox, only;

    // Reads every borrowed setting at construction, so the object must exist before anything
    // writes the settings; updatecanvas builds it before ControlsToSettings for that reason.
    Borrowed()
    {
        using namespace WaterVars;
        // Aggregate brace initialisation fills Line's fields in declaration order; W1PicX and
        // W1PicY land in the QString fields x and y.
        line1 = {W1Text,  W1Size,     W1Font,     W1FontName,     W1Bold,   W1Underline, W1Italic,
                 W1Color, W1Position, W1Rotation, W1Transparency, W1PicX,   W1PicY,      W1Custom,
                 W1Scale, W1ScalePop, w1Shadow,   W1Bevel,        W1Emboss, w1BevelColor};
        line2 = {W2Text,  W2Size,     W2Font,     W2FontName,     W2Bold,   W2Underline, W2Italic,
                 W2Color, W2Position, W2Rotation, W2Transparency, W2PicX,   W2PicY,      W2Custom,
                 W2Scale, W2ScalePop, w2Shadow,   w2bevel,        w2emboss, w2bevelcolor};
        type = W1Type;
        picX = PicX, picY = PicY, picX2 = PicX2, picY2 = PicY2;
        wiCustom = WICustom, wiX = WIPicX, wiY = WIPicY, wiPath = WiPath, wiPicture = WIpicture;
        wiTransparency = WITransparency, wiPosition = WIposition, wiScale = WiScale, wiScalePop = WiScalePop;
        wiInvertFlag = WaterVars::wiInvert;
        top = BorderTop, topColor = BorderTopColor, topHeight = BorderTopHeight;
        right = BorderRight, rightColor = BorderRightColor, rightHeight = BorderRightHeight;
        left = BorderLeft, leftColor = BorderLeftColor, leftHeight = BorderLeftHeight;
        bottom = BorderBottom, bottomColor = BorderBottomColor, bottomHeight = BorderBottomHeight;
        tile1 = w1tile, tile2 = w2tile, tileImage = witile;
        comment = nonvisual_comment, commentBox = nonvisual_commentbox;
        created = nonvisual_created, createdBox = nonvisual_createdbox;
        modified = nonvisual_modified, modifiedBox = nonvisual_modifiedbox, only = nonvisual_only;
    }
    // Writes each field back to the setting it came from. Being const, the same snapshot could be
    // put back more than once.
    void PutBack() const
    {
        using namespace WaterVars;
        // Takes each line setting by reference, so one body restores both lines; its parameter
        // order matches Line's fields.
        auto line = [](const Line& l, QString& text, int32_t& size, int32_t& font, QString& fontName, bool& bold,
                       bool& underline, bool& italic, Color& color, int32_t& position, int32_t& rotation,
                       int32_t& transparency, QString& x, QString& y, bool& custom, bool& scale, int32_t& scalePop,
                       bool& shadow, bool& bevel, bool& emboss, Color& bevelColor) {
            text = l.text, size = l.size, font = l.font, fontName = l.fontName, bold = l.bold;
            underline = l.underline, italic = l.italic, color = l.color, position = l.position;
            rotation = l.rotation, transparency = l.transparency, x = l.x, y = l.y, custom = l.custom;
            scale = l.scale, scalePop = l.scalePop, shadow = l.shadow, bevel = l.bevel, emboss = l.emboss;
            bevelColor = l.bevelColor;
        };
        line(line1, W1Text, W1Size, W1Font, W1FontName, W1Bold, W1Underline, W1Italic, W1Color, W1Position, W1Rotation,
             W1Transparency, W1PicX, W1PicY, W1Custom, W1Scale, W1ScalePop, w1Shadow, W1Bevel, W1Emboss, w1BevelColor);
        line(line2, W2Text, W2Size, W2Font, W2FontName, W2Bold, W2Underline, W2Italic, W2Color, W2Position, W2Rotation,
             W2Transparency, W2PicX, W2PicY, W2Custom, W2Scale, W2ScalePop, w2Shadow, w2bevel, w2emboss, w2bevelcolor);
        W1Type = type;
        PicX = picX, PicY = picY, PicX2 = picX2, PicY2 = picY2;
        WICustom = wiCustom, WIPicX = wiX, WIPicY = wiY, WiPath = wiPath, WIpicture = wiPicture;
        WITransparency = wiTransparency, WIposition = wiPosition, WiScale = wiScale, WiScalePop = wiScalePop;
        wiInvert = wiInvertFlag;
        BorderTop = top, BorderTopColor = topColor, BorderTopHeight = topHeight;
        BorderRight = right, BorderRightColor = rightColor, BorderRightHeight = rightHeight;
        BorderLeft = left, BorderLeftColor = leftColor, BorderLeftHeight = leftHeight;
        BorderBottom = bottom, BorderBottomColor = bottomColor, BorderBottomHeight = bottomHeight;
        w1tile = tile1, w2tile = tile2, witile = tileImage;
        nonvisual_comment = comment, nonvisual_commentbox = commentBox;
        nonvisual_created = created, nonvisual_createdbox = createdBox;
        nonvisual_modified = modified, nonvisual_modifiedbox = modifiedBox, nonvisual_only = only;
    }
};

} // namespace

void watermark::updatecanvas()
{
    // Counted before the render starts, so a preview that throws is counted too.
    ++previewsDrawn;
    // Built before ControlsToSettings, so it holds the settings as they were before this preview.
    const Borrowed borrowed;
    // The message waits on this flag, so the settings are already put back while the modal box is
    // open.
    bool failed = false;
    try {
        using namespace WaterVars;
        // The size lists' rows are left alone: a preview does not borrow them, so they would stay.
        ControlsToSettings(false);
        // Only a preview sets the scale flags and the picture's transparency from the controls;
        // Save leaves those settings as they were. The frame stays as the controls set it: the
        // frame page takes effect at once.
        auto row = [this](const char* menu) { return get<QComboBox>(menu)->currentIndex(); };
        // Row 0 of each scale menu means no scaling; any later row turns scaling on.
        W1Scale = row("ScalePop1") > 0;
        W2Scale = row("ScalePop2") > 0;
        // The slider's value is taken straight as the picture's transparency, with no offset.
        WITransparency = get<QSlider>("ImgTranSlider")->value();
        auto fill = [this](const char* swatch) { return get<Rectangle>(swatch)->FillColor(); };
        // Works on any checkable button; here it only reads ShowFrameBox.
        auto ticked = [this](const char* box) { return get<QAbstractButton>(box)->isChecked(); };

        // The tokens against the options' default image, when there is one.
        if (FolderItemPtr sample = GetFolderItemModule::GetFolderItemFromAbsolutePath(Prefs::defaultImagePath);
            sample && sample->Exists()) {
            // CreateNewDesc returns the text with its tokens expanded for that file. Without a
            // default image, the texts go to the render with their tokens unexpanded.
            W1Text = Prefs::CreateNewDesc(sample, W1Text);
            W2Text = Prefs::CreateNewDesc(sample, W2Text);
        }

        // A canvas-sized picture, smaller by frame and matte when they are drawn around it; a
        // side left with nothing gives the 10 x 10 picture.
        auto* canvas = get<Canvas>("Canvas1");
        int width = canvas->width();
        int height = canvas->height();
        if (ticked("ShowFrameBox")) {
            // The sums are 64-bit, so doubling large widths cannot overflow int before the
            // comparison. Example: a 400 x 300 canvas, frame border 5 and matte 10 give m = 30 and
            // a 370 x 270 picture. A matte of 150 gives m = 310, which is too much for the 300
            // height, so the picture falls to 10 x 10.
            const int64_t m = 2 * int64_t(FrameVars::Frame_border_width) + 2 * int64_t(FrameVars::Matte_width);
            if (width - m <= 0 || height - m <= 0)
                width = height = 10;
            else
                width -= int(m), height -= int(m);
        }
        PicturePtr picture = Picture::Make(width, height);
        Graphics& g = picture->Graphics();
        // The fill covers the full canvas size, which is never smaller than the picture, so the
        // whole picture starts in the canvas colour.
        g.ForeColor = fill("Rectangle3");
        g.FillRect(0, 0, canvas->width(), canvas->height());

        // The render is kept in TempPic for Canvas1_Paint to draw, so it must be set before the
        // repaint.
        TempPic = WaterMarkImg(picture, nullptr);
        canvas->repaint();

        // The anchors the render left in PicX to PicY2 are copied to members now, because PutBack
        // below restores the old values.
        m_anchorX1 = PicX, m_anchorY1 = PicY, m_anchorX2 = PicX2, m_anchorY2 = PicY2;
        Forms::SetText(get<QLineEdit>("Text1X"), Str(PicX));
        Forms::SetText(get<QLineEdit>("Text1Y"), Str(PicY));
        Forms::SetText(get<QLineEdit>("Text2X"), Str(PicX2));
        Forms::SetText(get<QLineEdit>("Text2Y"), Str(PicY2));
        // The third anchor is not borrowed, so it is read straight from the settings.
        Forms::SetText(get<QLineEdit>("Text3X"), Str(PicX3));
        Forms::SetText(get<QLineEdit>("Text3Y"), Str(PicY3));
    } catch (...) {
        failed = true;
    }
    // Put back on every path: left in the settings, expanded texts would be saved in place of
    // their tokens.
    borrowed.PutBack();
    if (failed)
        MsgBox(kPreviewFailed);
}

void watermark::Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect&)
{
    CatchAll(kPaintFailed, [&] {
        // The anchors the last preview read back: those put back since may be stale.
        if (!get<QCheckBox>("CustomBox1")->isChecked()) {
            // With the box ticked, the fields keep what the user typed; otherwise they show the
            // computed anchors.
            Forms::SetText(get<QLineEdit>("Text1X"), Str(m_anchorX1));
            Forms::SetText(get<QLineEdit>("Text1Y"), Str(m_anchorY1));
        }
        if (!get<QCheckBox>("CustomBox2")->isChecked()) {
            Forms::SetText(get<QLineEdit>("Text2X"), Str(m_anchorX2));
            Forms::SetText(get<QLineEdit>("Text2Y"), Str(m_anchorY2));
        }
        // The canvas colour first, whatever it is, then the preview with its own white pixels:
        // the frame stage marks its picture to drop white where it is drawn onto another, which
        // an output never is.
        g.ForeColor = get<Rectangle>("Rectangle3")->FillColor();
        // The same Rectangle3 colour as the preview's own background, covering the canvas beyond a
        // picture shrunk for the frame.
        g.FillRect(0, 0, get<Canvas>("Canvas1")->width(), get<Canvas>("Canvas1")->height());
        // With no picture yet, as before the first preview, the canvas stays its plain colour.
        if (TempPic) {
            // Transparent is 0 only for this draw. For example, a picture marked 1 draws with its
            // white and then gets 1 back, so the mark stays for the frame stage.
            const int dropsWhite = std::exchange(TempPic->Transparent, 0);
            g.DrawPicture(*TempPic, 0, 0);
            TempPic->Transparent = dropsWhite;
        }
    });
}

// A carriage return runs a preview; every key, Enter included, returns false.
bool watermark::Text1X_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        updatecanvas();
    return false;
}

// The other three anchor fields share the first field's key handling.
bool watermark::Text1Y_KeyDown(const Forms::Control& c, const QString& key)
{
    return Text1X_KeyDown(c, key);
}

bool watermark::Text2X_KeyDown(const Forms::Control& c, const QString& key)
{
    return Text1X_KeyDown(c, key);
}

bool watermark::Text2Y_KeyDown(const Forms::Control& c, const QString& key)
{
    return Text1X_KeyDown(c, key);
}

// Leaving the field redraws unless the window is still filling its controls; the other three
// fields do the same.
void watermark::Text1X_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        updatecanvas();
}

void watermark::Text1Y_LostFocus(const Forms::Control& c)
{
    Text1X_LostFocus(c);
}

void watermark::Text2X_LostFocus(const Forms::Control& c)
{
    Text1X_LostFocus(c);
}

void watermark::Text2Y_LostFocus(const Forms::Control& c)
{
    Text1X_LostFocus(c);
}

// The typed anchor fields and their labels are usable only while the box is ticked; nothing is
// redrawn.
void watermark::CustomBox1_Action(const Forms::Control& c)
{
    const bool on = c.as<QCheckBox>()->isChecked();
    for (const char* name : {"CustomBox1text", "CustomBox1text1", "Text1X", "Text1Y"})
        control(name).widget()->setEnabled(on);
}

void watermark::CustomBox2_Action(const Forms::Control& c)
{
    const bool on = c.as<QCheckBox>()->isChecked();
    for (const char* name : {"CustomBox2text1", "CustomBox2text2", "Text2X", "Text2Y"})
        control(name).widget()->setEnabled(on);
}

// The canvas position fields follow their box the same way, also without a redraw.
void watermark::CustomCanvas_Action(const Forms::Control& c)
{
    const bool on = c.as<QCheckBox>()->isChecked();
    for (const char* name : {"CustomCanvastext1", "CustomCanvastext2", "CanvasX", "CanvasY"})
        control(name).widget()->setEnabled(on);
}

void watermark::CanvasColorButton_Action(const Forms::Control&)
{
    CatchAll(kCanvasColorFailed, [this] {
        // The picker opens on black; a cancelled picker changes nothing.
        const std::optional<QColor> chosen = Dialogs::Instance().ChooseColor(QColor(0, 0, 0), kSelectColor, this);
        // An empty optional means the picker was cancelled, and the canvas stays as it was.
        if (!chosen)
            return;
        const Color c = FromQColor(*chosen);
        get<Rectangle>("Rectangle3")->SetFillColor(c);
        auto* canvas = get<Canvas>("Canvas1");
        // A plain picture in the new colour, sized from the window content less 200 across and 280
        // down, with a floor of 1 x 1; content of 900 x 700 gives 700 x 420. updatecanvas replaces
        // it at once, but if that render throws, this plain fill is what the canvas keeps.
        TempPic = Picture::Make(std::max(1, Content()->width() - 200), std::max(1, Content()->height() - 280));
        Graphics& g = TempPic->Graphics();
        g.ForeColor = c;
        g.FillRect(0, 0, canvas->width(), canvas->height());
        canvas->repaint();
        updatecanvas();
    });
}

void watermark::RadioButton3_Action(const Forms::Control&)
{
    // Skipped until WindowDoneOpening is set, a separate flag from the WindowOpening checked by
    // other handlers.
    if (!WindowDoneOpening)
        return;
    CatchAll(kTransparencyButtonFailed, [this] {
        // The preview runs before updateControls.
        updatecanvas();
        updateControls();
        const bool brightness = get<QRadioButton>("RadioButton4")->isChecked();
        // The colour captions, swatches and buttons show only while RadioButton4 is checked, so
        // choosing RadioButton3 hides them.
        for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
            control(name).widget()->setVisible(brightness);
    });
}

// Same body as RadioButton3_Action, under its own error text.
void watermark::RadioButton4_Action(const Forms::Control&)
{
    if (!WindowDoneOpening)
        return;
    CatchAll(kBrightnessButtonFailed, [this] {
        updatecanvas();
        updateControls();
        const bool brightness = get<QRadioButton>("RadioButton4")->isChecked();
        for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
            control(name).widget()->setVisible(brightness);
    });
}
