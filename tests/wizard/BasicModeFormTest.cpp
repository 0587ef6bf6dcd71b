// The wizard's form: window properties, every control's place and text, the list rows, and how the
// controls follow a resize.
#include "WizardFixture.h"

#include "platform/forms/FormWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

using Forms::kNoIndex;
using test::WizardTest;

// One row of the table below, matched against the same position in the window's dump, so rows must
// stay in the form's creation order.
struct Expected {
    const char* name;
    // kNoIndex for a single control; 0 to 3 for the four PreviewCanvas members, which share one
    // name and are told apart only by this index.
    int index;
    // Left, top, width and height in window coordinates. The resize test starts from some of
    // these, such as NextButton at 780,408.
    QRect geometry;
    // Compared as a string with the dump's kind, so it must match the Forms type name exactly.
    const char* kind;
    // nullptr skips the text check. Label1 and Label18 use it and have their long texts checked
    // after the loop. An empty string still checks for an empty text.
    const char* text;
};

// Creation order, window coordinates.
const Expected kControls[] = {
    {"TabPanel1", kNoIndex, {0, 0, 880, 402}, "PagePanel", nullptr},
    {"WaterField", kNoIndex, {131, 153, 409, 30}, "TextField", ""},
    {"Label1", kNoIndex, {20, 25, 809, 109}, "Label", nullptr},
    {"WaterField2", kNoIndex, {131, 236, 409, 30}, "TextField", " "},
    {"WIPathText", kNoIndex, {131, 319, 337, 20}, "TextField", ""},
    {"Label13", kNoIndex, {9, 194, 100, 20}, "Label", "Image"},
    {"Label14", kNoIndex, {9, 144, 100, 20}, "Label", "Text 2"},
    {"Label17", kNoIndex, {9, 97, 100, 20}, "Label", "Text 1"},
    {"Label18", kNoIndex, {9, 17, 809, 61}, "Label", nullptr},
    {"SelectImageButton", kNoIndex, {505, 319, 80, 20}, "PushButton", "Choose"},
    {"DefaultSetupBox", kNoIndex, {543, 353, 318, 20}, "CheckBox", "Make this my default setup"},
    {"PopupMenu1", kNoIndex, {86, 97, 250, 20}, "PopupMenu", "Middle Center"},
    {"CopyrightButton1", kNoIndex, {558, 236, 20, 20}, "BevelButton", "©"},
    {"CopyrightButton11", kNoIndex, {565, 153, 20, 20}, "BevelButton", "©"},
    {"ImgScale", kNoIndex, {202, 275, 129, 21}, "CheckBox", "Scale to Full Image"},
    {"ImgScalePop", kNoIndex, {204, 233, 350, 20}, "PopupMenu", nullptr},
    {"Label19",
     kNoIndex,
     {29, 34, 809, 39},
     "Label",
     "Choose if you want to scale the watermark to the image. This way the image keeps the same proportions if "
     "your images change sizes."},
    {"Label20", kNoIndex, {29, 123, 100, 20}, "Label", "Text 1"},
    {"Label21", kNoIndex, {29, 183, 100, 20}, "Label", "Text 2"},
    {"Label9", kNoIndex, {29, 234, 100, 20}, "Label", "Image"},
    {"ScalePop1", kNoIndex, {204, 136, 350, 20}, "PopupMenu", nullptr},
    {"ScalePop11", kNoIndex, {204, 183, 350, 20}, "PopupMenu", nullptr},
    {"PopupMenu2", kNoIndex, {86, 144, 250, 20}, "PopupMenu", "Upper Left"},
    {"Label2", kNoIndex, {20, 154, 100, 20}, "Label", "Text 1"},
    {"Label3", kNoIndex, {20, 237, 100, 20}, "Label", "Text 2"},
    {"Label4", kNoIndex, {20, 320, 100, 20}, "Label", "Image"},
    {"ImgPosPop", kNoIndex, {86, 194, 250, 20}, "PopupMenu", "Upper Left"},
    {"Label22",
     kNoIndex,
     {23, 30, 545, 28},
     "Label",
     "Choose if you want to have a transparent watermark or use a solid color (brightness)"},
    {"Label23", kNoIndex, {23, 191, 100, 20}, "Label", "Text 1"},
    {"Label24", kNoIndex, {23, 231, 100, 20}, "Label", "Text 2"},
    {"Label25", kNoIndex, {23, 270, 100, 20}, "Label", "Image"},
    {"RadioButton4", kNoIndex, {23, 137, 117, 28}, "RadioButton", "Use Brightness"},
    {"RadioButton3", kNoIndex, {150, 137, 146, 26}, "RadioButton", "Use Transparency"},
    {"TransField", kNoIndex, {367, 191, 25, 18}, "TextField", nullptr},
    {"Slider3", kNoIndex, {232, 191, 115, 20}, "Slider", nullptr},
    {"TransTextField", kNoIndex, {108, 191, 86, 20}, "Label", "Brightness"},
    {"TransField2", kNoIndex, {367, 234, 25, 18}, "TextField", nullptr},
    {"Slider4", kNoIndex, {232, 234, 115, 20}, "Slider", nullptr},
    {"TransText2Field", kNoIndex, {108, 234, 90, 20}, "Label", "Brightness"},
    {"PreviewCanvas", 0, {611, 64, 249, 252}, "Canvas", nullptr},
    {"PreviewCanvas", 1, {611, 83, 249, 252}, "Canvas", nullptr},
    {"PreviewCanvas", 2, {611, 70, 249, 252}, "Canvas", nullptr},
    {"Label26",
     kNoIndex,
     {23, 91, 506, 20},
     "Label",
     "If brightness is all the way off then nothing will show up, move slider around."},
    {"ImgTranSlider", kNoIndex, {232, 266, 115, 23}, "Slider", nullptr},
    {"Canvas2", kNoIndex, {230, 349, 127, 50}, "Canvas", nullptr},
    {"ColorButton2", kNoIndex, {530, 278, 55, 20}, "PushButton", "Select"},
    {"Rectangle2", kNoIndex, {488, 278, 30, 20}, "Rectangle", nullptr},
    {"ColorText2", kNoIndex, {443, 278, 34, 20}, "Label", "Color:"},
    {"UnderlineBox2", kNoIndex, {407, 278, 20, 20}, "BevelButton", "U"},
    {"ItalicBox2", kNoIndex, {386, 278, 20, 20}, "BevelButton", "i"},
    {"BoldBox2", kNoIndex, {365, 278, 20, 20}, "BevelButton", "B"},
    {"SizePop2", kNoIndex, {297, 278, 60, 20}, "PopupMenu", "14"},
    {"FontsPop2", kNoIndex, {20, 278, 266, 20}, "PopupMenu", nullptr},
    {"ColorButton", kNoIndex, {530, 195, 55, 20}, "PushButton", "Select"},
    {"Rectangle1", kNoIndex, {488, 195, 29, 20}, "Rectangle", nullptr},
    {"ColorText1", kNoIndex, {443, 197, 33, 20}, "Label", "Color:"},
    {"UnderlineBox", kNoIndex, {410, 197, 19, 20}, "BevelButton", "U"},
    {"ItalicBox", kNoIndex, {390, 197, 19, 20}, "BevelButton", "i"},
    {"BoldBox", kNoIndex, {369, 197, 19, 20}, "BevelButton", "B"},
    {"FontsPop", kNoIndex, {23, 197, 267, 20}, "PopupMenu", nullptr},
    {"SizePop", kNoIndex, {300, 197, 60, 20}, "PopupMenu", "14"},
    {"PreviewCanvas", 3, {611, 82, 249, 252}, "Canvas", nullptr},
    {"TransField3", kNoIndex, {367, 269, 25, 18}, "TextField", "0"},
    {"Label27", kNoIndex, {367, 296, 20, 20}, "Label", "12"},
    {"NextButton", kNoIndex, {780, 408, 80, 20}, "PushButton", "Next"},
    {"Backbutton", kNoIndex, {184, 408, 80, 20}, "PushButton", "Back"},
    {"CancelButton", kNoIndex, {23, 408, 80, 20}, "PushButton", "Cancel"},
    {"msgField", kNoIndex, {306, 414, 423, 20}, "Label", nullptr},
};

// Collects a list's row texts in order, so a whole list can be compared with a QStringList in one
// EXPECT_EQ. An empty list gives an empty result.
QStringList Rows(const QComboBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    return rows;
}

TEST_F(WizardTest, TheFormMatchesItsTables)
{
    BasicModeWindow& window = Open();
    EXPECT_EQ(window.windowTitle(), "Simple Setup");
    // The content area, not the frame, has the designed 880 by 450 size. With the minimum size
    // equal to it, the window can grow but cannot be made smaller.
    EXPECT_EQ(window.Content()->size(), QSize(880, 450));
    EXPECT_EQ(window.minimumSize(), QSize(880, 450));
    EXPECT_TRUE(window.isVisible());

    const std::vector<Forms::ControlInfo> dump = window.Dump();
    // Both checks are needed. The first ties the dump to the table, and the second pins the table
    // itself at 68 rows, so dropping a row from both still fails.
    ASSERT_EQ(dump.size(), std::size(kControls));
    ASSERT_EQ(dump.size(), 68u);
    for (size_t i = 0; i < dump.size(); ++i) {
        const Expected& e = kControls[i];
        // The index is printed too, because PreviewCanvas appears four times; single controls
        // print kNoIndex's value.
        SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.index));
        EXPECT_EQ(dump[i].name, e.name);
        EXPECT_EQ(dump[i].index, e.index);
        EXPECT_EQ(dump[i].kind, e.kind);
        EXPECT_EQ(dump[i].geometry, e.geometry);
        if (e.text) {
            EXPECT_EQ(dump[i].text, e.text);
        }
        // Every control, on every page, starts enabled.
        EXPECT_TRUE(dump[i].enabled);
    }

    // Line breaks in these label texts are carriage returns, and the trailing one in Label1 is
    // part of the expected text.
    EXPECT_EQ(Forms::Text(window.get<QLabel>("Label1")),
              "Set the most of the common setting with the Simple setup. The ONLY option that you have to set it the "
              "text to show everything else is optional.\r\r\rEnter what you want the watermark to say or choose an "
              "image to use as your watermark.\r");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("Label18")),
              "Choose the where you want the watermark to go. The program will align the watermark to the image.\r\r"
              "This is the last step. If you want this to be your default watermark, check the box at the bottom.");

    // Twenty-eight rows. Counted from 0, row 11 is "24", the index the form definition picks.
    const QStringList sizes = {"2",   "4",   "6",   "8",   "10",  "12",  "14",  "16", "18", "20",
                               "22",  "24",  "28",  "36",  "48",  "60",  "66",  "72", "80", "88",
                               "100", "120", "150", "200", "250", "300", "350", "400"};
    // Row order runs down each column: the three Left rows, then Center, then Right. So row 4 is
    // "Middle Center" and row 8 is "Lower Right".
    const QStringList grid = {"Upper Left",   "Middle Left", "Lower Left",   "Upper Center", "Middle Center",
                              "Lower Center", "Upper Right", "Middle Right", "Lower Right"};
    // The two text scale lists and the overlay scale list each put one no-scale row before these
    // six, so any row above 0 is a percentage.
    const QStringList percents = {"25% of Picture", "50% of Picture",  "75% of Picture",
                                  "85% of Picture", "100% of Picture", "5% of Picture (ebay)"};
    // The form chooses "24"; the start-up setup's size rows (6, "14") replace it when the wizard opens.
    for (const char* name : {"SizePop", "SizePop2"}) {
        EXPECT_EQ(Rows(window.get<QComboBox>(name)), sizes) << name;
        // This reads the stored definition, not the live selection, which the opening setup may
        // change.
        EXPECT_EQ(window.control(name).def->listIndex, 11) << name;
    }
    for (const char* name : {"PopupMenu1", "PopupMenu2", "ImgPosPop"})
        EXPECT_EQ(Rows(window.get<QComboBox>(name)), grid) << name;
    for (const char* name : {"ScalePop1", "ScalePop11"})
        EXPECT_EQ(Rows(window.get<QComboBox>(name)), QStringList{"Don't Scale text to image size"} + percents) << name;
    EXPECT_EQ(Rows(window.get<QComboBox>("ImgScalePop")), QStringList{"No Scale"} + percents);

    // All three level sliders run from 0 to 255, which is why a typed 300 ends at 255 in the
    // handler tests.
    for (const char* name : {"Slider3", "Slider4", "ImgTranSlider"}) {
        auto* slider = window.get<QSlider>(name);
        EXPECT_EQ(slider->minimum(), 0) << name;
        EXPECT_EQ(slider->maximum(), 255) << name;
    }
    EXPECT_EQ(window.get<QSlider>("Slider3")->pageStep(), 10);
    EXPECT_EQ(window.get<QSlider>("ImgTranSlider")->pageStep(), 20);
    // Without tracking, a drag on this slider reports its value only when released, while setValue
    // still reports it at once.
    EXPECT_FALSE(window.get<QSlider>("ImgTranSlider")->hasTracking());
    EXPECT_EQ(Forms::HelpTag(window.get<QWidget>("CopyrightButton1")), "Insert the copyright symbol");
    EXPECT_EQ(Forms::HelpTag(window.get<QWidget>("FontsPop")), "The font for watermark text 1");

    // A fresh wizard: page 1, Back hidden, Next reading "Next".
    EXPECT_EQ(window.get<QStackedWidget>("TabPanel1")->currentIndex(), 0);
    // The window is shown at this point, so not visible here means Back is hidden on page 1.
    EXPECT_FALSE(window.get<QPushButton>("Backbutton")->isVisible());
    EXPECT_EQ(Forms::Text(window.get<QPushButton>("NextButton")), "Next");
    EXPECT_FALSE(window.get<QCheckBox>("DefaultSetupBox")->isChecked());
}

// Grows the window by 100 by 50 and checks which controls stretch, which move with the bottom or
// right edge, and which stay put.
TEST_F(WizardTest, GrowingTheWindowGrowsThePreviewsAndKeepsTheButtonsAtTheirCorners)
{
    BasicModeWindow& window = Open();
    window.resize(window.width() + 100, window.height() + 50);
    // 880+100 by 450+50: the content follows the window's growth one for one.
    ASSERT_EQ(window.Content()->size(), QSize(980, 500));

    const PicturePtr shown = window.get<Forms::Canvas>("PreviewCanvas", 0)->Backdrop();
    ASSERT_TRUE(shown);
    // The previews grow by the whole growth, 249+100 by 252+50, and the rendered picture itself
    // has the new canvas size.
    EXPECT_EQ(QSize(shown->Width(), shown->Height()), QSize(349, 302));
    for (int index = 0; index < 4; ++index) {
        auto* canvas = window.get<Forms::Canvas>("PreviewCanvas", index);
        EXPECT_EQ(canvas->size(), QSize(349, 302)) << index;
        // All four canvases show the same picture object, so one render serves every page.
        EXPECT_EQ(canvas->Backdrop(), shown) << index;
    }
    // Maps each control's top-left corner into window coordinates, the same frame as the form
    // table, so the table's positions compare directly.
    auto place = [&](const char* name) { return window.get<QWidget>(name)->mapTo(&window, QPoint(0, 0)); };
    // Next moves right and down by the full growth: 780+100, 408+50.
    EXPECT_EQ(place("NextButton"), QPoint(880, 458));
    // Back, Cancel and the message line only move down (msgField 414 to 464), keeping their left
    // edges.
    EXPECT_EQ(place("Backbutton"), QPoint(184, 458));
    EXPECT_EQ(place("CancelButton"), QPoint(23, 458));
    EXPECT_EQ(place("msgField"), QPoint(306, 464));
    // Canvas2 grows in both directions: 127+100 by 50+50.
    EXPECT_EQ(window.get<QWidget>("Canvas2")->size(), QSize(227, 100));
    // The overlay Choose button neither moves nor resizes; its table place was 505,319 at 80 by
    // 20.
    EXPECT_EQ(place("SelectImageButton"), QPoint(505, 319));
    // The grown preview of page 4 reaches under the default box, which stays on top.
    window.get<QStackedWidget>("TabPanel1")->setCurrentIndex(3);
    auto* box = window.get<QCheckBox>("DefaultSetupBox");
    // The box's own page, index 3, which also holds the fourth preview canvas.
    const QWidget* page4 = box->parentWidget();
    // Grown to 349 by 302 from 611,82, the preview covers the box's centre, about 702,363 by the
    // table (543+318/2, 353+20/2). childAt returns the box only if it stays above the canvas.
    EXPECT_EQ(page4->childAt(box->geometry().center()), box);
    EXPECT_EQ(window.get<QWidget>("SelectImageButton")->size(), QSize(80, 20));
}

} // namespace
