// Filling the controls from the settings when the wizard opens, and writing them back and saving
// the setup on Save.
#include "WizardFixture.h"

#include "engine/AppValues.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "settings/SavedSetups.h"
#include "settings/SupportFolder.h"
#include "setupwindows/SavedSetupSave.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

using test::WizardTest;

// Reads the whole file at the path. A file that can't be opened gives an empty array, so a missing
// setup file fails the `contains` checks below rather than stopping the test.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the two steps the save tests share: finishing the wizard, and putting a named setup file in
// the setup folder without making it the current setup.
class WizardSaveTest : public WizardTest {
  protected:
    // Steps to the last page and presses Save.
    void Save(BasicModeWindow& window)
    {
        // The stack has four pages, indexes 0 to 3. The extra press on page 3 is the one that
        // saves, and once the wizard is deleted, Current() returning null shows it closed.
        while (window.get<QStackedWidget>("TabPanel1")->currentIndex() < 3)
            Press(window, "NextButton");
        Press(window, "NextButton");
        DeleteClosedWindows();
        ASSERT_EQ(Current(), nullptr);
    }
    // A setup file written by the program's own save; the current setup stays as it was.
    void WriteSetup(const QString& name, const QString& text)
    {
        // Keeps the current text and setup path, writes the file with the given text, then puts
        // both back. Emptying SavedSetupList drops whatever the save put in it, so the wizard
        // opens as if the file had always been there.
        const QString text1 = WaterVars::W1Text, path = App::WMfilePath;
        WaterVars::W1Text = text;
        WaterVars::SavedSetupsSave(name);
        WaterVars::W1Text = text1;
        App::WMfilePath = path;
        WaterVars::SavedSetupList.clear();
    }
};

// Values unlike the start-up values and the form's, so each shows where it went.
void SetStoredValues()
{
    using namespace WaterVars;
    W1Text = "First line";
    W1Bold = true;
    W1Italic = false;
    W1Underline = true;
    // Colours are 0xRRGGBB integers, compared with the rectangles' fill colours.
    W1Color = 0x123456;
    // The stored position is the list row; the save test reads row 1 back as 1. So 7 shows "Middle
    // Right" and 8 shows "Lower Right".
    W1Position = 7;
    W1Transparency = 180;
    // Also a row, not a size: row 13 of the size list shows "36" and row 3 shows "8".
    W1SizeList = 13;
    W1ScalePop = 5;
    W2Text = "Second line";
    W2Bold = false;
    W2Italic = true;
    W2Underline = false;
    W2Color = 0xABCDEF;
    W2Position = 2;
    W2Transparency = 90;
    W2SizeList = 3;
    W2ScalePop = 6;
    // True picks the transparency radio button; false picks brightness.
    W1Type = true;
    WiScale = true;
    WiScalePop = 4;
    WiPath = "/nowhere/overlay.png";
    WIposition = 8;
}

// Each stored value has to appear in the control made for it, and the picture row of page 2 has to
// stay at its form value.
TEST_F(WizardTest, OpeningShowsTheSettings)
{
    SetStoredValues();
    BasicModeWindow& window = Open();
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("WaterField")), "First line");
    EXPECT_TRUE(window.get<Forms::BevelButton>("BoldBox")->isChecked());
    EXPECT_FALSE(window.get<Forms::BevelButton>("ItalicBox")->isChecked());
    EXPECT_TRUE(window.get<Forms::BevelButton>("UnderlineBox")->isChecked());
    EXPECT_EQ(window.get<Forms::Rectangle>("Rectangle1")->FillColor(), 0x123456u);
    // The list text, not the index, is checked, so a change in the list's order shows up here.
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentText(), "Middle Right");
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField")), "180");
    // The field and the slider both show 180, so the two level controls agree on opening.
    EXPECT_EQ(window.get<QSlider>("Slider3")->value(), 180);
    EXPECT_EQ(window.get<QComboBox>("SizePop")->currentText(), "36");
    // ScalePop row 5 reads "100% of Picture"; row 6 of the second list reads "5% of Picture
    // (ebay)".
    EXPECT_EQ(window.get<QComboBox>("ScalePop1")->currentText(), "100% of Picture");

    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("WaterField2")), "Second line");
    EXPECT_FALSE(window.get<Forms::BevelButton>("BoldBox2")->isChecked());
    EXPECT_TRUE(window.get<Forms::BevelButton>("ItalicBox2")->isChecked());
    EXPECT_EQ(window.get<Forms::Rectangle>("Rectangle2")->FillColor(), 0xABCDEFu);
    EXPECT_EQ(window.get<QComboBox>("PopupMenu2")->currentText(), "Lower Left");
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField2")), "90");
    EXPECT_EQ(window.get<QSlider>("Slider4")->value(), 90);
    EXPECT_EQ(window.get<QComboBox>("SizePop2")->currentText(), "8");
    EXPECT_EQ(window.get<QComboBox>("ScalePop11")->currentText(), "5% of Picture (ebay)");

    // See-through mode: transparency chosen, both level labels say so, no colour controls.
    EXPECT_TRUE(window.get<QRadioButton>("RadioButton3")->isChecked());
    // Exactly one of the two mode buttons is on.
    EXPECT_FALSE(window.get<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransTextField")), "Transparency");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransText2Field")), "Transparency");
    // isVisibleTo(&window) asks whether the widget would show inside the window, so the answer
    // doesn't depend on the window being on screen.
    for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
        EXPECT_FALSE(window.get<QWidget>(name)->isVisibleTo(&window)) << name;

    EXPECT_TRUE(window.get<QCheckBox>("ImgScale")->isChecked());
    EXPECT_EQ(window.get<QComboBox>("ImgScalePop")->currentText(), "85% of Picture");
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("WIPathText")), "/nowhere/overlay.png");
    EXPECT_EQ(window.get<QComboBox>("ImgPosPop")->currentText(), "Lower Right");

    // Not filled from the settings: the picture row of page 2 and the default box.
    EXPECT_EQ(window.get<QSlider>("ImgTranSlider")->value(), 0);
    // The field follows the slider's value of 0.
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField3")), "0");
    EXPECT_FALSE(window.get<QCheckBox>("DefaultSetupBox")->isChecked());
}

// With W1Type false, the brightness button is on, the label reads "Brightness", and all six colour
// controls are shown.
TEST_F(WizardTest, BrightnessModeShowsTheColourControls)
{
    WaterVars::W1Type = false;
    BasicModeWindow& window = Open();
    EXPECT_TRUE(window.get<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransTextField")), "Brightness");
    for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
        EXPECT_TRUE(window.get<QWidget>(name)->isVisibleTo(&window)) << name;
}

// Empty created and modified dates get the time of opening, the same string for both. Dates
// already stored are left untouched.
TEST_F(WizardTest, OpeningFillsEmptyFileDatesWithOneMomentAndKeepsOthers)
{
    // The stored string keeps whole seconds only. A clock reading of 12:00:00.700 is stored as
    // 12:00:00, which is earlier than that reading but not earlier than it minus one second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Open();
    // An invalid result means the string is empty or in another format.
    const QDateTime filled = QDateTime::fromString(WaterVars::nonvisual_modified, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(filled.isValid()) << WaterVars::nonvisual_modified.toStdString();
    EXPECT_GE(filled, before);
    // Equal strings show both dates came from one reading of the clock.
    EXPECT_EQ(WaterVars::nonvisual_created, WaterVars::nonvisual_modified);
    // Cancel and the deletion leave no wizard, so the next Open builds a new one and runs the
    // opening steps again.
    Press(*Current(), "CancelButton");
    DeleteClosedWindows();

    WaterVars::nonvisual_created = "2001-02-03 04:05:06";
    WaterVars::nonvisual_modified = "2002-03-04 05:06:07";
    Open();
    EXPECT_EQ(WaterVars::nonvisual_created, "2001-02-03 04:05:06");
    EXPECT_EQ(WaterVars::nonvisual_modified, "2002-03-04 05:06:07");
}

// Each control changed here must land in its setting. Settings the wizard doesn't own, and
// controls left alone, must keep their values.
TEST_F(WizardSaveTest, SaveWritesTheControlsIntoTheSettings)
{
    SetStoredValues();
    // These are set to values the wizard could overwrite, so the checks after Save show it left
    // them alone.
    WaterVars::W1Scale = false;
    WaterVars::W2Scale = false;
    WaterVars::WITransparency = 0;
    // With a setup path set, Save ends inside the wizard. Without one, it leaves a window asking
    // for a name, as the no-file test shows.
    App::WMfilePath = SetupPath(kDefaultSetupName);
    BasicModeWindow& window = Open();

    Forms::SetText(window.get<QLineEdit>("WaterField"), "New first");
    window.get<Forms::BevelButton>("BoldBox")->setChecked(false);
    window.get<Forms::BevelButton>("ItalicBox")->setChecked(true);
    Choose(window.get<QComboBox>("PopupMenu1"), 1);
    Choose(window.get<QComboBox>("ScalePop1"), 2);
    Forms::SetText(window.get<QLineEdit>("WaterField2"), "New second");
    Choose(window.get<QComboBox>("PopupMenu2"), 6);
    Choose(window.get<QComboBox>("ScalePop11"), 3);
    // Switching to brightness has to be saved as W1Type false.
    window.get<QRadioButton>("RadioButton4")->setChecked(true);
    Forms::SetText(window.get<QLineEdit>("WIPathText"), "");
    // Row 0 is stored as WiScalePop 0 and also clears WiScale.
    Choose(window.get<QComboBox>("ImgScalePop"), 0);
    Choose(window.get<QComboBox>("ImgPosPop"), 3);
    window.get<QSlider>("ImgTranSlider")->setValue(40);
    Save(window);

    using namespace WaterVars;
    EXPECT_EQ(W1Text, "New first");
    EXPECT_FALSE(W1Bold);
    EXPECT_TRUE(W1Italic);
    EXPECT_TRUE(W1Underline);
    // Colour and underline were not touched, so they keep the stored values.
    EXPECT_EQ(W1Color, 0x123456u);
    EXPECT_EQ(W1Position, 1);
    EXPECT_EQ(W1ScalePop, 2);
    EXPECT_EQ(W2Text, "New second");
    EXPECT_EQ(W2Position, 6);
    EXPECT_EQ(W2ScalePop, 3);
    EXPECT_FALSE(W1Type);
    EXPECT_EQ(WiPath, "");
    EXPECT_FALSE(WiScale); // "No Scale" unticked the box
    EXPECT_EQ(WiScalePop, 0);
    EXPECT_EQ(WIposition, 3);
    // Kept as they were: the auto-scale flags and the preview-only picture level.
    EXPECT_FALSE(W1Scale);
    EXPECT_FALSE(W2Scale);
    EXPECT_EQ(WITransparency, 0);
}

// The typed level is saved even though the slider disagrees. Each size list stores both its row
// and the size at that row.
TEST_F(WizardSaveTest, TheLevelFieldAndTheSizeRowAreSaved)
{
    App::WMfilePath = SetupPath(kDefaultSetupName);
    BasicModeWindow& window = Open();
    // The slider is moved first so that the field and the slider hold different values.
    window.get<QSlider>("Slider3")->setValue(90);
    // Typed without leaving the field: the field, not the slider, is saved.
    Forms::SetText(window.get<QLineEdit>("TransField"), "200");
    // Row 11 of the first list is size 24 and row 27 of the second is size 400, as the checks
    // below read back.
    Choose(window.get<QComboBox>("SizePop"), 11);
    Choose(window.get<QComboBox>("SizePop2"), 27);
    Save(window);
    EXPECT_EQ(WaterVars::W1Transparency, 200);
    EXPECT_EQ(WaterVars::W1Size, 24);
    EXPECT_EQ(WaterVars::W1SizeList, 11);
    EXPECT_EQ(WaterVars::W2Size, 400);
    EXPECT_EQ(WaterVars::W2SizeList, 27);
}

// Row 40 is past the end of the list and -1 is no row at all. Opening selects nothing (index -1),
// and Save must keep the stored size and row instead of writing the empty selection.
TEST_F(WizardSaveTest, ASizeRowTheListLacksKeepsTheSizeThroughOpeningAndSave)
{
    App::WMfilePath = SetupPath(kDefaultSetupName);
    WaterVars::W1SizeList = 40;
    WaterVars::W1Size = 30;
    WaterVars::W2SizeList = -1;
    WaterVars::W2Size = 17;
    BasicModeWindow& window = Open();
    EXPECT_EQ(window.get<QComboBox>("SizePop")->currentIndex(), -1);
    Save(window);
    EXPECT_EQ(WaterVars::W1Size, 30);
    EXPECT_EQ(WaterVars::W1SizeList, 40);
    EXPECT_EQ(WaterVars::W2Size, 17);
    EXPECT_EQ(WaterVars::W2SizeList, -1);
}

// Both families must be installed, or the test stops. W1Font points at the other family's row, so
// the list showing "Liberation Serif" proves the wizard selects by name. Save then stores the row
// actually shown.
TEST_F(WizardSaveTest, AnInstalledFontOpensByItsNameAndSaveStoresItsRow)
{
    const QStringList families = QFontDatabase::families();
    const int serif = families.indexOf("Liberation Serif");
    const int other = families.indexOf("DejaVu Sans");
    ASSERT_GE(serif, 0);
    ASSERT_GE(other, 0);
    App::WMfilePath = SetupPath(kDefaultSetupName);
    WaterVars::W1FontName = "Liberation Serif";
    WaterVars::W1Font = other;
    // A font that is not installed opens on the family the system draws it with, and an
    // untouched list keeps the setup's name.
    WaterVars::W2FontName = "No Such Font Family";
    // A row past the list's end, so neither the name nor the row can select anything.
    WaterVars::W2Font = static_cast<int32_t>(families.size()) + 5;

    BasicModeWindow& window = Open();
    auto* fonts1 = window.get<QComboBox>("FontsPop");
    EXPECT_EQ(fonts1->currentText(), "Liberation Serif");
    const int row = fonts1->currentIndex();
    auto* fonts2 = window.get<QComboBox>("FontsPop2");
    // The expected text is the family Qt resolves the missing name to, passed through PlainFamily.
    EXPECT_EQ(fonts2->currentText(), PlainFamily(QFontInfo(QFont("No Such Font Family")).family()));
    Save(window);
    EXPECT_EQ(WaterVars::W1FontName, "Liberation Serif");
    EXPECT_EQ(WaterVars::W1Font, row);
    // The untouched list leaves the setup's own name, not the substituted family.
    EXPECT_EQ(WaterVars::W2FontName, "No Such Font Family");
}

TEST_F(WizardSaveTest, TheShippedSetupGoneThroughUntouchedMarksAsBefore)
{
    // As the shipped default setup has them: a font this system draws with another family, and a
    // size whose stored row shows another size.
    using namespace WaterVars;
    W1Text = "Proof";
    W1FontName = "Arial";
    W1Font = 0;
    W1Size = 36;
    W1SizeList = 6;
    W1Bold = true;
    W1Color = 0xFFFFFF;
    App::WMfilePath = SetupPath(kDefaultSetupName);
    // Marks a 400x300 solid picture with the current settings. Comparing the image before and
    // after Save shows the output is unchanged pixel for pixel.
    auto marked = [] { return WaterMarkImg(test::SolidPicture(400, 300, 0x336699))->Image(); };
    const QImage before = marked();

    BasicModeWindow& window = Open();
    // The preview draws the family that draws the output.
    EXPECT_EQ(window.get<QComboBox>("FontsPop")->currentText(), PlainFamily(QFontInfo(QFont("Arial")).family()));
    EXPECT_EQ(window.get<QComboBox>("SizePop")->currentText(), "36");
    // Ticking the box makes Save write the default setup file, so the file's contents can be
    // checked.
    window.get<QCheckBox>("DefaultSetupBox")->setChecked(true);
    Save(window);

    EXPECT_EQ(W1FontName, "Arial");
    EXPECT_EQ(W1Size, 36);
    // The file keeps the setup's "Arial" and 36, not the family drawn instead or the size shown at
    // row 6.
    EXPECT_TRUE(Contents(SetupPath(kDefaultSetupName)).contains("<w1FontName>Arial</w1FontName>"));
    EXPECT_TRUE(Contents(SetupPath(kDefaultSetupName)).contains("<w1size>36</w1size>"));
    EXPECT_EQ(marked(), before);
}

// With another setup current, the ticked box writes the default setup, makes it current and leaves
// the other file byte for byte as it was. No save window is left open.
TEST_F(WizardSaveTest, TheTickedBoxSavesTheDefaultSetupAndMakesItCurrent)
{
    WriteSetup("Mine", "mine");
    App::WMName = "Mine.ikvss";
    App::WMfilePath = SetupPath("Mine.ikvss");
    // The bytes are kept so they can be compared after Save.
    const QByteArray mine = Contents(SetupPath("Mine.ikvss"));

    BasicModeWindow& window = Open();
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Default now");
    window.get<QCheckBox>("DefaultSetupBox")->setChecked(true);
    Save(window);

    EXPECT_EQ(App::WMName, kDefaultSetupName);
    EXPECT_EQ(App::WMfilePath, SetupPath(kDefaultSetupName));
    EXPECT_TRUE(Contents(SetupPath(kDefaultSetupName)).contains("<W1Text>Default now</W1Text>"));
    EXPECT_EQ(Contents(SetupPath("Mine.ikvss")), mine);
    EXPECT_EQ(Forms::Existing<SavedSetupSave>(), nullptr);
}

// A current named setup is rewritten in place, with no other file and no message.
TEST_F(WizardSaveTest, ANamedSetupIsSavedAgainUnderItsName)
{
    WriteSetup("Mine", "mine");
    App::WMName = "Mine.ikvss";
    App::WMfilePath = SetupPath("Mine.ikvss");
    BasicModeWindow& window = Open();
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Changed");
    Save(window);
    EXPECT_TRUE(Contents(SetupPath("Mine.ikvss")).contains("<W1Text>Changed</W1Text>"));
    // A single entry shows that no default setup and no copy was written.
    EXPECT_EQ(SetupFiles(), QStringList{"Mine.ikvss"});
    // On failure, any recorded messages are printed joined.
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("; ").toStdString();
}

// With the default setup current and the box unticked, only the settings change. WMNotEmpty going
// from false to true shows that Save marks the settings even when no file is written.
TEST_F(WizardSaveTest, WithTheDefaultSetupCurrentAnUntickedBoxWritesNothing)
{
    App::WMName = "defaultwatermark.ikvss";
    App::WMfilePath = SetupPath(kDefaultSetupName);
    WaterVars::WMNotEmpty = false;
    BasicModeWindow& window = Open();
    Forms::SetText(window.get<QLineEdit>("WaterField"), "In the settings only");
    Save(window);
    EXPECT_TRUE(SetupFiles().isEmpty());
    EXPECT_EQ(WaterVars::W1Text, "In the settings only");
    EXPECT_TRUE(WaterVars::WMNotEmpty);
    EXPECT_EQ(Forms::Existing<SavedSetupSave>(), nullptr);
}

// With no setup file, Save leaves a save window open after the wizard is deleted. That window
// writes the settings the wizard left behind.
TEST_F(WizardSaveTest, WithNoSetupFileTheSaveWindowAsksForANameAndOutlivesTheWizard)
{
    // The precondition comes from SetUp: no setup file is current.
    ASSERT_TRUE(App::WMfilePath.isEmpty());
    BasicModeWindow& window = Open();
    Save(window);
    SavedSetupSave* saveWindow = Forms::Existing<SavedSetupSave>();
    ASSERT_NE(saveWindow, nullptr);
    EXPECT_TRUE(saveWindow->isVisible());
    EXPECT_EQ(saveWindow->windowTitle(), "Save Watermark Setup");
    EXPECT_EQ(Forms::Text(saveWindow->get<QLineEdit>("EditField1")), "");
    EXPECT_TRUE(SetupFiles().isEmpty());

    // Its Save writes the setup the wizard left in the settings.
    Forms::SetText(saveWindow->get<QLineEdit>("EditField1"), "Named later");
    // The typed name gets ".ikvss" added, as the check below reads back.
    saveWindow->get<QPushButton>("PushButton1")->click();
    EXPECT_EQ(SetupFiles(), QStringList{"Named later.ikvss"});
}

// A picture chosen through the file dialog is saved with its path. The setting holds the same
// picture the wizard held, rather than one read again.
TEST_F(WizardSaveTest, SaveGivesTheOverlayPictureOfTheSavedPath)
{
    App::WMfilePath = SetupPath(kDefaultSetupName);
    const QString overlay = WritePicture("overlay.png", 60, 40);
    BasicModeWindow& window = Open();
    // The scripted answer is what the next file dialog returns.
    m_dialogs->fileAnswers.push_back(overlay);
    Press(window, "SelectImageButton");
    const PicturePtr chosen = window.iWipicture;
    ASSERT_TRUE(chosen);
    Save(window);
    EXPECT_EQ(WaterVars::WiPath, overlay);
    EXPECT_EQ(WaterVars::WIpicture, chosen);
}

// Save loads a typed path from the file. A width of 30 shows the new picture replaced the preset
// 5x5 one, and an empty path leaves no picture.
TEST_F(WizardSaveTest, ATypedOverlayPathIsLoadedAsTheSetupReaderWouldAndAnEmptyOneDropsThePicture)
{
    App::WMfilePath = SetupPath(kDefaultSetupName);
    const QString typed = WritePicture("typed.png", 30, 20);
    WaterVars::WIpicture = test::SolidPicture(5, 5, qRgb(0, 0, 0));
    BasicModeWindow& window = Open();
    Forms::SetText(window.get<QLineEdit>("WIPathText"), typed);
    Save(window);
    ASSERT_TRUE(WaterVars::WIpicture);
    EXPECT_EQ(WaterVars::WIpicture->Width(), 30);

    // Save deleted the first wizard, so this Open builds a fresh one.
    BasicModeWindow& again = Open();
    Forms::SetText(again.get<QLineEdit>("WIPathText"), "");
    Save(again);
    EXPECT_FALSE(WaterVars::WIpicture);
}

} // namespace
