#pragma once
// "Saved Setups": loads, adds and deletes named watermark setups. The window holds no file logic;
// the saved-setup operations (SavedSetups.h) do the work and report their own failures.
#include "platform/forms/Forms.h"

#include <QString>

class QLineEdit;

const Forms::FormDef& SavedSetupWinForm();

// The name of the current setup: the last field of App::WMfilePath without ".ikvss"; empty when no
// setup file is current.
QString CurrentSetupName();

// Saves the settings under the name typed in `field` and gives true. Without a name there is
// nothing to save: the field gets the focus, and its window waits for one.
bool SaveUnderTypedName(QLineEdit* field);

class SavedSetupWin : public Forms::Window
{
  public:
    SavedSetupWin() : Forms::Window(SavedSetupWinForm()) {}

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    // Refills both pop-up menus from the setup folder.
    void LoadSS();

  private:
    void SSAddText_Open(const Forms::Control&);
    void SSLoadButton_Action(const Forms::Control&);
    void SSAddButton_Action(const Forms::Control&);
    void SSDeleteButton_Action(const Forms::Control&);
    void PushButton1_Action(const Forms::Control&);
};
