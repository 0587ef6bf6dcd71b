// The form of "Auto Update".
#include "online/CheckUpdateWin.h"

using namespace Forms;

// Built on the first call and kept for the program's life. The window holds a reference to this
// table and pointers into its controls, so the table must outlive every window made from it.
const FormDef& CheckUpdateWinForm()
{
    // Coordinates are window coordinates in a fixed 440 by 95 area, and the tab order runs Skip,
    // Check, label, box. Both buttons raise Action, so the window must bind SkipButton_Action and
    // CheckButton_Action, or building throws. Check is the default button, so Return or Enter
    // clicks it. The box raises no event and is read only where a handler asks for it.
    static const FormDef form{.window = {.title = "Auto Update", .width = 440, .height = 95, .resizable = false},
                              .controls = {
                                  {.kind = Kind::PushButton,
                                   .name = "SkipButton",
                                   .left = 270,
                                   .top = 63,
                                   .width = 69,
                                   .height = 20,
                                   .tab = 0,
                                   .textSize = 12,
                                   .text = "Skip",
                                   .events = {Event::Action}},
                                  {.kind = Kind::PushButton,
                                   .name = "CheckButton",
                                   .left = 351,
                                   .top = 63,
                                   .width = 69,
                                   .height = 20,
                                   .tab = 1,
                                   .textSize = 12,
                                   .text = "Check",
                                   .isDefault = true,
                                   .events = {Event::Action}},
                                  {.kind = Kind::Label,
                                   .name = "StaticText1",
                                   .left = 20,
                                   .top = 14,
                                   .width = 400,
                                   .height = 24,
                                   .tab = 2,
                                   .textSize = 12,
                                   .text = "Inkvane would like to check for updates",
                                   .multiline = true},
                                  {.kind = Kind::CheckBox,
                                   .name = "CheckBox1",
                                   .left = 20,
                                   .top = 39,
                                   .width = 276,
                                   .height = 18,
                                   .tab = 3,
                                   .textSize = 12,
                                   .text = "Do not show this again"},
                              }};
    return form;
}
