// The editor's bound handlers.
#include "editor/watermark.h"

#include "platform/Graphics.h"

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

void watermark::Canvas1_Paint(const Forms::Control&, Graphics&, const QRect&)
{
}

void watermark::WaterField_TextChange(const Forms::Control&)
{
}

void watermark::RotationText_LostFocus(const Forms::Control&)
{
}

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

void watermark::Slider1_ValueChanged(const Forms::Control&)
{
}

void watermark::ColorButton_Action(const Forms::Control&)
{
}

void watermark::Rectangle1_MouseUp(const Forms::Control&, int, int)
{
}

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

void watermark::PushButton6_Action(const Forms::Control&)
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

void watermark::fNonvisual_created_LostFocus(const Forms::Control&)
{
}

void watermark::fNonvisual_modified_LostFocus(const Forms::Control&)
{
}

void watermark::fNonvisual_createdbutton_Action(const Forms::Control&)
{
}

void watermark::fNonvisual_modifiedbutton_Action(const Forms::Control&)
{
}

void watermark::bWidthSlider1_ValueChanged(const Forms::Control&)
{
}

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

bool watermark::borderRect_MouseDown(const Forms::Control&, int, int)
{
    return false;
}

void watermark::bTransSlider_ValueChanged(const Forms::Control&)
{
}

void watermark::singleImageButton_Action(const Forms::Control&)
{
}

void watermark::SingleImagePopup_Open(const Forms::Control&)
{
}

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

void watermark::Slider2_ValueChanged(const Forms::Control&)
{
}

void watermark::RotationText2_LostFocus(const Forms::Control&)
{
}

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

void watermark::PushButton7_Action(const Forms::Control&)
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

void watermark::wiInvertBox_Action(const Forms::Control&)
{
}

void watermark::ImgTranSlider_ValueChanged(const Forms::Control&)
{
}

void watermark::WatermarkListPop_Open(const Forms::Control&)
{
}

void watermark::NewBevelbutton_Action(const Forms::Control&)
{
}

void watermark::NewBevelbutton_Open(const Forms::Control&)
{
}

void watermark::BevelButton4_Action(const Forms::Control&)
{
}

void watermark::BevelButton4_Open(const Forms::Control&)
{
}

void watermark::BevelButton5_Action(const Forms::Control&)
{
}

void watermark::BevelButton5_Open(const Forms::Control&)
{
}

void watermark::SaveBevelButton_Action(const Forms::Control&)
{
}

void watermark::CancelButton1_Action(const Forms::Control&)
{
}

void watermark::SaveButton1_Action(const Forms::Control&)
{
}

void watermark::Text1X_LostFocus(const Forms::Control&)
{
}

bool watermark::Text1X_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

bool watermark::Text1Y_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::Text1Y_LostFocus(const Forms::Control&)
{
}

void watermark::CustomBox1_Action(const Forms::Control&)
{
}

bool watermark::Text2X_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::Text2X_LostFocus(const Forms::Control&)
{
}

bool watermark::Text2Y_KeyDown(const Forms::Control&, const QString&)
{
    return false;
}

void watermark::Text2Y_LostFocus(const Forms::Control&)
{
}

void watermark::CustomBox2_Action(const Forms::Control&)
{
}

void watermark::CustomCanvas_Action(const Forms::Control&)
{
}

void watermark::CanvasColorButton_Action(const Forms::Control&)
{
}

void watermark::RadioButton3_Action(const Forms::Control&)
{
}

void watermark::RadioButton4_Action(const Forms::Control&)
{
}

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
