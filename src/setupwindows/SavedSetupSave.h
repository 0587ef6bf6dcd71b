#pragma once
// "Save Watermark Setup": saves the current settings under a typed name.
#include "platform/forms/Forms.h"

const Forms::FormDef& SavedSetupSaveForm();

class SavedSetupSave : public Forms::Window
{
  public:
    SavedSetupSave() : Forms::Window(SavedSetupSaveForm()) {}

    // Puts the current setup's name into the name field (the openers that save call it right
    // after Show).
    void LoadSaved();

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void PushButton1_Action(const Forms::Control&);
    void PushButton2_Action(const Forms::Control&);
    void CheckBox1_Action(const Forms::Control&);
};
