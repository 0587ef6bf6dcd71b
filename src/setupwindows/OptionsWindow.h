#pragma once
// The options window: output resizing, thumbnails, opening after creation, JPEG quality,
// resolution, metadata, the default image of the previews, renaming and copies of the sources.
// It edits its values in its controls and writes them back only on Save; the quality pop-up alone
// sets Prefs::ImageQuality the moment a row is chosen.
#include "platform/forms/Forms.h"

const Forms::FormDef& OptionsWindowForm();

class OptionsWindow : public Forms::Window
{
  public:
    OptionsWindow() : Forms::Window(OptionsWindowForm()) {}

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void SaveButton_Action(const Forms::Control&);
    void CancelButton_Action(const Forms::Control&);
    void ScaleBox1_Action(const Forms::Control&);
    void ThumbBox_Action(const Forms::Control&);
    void RenameImageBox_Action(const Forms::Control&);
    void fImgQualPop_Change(const Forms::Control&);
    void fDefaultImageButton_Action(const Forms::Control&);
    void renameimagenumberingField_LostFocus(const Forms::Control&);

    void SetRenameGroupEnabled(bool enabled);
};
