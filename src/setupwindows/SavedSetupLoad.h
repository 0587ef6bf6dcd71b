#pragma once
// "Load Watermark Setup": picks a named setup and loads it.
#include "platform/forms/Forms.h"

const Forms::FormDef& SavedSetupLoadForm();

class SavedSetupLoad : public Forms::Window
{
  public:
    SavedSetupLoad() : Forms::Window(SavedSetupLoadForm()) {}

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void PushButton1_Action(const Forms::Control&);
    void PushButton2_Action(const Forms::Control&);
};
