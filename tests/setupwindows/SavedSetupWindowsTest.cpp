// The three saved-setup windows driven by control name against a temporary support folder.
#include "WindowFixture.h"

#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

using test::WindowTest;

// Collects a combo box's item texts in menu order so whole lists can be compared at once.
QStringList Rows(const QComboBox* menu)
{
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i)
        rows << menu->itemText(i);
    return rows;
}

// Fixture with three saved setups; they are written in non-alphabetical order, so the sorted lists
// the tests expect show the windows sort by name.
class SavedSetupWindows : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        WriteSetup("Holiday", "Summer 2024");
        WriteSetup("Autumn", "Leaves");
        WriteSetup("Portrait", "Studio");
    }
};

TEST(CurrentSetupName, IsTheLastFieldOfTheCurrentSetupPathWithoutItsExtension)
{
    const struct {
        QString path, name;
    } cases[] = {
        {"/home/me/.local/share/Inkvane/watermark/Holiday.ikvss", "Holiday"},
        {"", ""},
        {"/home/me/Notes.txt", "Notes.txt"},
        {"/a/b/Two.ikvss.ikvss", "Two"},
        {"/a/b/My setup.ikvss", "My setup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        App::WMfilePath = c.path;
        EXPECT_EQ(CurrentSetupName(), c.name);
    }
    // WMfilePath is global state, so it is cleared here for the tests that follow.
    App::WMfilePath.clear();
}

TEST_F(SavedSetupWindows, SavedSetupsListsTheSetupsAndShowsTheCurrentName)
{
    App::WMfilePath = SetupPath("Holiday");
    auto& window = Forms::Instance<SavedSetupWin>();
    EXPECT_EQ(window.windowTitle(), "Saved Setups");
    const QStringList names = {"Autumn", "Holiday", "Portrait"};
    EXPECT_EQ(Rows(window.get<QComboBox>("SSLoadPop")), names);
    EXPECT_EQ(Rows(window.get<QComboBox>("SSDeletePop")), names);
    // Both menus start on their first row, not on the current setup's row; only the add field
    // shows the current name.
    EXPECT_EQ(window.get<QComboBox>("SSLoadPop")->currentIndex(), 0);
    EXPECT_EQ(window.get<QComboBox>("SSDeletePop")->currentIndex(), 0);
    EXPECT_EQ(window.get<QLineEdit>("SSAddText")->text(), "Holiday");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("StaticTextx", 2)), "Load Saved Setup");
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SavedSetupWindows, LoadLoadsTheChosenSetupAndCloses)
{
    auto& window = Forms::Instance<SavedSetupWin>();
    // Row 2 of the sorted list is Portrait.
    window.get<QComboBox>("SSLoadPop")->setCurrentIndex(2);
    window.get<QPushButton>("SSLoadButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(WaterVars::W1Text, "Studio");
    EXPECT_EQ(App::WMfilePath, SetupPath("Portrait"));
    // WMName carries the ".ikvss" extension while the menu rows do not.
    EXPECT_EQ(App::WMName, "Portrait.ikvss");
}

TEST_F(SavedSetupWindows, LoadWithoutAChoiceLoadsTheFirstListedSetup)
{
    Forms::Instance<SavedSetupWin>().get<QPushButton>("SSLoadButton")->click();
    // With no row chosen the load menu is on row 0, Autumn, whose text is "Leaves".
    EXPECT_EQ(WaterVars::W1Text, "Leaves");
}

TEST_F(SavedSetupWindows, AddSavesTheCurrentSettingsUnderTheTypedNameAndCloses)
{
    WaterVars::W1Text = "Fresh text";
    auto& window = Forms::Instance<SavedSetupWin>();
    window.get<QLineEdit>("SSAddText")->setText("Winter");
    window.get<QPushButton>("SSAddButton")->click();
    EXPECT_TRUE(window.IsClosed());
    ASSERT_TRUE(QFile::exists(SetupPath("Winter")));
    // The newly saved setup becomes the current one.
    EXPECT_EQ(App::WMfilePath, SetupPath("Winter"));

    // W1Text is cleared first so the reloaded value can only have come from the saved file.
    WaterVars::W1Text.clear();
    WaterVars::SavedSetupsLoadIndividual("Winter");
    EXPECT_EQ(WaterVars::W1Text, "Fresh text");
}

TEST_F(SavedSetupWindows, AddWithThePrefilledNameSavesOverTheCurrentSetup)
{
    App::WMfilePath = SetupPath("Holiday");
    WaterVars::W1Text = "Replaced";
    // The add field is prefilled with "Holiday" from WMfilePath, so Add writes over that same
    // file.
    Forms::Instance<SavedSetupWin>().get<QPushButton>("SSAddButton")->click();
    WaterVars::W1Text.clear();
    WaterVars::SavedSetupsLoadIndividual("Holiday");
    EXPECT_EQ(WaterVars::W1Text, "Replaced");
}

TEST_F(SavedSetupWindows, DeleteRemovesTheChosenSetupAndStaysOpenWithFreshLists)
{
    App::WMfilePath = SetupPath("Holiday");
    App::WMName = "Holiday.ikvss";
    auto& window = Forms::Instance<SavedSetupWin>();
    // Row 1 of the delete menu is Holiday; the load menu is moved to row 2 to show the rebuild
    // resets it.
    window.get<QComboBox>("SSDeletePop")->setCurrentIndex(1);
    window.get<QComboBox>("SSLoadPop")->setCurrentIndex(2);
    window.get<QPushButton>("SSDeleteButton")->click();
    // Delete keeps the window open and refills both menus, each back on row 0.
    EXPECT_FALSE(window.IsClosed());
    EXPECT_FALSE(QFile::exists(SetupPath("Holiday")));
    const QStringList left = {"Autumn", "Portrait"};
    EXPECT_EQ(Rows(window.get<QComboBox>("SSLoadPop")), left);
    EXPECT_EQ(Rows(window.get<QComboBox>("SSDeletePop")), left);
    EXPECT_EQ(window.get<QComboBox>("SSLoadPop")->currentIndex(), 0);
    EXPECT_EQ(window.get<QComboBox>("SSDeletePop")->currentIndex(), 0);
    // Deleting the current setup leaves the current setup as it was.
    EXPECT_EQ(App::WMfilePath, SetupPath("Holiday"));
    EXPECT_EQ(App::WMName, "Holiday.ikvss");
}

TEST_F(SavedSetupWindows, CloseClosesWithoutTouchingAnything)
{
    auto& window = Forms::Instance<SavedSetupWin>();
    // PushButton1 is the close button here; nothing is loaded or saved.
    window.get<QPushButton>("PushButton1")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(WaterVars::W1Text.isEmpty());
    EXPECT_TRUE(App::WMfilePath.isEmpty());
}

TEST_F(SavedSetupWindows, ANameThatWouldLeaveTheSetupFolderIsRefusedAndTheWindowStillCloses)
{
    auto& window = Forms::Instance<SavedSetupWin>();
    // A name with "../" would point outside the setup folder; it is refused, reported as a
    // message, and the window closes all the same.
    window.get<QLineEdit>("SSAddText")->setText("../outside");
    window.get<QPushButton>("SSAddButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(m_messages.Messages(), QStringList{"error in WaterVars.savedsetupsSave"});
    EXPECT_FALSE(QFile::exists(SupportPath() + "/outside.ikvss"));
}

TEST_F(SavedSetupWindows, NoSupportFolderReportsTheListingFailureAndTheWindowStillOpens)
{
    // Without a support folder the listing fails with a message, and the window still opens with
    // empty menus.
    Prefs::appStoreFolder = nullptr;
    auto& window = Forms::Instance<SavedSetupWin>();
    EXPECT_FALSE(window.IsClosed());
    EXPECT_EQ(window.get<QComboBox>("SSLoadPop")->count(), 0);
    EXPECT_TRUE(m_messages.Messages().contains("error in SavedSetupLoad"))
        << m_messages.Messages().join(" | ").toStdString();
}

// Uses plain WindowTest, so no setups exist: Delete with an empty list keeps the window open, Load
// closes it, and neither reports anything.
TEST_F(WindowTest, WithoutSetupsTheMenusAreEmptyAndLoadStillCloses)
{
    auto& window = Forms::Instance<SavedSetupWin>();
    EXPECT_EQ(window.get<QComboBox>("SSLoadPop")->count(), 0);
    EXPECT_EQ(window.get<QComboBox>("SSDeletePop")->count(), 0);
    EXPECT_TRUE(window.get<QLineEdit>("SSAddText")->text().isEmpty());
    window.get<QPushButton>("SSDeleteButton")->click();
    EXPECT_FALSE(window.IsClosed());
    window.get<QPushButton>("SSLoadButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SavedSetupWindows, AWindowClosedWhileItsListsFillIsLeftAlone)
{
    // The filling yields after every row; the window closes during the first yield.
    QTimer::singleShot(0, [] {
        if (SavedSetupWin* open = Forms::Existing<SavedSetupWin>())
            open->close();
    });
    SavedSetupWin& window = Forms::Instance<SavedSetupWin>();
    EXPECT_TRUE(window.IsClosed());
    // Fewer than three rows shows the filling stopped once the window was closed.
    EXPECT_LT(window.get<QComboBox>("SSLoadPop")->count(), 3);
    test::DeleteClosedWindows();
    // After DeleteClosedWindows no SavedSetupWin is left to be returned.
    EXPECT_EQ(Forms::Existing<SavedSetupWin>(), nullptr);
}

TEST_F(SavedSetupWindows, EveryOpeningListsTheFolderAfresh)
{
    Forms::Instance<SavedSetupWin>().close();
    // The window is closed but not deleted, yet the next Instance still lists the folder again and
    // picks up Beach.
    WriteSetup("Beach", "Sand");
    auto& again = Forms::Instance<SavedSetupWin>();
    EXPECT_EQ(Rows(again.get<QComboBox>("SSLoadPop")), QStringList({"Autumn", "Beach", "Holiday", "Portrait"}));
}

TEST_F(SavedSetupWindows, LoadWatermarkSetupListsLoadsAndCloses)
{
    // SavedSetupLoad has one menu and lists setups the same sorted way as SavedSetupWin.
    auto& window = Forms::Instance<SavedSetupLoad>();
    EXPECT_EQ(window.windowTitle(), "Load Watermark Setup");
    auto* menu = window.get<QComboBox>("PopupMenu1");
    EXPECT_EQ(Rows(menu), QStringList({"Autumn", "Holiday", "Portrait"}));
    EXPECT_EQ(menu->currentIndex(), 0);
    // Row 1 is Holiday, whose text is "Summer 2024".
    menu->setCurrentIndex(1);
    window.get<QPushButton>("PushButton1")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(WaterVars::W1Text, "Summer 2024");
    EXPECT_EQ(App::WMfilePath, SetupPath("Holiday"));
}

TEST_F(SavedSetupWindows, LoadWatermarkSetupCancelLoadsNothing)
{
    auto& window = Forms::Instance<SavedSetupLoad>();
    // PushButton2 is Cancel: the window closes and nothing is loaded.
    window.get<QPushButton>("PushButton2")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(WaterVars::W1Text.isEmpty());
    EXPECT_TRUE(App::WMfilePath.isEmpty());
}

TEST_F(WindowTest, LoadWatermarkSetupWithoutSetupsClosesOnLoad)
{
    auto& window = Forms::Instance<SavedSetupLoad>();
    // Uses plain WindowTest, so the menu is empty; Load still closes the window without any
    // message.
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->count(), 0);
    window.get<QPushButton>("PushButton1")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(WindowTest, SaveWatermarkSetupOpensEmptyAndLoadSavedFillsTheCurrentName)
{
    App::WMfilePath = SetupPath("Holiday");
    auto& window = Forms::Instance<SavedSetupSave>();
    EXPECT_EQ(window.windowTitle(), "Save Watermark Setup");
    // The name field starts empty even with a current setup; only LoadSaved fills it from
    // WMfilePath.
    EXPECT_TRUE(window.get<QLineEdit>("EditField1")->text().isEmpty());
    EXPECT_FALSE(window.get<QCheckBox>("CheckBox1")->isChecked());
    window.LoadSaved();
    EXPECT_EQ(window.get<QLineEdit>("EditField1")->text(), "Holiday");

    App::WMfilePath.clear();
    // With WMfilePath cleared, LoadSaved empties the field instead of keeping the previous name.
    window.LoadSaved();
    EXPECT_TRUE(window.get<QLineEdit>("EditField1")->text().isEmpty());
}

TEST_F(WindowTest, DefaultWatermarkReplacesTheNameAndSavesTheStartUpSetup)
{
    WaterVars::W1Text = "Every start";
    auto& window = Forms::Instance<SavedSetupSave>();
    auto* field = window.get<QLineEdit>("EditField1");
    auto* box = window.get<QCheckBox>("CheckBox1");
    field->setText("Something typed");
    // Checking the box replaces the typed name with "DefaultWatermark", and unchecking it does not
    // bring the typed name back.
    box->click();
    EXPECT_EQ(field->text(), "DefaultWatermark");
    box->click();
    EXPECT_EQ(field->text(), "DefaultWatermark");
    EXPECT_FALSE(window.IsClosed());

    window.get<QPushButton>("PushButton1")->click();
    EXPECT_TRUE(window.IsClosed());
    // This is the setup name StartUp looks for as DefaultWatermark.ikvss.
    EXPECT_TRUE(QFile::exists(SetupPath("DefaultWatermark")));
    EXPECT_EQ(App::WMfilePath, SetupPath("DefaultWatermark"));
}

TEST_F(WindowTest, ReturnInTheNameFieldSaves)
{
    auto& window = Forms::Instance<SavedSetupSave>();
    auto* field = window.get<QLineEdit>("EditField1");
    field->setText("Typed");
    // Return in the name field saves just as PushButton1 does.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(QFile::exists(SetupPath("Typed")));
}

TEST_F(WindowTest, SaveWatermarkSetupCancelWritesNothing)
{
    auto& window = Forms::Instance<SavedSetupSave>();
    window.get<QLineEdit>("EditField1")->setText("Not saved");
    // PushButton2 is Cancel: it closes the window and writes no file.
    window.get<QPushButton>("PushButton2")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_FALSE(QFile::exists(SetupPath("Not saved")));
}

// A setup no list can name is not made: both ways in keep their window open, with the name field
// in focus for the name still to come, and write nothing.
TEST_F(WindowTest, ANamelessSetupIsNotSavedAndTheWindowWaitsForAName)
{
    const QDir folder(SetupFolderPath());
    // Both an empty name and a name of spaces only count as nameless.
    for (const QString& typed : {QString(""), QString("   ")}) {
        SCOPED_TRACE(typed.toStdString());
        auto& save = Forms::Instance<SavedSetupSave>();
        auto* field = save.get<QLineEdit>("EditField1");
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(save.IsClosed());
        EXPECT_EQ(save.focusWidget(), field);
        save.close();

        auto& setups = Forms::Instance<SavedSetupWin>();
        auto* add = setups.get<QLineEdit>("SSAddText");
        add->setText(typed);
        setups.get<QPushButton>("SSAddButton")->click();
        EXPECT_FALSE(setups.IsClosed());
        EXPECT_EQ(setups.focusWidget(), add);
        setups.close();
        test::DeleteClosedWindows();
    }
    // QDir::Hidden also counts files whose names start with a dot.
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupWindows, ANamelessSetupLeftFromEarlierGivesNoBlankRow)
{
    // A nameless setup file written directly, which the windows must skip when listing.
    QFile nameless(SetupPath(""));
    ASSERT_TRUE(nameless.open(QIODevice::WriteOnly));
    nameless.write("<W1Text>nameless</W1Text>\r");
    nameless.close();
    auto& setups = Forms::Instance<SavedSetupWin>();
    EXPECT_EQ(Rows(setups.get<QComboBox>("SSLoadPop")), (QStringList{"Autumn", "Holiday", "Portrait"}));
    EXPECT_EQ(Rows(setups.get<QComboBox>("SSDeletePop")), (QStringList{"Autumn", "Holiday", "Portrait"}));
    // Skipping the nameless file leaves Autumn as the first, selected row.
    EXPECT_EQ(setups.get<QComboBox>("SSLoadPop")->currentText(), "Autumn");
    setups.close();
    auto& load = Forms::Instance<SavedSetupLoad>();
    EXPECT_EQ(Rows(load.get<QComboBox>("PopupMenu1")), (QStringList{"Autumn", "Holiday", "Portrait"}));
    load.close();
}

} // namespace
