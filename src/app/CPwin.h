#pragma once
// "Current Progress": the window a whole-folder run shows while it works, naming the file being
// marked, its type and how far the run has come. It has no behaviour of its own; the folder flow
// drives it through FlowHooks::Progress, and it is hidden, never closed, between runs.
#include "batch/FlowHooks.h"
#include "platform/forms/Forms.h"

const Forms::FormDef& CPwinForm();

class CPwin : public Forms::Window, public FlowHooks::Progress
{
  public:
    CPwin() : Forms::Window(CPwinForm()) {}

    void Show() override;
    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    void SetText1(const QString& text) override;
    void SetText2(const QString& text) override;
    void Refresh() override;
    void Hide() override;
};

// Shows `window` and waits (a second at most) until the window system has mapped it, then paints
// it at once: for work that runs before the event loop does, so the window is not left black.
void ShowPainted(QWidget& window);
