// The options window: every bound value both ways, the quality rows, the enabling handlers, the
// counter field and the default-image chooser.
#include "WindowFixture.h"

#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "setupwindows/OptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

using test::WindowTest;

// The six controls that follow RenameImageBox alone; shared by the tests for opening and toggling
// so both check the same set.
const char* const kRenameGroup[] = {"rename1",
                                    "rename2",
                                    "renameimageafterfield",
                                    "RenameImageBeforefield",
                                    "RenameImageNumberingBox1",
                                    "renameimagenumberingField"};

// Values unlike every start-up value, so that each one shows where it went.
void SetStoredValues()
{
    // Each value differs from its start-up default, so a control showing it proves it was read
    // from the stored value and not left at its default.
    WaterVars::IKVScale = true;
    WaterVars::IKVscaleSize = 1024;
    WaterVars::IKVScaleSide = 2;
    WaterVars::IKVThumbs = true;
    WaterVars::IKVThumbsSize = 150;
    WaterVars::IKVThumbsSide = 1;
    Prefs::PreviewAfterCreation = true;
    Prefs::ImgQualPop = 3;
    Prefs::OrginalDPI = true;
    Prefs::defaultImagePath = "/photos/sample.jpg";
    Prefs::renameimage = true;
    Prefs::renameImageBefore = "pre_";
    Prefs::renameimageafter = "_post";
    Prefs::renameimagenumber = 42;
    Prefs::renameimagenumbering = true;
    Prefs::KeepOrginals = true;
    WaterVars::DoNotCopyMetadata = false;
}

class OptionsWindowTest : public WindowTest
{
  protected:
    // Forms::Instance returns the already open window on a second call, as
    // ASecondRequestBringsBackTheSameWindowWithItsEdits shows.
    OptionsWindow& Open() { return Forms::Instance<OptionsWindow>(); }
    // The same file StartUp reads as ikv_options at start-up.
    QString OptionsPath() const { return SupportPath() + "/ikv_options"; }

    // Sends a synthetic FocusOut so the counter field's formatting runs without a real focus
    // change, which a test without a shown window cannot make.
    static void LoseFocus(QWidget* widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &out);
    }
};

TEST_F(OptionsWindowTest, TheFormHasItsThirtyFiveControls)
{
    auto& window = Open();
    // The title is the literal "x" set by the form.
    EXPECT_EQ(window.windowTitle(), "x");
    EXPECT_EQ(window.controls().size(), 35u);
    EXPECT_EQ(Forms::Text(window.get<QGroupBox>("GroupBoxX", 2)), "Default Image for meta tags");
    EXPECT_EQ(Forms::HelpTag(window.get<QComboBox>("fImgQualPop")), "Select the image quality for each image");
    EXPECT_EQ(
        Forms::Text(window.get<QLabel>("Label1")),
        "Note : Inkvane converts images to 72 dpi by default \rX and Y coordinates are offsets from the top left. ");
}

TEST_F(OptionsWindowTest, OpenShowsEveryValue)
{
    SetStoredValues();
    auto& window = Open();
    EXPECT_TRUE(window.get<QCheckBox>("ScaleBox1")->isChecked());
    EXPECT_EQ(window.get<QLineEdit>("ScaleField1")->text(), "1024");
    EXPECT_EQ(window.get<QComboBox>("ScalePop")->currentIndex(), 2);
    EXPECT_TRUE(window.get<QCheckBox>("ThumbBox")->isChecked());
    EXPECT_EQ(window.get<QLineEdit>("ThumbField")->text(), "150");
    EXPECT_EQ(window.get<QComboBox>("ThumbPop")->currentIndex(), 1);
    EXPECT_TRUE(window.get<QCheckBox>("PreviewBox")->isChecked());
    // The stored ImgQualPop is used directly as the menu's row index.
    EXPECT_EQ(window.get<QComboBox>("fImgQualPop")->currentIndex(), 3);
    EXPECT_TRUE(window.get<QCheckBox>("DPIbox")->isChecked());
    EXPECT_EQ(window.get<QLineEdit>("fDefaultImagePath")->text(), "/photos/sample.jpg");
    EXPECT_TRUE(window.get<QCheckBox>("RenameImageBox")->isChecked());
    EXPECT_EQ(window.get<QLineEdit>("RenameImageBeforefield")->text(), "pre_");
    EXPECT_EQ(window.get<QLineEdit>("renameimageafterfield")->text(), "_post");
    // Plain decimal text until the field loses the focus.
    EXPECT_EQ(window.get<QLineEdit>("renameimagenumberingField")->text(), "42");
    EXPECT_TRUE(window.get<QCheckBox>("RenameImageNumberingBox1")->isChecked());
    EXPECT_TRUE(window.get<QCheckBox>("KeepOrginalsBox")->isChecked());
    EXPECT_FALSE(window.get<QCheckBox>("DoNotCopyMetaBox")->isChecked());
}

TEST_F(OptionsWindowTest, OpenRunsTheEnablingHandlersAndTheQualityOnce)
{
    // Boxes off: their groups are disabled although the form enables them.
    Prefs::ImgQualPop = 1;
    // ImageQuality starts at 0 so the 35 checked below can only have come from the window running
    // its quality handler for row 1 on open.
    Prefs::ImageQuality = 0;
    auto& window = Open();
    for (const char* name :
         {"ScaleBox1text", "ScaleField1", "ScalePop", "ThumbBoxtext1", "ThumbBoxtext2", "ThumbField", "ThumbPop"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(window.get<QWidget>(name)->isEnabled());
    }
    for (const char* name : kRenameGroup) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(window.get<QWidget>(name)->isEnabled());
    }
    // StaticText23 stays enabled although the scale box is off, unlike the other scale controls
    // listed above.
    EXPECT_TRUE(window.get<QLabel>("StaticText23")->isEnabled());
    EXPECT_EQ(Prefs::ImageQuality, 35);
    // Opening changes no stored value.
    EXPECT_EQ(Prefs::ImgQualPop, 1);
    // Opening writes no options file; only Save does.
    EXPECT_FALSE(QFile::exists(OptionsPath()));
}

TEST_F(OptionsWindowTest, SaveWritesEveryValueBackAndTheOptionsFile)
{
    auto& window = Open();
    window.get<QCheckBox>("ScaleBox1")->setChecked(true);
    window.get<QLineEdit>("ScaleField1")->setText("800");
    window.get<QComboBox>("ScalePop")->setCurrentIndex(1);
    window.get<QCheckBox>("ThumbBox")->setChecked(true);
    window.get<QLineEdit>("ThumbField")->setText("120");
    window.get<QComboBox>("ThumbPop")->setCurrentIndex(2);
    window.get<QCheckBox>("PreviewBox")->setChecked(false);
    window.get<QComboBox>("fImgQualPop")->setCurrentIndex(5);
    window.get<QCheckBox>("DPIbox")->setChecked(true);
    window.get<QLineEdit>("fDefaultImagePath")->setText("/typed/by hand.jpg");
    window.get<QCheckBox>("RenameImageBox")->setChecked(true);
    window.get<QLineEdit>("RenameImageBeforefield")->setText("A-");
    window.get<QLineEdit>("renameimageafterfield")->setText("-Z");
    // "0007" is read back as the number 7, so the leading zeros are lost in the stored value.
    window.get<QLineEdit>("renameimagenumberingField")->setText("0007");
    window.get<QCheckBox>("RenameImageNumberingBox1")->setChecked(true);
    window.get<QCheckBox>("KeepOrginalsBox")->setChecked(true);
    window.get<QCheckBox>("DoNotCopyMetaBox")->setChecked(false);
    window.get<QPushButton>("SaveButton")->click();
    EXPECT_TRUE(window.IsClosed());

    auto expectSaved = [] {
        EXPECT_TRUE(WaterVars::IKVScale);
        EXPECT_EQ(WaterVars::IKVscaleSize, 800);
        EXPECT_EQ(WaterVars::IKVScaleSide, 1);
        EXPECT_TRUE(WaterVars::IKVThumbs);
        EXPECT_EQ(WaterVars::IKVThumbsSize, 120);
        EXPECT_EQ(WaterVars::IKVThumbsSide, 2);
        EXPECT_FALSE(Prefs::PreviewAfterCreation);
        EXPECT_EQ(Prefs::ImgQualPop, 5);
        EXPECT_TRUE(Prefs::OrginalDPI);
        EXPECT_EQ(Prefs::defaultImagePath, "/typed/by hand.jpg");
        EXPECT_TRUE(Prefs::renameimage);
        EXPECT_EQ(Prefs::renameImageBefore, "A-");
        EXPECT_EQ(Prefs::renameimageafter, "-Z");
        EXPECT_EQ(Prefs::renameimagenumber, 7);
        EXPECT_TRUE(Prefs::renameimagenumbering);
        EXPECT_TRUE(Prefs::KeepOrginals);
        EXPECT_FALSE(WaterVars::DoNotCopyMetadata);
    };
    expectSaved();
    // Row 5 gives quality 100; ImageQuality is checked outside expectSaved because the reload
    // below restores ImgQualPop but not necessarily the quality.
    EXPECT_EQ(Prefs::ImageQuality, 100);

    // The options file holds them: a fresh start reads them back.
    ASSERT_TRUE(QFile::exists(OptionsPath()));
    // After the reset, appStoreFolder is pointed at the support folder again so the load reads the
    // file just written; matching values prove the file holds every one of them.
    test::ResetModules();
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
    App::PREFprefsLoadAllXML1();
    expectSaved();
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(OptionsWindowTest, CancelLeavesEveryValueButTheChosenQuality)
{
    SetStoredValues();
    auto& window = Open();
    window.get<QCheckBox>("ScaleBox1")->setChecked(false);
    window.get<QLineEdit>("ScaleField1")->setText("5");
    window.get<QLineEdit>("RenameImageBeforefield")->setText("changed");
    // Row 0 sets ImageQuality to 25 at once, before and regardless of Cancel, while ImgQualPop
    // itself stays at its stored 3.
    window.get<QComboBox>("fImgQualPop")->setCurrentIndex(0);
    window.get<QPushButton>("CancelButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(WaterVars::IKVScale);
    EXPECT_EQ(WaterVars::IKVscaleSize, 1024);
    EXPECT_EQ(Prefs::renameImageBefore, "pre_");
    EXPECT_EQ(Prefs::ImgQualPop, 3);
    EXPECT_EQ(Prefs::ImageQuality, 25);
    EXPECT_FALSE(QFile::exists(OptionsPath()));

    // Deleting the closed window makes the next Open build a new one from the stored values
    // instead of returning the old window with its edits.
    test::DeleteClosedWindows();
    EXPECT_EQ(Open().get<QComboBox>("fImgQualPop")->currentIndex(), 3);
}

TEST_F(OptionsWindowTest, QualityRowsGiveTheirQualityAtOnce)
{
    auto& window = Open();
    auto* pop = window.get<QComboBox>("fImgQualPop");
    // Row to quality: row 0 is 25, row 1 is 35, up to row 5 which is 100.
    const int expected[] = {25, 35, 60, 75, 85, 100};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        pop->setCurrentIndex(row);
        EXPECT_EQ(Prefs::ImageQuality, expected[row]);
    }
    // Index -1 (no row chosen) gives 60, the same as row 2.
    pop->setCurrentIndex(-1);
    EXPECT_EQ(Prefs::ImageQuality, 60);
    EXPECT_EQ(pop->itemText(5), "LossLess (100%)");
}

TEST_F(OptionsWindowTest, NumbersAreReadAsTheirLeadingNumber)
{
    const struct {
        QString text;
        int32_t value;
    } cases[] = {{"", 0}, {"640px", 640}, {"-12", -12}, {"abc", 0}, {"  300", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A fresh window per case, because Save closes it and DeleteClosedWindows at the end of
        // the loop removes the closed one.
        auto& window = Open();
        window.get<QLineEdit>("ScaleField1")->setText(c.text);
        window.get<QLineEdit>("ThumbField")->setText(c.text);
        window.get<QLineEdit>("renameimagenumberingField")->setText(c.text);
        window.get<QPushButton>("SaveButton")->click();
        EXPECT_EQ(WaterVars::IKVscaleSize, c.value);
        EXPECT_EQ(WaterVars::IKVThumbsSize, c.value);
        EXPECT_EQ(Prefs::renameimagenumber, c.value);
        test::DeleteClosedWindows();
    }
}

TEST_F(OptionsWindowTest, TheRenameGroupFollowsTheRenameBoxOnly)
{
    auto& window = Open();
    auto* renameBox = window.get<QCheckBox>("RenameImageBox");
    // The numbering box stays off, so the enabled controls below can only follow RenameImageBox.
    ASSERT_FALSE(window.get<QCheckBox>("RenameImageNumberingBox1")->isChecked());
    renameBox->click();
    for (const char* name : kRenameGroup) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(window.get<QWidget>(name)->isEnabled());
    }
    renameBox->click();
    for (const char* name : kRenameGroup) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(window.get<QWidget>(name)->isEnabled());
    }
}

// One click on each box enables its group and a second click disables it again.
TEST_F(OptionsWindowTest, TheScaleAndThumbnailBoxesEnableTheirGroups)
{
    auto& window = Open();
    window.get<QCheckBox>("ThumbBox")->click();
    EXPECT_TRUE(window.get<QLabel>("ThumbBoxtext1")->isEnabled());
    window.get<QCheckBox>("ThumbBox")->click();
    EXPECT_FALSE(window.get<QLabel>("ThumbBoxtext1")->isEnabled());
    window.get<QCheckBox>("ScaleBox1")->click();
    EXPECT_TRUE(window.get<QComboBox>("ScalePop")->isEnabled());
    // StaticText23 is enabled after ScaleBox1 is clicked, as it already was at opening.
    EXPECT_TRUE(window.get<QLabel>("StaticText23")->isEnabled());
}

TEST_F(OptionsWindowTest, SaveWithRenamingOffStillStoresTheDisabledFields)
{
    auto& window = Open();
    // The before field is disabled because renaming is off, yet Save still reads and stores it and
    // the counter.
    ASSERT_FALSE(window.get<QWidget>("RenameImageBeforefield")->isEnabled());
    window.get<QLineEdit>("RenameImageBeforefield")->setText("kept");
    window.get<QLineEdit>("renameimagenumberingField")->setText("9");
    window.get<QPushButton>("SaveButton")->click();
    EXPECT_FALSE(Prefs::renameimage);
    EXPECT_EQ(Prefs::renameImageBefore, "kept");
    EXPECT_EQ(Prefs::renameimagenumber, 9);
}

TEST_F(OptionsWindowTest, RenamingTextsShowAndStoreWhatGoesIntoFileNames)
{
    // A stored "/" would lead an output out of its folder: the window shows and stores "_".
    Prefs::renameImageBefore = QStringLiteral("../");
    Prefs::renameimageafter = QStringLiteral("a/b");
    auto& window = Open();
    EXPECT_EQ(window.get<QLineEdit>("RenameImageBeforefield")->text(), ".._");
    EXPECT_EQ(window.get<QLineEdit>("renameimageafterfield")->text(), "a_b");
    // The trailing NUL character is dropped and the slash replaced, so "x/y" plus NUL is stored as
    // "x_y".
    window.get<QLineEdit>("renameimageafterfield")->setText(QStringLiteral("x/y") + QChar(0));
    window.get<QPushButton>("SaveButton")->click();
    EXPECT_EQ(Prefs::renameImageBefore, ".._");
    EXPECT_EQ(Prefs::renameimageafter, "x_y");
}

TEST_F(OptionsWindowTest, TheCounterGetsFourDigitsWhenItLosesTheFocus)
{
    const struct {
        QString typed, shown;
    } cases[] = {{"7", "0007"}, {"12345", "12345"}, {"abc", "0000"}, {"", "0000"}, {"0001", "0001"}};
    auto& window = Open();
    auto* field = window.get<QLineEdit>("renameimagenumberingField");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        field->setText(c.typed);
        EXPECT_EQ(field->text(), c.typed);
        LoseFocus(field);
        EXPECT_EQ(field->text(), c.shown);
    }
}

TEST_F(OptionsWindowTest, TheDefaultImageChooserFillsThePathFieldOnly)
{
    Prefs::defaultImagePath = "/old/sample.jpg";
    auto& window = Open();
    auto* field = window.get<QLineEdit>("fDefaultImagePath");

    // No answer is queued, so the dialog stub treats this request as cancelled and the field keeps
    // the old path.
    window.get<QPushButton>("fDefaultImageButton")->click(); // cancelled
    EXPECT_EQ(field->text(), "/old/sample.jpg");
    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    const Dialogs::FileRequest& request = m_dialogs->fileRequests.front();
    EXPECT_EQ(request.title, "Select the default image file");
    // The chooser starts from the current stored path, here the file path itself.
    EXPECT_EQ(request.startFolder, "/old/sample.jpg");

    // The queued answer is consumed by the next file request.
    m_dialogs->fileAnswers.push_back(m_dir.path() + "/new.jpg");
    window.get<QPushButton>("fDefaultImageButton")->click();
    EXPECT_EQ(field->text(), m_dir.path() + "/new.jpg");
    // Choosing a file only fills the field; the stored path changes on Save.
    EXPECT_EQ(Prefs::defaultImagePath, "/old/sample.jpg");
    window.get<QPushButton>("SaveButton")->click();
    EXPECT_EQ(Prefs::defaultImagePath, m_dir.path() + "/new.jpg");
}

TEST_F(OptionsWindowTest, AnUnwritableOptionsFileIsReportedAndTheValuesStillApply)
{
    // A folder where the file should be: nothing can write it, not even root.
    ASSERT_TRUE(QDir().mkpath(OptionsPath()));
    auto& window = Open();
    window.get<QLineEdit>("ScaleField1")->setText("333");
    window.get<QPushButton>("SaveButton")->click();
    EXPECT_TRUE(window.IsClosed());
    // The values are applied and the window closes even though writing the options file failed;
    // the failure is reported as a single message.
    EXPECT_EQ(WaterVars::IKVscaleSize, 333);
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PREFSPrefssaveallxml1"});
}

TEST_F(OptionsWindowTest, ASecondRequestBringsBackTheSameWindowWithItsEdits)
{
    auto& window = Open();
    window.get<QLineEdit>("ScaleField1")->setText("unsaved");
    // Changing the stored value after opening does not refresh the open window, so the field still
    // shows the unsaved edit.
    WaterVars::IKVscaleSize = 55;
    auto& again = Open();
    EXPECT_EQ(&again, &window);
    EXPECT_EQ(again.get<QLineEdit>("ScaleField1")->text(), "unsaved");
}

} // namespace
