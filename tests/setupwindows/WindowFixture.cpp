/*
 * Gives each setup-window test a fresh state and cleans up after it. ResetModules returns the
 * engine, preference and app globals to their load values, and SetUp then points the preferences
 * at a support folder inside the test's own temporary directory. TearDown closes every shared
 * window, deletes it, and resets the globals again. WriteSetup makes a setup file through the
 * program's own save.
 */
#include "WindowFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace test
{

void ResetModules()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    App::SetMainWindowTitle = nullptr;
}

void DeleteClosedWindows()
{
    // Runs the deletions that the closed windows posted, so no window outlives the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ResetModules();
    ASSERT_TRUE(QDir().mkpath(SetupFolderPath()));
    // Set after ResetModules, since that reset puts Prefs back to its load values.
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
}

void WindowTest::TearDown()
{
    CloseShared<SavedSetupWin>();
    CloseShared<SavedSetupLoad>();
    CloseShared<SavedSetupSave>();
    CloseShared<OptionsWindow>();
    // Must come after the closes above, which only post the deletions.
    DeleteClosedWindows();
    ResetModules();
}

void WindowTest::WriteSetup(const QString& name, const QString& text)
{
    // Written by the program's own save, so the file is one the loader reads back.
    const QString before = WaterVars::W1Text;
    const QString beforePath = App::WMfilePath;
    WaterVars::W1Text = text;
    WaterVars::SavedSetupsSave(name);
    WaterVars::W1Text = before;
    // Restored with the text, so the helper leaves the current setup's path as it found it.
    App::WMfilePath = beforePath;
    // Cleared so the test starts without a list left over from the save.
    WaterVars::SavedSetupList.clear();
}

} // namespace test
