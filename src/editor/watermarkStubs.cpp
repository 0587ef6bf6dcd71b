// The tab pages' handlers: they do nothing yet.
#include "editor/watermark.h"

#include "platform/imaging/Graphics.h"


// The body is empty: a change to the first line's text neither redraws nor writes any setting.
void watermark::WaterField_TextChange(const Forms::Control&)
{
}

// Leaving the rotation field does nothing, so the slider keeps its value.
void watermark::RotationText_LostFocus(const Forms::Control&)
{
}

// Returns false for every key, Enter included, without acting on it.
bool watermark::RotationText_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::TransField_LostFocus(const Forms::Control&)
{
}

bool watermark::TransField_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

// Opening the font menu adds no rows; the list keeps what it already holds.
void watermark::FontsPop_Open(const Forms::Control&)
{
}

void watermark::FontsPop_Change(const Forms::Control&)
{
}

void watermark::SizePop_Change(const Forms::Control&)
{
}

void watermark::PopupMenu1_Change(const Forms::Control&)
{
}

// Moving the slider neither updates its field nor redraws.
void watermark::Slider1_ValueChanged(const Forms::Control&)
{
}

// No picker opens, so the swatch keeps its colour.
void watermark::ColorButton_Action(const Forms::Control&)
{
}

void watermark::Rectangle1_MouseUp(const Forms::Control&, int, int)
{
}

// Returns false for every press on the swatch.
bool watermark::Rectangle1_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::Slider3_ValueChanged(const Forms::Control&)
{
}

void watermark::BoldBox_Action(const Forms::Control&)
{
}

void watermark::ItalicBox_Action(const Forms::Control&)
{
}

void watermark::UnderlineBox_Action(const Forms::Control&)
{
}

void watermark::CopyrightButton1_Action(const Forms::Control&)
{
}

void watermark::RectangleBevel1_MouseUp(const Forms::Control&, int, int)
{
}

bool watermark::RectangleBevel1_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::w1TileBox_Action(const Forms::Control&)
{
}

void watermark::ScalePop1_Change(const Forms::Control&)
{
}

void watermark::w1specialPop_Change(const Forms::Control&)
{
}

// No file dialog opens; the overlay picture stays as it is.
void watermark::imgSelectButton_Action(const Forms::Control&)
{
}

void watermark::ImgPosPop_Change(const Forms::Control&)
{
}

void watermark::CustomBox3_Action(const Forms::Control&)
{
}

void watermark::PushButton5_Action(const Forms::Control&)
{
}

void watermark::ImgScale_Action(const Forms::Control&)
{
}

void watermark::ImgScalePop_Change(const Forms::Control&)
{
}

void watermark::wiTileBox_Action(const Forms::Control&)
{
}

// The typed date is not checked when the field loses focus.
void watermark::fNonvisual_created_LostFocus(const Forms::Control&)
{
}

void watermark::fNonvisual_modified_LostFocus(const Forms::Control&)
{
}

void watermark::bWidthSlider1_ValueChanged(const Forms::Control&)
{
}

// Ticking the frame box neither enables the frame controls nor redraws.
void watermark::ShowFrameBox_Action(const Forms::Control&)
{
}

void watermark::FrameTypeRadio_Action(const Forms::Control&)
{
}

void watermark::BorderColorButton_Action(const Forms::Control&)
{
}

void watermark::borderRect_MouseUp(const Forms::Control&, int, int)
{
}

// Returns false for every press on the frame colour swatch.
bool watermark::borderRect_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::bTransSlider_ValueChanged(const Forms::Control&)
{
}

// No file dialog opens, and the frame's picture stays unchanged.
void watermark::singleImageButton_Action(const Forms::Control&)
{
}

void watermark::SingleImagePopup_Open(const Forms::Control&)
{
}

// Choosing a row sets no frame picture.
void watermark::SingleImagePopup_Change(const Forms::Control&)
{
}

void watermark::MatteWidthSlider11_ValueChanged(const Forms::Control&)
{
}

void watermark::MatteColorButton1_Action(const Forms::Control&)
{
}

void watermark::MatteFillRect_MouseUp(const Forms::Control&, int, int)
{
}

bool watermark::MatteFillRect_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::singleImageScaleRadio1_Action(const Forms::Control&)
{
}

void watermark::singleImageTileRadio1_Action(const Forms::Control&)
{
}

void watermark::ScalePop2_Change(const Forms::Control&)
{
}

void watermark::PopupMenu2_Change(const Forms::Control&)
{
}

void watermark::BevelButton1_Action(const Forms::Control&)
{
}

// The second rotation slider changes nothing else.
void watermark::Slider2_ValueChanged(const Forms::Control&)
{
}

void watermark::RotationText2_LostFocus(const Forms::Control&)
{
}

// Returns false for every key, as the first line's handler does.
bool watermark::RotationText2_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::FontsPop2_Open(const Forms::Control&)
{
}

void watermark::FontsPop2_Change(const Forms::Control&)
{
}

void watermark::SizePop2_Change(const Forms::Control&)
{
}

void watermark::BoldBox2_Action(const Forms::Control&)
{
}

void watermark::ItalicBox2_Action(const Forms::Control&)
{
}

void watermark::UnderlineBox2_Action(const Forms::Control&)
{
}

void watermark::WaterField2_TextChange(const Forms::Control&)
{
}

void watermark::ColorButton2_Action(const Forms::Control&)
{
}

void watermark::Slider4_ValueChanged(const Forms::Control&)
{
}

void watermark::w2specialPop_Change(const Forms::Control&)
{
}

void watermark::RectangleBevel2_MouseUp(const Forms::Control&, int, int)
{
}

bool watermark::RectangleBevel2_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::TransField2_LostFocus(const Forms::Control&)
{
}

bool watermark::TransField2_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::w2TileBox_Action(const Forms::Control&)
{
}

// Ticking the invert box does not redraw.
void watermark::wiInvertBox_Action(const Forms::Control&)
{
}

void watermark::ImgTranSlider_ValueChanged(const Forms::Control&)
{
}

// Ticking a strip's box neither enables its controls nor redraws; the other three sides behave the
// same.
void watermark::BorderTopBox_Action(const Forms::Control&)
{
}

void watermark::BorderTopHeighttext_TextChange(const Forms::Control&)
{
}

void watermark::BorderTopColorBoxbutton_Action(const Forms::Control&)
{
}

void watermark::BorderLeftBox_Action(const Forms::Control&)
{
}

void watermark::BorderLeftHeighttext_TextChange(const Forms::Control&)
{
}

void watermark::BorderLeftColorBoxbutton_Action(const Forms::Control&)
{
}

void watermark::BorderRightBox_Action(const Forms::Control&)
{
}

void watermark::BorderRightHeighttext_TextChange(const Forms::Control&)
{
}

void watermark::BorderRightColorBoxbutton_Action(const Forms::Control&)
{
}

void watermark::BorderBottomBox_Action(const Forms::Control&)
{
}

void watermark::BorderBottomHeighttext_TextChange(const Forms::Control&)
{
}

void watermark::BorderBottomColorBoxbutton_Action(const Forms::Control&)
{
}
