/*
 * Puts every editor module back to its load values around each test and closes any open editor
 * window. SetUp points the support folder into the test's temporary directory, after creating its
 * setup folder there. TearDown runs deferred deletions at once, so no editor widget outlives its
 * test.
 */
#include "EditorFixture.h"

#include "engine/AppValues.h"
#include "editor/watermark.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace test {

void ResetEditorModules()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    App::SetMainWindowTitle = nullptr;
}

void CloseEditorWindows()
{
    if (watermark* editor = Forms::Existing<watermark>())
        editor->close();
    // Closing can queue deleteLater; sending the queued DeferredDelete events runs those deletions
    // now, because no event loop runs between tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void EditorTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ResetEditorModules();
    ASSERT_TRUE(QDir().mkpath(SetupFolderPath()));
    // Set after the reset, which would otherwise undo it.
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
}

void EditorTest::TearDown()
{
    CloseEditorWindows();
    ResetEditorModules();
}

} // namespace test
