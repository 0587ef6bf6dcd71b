// The window as its form builds it: controls, texts, help tags, rows and initial state.
#include "InteractiveFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <optional>

namespace test
{
namespace
{

// One row of what the window's dump must report for a control, listed in the order the form
// creates them; the dump test walks this table and the dump side by side, so a control added,
// dropped or moved in creation order shifts every later row.
struct Expected {
    const char* name;
    // -1 for a control that stands alone; otherwise the member's place in its array, 0 to 8 for
    // BevelButton1 and 0 to 3 for ROTBevel.
    int index;
    // Form coordinates for a content area of 1020 x 640; the dump test moves rows marked bottom to
    // match the 650 px high window it opens.
    QRect geometry; // as the form gives it
    bool bottom;    // locked to the bottom edge
    // When empty the control's text is not compared at all, so controls with no fixed caption
    // (sliders, popups, scroll bars) pass whatever they show.
    std::optional<QString> text;
    // Compared exactly for every row, including the rows whose tag is blank.
    const char* helpTag;
};

// In creation order.
const Expected kControls[] = {
    {"Separator1", -1, {1, 92, 1070, 10}, false, std::nullopt, ""},
    {"BevelButton1", 0, {208, 2, 30, 30}, false, std::nullopt, "Upper Left"},
    {"GroupBox1", -1, {309, 0, 208, 95}, false, QStringLiteral("Size,Rotate, and Font"), "Change the Font Size or the rotation of the text"},
    {"PopupMenu1", -1, {314, 31, 52, 18}, false, std::nullopt, "Font Size"},
    {"PopupMenu2", -1, {314, 69, 52, 18}, false, std::nullopt, "Text 2 font size"},
    {"Slider1", -1, {373, 31, 60, 18}, false, std::nullopt, "text 1 rotation"},
    {"Slider2", -1, {373, 69, 60, 18}, false, std::nullopt, "text 2 rotation"},
    {"StaticText8", -1, {350, 17, 65, 12}, false, QStringLiteral("Text 1"), ""},
    {"StaticText9", -1, {350, 56, 65, 12}, false, QStringLiteral("Text 2"), ""},
    {"BoldBox1", -1, {445, 26, 20, 20}, false, QStringLiteral("B"), "Bold watermark text 1"},
    {"ItalicBox1", -1, {466, 26, 20, 20}, false, QStringLiteral("i"), "Italics of watermark text 1"},
    {"UnderlineBox1", -1, {487, 26, 20, 20}, false, QStringLiteral("U"), "Underline watermark text 1"},
    {"Boldbox2", -1, {445, 65, 20, 20}, false, QStringLiteral("B"), "Bold watermark text 1"},
    {"ItalicBox2", -1, {466, 65, 20, 20}, false, QStringLiteral("i"), "Italics of watermark text 1"},
    {"UnderlineBox2", -1, {487, 65, 20, 20}, false, QStringLiteral("U"), "Underline watermark text 1"},
    {"BevelButton1", 1, {208, 33, 30, 30}, false, std::nullopt, "Middle left"},
    {"BevelButton1", 2, {208, 64, 30, 30}, false, std::nullopt, "Lower left"},
    {"BevelButton1", 3, {239, 2, 30, 30}, false, std::nullopt, "Middle upper"},
    {"BevelButton1", 4, {239, 33, 30, 30}, false, std::nullopt, "Middle Center"},
    {"BevelButton1", 5, {239, 64, 30, 30}, false, std::nullopt, "Lower Center"},
    {"BevelButton1", 6, {270, 2, 30, 30}, false, std::nullopt, "Upper Right"},
    {"BevelButton1", 7, {270, 33, 30, 30}, false, std::nullopt, "Middle Right"},
    {"BevelButton1", 8, {270, 64, 30, 30}, false, std::nullopt, "Lower right"},
    {"Text1button", -1, {131, 5, 60, 20}, false, QStringLiteral("Text 1"), "Position text1"},
    {"text2Button", -1, {131, 26, 59, 20}, false, QStringLiteral("Text 2"), "Position text2"},
    {"Image1button", -1, {131, 47, 66, 20}, false, QStringLiteral("Image 1"), "Position image on image"},
    {"ScrollBar2", -1, {55, 571, 605, 15}, false, std::nullopt, ""},
    {"ScrollBar1", -1, {1052, 108, 16, 355}, false, std::nullopt, ""},
    {"AllButton", -1, {131, 68, 43, 20}, false, QStringLiteral("All"), "Position all"},
    {"Canvas1", -1, {45, 104, 668, 478}, true, std::nullopt, ""},
    {"PushButton5", -1, {934, 615, 69, 18}, true, QStringLiteral("Cancel"), ""},
    {"MarkButton", -1, {906, 7, 100, 20}, false, QStringLiteral("WaterMark"), "Watermark current image"},
    {"ShortCutText", -1, {907, 37, 101, 21}, false, QStringLiteral("ShortCut Key:"), ""},
    {"Separator2", -1, {-10, 605, 1041, 10}, true, std::nullopt, ""},
    {"ScaleText", -1, {329, 615, 38, 20}, true, QStringLiteral("100"), ""},
    {"ScaleDownButton", -1, {305, 615, 20, 20}, true, QStringLiteral("..."), ""},
    {"ScaleUpButton", -1, {371, 615, 20, 20}, true, QStringLiteral("..."), ""},
    {"ConfigButton", -1, {906, 65, 100, 20}, false, QStringLiteral("Configure"), "Go to full configuration"},
    {"ROTBevel", 0, {79, 616, 24, 20}, true, QStringLiteral("0"), ""},
    {"ROTBevel", 1, {107, 616, 24, 20}, true, QStringLiteral("90"), "rotate 90 degrees?"},
    {"ROTBevel", 2, {135, 616, 24, 20}, true, QStringLiteral("180"), "Rotate 180 degrees"},
    {"ROTBevel", 3, {164, 616, 24, 20}, true, QStringLiteral("270"), "Rotate 270 degrees"},
    {"StaticText2", -1, {1, 617, 68, 19}, true, QStringLiteral("Rotation :"), ""},
    {"UpButton", -1, {45, 21, 35, 35}, false, std::nullopt, "Move selected up"},
    {"RightButton", -1, {84, 38, 35, 35}, false, std::nullopt, "Move selected right"},
    {"LeftButton", -1, {8, 38, 35, 35}, false, std::nullopt, "Move selected left"},
    {"DownButton", -1, {45, 58, 35, 35}, false, std::nullopt, "Move selected down"},
    {"EXIFBevel", -1, {200, 615, 87, 20}, true, QStringLiteral("Meta Data"), "View and edit metadata"},
    {"StaticText3", -1, {15, 2, 104, 14}, false, QStringLiteral("Minor Adjustments"), ""},
    {"GroupBrightnessBox", -1, {521, 0, 175, 95}, false, QStringLiteral("Brightness"), ""},
    {"BrightSlider1", -1, {616, 34, 70, 18}, false, std::nullopt, "Text 1"},
    {"BrightSlider2", -1, {616, 69, 70, 18}, false, std::nullopt, "Text 2"},
    {"StaticText6", -1, {616, 56, 65, 12}, false, QStringLiteral("Text 2"), ""},
    {"StaticText7", -1, {617, 20, 65, 12}, false, QStringLiteral("Text 1"), ""},
    {"RadioBightness", -1, {526, 69, 81, 18}, false, QStringLiteral("Brightness"), ""},
    {"RadioTrans", -1, {526, 34, 88, 18}, false, QStringLiteral("Transparency"), ""},
    {"GroupOtherBox", -1, {817, 2, 82, 95}, false, QStringLiteral("Boarder"), ""},
    {"CheckBoxTop", -1, {821, 17, 65, 20}, false, QStringLiteral("Top"), "Add top boarder"},
    {"CheckBoxBottom", -1, {821, 69, 65, 20}, false, QStringLiteral("Bottom"), "Add bottom border"},
    {"CheckBoxRight", -1, {821, 34, 65, 20}, false, QStringLiteral("Right"), "Add right boarder"},
    {"CheckBoxLeft", -1, {821, 51, 65, 20}, false, QStringLiteral("Left"), "Add left boarder"},
    {"ProgressBar1", -1, {822, 622, 100, 12}, true, std::nullopt, ""},
    {"SavedSetupsButton", -1, {411, 615, 110, 18}, true, QStringLiteral("Saved Setups"), ""},
    {"GroupBoxSaved", -1, {701, 0, 111, 95}, false, QStringLiteral("Saved Setups"), ""},
    {"PopupMenu3SS", -1, {706, 37, 100, 18}, false, std::nullopt, "Select new configuration"},
    {"BevelSave", -1, {738, 58, 34, 34}, false, std::nullopt, "Save Current?"},
    {"BevelLoad", -1, {771, 58, 34, 34}, false, std::nullopt, "Load configuration"},
    {"BevelNew", -1, {705, 58, 34, 34}, false, std::nullopt, "Make new?"},
    {"StaticText1", -1, {706, 17, 89, 15}, false, QStringLiteral("New/Save/Load"), ""},
    {"CustomText", -1, {538, 622, 262, 14}, true, std::nullopt, ""},
};

using InteractiveFormTest = InteractiveTest;

// Checks the title, then that the dump has exactly as many entries as the table and that each one
// matches its row in name, array index, geometry, text and help tag.
TEST_F(InteractiveFormTest, SeventyControlsInOrderWithTheirPlacesTextsAndHelpTags)
{
    // OpenAt brings the content area to 1020 x 650, the size the bottom adjustment below assumes.
    InterActiveWin& window = OpenAt(1020, 650);
    EXPECT_EQ(window.windowTitle(), "Interactive Mode");
    const std::vector<Forms::ControlInfo> dump = window.Dump();
    // ASSERT rather than EXPECT, so a count mismatch stops the test before the loop indexes past
    // the shorter of the two arrays.
    ASSERT_EQ(dump.size(), std::size(kControls));
    for (size_t i = 0; i < dump.size(); ++i) {
        const Expected& e = kControls[i];
        const Forms::ControlInfo& c = dump[i];
        // Labels every failure with name and index, since BevelButton1 and ROTBevel rows share a
        // name and could not be told apart otherwise.
        SCOPED_TRACE(std::string(e.name) + "(" + std::to_string(e.index) + ")");
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.index, e.index);
        // The minimum height 650 holds the window 10 px taller than the form's 640: what keeps
        // its distance to the bottom edge lies 10 px lower (the canvas, locked to both, is taller).
        QRect geometry = e.geometry;
        // Canvas1 is the one bottom row whose top stays put, so it grows instead: 478 becomes 488
        // high; every other bottom row moves down, e.g. PushButton5 from y 615 to 625.
        if (e.bottom && QString(e.name) == "Canvas1")
            geometry.setHeight(geometry.height() + 10);
        else if (e.bottom)
            geometry.translate(0, 10);
        EXPECT_EQ(c.geometry, geometry);
        // Only rows that give a text have it compared.
        if (e.text) {
            EXPECT_EQ(c.text, *e.text);
        }
        EXPECT_EQ(c.helpTag, e.helpTag);
    }
}

// The state right after the form is built, before any photo is loaded.
TEST_F(InteractiveFormTest, InitialStateAsTheFormSetsIt)
{
    InterActiveWin& window = OpenAt(1020, 650);
    // Counts every disabled control and requires each to be ScaleText, so ScaleText is the only
    // disabled control in the whole dump.
    int disabled = 0;
    for (const Forms::ControlInfo& c : window.Dump()) {
        if (!c.enabled) {
            ++disabled;
            EXPECT_EQ(c.name, "ScaleText");
        }
    }
    EXPECT_EQ(disabled, 1);
    // Forms::Text reads the shown text whatever the widget's type, so ScaleText is checked without
    // naming its class.
    EXPECT_EQ(Forms::Text(window.get<QWidget>("ScaleText")), "100");
    EXPECT_EQ(Forms::Text(window.get<QWidget>("CustomText")), "");
    // The All position is the selected radio at start; loading a photo moves the choice to
    // Text1button.
    EXPECT_TRUE(window.get<QRadioButton>("AllButton")->isChecked());
    EXPECT_TRUE(window.get<QRadioButton>("RadioBightness")->isChecked());
    // None of the nine grid places is down until a photo sets one from the stored position.
    for (int member = 0; member < 9; ++member)
        EXPECT_FALSE(window.get<QAbstractButton>("BevelButton1", member)->isChecked()) << member;
    // Of the four rotation buttons only member 0 starts down.
    for (int member = 0; member < 4; ++member)
        EXPECT_EQ(window.get<QAbstractButton>("ROTBevel", member)->isChecked(), member == 0) << member;
    // isVisibleTo asks whether each control would show with the window, so a hidden parent such as
    // GroupOtherBox counts too; at width 1020 that group is hidden.
    for (const char* hidden : {"ScrollBar1", "ScrollBar2", "ScaleDownButton", "ScaleUpButton", "GroupOtherBox",
                               "CheckBoxTop", "CheckBoxBottom", "CheckBoxRight", "CheckBoxLeft", "ProgressBar1"})
        EXPECT_FALSE(window.get<QWidget>(hidden)->isVisibleTo(&window)) << hidden;
    // The border boxes are visible themselves; only their group hides them.
    EXPECT_FALSE(window.get<QWidget>("CheckBoxTop")->isHidden());
    // The saved-setups popup is filled only when a photo is loaded.
    EXPECT_EQ(window.get<QComboBox>("PopupMenu3SS")->count(), 0);
    // Stays false until a load succeeds, and a failed load leaves it false.
    EXPECT_FALSE(window.WindowNotOpening);
    // No source photo is held before fLoadImage is called.
    EXPECT_EQ(window.FilePath, nullptr);
}

// Both font size popups hold 28 rows, running from "2" at row 0 through "36" at row 13 to "400" at
// row 27, with the first row selected.
TEST_F(InteractiveFormTest, SizePopupsHoldTwentyEightRowsUpTo400)
{
    InterActiveWin& window = OpenAt(1020, 650);
    for (const char* name : {"PopupMenu1", "PopupMenu2"}) {
        auto* popup = window.get<QComboBox>(name);
        // ASSERT so the itemText calls below never read a row the popup does not have.
        ASSERT_EQ(popup->count(), 28) << name;
        EXPECT_EQ(popup->itemText(0), "2");
        EXPECT_EQ(popup->itemText(13), "36");
        EXPECT_EQ(popup->itemText(27), "400");
        EXPECT_EQ(popup->currentIndex(), 0);
    }
}

// Each group hides once the window is narrower than its threshold, and the cases sit on both sides
// of each one: the border group needs 1021, the saved group 826 and the brightness group 706; 1440
// shows all three.
TEST_F(InteractiveFormTest, GroupBoxesFollowTheWindowWidth)
{
    struct Case {
        int width;
        bool border, saved, brightness;
    };
    const Case cases[] = {{1021, true, true, true},   {1020, false, true, true}, {826, false, true, true},
                          {825, false, false, true},  {706, false, false, true}, {705, false, false, false},
                          {1440, true, true, true}};
    InterActiveWin& window = OpenAt(1020, 650);
    // Lowers only the minimum width so that widths down to 705 can be applied, while the height
    // stays at least 650.
    window.setMinimumSize(600, 650);
    for (const Case& c : cases) {
        // Resize restores the window from its maximised state and fails the test unless the
        // content area really reaches the requested size.
        Resize(window, c.width, 700);
        EXPECT_EQ(window.get<QGroupBox>("GroupOtherBox")->isVisible(), c.border) << c.width;
        // A box inside the border group follows the group's visibility.
        EXPECT_EQ(window.get<QWidget>("CheckBoxLeft")->isVisible(), c.border) << c.width;
        EXPECT_EQ(window.get<QGroupBox>("GroupBoxSaved")->isVisible(), c.saved) << c.width;
        EXPECT_EQ(window.get<QGroupBox>("GroupBrightnessBox")->isVisible(), c.brightness) << c.width;
    }
}

// Uses Forms::Instance directly rather than OpenAt, because OpenAt calls showNormal and would undo
// the maximising that opening performs.
TEST_F(InteractiveFormTest, OpeningMaximisesTheWindow)
{
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    EXPECT_TRUE(window.isMaximized());
}

// A grid place clicked twice stays down rather than toggling off, while clicking a rotation button
// neither presses it nor releases member 0; only code changes those buttons.
TEST_F(InteractiveFormTest, GridMembersStayDownAndTurnButtonsOnlyAsCodeSetsThem)
{
    InterActiveWin& window = OpenAt(1020, 650);
    auto* member4 = window.get<QAbstractButton>("BevelButton1", 4);
    member4->click();
    member4->click();
    EXPECT_TRUE(member4->isChecked());
    window.get<QAbstractButton>("ROTBevel", 2)->click();
    EXPECT_FALSE(window.get<QAbstractButton>("ROTBevel", 2)->isChecked());
    EXPECT_TRUE(window.get<QAbstractButton>("ROTBevel", 0)->isChecked());
    // The grid buttons never take keyboard focus.
    EXPECT_EQ(window.get<QAbstractButton>("BevelButton1", 0)->focusPolicy(), Qt::NoFocus);
}

// After close, the next Forms::Instance call returns a different object with no source photo and
// no preview.
TEST_F(InteractiveFormTest, ClosingClearsTheSourceAndTheNextRequestBuildsAFreshWindow)
{
    const FolderItemPtr photo = WritePhoto("a.jpg", 64, 48);
    InterActiveWin& first = OpenAt(1020, 650);
    // A null destination is accepted here; only the source is checked.
    first.fLoadImage(photo, nullptr);
    ASSERT_EQ(first.FilePath, photo);
    first.close();
    InterActiveWin& second = Forms::Instance<InterActiveWin>();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.FilePath, nullptr);
    EXPECT_EQ(second.InterActivePic2, nullptr);
}

} // namespace
} // namespace test
