// The main window's form: "Inkvane by Tavrik Design", 623 x 450.
#include "platform/forms/BundlePictures.h"
#include "app/MainWindow.h"
#include "app/Toolbar1.h"

using namespace Forms;

// Describes the main window's layout. MainWindow's constructor passes it to Forms::Window, and the
// window later finds its controls by name. Names such as Toolbar11, BevelButton2, Timer1,
// QuitTimer, InteractiveBox, VersionText, ConfigButton, PushButton1 and Label1 must match those
// MainWindow looks up and binds.
const FormDef& MainWindowForm()
{
    // A function-local static, built once on the first call. Designated initializers must follow
    // the declaration order of FormDef's fields. The four StaticTextx labels share one name and
    // differ by index (1, 2, 3 and 6), so all of them reach the same MouseDown and MouseUp
    // handlers. The two timers have no position because they are not drawn. Event_Open makes
    // Timer1 single-shot and replaces VersionText's text with App::CurrentVersionTVK. The checked
    // state of InteractiveBox is only a starting value that Event_Open overwrites from Prefs.
    // Toolbar11 is built by its create callback as a Toolbar1 under the given parent.
    static const FormDef form{
        .window = {.title = "Inkvane by Tavrik Design",
                   .width = 623,
                   .height = 450,
                   .minWidth = 600,
                   .minHeight = 450,
                   .frame = Frame::Document,
                   .resizable = false},
        .controls = {
            {.kind = Kind::Canvas, .name = "Canvas1", .left = 495, .top = 14, .width = 128, .height = 128,
             .locks = "L T", .tab = 0, .picture = &IKVLogo2},
            {.kind = Kind::Label, .name = "StaticTextx", .index = 3, .left = 22, .top = 106, .width = 143,
             .height = 20, .locks = "L T", .tab = 1, .text = "Watermark Settings",
             .events = {Event::MouseDown, Event::MouseUp}},
            {.kind = Kind::Label, .name = "StaticTextx", .index = 2, .left = 20, .top = 44, .width = 463,
             .height = 60, .locks = "L T", .tab = 2, .font = "Arial", .italic = true,
             .text = "Inkvane lets you apply a watermark easily to a single image or a folder of images. You "
                     "can drop images or folders on the icon or in this window the images will be given the "
                     "configured watermark.",
             .multiline = true, .events = {Event::MouseDown, Event::MouseUp}},
            {.kind = Kind::Label, .name = "StaticTextx", .index = 1, .left = 72, .top = 14, .width = 53,
             .height = 20, .locks = "L T", .tab = 3, .textSize = 12, .bold = true, .text = "Version:",
             .events = {Event::MouseDown, Event::MouseUp}},
            {.kind = Kind::Label, .name = "VersionText", .left = 137, .top = 14, .width = 149, .height = 20,
             .locks = "L T", .tab = 4, .textSize = 12, .underline = true, .text = "3.0 beta"},
            {.kind = Kind::BevelButton, .name = "BevelButton2", .left = 28, .top = 159, .width = 554,
             .height = 172, .locks = "L T", .tab = 5, .textSize = 12,
             .helpTag = "Watermark an image and make a new file\r", .picture = &IKV_MainButton,
             .events = {Event::Action, Event::DropObject}},
            {.kind = Kind::Timer, .name = "Timer1", .period = 2000, .mode = 0, .events = {Event::Action}},
            {.kind = Kind::PushButton, .name = "ConfigButton", .left = 162, .top = 105, .width = 160,
             .height = 22, .locks = "L T", .tab = 6, .text = "Configure",
             .helpTag = "This is the 1st step. Configure how you want your watermark to look.",
             .isDefault = true, .events = {Event::Action}},
            {.kind = Kind::CheckBox, .name = "InteractiveBox", .left = 22, .top = 354, .width = 570,
             .height = 20, .locks = "L T", .tab = 7,
             .text = "Enable Interactive Mode - preview/modify before watermarking",
             .helpTag = "Enable the interactive mode so that you can preview the image with watermark before "
                        "you apply the watermark",
             .checked = true, .events = {Event::Action}},
            {.kind = Kind::Label, .name = "StaticTextx", .index = 6, .left = 22, .top = 414, .width = 295,
             .height = 20, .locks = "L T", .tab = 8, .text = "* See preferences for more options\r",
             .multiline = true, .events = {Event::MouseDown, Event::MouseUp}},
            {.kind = Kind::Timer, .name = "QuitTimer", .period = 1000, .mode = 0, .events = {Event::Action}},
            // Its items report to the window through MainWindow::Toolbar11_Action.
            {.kind = Kind::Custom, .name = "Toolbar11", .left = 50, .top = 7, .width = 379, .height = 73,
             .locks = "none", .create = [](QWidget* parent) -> QWidget* { return new Toolbar1(parent); }},
            {.kind = Kind::Label, .name = "Label1", .left = 424, .top = 414, .width = 179, .height = 20,
             .locks = "L T", .tab = 11, .underline = true, .text = "Watermark Configurations",
             .events = {Event::MouseDown}},
            {.kind = Kind::PushButton, .name = "PushButton1", .left = 371, .top = 106, .width = 106,
             .height = 20, .locks = "L T", .tab = 12, .text = "Easy Setup", .events = {Event::Action}},
        }};
    // Every caller gets a reference to the same object, which lasts until the program ends.
    return form;
}
