#pragma once
// "Select the Image or Folder": starts a marking run on one picture file or on a folder of them.
// The marking itself is the flows' (Flows.h); the window only asks and hands over.
#include "platform/forms/Forms.h"

class Graphics;

const Forms::FormDef& SelectWindowForm();

class SelectWindow : public Forms::Window
{
  public:
    SelectWindow() : Forms::Window(SelectWindowForm()) {}

  protected:
    std::vector<Forms::Binding> Handlers() override;

  private:
    void ImageButton_Action(const Forms::Control&);
    void FolderButton_Action(const Forms::Control&);
    void CancelButton_Action(const Forms::Control&);
    void Canvas1_Paint(const Forms::Control&, Graphics& g, const QRect& area);

    // After a failed hand-over: a window that had hidden itself is closed, since its opener no
    // longer waits for it; one still on screen stays for the user to try again or cancel.
    void AfterFailure();
};
