/*
 * Gives the batch window tests a fixed starting state and cleans up after them. SetUp resets the
 * settings modules and window hooks, registers the file types, and points the support folder at a
 * private "Inkvane" folder in the temporary directory. TearDown closes any shared windows and
 * deletes them before resetting the modules again.
 */
#include "BatchWindowFixture.h"

#include "app/FileTypes.h"
#include "batch/FlowHooks.h"
#include "batch/SelectWindow.h"
#include "batch/iphotowin.h"
#include "engine/AppValues.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "platform/forms/Forms.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace test
{

namespace
{

// Window hooks and the remembered top-left position are globals, so they are cleared along with
// the settings.
void ResetModules()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    FlowHooks::InteractiveBoxValue = nullptr;
    FlowHooks::InteractiveOpen = nullptr;
    FlowHooks::InteractiveMarkModal = nullptr;
    FlowHooks::Launch = nullptr;
    FlowHooks::ProgressWindow = nullptr;
    iphotowin::MainWindowTopLeft = nullptr;
}

// Closes the single shared window of type W, if Forms holds one.
template <class W> void CloseShared()
{
    if (W* window = Forms::Existing<W>())
        window->close();
}

} // namespace

void DeleteClosedWindows()
{
    // No event loop runs in these tests, so deferred deletions are delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BatchWindowTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ResetModules();
    _InitFileTypes();
    ASSERT_TRUE(QDir().mkpath(TempPath("Inkvane")));
    Prefs::appStoreFolder = FolderItem::Make(TempPath("Inkvane"));
    WaterVars::W1Text = "Inkvane test";
    // The metadata copy has tests of its own; these runs keep to the windows.
    WaterVars::DoNotCopyMetadata = true;
    Prefs::PreviewAfterCreation = false;
    Prefs::ImageQuality = 85;
}

void BatchWindowTest::TearDown()
{
    CloseShared<SelectWindow>();
    CloseShared<iphotowin>();
    DeleteClosedWindows();
    ResetModules();
}

void BatchWindowTest::CopyPhoto(const QString& corpusName, const QString& path)
{
    ASSERT_TRUE(QFile::copy(CorpusPath(corpusName), path)) << path.toStdString();
    // The owner can read and write the copy whatever permissions the corpus file has.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace test
