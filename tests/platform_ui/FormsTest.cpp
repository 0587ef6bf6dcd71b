/*
 * Builds windows from declarative form tables and checks the result against the widgets and a log
 * of handler calls. One table, TestForm, holds every kind of parent. TestWindow binds a handler to
 * each event in it, and each handler appends one entry to log. FormsTest builds a fresh window in
 * SetUp, waits until it is exposed, and in TearDown closes it and flushes deferred deletes, so
 * each test starts without leftovers. The FormsWindow tests reach windows through Instance,
 * Existing and ModalInstance to check modal showing. The FormsBuild tests give TableWindow any
 * table and handler list to check build failures and how each kind behaves.
 */
#include "platform/forms/FormWidgets.h"
#include "platform/forms/Forms.h"
#include "platform/forms/ModalWait.h"
#include "platform/imaging/Graphics.h"

#include "common/StderrCapture.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <set>

using namespace Forms;

namespace
{

// Both texts keep a carriage return. The widgets show it as a newline, while Text and HelpTag give
// the stored string back unchanged.
const QString kCaption = "Line one\rLine two";
const QString kTip = "Drop a photo here\r";

// A small form with every kind of parent: group boxes (an array with a gap), a tab panel, a page
// panel and a canvas; positions in window coordinates.
const FormDef& TestForm()
{
    // Static, so the table is built once and the returned reference stays valid for every window.
    // Mode 3 comes before Mode 0 and the tab values are not in table order, so the tests see the
    // builder order by tab value and not by table position. Page numbers count from 1: Tick is on
    // page 1 of TabPanel1, and Choice and Level are on page 2.
    static const FormDef form{
        .window = {.title = "Form Test", .width = 400, .height = 300, .minWidth = 300, .minHeight = 200},
        .controls = {
            {.kind = Kind::Label,
             .name = "Caption",
             .left = 10,
             .top = 10,
             .width = 150,
             .height = 30,
             .font = "SmallSystem",
             .text = kCaption,
             .helpTag = kTip,
             .multiline = true},
            {.kind = Kind::GroupBox,
             .name = "GroupBoxx",
             .index = 5,
             .left = 240,
             .top = 40,
             .width = 140,
             .height = 100,
             .locks = "T R",
             .tab = 2,
             .text = "Mode"},
            {.kind = Kind::RadioButton,
             .name = "Mode",
             .index = 3,
             .parent = In("GroupBoxx", 5),
             .left = 250,
             .top = 85,
             .width = 100,
             .height = 20,
             .tab = 1,
             .text = "Second",
             .events = {Event::Action}},
            {.kind = Kind::RadioButton,
             .name = "Mode",
             .index = 0,
             .parent = In("GroupBoxx", 5),
             .left = 250,
             .top = 60,
             .width = 100,
             .height = 20,
             .tab = 0,
             .text = "First",
             .checked = true,
             .events = {Event::Action}},
            {.kind = Kind::GroupBox,
             .name = "GroupBoxx",
             .index = 2,
             .left = 20,
             .top = 40,
             .width = 200,
             .height = 100,
             .locks = "L T R",
             .tab = 1,
             .text = "Text"},
            {.kind = Kind::PushButton,
             .name = "OkButton",
             .parent = In("GroupBoxx", 2),
             .left = 130,
             .top = 60,
             .width = 80,
             .height = 20,
             .locks = "T R",
             .tab = 1,
             .textSize = 12,
             .text = "OK",
             .isDefault = true,
             .events = {Event::Action}},
            {.kind = Kind::TextField,
             .name = "Field",
             .parent = In("GroupBoxx", 2),
             .left = 30,
             .top = 90,
             .width = 150,
             .height = 22,
             .locks = "L T R",
             .tab = 0,
             .text = "start",
             .events = {Event::TextChange, Event::KeyDown}},
            {.kind = Kind::TabPanel,
             .name = "TabPanel1",
             .left = 10,
             .top = 150,
             .width = 380,
             .height = 100,
             .locks = "L T R",
             .tab = 3,
             .tabs = {"One", "Two"}},
            {.kind = Kind::CheckBox,
             .name = "Tick",
             .parent = Page("TabPanel1", 1),
             .left = 20,
             .top = 190,
             .width = 100,
             .height = 20,
             .focus = false,
             .text = "Tick",
             .checked = true,
             .events = {Event::Action}},
            {.kind = Kind::PopupMenu,
             .name = "Choice",
             .parent = Page("TabPanel1", 2),
             .left = 20,
             .top = 190,
             .width = 100,
             .height = 22,
             .rows = {"a", "b", "c"},
             .listIndex = 1,
             .events = {Event::Change, Event::Open}},
            {.kind = Kind::Slider,
             .name = "Level",
             .parent = Page("TabPanel1", 2),
             .left = 140,
             .top = 190,
             .width = 100,
             .height = 20,
             .maximum = 255,
             .value = 40,
             .events = {Event::ValueChanged}},
            {.kind = Kind::PagePanel,
             .name = "PagePanel1",
             .left = 10,
             .top = -1,
             .width = 100,
             .height = 10,
             .locks = "L T R",
             .focus = false,
             .pages = 2},
            {.kind = Kind::Label,
             .name = "PageText",
             .parent = Page("PagePanel1", 2),
             .left = 12,
             .top = 0,
             .width = 50,
             .height = 9,
             .text = "bar"},
            {.kind = Kind::Canvas,
             .name = "Canvas1",
             .left = 300,
             .top = 5,
             .width = 60,
             .height = 30,
             .events = {Event::MouseDown, Event::MouseUp, Event::Paint}},
            {.kind = Kind::Label,
             .name = "OnCanvas",
             .parent = In("Canvas1"),
             .left = 330,
             .top = 20,
             .width = 25,
             .height = 12,
             .text = "x"},
            {.kind = Kind::PushButton,
             .name = "CancelButton",
             .left = 300,
             .top = 270,
             .width = 80,
             .height = 20,
             .locks = "R B",
             .tab = 4,
             .text = "Cancel",
             .isCancel = true,
             .events = {Event::Action}},
            {.kind = Kind::Rectangle,
             .name = "Swatch",
             .left = 20,
             .top = 270,
             .width = 30,
             .height = 20,
             .locks = "L B",
             .fillColor = 0xFF0000,
             .events = {Event::DropObject}},
            {.kind = Kind::Timer, .name = "Timer1", .period = 1, .events = {Event::Action}},
        }};
    // The Dump test relies on this table order: entry 5 is OkButton.
    return form;
}

// Each handler records one log entry. The flags change how a single test's OK click, canvas press
// or tick behaves. Resizes are counted in resized and not logged, so resizing never disturbs the
// log comparisons.
class TestWindow : public Window
{
  public:
    TestWindow() : Window(TestForm()) {}

    QStringList log;
    bool closeOnOk = false;
    bool hideOnOk = false;
    bool claimMouse = true;
    bool throwOnTick = false;

    int resized = 0;
    void Record(const QString& entry) { log << entry; }

  protected:
    // Each binding is named control_event. The build matches this list against the table's events,
    // and a missing or unused handler fails it, as MistakesInATableFailTheBuild shows.
    std::vector<Binding> Handlers() override
    {
        return {FORMS_HANDLER(Mode_Action),     FORMS_HANDLER(OkButton_Action),    FORMS_HANDLER(Field_TextChange),
                FORMS_HANDLER(Field_KeyDown),   FORMS_HANDLER(Tick_Action),        FORMS_HANDLER(Choice_Change),
                FORMS_HANDLER(Choice_Open),     FORMS_HANDLER(Level_ValueChanged), FORMS_HANDLER(Canvas1_MouseDown),
                FORMS_HANDLER(Canvas1_MouseUp), FORMS_HANDLER(Canvas1_Paint),      FORMS_HANDLER(CancelButton_Action),
                FORMS_HANDLER(Timer1_Action),   FORMS_HANDLER(Swatch_DropObject)};
    }
    void Event_Open() override { Record("Event_Open"); }
    void Event_Resized() override { ++resized; }
    void Event_Close() override { Record("Event_Close"); }

  private:
    // For an array member, Label gives the name with its index, such as "Mode(3)".
    void Mode_Action(const Control& c) { Record("Mode_Action " + c.Label()); }
    void OkButton_Action(const Control&)
    {
        Record("OkButton_Action");
        // Either way the window leaves the screen, and that is what ends ShowModal in the
        // FormsWindow tests.
        if (closeOnOk)
            close();
        if (hideOnOk)
            hide();
    }
    void Field_TextChange(const Control& c) { Record("Field_TextChange " + Text(c.object)); }
    // Returning true swallows the key, so "x" never reaches the field's text and raises no
    // TextChange.
    bool Field_KeyDown(const Control&, const QString& key)
    {
        Record("Field_KeyDown " + key);
        return key == "x"; // swallowed
    }
    void Tick_Action(const Control&)
    {
        if (throwOnTick)
            throw RuntimeError("boom");
        Record("Tick_Action");
    }
    void Choice_Change(const Control& c) { Record("Choice_Change " + Text(c.object)); }
    void Choice_Open(const Control&) { Record("Choice_Open"); }
    void Level_ValueChanged(const Control&) { Record("Level_ValueChanged"); }
    // The return value claims the press. Only a claimed press is followed by Canvas1_MouseUp.
    bool Canvas1_MouseDown(const Control&, int x, int y)
    {
        Record(QStringLiteral("Canvas1_MouseDown %1,%2").arg(x).arg(y));
        return claimMouse;
    }
    void Canvas1_MouseUp(const Control&, int x, int y)
    {
        Record(QStringLiteral("Canvas1_MouseUp %1,%2").arg(x).arg(y));
    }
    // Draws a green 10x10 square at the canvas origin. The canvas test reads pixel 2,2 from inside
    // it.
    void Canvas1_Paint(const Control&, Graphics& g, const QRect&)
    {
        g.ForeColor = 0x00FF00;
        g.FillRect(0, 0, 10, 10);
    }
    void CancelButton_Action(const Control&) { Record("CancelButton_Action"); }
    void Timer1_Action(const Control&) { Record("Timer1_Action"); }
    void Swatch_DropObject(const Control&, const QStringList& paths) { Record("Swatch_DropObject " + paths.join(",")); }
};

// A closed window is deleted through deleteLater. Sending the posted DeferredDelete events
// destroys it now, so QPointer checks and the next test see it gone.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormsTest : public ::testing::Test
{
  protected:
    // Build shows the window, since the form's window is visible by default. Key, mouse and paint
    // tests need it exposed first.
    void SetUp() override
    {
        window = new TestWindow;
        window->Build();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // window is a QPointer, so it is null when a test's own close has already deleted it.
    void TearDown() override
    {
        if (window)
            window->close();
        FlushDeletes();
    }
    // Maps the control's origin into the content widget, which gives the window coordinates the
    // table uses however deep its parents are.
    QRect WindowRect(const QString& name, int index = kNoIndex) const
    {
        QWidget* w = window->control(name, index).widget();
        return QRect(w->mapTo(window->Content(), QPoint(0, 0)), w->size());
    }

    QPointer<TestWindow> window;
};

TEST_F(FormsTest, ControlsStandWhereTheTableSaysInWindowCoordinates)
{
    // The timer is skipped because it has no widget geometry.
    for (const ControlDef& def : TestForm().controls) {
        if (def.kind == Kind::Timer)
            continue;
        SCOPED_TRACE(def.name.toStdString());
        EXPECT_EQ(WindowRect(def.name, def.index), QRect(def.left, def.top, def.width, def.height));
    }
    // Inside a parent the builder subtracts the parent's window origin; a page covers its panel.
    EXPECT_EQ(window->get<QPushButton>("OkButton")->geometry(), QRect(110, 20, 80, 20));
    // Tick is at 20,190 in the window and TabPanel1 at 10,150. The page covers the whole panel, so
    // Tick sits at 20-10=10, 190-150=40 inside it.
    EXPECT_EQ(window->get<QCheckBox>("Tick")->geometry(), QRect(10, 40, 100, 20));
    // A label placed on a canvas becomes the canvas's child.
    EXPECT_EQ(window->get<QLabel>("OnCanvas")->parentWidget(), window->get<Canvas>("Canvas1"));
    EXPECT_EQ(window->Content()->size(), QSize(400, 300));
    EXPECT_EQ(window->windowTitle(), "Form Test");
}

TEST_F(FormsTest, LookupsByNameAndIndexFailForMissingOrMistypedControls)
{
    EXPECT_EQ(window->get<QGroupBox>("GroupBoxx", 5)->title(), "Mode");
    // Member 3 exists but member 1 does not: array indexes may have gaps.
    EXPECT_TRUE(window->has("Mode", 3));
    EXPECT_FALSE(window->has("Mode", 1));
    // Each message names the problem: a misspelt name, an index the array lacks (listing members
    // in table order, "5, 2"), an array looked up without an index, or an index on a plain
    // control.
    const struct {
        QString name;
        int index;
        const char* says;
    } misses[] = {
        {"Feild", kNoIndex, "Feild: no control"},
        {"GroupBoxx", 3, "members: 5, 2"},
        {"GroupBoxx", kNoIndex, "members: 5, 2"},
        {"Field", 0, "members: no index"},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.says);
        try {
            window->get<QWidget>(m.name, m.index);
            ADD_FAILURE() << "no error";
        } catch (const FormError& e) {
            EXPECT_NE(std::string(e.what()).find(m.says), std::string::npos) << e.what();
        }
    }
    // get checks the widget's type as well as its name.
    EXPECT_THROW(window->get<QLabel>("Field"), FormError); // a text field is no label
}

TEST_F(FormsTest, TextsAndHelpTagsAreKeptExactlyAndShownWithLineBreaks)
{
    auto* caption = window->get<QLabel>("Caption");
    EXPECT_EQ(caption->text(), "Line one\nLine two");
    EXPECT_EQ(Text(caption), kCaption);
    EXPECT_EQ(HelpTag(caption), kTip);
    EXPECT_EQ(caption->toolTip(), "Drop a photo here\n");
    // Code that sets the shown text directly replaces the kept one.
    caption->setText("plain");
    EXPECT_EQ(Text(caption), "plain");

    // The SmallSystem font is two pixels smaller than the application font. textSize 12 gives
    // exactly 12 pixels. A control with no font keeps the application's family.
    const int standard = QFontInfo(QApplication::font()).pixelSize();
    EXPECT_EQ(QFontInfo(caption->font()).pixelSize(), standard - 2);
    EXPECT_EQ(QFontInfo(window->get<QPushButton>("OkButton")->font()).pixelSize(), 12);
    EXPECT_EQ(window->get<QLineEdit>("Field")->font().family(), QApplication::font().family());

    // A text field keeps a text of any length, as a stored setting may hold.
    const QString longText(40000, QChar('x'));
    window->get<QLineEdit>("Field")->setText(longText);
    EXPECT_EQ(window->get<QLineEdit>("Field")->text(), longText);
}

TEST_F(FormsTest, OpenEventsRunAfterBuildingAndInitialValuesRaiseNoHandler)
{
    // Choice's Open handler runs during building, before the window's Event_Open. The initial
    // check, row, value and text set from the table log nothing, and showing counts as no resize.
    EXPECT_EQ(window->log, (QStringList{"Choice_Open", "Event_Open"}));
    EXPECT_TRUE(window->get<QCheckBox>("Tick")->isChecked());
    EXPECT_EQ(window->get<QComboBox>("Choice")->currentText(), "b");
    EXPECT_EQ(window->get<QSlider>("Level")->value(), 40);
    EXPECT_EQ(window->get<QLineEdit>("Field")->text(), "start");
    EXPECT_EQ(window->resized, 0);
}

TEST_F(FormsTest, ChangesMadeInCodeRaiseTheirHandlers)
{
    window->log.clear();
    window->get<QLineEdit>("Field")->setText("new");
    window->get<QCheckBox>("Tick")->setChecked(false);
    window->get<QComboBox>("Choice")->setCurrentIndex(2);
    window->get<QSlider>("Level")->setValue(41);
    // Checking member 3 unchecks member 0 in the same group, yet only the member that becomes
    // checked runs Mode_Action.
    window->get<QRadioButton>("Mode", 3)->setChecked(true); // clears member 0: only the chosen one acts
    EXPECT_EQ(window->log, (QStringList{"Field_TextChange new", "Tick_Action", "Choice_Change c", "Level_ValueChanged",
                                        "Mode_Action Mode(3)"}));
    EXPECT_FALSE(window->get<QRadioButton>("Mode", 0)->isChecked());
}

TEST_F(FormsTest, KeysReachTheControlFirstThenTheDefaultAndCancelButtons)
{
    auto* field = window->get<QLineEdit>("Field");
    field->setFocus();
    window->log.clear();
    // Every key reaches Field_KeyDown first. "a" passes and changes the text to "starta"; "x" is
    // swallowed.
    QTest::keyClicks(field, "ax");
    EXPECT_EQ(field->text(), "starta"); // "x" was swallowed by the handler
    // Return reaches the field as "\r" and then presses the default OK button. Escape reaches it
    // as "\x1b" and then presses Cancel.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(window->log,
              (QStringList{"Field_KeyDown a", "Field_TextChange starta", "Field_KeyDown x", "Field_KeyDown \r",
                           "OkButton_Action", "Field_KeyDown \x1b", "CancelButton_Action"}));
    // Return and Escape are the form's own: the window is no dialog that would close on Escape.
    EXPECT_EQ(qobject_cast<QDialog*>(window.data()), nullptr);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FormsTest, TabOrderFollowsTheTabValuesWithinEachParentAndSkipsNoFocusControls)
{
    // Within each parent, controls follow their tab values: Field (0) and OkButton (1) in
    // GroupBoxx 2 (tab 1), Mode 0 and Mode 3 in GroupBoxx 5 (tab 2). Then come the tab bar leading
    // TabPanel1's pages (tab 3) and CancelButton (tab 4). Tick is skipped because its focus is
    // false.
    const std::vector<QWidget*> expected = {
        window->get<QLineEdit>("Field"),
        window->get<QPushButton>("OkButton"),
        window->get<QRadioButton>("Mode", 0),
        window->get<QRadioButton>("Mode", 3),
        window->get<TabPanel>("TabPanel1")->TabBar(),
        window->get<QComboBox>("Choice"),
        window->get<QSlider>("Level"),
        window->get<QPushButton>("CancelButton"),
    };
    // The focus chain also holds the parts of Qt's own widgets (the tab bar's scroll buttons).
    std::set<QWidget*> controls = {window->get<TabPanel>("TabPanel1")->TabBar()};
    // Keeps only control widgets and the tab bar, dropping Qt's inner widgets from the comparison.
    for (const Control* c : window->controls())
        controls.insert(c->widget());
    std::vector<QWidget*> order;
    QWidget* w = expected.front();
    // Walks the focus chain once around, from Field back to Field, collecting the kept widgets
    // that accept Tab focus.
    do {
        if (controls.count(w) && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front());
    EXPECT_EQ(order, expected);
}

TEST_F(FormsTest, PanelsShowTheControlsOfTheirSelectedPageOnly)
{
    // Reads visibility from Dump, which reports each control by its table name.
    auto visible = [&](const QString& name) {
        for (const ControlInfo& info : window->Dump()) {
            if (info.name == name)
                return info.visible;
        }
        return false;
    };
    EXPECT_TRUE(visible("Tick"));
    EXPECT_FALSE(visible("Choice"));
    EXPECT_FALSE(visible("PageText"));
    // SetValue and setCurrentIndex count from 0, so 1 selects the table's page 2. Tick's page
    // hides while Choice's and PageText's pages show.
    window->get<TabPanel>("TabPanel1")->SetValue(1);
    window->get<QStackedWidget>("PagePanel1")->setCurrentIndex(1);
    EXPECT_FALSE(visible("Tick"));
    EXPECT_TRUE(visible("Choice"));
    EXPECT_TRUE(visible("PageText"));
}

TEST_F(FormsTest, LocksFollowTheParentsEdgesBeforeTheResizedHandler)
{
    // The window grows by 50x30. L T R controls widen by 50, T R controls move right by 50, and R
    // B moves right and down, all relative to their parent's edges. OkButton moves from 130 to 180
    // because its box widened, and Mode 0 moves from 250 to 300 with its box. Tick has no locks
    // and stays put.
    window->resize(450, 330);
    // One resize runs Event_Resized once, after the locks have moved the controls.
    EXPECT_EQ(window->resized, 1);
    const struct {
        QString name;
        int index;
        QRect rect;
    } cases[] = {
        {"Caption", kNoIndex, {10, 10, 150, 30}},     // L T: stays
        {"GroupBoxx", 2, {20, 40, 250, 100}},         // L T R: widens
        {"OkButton", kNoIndex, {180, 60, 80, 20}},    // T R inside the widened box: moves with its right edge
        {"Field", kNoIndex, {30, 90, 200, 22}},       // L T R inside the box: widens with it
        {"GroupBoxx", 5, {290, 40, 140, 100}},        // T R: moves
        {"Mode", 0, {300, 60, 100, 20}},              // L T inside a moved box: moves with the box
        {"TabPanel1", kNoIndex, {10, 150, 430, 100}}, // L T R: keeps its height
        {"Tick", kNoIndex, {20, 190, 100, 20}},
        {"CancelButton", kNoIndex, {350, 300, 80, 20}}, // R B
        {"Swatch", kNoIndex, {20, 300, 30, 20}},        // L B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(c.index));
        EXPECT_EQ(WindowRect(c.name, c.index), c.rect);
    }
    // A control that code has moved keeps its new place and follows from there.
    window->get<QPushButton>("CancelButton")->move(10, 10);
    window->resize(440, 330);
    EXPECT_EQ(WindowRect("CancelButton"), QRect(0, 10, 80, 20));
    EXPECT_EQ(window->resized, 2);
}

TEST_F(FormsTest, ACanvasDrawsWhatItsPaintHandlerDrawsAndClaimsPressesItsMouseDownClaims)
{
    auto* canvas = window->get<Canvas>("Canvas1");
    // grab renders the canvas through Canvas1_Paint, so the green square shows in the image.
    const QImage shot = canvas->grab().toImage();
    EXPECT_EQ(test::PixelAt(shot, 2, 2), 0x00FF00u);

    window->log.clear();
    // The first press is claimed, so MouseDown and MouseUp are both logged with canvas coordinates
    // 5,6. The second is not claimed, so only its MouseDown appears.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(5, 6));
    window->claimMouse = false;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_EQ(window->log, (QStringList{"Canvas1_MouseDown 5,6", "Canvas1_MouseUp 5,6", "Canvas1_MouseDown 7,8"}));
}

TEST_F(FormsTest, DropsAreAcceptedAtOnceAndHandledRightAfterTheDropEvent)
{
    auto* swatch = window->get<Rectangle>("Swatch");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/folder")});
    // A drag that carries file URLs is accepted on entering.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(swatch, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    window->log.clear();
    QCoreApplication::sendEvent(swatch, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The handler runs later, from the event queue, with the local paths joined by commas.
    // processEvents delivers it.
    EXPECT_TRUE(window->log.isEmpty()); // not inside the drop event
    QCoreApplication::processEvents();
    EXPECT_EQ(window->log, QStringList{"Swatch_DropObject /tmp/a.jpg,/tmp/folder"});
}

TEST_F(FormsTest, TimersAreControlsWithAnActionEvent)
{
    auto* timer = window->get<QTimer>("Timer1");
    EXPECT_FALSE(timer->isActive()); // mode 0: off
    timer->setSingleShot(true);
    // period 1 and single-shot give one Action as soon as the timer fires.
    timer->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->log.contains("Timer1_Action"); }));
}

TEST_F(FormsTest, ErrorsInHandlersGoToTheUnhandledErrorPath)
{
    QStringList reported;
    // The test handler rethrows the exception only to read its message. The returned previous
    // handler is restored once the clicks are done.
    auto previous = SetUnhandledErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            reported << ex.what();
        }
    });
    window->throwOnTick = true;
    // Unchecking Tick raises Tick_Action, which throws "boom". The error goes to the handler once,
    // and the OK click after it is still handled.
    window->get<QCheckBox>("Tick")->setChecked(false);
    QTest::mouseClick(window->get<QPushButton>("OkButton"), Qt::LeftButton);
    SetUnhandledErrorHandler(previous);
    EXPECT_EQ(reported, QStringList{"boom"});
    EXPECT_TRUE(window->log.contains("OkButton_Action")); // the window goes on
}

TEST_F(FormsTest, TheDumpTellsEveryControl)
{
    const std::vector<ControlInfo> dump = window->Dump();
    // Dump has one entry for each table row, timer included, in table order. The geometry is in
    // window coordinates: OkButton is at 130,60 although its parent is at 20,40.
    ASSERT_EQ(dump.size(), TestForm().controls.size());
    const ControlInfo& ok = dump[5];
    EXPECT_EQ(ok.name, "OkButton");
    EXPECT_EQ(ok.kind, "PushButton");
    EXPECT_EQ(ok.geometry, QRect(130, 60, 80, 20));
    EXPECT_TRUE(ok.visible);
    EXPECT_TRUE(ok.enabled);
    // Each line gives the name, kind, position, size, visibility and state, then the stored texts
    // with the carriage return written as \r. A tab panel's text joins its tab titles with " | ".
    EXPECT_TRUE(window->DumpText().startsWith(
        "Caption Label 10,10 150x30 visible enabled text=\"Line one\\rLine two\" help=\"Drop a photo here\\r\"\n"))
        << window->DumpText().toStdString();
    EXPECT_TRUE(window->DumpText().contains("TabPanel1 TabPanel 10,150 380x100 visible enabled text=\"One | Two\""));
}

TEST(FormsWindow, ShowModalReturnsWhenTheWindowClosesOrHidesItself)
{
    // Runs the same flow twice. OK either closes the window or hides it, and ShowModal must return
    // both times.
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "close" : "hide");
        // Instance builds the window when none exists.
        const QPointer<TestWindow> window(&Instance<TestWindow>());
        window->closeOnOk = close;
        window->hideOnOk = !close;
        // Queued with 0 delay, so the click happens inside ShowModal's wait.
        QTimer::singleShot(0, window, [window] { window->get<QPushButton>("OkButton")->click(); });
        window->ShowModal();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->log.contains("OkButton_Action"));
        EXPECT_FALSE(window->isVisible());
        if (close) {
            // A closed window is gone; the next request builds a new one from the form.
            EXPECT_EQ(Existing<TestWindow>(), nullptr);
            // The QPointer becomes null only once the deferred delete has run.
            FlushDeletes();
            EXPECT_TRUE(window.isNull());
            // The new window is built from the table, so the field shows "start" again.
            EXPECT_EQ(Instance<TestWindow>().get<QLineEdit>("Field")->text(), "start");
        } else {
            // A hidden one is returned as it is, and a document window shown modally once goes
            // back to being one.
            EXPECT_EQ(window->windowModality(), Qt::NonModal);
            window->get<QLineEdit>("Field")->setText("kept");
            EXPECT_EQ(&Instance<TestWindow>(), window.data());
            // Instance returns the hidden window with the field's changed text.
            EXPECT_EQ(Instance<TestWindow>().get<QLineEdit>("Field")->text(), "kept");
            window->close();
            FlushDeletes();
        }
    }
}

// Counts the times a widget is hidden.
class HideCounter : public QObject
{
  public:
    // Installed at construction. The filter counts Hide events and returns false, so every event
    // still reaches the widget.
    explicit HideCounter(QWidget* widget) { widget->installEventFilter(this); }
    int hides = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// A window manager may lose a window hidden and shown again at once: the modal wait never does it.
TEST(FormsWindow, AWindowShownModallyIsNeverHiddenAndShownAgainToChangeItsModality)
{
    struct Seen {
        Qt::WindowModality modality = Qt::NonModal;
        // Starts at -1, so a test can see whether the timer ever recorded the count.
        int hides = -1;
        bool blocksOthers = false;
    };
    auto showModalAndClose = [](TestWindow* window, HideCounter& counter, bool hideOnOk) {
        Seen seen;
        window->closeOnOk = !hideOnOk;
        window->hideOnOk = hideOnOk;
        // Records modality, the hide count and whether this is the active modal widget from inside
        // the wait, before OK ends it. The references stay valid because ShowModal returns before
        // showModalAndClose does.
        QTimer::singleShot(0, window, [&seen, &counter, window] {
            seen = {window->windowModality(), counter.hides, QApplication::activeModalWidget() == window};
            window->get<QPushButton>("OkButton")->click();
        });
        EXPECT_TRUE(window->ShowModal());
        return seen;
    };
    {
        SCOPED_TRACE("asked for as modal: modal from its first show");
        // Showing::Modal makes the window application-modal from its first show, so ShowModal
        // finds nothing to change.
        TestWindow& window = Instance<TestWindow>(nullptr, Showing::Modal);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
        HideCounter counter(&window);
        const Seen seen = showModalAndClose(&window, counter, false);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(seen.hides, 0);
        EXPECT_TRUE(seen.blocksOthers);
        // IsClosed is already true before the deferred delete destroys the window.
        EXPECT_TRUE(window.IsClosed());
        FlushDeletes();
    }
    {
        SCOPED_TRACE("on the screen without modality: kept as it is and waited for");
        // A window already on the screen without modality stays non-modal and blocks nothing, yet
        // ShowModal still waits until it closes.
        TestWindow& window = Instance<TestWindow>();
        HideCounter counter(&window);
        const Seen seen = showModalAndClose(&window, counter, false);
        EXPECT_EQ(seen.modality, Qt::NonModal);
        EXPECT_EQ(seen.hides, 0);
        EXPECT_FALSE(seen.blocksOthers);
        FlushDeletes();
    }
    {
        SCOPED_TRACE("not on the screen: takes modality as it shows, and leaves it once hidden");
        TestWindow& window = Instance<TestWindow>();
        // Hidden first, so ShowModal shows it itself with application modality. Once OK hides it,
        // its modality goes back to NonModal.
        window.hide();
        HideCounter counter(&window);
        const Seen seen = showModalAndClose(&window, counter, true);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_EQ(seen.hides, 0);
        EXPECT_TRUE(seen.blocksOthers);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowModality(), Qt::NonModal);
        window.close();
        FlushDeletes();
    }
    {
        SCOPED_TRACE("a modeless window on the screen asked for as modal is built anew");
        const QPointer<TestWindow> modeless(&Instance<TestWindow>());
        // ModalInstance does not reuse the modeless window on the screen. That one is closed or
        // already deleted, a modal one is built, and a second call returns that same modal window.
        TestWindow& modal = ModalInstance<TestWindow>();
        EXPECT_NE(&modal, modeless.data());
        EXPECT_TRUE(modeless.isNull() || modeless->IsClosed());
        EXPECT_EQ(modal.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(&ModalInstance<TestWindow>(), &modal);
        modal.close();
        FlushDeletes();
    }
}

// A window Qt believes shown that the screen never exposes: nobody could close it, so the modal
// call does not wait for ever but gives it up as cancelled and says so.
TEST(FormsWindow, AModalWindowTheScreenNeverShowsIsClosedAsCancelledAndToldOnStandardError)
{
    // A short limit keeps the test fast. WA_DontShowOnScreen makes Qt count the window as visible
    // while the screen never exposes it.
    SetExposeLimit(std::chrono::milliseconds(200));
    {
        const QPointer<TestWindow> window = new TestWindow;
        window->setAttribute(Qt::WA_DontShowOnScreen);
        // SetModal before Build, so the window is modal from its first show.
        window->SetModal();
        window->Build();
        ASSERT_TRUE(window->isVisible());
        test::StderrCapture err;
        // Once the limit passes, ShowModal returns false, closes the window so that Event_Close
        // runs, and writes the limit in seconds to standard error.
        EXPECT_FALSE(window->ShowModal());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->IsClosed());
        EXPECT_TRUE(window->log.contains("Event_Close"));
        EXPECT_EQ(err.Text(), "The window \"Form Test\" did not appear on the screen within 0.2 seconds; it was "
                              "closed as if cancelled.\n");
        FlushDeletes();
    }
    {
        QDialog dialog;
        dialog.setWindowTitle("Question");
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        test::StderrCapture err;
        // RunModal treats a plain QDialog the same way: Rejected, hidden, and no modal widget left
        // behind.
        EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(err.Text().startsWith("The window \"Question\" did not appear"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // A limit of 0 brings back the default of 5000 ms.
    SetExposeLimit(std::chrono::milliseconds(0));
    EXPECT_EQ(ExposeLimit(), std::chrono::milliseconds(5000));
}

TEST(FormsWindow, ADialogRunsModallyUntilItIsAnsweredOrHidden)
{
    struct Case {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    };
    // A dialog that is only hidden still ends the wait, and counts as rejected.
    const Case cases[] = {
        {"accepted", [](QDialog& d) { d.accept(); }, QDialog::Accepted},
        {"rejected", [](QDialog& d) { d.reject(); }, QDialog::Rejected},
        {"hidden", [](QDialog& d) { d.hide(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        bool modalWhileAsked = false;
        // Runs inside RunModal's wait. It checks the dialog is shown and is the active modal
        // widget before answering.
        QTimer::singleShot(0, &dialog, [&] {
            modalWhileAsked = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            c.answer(dialog);
        });
        EXPECT_EQ(RunModal(dialog), c.result);
        EXPECT_TRUE(modalWhileAsked);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// A window over any table and any handlers, for the failures of the build.
class TableWindow : public Window
{
  public:
    // Handlers returns the given list unchanged, so the build's own checks decide whether a table
    // is accepted.
    TableWindow(const FormDef& form, std::vector<Binding> handlers) : Window(form), m_handlers(std::move(handlers)) {}

  protected:
    std::vector<Binding> Handlers() override { return m_handlers; }
    void Event_Resized() override { ++resized; }

  public:
    int resized = 0;

  private:
    std::vector<Binding> m_handlers;
};

TEST(FormsBuild, AnOwnedSheetIsModalToItsOwnersWindowAndAPlainBoxHasNoFrame)
{
    static const FormDef sheet{.window = {.title = "Sheet", .width = 200, .height = 80, .frame = Frame::Sheet}};
    static const FormDef box{.window = {.title = "Box", .width = 200, .height = 80, .frame = Frame::PlainBox}};
    QWidget owner;
    auto* button = new QPushButton(&owner);
    owner.show();
    // An owned sheet is modal only to its owner's window. A sheet without an owner, and a plain
    // box either way, are application-modal. A plain box has no frame and no title bar.
    const struct {
        const FormDef* form;
        QWidget* owner;
        Qt::WindowModality modality;
        bool frameless;
    } cases[] = {
        {&sheet, button, Qt::WindowModal, false},
        {&sheet, nullptr, Qt::ApplicationModal, false},
        {&box, button, Qt::ApplicationModal, true},
        {&box, nullptr, Qt::ApplicationModal, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form->window.title.toStdString() + (c.owner ? " owned" : ""));
        QPointer<TableWindow> window = new TableWindow(*c.form, {});
        // The owner passed is a button, but the parent becomes that button's window.
        window->SetOwner(c.owner);
        window->Build();
        EXPECT_TRUE(window->isWindow());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowModality(), c.modality);
        // An owned window belongs to its owner's window, not to the control that asked.
        EXPECT_EQ(window->parentWidget(), c.owner ? &owner : nullptr);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowTitleHint), !c.frameless);
        // Changing the owner after building throws.
        EXPECT_THROW(window->SetOwner(&owner), FormError);
        window->close();
        FlushDeletes();
        EXPECT_TRUE(window.isNull());
    }
    EXPECT_TRUE(owner.isVisible());
}

TEST(FormsBuild, MistakesInATableFailTheBuild)
{
    const PlainHandler nothing = [](const Control&) {};
    const ControlDef button{
        .kind = Kind::PushButton, .name = "Go", .width = 10, .height = 10, .events = {Event::Action}};
    const ControlDef box{.kind = Kind::GroupBox, .name = "Box", .width = 50, .height = 50};
    const struct {
        const char* what;
        FormDef form;
        std::vector<Binding> handlers;
        // Each table holds one mistake, and says holds a fragment the error text must contain.
        const char* says;
    } cases[] = {
        {"handler missing", {.controls = {button}}, {}, "no handler Go_Action"},
        {"handler unused", {.controls = {box}}, {{"Box_Action", nothing}}, "Box_Action: no control"},
        {"wrong parameters", {.controls = {button}}, {{"Go_Action", KeyHandler()}}, "wrong parameters"},
        {"event the kind lacks",
         {.controls = {{.kind = Kind::Label, .name = "L", .events = {Event::Action}}}},
         {{"L_Action", nothing}},
         "has no Action event"},
        {"parent made later", {.controls = {{.name = "L", .parent = In("Box")}, box}}, {}, "not made before"},
        {"page outside the panel",
         {.controls = {{.kind = Kind::TabPanel, .name = "T", .tabs = {"a"}}, {.name = "L", .parent = Page("T", 2)}}},
         {},
         "has no page 2"},
        {"made twice", {.controls = {box, box}}, {}, "made twice"},
        {"name and array at once",
         {.controls = {box, {.kind = Kind::GroupBox, .name = "Box", .index = 1}}},
         {},
         "both a control and a control array"},
        {"parent holds nothing", {.controls = {{.name = "L"}, {.name = "M", .parent = In("L")}}}, {}, "cannot hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* window = new TableWindow(c.form, c.handlers);
        try {
            window->Build();
            ADD_FAILURE() << "built";
        } catch (const FormError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Discard gets rid of a window whose build failed. The deferred deletes are flushed once,
        // after the loop.
        window->Discard();
    }
    FlushDeletes();
}

TEST(FormsBuild, TheFirstResizeComesWithShowingAndIsNotPassedOn)
{
    static const FormDef form{.window = {.title = "Hidden", .width = 120, .height = 80, .visible = false},
                              .controls = {{.kind = Kind::PushButton,
                                            .name = "Edge",
                                            .left = 100,
                                            .top = 10,
                                            .width = 10,
                                            .height = 10,
                                            .locks = "T R"}}};
    auto* window = new TableWindow(form, {});
    window->Build();
    EXPECT_FALSE(window->isVisible());
    // A resize before the first show waits for it. The locks then move Edge by 30, from 100 to
    // 130, and Event_Resized is not called.
    window->resize(150, 80); // before the window shows: the resize waits for the showing
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->get<QPushButton>("Edge")->geometry(), QRect(130, 10, 10, 10));
    EXPECT_EQ(window->resized, 0);
    // After showing, the next resize is passed on: width 150 to 160 moves Edge from 130 to 140 and
    // calls the handler once.
    window->resize(160, 90);
    EXPECT_EQ(window->get<QPushButton>("Edge")->geometry(), QRect(140, 10, 10, 10));
    EXPECT_EQ(window->resized, 1);
    window->close();
    FlushDeletes();
}

TEST(FormsBuild, ListsButtonsAndMenusBehaveAsTheirKinds)
{
    static const FormDef form{.window = {.title = "Kinds", .width = 300, .height = 200},
                              .controls = {
                                  {.kind = Kind::ListBox,
                                   .name = "List",
                                   .width = 200,
                                   .height = 120,
                                   .rows = {"a\t1", "b\t2"},
                                   .headings = {"Name", "Value"},
                                   .events = {Event::CellClick}},
                                  {.kind = Kind::BevelButton,
                                   .name = "Sticky",
                                   .left = 210,
                                   .width = 40,
                                   .height = 20,
                                   .text = "S",
                                   .buttonType = ButtonType::Sticky},
                                  {.kind = Kind::BevelButton,
                                   .name = "Toggle",
                                   .left = 210,
                                   .top = 30,
                                   .width = 40,
                                   .height = 20,
                                   .text = "T",
                                   .buttonType = ButtonType::Toggle},
                                  {.kind = Kind::PopupMenu,
                                   .name = "Fonts",
                                   .top = 150,
                                   .width = 100,
                                   .height = 22,
                                   .events = {Event::Change}},
                              }};
    QStringList log;
    auto* window =
        new TableWindow(form, {{"List_CellClick", CellHandler([&](const Control&, int row, int column, int, int) {
                                    log << QStringLiteral("cell %1,%2").arg(row).arg(column);
                                    return true; // handled: the row is not selected
                                })},
                               {"Fonts_Change", PlainHandler([&](const Control&) { log << "change"; })}});
    window->Build();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto* list = window->get<QTreeWidget>("List");
    // Each row string is split at tabs into columns, and the headings fill the header.
    EXPECT_EQ(list->headerItem()->text(1), "Value");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "2");
    EXPECT_EQ(list->currentItem(), nullptr);
    const QRect row1 = list->visualItemRect(list->topLevelItem(1));
    // Clicks 5 pixels into column 1 of row 1, which gives the logged "cell 1,1".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->columnViewportPosition(1) + 5, row1.center().y()));
    EXPECT_EQ(list->currentItem(), nullptr);

    // Each button gets two clicks. A Sticky button stays checked after the second; a Toggle button
    // is unchecked again.
    for (const char* name : {"Sticky", "Toggle"}) {
        QTest::mouseClick(window->get<BevelButton>(name), Qt::LeftButton);
        QTest::mouseClick(window->get<BevelButton>(name), Qt::LeftButton);
    }
    EXPECT_TRUE(window->get<BevelButton>("Sticky")->isChecked());
    EXPECT_FALSE(window->get<BevelButton>("Toggle")->isChecked());

    // Rows added in code leave a menu without a choice, as an empty menu was.
    auto* fonts = window->get<QComboBox>("Fonts");
    // AddRow leaves no current row, so only the later setCurrentIndex raises Fonts_Change.
    AddRow(fonts, "Arial");
    EXPECT_EQ(fonts->currentIndex(), -1);
    fonts->setCurrentIndex(0);
    EXPECT_EQ(log, (QStringList{"cell 1,1", "change"}));
    window->close();
    FlushDeletes();
}

TEST(FormsBuild, AMenuBarSitsAboveTheContentArea)
{
    static const FormDef form{.window = {.title = "Menu", .width = 200, .height = 100, .resizable = false},
                              .controls = {}};
    auto* window = new TableWindow(form, {});
    window->Build();
    auto* bar = new QMenuBar;
    bar->addMenu("File");
    window->SetMenuBar(bar);
    const int barHeight = bar->sizeHint().height();
    // Setting the menu bar adds its height to the window, keeping the content area at the table's
    // 200x100 below the bar.
    EXPECT_EQ(window->size(), QSize(200, 100 + barHeight));
    EXPECT_EQ(window->Content()->geometry(), QRect(0, barHeight, 200, 100));
    window->close();
    FlushDeletes();
}

TEST(FormsBuild, AnInitialRowTheMenuLacksIsNotAppliedAndABlankCaptionLeavesTheIconAlone)
{
    static const FormDef form{
        .window = {.title = "Rows", .width = 300, .height = 100},
        .controls = {
            {.kind = Kind::PopupMenu, .name = "Frames", .width = 100, .height = 20, .rows = {"None"}, .listIndex = 2},
            {.kind = Kind::PopupMenu, .name = "Fonts", .top = 30, .width = 100, .height = 20, .listIndex = 1},
            {.kind = Kind::PopupMenu, .name = "Sizes", .top = 60, .width = 100, .height = 20, .rows = {"2", "4"},
             .listIndex = 1},
            {.kind = Kind::BevelButton, .name = "Save", .left = 150, .width = 37, .height = 37, .text = " ",
             .picture = [] { return test::SolidPicture(32, 32, 0xFF0000); }},
        }};
    auto* window = new TableWindow(form, {});
    window->Build();
    // Frames has one row, so listIndex 2 is not applied and the combo box stays on its row 0.
    // Fonts has no rows, so none is chosen. Sizes has row 1, so it is applied.
    EXPECT_EQ(window->get<QComboBox>("Frames")->currentIndex(), 0);
    EXPECT_EQ(window->get<QComboBox>("Fonts")->currentIndex(), -1);
    EXPECT_EQ(window->get<QComboBox>("Sizes")->currentIndex(), 1);
    auto* save = window->get<BevelButton>("Save");
    // The blank caption is kept as text, but the button shows only its picture.
    EXPECT_EQ(save->text(), " ");
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonIconOnly);
    window->close();
    FlushDeletes();
}

TEST(FormsBuild, RadioButtonsInsideAGroupBoxFormAGroupOfTheirOwn)
{
    static const FormDef form{
        .window = {.title = "Radios", .width = 300, .height = 200},
        .controls = {
            {.kind = Kind::RadioButton, .name = "Outer1", .width = 80, .height = 20, .checked = true},
            {.kind = Kind::RadioButton, .name = "Outer2", .top = 30, .width = 80, .height = 20},
            {.kind = Kind::GroupBox, .name = "Box", .left = 100, .width = 150, .height = 100},
            {.kind = Kind::RadioButton, .name = "Inner1", .parent = In("Box"), .left = 110, .top = 20, .width = 80,
             .height = 20, .checked = true},
            {.kind = Kind::RadioButton, .name = "Inner2", .parent = In("Box"), .left = 110, .top = 50, .width = 80,
             .height = 20},
        }};
    auto* window = new TableWindow(form, {});
    window->Build();
    // The outer radios on the content and the inner ones in Box form two groups. Clicking in one
    // group leaves the other group's checked button alone.
    EXPECT_TRUE(window->get<QRadioButton>("Outer1")->isChecked());
    EXPECT_TRUE(window->get<QRadioButton>("Inner1")->isChecked());
    window->get<QRadioButton>("Outer2")->click();
    EXPECT_FALSE(window->get<QRadioButton>("Outer1")->isChecked());
    EXPECT_TRUE(window->get<QRadioButton>("Inner1")->isChecked());
    window->get<QRadioButton>("Inner2")->click();
    EXPECT_TRUE(window->get<QRadioButton>("Outer2")->isChecked());
    EXPECT_FALSE(window->get<QRadioButton>("Inner1")->isChecked());
    window->close();
    FlushDeletes();
}

TEST(FormsBuild, LostFocusIsTheFocusLeavingForAnotherControlOnly)
{
    static const FormDef form{.window = {.title = "Focus", .width = 200, .height = 100},
                              .controls = {{.kind = Kind::TextField,
                                            .name = "Field",
                                            .width = 100,
                                            .height = 22,
                                            .events = {Event::LostFocus}}}};
    int lost = 0;
    auto* window = new TableWindow(form, {{"Field_LostFocus", PlainHandler([&](const Control&) { ++lost; })}});
    window->Build();
    auto* field = window->get<QLineEdit>("Field");
    // Focus that leaves through window activation, a popup or another reason does not count as
    // lost. Tab, Backtab and mouse focus changes each do, which gives three calls.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(field, &out);
    }
    EXPECT_EQ(lost, 0);
    for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::MouseFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(field, &out);
    }
    EXPECT_EQ(lost, 3);

    // Return and the keypad's Enter are told apart.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // Both events carry "\r", but the keypad modifier on Enter makes KeyText return "\x03".
    EXPECT_EQ(KeyText(&enter), "\x03");
    EXPECT_EQ(KeyText(&ret), "\r");
    window->close();
    FlushDeletes();
}

} // namespace
