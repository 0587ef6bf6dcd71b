// Every window the program shows modally, opened and closed again and again under a real window
// manager (openbox; run through with_window_manager): each time it is exposed on the screen within
// two seconds of the click on its button, takes the clicks on its own buttons, and its close gives
// the window below back to the user. Clicks go through the window system, as a user's do, so a
// window still blocked by a modal one it cannot see would not take them. Where a window asks for
// typing first, the focus is checked too (focus is real only on a real display).
#include "app/MainWindow.h"
#include "app/Toolbar1.h"
#include "app/WindowLinks.h"
#include "app/AppLinks.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "batch/SelectWindow.h"
#include "editor/CalendarPopWin.h"
#include "editor/EXIFOverviewWin.h"
#include "editor/EditTextWin.h"
#include "editor/watermark.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "interactive/InterActiveWin.h"
#include "online/FeedbackWin.h"
#include "platform/files/Messages.h"
#include "platform/forms/FormWidgets.h"
#include "platform/forms/ModalWait.h"
#include "platform/forms/QtDialogs.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kRounds = 30;
// A modal window shows before the modal call gives up waiting for it (and returns as cancelled):
// the program's own limit, which no working window manager reaches, however busy the machine.
const int kShowsWithinMs = static_cast<int>(Forms::ExposeLimit().count());
// A bound for what the window manager does by itself (focus, activation, unmapping): never a timing,
// so that a busy machine does not reach it.
constexpr int kBoundMs = 60000;
// No person clicks a window sooner than this after it appears.
constexpr int kPersonsPauseMs = 20;

bool OnScreen(const QWidget* window)
{
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// The page of every tab or page panel that holds `control` is brought forward.
void Reveal(QWidget* control)
{
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            stack->setCurrentWidget(child);
        if (auto* panel = qobject_cast<Forms::TabPanel*>(parent)) {
            for (int page = 0; page < panel->Count(); ++page) {
                if (panel->Page(page) == child)
                    panel->SetValue(page);
            }
        }
    }
}

// A user's click: through the window system, so a window that a modal window blocks ignores it.
void Click(QWidget* control)
{
    Reveal(control);
    QWidget* top = control->window();
    ASSERT_TRUE(top->windowHandle());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(top, control->rect().center()));
}

// A modal window: how to find it once it is asked for, how its own button closes it, and what
// else to look at while it is open.
struct Modal {
    std::function<QWidget*()> find;
    std::function<QWidget*(QWidget*)> closeButton;
    std::function<void(QWidget*)> whileOpen = {};
};

template <class W> std::function<QWidget*()> Shared()
{
    return [] { return static_cast<QWidget*>(Forms::Existing<W>()); };
}

// The modal window on top, when it is a W.
template <class W> std::function<QWidget*()> OnTop()
{
    return [] { return static_cast<QWidget*>(dynamic_cast<W*>(QApplication::activeModalWidget())); };
}

template <class W> std::function<QWidget*(QWidget*)> Button(const char* name)
{
    return [name](QWidget* window) -> QWidget* { return dynamic_cast<W&>(*window).template get<QAbstractButton>(name); };
}

// The field that takes the keyboard once the window is active.
template <class W> std::function<void(QWidget*)> TypingGoesTo(const char* field)
{
    return [field](QWidget* window) {
        QWidget* expected = dynamic_cast<W&>(*window).template get<QLineEdit>(field);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, kBoundMs))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    };
}

// Presses `opener` kRounds times; each press must show `modal` within the bound, its own button
// then closes it (as a person would: once it has been on the screen a moment), the press returns,
// and the window below is the active one again.
void OpenAndCloseRepeatedly(QWidget* opener, const Modal& modal)
{
    QWidget* below = opener->window();
    QWidget* modalBelow = QApplication::activeModalWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == below; }, kBoundMs));
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QElapsedTimer sinceClick;
        QElapsedTimer onScreenFor;
        qint64 shownAfter = -1;
        bool done = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* window = modal.find();
            if (!OnScreen(window)) {
                onScreenFor.invalidate();
                if (sinceClick.elapsed() > 2 * kShowsWithinMs) {
                    look.stop();
                    done = true;
                }
                return;
            }
            if (!onScreenFor.isValid()) {
                onScreenFor.start();
                if (shownAfter < 0)
                    shownAfter = sinceClick.elapsed();
            }
            if (onScreenFor.elapsed() < kPersonsPauseMs)
                return;
            look.stop();
            if (modal.whileOpen)
                modal.whileOpen(window);
            Click(modal.closeButton(window));
            done = true;
        });
        look.start(5);
        sinceClick.start();
        Click(opener);
        // The modal call returned; a click that opened nothing leaves the look still going.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kBoundMs));
        EXPECT_GE(shownAfter, 0) << "never on the screen";
        EXPECT_LE(shownAfter, kShowsWithinMs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !OnScreen(modal.find()); }, kBoundMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == below; }, kBoundMs))
            << "the window below is not active again";
        EXPECT_EQ(QApplication::activeModalWidget(), modalBelow);
        // One failing round tells what the next would.
        if (::testing::Test::HasFailure())
            break;
    }
}

class ModalWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A window manager frames the windows: a test without one would prove nothing. It may
        // still be starting, so a window is shown afresh until one comes framed.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        for (int attempt = 0; attempt < 20 && !s_managed; ++attempt) {
            QWidget probe;
            probe.resize(120, 80);
            probe.show();
            s_managed = QTest::qWaitForWindowExposed(&probe) &&
                        QTest::qWaitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 500);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_managed) << "needs a window manager on an X display: run it through with_window_manager";
        ASSERT_TRUE(m_dir.isValid());
        Reset();
        ASSERT_TRUE(QDir().mkpath(Path("Inkvane/watermark")));
        Prefs::appStoreFolder = FolderItem::Make(Path("Inkvane"));
        WaterVars::W1Text = "Proof";
        for (const char* name : {"Holiday", "Studio"})
            WaterVars::SavedSetupsSave(name);
        App::WMfilePath.clear();
    }

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* main = dynamic_cast<MainWindow*>(window))
                main->Discard(); // closing it would quit the program
            else if (auto* form = dynamic_cast<Forms::Window*>(window); form && !form->IsClosed())
                form->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        FlowHooks::InteractiveBoxValue = nullptr;
        FlowHooks::InteractiveMarkModal = nullptr;
        for (auto* link : {&AppLinks::ShowOptionsWindow, &AppLinks::ShowOptionsWindowModal,
                           &AppLinks::ShowSavedSetupSaveModal, &AppLinks::ShowSavedSetupSaveLoadSaved,
                           &AppLinks::ShowSavedSetupLoadModal, &AppLinks::ShowImportWindow,
                           &AppLinks::ShowSourceChooserModal, &AppLinks::ShowUpdatePrompt, &AppLinks::ShowSimpleSetup,
                           &FlowHooks::ShowEditor})
            *link = nullptr;
        EditTextWin::InteractivePictureFile = nullptr;
        Reset();
    }

    static void Reset()
    {
        WaterVars::ResetToLoadValues();
        FrameVars::ResetToLoadValues();
        Prefs::ResetToLoadValues();
        App::WMName.clear();
        App::WMfilePath.clear();
    }

    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    static watermark& OpenEditor()
    {
        watermark& editor = Forms::Instance<watermark>();
        editor.Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        return editor;
    }

    static void Activate(QWidget* window)
    {
        window->raise();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static bool s_managed;
    QTemporaryDir m_dir;
    test::MessageRecorder m_messages;
    test::DialogScript m_dialogs;
};

bool ModalWindowsTest::s_managed = false;

TEST_F(ModalWindowsTest, TheEditorsSetupTokenAndCalendarWindows)
{
    watermark& editor = OpenEditor();
    SCOPED_TRACE("Manage: Saved Setups");
    OpenAndCloseRepeatedly(editor.get<QAbstractButton>("BevelButton5"),
                           {Shared<SavedSetupWin>(), Button<SavedSetupWin>("PushButton1")});
    SCOPED_TRACE("New: Save Watermark Setup, typing into its name");
    OpenAndCloseRepeatedly(editor.get<QAbstractButton>("NewBevelbutton"),
                           {Shared<SavedSetupSave>(), Button<SavedSetupSave>("PushButton2"),
                            TypingGoesTo<SavedSetupSave>("EditField1")});
    SCOPED_TRACE("\"...\": the token editor, typing into its line");
    OpenAndCloseRepeatedly(editor.get<QAbstractButton>("PushButton6"),
                           {Shared<EditTextWin>(), Button<EditTextWin>("PushButton2"),
                            TypingGoesTo<EditTextWin>("EditField1")});
    SCOPED_TRACE("Calendar");
    OpenAndCloseRepeatedly(editor.get<QAbstractButton>("fNonvisual_createdbutton"),
                           {OnTop<CalendarPopWin>(), Button<CalendarPopWin>("PushButton3")});
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ModalWindowsTest, TheInteractiveWindowsMetadataSetupAndEditorWindows)
{
    ASSERT_TRUE(QFile::copy(test::CorpusPath("Canon_40D.jpg"), Path("photo.jpg")));
    InteractiveOpen(FolderItem::Make(Path("photo.jpg")));
    InterActiveWin* window = Forms::Existing<InterActiveWin>();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->FullPic);
    Activate(window);
    SCOPED_TRACE("Meta Data: the metadata overview");
    OpenAndCloseRepeatedly(window->get<QAbstractButton>("EXIFBevel"),
                           {Shared<EXIFOverviewWin>(), Button<EXIFOverviewWin>("PushButton1")});
    SCOPED_TRACE("Saved Setups");
    OpenAndCloseRepeatedly(window->get<QAbstractButton>("SavedSetupsButton"),
                           {Shared<SavedSetupWin>(), Button<SavedSetupWin>("PushButton1")});
    SCOPED_TRACE("New: Save Watermark Setup");
    OpenAndCloseRepeatedly(window->get<QAbstractButton>("BevelNew"),
                           {Shared<SavedSetupSave>(), Button<SavedSetupSave>("PushButton2"),
                            TypingGoesTo<SavedSetupSave>("EditField1")});
    SCOPED_TRACE("Configure: the editor");
    OpenAndCloseRepeatedly(window->get<QAbstractButton>("ConfigButton"),
                           {Shared<watermark>(), Button<watermark>("CancelButton1")});
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ModalWindowsTest, TheMainWindowsSetupOptionsAndSourceWindows)
{
    App::InstallWindowLinks();
    // No update offer comes up in between.
    AppLinks::ShowUpdatePrompt = nullptr;
    MainWindow& main = Forms::Instance<MainWindow>();
    Activate(&main);
    auto* toolbar = main.get<Toolbar1>("Toolbar11");
    auto item = [&](const char* name) { return toolbar->widgetForAction(toolbar->Item(name)); };
    SCOPED_TRACE("New: Save Watermark Setup");
    OpenAndCloseRepeatedly(item("ToolItemNew"), {Shared<SavedSetupSave>(), Button<SavedSetupSave>("PushButton2"),
                                                 TypingGoesTo<SavedSetupSave>("EditField1")});
    SCOPED_TRACE("Load: Load Watermark Setup");
    OpenAndCloseRepeatedly(item("ToolItemLoad"), {Shared<SavedSetupLoad>(), Button<SavedSetupLoad>("PushButton2")});
    SCOPED_TRACE("Preferences: the options window");
    OpenAndCloseRepeatedly(item("ToolItemPref"), {Shared<OptionsWindow>(), Button<OptionsWindow>("CancelButton")});
    SCOPED_TRACE("the source chooser");
    OpenAndCloseRepeatedly(main.get<QAbstractButton>("BevelButton2"),
                           {Shared<SelectWindow>(), Button<SelectWindow>("CancelButton")});
}

// The dialog service's own boxes: a message the feedback form gives for a missing e-mail address.
TEST_F(ModalWindowsTest, TheDialogServicesMessageBoxAndTheFeedbackFormsFocus)
{
    const std::shared_ptr<Dialogs::Service> scripted = Dialogs::Install(std::make_shared<Dialogs::QtService>());
    const MessageSink recorder = SetMessageSink({});
    Dialogs::InstallMessageBoxSink(false);

    FeedbackWin& feedback = Forms::Instance<FeedbackWin>();
    feedback.Show();
    Activate(&feedback);
    // The form is filled from the top: typing starts in the name.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == feedback.get<QLineEdit>("nameField"); }, kBoundMs));
    OpenAndCloseRepeatedly(feedback.get<QAbstractButton>("PushButton2"),
                           {[] { return static_cast<QWidget*>(qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                            [](QWidget* box) -> QWidget* { return static_cast<QMessageBox*>(box)->buttons().value(0); }});

    SetMessageSink(recorder);
    Dialogs::Install(scripted);
}

// A folder run in interactive mode shows the interactive window modally for each photo; Cancel
// skips it and the next one comes.
TEST_F(ModalWindowsTest, TheInteractiveWindowOfAFolderRun)
{
    ASSERT_TRUE(QDir().mkpath(Path("in")));
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    QImage photo(96, 64, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    for (int i = 0; i < kRounds; ++i)
        ASSERT_TRUE(photo.save(Path(QStringLiteral("in/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "JPEG"));
    FlowHooks::InteractiveBoxValue = [] { return true; };
    FlowHooks::InteractiveMarkModal = &InteractiveMarkModal;

    // Tracked by guarded pointers: a new window may take the place in memory of one gone.
    QPointer<InterActiveWin> current;
    bool currentShown = false;
    QList<qint64> shownAfter;
    QElapsedTimer sinceBuilt;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        InterActiveWin* window = Forms::Existing<InterActiveWin>();
        if (!window || window->IsClosed())
            return;
        if (window != current) {
            current = window;
            currentShown = false;
            sinceBuilt.start();
        }
        // Its photo loaded and the run waiting on it: Cancel skips the photo.
        if (currentShown || !OnScreen(window) || window->windowModality() != Qt::ApplicationModal ||
            !window->WindowNotOpening)
            return;
        currentShown = true;
        shownAfter << sinceBuilt.elapsed();
        Click(window->get<QAbstractButton>("PushButton5"));
    });
    look.start(5);
    WaterVars::Markfld(FolderItem::Make(Path("in")), FolderItem::Make(Path("out")));
    look.stop();

    EXPECT_EQ(shownAfter.size(), kRounds);
    for (qint64 after : shownAfter)
        EXPECT_LE(after, kShowsWithinMs);
    // Every photo was skipped by its Cancel.
    EXPECT_TRUE(QDir(Path("out")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
