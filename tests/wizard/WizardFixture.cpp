/*
 * Builds and clears the state every wizard test starts from. SetUp resets the engine, frame and
 * preference modules to their load values and runs the start-up settings step. It then makes the
 * default setup current and points the support folder at a fresh temporary directory holding a
 * setup folder. TearDown closes any wizard or save window, lets Qt delete them, and resets the
 * modules again. The helpers drive the wizard the way a user would: they click named buttons,
 * choose list rows, send a focus-out and write files into the temporary directory.
 */
#include "WizardFixture.h"

#include "engine/AppValues.h"
#include "settings/AppSettings.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"
#include "settings/SupportFolder.h"
#include "setupwindows/SavedSetupSave.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QImage>

namespace test {

namespace {

// Also clears the current setup's name and path and the main-window title callback, so no setup
// stays current from one test to the next.
void ResetModules()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    App::SetMainWindowTitle = nullptr;
}

// Closes the open window of type W, if there is one. Deleting it is left to DeleteClosedWindows.
template <class W> void CloseShared()
{
    if (W* window = Forms::Existing<W>())
        window->close();
}

} // namespace

void WizardTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ResetModules();
    // As start-up leaves them: the start-up values and the default setup's name.
    App::CreateLoadSettingXMLonOpen();
    App::WMName = kDefaultSetupName;
    ASSERT_TRUE(QDir().mkpath(SetupFolderPath()));
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
}

void WizardTest::TearDown()
{
    CloseShared<BasicModeWindow>();
    CloseShared<SavedSetupSave>();
    DeleteClosedWindows();
    ResetModules();
}

BasicModeWindow& WizardTest::Open()
{
    return Forms::Instance<BasicModeWindow>();
}

BasicModeWindow* WizardTest::Current()
{
    return Forms::Existing<BasicModeWindow>();
}

QString WizardTest::WritePicture(const QString& name, int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString path = m_dir.path() + "/" + name;
    EXPECT_TRUE(image.save(path));
    return path;
}

QString WizardTest::WriteNonPicture(const QString& name)
{
    const QString path = m_dir.path() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture in here\n");
    return path;
}

QStringList WizardTest::SetupFiles() const
{
    return QDir(SetupFolderPath()).entryList(QDir::Files, QDir::Name);
}

void WizardTest::Press(BasicModeWindow& window, const char* button)
{
    window.get<QAbstractButton>(button)->click();
}

void WizardTest::Choose(QComboBox* list, int row)
{
    list->setCurrentIndex(row);
}

void WizardTest::LoseFocus(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &out);
}

void WizardTest::DeleteClosedWindows()
{
    // Deferred deletions run only when DeferredDelete events are sent explicitly, as here.
    // processEvents then handles whatever those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace test
