/*
 * Defines the form of the "Load Watermark Setup" window: a sheet fixed at 320 by 110, since its
 * minimum and maximum sizes equal its size, holding a prompt label, the pop-up menu of setup names
 * and the Load and Cancel buttons. Only the two buttons declare Action events, which match the two
 * handlers SavedSetupLoad binds. SavedSetupLoad finds the menu by the name "PopupMenu1", so that
 * name and this form must change together.
 */
#include "setupwindows/SavedSetupLoad.h"

using namespace Forms;

const FormDef& SavedSetupLoadForm()
{
    // A function-local static is built once, on the first call, and every SavedSetupLoad window is
    // constructed from this same definition.
    static const FormDef form{.window = {.title = "Load Watermark Setup",
                                         .width = 320,
                                         .height = 110,
                                         .minWidth = 320,
                                         .minHeight = 110,
                                         .maxWidth = 320,
                                         .maxHeight = 110,
                                         .frame = Frame::Sheet},
                              .controls = {
                                  {.kind = Kind::PopupMenu,
                                   .name = "PopupMenu1",
                                   .left = 20,
                                   .top = 42,
                                   .width = 186,
                                   .height = 20,
                                   .textSize = 12},
                                  {.kind = Kind::PushButton,
                                   .name = "PushButton1",
                                   .left = 218,
                                   .top = 42,
                                   .width = 69,
                                   .height = 20,
                                   .textSize = 12,
                                   .text = "Load",
                                   .events = {Event::Action}},
                                  {.kind = Kind::Label,
                                   .name = "StaticText1",
                                   .left = 20,
                                   .top = 10,
                                   .width = 267,
                                   .height = 28,
                                   .textSize = 12,
                                   .text = "Select the Watermark Setup to Load",
                                   .multiline = true},
                                  {.kind = Kind::PushButton,
                                   .name = "PushButton2",
                                   .left = 20,
                                   .top = 71,
                                   .width = 69,
                                   .height = 20,
                                   .textSize = 12,
                                   .text = "Cancel",
                                   .events = {Event::Action}},
                              }};
    return form;
}
