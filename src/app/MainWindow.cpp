/*
 * Runs the home window: it binds the form's controls by name to handlers, and on opening it sets
 * up the toolbar, dropping, the version label, the interactive-mode box and a one-shot timer.
 * Images and folders dropped on the window or on its large button pass through AcceptsDrop and are
 * handed one by one to App::ProcessDrop. Buttons, labels and toolbar items call optional
 * std::function hooks through Call, so a hook that is not set makes its control do nothing. Most
 * handlers run inside CatchAll with a message naming the place that failed. The windowopening flag
 * keeps the box's handler from saving preferences while Event_Open is still setting the box from
 * Prefs.
 */
#include "app/MainWindow.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/AppLinks.h"
#include "app/CommandLine.h"
#include "app/Toolbar1.h"
#include "batch/FlowHooks.h"
#include "online/AutoUpdateFlag.h"
#include "online/RateMyAppModule.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileType.h"
#include "settings/Prefs.h"
#include "settings/SupportFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// Messages passed to CatchAll, naming the handler in which a failure was caught.
const QString kOpenFailed = QStringLiteral("Error in Main.open");
const QString kDropFailed = QStringLiteral("Error in main.dropobject");
const QString kButtonDropFailed = QStringLiteral("Error in main.bevelbutton.dropobject");
const QString kChooserFailed = QStringLiteral("Error in Replace image button");
const QString kTimerFailed = QStringLiteral("error in timer1");
const QString kConfigFailed = QStringLiteral("Error in Config button");
const QString kToolbarFailed = QStringLiteral("error is MainWindow.load toolbar1");
const QString kShowSetupsFailed = QStringLiteral("Error in show watermark configs");

// AcceptsDrop compares these case-insensitively with FileTypeName of the item. A path whose type
// name is none of these five is turned away by both drags and drops.
const QStringList kDropTypes = {QStringLiteral("special/folder"), QStringLiteral("image/jpeg"),
                                QStringLiteral("image/gif"), QStringLiteral("image/png"),
                                QStringLiteral("image/tiff")};

// An empty std::function would throw std::bad_function_call if called. This helper turns an unset
// hook into doing nothing instead.
void Call(const std::function<void()>& link)
{
    if (link)
        link();
}

// The first line of a text file, without its line end; throws when the file cannot be read.
QString FirstLine(const FolderItem& file)
{
    // A directory is rejected before any attempt to open it. Reading stops after 64 KiB, so an
    // empty file gives an empty string.
    QFile in(file.AbsolutePath());
    if (file.Directory() || !in.open(QIODevice::ReadOnly))
        throw IOException((file.AbsolutePath() + QStringLiteral(": cannot be read")).toStdString());
    const QString text = QString::fromUtf8(in.readLine(64 * 1024));
    // The line is cut at the first CR or LF, so a file holding "0\r\n" gives "0".
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

// The title callback looks the window up each time it runs instead of capturing this. Once no
// MainWindow exists, it does nothing.
MainWindow::MainWindow() : Forms::Window(MainWindowForm())
{
    if (AppLinks::InstallMenuBar)
        AppLinks::InstallMenuBar(*this);
    // Saving the current setup under a chosen name shows that name in this window's title.
    App::SetMainWindowTitle = [](const QString& title) {
        if (MainWindow* main = Forms::Existing<MainWindow>())
            main->setWindowTitle(title);
    };
}

// Each binding pairs a handler with the control of the same name in MainWindowForm. Renaming
// either side breaks the link.
std::vector<Forms::Binding> MainWindow::Handlers()
{
    return {FORMS_HANDLER(StaticTextx_MouseDown), FORMS_HANDLER(StaticTextx_MouseUp),
            FORMS_HANDLER(BevelButton2_DropObject), FORMS_HANDLER(BevelButton2_Action),
            FORMS_HANDLER(Timer1_Action),           FORMS_HANDLER(ConfigButton_Action),
            FORMS_HANDLER(InteractiveBox_Action),   FORMS_HANDLER(QuitTimer_Action),
            FORMS_HANDLER(Label1_MouseDown),        FORMS_HANDLER(PushButton1_Action)};
}

QCheckBox* MainWindow::InteractiveBox() const
{
    return get<QCheckBox>(QStringLiteral("InteractiveBox"));
}

QTimer* MainWindow::QuitTimer() const
{
    return get<QTimer>(QStringLiteral("QuitTimer"));
}

bool MainWindow::AcceptsDrop(const QString& path)
{
    return kDropTypes.contains(FileTypeName(FolderItem::Make(path)), Qt::CaseInsensitive);
}

void MainWindow::Event_Open()
{
    auto* toolbar = get<Toolbar1>(QStringLiteral("Toolbar11"));
    // The triggered item's object name becomes the command, which Toolbar11_Action compares
    // without regard to case.
    connect(toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* item) { Toolbar11_Action(item->objectName()); });
    EnableLinkedControls();

    CatchAll(kOpenFailed, [this] {
        // Qt sends drag and drop events to a widget only after this is set.
        setAcceptDrops(true);
        // Installed after the form's own filter, so it sees a drag first.
        m_dropButton = control(QStringLiteral("BevelButton2")).widget();
        m_dropButton->installEventFilter(this);
        Forms::SetText(get<QLabel>(QStringLiteral("VersionText")), App::CurrentVersionTVK);
        // Timer1 is made single-shot here, so the update offer in Timer1_Action runs once, one
        // timer period after opening.
        QTimer* timer = get<QTimer>(QStringLiteral("Timer1"));
        timer->setSingleShot(true);
        timer->start();
        // The box is set before windowopening is cleared. Any InteractiveBox_Action this triggers
        // therefore skips saving the preferences it just read.
        InteractiveBox()->setChecked(Prefs::InteractiveMode);
        windowopening = false;
        RateMyAppModule::Start();
    });
}

// Items whose window is not part of the program yet stay disabled.
void MainWindow::EnableLinkedControls()
{
    auto* toolbar = get<Toolbar1>(QStringLiteral("Toolbar11"));
    // Each item is enabled exactly when the hook that Toolbar11_Action calls for it is set. An
    // item added to one list needs the matching entry in the other.
    const std::pair<const char*, bool> items[] = {
        {"ToolItemNew", bool(AppLinks::ShowSavedSetupSaveModal)},
        {"ToolItemSave", bool(AppLinks::ShowSavedSetupSaveLoadSaved)},
        {"ToolItemLoad", bool(AppLinks::ShowSavedSetupLoadModal)},
        {"ToolItemImport", bool(AppLinks::ShowImportWindow)},
        {"ToolItemPref", bool(AppLinks::ShowOptionsWindowModal)},
        {"ToolItemConfig", bool(FlowHooks::ShowEditor)},
        {"ToolItemHelp", bool(AppLinks::ShowHelpWindow)},
    };
    for (const auto& [name, linked] : items)
        Deref(toolbar->Item(QString::fromLatin1(name))).setEnabled(linked);
    // The Configure button and ToolItemConfig both depend on FlowHooks::ShowEditor.
    get<QPushButton>(QStringLiteral("ConfigButton"))->setEnabled(bool(FlowHooks::ShowEditor));
    get<QPushButton>(QStringLiteral("PushButton1"))->setEnabled(bool(AppLinks::ShowSimpleSetup));
}

void MainWindow::Event_Close()
{
    App::Quit();
}

bool MainWindow::Event_KeyDown(const QString&)
{
    return false;
}

// Only local files count; other URLs are passed over. One acceptable item is enough to take the
// whole drag, and DropLoop later skips the rest.
bool MainWindow::HoldsDropToMark(const QMimeData* mime)
{
    if (!mime)
        return false;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile() && AcceptsDrop(url.toLocalFile()))
            return true;
    return false;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted stays ignored, so Qt shows it cannot be dropped on the window.
    if (HoldsDropToMark(event->mimeData()))
        event->acceptProposedAction();
}

// The drop button takes a drag on the same terms as the window: a drag of nothing it could mark
// shows that it would not be taken.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends DragMove as well as DragEnter, so both are refused. The cast holds because both of
    // those events are QDropEvent types. Returning true keeps the event from reaching the button.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) && m_dropButton &&
        watched == m_dropButton && !HoldsDropToMark(static_cast<QDropEvent*>(event)->mimeData())) {
        event->ignore();
        return true;
    }
    return Forms::Window::eventFilter(watched, event);
}

// Each dropped item in turn; one that cannot be marked is reported by ProcessDrop and the others
// still go.
void MainWindow::DropLoop(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Items of other types are skipped without any message.
        if (!AcceptsDrop(path))
            continue;
        App::ProcessDrop(FolderItem::Make(path));
        // Pending events, such as repaints, run between items, so other handlers can run during
        // the loop.
        QCoreApplication::processEvents();
    }
}

void MainWindow::Event_DropObject(const QStringList& paths)
{
    CatchAll(kDropFailed, [&] { DropLoop(paths); });
}

void MainWindow::BevelButton2_DropObject(const Forms::Control&, const QStringList& paths)
{
    // Same work as Event_DropObject; only the failure message differs.
    CatchAll(kButtonDropFailed, [&] { DropLoop(paths); });
}

// A click on any of the four labels opens the options window.
bool MainWindow::StaticTextx_MouseDown(const Forms::Control&, int, int)
{
    Call(AppLinks::ShowOptionsWindow);
    return true;
}

void MainWindow::StaticTextx_MouseUp(const Forms::Control&, int, int)
{
    Call(AppLinks::ShowOptionsWindow);
}

void MainWindow::BevelButton2_Action(const Forms::Control&)
{
    // The large button opens the chooser for a single image or a folder.
    CatchAll(kChooserFailed, [] { Call(AppLinks::ShowSourceChooserModal); });
}

// The update offer, once per launch: shown unless the flag file's first line is exactly "0". A
// command-line run waits for no one: it is not offered there.
void MainWindow::Timer1_Action(const Forms::Control&)
{
    CatchAll(kTimerFailed, [this] {
        // For a command-line run the timer is stopped and no flag file is read.
        if (App::AsksForRun(App::CommandLineArguments)) {
            get<QTimer>(QStringLiteral("Timer1"))->stop();
            return;
        }
        const FolderItemPtr flag = AutoUpdateFlag::File();
        // A missing flag file gives an empty line, which is not "0", so the offer is shown. A
        // first line of "0 " also shows it.
        const QString line = Deref(flag).Exists() ? FirstLine(*flag) : QString();
        if (line != QLatin1String("0"))
            Call(AppLinks::ShowUpdatePrompt);
        get<QTimer>(QStringLiteral("Timer1"))->stop();
    });
}

void MainWindow::ConfigButton_Action(const Forms::Control&)
{
    CatchAll(kConfigFailed, [] { Call(FlowHooks::ShowEditor); });
}

void MainWindow::InteractiveBox_Action(const Forms::Control&)
{
    // The box's state is stored at once, and once the window has finished opening every preference
    // is saved with it.
    Prefs::InteractiveMode = InteractiveBox()->isChecked();
    if (!windowopening)
        App::PREFSPrefssaveallxml1();
}

void MainWindow::QuitTimer_Action(const Forms::Control&)
{
    App::Quit();
}

void MainWindow::Toolbar11_Action(const QString& item)
{
    CatchAll(kToolbarFailed, [&] {
        // Item names are compared without regard to case; a name that matches none does nothing.
        auto is = [&](const char* name) { return item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("ToolItemNew"))
            Call(AppLinks::ShowSavedSetupSaveModal);
        else if (is("ToolItemSave"))
            Call(AppLinks::ShowSavedSetupSaveLoadSaved);
        else if (is("ToolItemLoad"))
            Call(AppLinks::ShowSavedSetupLoadModal);
        else if (is("ToolItemImport"))
            Call(AppLinks::ShowImportWindow);
        else if (is("ToolItemPref"))
            Call(AppLinks::ShowOptionsWindowModal);
        else if (is("ToolItemConfig"))
            Call(FlowHooks::ShowEditor);
        else if (is("ToolItemHelp"))
            Call(AppLinks::ShowHelpWindow);
    });
}

bool MainWindow::Label1_MouseDown(const Forms::Control&, int, int)
{
    CatchAll(kShowSetupsFailed, [] {
        // The setups folder is looked up even when FlowHooks::Launch is unset; in that case
        // nothing is opened.
        const FolderItemPtr setups = Deref(Prefs::appStoreFolder).Child(kSetupFolderName);
        if (FlowHooks::Launch)
            FlowHooks::Launch(setups);
    });
    return false;
}

void MainWindow::PushButton1_Action(const Forms::Control&)
{
    // Easy Setup; the button is enabled only when this hook is set.
    Call(AppLinks::ShowSimpleSetup);
}
