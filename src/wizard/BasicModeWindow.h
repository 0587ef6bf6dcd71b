#pragma once
// The Simple Setup wizard: four guided pages over the current watermark settings (text lines and
// overlay picture, brightness or transparency, scaling, placement), a preview on every page, and a
// save that can make the result the default setup.
//
// The controls alone hold the user's choices until Save: the preview writes them into the
// settings only for the moment of its render and puts every value back afterwards, so Cancel and
// the close box leave the settings as the wizard found them.
#include "platform/forms/Forms.h"
#include "platform/imaging/Picture.h"

const Forms::FormDef& BasicModeWindowForm();

class BasicModeWindow : public Forms::Window {
  public:
    BasicModeWindow() : Forms::Window(BasicModeWindowForm()) {}

    // Fills the controls from the settings, then draws the first preview (BasicModeSettings.cpp).
    void LoadControls();
    // Writes the controls into the settings and saves the setup: as the default setup when the
    // box is ticked, through the save window when no setup file is current, else under the
    // current setup's name (BasicModeSettings.cpp).
    void SaveAllControls();
    // Renders the preview from the controls onto all four canvases (BasicModePreview.cpp).
    void updatecanvas();
    // The warning line under the pages: a text line that would not show at all.
    void updatecanvasExtra();

    // Raised while LoadControls fills the controls: the change handlers then draw nothing.
    bool WindowOpening = false;
    // The overlay picture chosen with "Choose" in this window; nothing until one is chosen.
    PicturePtr iWipicture;
    // Set once the first LoadControls has finished.
    bool WindowDoneOpening = false;

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void Event_Resized() override;

  private:
    // Navigation (BasicModeWindow.cpp).
    void TabPanel1_Change(const Forms::Control&);
    void NextButton_Action(const Forms::Control&);
    void Backbutton_Action(const Forms::Control&);
    void CancelButton_Action(const Forms::Control&);

    // Page 1.
    void WaterField_TextChange(const Forms::Control&);
    void WaterField2_TextChange(const Forms::Control&);
    void WIPathText_TextChange(const Forms::Control&);
    void SelectImageButton_Action(const Forms::Control&);
    void CopyrightButton1_Action(const Forms::Control&);
    void CopyrightButton11_Action(const Forms::Control&);
    void ColorButton_Action(const Forms::Control&);
    void ColorButton2_Action(const Forms::Control&);
    bool Rectangle1_MouseDown(const Forms::Control&, int x, int y);
    void Rectangle1_MouseUp(const Forms::Control&, int x, int y);
    void BoldBox_Action(const Forms::Control&);
    void ItalicBox_Action(const Forms::Control&);
    void UnderlineBox_Action(const Forms::Control&);
    void BoldBox2_Action(const Forms::Control&);
    void ItalicBox2_Action(const Forms::Control&);
    void UnderlineBox2_Action(const Forms::Control&);
    void FontsPop_Open(const Forms::Control&);
    void FontsPop_Change(const Forms::Control&);
    void FontsPop2_Open(const Forms::Control&);
    void FontsPop2_Change(const Forms::Control&);
    void SizePop_Change(const Forms::Control&);
    void SizePop2_Change(const Forms::Control&);

    // Page 2.
    void RadioButton4_Action(const Forms::Control&);
    void RadioButton3_Action(const Forms::Control&);
    void TransField_LostFocus(const Forms::Control&);
    bool TransField_KeyDown(const Forms::Control&, const QString& key);
    void TransField2_LostFocus(const Forms::Control&);
    bool TransField2_KeyDown(const Forms::Control&, const QString& key);
    void TransField3_LostFocus(const Forms::Control&);
    bool TransField3_KeyDown(const Forms::Control&, const QString& key);
    void Slider3_ValueChanged(const Forms::Control&);
    void Slider4_ValueChanged(const Forms::Control&);
    void ImgTranSlider_ValueChanged(const Forms::Control&);

    // Page 3.
    void ScalePop1_Change(const Forms::Control&);
    void ScalePop11_Change(const Forms::Control&);
    void ImgScale_Action(const Forms::Control&);
    void ImgScalePop_Change(const Forms::Control&);

    // Page 4.
    void PopupMenu1_Change(const Forms::Control&);
    void PopupMenu2_Change(const Forms::Control&);
    void ImgPosPop_Change(const Forms::Control&);

    // Shared steps.
    // Writes the text lines and the overlay's scaling and place into the settings: what Save and
    // the preview share. withSizeRows: also the rows chosen in the size lists (Save only).
    void ControlsToSettings(bool withSizeRows);
    void RedrawUnlessOpening(const QString& failText);
    void AppendCopyright(const char* field);
    void ChooseColor(const char* swatch);
    void FillFontList(const Forms::Control& list);
    void LevelToSlider(const char* field, const char* slider);
    void SliderToLevel(const char* slider, const char* field, const QString& failText);
    void ShowMode(bool transparency);
    void ShowColorControls(bool visible);

    // The file of the picture in iWipicture, so that Save need not decode it again.
    QString m_chosenPath;
};
