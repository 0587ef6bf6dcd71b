// The editor's form as the tables give it: 167 controls, their places, texts, help tags, rows,
// ranges and first states, the bindings, the anchors and the radio groups. The form is built
// here with handlers that do nothing, so every control shows the table's values.
#include "EditorFixture.h"

#include "editor/watermark.h"
#include "platform/forms/FormWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <map>

using namespace Forms;

namespace {

// One control as the form's tables place it: parent (empty: the window) with its member index
// and page, window coordinates, text ("@": not a plain text) and help tag.
struct Expected {
    const char* name;
    // Member index for controls that share one name, such as GroupBoxx 0 to 6; -1 for a lone
    // control. The test then looks it up by its bare name, and the same -1 is compared with
    // kNoIndex.
    int index;
    const char* kind;
    const char* parent;
    int parentIndex;
    // Page of the tab or page panel holding the control; the test expects 0 for anything whose
    // parent is a group box, since only the box carries the page.
    int page;
    // Window coordinates, not relative to the parent; a Line's zero height or width is raised to 1
    // before the comparison.
    QRect rect;
    // Compared exactly, so the carriage returns inside the long label texts are part of the
    // expected text.
    const char* text;
    const char* help;
};

// 167 rows, one per control, looked up by label rather than by position: the row order is not the
// creation order. Repeated names are told apart by index: GroupBoxx has 7 rows, StaticTextx 9,
// framestatic 4 and FrameTypeRadio 2.
const Expected kExpected[] = {
    {"TabPanel1", -1, "TabPanel", "", -1, 0, {12, 49, 618, 175}, "@", ""},
    {"Canvas1", -1, "Canvas", "", -1, 0, {100, 235, 400, 200}, "@", ""},
    {"PagePanel1", -1, "PagePanel", "", -1, 0, {7, -1, 633, 47}, "@", ""},
    {"StaticTextx",
     0,
     "Label",
     "PagePanel1",
     -1,
     1,
     {12, 1, 627, 33},
     "Configure your Watermark. Add 2 Different Text Lines, an Image, or Borders to Your Watermark.\rTry Brightness or "
     "Transparency to Preview Your Mark in the Two Different Modes.",
     ""},
    {"WatermarkListPop",
     -1,
     "PopupMenu",
     "PagePanel1",
     -1,
     2,
     {396, 8, 192, 20},
     "@",
     "Select the watermark to load. Push the folder button to load"},
    {"NewBevelbutton",
     -1,
     "BevelButton",
     "PagePanel1",
     -1,
     2,
     {11, 3, 37, 37},
     "@",
     "Create a new watermark with current settings"},
    {"BevelButton4", -1, "BevelButton", "PagePanel1", -1, 2, {597, 3, 37, 37}, "@", "Load the selected watermark"},
    {"BevelButton5", -1, "BevelButton", "PagePanel1", -1, 2, {93, 3, 37, 37}, "@", "Manage your watermarks"},
    {"SaveBevelButton", -1, "BevelButton", "PagePanel1", -1, 2, {52, 3, 37, 37}, " ", "Save the current Watermark"},
    {"Line1", -1, "Line", "", -1, 0, {80, 335, 430, 0}, "@", ""},
    {"Line2", -1, "Line", "", -1, 0, {300, 219, 0, 230}, "@", ""},
    {"CancelButton1", -1, "PushButton", "", -1, 0, {20, 450, 69, 20}, "Cancel", "Don't save and return"},
    {"SaveButton1", -1, "PushButton", "", -1, 0, {554, 450, 69, 20}, "Save", "Save your settings"},
    {"GroupBoxx", 2, "GroupBox", "", -1, 0, {12, 236, 75, 100}, "Text1", ""},
    {"Text1X", -1, "TextField", "GroupBoxx", 2, 0, {41, 281, 30, 22}, "0", ""},
    {"Text1Y", -1, "TextField", "GroupBoxx", 2, 0, {41, 308, 30, 22}, "0", ""},
    {"CustomBox1text1", -1, "Label", "GroupBoxx", 2, 0, {21, 282, 11, 20}, "X", ""},
    {"CustomBox1text", -1, "Label", "GroupBoxx", 2, 0, {21, 309, 11, 20}, "Y", ""},
    {"CustomBox1", -1, "CheckBox", "GroupBoxx", 2, 0, {16, 255, 64, 20}, "Custom", ""},
    {"GroupBoxx", 4, "GroupBox", "", -1, 0, {552, 236, 75, 100}, "Text2", ""},
    {"Text2X", -1, "TextField", "GroupBoxx", 4, 0, {581, 281, 30, 22}, "0", ""},
    {"Text2Y", -1, "TextField", "GroupBoxx", 4, 0, {581, 308, 30, 22}, "0", ""},
    {"CustomBox2text1", -1, "Label", "GroupBoxx", 4, 0, {561, 281, 11, 20}, "X", ""},
    {"CustomBox2text2", -1, "Label", "GroupBoxx", 4, 0, {561, 309, 11, 20}, "Y", ""},
    {"CustomBox2", -1, "CheckBox", "GroupBoxx", 4, 0, {556, 255, 64, 20}, "Custom", ""},
    {"GroupBoxx", 3, "GroupBox", "", -1, 0, {11, 337, 75, 108}, "Canvas", ""},
    {"CanvasX", -1, "TextField", "GroupBoxx", 3, 0, {40, 382, 30, 22}, "0", ""},
    {"CustomCanvastext1", -1, "Label", "GroupBoxx", 3, 0, {20, 383, 11, 20}, "X", ""},
    {"CanvasY", -1, "TextField", "GroupBoxx", 3, 0, {40, 410, 30, 22}, "0", ""},
    {"CustomCanvastext2", -1, "Label", "GroupBoxx", 3, 0, {20, 410, 11, 20}, "Y", ""},
    {"CustomCanvas", -1, "CheckBox", "GroupBoxx", 3, 0, {17, 358, 64, 20}, "Custom", ""},
    {"GroupBoxx", 5, "GroupBox", "", -1, 0, {552, 341, 75, 104}, "Canvas", ""},
    {"Rectangle3", -1, "Rectangle", "GroupBoxx", 5, 0, {560, 391, 60, 20}, "@", ""},
    {"StaticText15", -1, "Label", "GroupBoxx", 5, 0, {573, 367, 35, 18}, "Color", ""},
    {"CanvasColorButton", -1, "PushButton", "GroupBoxx", 5, 0, {560, 417, 60, 18}, "Change", ""},
    {"RadioButton3", -1, "RadioButton", "", -1, 0, {227, 454, 146, 26}, "Use Transparency", "Use the transparent mode"},
    {"RadioButton4", -1, "RadioButton", "", -1, 0, {100, 452, 117, 28}, "Use Brightness", "Use brightness mode"},
    {"GroupBoxx", 1, "GroupBox", "TabPanel1", -1, 1, {22, 85, 600, 135}, "The First Line of Text to Watermark", ""},
    {"WaterField", -1, "TextField", "GroupBoxx", 1, 0, {75, 107, 495, 21}, "@", "This is your watermark text"},
    {"RotationText", -1, "TextField", "GroupBoxx", 1, 0, {223, 166, 25, 18}, "0", "The Rotation of watermark text 1"},
    {"TransField",
     -1,
     "TextField",
     "GroupBoxx",
     1,
     0,
     {463, 166, 25, 18},
     "0",
     "Brightness or transparency of watermark text 1"},
    {"StaticTextx", 19, "Label", "GroupBoxx", 1, 0, {30, 107, 35, 22}, "Text 1", ""},
    {"FontsPop", -1, "PopupMenu", "GroupBoxx", 1, 0, {140, 135, 180, 20}, "@", "The font for watermark text 1"},
    {"SizePop", -1, "PopupMenu", "GroupBoxx", 1, 0, {330, 135, 60, 20}, "@", "The font size for watermark text 1"},
    {"PopupMenu1", -1, "PopupMenu", "GroupBoxx", 1, 0, {30, 135, 100, 20}, "@", "The location of watermark text 1"},
    {"StaticTextx", 18, "Label", "GroupBoxx", 1, 0, {63, 166, 50, 20}, "Rotation:", ""},
    {"Slider1", -1, "Slider", "GroupBoxx", 1, 0, {123, 166, 90, 20}, "@", "Rotation of watermark text 1"},
    {"ColorText1", -1, "Label", "GroupBoxx", 1, 0, {473, 135, 34, 20}, "Color:", ""},
    {"ColorButton", -1, "PushButton", "GroupBoxx", 1, 0, {558, 135, 55, 20}, "Select", ""},
    {"Rectangle1", -1, "Rectangle", "GroupBoxx", 1, 0, {518, 135, 30, 20}, "@", "Color for watermark text 1"},
    {"Slider3",
     -1,
     "Slider",
     "GroupBoxx",
     1,
     0,
     {353, 166, 100, 20},
     "@",
     "Brightness or transparency of watermark text 1"},
    {"BoldBox", -1, "BevelButton", "GroupBoxx", 1, 0, {398, 135, 20, 20}, "B", "Bold watermark text 1"},
    {"ItalicBox", -1, "BevelButton", "GroupBoxx", 1, 0, {419, 135, 20, 20}, "i", "Italics of watermark text 1"},
    {"TransTextField", -1, "Label", "GroupBoxx", 1, 0, {258, 166, 86, 20}, "Brightness", ""},
    {"UnderlineBox", -1, "BevelButton", "GroupBoxx", 1, 0, {440, 135, 20, 20}, "U", "Underline watermark text 1"},
    {"PushButton6",
     -1,
     "PushButton",
     "GroupBoxx",
     1,
     0,
     {580, 107, 30, 20},
     "...",
     "Advanced editing options of your watermark text"},
    {"CopyrightButton1", -1, "BevelButton", "GroupBoxx", 1, 0, {30, 166, 20, 20}, "©", "Insert the copyright symbol"},
    {"RectangleBevel1", -1, "Rectangle", "GroupBoxx", 1, 0, {533, 193, 30, 20}, "@", "Color for bevel text 1"},
    {"w1TileBox", -1, "CheckBox", "GroupBoxx", 1, 0, {500, 166, 70, 20}, "Tile", ""},
    {"ScalePop1", -1, "PopupMenu", "GroupBoxx", 1, 0, {30, 193, 245, 19}, "@", "Select the scale for the watermark"},
    {"w1specialPop", -1, "PopupMenu", "GroupBoxx", 1, 0, {378, 193, 140, 20}, "@", ""},
    {"StaticTextx", 23, "Label", "GroupBoxx", 1, 0, {288, 193, 90, 20}, "Special Effect", ""},
    {"GroupBoxx", 0, "GroupBox", "TabPanel1", -1, 2, {22, 85, 600, 135}, "The Second Line of Text to Watermark", ""},
    {"ScalePop2", -1, "PopupMenu", "GroupBoxx", 0, 0, {30, 193, 245, 20}, "@", "Select the scale for the watermark"},
    {"StaticTextx", 16, "Label", "GroupBoxx", 0, 0, {30, 107, 35, 22}, "Text 2", ""},
    {"PopupMenu2", -1, "PopupMenu", "GroupBoxx", 0, 0, {30, 135, 100, 20}, "@", "The location of watermark text 2"},
    {"BevelButton1", -1, "BevelButton", "GroupBoxx", 0, 0, {30, 166, 20, 20}, "©", "Insert the copyright symbol"},
    {"StaticTextx", 17, "Label", "GroupBoxx", 0, 0, {61, 166, 56, 20}, "Rotation:", ""},
    {"Slider2", -1, "Slider", "GroupBoxx", 0, 0, {121, 166, 90, 20}, "@", "Rotation of watermark text 2"},
    {"RotationText2", -1, "TextField", "GroupBoxx", 0, 0, {221, 166, 25, 18}, "0", "Rotation of watermark text 2"},
    {"FontsPop2", -1, "PopupMenu", "GroupBoxx", 0, 0, {140, 135, 180, 20}, "@", "The font for watermark text 2"},
    {"SizePop2", -1, "PopupMenu", "GroupBoxx", 0, 0, {331, 135, 60, 20}, "@", "The font size for watermark text 2"},
    {"TransText2Field", -1, "Label", "GroupBoxx", 0, 0, {256, 166, 90, 20}, "Brightness", ""},
    {"BoldBox2", -1, "BevelButton", "GroupBoxx", 0, 0, {399, 135, 20, 20}, "B", "Bold watermark text 2"},
    {"ItalicBox2", -1, "BevelButton", "GroupBoxx", 0, 0, {420, 135, 20, 20}, "i", "Italics of watermark text 2"},
    {"UnderlineBox2", -1, "BevelButton", "GroupBoxx", 0, 0, {441, 135, 20, 20}, "U", "Underline watermark text 2"},
    {"ColorText2", -1, "Label", "GroupBoxx", 0, 0, {474, 135, 34, 20}, "Color:", ""},
    {"WaterField2", -1, "TextField", "GroupBoxx", 0, 0, {75, 107, 495, 21}, "@", "This is your watermark text"},
    {"PushButton7",
     -1,
     "PushButton",
     "GroupBoxx",
     0,
     0,
     {580, 107, 30, 20},
     "...",
     "Advanced editing options of your watermark text"},
    {"ColorButton2", -1, "PushButton", "GroupBoxx", 0, 0, {558, 135, 55, 20}, "Select", "Color for watermark text 2"},
    {"Slider4",
     -1,
     "Slider",
     "GroupBoxx",
     0,
     0,
     {351, 166, 100, 20},
     "@",
     "Brightness or transparency of watermark text 2"},
    {"w2specialPop", -1, "PopupMenu", "GroupBoxx", 0, 0, {376, 193, 140, 20}, "@", ""},
    {"StaticTextx", 24, "Label", "GroupBoxx", 0, 0, {286, 193, 90, 20}, "Special Effect", ""},
    {"RectangleBevel2", -1, "Rectangle", "GroupBoxx", 0, 0, {535, 193, 30, 20}, "@", "Color for bevel text 2"},
    {"Rectangle2", -1, "Rectangle", "GroupBoxx", 0, 0, {517, 135, 30, 20}, "@", "Color for watermark text 2"},
    {"TransField2",
     -1,
     "TextField",
     "GroupBoxx",
     0,
     0,
     {469, 166, 25, 18},
     "0",
     "Brightness or transparency of watermark text 2"},
    {"w2TileBox", -1, "CheckBox", "GroupBoxx", 0, 0, {503, 166, 70, 20}, "Tile", ""},
    {"StaticTextx", 15, "Label", "TabPanel1", -1, 3, {22, 119, 163, 17}, "Select the Image to Mark With", ""},
    {"imgSelectButton",
     -1,
     "PushButton",
     "TabPanel1",
     -1,
     3,
     {197, 118, 119, 20},
     "Select Image",
     "Select the image to use"},
    {"Canvas2", -1, "Canvas", "TabPanel1", -1, 3, {413, 89, 160, 120}, "@", ""},
    {"ImgPosPop",
     -1,
     "PopupMenu",
     "TabPanel1",
     -1,
     3,
     {171, 144, 145, 20},
     "@",
     "Select where you want that image to show up at"},
    {"GroupBoxx", 6, "GroupBox", "TabPanel1", -1, 3, {326, 116, 75, 100}, "Image", ""},
    {"Text3X", -1, "TextField", "GroupBoxx", 6, 0, {355, 161, 30, 22}, "0", ""},
    {"StaticText29", -1, "Label", "GroupBoxx", 6, 0, {335, 162, 11, 20}, "X", ""},
    {"Text3Y", -1, "TextField", "GroupBoxx", 6, 0, {355, 188, 30, 22}, "0", ""},
    {"StaticText30", -1, "Label", "GroupBoxx", 6, 0, {335, 189, 11, 20}, "Y", ""},
    {"CustomBox3", -1, "CheckBox", "GroupBoxx", 6, 0, {330, 135, 64, 20}, "Custom", ""},
    {"wiPathText", -1, "TextField", "TabPanel1", -1, 3, {142, 194, 17, 21}, "@", ""},
    {"PushButton5", -1, "PushButton", "TabPanel1", -1, 3, {171, 194, 145, 18}, "Remove Image", "Remove this image"},
    {"ImgScale",
     -1,
     "CheckBox",
     "TabPanel1",
     -1,
     3,
     {22, 169, 129, 21},
     "Scale to Full Image",
     "Enable the scale to full image size option?"},
    {"ImgScalePop",
     -1,
     "PopupMenu",
     "TabPanel1",
     -1,
     3,
     {171, 170, 145, 20},
     "@",
     "Select the scale for the watermark"},
    {"wiTileBox", -1, "CheckBox", "TabPanel1", -1, 3, {22, 196, 51, 20}, "Tile", ""},
    {"StaticTextx",
     22,
     "Label",
     "TabPanel1",
     -1,
     3,
     {22, 84, 419, 31},
     "Image on Image - select an image to watermark on all of your images \r(an example would be using your logo)",
     ""},
    {"wiInvertBox", -1, "CheckBox", "TabPanel1", -1, 3, {75, 196, 60, 20}, "Invert", ""},
    {"ImgTranSlider", -1, "Slider", "TabPanel1", -1, 3, {22, 141, 113, 23}, "@", ""},
    {"Label1", -1, "Label", "TabPanel1", -1, 3, {149, 143, 20, 20}, "12", ""},
    {"BorderTopBox", -1, "CheckBox", "TabPanel1", -1, 4, {24, 92, 200, 20}, "Enable Top Border", ""},
    {"BorderTopBoxtext1", -1, "Label", "TabPanel1", -1, 4, {236, 92, 40, 20}, "Color", ""},
    {"BorderTopBoxtext2", -1, "Label", "TabPanel1", -1, 4, {423, 92, 45, 20}, "Height", ""},
    {"BorderTopHeighttext", -1, "TextField", "TabPanel1", -1, 4, {472, 90, 40, 22}, "10", ""},
    {"BorderTopBoxtext3", -1, "Label", "TabPanel1", -1, 4, {533, 92, 40, 20}, "pixels", ""},
    {"BorderTopColorBox", -1, "Rectangle", "TabPanel1", -1, 4, {282, 92, 20, 20}, "@", ""},
    {"BorderTopColorBoxbutton", -1, "PushButton", "TabPanel1", -1, 4, {316, 92, 69, 20}, "Select", ""},
    {"BorderLeftBox", -1, "CheckBox", "TabPanel1", -1, 4, {24, 121, 200, 20}, "Enable Left Border", ""},
    {"BorderLeftBoxtext1", -1, "Label", "TabPanel1", -1, 4, {236, 121, 40, 20}, "Color", ""},
    {"BorderLeftBoxtext2", -1, "Label", "TabPanel1", -1, 4, {423, 121, 45, 20}, "Height", ""},
    {"BorderLeftHeighttext", -1, "TextField", "TabPanel1", -1, 4, {472, 119, 40, 22}, "0", ""},
    {"BorderLeftBoxtext3", -1, "Label", "TabPanel1", -1, 4, {533, 121, 40, 20}, "pixels", ""},
    {"BorderLeftColorBox", -1, "Rectangle", "TabPanel1", -1, 4, {282, 121, 20, 20}, "@", ""},
    {"BorderLeftColorBoxbutton", -1, "PushButton", "TabPanel1", -1, 4, {316, 121, 69, 20}, "Select", ""},
    {"BorderRightBox", -1, "CheckBox", "TabPanel1", -1, 4, {24, 150, 200, 20}, "Enable Right Border", ""},
    {"BorderRightBoxtext1", -1, "Label", "TabPanel1", -1, 4, {236, 150, 40, 20}, "Color", ""},
    {"BorderRightBoxtext2", -1, "Label", "TabPanel1", -1, 4, {423, 150, 45, 20}, "Height", ""},
    {"BorderRightHeighttext", -1, "TextField", "TabPanel1", -1, 4, {472, 148, 40, 22}, "0", ""},
    {"BorderRightBoxtext3", -1, "Label", "TabPanel1", -1, 4, {533, 150, 40, 20}, "pixels", ""},
    {"BorderRightColorBox", -1, "Rectangle", "TabPanel1", -1, 4, {282, 150, 20, 20}, "@", ""},
    {"BorderRightColorBoxbutton", -1, "PushButton", "TabPanel1", -1, 4, {316, 150, 69, 20}, "Select", ""},
    {"BorderBottomBox", -1, "CheckBox", "TabPanel1", -1, 4, {24, 180, 200, 20}, "Enable Bottom Border", ""},
    {"BorderBottomBoxtext1", -1, "Label", "TabPanel1", -1, 4, {236, 180, 40, 20}, "Color", ""},
    {"BorderBottomBoxtext2", -1, "Label", "TabPanel1", -1, 4, {423, 180, 45, 20}, "Height", ""},
    {"BorderBottomHeighttext", -1, "TextField", "TabPanel1", -1, 4, {472, 178, 40, 22}, "0", ""},
    {"BorderBottomBoxtext3", -1, "Label", "TabPanel1", -1, 4, {533, 179, 40, 20}, "pixels", ""},
    {"BorderBottomColorBox", -1, "Rectangle", "TabPanel1", -1, 4, {282, 180, 20, 20}, "@", ""},
    {"BorderBottomColorBoxbutton", -1, "PushButton", "TabPanel1", -1, 4, {316, 180, 69, 20}, "Select", ""},
    {"bWidthSliderText", -1, "Label", "TabPanel1", -1, 5, {240, 109, 20, 20}, "25", ""},
    {"framestatic", 0, "Label", "TabPanel1", -1, 5, {22, 107, 105, 22}, "Frame Width", ""},
    {"bWidthSlider1", -1, "Slider", "TabPanel1", -1, 5, {136, 108, 100, 22}, "@", ""},
    {"ShowFrameBox", -1, "CheckBox", "TabPanel1", -1, 5, {22, 84, 244, 20}, "Show Frames on Images", ""},
    {"FrameTypeRadio", 0, "RadioButton", "TabPanel1", -1, 5, {273, 84, 155, 20}, "Simple Frame Color", ""},
    {"BorderColorButton", -1, "PushButton", "TabPanel1", -1, 5, {507, 84, 69, 20}, "Select", ""},
    {"borderRect", -1, "Rectangle", "TabPanel1", -1, 5, {453, 84, 40, 20}, "@", ""},
    {"framestatic", 3, "Label", "TabPanel1", -1, 5, {23, 192, 105, 22}, "Transparency", ""},
    {"bTransSlider", -1, "Slider", "TabPanel1", -1, 5, {136, 192, 100, 22}, "@", ""},
    {"bTransSliderText", -1, "Label", "TabPanel1", -1, 5, {240, 192, 20, 22}, "50", ""},
    {"FrameTypeRadio", 1, "RadioButton", "TabPanel1", -1, 5, {273, 114, 232, 20}, "Image Frame", ""},
    {"singleImageButton", -1, "PushButton", "TabPanel1", -1, 5, {519, 140, 101, 20}, "Select image", ""},
    {"SingleImagePopup", -1, "PopupMenu", "TabPanel1", -1, 5, {289, 139, 216, 20}, "None", ""},
    {"framestatic", 1, "Label", "TabPanel1", -1, 5, {23, 134, 105, 22}, "Matte Width", ""},
    {"MatteWidthSlider11", -1, "Slider", "TabPanel1", -1, 5, {137, 135, 100, 22}, "@", ""},
    {"MatteWidthSliderText", -1, "Label", "TabPanel1", -1, 5, {241, 136, 20, 20}, "25", ""},
    {"MatteColorButton1", -1, "PushButton", "TabPanel1", -1, 5, {192, 164, 69, 20}, "Select", ""},
    {"framestatic", 2, "Label", "TabPanel1", -1, 5, {23, 162, 105, 22}, "Matte fill Color", ""},
    {"MatteFillRect", -1, "Rectangle", "TabPanel1", -1, 5, {137, 163, 40, 20}, "@", ""},
    {"frameGroupbox", -1, "GroupBox", "TabPanel1", -1, 5, {289, 168, 331, 52}, "Resizing Method", ""},
    {"singleImageScaleRadio1", -1, "RadioButton", "frameGroupbox", -1, 0, {301, 192, 155, 20}, "Scale Frame", ""},
    {"singleImageTileRadio1", -1, "RadioButton", "frameGroupbox", -1, 0, {465, 192, 111, 20}, "Tile Frame", ""},
    {"fNonvisual_createdbox", -1, "CheckBox", "TabPanel1", -1, 6, {29, 133, 177, 19}, "Set the created date to", ""},
    {"fNonvisual_modifiedbox", -1, "CheckBox", "TabPanel1", -1, 6, {29, 157, 177, 19}, "Set the modified date to", ""},
    {"fNonvisual_created", -1, "TextField", "TabPanel1", -1, 6, {214, 132, 141, 21}, "@", ""},
    {"fNonvisual_modified", -1, "TextField", "TabPanel1", -1, 6, {214, 155, 141, 21}, "@", ""},
    {"fNonvisual_commentsbox", -1, "CheckBox", "TabPanel1", -1, 6, {29, 180, 188, 19}, "Set the file comment to", ""},
    {"fNonvisual_comments", -1, "TextArea", "TabPanel1", -1, 6, {214, 181, 374, 35}, "@", ""},
    {"StaticText16",
     -1,
     "Label",
     "TabPanel1",
     -1,
     6,
     {25, 83, 598, 30},
     "Nonvisual change just change the file settings.  It only affects how you see if in the finder if you get info on "
     "the file. You can also choose to only make nonvisual changes (the image stays exactly the same)",
     ""},
    {"fNonvisual_only",
     -1,
     "CheckBox",
     "TabPanel1",
     -1,
     6,
     {29, 111, 552, 20},
     "Only make nonvisual changes (the image will stay exactly the same)",
     ""},
    {"fNonvisual_createdbutton", -1, "PushButton", "TabPanel1", -1, 6, {367, 132, 80, 18}, "Calendar", ""},
    {"fNonvisual_modifiedbutton", -1, "PushButton", "TabPanel1", -1, 6, {367, 155, 80, 18}, "Calendar", ""},
    {"StaticText2",
     -1,
     "Label",
     "TabPanel1",
     -1,
     7,
     {22, 82, 593, 130},
     "1. Save your watermark as Defaultwatermark for it to automaticly load when the program starts up (make sure it "
     "is called DefaultWatermark).\r\r2. Try Brightness or Transparency to Preview Your Mark in the Two Different "
     "Modes.\r\r3. Use the scale to image to make the watermark fit your image.\r",
     ""},
};

// The editor's form with handlers that record and do nothing else.
class FormOnly : public Window {
  public:
    // Built from the same form table as the editor, but the bindings come from this class's
    // Handlers rather than the editor's.
    FormOnly() : Window(watermarkForm()) {}
    // One entry per logged handler call: "control_Event", with " index" appended for an indexed
    // control, e.g. "FrameTypeRadio_Action 1". Tests clear it before acting.
    QStringList log;
    // Count per event name of every control and event pair in the table, repeats of a shared name
    // included.
    std::map<QString, int> boundEvents;

  protected:
    // Gives one binding per distinct "control_Event" name. Controls sharing a name, like an
    // indexed set, share that binding, and the handler tells them apart through Control::index
    // when logging.
    std::vector<Binding> Handlers() override
    {
        std::vector<Binding> all;
        for (const ControlDef& def : watermarkForm().controls) {
            for (Event event : def.events) {
                const QString name = def.name + "_" + EventName(event);
                // Counted before the duplicate check, so boundEvents totals pairs, not bindings.
                ++boundEvents[EventName(event)];
                // A later control with the same name and event adds no binding; the first one's
                // handler serves it.
                if (std::any_of(all.begin(), all.end(), [&](const Binding& b) { return b.name == name; }))
                    continue;
                all.push_back({name, HandlerFor(event, name)});
            }
        }
        return all;
    }

  private:
    // Picks a handler whose signature fits the event. Only MouseUp and the default case write to
    // the log, so the log shows actions, changes and mouse releases but no key presses, mouse
    // presses or paints.
    Handler HandlerFor(Event event, const QString& name)
    {
        // Captures the name by value because the handler is called long after this loop has ended.
        auto note = [this, name](const Control& c) {
            log << (c.index == kNoIndex ? name : QStringLiteral("%1 %2").arg(name).arg(c.index));
        };
        switch (event) {
        case Event::KeyDown:
            return KeyHandler([](const Control&, const QString&) { return false; });
        case Event::MouseDown:
            // Answers true to every press; the swatch test then expects Rectangle1's MouseUp in
            // the log.
            return MouseDownHandler([](const Control&, int, int) { return true; });
        case Event::MouseUp:
            return MouseHandler([note](const Control& c, int, int) { note(c); });
        case Event::Paint:
            // Draws nothing, so canvases show only what the form itself gives them.
            return PaintHandler([](const Control&, Graphics&, const QRect&) {});
        default:
            // Every remaining event, such as Action, Change or Open, only records its name.
            return PlainHandler(note);
        }
    }
};

class EditorFormTest : public test::EditorTest {
  protected:
    // Creates and builds the bare form and shows it, so visibility and layout checks see a shown
    // window. Each test calls it once.
    FormOnly& Build()
    {
        m_window = new FormOnly;
        m_window->Build();
        // The editor shows itself once filled; the bare form is shown here.
        m_window->Show();
        return *m_window;
    }
    // Closes the form before the base TearDown, which then runs the deferred deletions and resets
    // the modules.
    void TearDown() override
    {
        if (m_window)
            m_window->close();
        test::EditorTest::TearDown();
    }
    // Key that matches Dump entries with table rows: the bare name, or "name(index)" as in
    // "GroupBoxx(4)". The tests compare these keys with Control::Label() strings, so the two
    // formats are taken to agree.
    static QString Label(const ControlInfo& info)
    {
        return info.index == kNoIndex ? info.name : QStringLiteral("%1(%2)").arg(info.name).arg(info.index);
    }
    FormOnly* m_window = nullptr;
};

// Item texts in row order; an empty menu gives an empty list.
QStringList Rows(QComboBox* menu)
{
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i)
        rows << menu->itemText(i);
    return rows;
}

TEST_F(EditorFormTest, TheFormHoldsItsControlsNamesAndBindings)
{
    auto& window = Build();
    const auto dump = window.Dump();
    // Controls, not names: members of a set count once each.
    EXPECT_EQ(dump.size(), 167u);
    std::map<QString, int> kinds;
    std::set<QString> names;
    for (const ControlInfo& info : dump) {
        ++kinds[info.kind];
        names.insert(info.name);
    }
    // These counts add up to 167, e.g. 44 labels and 21 text fields, so a control added or removed
    // shows up here as well as in the total.
    const std::map<QString, int> expectedKinds = {
        {"Label", 44},       {"TextField", 21}, {"PushButton", 18}, {"CheckBox", 18}, {"PopupMenu", 14},
        {"BevelButton", 12}, {"Rectangle", 11}, {"GroupBox", 8},    {"Slider", 8},    {"RadioButton", 6},
        {"Canvas", 2},       {"Line", 2},       {"TabPanel", 1},    {"PagePanel", 1}, {"TextArea", 1}};
    EXPECT_EQ(kinds, expectedKinds);
    // 167 controls less 18 repeats (6 extra GroupBoxx, 8 StaticTextx, 3 framestatic, 1
    // FrameTypeRadio) leaves 149 names.
    EXPECT_EQ(names.size(), 149u);

    // These add up to 113 control and event pairs, the bindings the comment below counts.
    const std::map<QString, int> expectedEvents = {
        {"Action", 50}, {"Change", 13},    {"LostFocus", 10}, {"KeyDown", 8}, {"ValueChanged", 8},
        {"Open", 7},    {"TextChange", 6}, {"MouseDown", 5},  {"MouseUp", 5}, {"Paint", 1}};
    EXPECT_EQ(window.boundEvents, expectedEvents);

    // The editor itself has one handler per bound name: 112 for 113 bindings.
    struct Exposed : watermark {
        using watermark::Handlers;
    };
    // The subclass only lifts Handlers out of protected access; the editor is neither built nor
    // shown here.
    Exposed editor;
    EXPECT_EQ(editor.Handlers().size(), 112u);

    // Creation order: the preview and the tab panel first, the tips text among the image page's
    // controls, the mode buttons last.
    auto at = [&](const QString& name) {
        // First match in Dump order, which is creation order; -1 for a missing name makes the
        // checks below fail rather than index out of range.
        for (size_t i = 0; i < dump.size(); ++i)
            if (dump[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    // TabPanel1 leads the table but is created second, after the preview.
    EXPECT_EQ(at("Canvas1"), 0);
    EXPECT_EQ(at("TabPanel1"), 1);
    EXPECT_EQ(at("StaticText2"), at("ImgScalePop") + 1);
    EXPECT_EQ(at("wiTileBox"), at("StaticText2") + 1);
    // Position 166 is the last of the 167.
    EXPECT_EQ(at("RadioButton4"), 166);
}

TEST_F(EditorFormTest, EveryControlStandsWhereTheTablesPutIt)
{
    auto& window = Build();
    std::map<QString, ControlInfo> byLabel;
    // Labels are unique, so each control gets one entry; a repeated label would keep only the
    // later one.
    for (const ControlInfo& info : window.Dump())
        byLabel[Label(info)] = info;
    // Stops the test before the loop if the table has gained or lost a row.
    ASSERT_EQ(std::size(kExpected), 167u);
    for (const Expected& e : kExpected) {
        // Same format as Label(), so each table row finds its dump entry.
        const QString label = e.index < 0 ? QString(e.name) : QStringLiteral("%1(%2)").arg(e.name).arg(e.index);
        SCOPED_TRACE(label.toStdString());
        // Ends the test at the first missing control; the trace names it.
        ASSERT_TRUE(byLabel.count(label));
        const ControlInfo& info = byLabel[label];
        const Control& c = window.control(e.name, e.index);
        EXPECT_EQ(info.kind, e.kind);
        // A control without a parent compares as the empty string, the table's mark for the
        // window.
        EXPECT_EQ(c.parent ? c.parent->name : QString(), QString(e.parent));
        EXPECT_EQ(c.parent ? c.parent->index : kNoIndex, e.parentIndex);
        // A control inside a group box lies on the box's page.
        const Control* onPanel = &c;
        // E.g. singleImageScaleRadio1 sits in frameGroupbox, so its expected page is 0, while
        // frameGroupbox itself is expected on TabPanel1's page 5.
        while (onPanel->parent && onPanel->parent->kind == Kind::GroupBox)
            onPanel = onPanel->parent;
        EXPECT_EQ(onPanel == &c ? c.page : 0, e.page);
        QRect rect = e.rect;
        // E.g. Line1's {80, 335, 430, 0} becomes 430 by 1, and Line2's 0 width becomes 1.
        if (info.kind == "Line")
            rect.setSize(rect.size().expandedTo(QSize(1, 1)));
        EXPECT_EQ(info.geometry, rect);
        // "@" marks a control whose text is not a plain string, so its text goes unchecked.
        if (QString(e.text) != "@") {
            EXPECT_EQ(info.text, QString(e.text));
        }
        EXPECT_EQ(info.helpTag, QString(e.help));
        // Every control starts enabled.
        EXPECT_TRUE(info.enabled);
    }
}

TEST_F(EditorFormTest, ListsRangesAndFirstStatesAreTheTables)
{
    auto& window = Build();
    // 28 sizes; row 11 is "24", which the check after the loop confirms.
    const QStringList sizes = {"2",   "4",   "6",   "8",   "10",  "12",  "14",  "16", "18", "20",
                               "22",  "24",  "28",  "36",  "48",  "60",  "66",  "72", "80", "88",
                               "100", "120", "150", "200", "250", "300", "350", "400"};
    // Nine places and a final empty row, ten rows in all.
    const QStringList places = {"Upper Left",   "Middle Left", "Lower Left",   "Upper Center", "Middle Center",
                                "Lower Center", "Upper Right", "Middle Right", "Lower Right",  ""};
    // Six scales; each scale menu puts its own first row ahead of them.
    const QStringList scales = {"25% of Picture", "50% of Picture",  "75% of Picture",
                                "85% of Picture", "100% of Picture", "5% of Picture (ebay)"};
    struct Menu {
        const char* name;
        QStringList rows;
        int row;
    };
    // The font and watermark menus start empty, and QComboBox reports -1 as the current index of
    // an empty menu.
    const Menu menus[] = {
        {"SizePop", sizes, 11},
        {"SizePop2", sizes, 11},
        {"PopupMenu1", places, 0},
        {"PopupMenu2", places, 0},
        {"ImgPosPop", places, 0},
        {"ScalePop1", QStringList{"Don't Scale text to image size"} + scales, 0},
        {"ScalePop2", QStringList{"No Scale"} + scales, 0},
        {"ImgScalePop", QStringList{"No Scale"} + scales, 0},
        {"w1specialPop", {"None", "Shadow", "Bevel", "Emboss"}, 0},
        {"w2specialPop", {"None", "Shadow", "Bevel", "Emboss"}, 0},
        {"SingleImagePopup", {"None"}, 0},
        {"FontsPop", {}, -1},
        {"FontsPop2", {}, -1},
        {"WatermarkListPop", {}, -1},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.name);
        auto* menu = window.get<QComboBox>(m.name);
        EXPECT_EQ(Rows(menu), m.rows);
        EXPECT_EQ(menu->currentIndex(), m.row);
    }
    EXPECT_EQ(window.get<QComboBox>("SizePop")->currentText(), "24");

    struct Range {
        const char* name;
        int minimum, maximum, value, page;
        bool live;
    };
    // The four text sliders have page step 10 and track live, so they report values while being
    // dragged; the image and frame sliders have page step 20 and report on release.
    const Range ranges[] = {
        {"Slider1", 0, 180, 90, 10, true},        {"Slider2", 0, 180, 90, 10, true},
        {"Slider3", 0, 255, 0, 10, true},         {"Slider4", 0, 255, 0, 10, true},
        {"ImgTranSlider", 0, 255, 0, 20, false},  {"bWidthSlider1", 0, 250, 25, 20, false},
        {"bTransSlider", 0, 100, 100, 20, false}, {"MatteWidthSlider11", 0, 250, 25, 20, false},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        auto* slider = window.get<QSlider>(r.name);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(slider->minimum(), r.minimum);
        EXPECT_EQ(slider->maximum(), r.maximum);
        EXPECT_EQ(slider->value(), r.value);
        EXPECT_EQ(slider->singleStep(), 1);
        EXPECT_EQ(slider->pageStep(), r.page);
        EXPECT_EQ(slider->hasTracking(), r.live);
        EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    }
    // These label texts are the table's and are not read from the sliders.
    EXPECT_EQ(Text(window.get<QLabel>("bTransSliderText")), "50");
    EXPECT_EQ(Text(window.get<QLabel>("Label1")), "12");
    // Lengths count each carriage return as one character.
    EXPECT_EQ(Text(window.get<QLabel>("StaticText2")).size(), 289);
    EXPECT_EQ(Text(window.get<QLabel>("StaticTextx", 0)).size(), 173);
    for (const char* field : {"WaterField", "WaterField2", "wiPathText", "fNonvisual_created", "fNonvisual_modified"})
        EXPECT_EQ(window.get<QLineEdit>(field)->text(), "") << field;
    EXPECT_EQ(window.get<QTextEdit>("fNonvisual_comments")->toPlainText(), "");
    // Pasted or inserted rich text arrives as plain text.
    EXPECT_FALSE(window.get<QTextEdit>("fNonvisual_comments")->acceptRichText());

    // Checked at start: the brightness mode, the simple frame and the scaled frame picture.
    std::set<QString> checked;
    // Only controls whose object is a QAbstractButton count; qobject_cast gives null for the rest.
    // The toggling style buttons therefore also start unchecked.
    for (const Control* c : window.controls())
        if (auto* button = qobject_cast<QAbstractButton*>(c->object); button && button->isChecked())
            checked.insert(c->Label());
    EXPECT_EQ(checked, (std::set<QString>{"RadioButton4", "FrameTypeRadio(0)", "singleImageScaleRadio1"}));

    // Swatches: white with a black border, but for the frame's two.
    for (const Control* c : window.controls()) {
        if (c->kind != Kind::Rectangle)
            continue;
        auto* swatch = c->as<Rectangle>();
        // Of the 11 swatches, borderRect is black and MatteFillRect 0x996633; the other nine are
        // white.
        const Color fill = c->name == "borderRect" ? 0x000000 : c->name == "MatteFillRect" ? 0x996633 : 0xFFFFFF;
        EXPECT_EQ(swatch->FillColor(), fill) << c->name.toStdString();
        EXPECT_EQ(swatch->BorderColor(), 0x000000u);
        EXPECT_EQ(swatch->BorderWidth(), 1);
    }

    // Bevel buttons: the style buttons toggle and take no focus, the bar's buttons show their icons.
    for (const char* name : {"BoldBox", "ItalicBox", "UnderlineBox", "BoldBox2", "ItalicBox2", "UnderlineBox2"}) {
        auto* button = window.get<BevelButton>(name);
        EXPECT_EQ(button->Type(), 1) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    }
    // Each style button shows its own style in its font; one button per style is checked.
    EXPECT_TRUE(window.get<BevelButton>("BoldBox")->font().bold());
    EXPECT_TRUE(window.get<BevelButton>("ItalicBox2")->font().italic());
    EXPECT_TRUE(window.get<BevelButton>("UnderlineBox")->font().underline());
    for (const char* name : {"CopyrightButton1", "BevelButton1"}) {
        EXPECT_EQ(window.get<BevelButton>(name)->Type(), 0);
        EXPECT_EQ(window.get<BevelButton>(name)->text(), "\u00A9");
    }
    for (const char* name : {"NewBevelbutton", "SaveBevelButton", "BevelButton5", "BevelButton4"}) {
        auto* button = window.get<BevelButton>(name);
        EXPECT_FALSE(button->icon().isNull()) << name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
        // Unlike the style buttons, the bar's buttons can take focus.
        EXPECT_NE(button->focusPolicy(), Qt::NoFocus) << name;
    }
    // The table's single space stays as the text, though the icon-only style does not show it.
    EXPECT_EQ(window.get<BevelButton>("SaveBevelButton")->text(), " ");
    // Only the image page's canvas has a backdrop; the preview Canvas1 has none.
    EXPECT_TRUE(window.get<Canvas>("Canvas2")->Backdrop());
    EXPECT_FALSE(window.get<Canvas>("Canvas1")->Backdrop());

    // Hidden from the start: the path field, the canvas box's Custom and the two lines.
    for (const char* name : {"wiPathText", "CustomCanvas", "Line1", "Line2"})
        EXPECT_FALSE(window.control(name).widget()->isVisibleTo(&window)) << name;
}

TEST_F(EditorFormTest, TheWindowShowsTheIntroductionAndTheFirstTabAndIsAPlainWindow)
{
    auto& window = Build();
    EXPECT_EQ(window.windowTitle(), "WaterMark Configuration");
    // The content area starts at 640 by 480, the same as the minimum, so the form can only grow.
    EXPECT_EQ(window.Content()->size(), QSize(640, 480));
    EXPECT_EQ(window.minimumSize(), QSize(640, 480));
    EXPECT_EQ(window.maximumSize(), QSize(2000, 2000));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    // A plain top-level window, not a dialog, and it blocks no other window.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_EQ(window.windowModality(), Qt::NonModal);

    auto* tabs = window.get<TabPanel>("TabPanel1");
    QStringList captions;
    for (int i = 0; i < tabs->Count(); ++i)
        captions << tabs->TabBar()->tabText(i);
    // Seven tabs; the table's pages 1 to 7 are tabs 0 to 6.
    EXPECT_EQ(captions, (QStringList{"Text 1", "Text 2", "Image 1", "Image Borders", "Frames", "Nonvisual", "Tips"}));
    EXPECT_EQ(tabs->Value(), 0);
    // PagePanel1's page 0 is the table's page 1, the introduction.
    EXPECT_EQ(window.get<QStackedWidget>("PagePanel1")->currentIndex(), 0);

    std::set<QString> shown;
    for (const ControlInfo& info : window.Dump())
        if (info.visible)
            shown.insert(Label(info));
    // Page 1 is shown, the introduction label; page 2, the watermark bar, is not.
    EXPECT_TRUE(shown.count("StaticTextx(0)"));
    EXPECT_FALSE(shown.count("WatermarkListPop"));
    // Tab 0 shows WaterField on page 1; WaterField2 on page 2 and the tips text on page 7 stay
    // hidden.
    EXPECT_TRUE(shown.count("WaterField"));
    EXPECT_FALSE(shown.count("WaterField2"));
    EXPECT_FALSE(shown.count("StaticText2"));

    // Return and Escape press neither Save nor Cancel.
    window.log.clear();
    // Save or Cancel firing would add its Action entry to the log, so an empty log shows neither
    // is a default or cancel button.
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.log.isEmpty()) << window.log.join(", ").toStdString();
    // Escape does not close the window either.
    EXPECT_FALSE(window.IsClosed());
}

TEST_F(EditorFormTest, WideningAndHeighteningMoveAndStretchWhatTheLocksSay)
{
    auto& window = Build();
    std::map<QString, QRect> before;
    for (const ControlInfo& info : window.Dump())
        before[Label(info)] = info.geometry;
    // Only the width changes here, by 100.
    window.resize(window.width() + 100, window.height());
    // Lets the resize reach the controls before they are read back.
    QCoreApplication::processEvents();
    std::map<QString, QRect> wider;
    for (const ControlInfo& info : window.Dump())
        wider[Label(info)] = info.geometry;

    // The box's own label and those of its direct children only.
    auto inside = [&](const QString& box) {
        QStringList all{box};
        for (const Control* c : window.controls())
            if (c->parent && c->parent->Label() == box)
                all << c->Label();
        return all;
    };
    // Controls locked to the right edge but not the left, plus the two right-hand boxes, Text2 and
    // Canvas, with their contents.
    QStringList movedRight = {"WatermarkListPop", "BevelButton4", "SaveButton1"};
    movedRight += inside("GroupBoxx(4)");
    movedRight += inside("GroupBoxx(5)");
    // Locked to both edges, so they stretch by the full 100.
    const QStringList grown = {"TabPanel1",    "PagePanel1", "StaticTextx(0)",
                               "GroupBoxx(1)", "WaterField", "StaticText2"};
    for (const auto& [label, rect] : before) {
        SCOPED_TRACE(label.toStdString());
        if (movedRight.contains(label))
            EXPECT_EQ(wider[label], rect.translated(100, 0));
        else if (grown.contains(label))
            EXPECT_EQ(wider[label], rect.adjusted(0, 0, 100, 0));
        else if (window
                     .control(label.section('(', 0, 0),
                              label.contains('(') ? label.section('(', 1).chopped(1).toInt() : kNoIndex)
                     .def->locks.right)
            continue; // inside a box that keeps its width, or stretched with the text line's box
        else
            EXPECT_EQ(wider[label], rect);
    }

    // Back to the first width and 100 taller, compared again with the first geometry.
    window.resize(window.width() - 100, window.height() + 100);
    QCoreApplication::processEvents();
    std::map<QString, QRect> taller;
    for (const ControlInfo& info : window.Dump())
        taller[Label(info)] = info.geometry;
    // The bottom row of buttons and the four boxes under the tab panel with their contents follow
    // the bottom edge.
    QStringList movedDown = {"CancelButton1", "SaveButton1", "RadioButton3", "RadioButton4"};
    for (const char* box : {"GroupBoxx(2)", "GroupBoxx(3)", "GroupBoxx(4)", "GroupBoxx(5)"})
        movedDown += inside(box);
    for (const auto& [label, rect] : before) {
        SCOPED_TRACE(label.toStdString());
        // Everything else keeps both place and size, the tab panel included.
        EXPECT_EQ(taller[label], movedDown.contains(label) ? rect.translated(0, 100) : rect);
    }
    EXPECT_EQ(taller["TabPanel1"].height(), 175);
}

TEST_F(EditorFormTest, TheThreeRadioGroupsAreIndependent)
{
    auto& window = Build();
    window.log.clear();
    // click checks each button and fires its Action, so each group's other button should go
    // unchecked.
    window.get<QRadioButton>("RadioButton3")->click();
    window.get<QRadioButton>("FrameTypeRadio", 1)->click();
    window.get<QRadioButton>("singleImageTileRadio1")->click();
    // Three groups: the mode buttons on the window, the frame type on the Frames tab, and the
    // resizing method in frameGroupbox.
    EXPECT_FALSE(window.get<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_FALSE(window.get<QRadioButton>("FrameTypeRadio", 0)->isChecked());
    EXPECT_FALSE(window.get<QRadioButton>("singleImageScaleRadio1")->isChecked());
    EXPECT_TRUE(window.get<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_TRUE(window.get<QRadioButton>("FrameTypeRadio", 1)->isChecked());
    EXPECT_TRUE(window.get<QRadioButton>("singleImageTileRadio1")->isChecked());
    // Going back to the simple frame changes only its own group.
    window.get<QRadioButton>("FrameTypeRadio", 0)->click();
    EXPECT_TRUE(window.get<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_TRUE(window.get<QRadioButton>("singleImageTileRadio1")->isChecked());
    // One entry per click, in order; the indexed FrameTypeRadio entries carry their index.
    EXPECT_EQ(window.log, (QStringList{"RadioButton3_Action", "FrameTypeRadio_Action 1", "singleImageTileRadio1_Action",
                                       "FrameTypeRadio_Action 0"}));
}

TEST_F(EditorFormTest, ASwatchWithBoundMouseEventsTakesTheClickAndRectangle2DoesNot)
{
    auto& window = Build();
    window.log.clear();
    // Rectangle1 is on the Text 1 tab, shown at start.
    QTest::mouseClick(window.get<Rectangle>("Rectangle1"), Qt::LeftButton);
    // Shows the Text 2 tab, so Rectangle2 is visible when clicked.
    window.get<TabPanel>("TabPanel1")->SetValue(1);
    QTest::mouseClick(window.get<Rectangle>("Rectangle2"), Qt::LeftButton);
    // MouseDown logs nothing, so Rectangle1's entry comes from its MouseUp; Rectangle2 adds
    // nothing.
    EXPECT_EQ(window.log, QStringList{"Rectangle1_MouseUp"});
}

} // namespace
