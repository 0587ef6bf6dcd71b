// The form of "About Inkvane".
#include "app/AboutWin.h"
#include "platform/forms/BundlePictures.h"

using namespace Forms;

namespace
{

// The product's name at the left and the maker's further right, then what the product does.
const QString kAboutText = QStringLiteral("Inkvane") + QString(38, QLatin1Char(' ')) +
                           QStringLiteral("By Tavrik Design\r\r   Inkvane allows you to quickly and easily add a "
                                          "watermark to an individual image or to a folder of images.");

} // namespace

// The form is built once, on the first call, as a function-local static. Later calls return the
// same reference, and the object lives until the program ends, so windows may keep that reference.
// The window is a fixed 561×296 modal dialog without close or maximize buttons. Only the three
// push buttons declare Action events, and the window binds handlers to them by their names. The
// about text's label ends at x 417, before the canvas begins at 434.
const FormDef& AboutForm()
{
    static const FormDef form{.window = {.title = "About Inkvane",
                                         .width = 561,
                                         .height = 296,
                                         .frame = Frame::ModalDialog,
                                         .resizable = false,
                                         .closeButton = false,
                                         .maximizeButton = false},
                              .controls = {
                                  {.kind = Kind::Label,
                                   .name = "StaticTextx",
                                   .index = 0,
                                   .left = 13,
                                   .top = 13,
                                   .width = 404,
                                   .height = 81,
                                   .tab = 0,
                                   .textSize = 12,
                                   .text = kAboutText,
                                   .multiline = true},
                                  // Reaches one pixel past the window's right edge, as the logo always has.
                                  {.kind = Kind::Canvas,
                                   .name = "Canvas1",
                                   .left = 434,
                                   .top = 6,
                                   .width = 128,
                                   .height = 123,
                                   .tab = 1,
                                   .picture = IKVLogo2},
                                  {.kind = Kind::PushButton,
                                   .name = "CloseButton1",
                                   .left = 169,
                                   .top = 251,
                                   .width = 69,
                                   .height = 20,
                                   .tab = 2,
                                   .textSize = 12,
                                   .text = "Close",
                                   .events = {Event::Action}},
                                  {.kind = Kind::GroupBox,
                                   .name = "GroupBox1",
                                   .left = 13,
                                   .top = 133,
                                   .width = 520,
                                   .height = 107,
                                   .tab = 3,
                                   .text = "Also From Tavrik Design"},
                                  {.kind = Kind::Label,
                                   .name = "StaticText1",
                                   .parent = In("GroupBox1"),
                                   .left = 23,
                                   .top = 163,
                                   .width = 365,
                                   .height = 25,
                                   .tab = 0,
                                   .text = "Vendlet - Sell your products online (such as photos)"},
                                  {.kind = Kind::Label,
                                   .name = "StaticText4",
                                   .parent = In("GroupBox1"),
                                   .left = 23,
                                   .top = 197,
                                   .width = 365,
                                   .height = 25,
                                   .tab = 1,
                                   .text = "Zippet Web Albums - Create custom web photo albums"},
                                  {.kind = Kind::PushButton,
                                   .name = "IKVButton",
                                   .parent = In("GroupBox1"),
                                   .left = 404,
                                   .top = 164,
                                   .width = 120,
                                   .height = 20,
                                   .tab = 2,
                                   .text = "View Website",
                                   .events = {Event::Action}},
                                  {.kind = Kind::PushButton,
                                   .name = "ZWAButton",
                                   .parent = In("GroupBox1"),
                                   .left = 404,
                                   .top = 198,
                                   .width = 120,
                                   .height = 20,
                                   .tab = 3,
                                   .text = "View Website",
                                   .events = {Event::Action}},
                              }};
    // The group's controls give their positions against the window. Read that way, they sit inside
    // the group box, which spans 13 to 533 across and 133 to 240 down. The labels cover 163 to 188
    // and 197 to 222 down, and the buttons cover 404 to 524 across. Tab numbers restart at 0
    // inside the group: 0 to 3 for the window's own controls and 0 to 3 for the group's.
    return form;
}
