// The progress window's form: "Current Progress", 471 x 107, no close box.
#include "app/CPwin.h"

using namespace Forms;

// Builds the definition once, on the first call, and returns that same object on every later call;
// the progress window's methods look up ProgressBar1, TextMsg1 and TextMsg2 by these names.
const FormDef& CPwinForm()
{
    // The bar starts at 0 of 100 and both message labels read "Label:" until the folder flow's
    // SetMaximum, SetValue, SetText1 and SetText2 replace them.
    static const FormDef form{
        .window = {.title = "Current Progress",
                   .width = 471,
                   .height = 107,
                   .frame = Frame::Document,
                   .resizable = false,
                   .closeButton = false,
                   .minimizeButton = true,
                   .maximizeButton = false},
        .controls = {
            {.kind = Kind::Label, .name = "StaticText1", .left = 20, .top = 14, .width = 206, .height = 48,
             .locks = "L T", .tab = 0, .font = "arial", .textSize = 24, .text = "Inkvane"},
            {.kind = Kind::Label, .name = "StaticText2", .left = 72, .top = 68, .width = 154, .height = 19,
             .locks = "L T", .tab = 1, .textSize = 12, .text = "by Tavrik Design"},
            {.kind = Kind::ProgressBar, .name = "ProgressBar1", .left = 238, .top = 76, .width = 216,
             .height = 12, .locks = "L T", .tab = 2, .maximum = 100, .value = 0},
            {.kind = Kind::Label, .name = "TextMsg1", .left = 238, .top = 14, .width = 213, .height = 20,
             .locks = "L T", .tab = 3, .textSize = 12, .text = "Label:"},
            {.kind = Kind::Label, .name = "TextMsg2", .left = 238, .top = 38, .width = 213, .height = 20,
             .locks = "L T", .tab = 4, .textSize = 12, .text = "Label:"},
        }};
    // A function-local static is built once, even across threads, so the returned reference stays
    // valid for the rest of the program.
    return form;
}
