// The page controls' handlers: the copyright sign, the level fields and sliders, the scale list
// and box, the mode buttons, the colour choosers and the overlay picture chooser.
#include "WizardFixture.h"

#include "engine/WaterVars.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "platform/files/SharedTexts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

namespace {

using test::WizardTest;

TEST_F(WizardTest, EachCopyrightButtonAppendsToItsOwnLine)
{
    BasicModeWindow& window = Open();
    auto* line1 = window.get<QLineEdit>("WaterField");
    auto* line2 = window.get<QLineEdit>("WaterField2");
    // WaterField2 opens holding a single space, so it is cleared first to make the untouched check
    // exact.
    Forms::SetText(line2, "");
    Press(window, "CopyrightButton11");
    EXPECT_EQ(Forms::Text(line1), "©");
    EXPECT_EQ(Forms::Text(line2), "");

    Forms::SetText(line2, "Photo by me ");
    // The cursor is put at the start, yet the sign still lands at the end: the button appends
    // rather than inserting at the cursor.
    line2->setCursorPosition(0);
    Press(window, "CopyrightButton1");
    EXPECT_EQ(Forms::Text(line2), "Photo by me ©");
    EXPECT_EQ(Forms::Text(line1), "©");
}

TEST_F(WizardTest, ReturnInALevelFieldSetsItsSliderAndStaysOnThePage)
{
    BasicModeWindow& window = Open();
    // The level fields are on the second page, index 1.
    Press(window, "NextButton");
    auto* field = window.get<QLineEdit>("TransField");
    Forms::SetText(field, "128");
    // Return here only commits the level; unlike Return in WaterField, it does not act as Next.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window.get<QSlider>("Slider3")->value(), 128);
    EXPECT_EQ(window.get<QStackedWidget>("TabPanel1")->currentIndex(), 1);

    // Typing into the field goes on to the field.
    QTest::keyClicks(field, "7");
    EXPECT_EQ(Forms::Text(field), "1287");
}

TEST_F(WizardTest, LeavingALevelFieldSetsOnlyItsOwnSlider)
{
    // text is what is typed, value is where the field's own slider must end, and shown is what the
    // field reads after the slider's value is written back.
    const struct {
        const char* field;
        const char* slider;
        const char* text;
        int value;
        const char* shown;
    } cases[] = {
        {"TransField", "Slider3", "64", 64, "64"},        {"TransField2", "Slider4", "12abc", 12, "12"},
        {"TransField3", "ImgTranSlider", "77", 77, "77"}, {"TransField", "Slider3", "letters", 0, "0"}, // no number: 0
        {"TransField2", "Slider4", "300", 255, "255"}, // the slider keeps to its range
    };
    // Each case uses a fresh window, closed with Cancel and deleted before the next Open, so no
    // slider value carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.text);
        BasicModeWindow& window = Open();
        QSlider* sliders[] = {window.get<QSlider>("Slider3"), window.get<QSlider>("Slider4"),
                              window.get<QSlider>("ImgTranSlider")};
        // 50 marks the sliders that must not change; only the slider paired with the field may
        // move off it.
        for (QSlider* slider : sliders)
            slider->setValue(50);
        Forms::SetText(window.get<QLineEdit>(c.field), c.text);
        // The value is taken when the field loses focus. Leading digits count ("12abc" gives 12),
        // no digits give 0, and too large a number is held to 255.
        LoseFocus(window.get<QLineEdit>(c.field));
        for (QSlider* slider : sliders)
            EXPECT_EQ(slider->value(), slider == window.get<QSlider>(c.slider) ? c.value : 50)
                << slider->objectName().toStdString();
        EXPECT_EQ(Forms::Text(window.get<QLineEdit>(c.field)), c.shown);
        Press(window, "CancelButton");
        DeleteClosedWindows();
    }
}

// The other direction: each slider writes its value into its own field, and no field is crossed.
TEST_F(WizardTest, MovingASliderShowsItsValueInItsField)
{
    BasicModeWindow& window = Open();
    window.get<QSlider>("Slider3")->setValue(17);
    window.get<QSlider>("Slider4")->setValue(18);
    window.get<QSlider>("ImgTranSlider")->setValue(19);
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField")), "17");
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField2")), "18");
    EXPECT_EQ(Forms::Text(window.get<QLineEdit>("TransField3")), "19");
}

TEST_F(WizardTest, NoScaleUnticksScaleToFullImageAndEveryOtherRowTicksIt)
{
    BasicModeWindow& window = Open();
    auto* list = window.get<QComboBox>("ImgScalePop");
    auto* box = window.get<QCheckBox>("ImgScale");
    // Alternates row 0 with other rows, so both the tick and the untick are seen more than once; 6
    // is the last of the seven rows.
    for (int row : {3, 0, 1, 0, 6, 2}) {
        Choose(list, row);
        EXPECT_EQ(box->isChecked(), row > 0) << row;
    }
}

TEST_F(WizardTest, TheModeButtonsRenameTheLevelsAndShowOrHideTheColourControls)
{
    // Set before Open, since the window reads the setup as it opens.
    WaterVars::W1Type = false;
    BasicModeWindow& window = Open();
    const char* colourControls[] = {"ColorText1", "Rectangle1", "ColorButton",
                                    "ColorText2", "Rectangle2", "ColorButton2"};
    // click, not setChecked, so the button's handler runs as it would for a user; the two mode
    // buttons exclude each other.
    window.get<QRadioButton>("RadioButton3")->click();
    EXPECT_FALSE(window.get<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransTextField")), "Transparency");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransText2Field")), "Transparency");
    // Transparency hides all six colour controls of both text lines, and Brightness shows them
    // again.
    for (const char* name : colourControls)
        EXPECT_FALSE(window.get<QWidget>(name)->isVisibleTo(&window)) << name;

    window.get<QRadioButton>("RadioButton4")->click();
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransTextField")), "Brightness");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("TransText2Field")), "Brightness");
    for (const char* name : colourControls)
        EXPECT_TRUE(window.get<QWidget>(name)->isVisibleTo(&window)) << name;
}

TEST_F(WizardTest, TheColourButtonsAndTheFirstSwatchAskForTheirLinesColour)
{
    BasicModeWindow& window = Open();
    auto* swatch1 = window.get<Forms::Rectangle>("Rectangle1");
    auto* swatch2 = window.get<Forms::Rectangle>("Rectangle2");
    // Each queued answer serves one colour request; with the queue empty, the request counts as
    // cancelled.
    m_dialogs->colorAnswers.push_back(QColor(10, 20, 30));
    Press(window, "ColorButton");
    // The fill is 0xRRGGBB: 10, 20 and 30 are 0x0A, 0x14 and 0x1E.
    EXPECT_EQ(swatch1->FillColor(), 0x0A141Eu);
    m_dialogs->colorAnswers.push_back(QColor(200, 100, 50));
    Press(window, "ColorButton2");
    EXPECT_EQ(swatch2->FillColor(), 0xC86432u);
    // The second button changes only the second swatch.
    EXPECT_EQ(swatch1->FillColor(), 0x0A141Eu);

    // Cancelled: the colour stays.
    Press(window, "ColorButton");
    EXPECT_EQ(swatch1->FillColor(), 0x0A141Eu);

    // A click on the first swatch asks as its button does.
    m_dialogs->colorAnswers.push_back(QColor(1, 2, 3));
    QTest::mouseClick(swatch1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(swatch1->FillColor(), 0x010203u);
    // Four requests, the cancelled one included, all with the same title.
    EXPECT_EQ(m_dialogs->log, QStringList(4, "ChooseColor: Select a Color"));
}

TEST_F(WizardTest, ChoosingAnOverlayShowsASmallCopyAndAFileNoReaderDecodesChangesNothing)
{
    const QString overlay = WritePicture("big.png", 3000, 2000);
    BasicModeWindow& window = Open();
    auto* path = window.get<QLineEdit>("WIPathText");
    auto* small = window.get<Forms::Canvas>("Canvas2");

    m_dialogs->fileAnswers.push_back(overlay);
    Press(window, "SelectImageButton");
    ASSERT_TRUE(window.iWipicture);
    // The window keeps the full-size picture; only the canvas gets a reduced copy.
    EXPECT_EQ(window.iWipicture->Width(), 3000);
    ASSERT_TRUE(small->Backdrop());
    // 120 by 80 keeps the 3 to 2 shape of the 3000 by 2000 original.
    EXPECT_EQ(QSize(small->Backdrop()->Width(), small->Backdrop()->Height()), QSize(120, 80));
    EXPECT_EQ(Forms::Text(path), overlay);
    const PicturePtr picture = window.iWipicture;
    const PicturePtr smallCopy = small->Backdrop();

    m_dialogs->fileAnswers.push_back(WriteNonPicture("notes.txt"));
    Press(window, "SelectImageButton");
    // A file no picture reader decodes gives one message and leaves picture, copy and path as they
    // were.
    EXPECT_EQ(m_messages.Messages(), QStringList{SharedTexts::kUnableToOpenPicture});
    EXPECT_EQ(window.iWipicture, picture);
    EXPECT_EQ(small->Backdrop(), smallCopy);
    EXPECT_EQ(Forms::Text(path), overlay);

    // Cancelled, or a file that is gone: nothing changes either.
    Press(window, "SelectImageButton");
    m_dialogs->fileAnswers.push_back(m_dir.path() + "/gone.png");
    Press(window, "SelectImageButton");
    EXPECT_EQ(window.iWipicture, picture);
    EXPECT_EQ(Forms::Text(path), overlay);
    // Still the single message from before: a cancel or a missing file shows none.
    EXPECT_EQ(m_messages.Messages().size(), 1);
    // The dialog opens in the folder of the picture shown, for any file.
    ASSERT_EQ(m_dialogs->fileRequests.size(), 4u);
    // The second request, made after the first overlay was chosen, starts in that picture's folder
    // and has no filter, so any file type can be picked.
    EXPECT_EQ(m_dialogs->fileRequests[1].startFolder, m_dir.path());
    EXPECT_TRUE(m_dialogs->fileRequests[1].filters.isEmpty());
}

TEST_F(WizardTest, TheFontListsHoldTheInstalledFonts)
{
    BasicModeWindow& window = Open();
    // Each family once, by its plain name.
    const QStringList installed = FontFamilies();
    ASSERT_FALSE(installed.isEmpty());
    for (const char* name : {"FontsPop", "FontsPop2"}) {
        auto* list = window.get<QComboBox>(name);
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->itemText(i);
        // Rows must equal FontFamilies in content and order, so no family is repeated or renamed.
        EXPECT_EQ(rows, installed) << name;
    }
}

} // namespace
