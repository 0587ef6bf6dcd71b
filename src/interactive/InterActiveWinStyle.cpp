// The style controls: the settings into the controls and back, the text lines' size, rotation and
// style, and the transparency, the drawing mode and the border strips.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Num.h"
#include "platform/forms/FontRows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>

using InterActiveParts::PreviewPoint;
using InterActiveParts::TakeSize;

namespace {

// Labels for the failures that StyleChanged's CatchAll catches. Each style Action handler passes
// one of these as its failText.
const QString kBoldFailed = QStringLiteral("Error in Watermark2 Bold");
const QString kItalicFailed = QStringLiteral("Error in Watermark italic");
// Titles that the two drawing-mode radio actions put on "GroupBrightnessBox". The one shown
// matches the mode that W1Type now holds.
const QString kBrightnessCaption = QStringLiteral("Brightness");
const QString kTransparencyCaption = QStringLiteral("Transparency");

// Slider 90 is level text.
constexpr int kLevel = 90;

// The row of the stored size by its number, else by its row.
void ChooseRow(QComboBox* popup, int32_t size, int32_t row)
{
    // ResetControls and both popup Open handlers select the row through this one helper, so a
    // popup shows the stored size the same way however it was filled.
    SelectSizeRow(popup, size, row);
}

} // namespace

namespace InterActiveParts {

// Copies the popup's choice into the two settings it is given. With no row selected (currentIndex
// -1), both the size and the row keep their old values. The old size is handed to ChosenSize along
// with the popup.
void TakeSize(const QComboBox* popup, int32_t& size, int32_t& row)
{
    if (popup->currentIndex() < 0)
        return;
    size = ChosenSize(popup, size);
    // The row is stored as the combo box index, so ResetControls can fall back on it through
    // ChooseRow.
    row = popup->currentIndex();
}

} // namespace InterActiveParts

// ---- Settings and controls ----------------------------------------------------------------------

void InterActiveWin::LoadCurrentToSaved()
{
    // Reverse of ResetControls: every control's state is written back into WaterVars. Only
    // RadioTrans is read, because the two radios exclude each other; W1Type true means
    // transparency and false means brightness.
    WaterVars::W1Type = get<QRadioButton>("RadioTrans")->isChecked();
    WaterVars::BorderBottom = get<QCheckBox>("CheckBoxBottom")->isChecked();
    WaterVars::BorderLeft = get<QCheckBox>("CheckBoxLeft")->isChecked();
    WaterVars::BorderTop = get<QCheckBox>("CheckBoxTop")->isChecked();
    WaterVars::BorderRight = get<QCheckBox>("CheckBoxRight")->isChecked();
    WaterVars::W1Transparency = get<QSlider>("BrightSlider1")->value();
    WaterVars::W2Transparency = get<QSlider>("BrightSlider2")->value();
    // The slider keeps rotation plus 90, the same offset as kLevel. For example, slider 135 gives
    // rotation 45 and slider 60 gives -30.
    WaterVars::W1Rotation = get<QSlider>("Slider1")->value() - 90;
    WaterVars::W2Rotation = get<QSlider>("Slider2")->value() - 90;
    // TakeSize writes through references, so W1Size and W1SizeList change only when the popup has
    // a selected row.
    TakeSize(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
    TakeSize(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);
    WaterVars::W1Bold = get<QAbstractButton>("BoldBox1")->isChecked();
    WaterVars::W2Bold = get<QAbstractButton>("Boldbox2")->isChecked();
    WaterVars::W1Italic = get<QAbstractButton>("ItalicBox1")->isChecked();
    WaterVars::W2Italic = get<QAbstractButton>("ItalicBox2")->isChecked();
    WaterVars::W1Underline = get<QAbstractButton>("UnderlineBox1")->isChecked();
    WaterVars::W2Underline = get<QAbstractButton>("UnderlineBox2")->isChecked();
}

void InterActiveWin::ResetControls()
{
    // Cleared while the controls are set, because setChecked and setValue fire the change
    // handlers. Those handlers all return early while this is false, so the settings are not
    // rewritten and the preview is not redrawn once per control.
    WindowNotOpening = false;
    // Both radios are set from the one W1Type flag, so exactly one of them ends up checked.
    get<QRadioButton>("RadioBightness")->setChecked(!WaterVars::W1Type);
    get<QRadioButton>("RadioTrans")->setChecked(WaterVars::W1Type);
    get<QCheckBox>("CheckBoxBottom")->setChecked(WaterVars::BorderBottom);
    get<QCheckBox>("CheckBoxLeft")->setChecked(WaterVars::BorderLeft);
    get<QCheckBox>("CheckBoxTop")->setChecked(WaterVars::BorderTop);
    get<QCheckBox>("CheckBoxRight")->setChecked(WaterVars::BorderRight);
    get<QSlider>("BrightSlider1")->setValue(WaterVars::W1Transparency);
    get<QSlider>("BrightSlider2")->setValue(WaterVars::W2Transparency);
    // Inverse of the -90 in LoadCurrentToSaved: a stored rotation of -30 puts the slider at 60.
    get<QSlider>("Slider1")->setValue(WaterVars::W1Rotation + 90);
    get<QSlider>("Slider2")->setValue(WaterVars::W2Rotation + 90);
    // The settings hold full-image pixels.
    fPic1X = PreviewPoint(WaterVars::W1PicX, CurrentScale);
    fPic1Y = PreviewPoint(WaterVars::W1PicY, CurrentScale);
    // The custom flags are copied as they are; only the positions go through PreviewPoint with
    // CurrentScale.
    f1custom = WaterVars::W1Custom;
    fPic2X = PreviewPoint(WaterVars::W2PicX, CurrentScale);
    fPic2Y = PreviewPoint(WaterVars::W2PicY, CurrentScale);
    f2custom = WaterVars::W2Custom;
    fPic3X = PreviewPoint(WaterVars::WIPicX, CurrentScale);
    fPic3Y = PreviewPoint(WaterVars::WIPicY, CurrentScale);
    f3custom = WaterVars::WICustom;
    ChooseRow(get<QComboBox>("PopupMenu1"), WaterVars::W1Size, WaterVars::W1SizeList);
    ChooseRow(get<QComboBox>("PopupMenu2"), WaterVars::W2Size, WaterVars::W2SizeList);
    get<QAbstractButton>("BoldBox1")->setChecked(WaterVars::W1Bold);
    get<QAbstractButton>("Boldbox2")->setChecked(WaterVars::W2Bold);
    get<QAbstractButton>("ItalicBox1")->setChecked(WaterVars::W1Italic);
    get<QAbstractButton>("ItalicBox2")->setChecked(WaterVars::W2Italic);
    get<QAbstractButton>("UnderlineBox1")->setChecked(WaterVars::W1Underline);
    get<QAbstractButton>("UnderlineBox2")->setChecked(WaterVars::W2Underline);
    // From here on, user edits reach WaterVars through the handlers below.
    WindowNotOpening = true;
}

// ---- Text style ---------------------------------------------------------------------------------

void InterActiveWin::PopupMenu1_Open(const Forms::Control& popup)
{
    // Each Open handler loads its control from the stored setting when the control opens. The
    // Change and Action handlers then carry edits back.
    ChooseRow(popup.as<QComboBox>(), WaterVars::W1Size, WaterVars::W1SizeList);
}

void InterActiveWin::PopupMenu1_Change(const Forms::Control& popup)
{
    SizeChanged(popup.as<QComboBox>(), WaterVars::W1Size);
}

void InterActiveWin::PopupMenu2_Open(const Forms::Control& popup)
{
    ChooseRow(popup.as<QComboBox>(), WaterVars::W2Size, WaterVars::W2SizeList);
}

void InterActiveWin::PopupMenu2_Change(const Forms::Control& popup)
{
    SizeChanged(popup.as<QComboBox>(), WaterVars::W2Size);
}

// Skipped while ResetControls runs or when no row is selected. The size is the number in the row's
// text: "24" is read by Val and becomes 24 after ToInt32. The row setting (W1SizeList/W2SizeList)
// is not touched here; LoadCurrentToSaved's TakeSize stores it. The preview is redrawn, then the
// scale is updated.
void InterActiveWin::SizeChanged(const QComboBox* popup, int32_t& size)
{
    if (!WindowNotOpening || popup->currentIndex() < 0)
        return;
    size = ToInt32(Val(popup->currentText()));
    UpdateScreenInterActive();
    UpdateScale();
}

void InterActiveWin::Slider1_Open(const Forms::Control& slider)
{
    // A rotation of 0 puts the slider at kLevel (90), the level position.
    slider.as<QSlider>()->setValue(WaterVars::W1Rotation + kLevel);
}

void InterActiveWin::Slider1_ValueChanged(const Forms::Control& slider)
{
    RotationChanged(slider.as<QSlider>(), WaterVars::W1Rotation);
}

void InterActiveWin::Slider2_Open(const Forms::Control& slider)
{
    slider.as<QSlider>()->setValue(WaterVars::W2Rotation + kLevel);
}

void InterActiveWin::Slider2_ValueChanged(const Forms::Control& slider)
{
    RotationChanged(slider.as<QSlider>(), WaterVars::W2Rotation);
}

// Shared by both rotation sliders. Slider 120 stores rotation 30, slider 90 stores 0. Redraw and
// rescale follow the same order as in SizeChanged.
void InterActiveWin::RotationChanged(const QSlider* slider, int32_t& rotation)
{
    if (!WindowNotOpening)
        return;
    rotation = slider->value() - kLevel;
    UpdateScreenInterActive();
    UpdateScale();
}

// Runs inside CatchAll, so an exception is reported with failText instead of leaving the handler.
// Unlike size and rotation, a style change only redraws and does not call UpdateScale.
void InterActiveWin::StyleChanged(const Forms::Control& button, bool& flag, const QString& failText)
{
    CatchAll(failText, [&] {
        if (!WindowNotOpening)
            return;
        flag = button.as<QAbstractButton>()->isChecked();
        UpdateScreenInterActive();
    });
}

void InterActiveWin::BoldBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Bold);
}
// Each Action handler passes StyleChanged the setting that matches its button. The setting is a
// reference, so it is written in place.
void InterActiveWin::BoldBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Bold, kBoldFailed);
}
void InterActiveWin::ItalicBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Italic);
}
void InterActiveWin::ItalicBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Italic, kItalicFailed);
}
void InterActiveWin::UnderlineBox1_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W1Underline);
}
void InterActiveWin::UnderlineBox1_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W1Underline, kBoldFailed);
}
void InterActiveWin::Boldbox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Bold);
}
void InterActiveWin::Boldbox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Bold, kBoldFailed);
}
void InterActiveWin::ItalicBox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Italic);
}
void InterActiveWin::ItalicBox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Italic, kItalicFailed);
}
void InterActiveWin::UnderlineBox2_Open(const Forms::Control& c)
{
    c.as<QAbstractButton>()->setChecked(WaterVars::W2Underline);
}
void InterActiveWin::UnderlineBox2_Action(const Forms::Control& c)
{
    StyleChanged(c, WaterVars::W2Underline, kBoldFailed);
}

// ---- Transparency, drawing mode and border strips -----------------------------------------------

void InterActiveWin::GuardedChange(const std::function<void()>& write)
{
    // Common guard for the transparency, drawing-mode and border handlers. While ResetControls
    // sets the controls nothing is written; otherwise the setting is written first, then the
    // preview is redrawn, then rescaled.
    if (!WindowNotOpening)
        return;
    write();
    UpdateScreenInterActive();
    UpdateScale();
}

void InterActiveWin::BrightSlider1_Open(const Forms::Control& c)
{
    c.as<QSlider>()->setValue(WaterVars::W1Transparency);
}
void InterActiveWin::BrightSlider1_ValueChanged(const Forms::Control& c)
{
    // The lambda holds c by reference, which is sound only because GuardedChange calls it before
    // returning.
    GuardedChange([&] { WaterVars::W1Transparency = c.as<QSlider>()->value(); });
}
void InterActiveWin::BrightSlider2_Open(const Forms::Control& c)
{
    c.as<QSlider>()->setValue(WaterVars::W2Transparency);
}
void InterActiveWin::BrightSlider2_ValueChanged(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::W2Transparency = c.as<QSlider>()->value(); });
}

void InterActiveWin::RadioBightness_Open(const Forms::Control& c)
{
    c.as<QRadioButton>()->setChecked(!WaterVars::W1Type);
}
void InterActiveWin::RadioTrans_Open(const Forms::Control& c)
{
    c.as<QRadioButton>()->setChecked(WaterVars::W1Type);
}

// A radio pair fires for the button being unchecked as well, so only the newly checked one acts.
// The title is set before the guard, so it also follows the mode while ResetControls runs.
void InterActiveWin::RadioBightness_Action(const Forms::Control& c)
{
    if (!c.as<QRadioButton>()->isChecked())
        return;
    get<QGroupBox>("GroupBrightnessBox")->setTitle(kBrightnessCaption);
    // false selects brightness, the reverse of RadioTrans_Action.
    GuardedChange([] { WaterVars::W1Type = false; });
}

void InterActiveWin::RadioTrans_Action(const Forms::Control& c)
{
    if (!c.as<QRadioButton>()->isChecked())
        return;
    get<QGroupBox>("GroupBrightnessBox")->setTitle(kTransparencyCaption);
    GuardedChange([] { WaterVars::W1Type = true; });
}

void InterActiveWin::CheckBoxTop_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderTop);
}
void InterActiveWin::CheckBoxTop_Action(const Forms::Control& c)
{
    // The border strips follow one pattern: Open loads the checkbox from its Border flag, and
    // Action stores isChecked back through GuardedChange.
    GuardedChange([&] { WaterVars::BorderTop = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxBottom_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderBottom);
}
void InterActiveWin::CheckBoxBottom_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderBottom = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxRight_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderRight);
}
void InterActiveWin::CheckBoxRight_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderRight = c.as<QCheckBox>()->isChecked(); });
}
void InterActiveWin::CheckBoxLeft_Open(const Forms::Control& c)
{
    c.as<QCheckBox>()->setChecked(WaterVars::BorderLeft);
}
void InterActiveWin::CheckBoxLeft_Action(const Forms::Control& c)
{
    GuardedChange([&] { WaterVars::BorderLeft = c.as<QCheckBox>()->isChecked(); });
}
