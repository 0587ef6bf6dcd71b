#pragma once
// "Auto Update": shortly after start, asks whether the program may look for a newer version.
// "Check" opens the update window with its request sent; "Skip" closes the prompt. With "Do not show
// this again" ticked, either button writes the flag file that keeps the prompt away from later starts.
#include "platform/forms/Forms.h"

const Forms::FormDef& CheckUpdateWinForm();

class CheckUpdateWin : public Forms::Window {
  public:
    CheckUpdateWin() : Forms::Window(CheckUpdateWinForm()) {}

  protected:
    std::vector<Forms::Binding> Handlers() override;

  private:
    void SkipButton_Action(const Forms::Control&);
    void CheckButton_Action(const Forms::Control&);
    void WriteFlagWhenTicked();
};
