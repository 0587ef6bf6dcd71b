// The editor's life: opening and filling the controls from the settings, writing them back,
// the drawing mode, resizing and the close key.
#include "editor/watermark.h"

#include "engine/AppValues.h"
#include "settings/AppSettings.h"
#include "engine/FrameVars.h"
#include "engine/PictureOps.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"
#include "platform/files/SqlDateTime.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "platform/imaging/Graphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>

using Forms::Canvas;
using Forms::Rectangle;

namespace {

// Captions handed to CatchAll, one for each guarded step: open, updateControls, resize, Save and
// Cancel.
const QString kOpenFailed = QStringLiteral("Error in watermark open");
const QString kUpdateControlsFailed = QStringLiteral("Error in updateControls");
const QString kResizedFailed = QStringLiteral("Error in watermark resized");
const QString kSaveFailed = QStringLiteral("Error in Save Button in watermark");
const QString kCancelFailed = QStringLiteral("Error in watermark cancelButton");
// SaveAllControls writes the preferences only when App::WMName equals this name, compared without
// case, so "defaultwatermark.IKVSS" also matches.
const QString kDefaultSetupName = QStringLiteral("DefaultWatermark.ikvss");
// The caption updateControls puts on both level labels; kTransparencyCaption is used in
// see-through mode (RadioButton3), kBrightnessCaption otherwise.
const QString kTransparencyCaption = QStringLiteral("Transparency : ");
const QString kBrightnessCaption = QStringLiteral("Brightness : ");

// The four border strips, in the order the settings are filled and saved.
struct Side {
    // Joined to "Border" and a suffix to build a control name: "Top" gives "BorderTopBox",
    // "BorderTopColorBox" and "BorderTopHeighttext".
    const char* name;
    // References to the WaterVars settings themselves, so ControlsToSettings writes the setting by
    // assigning through side.on, side.color and side.height.
    bool& on;
    Color& color;
    int32_t& height;
};
// Built anew on each call. The references point at the WaterVars globals, so the array may be
// discarded while the settings stay.
std::array<Side, 4> Sides()
{
    return {{{"Top", WaterVars::BorderTop, WaterVars::BorderTopColor, WaterVars::BorderTopHeight},
             {"Right", WaterVars::BorderRight, WaterVars::BorderRightColor, WaterVars::BorderRightHeight},
             {"Left", WaterVars::BorderLeft, WaterVars::BorderLeftColor, WaterVars::BorderLeftHeight},
             {"Bottom", WaterVars::BorderBottom, WaterVars::BorderBottomColor, WaterVars::BorderBottomHeight}}};
}

} // namespace

// The form's event bindings. Each entry names one handler as <control>_<event>, matching the
// declarations in watermark.h.
std::vector<Forms::Binding> watermark::Handlers()
{
    return {
        FORMS_HANDLER(Canvas1_Paint),
        FORMS_HANDLER(WaterField_TextChange),
        FORMS_HANDLER(RotationText_LostFocus),
        FORMS_HANDLER(RotationText_KeyDown),
        FORMS_HANDLER(TransField_LostFocus),
        FORMS_HANDLER(TransField_KeyDown),
        FORMS_HANDLER(FontsPop_Open),
        FORMS_HANDLER(FontsPop_Change),
        FORMS_HANDLER(SizePop_Change),
        FORMS_HANDLER(PopupMenu1_Change),
        FORMS_HANDLER(Slider1_ValueChanged),
        FORMS_HANDLER(ColorButton_Action),
        FORMS_HANDLER(Rectangle1_MouseUp),
        FORMS_HANDLER(Rectangle1_MouseDown),
        FORMS_HANDLER(Slider3_ValueChanged),
        FORMS_HANDLER(BoldBox_Action),
        FORMS_HANDLER(ItalicBox_Action),
        FORMS_HANDLER(UnderlineBox_Action),
        FORMS_HANDLER(PushButton6_Action),
        FORMS_HANDLER(CopyrightButton1_Action),
        FORMS_HANDLER(RectangleBevel1_MouseUp),
        FORMS_HANDLER(RectangleBevel1_MouseDown),
        FORMS_HANDLER(w1TileBox_Action),
        FORMS_HANDLER(ScalePop1_Change),
        FORMS_HANDLER(w1specialPop_Change),
        FORMS_HANDLER(imgSelectButton_Action),
        FORMS_HANDLER(ImgPosPop_Change),
        FORMS_HANDLER(CustomBox3_Action),
        FORMS_HANDLER(PushButton5_Action),
        FORMS_HANDLER(ImgScale_Action),
        FORMS_HANDLER(ImgScalePop_Change),
        FORMS_HANDLER(wiTileBox_Action),
        FORMS_HANDLER(fNonvisual_created_LostFocus),
        FORMS_HANDLER(fNonvisual_modified_LostFocus),
        FORMS_HANDLER(fNonvisual_createdbutton_Action),
        FORMS_HANDLER(fNonvisual_modifiedbutton_Action),
        FORMS_HANDLER(bWidthSlider1_ValueChanged),
        FORMS_HANDLER(ShowFrameBox_Action),
        FORMS_HANDLER(FrameTypeRadio_Action),
        FORMS_HANDLER(BorderColorButton_Action),
        FORMS_HANDLER(borderRect_MouseUp),
        FORMS_HANDLER(borderRect_MouseDown),
        FORMS_HANDLER(bTransSlider_ValueChanged),
        FORMS_HANDLER(singleImageButton_Action),
        FORMS_HANDLER(SingleImagePopup_Open),
        FORMS_HANDLER(SingleImagePopup_Change),
        FORMS_HANDLER(MatteWidthSlider11_ValueChanged),
        FORMS_HANDLER(MatteColorButton1_Action),
        FORMS_HANDLER(MatteFillRect_MouseUp),
        FORMS_HANDLER(MatteFillRect_MouseDown),
        FORMS_HANDLER(singleImageScaleRadio1_Action),
        FORMS_HANDLER(singleImageTileRadio1_Action),
        FORMS_HANDLER(ScalePop2_Change),
        FORMS_HANDLER(PopupMenu2_Change),
        FORMS_HANDLER(BevelButton1_Action),
        FORMS_HANDLER(Slider2_ValueChanged),
        FORMS_HANDLER(RotationText2_LostFocus),
        FORMS_HANDLER(RotationText2_KeyDown),
        FORMS_HANDLER(FontsPop2_Open),
        FORMS_HANDLER(FontsPop2_Change),
        FORMS_HANDLER(SizePop2_Change),
        FORMS_HANDLER(BoldBox2_Action),
        FORMS_HANDLER(ItalicBox2_Action),
        FORMS_HANDLER(UnderlineBox2_Action),
        FORMS_HANDLER(WaterField2_TextChange),
        FORMS_HANDLER(PushButton7_Action),
        FORMS_HANDLER(ColorButton2_Action),
        FORMS_HANDLER(Slider4_ValueChanged),
        FORMS_HANDLER(w2specialPop_Change),
        FORMS_HANDLER(RectangleBevel2_MouseUp),
        FORMS_HANDLER(RectangleBevel2_MouseDown),
        FORMS_HANDLER(TransField2_LostFocus),
        FORMS_HANDLER(TransField2_KeyDown),
        FORMS_HANDLER(w2TileBox_Action),
        FORMS_HANDLER(wiInvertBox_Action),
        FORMS_HANDLER(ImgTranSlider_ValueChanged),
        FORMS_HANDLER(WatermarkListPop_Open),
        FORMS_HANDLER(NewBevelbutton_Action),
        FORMS_HANDLER(NewBevelbutton_Open),
        FORMS_HANDLER(BevelButton4_Action),
        FORMS_HANDLER(BevelButton4_Open),
        FORMS_HANDLER(BevelButton5_Action),
        FORMS_HANDLER(BevelButton5_Open),
        FORMS_HANDLER(SaveBevelButton_Action),
        FORMS_HANDLER(CancelButton1_Action),
        FORMS_HANDLER(SaveButton1_Action),
        FORMS_HANDLER(Text1X_LostFocus),
        FORMS_HANDLER(Text1X_KeyDown),
        FORMS_HANDLER(Text1Y_KeyDown),
        FORMS_HANDLER(Text1Y_LostFocus),
        FORMS_HANDLER(CustomBox1_Action),
        FORMS_HANDLER(Text2X_KeyDown),
        FORMS_HANDLER(Text2X_LostFocus),
        FORMS_HANDLER(Text2Y_KeyDown),
        FORMS_HANDLER(Text2Y_LostFocus),
        FORMS_HANDLER(CustomBox2_Action),
        FORMS_HANDLER(CustomCanvas_Action),
        FORMS_HANDLER(CanvasColorButton_Action),
        FORMS_HANDLER(RadioButton3_Action),
        FORMS_HANDLER(RadioButton4_Action),
        FORMS_HANDLER(BorderTopBox_Action),
        FORMS_HANDLER(BorderTopHeighttext_TextChange),
        FORMS_HANDLER(BorderTopColorBoxbutton_Action),
        FORMS_HANDLER(BorderLeftBox_Action),
        FORMS_HANDLER(BorderLeftHeighttext_TextChange),
        FORMS_HANDLER(BorderLeftColorBoxbutton_Action),
        FORMS_HANDLER(BorderRightBox_Action),
        FORMS_HANDLER(BorderRightHeighttext_TextChange),
        FORMS_HANDLER(BorderRightColorBoxbutton_Action),
        FORMS_HANDLER(BorderBottomBox_Action),
        FORMS_HANDLER(BorderBottomHeighttext_TextChange),
        FORMS_HANDLER(BorderBottomColorBoxbutton_Action),
    };
}

// Sets up the focus policy, fills the controls, picks the page and only then shows the window.
void watermark::Event_Open()
{
    // Push buttons take the focus by Tab only: a click on Cancel leaves a date field's check alone.
    for (const Forms::Control* c : controls())
        if (c->kind == Forms::Kind::PushButton)
            c->widget()->setFocusPolicy(Qt::TabFocus);
    // Raised before LoadControls and kept up across the page switch, because LoadControls lowers
    // the flag when it finishes and the switch can still fire change handlers.
    WindowOpening = true;
    LoadControls();
    // Opens PagePanel1 on its second page, index 1, whatever page the form was designed with.
    get<QStackedWidget>("PagePanel1")->setCurrentIndex(1);
    WindowOpening = false;
    // Shown once filled: nothing half-filled reaches the screen.
    Show();
}

// Callers resize Canvas1 first, because the fill covers the canvas's current size, not the width
// and height passed in. Both callers pass that same size, so the two agree.
void watermark::MakeCanvasPicture(int width, int height)
{
    auto* canvas = get<Canvas>("Canvas1");
    TempPic = Picture::Make(width, height);
    Graphics& g = TempPic->Graphics();
    // Read from Rectangle3, so any change to the canvas colour must be made before this call, as
    // LoadControls does.
    g.ForeColor = get<Rectangle>("Rectangle3")->FillColor();
    g.FillRect(0, 0, canvas->width(), canvas->height());
    // TempPic and the canvas backdrop are the same new picture, so the preview draws onto what the
    // canvas shows.
    canvas->SetBackdrop(TempPic);
}

// Runs the whole fill inside CatchAll. WindowDoneOpening is raised only when the fill returns
// true, which happens only after its last step, updatecanvas.
void watermark::LoadControls()
{
    WindowOpening = true;
    const bool loaded = CatchAll(kOpenFailed, [this] {
        // The canvas: 400 x 200 in grey.
        auto* canvas = get<Canvas>("Canvas1");
        // Resets the canvas colour to grey on every load. MakeCanvasPicture reads this colour, so
        // this line must come before it.
        get<Rectangle>("Rectangle3")->SetFillColor(RGB(147, 147, 147));
        canvas->resize(400, 200);
        MakeCanvasPicture(400, 200);
        // Shows the size the canvas actually took after resize, not the requested 400 x 200.
        Forms::SetText(get<QLineEdit>("CanvasX"), Str(canvas->width()));
        Forms::SetText(get<QLineEdit>("CanvasY"), Str(canvas->height()));

        // The text lines.
        struct Line {
            const char *field, *size, *font, *bold, *italic, *underline, *color, *place, *rotation, *slider, *level,
                *levelSlider, *x, *y, *custom, *scale, *effect, *bevelColor, *tile;
            // References bound to the WaterVars globals. They live only as long as the table,
            // which lives only inside this lambda.
            const QString& text;
            int32_t sizeValue, sizeRow, fontRow;
            const QString& fontName;
            bool bold_, italic_, underline_;
            Color color_;
            int32_t place_, rotation_, level_;
            const QString &x_, &y_;
            bool custom_;
            int32_t scale_;
            bool shadow, bevel, emboss;
            Color bevelColor_;
            bool tile_;
        };
        using namespace WaterVars;
        // Aggregate initialisation is positional. Each row must follow Line's member order
        // exactly; swapping two names or two values of the same type still compiles but fills the
        // wrong control.
        const Line lines[] = {
            {"WaterField", "SizePop",    "FontsPop",     "BoldBox",   "ItalicBox",    "UnderlineBox",
             "Rectangle1", "PopupMenu1", "RotationText", "Slider1",   "TransField",   "Slider3",
             "Text1X",     "Text1Y",     "CustomBox1",   "ScalePop1", "w1specialPop", "RectangleBevel1",
             "w1TileBox",  W1Text,       W1Size,         W1SizeList,     W1Font,      W1FontName,     W1Bold,
             W1Italic,     W1Underline,  W1Color,        W1Position,  W1Rotation,     W1Transparency,
             W1PicX,       W1PicY,       W1Custom,       W1ScalePop,  w1Shadow,       W1Bevel,
             W1Emboss,     w1BevelColor, w1tile},
            {"WaterField2", "SizePop2",   "FontsPop2",     "BoldBox2",  "ItalicBox2",   "UnderlineBox2",
             "Rectangle2",  "PopupMenu2", "RotationText2", "Slider2",   "TransField2",  "Slider4",
             "Text2X",      "Text2Y",     "CustomBox2",    "ScalePop2", "w2specialPop", "RectangleBevel2",
             "w2TileBox",   W2Text,       W2Size,          W2SizeList,      W2Font,      W2FontName,     W2Bold,
             W2Italic,      W2Underline,  W2Color,         W2Position,  W2Rotation,     W2Transparency,
             W2PicX,        W2PicY,       W2Custom,        W2ScalePop,  w2Shadow,       w2bevel,
             w2emboss,      w2bevelcolor, w2tile},
        };
        for (const Line& l : lines) {
            Forms::SetText(get<QLineEdit>(l.field), l.text);
            // The size by its number and the font by its name (or the family that draws it): a row
            // number names another size or font once the lists change.
            SelectSizeRow(get<QComboBox>(l.size), l.sizeValue, l.sizeRow);
            // SelectFontRow gets both the stored name and the stored row, as SelectSizeRow gets
            // the size and its row.
            SelectFontRow(get<QComboBox>(l.font), l.fontName, l.fontRow);
            get<QAbstractButton>(l.bold)->setChecked(l.bold_);
            get<QAbstractButton>(l.italic)->setChecked(l.italic_);
            get<QAbstractButton>(l.underline)->setChecked(l.underline_);
            get<Rectangle>(l.color)->SetFillColor(l.color_);
            get<QComboBox>(l.place)->setCurrentIndex(l.place_);
            Forms::SetText(get<QLineEdit>(l.rotation), Str(l.rotation_));
            // The rotation slider runs 90 above the field. Rotation -90 gives 0, 0 gives 90 and 45
            // gives 135.
            get<QSlider>(l.slider)->setValue(l.rotation_ + 90);
            Forms::SetText(get<QLineEdit>(l.level), Str(l.level_));
            // The level slider takes the level as it is, with no offset, unlike rotation.
            get<QSlider>(l.levelSlider)->setValue(l.level_);
            Forms::SetText(get<QLineEdit>(l.x), l.x_);
            Forms::SetText(get<QLineEdit>(l.y), l.y_);
            get<QCheckBox>(l.custom)->setChecked(l.custom_);
            get<QComboBox>(l.scale)->setCurrentIndex(l.scale_);
            auto* effect = get<QComboBox>(l.effect);
            // Row 0 means no effect. The later checks override earlier ones: shadow and emboss
            // both set give row 3. ControlsToSettings writes back exactly one flag from the row,
            // so after a save at most one remains.
            effect->setCurrentIndex(0);
            if (l.shadow)
                effect->setCurrentIndex(1);
            if (l.bevel)
                effect->setCurrentIndex(2);
            if (l.emboss)
                effect->setCurrentIndex(3);
            get<Rectangle>(l.bevelColor)->SetFillColor(l.bevelColor_);
            get<QCheckBox>(l.tile)->setChecked(l.tile_);
        }
        // Qt turns a radio button off only by turning its partner on.
        get<QRadioButton>(W1Type ? "RadioButton3" : "RadioButton4")->setChecked(true);

        // The image watermark.
        Forms::SetText(get<QLineEdit>("wiPathText"), WiPath);
        // An empty path also clears the stored picture in the settings, not only in the window.
        if (WiPath.isEmpty())
            WIpicture = nullptr;
        // The window works on iWipicture. ControlsToSettings copies it back into WIpicture, so a
        // picture chosen and then cancelled never reaches the settings.
        iWipicture = WIpicture;
        // With no picture, Canvas2 gets no backdrop instead of a scaled copy.
        get<Canvas>("Canvas2")->SetBackdrop(iWipicture ? WaterVars::ScaleImg(iWipicture, 120, 0) : nullptr);
        get<QComboBox>("ImgPosPop")->setCurrentIndex(WIposition);
        get<QCheckBox>("CustomBox3")->setChecked(WICustom);
        Forms::SetText(get<QLineEdit>("Text3X"), WIPicX);
        Forms::SetText(get<QLineEdit>("Text3Y"), WIPicY);
        get<QCheckBox>("ImgScale")->setChecked(WiScale);
        get<QComboBox>("ImgScalePop")->setCurrentIndex(WiScalePop);
        get<QCheckBox>("wiInvertBox")->setChecked(wiInvert);
        get<QCheckBox>("wiTileBox")->setChecked(witile);

        // The border strips.
        for (const Side& side : Sides()) {
            // For example, "Border" + "Right" + "Heighttext" names the right strip's height field.
            const QString name = QStringLiteral("Border") + side.name;
            get<QCheckBox>(name + "Box")->setChecked(side.on);
            get<Rectangle>(name + "ColorBox")->SetFillColor(side.color);
            Forms::SetText(get<QLineEdit>(name + "Heighttext"), Str(side.height));
        }

        // The file properties: an empty date becomes this moment, in the settings too.
        const QString now = ToSqlDateTime(QDateTime::currentDateTime());
        if (nonvisual_modified.isEmpty())
            nonvisual_modified = now;
        if (nonvisual_created.isEmpty())
            nonvisual_created = now;
        get<QCheckBox>("fNonvisual_only")->setChecked(nonvisual_only);
        get<QCheckBox>("fNonvisual_createdbox")->setChecked(nonvisual_createdbox);
        Forms::SetText(get<QLineEdit>("fNonvisual_created"), nonvisual_created);
        get<QCheckBox>("fNonvisual_modifiedbox")->setChecked(nonvisual_modifiedbox);
        Forms::SetText(get<QLineEdit>("fNonvisual_modified"), nonvisual_modified);
        get<QCheckBox>("fNonvisual_commentsbox")->setChecked(nonvisual_commentbox);
        get<QTextEdit>("fNonvisual_comments")->setPlainText(nonvisual_comment);

        // The frame.
        auto slider = [this](const char* name, const char* label, int value) {
            get<QSlider>(name)->setValue(value);
            Forms::SetText(get<QLabel>(label), Str(get<QSlider>(name)->value()));
        };
        slider("bTransSlider", "bTransSliderText", FrameVars::Frame_transparency);
        get<Rectangle>("borderRect")->SetFillColor(FrameVars::Frame_border_color);
        slider("bWidthSlider1", "bWidthSliderText", FrameVars::Frame_border_width);
        slider("MatteWidthSlider11", "MatteWidthSliderText", FrameVars::Matte_width);
        get<Rectangle>("MatteFillRect")->SetFillColor(FrameVars::Matte_color);
        // A false stretch flag shows "Tile Frame", its meaning.
        get<QRadioButton>(FrameVars::single_image_scaleup ? "singleImageScaleRadio1" : "singleImageTileRadio1")
            ->setChecked(true);
        // Any other Frame_Type leaves both radio buttons as the form had them.
        if (FrameVars::Frame_Type == 0 || FrameVars::Frame_Type == 1)
            get<QRadioButton>("FrameTypeRadio", FrameVars::Frame_Type)->setChecked(true);
        get<QCheckBox>("ShowFrameBox")->setChecked(ShowFrame);

        // What shows.
        get<Rectangle>("RectangleBevel1")->setVisible(get<QComboBox>("w1specialPop")->currentIndex() == 2);
        get<Rectangle>("RectangleBevel2")->setVisible(get<QComboBox>("w2specialPop")->currentIndex() == 2);
        // The colour swatches and buttons of both lines show only in brightness mode,
        // RadioButton4. updateControls then also enables or disables them.
        const bool brightness = get<QRadioButton>("RadioButton4")->isChecked();
        for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
            control(name).widget()->setVisible(brightness);
        // The preview is drawn last, once the captions and the state of the strips and frame
        // follow the filled controls.
        updateControls();
        FollowBoxes();
        updatecanvas();
        return true;
    });
    // Lowered even when the fill failed. WindowDoneOpening stays false in that case.
    WindowOpening = false;
    if (loaded)
        WindowDoneOpening = true;
}

// Run from LoadControls, and named in watermark.h as what follows the drawing-mode choice.
void watermark::updateControls()
{
    CatchAll(kUpdateControlsFailed, [this] {
        // See-through mode disables the colour controls of both lines and labels both level fields
        // "Transparency : ". Brightness mode enables them and labels both "Brightness : ".
        const bool seeThrough = get<QRadioButton>("RadioButton3")->isChecked();
        for (const char* name : {"Rectangle1", "Rectangle2", "ColorButton", "ColorButton2"})
            control(name).widget()->setEnabled(!seeThrough);
        const QString caption = seeThrough ? kTransparencyCaption : kBrightnessCaption;
        Forms::SetText(get<QLabel>("TransTextField"), caption);
        Forms::SetText(get<QLabel>("TransText2Field"), caption);
    });
}

// The canvas takes the content area less 200 wide and 280 high. A 900 x 700 content area gives a
// 700 x 420 canvas, then a new backdrop and a redraw.
void watermark::Event_Resized()
{
    CatchAll(kResizedFailed, [this] {
        const int width = Content()->width() - 200;
        const int height = Content()->height() - 280;
        auto* canvas = get<Canvas>("Canvas1");
        canvas->resize(width, height);
        MakeCanvasPicture(width, height);
        // The size fields follow every resize, as they do at load.
        Forms::SetText(get<QLineEdit>("CanvasX"), Str(canvas->width()));
        Forms::SetText(get<QLineEdit>("CanvasY"), Str(canvas->height()));
        updatecanvas();
    });
}

// Returns false for every key, whether or not it closed the window. Nothing is saved on this path.
bool watermark::Event_KeyDown(const QString& key)
{
    // Ctrl+W, with or without Shift, closes without saving. Qt gives Ctrl+W as the control
    // character; a platform that gives the letter reports Ctrl through the modifiers.
    const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    if (key == QStringLiteral("\x17") || (ctrl && key.compare(QStringLiteral("w"), Qt::CaseInsensitive) == 0))
        close();
    return false;
}

// Writes straight into the WaterVars and FrameVars globals. The preview calls it with false,
// SaveAllControls with true.
void watermark::ControlsToSettings(bool withSizeRows)
{
    using namespace WaterVars;
    // Field text goes through Val, then ToInt32.
    auto number = [this](const char* field) { return ToInt32(Val(get<QLineEdit>(field)->text())); };
    auto row = [this](const char* menu) { return get<QComboBox>(menu)->currentIndex(); };
    auto fill = [this](const char* swatch) { return get<Rectangle>(swatch)->FillColor(); };
    auto ticked = [this](const char* box) { return get<QAbstractButton>(box)->isChecked(); };
    // A size or font list without a choice keeps what the settings hold.
    auto sizeAndFont = [&](const char* sizeMenu, const char* fontMenu, int32_t& size, int32_t& sizeRow,
                           int32_t& font, QString& fontName) {
        // A list left as loaded keeps the stored value: "Arial" stays "Arial", a size no row has
        // stays that size.
        if (auto* sizes = get<QComboBox>(sizeMenu); sizes->currentIndex() >= 0) {
            // ChosenSize gets the stored size as its fallback, so a list row without a number
            // leaves the size as it was.
            size = ChosenSize(sizes, size);
            // The size row is stored only when saving. A preview changes W1Size but leaves
            // W1SizeList.
            if (withSizeRows)
                sizeRow = sizes->currentIndex();
        }
        if (auto* fonts = get<QComboBox>(fontMenu); fonts->currentIndex() >= 0) {
            // The font row is written even on a preview. The name comes from ChosenFontName, with
            // the stored name as fallback.
            font = fonts->currentIndex();
            fontName = ChosenFontName(fonts, fontName);
        }
    };

    W1Text = get<QLineEdit>("WaterField")->text();
    sizeAndFont("SizePop", "FontsPop", W1Size, W1SizeList, W1Font, W1FontName);
    W1Bold = ticked("BoldBox");
    W1Underline = ticked("UnderlineBox");
    W1Italic = ticked("ItalicBox");
    W1Color = fill("Rectangle1");
    W1Position = row("PopupMenu1");
    W1Rotation = number("RotationText");
    W1Transparency = number("TransField");
    W1PicX = get<QLineEdit>("Text1X")->text();
    W1PicY = get<QLineEdit>("Text1Y")->text();
    W1Custom = ticked("CustomBox1");
    // The inverse of LoadControls: a checked RadioButton3 stores W1Type as true.
    W1Type = ticked("RadioButton3");
    W1ScalePop = row("ScalePop1");
    // Effect rows 1, 2 and 3 each raise one flag; row 0 clears all three.
    w1Shadow = row("w1specialPop") == 1;
    W1Bevel = row("w1specialPop") == 2;
    W1Emboss = row("w1specialPop") == 3;
    w1BevelColor = fill("RectangleBevel1");

    W2Text = get<QLineEdit>("WaterField2")->text();
    sizeAndFont("SizePop2", "FontsPop2", W2Size, W2SizeList, W2Font, W2FontName);
    W2Bold = ticked("BoldBox2");
    W2Underline = ticked("UnderlineBox2");
    W2Italic = ticked("ItalicBox2");
    W2Color = fill("Rectangle2");
    W2Position = row("PopupMenu2");
    W2Rotation = number("RotationText2");
    W2Transparency = number("TransField2");
    W2PicX = get<QLineEdit>("Text2X")->text();
    W2PicY = get<QLineEdit>("Text2Y")->text();
    W2Custom = ticked("CustomBox2");
    W2ScalePop = row("ScalePop2");
    w2Shadow = row("w2specialPop") == 1;
    w2bevel = row("w2specialPop") == 2;
    w2emboss = row("w2specialPop") == 3;
    w2bevelcolor = fill("RectangleBevel2");

    WICustom = ticked("CustomBox3");
    WIPicX = get<QLineEdit>("Text3X")->text();
    WIPicY = get<QLineEdit>("Text3Y")->text();
    WiPath = get<QLineEdit>("wiPathText")->text();
    WiScale = ticked("ImgScale");
    WiScalePop = row("ImgScalePop");
    wiInvert = ticked("wiInvertBox");
    // The window's copy goes into the settings only here.
    WIpicture = iWipicture;
    WIposition = row("ImgPosPop");

    for (const Side& side : Sides()) {
        const QString name = QStringLiteral("Border") + side.name;
        side.on = get<QCheckBox>(name + "Box")->isChecked();
        side.color = get<Rectangle>(name + "ColorBox")->FillColor();
        // Strip heights are parsed like the other number fields.
        side.height = ToInt32(Val(get<QLineEdit>(name + "Heighttext")->text()));
    }

    w1tile = ticked("w1TileBox");
    w2tile = ticked("w2TileBox");
    witile = ticked("wiTileBox");

    nonvisual_comment = get<QTextEdit>("fNonvisual_comments")->toPlainText();
    nonvisual_commentbox = ticked("fNonvisual_commentsbox");
    nonvisual_created = get<QLineEdit>("fNonvisual_created")->text();
    nonvisual_createdbox = ticked("fNonvisual_createdbox");
    nonvisual_modified = get<QLineEdit>("fNonvisual_modified")->text();
    nonvisual_modifiedbox = ticked("fNonvisual_modifiedbox");
    nonvisual_only = ticked("fNonvisual_only");

    // The frame's sliders also write their values into their captions.
    auto slider = [this](const char* name, const char* label) {
        const int value = get<QSlider>(name)->value();
        Forms::SetText(get<QLabel>(label), Str(value));
        return value;
    };
    FrameVars::Frame_transparency = slider("bTransSlider", "bTransSliderText");
    FrameVars::Frame_border_color = fill("borderRect");
    FrameVars::Frame_border_width = slider("bWidthSlider1", "bWidthSliderText");
    FrameVars::Matte_width = slider("MatteWidthSlider11", "MatteWidthSliderText");
    FrameVars::Matte_color = fill("MatteFillRect");
    FrameVars::single_image_scaleup = ticked("singleImageScaleRadio1");
    // When neither frame-type radio is checked, Frame_Type keeps its old value.
    if (get<QRadioButton>("FrameTypeRadio", 0)->isChecked())
        FrameVars::Frame_Type = 0;
    if (get<QRadioButton>("FrameTypeRadio", 1)->isChecked())
        FrameVars::Frame_Type = 1;
    ShowFrame = ticked("ShowFrameBox");
}

// Writes the controls including the size rows. WMNotEmpty is raised only after the write and the
// optional preference save have both returned.
void watermark::SaveAllControls()
{
    CatchAll(kSaveFailed, [this] {
        ControlsToSettings(true);
        if (App::WMName.compare(kDefaultSetupName, Qt::CaseInsensitive) == 0)
            App::PrefsSaveAllXML1();
        WaterVars::WMNotEmpty = true;
    });
}

// The controls are written first, then the window closes.
void watermark::SaveButton1_Action(const Forms::Control&)
{
    SaveAllControls();
    close();
}

// Closes without writing the controls. Dates that LoadControls filled into empty settings stay in
// the settings.
void watermark::CancelButton1_Action(const Forms::Control&)
{
    CatchAll(kCancelFailed, [this] { close(); });
}
