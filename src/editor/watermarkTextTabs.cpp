// The editor's text pages, "Text 1" and "Text 2": each line's text, sliders tied to their fields,
// font, size, colour, style, effect, tiling and scale, and the © sign. Also the redraw every page's
// handlers share.
#include "editor/watermark.h"

#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"
#include "platform/forms/FontRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// kFontsFailed labels failures of the font list and both font menus; kStyleFailed labels the bold
// and underline boxes of both lines and the © buttons.
const QString kFontsFailed = QStringLiteral("Error in watermark fonts");
const QString kStyleFailed = QStringLiteral("Error in Watermark2 Bold");

} // namespace

// Text lines ------------------------------------------------------------------------------------

void watermark::RedrawUnlessOpening()
{
    // While WindowOpening is set, the handlers that call this leave the canvas alone; once it is
    // cleared, every change redraws at once.
    if (!WindowOpening)
        updatecanvas();
}

// Reads the field's text as a number and shifts it by offset before moving the slider: with offset
// 90, a rotation field of -45 puts the slider at 45, and 0 puts it at 90. Nothing is redrawn here.
void watermark::FieldToSlider(const char* field, const char* slider, int offset)
{
    get<QSlider>(slider)->setValue(ToInt32(Val(get<QLineEdit>(field)->text()) + offset));
}

// The inverse of FieldToSlider: with offset 90, slider value 135 writes 45 into the field, and
// then the canvas is redrawn. Failures are reported under failText.
void watermark::SliderToField(const char* slider, const char* field, int offset, const QString& failText)
{
    // While the window is opening, the field keeps its text and nothing is drawn.
    if (WindowOpening)
        return;
    CatchAll(failText, [&] {
        Forms::SetText(get<QLineEdit>(field), Str(get<QSlider>(slider)->value() - offset));
        updatecanvas();
    });
}

void watermark::FillFontList(const char* name)
{
    CatchAll(kFontsFailed, [&] {
        // Every family from FontFamilies is appended after the rows already in the list.
        auto* list = get<QComboBox>(name);
        // Filled at once: no event reaches a half-filled list.
        for (const QString& family : FontFamilies())
            Forms::AddRow(list, family);
    });
}

void watermark::AppendCopyright(const char* field)
{
    CatchAll(kStyleFailed, [&] {
        auto* line = get<QLineEdit>(field);
        // The sign always goes at the end of the text, wherever the caret is. The redraw waits if
        // the window is still opening.
        Forms::SetText(line, line->text() + QStringLiteral("\u00A9"));
        RedrawUnlessOpening();
    });
}

void watermark::EffectChanged(const char* menu, const char* bevelSwatch)
{
    // Returning here also leaves the bevel swatch's visibility as it was while the window opens.
    if (WindowOpening)
        return;
    updatecanvas();
    // The bevel colour swatch shows only for entry 2 of the effect menu; any other entry, or no
    // selection, hides it.
    control(bevelSwatch).widget()->setVisible(get<QComboBox>(menu)->currentIndex() == 2);
}

void watermark::WaterField_TextChange(const Forms::Control&)
{
    // Each change to a line's text redraws the canvas.
    RedrawUnlessOpening();
}
void watermark::WaterField2_TextChange(const Forms::Control&)
{
    RedrawUnlessOpening();
}

void watermark::RotationText_LostFocus(const Forms::Control&)
{
    // Leaving the rotation field commits its number to the slider, shifted by 90. This is ignored
    // while the window opens.
    if (!WindowOpening)
        FieldToSlider("RotationText", "Slider1", 90);
}
void watermark::RotationText2_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        FieldToSlider("RotationText2", "Slider2", 90);
}
bool watermark::RotationText_KeyDown(const Forms::Control&, const QString& key)
{
    CatchAll(QStringLiteral("Error in rotationText keydown"), [&] {
        if (key == QStringLiteral("\r"))
            FieldToSlider("RotationText", "Slider1", 90);
    });
    // Only a carriage return commits the field, and every key, Enter included, returns false.
    return false;
}
bool watermark::RotationText2_KeyDown(const Forms::Control&, const QString& key)
{
    // Unlike the focus handlers, the key handlers do not check WindowOpening.
    if (key == QStringLiteral("\r"))
        FieldToSlider("RotationText2", "Slider2", 90);
    return false;
}
void watermark::TransField_LostFocus(const Forms::Control&)
{
    // The transparency field and its slider use no offset, so both hold the same number.
    if (!WindowOpening)
        FieldToSlider("TransField", "Slider3", 0);
}
void watermark::TransField2_LostFocus(const Forms::Control&)
{
    if (!WindowOpening)
        FieldToSlider("TransField2", "Slider4", 0);
}
bool watermark::TransField_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        FieldToSlider("TransField", "Slider3", 0);
    return false;
}
bool watermark::TransField2_KeyDown(const Forms::Control&, const QString& key)
{
    if (key == QStringLiteral("\r"))
        FieldToSlider("TransField2", "Slider4", 0);
    return false;
}
void watermark::Slider1_ValueChanged(const Forms::Control&)
{
    // Each slider writes back to its own field: sliders 1 and 2 to the rotation fields with offset
    // 90, and sliders 3 and 4 to the transparency fields with none.
    SliderToField("Slider1", "RotationText", 90, QStringLiteral("error in slider1"));
}
void watermark::Slider2_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider2", "RotationText2", 90, QStringLiteral("error in slider2"));
}
void watermark::Slider3_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider3", "TransField", 0, QStringLiteral("error in slider3"));
}
void watermark::Slider4_ValueChanged(const Forms::Control&)
{
    SliderToField("Slider4", "TransField2", 0, QStringLiteral("error in slider4"));
}

void watermark::FontsPop_Open(const Forms::Control&)
{
    // The font menu is filled each time it opens, from FontFamilies at that moment.
    FillFontList("FontsPop");
}
void watermark::FontsPop2_Open(const Forms::Control&)
{
    FillFontList("FontsPop2");
}
void watermark::FontsPop_Change(const Forms::Control&)
{
    // Font, size, style, tile and scale changes all end in the same guarded redraw. Some handlers
    // wrap it so that failures are reported under a label.
    CatchAll(kFontsFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::FontsPop2_Change(const Forms::Control&)
{
    CatchAll(kFontsFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::SizePop_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::SizePop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::PopupMenu1_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::PopupMenu2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::BoldBox_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::BoldBox2_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::ItalicBox_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in Watermark italic"), [this] { RedrawUnlessOpening(); });
}
void watermark::ItalicBox2_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in Watermark2 italic"), [this] { RedrawUnlessOpening(); });
}
void watermark::UnderlineBox_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::UnderlineBox2_Action(const Forms::Control&)
{
    CatchAll(kStyleFailed, [this] { RedrawUnlessOpening(); });
}
void watermark::w1TileBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::w2TileBox_Action(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ScalePop1_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::ScalePop2_Change(const Forms::Control&)
{
    RedrawUnlessOpening();
}
void watermark::w1specialPop_Change(const Forms::Control&)
{
    EffectChanged("w1specialPop", "RectangleBevel1");
}
void watermark::w2specialPop_Change(const Forms::Control&)
{
    EffectChanged("w2specialPop", "RectangleBevel2");
}

void watermark::ColorButton_Action(const Forms::Control&)
{
    // Picks the colour for the Rectangle1 swatch through PickSwatchColor; ColorButton2 does the
    // same for Rectangle2.
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("Rectangle1"); });
}
void watermark::ColorButton2_Action(const Forms::Control&)
{
    CatchAll(QStringLiteral("Error in ColorButton2"), [this] { PickSwatchColor("Rectangle2"); });
}
bool watermark::Rectangle1_MouseDown(const Forms::Control&, int, int)
{
    // Every press on a swatch returns true, and the work is done on release.
    return true;
}
void watermark::Rectangle1_MouseUp(const Forms::Control&, int, int)
{
    // Releasing on the colour swatch clicks ColorButton, so the pick runs through
    // ColorButton_Action and uses that handler's error label.
    get<QPushButton>("ColorButton")->click();
}
bool watermark::RectangleBevel1_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
bool watermark::RectangleBevel2_MouseDown(const Forms::Control&, int, int)
{
    return true;
}
void watermark::RectangleBevel1_MouseUp(const Forms::Control&, int, int)
{
    // The bevel swatches call PickSwatchColor directly rather than through a button, and both
    // report failures as "Error in ColorButton".
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("RectangleBevel1"); });
}
void watermark::RectangleBevel2_MouseUp(const Forms::Control&, int, int)
{
    CatchAll(QStringLiteral("Error in ColorButton"), [this] { PickSwatchColor("RectangleBevel2"); });
}
void watermark::CopyrightButton1_Action(const Forms::Control&)
{
    AppendCopyright("WaterField");
}
void watermark::BevelButton1_Action(const Forms::Control&)
{
    AppendCopyright("WaterField2");
}
