// The interactive window's form: "Interactive Mode", 1020 x 640, 70 controls.
#include "platform/forms/BundlePictures.h"
#include "interactive/InterActiveWin.h"

using namespace Forms;

namespace
{

// The two font-size popups share their rows.
const QStringList kSizeRows = {"2",  "4",  "6",  "8",  "10",  "12",  "14",  "16",  "18",  "20",
                               "22", "24", "28", "36", "48",  "60",  "66",  "72",  "80",  "88",
                               "100", "120", "150", "200", "250", "300", "350", "400"};

// A member of the position grid: a sticky icon button that never takes the focus.
ControlDef GridButton(int index, int left, int top, const char* helpTag, PicturePtr (*icon)())
{
    // All nine grid members share the name "BevelButton1" and are told apart by `index`, which
    // runs down each column and then across. The left column (left 208) holds 0-2, the middle
    // column (239) holds 3-5 and the right column (270) holds 6-8, with rows at tops 2, 33 and 64.
    // For example, index 4 sits at 239,33 and is the "Middle Center" place, matching the grid
    // places 0-8 the window keeps per item. The icon goes in as a function, not a picture. The
    // three events reach the matching BevelButton1_MouseEnter, BevelButton1_MouseExit and
    // BevelButton1_Action handlers.
    return {.kind = Kind::BevelButton, .name = "BevelButton1", .index = index, .left = left, .top = top,
            .width = 30, .height = 30, .locks = "L T", .focus = false, .font = "SmallSystem", .helpTag = helpTag,
            .buttonType = ButtonType::Sticky, .picture = icon,
            .events = {Event::MouseEnter, Event::MouseExit, Event::Action}};
}

// A style button of a text line: "B", "i" or "U", a toggle in its own face.
ControlDef StyleButton(const char* name, int left, int top, const char* text, const char* helpTag, bool bold,
                       bool italic, bool underline)
{
    return {.kind = Kind::BevelButton, .name = name, .parent = In("GroupBox1"), .left = left, .top = top,
            .width = 20, .height = 20, .locks = "L T", .focus = false, .textSize = 12, .bold = bold,
            .italic = italic, .underline = underline, .text = text, .helpTag = helpTag,
            .buttonType = ButtonType::Toggle, .events = {Event::Open, Event::Action}};
}

// A quarter-turn button below the preview; which one shows down is set by code.
ControlDef TurnButton(int index, int left, const char* text, const char* helpTag)
{
    // The four quarter-turn buttons share the name "ROTBevel" with index 0-3, and their captions
    // "0", "90", "180" and "270" follow the index. They set no sticky or toggle type, so clicking
    // one does not latch it; the window shows one as down through ShowTurnDown. With top 616 and
    // the "L B" locks, they stay in the bottom strip beside the "Rotation :" label. Only Action is
    // bound, to ROTBevel_Action.
    return {.kind = Kind::BevelButton, .name = "ROTBevel", .index = index, .left = left, .top = 616,
            .width = 24, .height = 20, .locks = "L B", .focus = false, .font = "Arial", .textSize = 9,
            .bold = true, .text = text, .helpTag = helpTag, .events = {Event::Action}};
}

// A nudge arrow.
ControlDef ArrowButton(const char* name, int left, int top, const char* helpTag, PicturePtr (*icon)())
{
    // The four arrows are 35 pixels square and are laid out as a cross: up at 45,21, down at
    // 45,58, left at 8,38 and right at 84,38. They do not take the focus, so clicking one leaves
    // the keyboard focus where it was for the window's own key handling of the arrow keys. Each
    // arrow has its own Action handler, named after the button.
    return {.kind = Kind::BevelButton, .name = name, .left = left, .top = top, .width = 35, .height = 35,
            .locks = "L T", .focus = false, .textSize = 12, .helpTag = helpTag, .picture = icon,
            .events = {Event::Action}};
}

// A border check box of the "Boarder" group.
ControlDef BorderBox(const char* name, int top, const char* text, const char* helpTag)
{
    // Every border box sits at left 821 inside GroupOtherBox, and that group is declared with
    // `visible = false`. Their tops follow the caption order Top 17, Right 34, Left 51, Bottom 69,
    // not the order in which the form lists them. Open and Action reach the per-box handlers, such
    // as CheckBoxTop_Open and CheckBoxTop_Action.
    return {.kind = Kind::CheckBox, .name = name, .parent = In("GroupOtherBox"), .left = 821, .top = top,
            .width = 65, .height = 20, .locks = "L T", .font = "SmallSystem", .text = text, .helpTag = helpTag,
            .events = {Event::Open, Event::Action}};
}

// A small centred caption.
ControlDef Caption(const char* name, const char* parent, int left, int top, int width, int height, const char* text)
{
    // A caption binds no events, so it is only drawn. It uses centred 9-point SmallSystem text
    // with wrapping on. The form uses it for the "Text 1" and "Text 2" headings above the size,
    // rotation and brightness controls, and for "New/Save/Load" in the saved-setups group.
    return {.kind = Kind::Label, .name = name, .parent = In(parent), .left = left, .top = top, .width = width,
            .height = height, .locks = "L T", .font = "SmallSystem", .textSize = 9, .text = text,
            .align = Align::Center, .multiline = true};
}

} // namespace

// InterActiveWin's constructor passes this definition to Forms::Window, so every window built from
// it shares one FormDef. The definition is a function-local static: C++ builds it once, on the
// first call, and that first initialisation is thread-safe by the language rules. The returned
// reference then stays valid for the rest of the program.
const FormDef& InterActiveWinForm()
{
    // Each group box comes before the controls that name it through In(...). Both size popups take
    // the same 28 rows from kSizeRows. The rotation sliders span 0-180 and the brightness sliders
    // 0-255. The sliders and scroll bars are declared without live scrolling. The scroll bars, the
    // scale buttons, the border group and the progress bar all start hidden. AllButton and
    // RadioBightness start checked, and MarkButton is the default button. Controls locked with "B"
    // keep to the bottom strip, while the "L T" controls stay in the top strip.
    static const FormDef form{
        .window = {.title = "Interactive Mode",
                   .width = 1020,
                   .height = 640,
                   .minWidth = 800,
                   .minHeight = 650,
                   .frame = Frame::Document},
        .controls = {
            {.kind = Kind::Separator, .name = "Separator1", .left = 1, .top = 92, .width = 1070, .height = 10,
             .locks = "L T R"},
            GridButton(0, 208, 2, "Upper Left", &TLPict1),
            {.kind = Kind::GroupBox, .name = "GroupBox1", .left = 309, .top = 0, .width = 208, .height = 95,
             .locks = "L T", .font = "SmallSystem", .textSize = 9, .text = "Size,Rotate, and Font",
             .helpTag = "Change the Font Size or the rotation of the text"},
            {.kind = Kind::PopupMenu, .name = "PopupMenu1", .parent = In("GroupBox1"), .left = 314, .top = 31,
             .width = 52, .height = 18, .locks = "L T", .font = "SmallSystem", .helpTag = "Font Size",
             .rows = kSizeRows, .events = {Event::Open, Event::Change}},
            {.kind = Kind::PopupMenu, .name = "PopupMenu2", .parent = In("GroupBox1"), .left = 314, .top = 69,
             .width = 52, .height = 18, .locks = "L T", .font = "SmallSystem", .helpTag = "Text 2 font size",
             .rows = kSizeRows, .events = {Event::Open, Event::Change}},
            {.kind = Kind::Slider, .name = "Slider1", .parent = In("GroupBox1"), .left = 373, .top = 31,
             .width = 60, .height = 18, .locks = "L T", .helpTag = "text 1 rotation", .minimum = 0,
             .maximum = 180, .liveScroll = false, .events = {Event::Open, Event::ValueChanged}},
            {.kind = Kind::Slider, .name = "Slider2", .parent = In("GroupBox1"), .left = 373, .top = 69,
             .width = 60, .height = 18, .locks = "L T", .helpTag = "text 2 rotation", .minimum = 0,
             .maximum = 180, .liveScroll = false, .events = {Event::Open, Event::ValueChanged}},
            Caption("StaticText8", "GroupBox1", 350, 17, 65, 12, "Text 1"),
            Caption("StaticText9", "GroupBox1", 350, 56, 65, 12, "Text 2"),
            StyleButton("BoldBox1", 445, 26, "B", "Bold watermark text 1", true, false, false),
            StyleButton("ItalicBox1", 466, 26, "i", "Italics of watermark text 1", false, true, false),
            StyleButton("UnderlineBox1", 487, 26, "U", "Underline watermark text 1", false, false, true),
            StyleButton("Boldbox2", 445, 65, "B", "Bold watermark text 1", true, false, false),
            StyleButton("ItalicBox2", 466, 65, "i", "Italics of watermark text 1", false, true, false),
            StyleButton("UnderlineBox2", 487, 65, "U", "Underline watermark text 1", false, false, true),
            GridButton(1, 208, 33, "Middle left", &MLPict1),
            GridButton(2, 208, 64, "Lower left", &BLPict1),
            GridButton(3, 239, 2, "Middle upper", &TMPict1),
            GridButton(4, 239, 33, "Middle Center", &MMPict1),
            GridButton(5, 239, 64, "Lower Center", &BMPict1),
            GridButton(6, 270, 2, "Upper Right", &TRPict1),
            GridButton(7, 270, 33, "Middle Right", &MRPict1),
            GridButton(8, 270, 64, "Lower right", &BRPict1),
            {.kind = Kind::RadioButton, .name = "Text1button", .left = 131, .top = 5, .width = 60, .height = 20,
             .locks = "L T", .font = "SmallSystem", .text = "Text 1", .helpTag = "Position text1",
             .events = {Event::Action}},
            {.kind = Kind::RadioButton, .name = "text2Button", .left = 131, .top = 26, .width = 59, .height = 20,
             .locks = "L T", .font = "SmallSystem", .text = "Text 2", .helpTag = "Position text2",
             .events = {Event::Action}},
            {.kind = Kind::RadioButton, .name = "Image1button", .left = 131, .top = 47, .width = 66, .height = 20,
             .locks = "L T", .font = "SmallSystem", .text = "Image 1", .helpTag = "Position image on image",
             .events = {Event::GotFocus, Event::Action}},
            {.kind = Kind::ScrollBar, .name = "ScrollBar2", .left = 55, .top = 571, .width = 605, .height = 15,
             .locks = "L T", .visible = false, .liveScroll = false, .events = {Event::ValueChanged}},
            {.kind = Kind::ScrollBar, .name = "ScrollBar1", .left = 1052, .top = 108, .width = 16, .height = 355,
             .locks = "L T", .visible = false, .liveScroll = false, .events = {Event::ValueChanged}},
            {.kind = Kind::RadioButton, .name = "AllButton", .left = 131, .top = 68, .width = 43, .height = 20,
             .locks = "L T", .font = "SmallSystem", .text = "All", .helpTag = "Position all", .checked = true,
             .events = {Event::GotFocus, Event::Action}},
            {.kind = Kind::Canvas, .name = "Canvas1", .left = 45, .top = 104, .width = 668, .height = 478,
             .locks = "T R B", .events = {Event::MouseDown, Event::Paint}},
            {.kind = Kind::PushButton, .name = "PushButton5", .left = 934, .top = 615, .width = 69, .height = 18,
             .locks = "R B", .font = "SmallSystem", .text = "Cancel", .events = {Event::Action}},
            {.kind = Kind::PushButton, .name = "MarkButton", .left = 906, .top = 7, .width = 100, .height = 20,
             .locks = "T R", .textSize = 12, .text = "WaterMark", .helpTag = "Watermark current image",
             .isDefault = true, .events = {Event::Action}},
            {.kind = Kind::Label, .name = "ShortCutText", .left = 907, .top = 37, .width = 101, .height = 21,
             .locks = "T R", .font = "SmallSystem", .text = "ShortCut Key:", .align = Align::Left,
             .multiline = true},
            {.kind = Kind::Separator, .name = "Separator2", .left = -10, .top = 605, .width = 1041, .height = 10,
             .locks = "L R B"},
            {.kind = Kind::TextField, .name = "ScaleText", .left = 329, .top = 615, .width = 38, .height = 20,
             .locks = "L B", .font = "SmallSystem", .text = "100", .readOnly = true, .fillColor = 0xFFFFFF,
             .enabled = false},
            {.kind = Kind::BevelButton, .name = "ScaleDownButton", .left = 305, .top = 615, .width = 20,
             .height = 20, .locks = "L B", .focus = false, .textSize = 12, .text = "...", .visible = false,
             .events = {Event::Action}},
            {.kind = Kind::BevelButton, .name = "ScaleUpButton", .left = 371, .top = 615, .width = 20, .height = 20,
             .locks = "L B", .focus = false, .textSize = 12, .text = "...", .visible = false,
             .events = {Event::Action}},
            {.kind = Kind::PushButton, .name = "ConfigButton", .left = 906, .top = 65, .width = 100, .height = 20,
             .locks = "T R", .textSize = 12, .text = "Configure", .helpTag = "Go to full configuration",
             .events = {Event::Action}},
            TurnButton(0, 79, "0", ""),
            TurnButton(1, 107, "90", "rotate 90 degrees?"),
            TurnButton(2, 135, "180", "Rotate 180 degrees"),
            TurnButton(3, 164, "270", "Rotate 270 degrees"),
            {.kind = Kind::Label, .name = "StaticText2", .left = 1, .top = 617, .width = 68, .height = 19,
             .locks = "L B", .font = "SmallSystem", .text = "Rotation :", .align = Align::Right,
             .multiline = true},
            ArrowButton("UpButton", 45, 21, "Move selected up", &newupPict1),
            ArrowButton("RightButton", 84, 38, "Move selected right", &newrightPict1),
            ArrowButton("LeftButton", 8, 38, "Move selected left", &newleftPict1),
            ArrowButton("DownButton", 45, 58, "Move selected down", &newdownPict1),
            {.kind = Kind::BevelButton, .name = "EXIFBevel", .left = 200, .top = 615, .width = 87, .height = 20,
             .locks = "L B", .focus = false, .font = "SmallSystem", .text = "Meta Data",
             .helpTag = "View and edit metadata", .events = {Event::Action}},
            {.kind = Kind::Label, .name = "StaticText3", .left = 15, .top = 2, .width = 104, .height = 14,
             .locks = "L T", .font = "SmallSystem", .text = "Minor Adjustments", .align = Align::Left,
             .multiline = true},
            {.kind = Kind::GroupBox, .name = "GroupBrightnessBox", .left = 521, .top = 0, .width = 175,
             .height = 95, .locks = "L T", .font = "SmallSystem", .textSize = 9, .text = "Brightness"},
            {.kind = Kind::Slider, .name = "BrightSlider1", .parent = In("GroupBrightnessBox"), .left = 616,
             .top = 34, .width = 70, .height = 18, .locks = "L T", .helpTag = "Text 1", .minimum = 0,
             .maximum = 255, .liveScroll = false, .events = {Event::Open, Event::ValueChanged}},
            {.kind = Kind::Slider, .name = "BrightSlider2", .parent = In("GroupBrightnessBox"), .left = 616,
             .top = 69, .width = 70, .height = 18, .locks = "L T", .helpTag = "Text 2", .minimum = 0,
             .maximum = 255, .liveScroll = false, .events = {Event::Open, Event::ValueChanged}},
            Caption("StaticText6", "GroupBrightnessBox", 616, 56, 65, 12, "Text 2"),
            Caption("StaticText7", "GroupBrightnessBox", 617, 20, 65, 12, "Text 1"),
            {.kind = Kind::RadioButton, .name = "RadioBightness", .parent = In("GroupBrightnessBox"), .left = 526,
             .top = 69, .width = 81, .height = 18, .locks = "L T", .font = "SmallSystem", .textSize = 9,
             .text = "Brightness", .checked = true, .events = {Event::Open, Event::Action}},
            {.kind = Kind::RadioButton, .name = "RadioTrans", .parent = In("GroupBrightnessBox"), .left = 526,
             .top = 34, .width = 88, .height = 18, .locks = "L T", .font = "SmallSystem", .textSize = 9,
             .text = "Transparency", .events = {Event::Open, Event::Action}},
            {.kind = Kind::GroupBox, .name = "GroupOtherBox", .left = 817, .top = 2, .width = 82, .height = 95,
             .locks = "L T", .font = "SmallSystem", .textSize = 9, .text = "Boarder", .visible = false},
            BorderBox("CheckBoxTop", 17, "Top", "Add top boarder"),
            BorderBox("CheckBoxBottom", 69, "Bottom", "Add bottom border"),
            BorderBox("CheckBoxRight", 34, "Right", "Add right boarder"),
            BorderBox("CheckBoxLeft", 51, "Left", "Add left boarder"),
            {.kind = Kind::ProgressBar, .name = "ProgressBar1", .left = 822, .top = 622, .width = 100,
             .height = 12, .locks = "R B", .visible = false, .maximum = 100},
            {.kind = Kind::PushButton, .name = "SavedSetupsButton", .left = 411, .top = 615, .width = 110,
             .height = 18, .locks = "L B", .textSize = 12, .text = "Saved Setups", .events = {Event::Action}},
            {.kind = Kind::GroupBox, .name = "GroupBoxSaved", .left = 701, .top = 0, .width = 111, .height = 95,
             .locks = "L T", .font = "SmallSystem", .textSize = 9, .text = "Saved Setups"},
            {.kind = Kind::PopupMenu, .name = "PopupMenu3SS", .parent = In("GroupBoxSaved"), .left = 706,
             .top = 37, .width = 100, .height = 18, .locks = "L T", .font = "SmallSystem",
             .helpTag = "Select new configuration", .events = {Event::Change}},
            {.kind = Kind::BevelButton, .name = "BevelSave", .parent = In("GroupBoxSaved"), .left = 738, .top = 58,
             .width = 34, .height = 34, .locks = "L T", .focus = false, .helpTag = "Save Current?",
             .picture = &BarSave1, .events = {Event::Open, Event::Action}},
            {.kind = Kind::BevelButton, .name = "BevelLoad", .parent = In("GroupBoxSaved"), .left = 771, .top = 58,
             .width = 34, .height = 34, .locks = "L T", .focus = false, .helpTag = "Load configuration",
             .picture = &BarFolder1, .events = {Event::Open, Event::Action}},
            {.kind = Kind::BevelButton, .name = "BevelNew", .parent = In("GroupBoxSaved"), .left = 705, .top = 58,
             .width = 34, .height = 34, .locks = "L T", .focus = false, .helpTag = "Make new?",
             .picture = &BarPage1, .events = {Event::Open, Event::Action}},
            Caption("StaticText1", "GroupBoxSaved", 706, 17, 89, 15, "New/Save/Load"),
            {.kind = Kind::Label, .name = "CustomText", .left = 538, .top = 622, .width = 262, .height = 14,
             .locks = "R B", .font = "SmallSystem", .align = Align::Left},
        }};
    // The caller receives a reference to the single static definition, not a copy.
    return form;
}
