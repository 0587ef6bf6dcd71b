#include "app/AppEvents.h"

#include "app/App.h"
#include "app/CPwin.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SupportArchive.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "interactive/InterActiveWin.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Interruption.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SharedTexts.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Icons.h"
#include "platform/forms/QtDialogs.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "settings/SettingsFiles.h"
#include "settings/SetupFile.h"
#include "settings/SupportFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>
#include <unistd.h>

#ifndef INKVANE_STAGE_CODE
#define INKVANE_STAGE_CODE 3
#endif
#ifndef INKVANE_NON_RELEASE
#define INKVANE_NON_RELEASE 0
#endif

namespace App {

namespace {

const QString kStartupFailed = QStringLiteral("startup error 001  App.open");
const QString kMakeFolderFailed = QStringLiteral("IKV Error code making prefsFolder: ");
const QString kUnpackFailed = QStringLiteral("IKV Error code: ");
const QString kOpenPrefix = QStringLiteral("App.open = ");
const QString& kReadDenied = SharedTexts::kReadPermissionDenied;
const QString kOpenDocumentFailed = QStringLiteral("error in app.openDocument");
const QString kDropFailed = QStringLiteral("Error in app.processDrop");
const QString kConfigureFirst = QStringLiteral("please Configure your Watermark First");
const QString kCommandLineFailed = QStringLiteral("Error in process command line");
const QString kSupportArchive = QStringLiteral("Support.zip");
const QString kResourcesFolder = QStringLiteral("Resources");
constexpr int kQuitDelayMs = 1000;

FolderItemPtr SupportArchiveItem()
{
    return Deref(ResourcesFolder()).Child(kSupportArchive);
}

// The first run: the support folder made complete from the archive, or not at all.
void MakeSupportFolder(const FolderItem& folder)
{
    const SupportArchive::Outcome outcome =
        SupportArchive::CreateSupportFolder(folder, SupportArchiveItem(), QStandardPaths::findExecutable("exiftool"));
    if (outcome.createError != 0)
        MsgBox(kMakeFolderFailed + QString::number(outcome.createError));
    if (!outcome.readable) {
        const QString denied = folder.AbsolutePath() + kReadDenied;
        qCWarning(ProgramLog).noquote() << denied;
        MsgBox(kOpenPrefix + denied);
    } else if (outcome.createError == 0 && outcome.unpackError != 0) {
        MsgBox(kUnpackFailed + QString::number(outcome.unpackError));
    }
}

// A later run: what the folder lacks of the archive is put in (a folder made by hand holds only
// the options file; without the default setup every photo would be marked with nothing). The
// first run told already of an archive that is missing; one that cannot be read is logged, not
// asked about on every start.
void CompleteSupportFolder(const FolderItem& folder)
{
    const int error =
        SupportArchive::CompleteSupportFolder(folder, SupportArchiveItem(), QStandardPaths::findExecutable("exiftool"));
    if (error != SupportArchive::kUnpacked && error != SupportArchive::kArchiveMissing)
        qCWarning(ProgramLog).noquote() << kUnpackFailed + QString::number(error);
}

QString ClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

FolderItemPtr ShellPathItem(const QString& text)
{
    const QString path = ResolveShellPath(text);
    return path.isEmpty() ? nullptr : FolderItem::Make(path);
}

// Counts the messages shown while it lives: in a command-line run each one is a file that was not
// written as asked, but those that only note something (NotCounted). The notes told meanwhile
// (damaged photos, marked as far as they could be read) go to standard error too.
class MessageCounter
{
  public:
    MessageCounter()
    {
        m_previous = SetMessageSink([this](const QString& text) {
            if (MessageCounting() != MessageCount::None)
                ++m_count;
            if (m_previous)
                m_previous(text);
            else
                QTextStream(stderr) << MessageLine(text) << Qt::endl;
        });
        m_previousNotes = SetNoteSink([](const QString& text) { QTextStream(stderr) << MessageLine(text) << Qt::endl; });
    }
    ~MessageCounter()
    {
        SetMessageSink(m_previous);
        SetNoteSink(m_previousNotes);
    }
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;
    int Count() const { return m_count; }

  private:
    MessageSink m_previous;
    MessageSink m_previousNotes;
    int m_count = 0;
};

constexpr int kSomeFailed = 1;
constexpr int kNothingRun = 2;

void TellOnStderr(const QString& line)
{
    QTextStream(stderr) << line << Qt::endl;
}

// A path that is not valid UTF-8 reached the program as replacement characters.
QString NoSuchPath(const QString& what, const QString& path)
{
    if (path.contains(QChar::ReplacementCharacter))
        return what + path + QStringLiteral(" (the name is not valid UTF-8)");
    return what + path;
}

bool StderrIsTerminal()
{
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return terminal;
}

// "3/120 IMG_0003.jpg" on standard error while it is a terminal: what the progress window shows.
void TellProgress(int index, int count, const QString& name)
{
    if (StderrIsTerminal())
        TellOnStderr(QStringLiteral("%1/%2 %3").arg(index).arg(count).arg(EscapedName(name)));
}

// The progress window, with each file also told on a terminal.
class TellingProgress : public FlowHooks::Progress
{
  public:
    explicit TellingProgress(FlowHooks::Progress* window) : m_window(window) {}
    void Show() override { m_window->Show(); }
    void SetMaximum(int maximum) override
    {
        m_maximum = maximum;
        m_window->SetMaximum(maximum);
    }
    void SetValue(int value) override
    {
        m_value = value;
        m_window->SetValue(value);
    }
    void SetText1(const QString& text) override
    {
        m_name = text;
        m_window->SetText1(text);
    }
    void SetText2(const QString& text) override { m_window->SetText2(text); }
    void Refresh() override
    {
        TellProgress(m_value, m_maximum, m_name);
        m_window->Refresh();
    }
    void Hide() override { m_window->Hide(); }

  private:
    FlowHooks::Progress* m_window;
    int m_maximum = 0;
    int m_value = 0;
    QString m_name;
};

// While it lives, the flows count photos into the tally and the progress window tells each file.
class TalliedRun
{
  public:
    explicit TalliedRun(WaterVars::RunTally* tally) : m_previousHook(FlowHooks::ProgressWindow)
    {
        WaterVars::Tally = tally;
        FlowHooks::ProgressWindow = [this]() -> FlowHooks::Progress* {
            FlowHooks::Progress* window = m_previousHook ? m_previousHook() : nullptr;
            if (!window)
                return nullptr;
            m_telling = std::make_unique<TellingProgress>(window);
            return m_telling.get();
        };
    }
    ~TalliedRun()
    {
        WaterVars::Tally = nullptr;
        FlowHooks::ProgressWindow = m_previousHook;
    }
    TalliedRun(const TalliedRun&) = delete;
    TalliedRun& operator=(const TalliedRun&) = delete;

  private:
    std::function<FlowHooks::Progress*()> m_previousHook;
    std::unique_ptr<TellingProgress> m_telling;
};

// The setup a run marks with, named as -w names it: the one given, or else the default setup that
// every start loads. Without -w the default setup is checked as a named one is, so that one that
// cannot be read stops the run, rather than the start's load leaving nothing to mark with and every
// photo written unmarked.
QString SetupOfTheRun(const CommandLineOptions& options)
{
    if (!options.w.isEmpty())
        return options.w;
    return kDefaultSetupName.chopped(kSetupExtension.size() + 1);
}

// Why the named setup cannot be loaded, or nothing when it can: a run must not go on with another
// watermark than the one asked for.
QString SetupThatCannotBeLoaded(const QString& name)
{
    const QString file = name + u'.' + kSetupExtension;
    if (name.contains(u'/') || name.contains(QChar(0)))
        return QStringLiteral("cannot load the setup \"%1\": a setup name may not hold \"/\"").arg(name);
    const FolderItemPtr setup = SetupFolder()->Child(file);
    if (!setup->Exists() && !QFileInfo(setup->AbsolutePath()).isSymLink())
        return NoSuchPath(QStringLiteral("no such setup: "), setup->AbsolutePath());
    QByteArray bytes;
    QString reason;
    if (!ReadSmallFile(setup->AbsolutePath(), kSettingsFileLimit, &bytes, &reason))
        return QStringLiteral("cannot load the setup %1: %2").arg(setup->AbsolutePath(), reason);
    // Loading a file that holds no entry would mark with the defaults.
    if (!HoldsSetupEntry(QString::fromUtf8(bytes)))
        return QStringLiteral("cannot load the setup %1: it holds no setting").arg(setup->AbsolutePath());
    return {};
}

// "W of N photos written, F failed", then ", D damaged", ", M without their maker notes", ", E
// without their EXIF data", ", X without their XMP data", ", S without some of their XMP data" and
// ", P without their colour profile" (of the photos written), "; T thumbnails not written", "; the
// overlay picture could not be read" and "; stopped" where they apply. A run stopped by a signal
// counts the photos it did not start among all of them.
QString RunSummary(const WaterVars::RunTally& tally)
{
    QString line = QStringLiteral("%1 of %2 photos written, %3 failed")
                       .arg(tally.photos - tally.failed)
                       .arg(tally.photos + tally.notStarted)
                       .arg(tally.failed);
    if (tally.damaged > 0)
        line += QStringLiteral(", %1 damaged").arg(tally.damaged);
    if (tally.withoutMakerNotes > 0)
        line += QStringLiteral(", %1 without their maker notes").arg(tally.withoutMakerNotes);
    if (tally.withoutExif > 0)
        line += QStringLiteral(", %1 without their EXIF data").arg(tally.withoutExif);
    if (tally.withoutXmp > 0)
        line += QStringLiteral(", %1 without their XMP data").arg(tally.withoutXmp);
    if (tally.withoutSomeXmp > 0)
        line += QStringLiteral(", %1 without some of their XMP data").arg(tally.withoutSomeXmp);
    if (tally.withoutProfile > 0)
        line += QStringLiteral(", %1 without their colour profile").arg(tally.withoutProfile);
    if (tally.thumbnailsNotWritten == 1)
        line += QStringLiteral("; 1 thumbnail not written");
    else if (tally.thumbnailsNotWritten > 1)
        line += QStringLiteral("; %1 thumbnails not written").arg(tally.thumbnailsNotWritten);
    if (tally.overlayUnreadable)
        line += QStringLiteral("; the overlay picture could not be read");
    if (Interruption::Requested())
        line += QStringLiteral("; stopped");
    return line;
}

void ArmQuitTimer(MainWindow& main)
{
    QTimer* quit = main.QuitTimer();
    quit->setInterval(kQuitDelayMs);
    quit->setSingleShot(true);
    quit->start();
}

} // namespace

QString MakeVersionText(int major, int minor, int bug, int stageCode, int nonRelease)
{
    QString stage;
    if (stageCode == 1)
        stage = QStringLiteral(" Alpha ") + QString::number(nonRelease);
    else if (stageCode == 2)
        stage = QStringLiteral(" Beta ") + QString::number(nonRelease);
    return QStringLiteral("%1.%2.%3 ").arg(major).arg(minor).arg(bug) + stage;
}

QString BuildVersionText()
{
    const QStringList fields = QStringLiteral(INKVANE_VERSION).split(QLatin1Char('.'));
    auto field = [&](int i) { return i < fields.size() ? fields[i].toInt() : 0; };
    return MakeVersionText(field(0), field(1), field(2), INKVANE_STAGE_CODE, INKVANE_NON_RELEASE);
}

FolderItemPtr ResourcesFolder()
{
    if (!ResourcesPath.isEmpty())
        return FolderItem::Make(ResourcesPath);
    const FolderItemPtr programFolder = Deref(ApplicationFileMBS()).Parent();
    const FolderItemPtr beside = Deref(programFolder).Child(kResourcesFolder);
    if (beside->Exists())
        return beside;
    return Deref(programFolder->Parent()).Child(QStringLiteral("share"))->Child(QStringLiteral("inkvane"));
}

void Event_Open()
{
    CatchAll(kStartupFailed, [] {
        Prefs::appStoreFolder = SupportFolderLocation();
        const FolderItem& support = Deref(Prefs::appStoreFolder);
        if (!support.Exists())
            MakeSupportFolder(support);
        else
            CompleteSupportFolder(support);

        CurrentVersionTVK = BuildVersionText();
        kBreak = QStringLiteral("/");
        CheckX();
        quick = 1;
        KCr = QStringLiteral("\r");
        CreateLoadSettingXMLonOpen();

        WMName = kDefaultSetupName;
        const FolderItemPtr setups = support.Child(kSetupFolderName);
        if (setups->Exists()) {
            const FolderItemPtr defaultSetup = setups->Child(kDefaultSetupName);
            if (defaultSetup->Exists()) {
                WMfilePath = defaultSetup->AbsolutePath();
                PrefsLoadAllXML1(defaultSetup);
            }
        }
        QGuiApplication::setQuitOnLastWindowClosed(true);
        if (support.Child(kOptionsFileName)->Exists())
            PREFprefsLoadAllXML1();
        ProcessCommandLine();
    });
}

bool Event_UnhandledException(std::exception_ptr error)
{
    if (!error)
        return false;
    // C++ errors carry no call stack; their text stands where the stack would.
    QString name;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        name = ClassName(typeid(e));
        text = QString::fromUtf8(e.what());
    } catch (...) {
        name = QStringLiteral("unknown error");
    }
    MsgBox(name + QStringLiteral("\n\n") + text);
    return false;
}

void Event_OpenDocument(const FolderItemPtr& item)
{
    CatchAll(kOpenDocumentFailed, [&] { ProcessDrop(item); });
}

void CheckX()
{
    XAvailable = true;
}

void GetFocusMacOnly()
{
}

void ProcessDrop(const FolderItemPtr& item)
{
    CatchAll(kDropFailed, [&] {
        if (WaterVars::W1Text.isEmpty() && WaterVars::W2Text.isEmpty() && WaterVars::WiPath.isEmpty()) {
            MsgBox(kConfigureFirst);
            return;
        }
        if (Deref(item).Directory()) {
            WaterVars::Markfld(item, nullptr);
            return;
        }
        // Without an interactive window the file is marked at once, as with the box cleared.
        if (Forms::Instance<MainWindow>().InteractiveBox()->isChecked() && FlowHooks::InteractiveOpen) {
            Prefs::interactiveItem1 = item;
            Prefs::interactiveItem2 = nullptr;
            GetFocusMacOnly();
            FlowHooks::InteractiveOpen(item);
            return;
        }
        WaterVars::MarkImg(item, nullptr, false);
    });
}

void ProcessCommandLine()
{
    CatchAll(kCommandLineFailed, [] {
        const CommandLineOptions options =
            ParseCommandLine(CommandLineArguments, [] { QCoreApplication::processEvents(); });
        if (!options.Runs())
            return;
        // A run that cannot start says why and quits with 2, with a display or without: a script
        // waits for the program.
        auto cannotRun = [](const QString& why) {
            TellOnStderr(QStringLiteral("Inkvane: ") + why);
            ExitStatus = kNothingRun;
            ArmQuitTimer(Forms::Instance<MainWindow>());
        };
        if (!options.refused.isEmpty())
            return cannotRun(options.refused);
        if (options.f.isEmpty())
            return cannotRun(QStringLiteral("no photo or folder given after -f"));
        const FolderItemPtr source = ShellPathItem(options.f);
        if (!Deref(source).Exists())
            return cannotRun(NoSuchPath(QStringLiteral("no such photo or folder: "), source->AbsolutePath()));
        if (source->Directory()) {
            const QString why = source->ListingError();
            if (!why.isEmpty())
                return cannotRun(QStringLiteral("cannot list the folder %1: %2").arg(source->AbsolutePath(), why));
        }
        if (options.o.isEmpty())
            return cannotRun(QStringLiteral("no output given (-o)"));
        const FolderItemPtr output = ShellPathItem(options.o);
        if (source->Directory() && !Deref(output).Directory()) {
            if (output->Exists())
                return cannotRun(QStringLiteral("for a folder -o names the output folder, not a file: ") +
                                 output->AbsolutePath());
            return cannotRun(NoSuchPath(QStringLiteral("no such output folder: "), output->AbsolutePath()));
        }
        // The file beside a folder "out" would be taken for the output "out.jpeg" and replaced; so
        // would a new file "new.jpeg" for "out/new/", which can only name a folder.
        if (!source->Directory() && (output->Directory() || NamesAFolder(options.o)))
            return cannotRun(QStringLiteral("for one photo -o names the output file, not a folder: ") +
                             output->AbsolutePath());
        // For one photo the output may be a new file in an existing folder.
        const FolderItemPtr outputFolder = Deref(output).Parent();
        if (!source->Directory() && !output->Exists() && !(outputFolder && outputFolder->Directory()))
            return cannotRun(NoSuchPath(QStringLiteral("no such folder for the output: "), output->AbsolutePath()));

        MainWindow& main = Forms::Instance<MainWindow>();
        main.InteractiveBox()->setChecked(false);
        int failures = 0;
        WaterVars::RunTally tally;
        {
            // The setup load's messages count as the run's.
            const MessageCounter messages;
            const QString setup = SetupOfTheRun(options);
            const QString why = SetupThatCannotBeLoaded(setup);
            if (!why.isEmpty())
                return cannotRun(why);
            // The default setup was loaded as the program started, before the options file, whose
            // output options stay as they are; a named one is loaded now.
            if (!options.w.isEmpty())
                WaterVars::SavedSetupsLoadIndividual(setup);
            ShowPainted(main);
            const TalliedRun tallied(&tally);
            if (source->Directory()) {
                WaterVars::Markfld(source, output);
            } else if (Interruption::Requested()) {
                ++tally.notStarted;
            } else {
                TellProgress(1, 1, source->Name());
                WaterVars::MarkImg(source, output, false);
            }
            failures = messages.Count();
        }
        TellOnStderr(RunSummary(tally));
        if (failures > 0)
            ExitStatus = kSomeFailed;
        // As a shell reports a program ended by the signal.
        if (const int signal = Interruption::Requested())
            ExitStatus = Interruption::ExitStatusFor(signal);
        ArmQuitTimer(main);
    });
}

void Quit()
{
    QCoreApplication::exit(ExitStatus);
}

void InstallWindowHooks()
{
    FlowHooks::ProgressWindow = []() -> FlowHooks::Progress* { return &Forms::Instance<CPwin>(); };
    FlowHooks::InteractiveBoxValue = [] { return Forms::Instance<MainWindow>().InteractiveBox()->isChecked(); };
    FlowHooks::ClearInteractiveBox = [] { Forms::Instance<MainWindow>().InteractiveBox()->setChecked(false); };
    FlowHooks::InteractiveOpen = &InteractiveOpen;
    FlowHooks::InteractiveMarkModal = &InteractiveMarkModal;
    FlowHooks::Launch = [](const FolderItemPtr& file) {
        if (file)
            QDesktopServices::openUrl(QUrl::fromLocalFile(file->AbsolutePath()));
    };
}

} // namespace App
