/*
 * Helpers and a fixture for the application-shell tests, some running the built program as a
 * separate process and some driving the program's code in this test process. Headless and
 * RunProgram start the binary with no display and collect its exit status and output;
 * MakeSupportFolderWithTool uses a first run to build a support folder and then swaps its exiftool
 * for a given script. AppUiTest::SetUp drops leftover shared windows, resets every module value
 * and hook, points XDG_DATA_HOME at the test's own folder, and installs file types and window
 * hooks. TearDown drops the windows again, resets the values and restores the saved XDG_DATA_HOME.
 */
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/AppLinks.h"
#include "app/CPwin.h"
#include "app/FileTypes.h"
#include "app/MainWindow.h"
#include "batch/FlowHooks.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace test {

QProcessEnvironment Headless(const QString& dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so Qt gets no platform hint to fall back on and the program must
    // run without any display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
        env.remove(name);
    env.insert("XDG_DATA_HOME", dataHome);
    return env;
}

ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& env, const QStringList& before,
                      const QString& binary)
{
    QProcess program;
    program.setProcessEnvironment(env);
    if (before.isEmpty())
        program.start(binary, arguments);
    else
        program.start(before.front(), before.mid(1) + QStringList{binary} + arguments);
    ProgramRun run;
    // Two minutes is a bound, not a timing. A program still running then is killed, and the wait
    // after the kill lets its output still be read.
    run.finished = program.waitForFinished(120000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
    }
    // Only a normal exit reports exitCode as it is; any other end reports 128 plus that value.
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 128 + program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT: a fatal assertion can only be used in a function returning void. A
    // failed open marks the test failed and the read goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so a path several levels deep can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // A short write fails the test.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void CopyPhoto(const QString& path, const QString& corpusName)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(QFile::copy(CorpusPath(corpusName), path)) << path.toStdString();
}

void MakeSupportFolderWithTool(const QString& folder, const QProcessEnvironment& env, const QByteArray& tool)
{
    CopyPhoto(folder + "/first.jpg");
    QProcess first;
    first.setProcessEnvironment(env);
    // The first run makes the support folder under the environment's XDG_DATA_HOME, which is
    // `folder`/data, so its exiftool lands at the path below.
    first.start(QStringLiteral(INKVANE_BINARY), {"-f", folder + "/first.jpg", "-o", folder + "/first-out.jpg"});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    const QString path = folder + "/data/Inkvane/Support/exiftool";
    // This assertion fails if the first run did not put an exiftool there.
    ASSERT_TRUE(QFile::remove(path));
    WriteFile(path, tool);
    // Owner read, write and execute, so the script can be run as the tool.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

bool RunUntil(const std::function<bool()>& done)
{
    // A bound on a wait for work that is already queued, not a measured time.
    for (int i = 0; i < 2000 && !done(); ++i) {
        // Each turn handles pending events for at most 10 ms, so 2000 turns bound the wait at
        // about twenty seconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Objects given to deleteLater are not freed by processEvents outside a running loop, so
        // they are delivered here explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

void CloseSharedWindows()
{
    // Discarded rather than closed: closing the main window quits the program, and a quit asked
    // for outside the event loop would end every later event loop of the test run at once.
    if (MainWindow* main = Forms::Existing<MainWindow>())
        main->Discard();
    if (CPwin* progress = Forms::Existing<CPwin>())
        progress->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Puts every module value and hook back as the program loads them, so no test sees another test's
// settings or installed callbacks.
void ResetValues()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    App::CurrentVersionTVK.clear();
    App::XAvailable = true;
    App::SetMainWindowTitle = nullptr;
    // Only the program name, so nothing starts a command-line run unless a test sets arguments.
    App::CommandLineArguments = {QStringLiteral("inkvane")};
    App::ResourcesPath = QStringLiteral(INKVANE_RESOURCES_DIR);
    App::ExitStatus = 0;
    AppLinks::ShowOptionsWindow = nullptr;
    AppLinks::ShowOptionsWindowModal = nullptr;
    AppLinks::ShowSavedSetupSaveModal = nullptr;
    AppLinks::ShowSavedSetupSaveLoadSaved = nullptr;
    AppLinks::ShowSavedSetupLoadModal = nullptr;
    AppLinks::ShowImportWindow = nullptr;
    AppLinks::ShowHelpWindow = nullptr;
    AppLinks::ShowSourceChooserModal = nullptr;
    AppLinks::ShowSimpleSetup = nullptr;
    AppLinks::ShowUpdatePrompt = nullptr;
    AppLinks::InstallMenuBar = nullptr;
    FlowHooks::ShowEditor = nullptr;
    FlowHooks::InteractiveMarkModal = nullptr;
    FlowHooks::InteractiveOpen = nullptr;
}

} // namespace

void AppUiTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Runs before ResetValues, so windows from an earlier test go before the values they were
    // built from.
    CloseSharedWindows();
    ResetValues();
    // Kept so TearDown can restore the outer environment.
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", DataPath().toUtf8());
    _InitFileTypes();
    App::InstallWindowHooks();
    // No desktop program is started from a test.
    FlowHooks::Launch = [](const FolderItemPtr&) {};
}

void AppUiTest::TearDown()
{
    CloseSharedWindows();
    ResetValues();
    qputenv("XDG_DATA_HOME", m_savedDataHome);
}

void AppUiTest::UseExistingSupportFolder()
{
    // As a first run leaves it: the metadata copy finds exiftool in "Support".
    ASSERT_TRUE(QDir().mkpath(SupportPath() + "/Support"));
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    // When no exiftool is on the search path, the folder is left without one.
    if (!exiftool.isEmpty())
        QFile::link(exiftool, SupportPath() + "/Support/exiftool");
    // The preferences point at this folder, so the program uses it and does not unpack a new one.
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
}

MainWindow& AppUiTest::OpenMainWindow()
{
    // Returns the shared main window, building it when CloseSharedWindows has dropped it.
    return Forms::Instance<MainWindow>();
}

} // namespace test
