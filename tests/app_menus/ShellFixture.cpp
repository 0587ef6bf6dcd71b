/*
 * Sets up and takes down what every shell test shares. Before each test, the link opener, the quit
 * hook and the update and feedback window hooks are replaced by lambdas that append to `opened` or
 * `calls`; then the menu handlers are installed and the items refreshed. After each test, the
 * shared windows are closed and deleted, and every hook is set back to null so that no later call
 * reaches the destroyed fixture through `this`.
 */
#include "ShellFixture.h"

#include "batch/iphotowin.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"

#include <QCoreApplication>

void ShellFixture::SetUp()
{
    Links::Opener = [this](const QUrl& url) { opened << url; };
    Menu::QuitApplication = [this] { calls << "Quit"; };
    WireStandIns();
    App::ApplicationAddMenuHandlers();
    Menu::Instance().UpdateItems();
}

void ShellFixture::TearDown()
{
    CloseWindows();
    Links::Opener = nullptr;
    Menu::QuitApplication = nullptr;
    MenuWindows::ShowUpdateWindowAndCheck = nullptr;
    MenuWindows::ShowFeedbackWindow = nullptr;
}

void ShellFixture::WireStandIns()
{
    MenuWindows::ShowUpdateWindowAndCheck = [this] { calls << "UpdateProjectWin check"; };
    MenuWindows::ShowFeedbackWindow = [this](int row) { calls << QStringLiteral("FeedbackWin %1").arg(row); };
}

void ShellFixture::Activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    // An ASSERT failing here returns only from Activate, not from the calling test, so the caller
    // goes on after the failure is recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void ShellFixture::CloseWindows()
{
    if (HelpWin* help = Forms::Existing<HelpWin>())
        help->close();
    if (About* about = Forms::Existing<About>())
        about->close();
    if (SavedSetupSave* save = Forms::Existing<SavedSetupSave>())
        save->close();
    if (SavedSetupLoad* load = Forms::Existing<SavedSetupLoad>())
        load->close();
    if (OptionsWindow* options = Forms::Existing<OptionsWindow>())
        options->close();
    if (iphotowin* import = Forms::Existing<iphotowin>())
        import->close();
    // Runs the deletions that closing posted right now, instead of on a later turn of the event
    // loop, so the closed windows are gone before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
