/*
 * Describes the "Select the Image or Folder" sheet that SelectWindow's constructor hands to
 * Forms::Window: three push buttons in a row along the bottom, a right-aligned prompt and a 64×64
 * canvas. Each control name matches a handler in SelectWindow.cpp, and the events listed are the
 * ones those handlers take: Action for the buttons, Paint for the canvas.
 */
#include "batch/SelectWindow.h"

#include "platform/imaging/Color.h"

using namespace Forms;

// Every SelectWindow is built from this one definition, so a change here changes every such
// window.
const FormDef& SelectWindowForm()
{
    // A function-local static is built on the first call and kept after it, so the returned
    // reference stays valid. The canvas must stay 64 by 64: Canvas1_Paint stretches the caution
    // icon over the whole canvas and draws the badge at 32,32 with size 32, which fills exactly
    // its lower right quarter (32 + 32 = 64).
    static const FormDef form{.window = {.title = "Select the Image or Folder",
                                         .width = 488,
                                         .height = 127,
                                         .frame = Frame::Sheet,
                                         .placement = 2},
                              .controls = {
                                  {.kind = Kind::PushButton,
                                   .name = "ImageButton",
                                   .left = 351,
                                   .top = 91,
                                   .width = 120,
                                   .height = 20,
                                   .textSize = 12,
                                   .text = "Single Image",
                                   .isDefault = true,
                                   .events = {Event::Action}},
                                  {.kind = Kind::PushButton,
                                   .name = "FolderButton",
                                   .left = 216,
                                   .top = 91,
                                   .width = 120,
                                   .height = 20,
                                   .textSize = 12,
                                   .text = "Folder of Images",
                                   .events = {Event::Action}},
                                  {.kind = Kind::PushButton,
                                   .name = "CancelButton",
                                   .left = 20,
                                   .top = 91,
                                   .width = 106,
                                   .height = 20,
                                   .textSize = 12,
                                   .text = "Cancel",
                                   .events = {Event::Action}},
                                  {.kind = Kind::Label,
                                   .name = "StaticText1",
                                   .left = 139,
                                   .top = 32,
                                   .width = 329,
                                   .height = 32,
                                   .text = "Select the Image or Folder of Images to Watermark.",
                                   .align = Align::Right,
                                   .multiline = true,
                                   .textColor = Color(0x000000)},
                                  {.kind = Kind::Canvas,
                                   .name = "Canvas1",
                                   .left = 20,
                                   .top = 15,
                                   .width = 64,
                                   .height = 64,
                                   .focus = false,
                                   .events = {Event::Paint}},
                              }};
    // Returned by reference: callers share the static definition instead of copying it.
    return form;
}
