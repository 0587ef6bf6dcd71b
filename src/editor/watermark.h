#pragma once
// The watermark setup editor "WaterMark Configuration": seven tabs over a live preview, the
// saved-setup bar across the top. Its form is a table (watermarkForm.cpp); every control event
// the table lists goes to the handler named <control>_<event> below.
#include "platform/files/FolderItem.h"
#include "platform/forms/Forms.h"
#include "platform/imaging/Picture.h"

#include <QRect>
#include <QString>

class Graphics;

const Forms::FormDef& watermarkForm();

class watermark : public Forms::Window {
  public:
    watermark() : Forms::Window(watermarkForm()) {}

    // Fills every bound control from the watermark and frame settings and draws the preview.
    void LoadControls();
    // Writes the controls back into the settings (Save, and the setup bar's New and Save).
    void SaveAllControls();
    // Draws the preview from the controls, borrowing the settings for one render.
    void updatecanvas();
    // Enables the colour controls and names the level captions by the drawing mode.
    void updateControls();
    // Relists the saved setups into the setup bar's list.
    void LoadWatermarkFiles();

    // The preview picture the canvas draws.
    PicturePtr TempPic;
    // The image watermark's picture as the window holds it.
    PicturePtr iWipicture;
    // Raised while the controls are filled from the settings: the change handlers stay quiet.
    bool WindowOpening = true;
    // Raised once the first filling has ended.
    bool WindowDoneOpening = false;
    // The setup file this editor's Load last loaded; nothing when it names no such file.
    FolderItemPtr PathToWatermark;
    // How many previews this window has drawn.
    int previewsDrawn = 0;

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void Event_Resized() override;
    bool Event_KeyDown(const QString& key) override;

  private:
    // Writes the controls into the watermark and frame settings: what Save and the preview share.
    // withSizeRows: also the rows chosen in the size lists (Save keeps them, a preview does not).
    void ControlsToSettings(bool withSizeRows);
    // A new picture of the canvas's size in the canvas colour: the canvas's backdrop and TempPic.
    void MakeCanvasPicture(int width, int height);
    // Forgets the bar's file when another setup has become the current one.
    void ForgetPathUnlessCurrent();
    // The tab pages' shared steps.
    void RedrawUnlessOpening();
    void FieldToSlider(const char* field, const char* slider, int offset);
    void SliderToField(const char* slider, const char* field, int offset, const QString& failText);
    void FillFontList(const char* name);
    void PickSwatchColor(const char* swatch);
    void AppendCopyright(const char* field);
    void EffectChanged(const char* menu, const char* bevelSwatch);
    void SwitchStrip(const QString& side);
    void StripBoxChanged(const QString& side);
    void PickStripColor(const QString& side);
    void SwitchFrame();
    // The strips' and the frame's controls follow their boxes, also where a box kept its state.
    void FollowBoxes();
    void CheckDate(const char* field, const QString& message);
    // What the last preview read back: the anchors of line 1 and line 2.
    int m_anchorX1 = 0, m_anchorY1 = 0, m_anchorX2 = 0, m_anchorY2 = 0;

    // Bound handlers, one per control event of the form.
    void Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect& area);
    void WaterField_TextChange(const Forms::Control&);
    void RotationText_LostFocus(const Forms::Control&);
    bool RotationText_KeyDown(const Forms::Control&, const QString& key);
    void TransField_LostFocus(const Forms::Control&);
    bool TransField_KeyDown(const Forms::Control&, const QString& key);
    void FontsPop_Open(const Forms::Control&);
    void FontsPop_Change(const Forms::Control&);
    void SizePop_Change(const Forms::Control&);
    void PopupMenu1_Change(const Forms::Control&);
    void Slider1_ValueChanged(const Forms::Control&);
    void ColorButton_Action(const Forms::Control&);
    void Rectangle1_MouseUp(const Forms::Control&, int x, int y);
    bool Rectangle1_MouseDown(const Forms::Control&, int x, int y);
    void Slider3_ValueChanged(const Forms::Control&);
    void BoldBox_Action(const Forms::Control&);
    void ItalicBox_Action(const Forms::Control&);
    void UnderlineBox_Action(const Forms::Control&);
    void PushButton6_Action(const Forms::Control&);
    void CopyrightButton1_Action(const Forms::Control&);
    void RectangleBevel1_MouseUp(const Forms::Control&, int x, int y);
    bool RectangleBevel1_MouseDown(const Forms::Control&, int x, int y);
    void w1TileBox_Action(const Forms::Control&);
    void ScalePop1_Change(const Forms::Control&);
    void w1specialPop_Change(const Forms::Control&);
    void imgSelectButton_Action(const Forms::Control&);
    void ImgPosPop_Change(const Forms::Control&);
    void CustomBox3_Action(const Forms::Control&);
    void PushButton5_Action(const Forms::Control&);
    void ImgScale_Action(const Forms::Control&);
    void ImgScalePop_Change(const Forms::Control&);
    void wiTileBox_Action(const Forms::Control&);
    void fNonvisual_created_LostFocus(const Forms::Control&);
    void fNonvisual_modified_LostFocus(const Forms::Control&);
    void fNonvisual_createdbutton_Action(const Forms::Control&);
    void fNonvisual_modifiedbutton_Action(const Forms::Control&);
    void bWidthSlider1_ValueChanged(const Forms::Control&);
    void ShowFrameBox_Action(const Forms::Control&);
    void FrameTypeRadio_Action(const Forms::Control&);
    void BorderColorButton_Action(const Forms::Control&);
    void borderRect_MouseUp(const Forms::Control&, int x, int y);
    bool borderRect_MouseDown(const Forms::Control&, int x, int y);
    void bTransSlider_ValueChanged(const Forms::Control&);
    void singleImageButton_Action(const Forms::Control&);
    void SingleImagePopup_Open(const Forms::Control&);
    void SingleImagePopup_Change(const Forms::Control&);
    void MatteWidthSlider11_ValueChanged(const Forms::Control&);
    void MatteColorButton1_Action(const Forms::Control&);
    void MatteFillRect_MouseUp(const Forms::Control&, int x, int y);
    bool MatteFillRect_MouseDown(const Forms::Control&, int x, int y);
    void singleImageScaleRadio1_Action(const Forms::Control&);
    void singleImageTileRadio1_Action(const Forms::Control&);
    void ScalePop2_Change(const Forms::Control&);
    void PopupMenu2_Change(const Forms::Control&);
    void BevelButton1_Action(const Forms::Control&);
    void Slider2_ValueChanged(const Forms::Control&);
    void RotationText2_LostFocus(const Forms::Control&);
    bool RotationText2_KeyDown(const Forms::Control&, const QString& key);
    void FontsPop2_Open(const Forms::Control&);
    void FontsPop2_Change(const Forms::Control&);
    void SizePop2_Change(const Forms::Control&);
    void BoldBox2_Action(const Forms::Control&);
    void ItalicBox2_Action(const Forms::Control&);
    void UnderlineBox2_Action(const Forms::Control&);
    void WaterField2_TextChange(const Forms::Control&);
    void PushButton7_Action(const Forms::Control&);
    void ColorButton2_Action(const Forms::Control&);
    void Slider4_ValueChanged(const Forms::Control&);
    void w2specialPop_Change(const Forms::Control&);
    void RectangleBevel2_MouseUp(const Forms::Control&, int x, int y);
    bool RectangleBevel2_MouseDown(const Forms::Control&, int x, int y);
    void TransField2_LostFocus(const Forms::Control&);
    bool TransField2_KeyDown(const Forms::Control&, const QString& key);
    void w2TileBox_Action(const Forms::Control&);
    void wiInvertBox_Action(const Forms::Control&);
    void ImgTranSlider_ValueChanged(const Forms::Control&);
    void WatermarkListPop_Open(const Forms::Control&);
    void NewBevelbutton_Action(const Forms::Control&);
    void NewBevelbutton_Open(const Forms::Control&);
    void BevelButton4_Action(const Forms::Control&);
    void BevelButton4_Open(const Forms::Control&);
    void BevelButton5_Action(const Forms::Control&);
    void BevelButton5_Open(const Forms::Control&);
    void SaveBevelButton_Action(const Forms::Control&);
    void CancelButton1_Action(const Forms::Control&);
    void SaveButton1_Action(const Forms::Control&);
    void Text1X_LostFocus(const Forms::Control&);
    bool Text1X_KeyDown(const Forms::Control&, const QString& key);
    bool Text1Y_KeyDown(const Forms::Control&, const QString& key);
    void Text1Y_LostFocus(const Forms::Control&);
    void CustomBox1_Action(const Forms::Control&);
    bool Text2X_KeyDown(const Forms::Control&, const QString& key);
    void Text2X_LostFocus(const Forms::Control&);
    bool Text2Y_KeyDown(const Forms::Control&, const QString& key);
    void Text2Y_LostFocus(const Forms::Control&);
    void CustomBox2_Action(const Forms::Control&);
    void CustomCanvas_Action(const Forms::Control&);
    void CanvasColorButton_Action(const Forms::Control&);
    void RadioButton3_Action(const Forms::Control&);
    void RadioButton4_Action(const Forms::Control&);
    void BorderTopBox_Action(const Forms::Control&);
    void BorderTopHeighttext_TextChange(const Forms::Control&);
    void BorderTopColorBoxbutton_Action(const Forms::Control&);
    void BorderLeftBox_Action(const Forms::Control&);
    void BorderLeftHeighttext_TextChange(const Forms::Control&);
    void BorderLeftColorBoxbutton_Action(const Forms::Control&);
    void BorderRightBox_Action(const Forms::Control&);
    void BorderRightHeighttext_TextChange(const Forms::Control&);
    void BorderRightColorBoxbutton_Action(const Forms::Control&);
    void BorderBottomBox_Action(const Forms::Control&);
    void BorderBottomHeighttext_TextChange(const Forms::Control&);
    void BorderBottomColorBoxbutton_Action(const Forms::Control&);
};
