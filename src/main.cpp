// Start-up, in this order: the application object and its dialog service, the file types, the
// menu bar with its commands, the application's Open event (support folder, defaults, default
// setup, options, command-line run), the main window, the documents named on the command line,
// then the event loop until the program quits.
#include "app/AppEvents.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/FileTypes.h"
#include "app/MainWindow.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "app/PlatformStart.h"
#include "app/WindowLinks.h"
#include "batch/ExifTool.h"
#include "platform/files/Interruption.h"
#include "platform/files/Messages.h"
#include "platform/forms/Forms.h"
#include "platform/forms/QtDialogs.h"

#include <QFileInfo>
#include <QIcon>
#include <QTextStream>
#include <QTimer>

namespace {

// The last stop of an error that escaped start-up or the event loop itself.
void RuntimeUnhandledException(std::exception_ptr error)
{
    QTextStream err(stderr);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        err << "Inkvane: " << e.what() << Qt::endl;
    } catch (...) {
        err << "Inkvane: unknown error" << Qt::endl;
    }
}

// Paths a desktop passes when files are opened with the program go the road of an opened
// document, one after the other, once the main window stands.
void OpenDocumentsLater(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QTimer::singleShot(0, [paths] {
        for (const QString& path : paths) {
            const QFileInfo info(path);
            if (!info.exists()) {
                QTextStream(stderr) << path << ": no such file or folder" << Qt::endl;
                continue;
            }
            App::Event_OpenDocument(FolderItem::Make(info.absoluteFilePath()));
            QCoreApplication::processEvents();
        }
    });
}

QStringList Arguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Standard error carries the program's own lines in a command-line run: Qt's notes on its set-up
// ("QStandardPaths: XDG_RUNTIME_DIR not set") and the decoders' chatter are left out, and so is the
// catch-alls' log line, whose reason the message itself tells in its place.
void KeepQtNotesOffStderr(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg ||
        qstrcmp(context.category, ProgramLog().categoryName()) == 0)
        QTextStream(stderr) << text << Qt::endl;
}

// The program with its windows and event loop, on the platforms chosen.
int RunProgram(int argc, char* argv[], const App::StartPlatforms& platforms, bool run, App::DisplayDeadline deadline)
{
    int status = 1;
    try {
        App::PlatformStart start(platforms, run, argc, argv, deadline);
        Application app(start.QtArgc(), start.QtArgv());
        if (!start.Stood())
            return 1;
        QApplication::setApplicationName(QStringLiteral("Inkvane"));
        QApplication::setApplicationVersion(QStringLiteral(INKVANE_VERSION));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/IKVLogo.png")));
        // Desktops without a theme of their own still get the caution and file icons.
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

        App::CommandLineArguments = QCoreApplication::arguments();
        const App::CommandLineOptions options = App::ParseCommandLine(App::CommandLineArguments);
        Dialogs::InstallQtService();
        // A command-line run tells every message on standard error and asks no one anything.
        Dialogs::InstallMessageBoxSink(options.Runs());
        Forms::SetUnhandledErrorHandler([](std::exception_ptr error) { App::Event_UnhandledException(error); });
        App::InstallWindowHooks();
        App::InstallWindowLinks();
        _InitFileTypes();
        Menu::Instance();
        App::ApplicationAddMenuHandlers();
        App::InstallMenuLinks();
        Menu::QuitApplication = [] { App::Quit(); };

        // From here on the run may write: a first signal asks it to stop.
        Interruption::EndStartUp();
        App::Event_Open();
        Forms::Instance<MainWindow>();
        OpenDocumentsLater(App::OpenedDocumentPaths(App::CommandLineArguments));
        status = QApplication::exec();
    } catch (...) {
        RuntimeUnhandledException(std::current_exception());
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    const App::DisplayDeadline deadline = std::chrono::steady_clock::now() + App::kDisplayAnswerTime;
    const QStringList arguments = Arguments(argc, argv);
    switch (App::AskedForInfo(arguments)) {
    case App::InfoRequest::Help:
        QTextStream(stdout) << App::UsageText();
        return 0;
    case App::InfoRequest::Version:
        QTextStream(stdout) << "Inkvane " << App::BuildVersionText().trimmed() << Qt::endl;
        return 0;
    case App::InfoRequest::None:
        break;
    }
    const App::CommandLineOptions options = App::ParseCommandLine(arguments);
    const bool run = options.Runs();
    // A run line that is not understood runs nothing and starts nothing.
    if (run && !options.refused.isEmpty()) {
        QTextStream(stderr) << "Inkvane: " << options.refused << Qt::endl;
        return 2;
    }
    // A run stopped with Ctrl+C (or ended by its session or a service manager) finishes the photos
    // under way and leaves no half-made file behind; until it begins, it ends at once.
    if (run)
        Interruption::Install();
    if (!run && App::HasNoDisplay()) {
        // Only a run can do its work without a display: the usage, then what of the line only
        // the windows could have taken.
        QTextStream err(stderr);
        err << App::UsageText();
        if (const QString why = App::NotUnderstoodWithoutWindows(arguments); !why.isEmpty())
            err << "Inkvane: " << why << Qt::endl;
        return 2;
    }
    // A run does its work offscreen where no display is named, or none of those named opens or
    // answers in time. The windows never go offscreen, where the program would wait unseen until
    // killed, nor to a display that does not answer, where Qt would wait for ever.
    const App::StartPlatforms platforms = App::ChoosePlatforms(run, deadline);
    if (!run && !platforms.showsWindows) {
        QTextStream(stderr) << "Inkvane: cannot open the display " << platforms.display << Qt::endl;
        return 1;
    }
    if (run)
        qInstallMessageHandler(KeepQtNotesOffStderr);
    // The tests wait less for a metadata tool that never answers: "2:/path/exiftool" gives that
    // tool, and no other, two seconds.
    const QString ownLimit = qEnvironmentVariable("INKVANE_EXIFTOOL_TIME_LIMIT");
    if (const int seconds = ownLimit.section(u':', 0, 0).toInt(); seconds > 0 && ownLimit.contains(u':'))
        ExifTool::ProgramTimeLimitMs[ownLimit.section(u':', 1)] = seconds * 1000;
    return RunProgram(argc, argv, platforms, run, deadline);
}
