// Stepping through the pages, Save and Cancel, the single shared window, and the main window's
// "Easy Setup" button as start-up wires it.
#include "WizardFixture.h"

#include "app/AppLinks.h"
#include "app/MainWindow.h"
#include "app/WindowLinks.h"
#include "engine/WaterVars.h"
#include "platform/forms/FormWidgets.h"
#include "settings/SupportFolder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using test::WizardTest;

// Page index counted from 0; the fourth page is index 3.
int PageOf(BasicModeWindow& window)
{
    return window.get<QStackedWidget>("TabPanel1")->currentIndex();
}

QString NextCaption(BasicModeWindow& window)
{
    return Forms::Text(window.get<QPushButton>("NextButton"));
}

// Asks relative to the window, so the answer does not depend on the window itself being on screen.
bool BackShown(BasicModeWindow& window)
{
    return window.get<QPushButton>("Backbutton")->isVisibleTo(&window);
}

TEST_F(WizardTest, NextStepsThroughThePagesAndBackStepsBack)
{
    BasicModeWindow& window = Open();
    Press(window, "NextButton");
    EXPECT_EQ(PageOf(window), 1);
    EXPECT_TRUE(BackShown(window));
    Press(window, "NextButton");
    Press(window, "NextButton");
    EXPECT_EQ(PageOf(window), 3);
    // Next on the last page turns into Save, and reaching that page does not save.
    EXPECT_EQ(NextCaption(window), "Save");
    EXPECT_TRUE(BackShown(window));

    // Back from the last page gives Next its caption again, so page 4 can be reached again.
    Press(window, "Backbutton");
    EXPECT_EQ(PageOf(window), 2);
    EXPECT_EQ(NextCaption(window), "Next");
    Press(window, "NextButton");
    EXPECT_EQ(PageOf(window), 3);
    // Reaching page 4 again keeps the same window open; only a press of Save closes it.
    EXPECT_EQ(Current(), &window);

    Press(window, "Backbutton");
    Press(window, "Backbutton");
    EXPECT_EQ(PageOf(window), 1);
    Press(window, "Backbutton");
    EXPECT_EQ(PageOf(window), 0);
    EXPECT_FALSE(BackShown(window));
    // Stepping back and forth writes no setup file.
    EXPECT_TRUE(SetupFiles().isEmpty());
}

TEST_F(WizardTest, CancelAndTheCloseBoxSaveNothingOnAnyPage)
{
    // Eight runs: Cancel or the close box, on each of the four pages.
    for (const bool closeBox : {false, true}) {
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE((closeBox ? "close box, page " : "Cancel, page ") + std::to_string(page + 1));
            BasicModeWindow& window = Open();
            // Save would keep both the typed text and the ticked default box, so finding neither
            // afterwards shows nothing was kept.
            Forms::SetText(window.get<QLineEdit>("WaterField"), "Not kept");
            window.get<QCheckBox>("DefaultSetupBox")->setChecked(true);
            for (int i = 0; i < page; ++i)
                Press(window, "NextButton");
            ASSERT_EQ(PageOf(window), page);
            if (closeBox)
                window.close();
            else
                Press(window, "CancelButton");
            // The window is deleted only here, after which Current() gives nullptr.
            DeleteClosedWindows();
            EXPECT_EQ(Current(), nullptr);
            EXPECT_TRUE(SetupFiles().isEmpty());
            // The typed text never reaches the setup values.
            EXPECT_EQ(WaterVars::W1Text, "");
        }
    }
}

TEST_F(WizardTest, SaveOnTheLastPageSavesAndCloses)
{
    BasicModeWindow& window = Open();
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Kept");
    window.get<QCheckBox>("DefaultSetupBox")->setChecked(true);
    // Three presses reach the last page; the fourth is Save, which saves and closes.
    for (int i = 0; i < 4; ++i)
        Press(window, "NextButton");
    DeleteClosedWindows();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(WaterVars::W1Text, "Kept");
    // With the default box ticked, exactly one setup file is written, under kDefaultSetupName.
    EXPECT_EQ(SetupFiles(), QStringList{kDefaultSetupName});
}

TEST_F(WizardTest, ReturnPressesNextAndEscapePressesNothing)
{
    BasicModeWindow& window = Open();
    // Return in the text line acts as Next.
    QTest::keyClick(window.get<QLineEdit>("WaterField"), Qt::Key_Return);
    EXPECT_EQ(PageOf(window), 1);
    // Escape neither closes the window nor changes the page.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(Current(), &window);
    EXPECT_EQ(PageOf(window), 1);
}

TEST_F(WizardTest, AReopenedWizardStartsAfreshOnPageOne)
{
    BasicModeWindow& first = Open();
    Press(first, "NextButton");
    Press(first, "NextButton");
    Press(first, "CancelButton");
    DeleteClosedWindows();

    // Open after the deletion builds a new window, so page, buttons, overlay and Canvas2 all start
    // over.
    BasicModeWindow& again = Open();
    EXPECT_EQ(PageOf(again), 0);
    EXPECT_FALSE(BackShown(again));
    EXPECT_EQ(NextCaption(again), "Next");
    EXPECT_FALSE(again.iWipicture);
    EXPECT_FALSE(again.get<Forms::Canvas>("Canvas2")->Backdrop());
    // The opening flags are settled by the time Open returns.
    EXPECT_TRUE(again.WindowDoneOpening);
    EXPECT_FALSE(again.WindowOpening);
}

// The main window's "Easy Setup" button through the links start-up installs.
TEST_F(WizardTest, EasySetupOpensTheWizardAndWhileOpenGivesTheSameWindow)
{
    // Installs the start-up links, so the main window's button reaches the wizard the way the
    // running program does.
    App::InstallWindowLinks();
    MainWindow& main = Forms::Instance<MainWindow>();
    auto* easySetup = main.get<QPushButton>("PushButton1");
    EXPECT_TRUE(easySetup->isEnabled());

    easySetup->click();
    BasicModeWindow* wizard = Current();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    // The first click opens the wizard without making it modal.
    EXPECT_EQ(wizard->windowModality(), Qt::NonModal);
    Press(*wizard, "NextButton");

    // A second click while the wizard is open brings back the same window and keeps its page.
    easySetup->click();
    EXPECT_EQ(Current(), wizard);
    EXPECT_EQ(PageOf(*wizard), 1);

    // Closing the main window would quit the test program.
    main.Discard();
    // Clears the eight links by hand so none outlives this test.
    AppLinks::ShowOptionsWindow = nullptr;
    AppLinks::ShowOptionsWindowModal = nullptr;
    AppLinks::ShowSavedSetupSaveModal = nullptr;
    AppLinks::ShowSavedSetupSaveLoadSaved = nullptr;
    AppLinks::ShowSavedSetupLoadModal = nullptr;
    AppLinks::ShowImportWindow = nullptr;
    AppLinks::ShowSourceChooserModal = nullptr;
    AppLinks::ShowSimpleSetup = nullptr;
}

} // namespace
