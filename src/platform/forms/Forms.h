#pragma once
// Windows built from form tables.
//
// A window is two files: its form, a data table of window properties and controls in creation
// order (XxxWindowForm.cpp), and its behaviour, a class derived from Forms::Window (XxxWindow.cpp)
// holding the event handlers. One builder (Window::Build) turns any table into Qt widgets.
//
//   // XxxWindowForm.cpp: fields in the order ControlDef declares them (C++20 designated
//   // initialisers), positions and sizes in window coordinates as the layout tables give them.
//   using namespace Forms;
//   const FormDef& XxxWindowForm()
//   {
//       static const FormDef form{
//           .window = {.title = "About Inkvane", .width = 561, .height = 296, .resizable = false},
//           .controls = {
//               {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 6, .left = 13, .top = 133,
//                .width = 520, .height = 107, .tab = 3, .text = "Image"},
//               {.kind = Kind::PushButton, .name = "OkButton", .parent = In("GroupBoxx", 6), .left = 404,
//                .top = 164, .width = 120, .height = 20, .locks = "L T R", .tab = 0, .textSize = 12,
//                .text = "OK", .helpTag = "Keep it", .events = {Event::Action}},
//           }};
//       return form;
//   }
//
//   // XxxWindow.h/.cpp
//   class XxxWindow : public Forms::Window {
//   public:
//       XxxWindow() : Forms::Window(XxxWindowForm()) {}
//   protected:
//       std::vector<Forms::Binding> Handlers() override { return {FORMS_HANDLER(OkButton_Action)}; }
//       void Event_Open() override;
//   private:
//       void OkButton_Action(const Forms::Control&) { Forms::SetText(get<QGroupBox>("GroupBoxx", 6), "Done"); }
//   };
//   Forms::Instance<XxxWindow>().ShowModal();
//
// Every event a row lists is bound to the handler named <control>_<event>; a listed event without
// its handler, or a handler that no row binds, fails the build, and so does an accessor with a
// misspelt name: the first test that opens the window finds them.
#include "platform/files/Errors.h"
#include "platform/imaging/Color.h"
#include "platform/imaging/Picture.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class Graphics;
class QComboBox;
class QKeyEvent;
class QMenuBar;

namespace Forms
{

// A failure of a form or of a lookup in it: a programming error, found by the first test.
struct FormError : RuntimeError {
    using RuntimeError::RuntimeError;
};

inline constexpr int kNoIndex = -1; // a control that is not a member of a control array

enum class Kind {
    PushButton,  // QPushButton
    BevelButton, // Forms::BevelButton (a QToolButton): push, toggle or sticky, with icon
    Label,       // QLabel, plain text
    TextField,   // QLineEdit
    TextArea,    // QTextEdit
    CheckBox,    // QCheckBox
    RadioButton, // QRadioButton; the radio buttons of one parent form one group
    PopupMenu,   // QComboBox
    ListBox,     // QTreeWidget without tree decoration: columns, optional headings
    Slider,      // QSlider
    ScrollBar,   // QScrollBar
    ProgressBar, // QProgressBar
    GroupBox,    // QGroupBox (a parent)
    TabPanel,    // Forms::TabPanel (pages are parents)
    PagePanel,   // QStackedWidget (pages are parents)
    Canvas,      // Forms::Canvas (a parent)
    ImageWell,   // QLabel showing a picture
    Rectangle,   // Forms::Rectangle
    Line,        // Forms::Line
    Separator,   // QFrame line
    Timer,       // QTimer (no widget)
    Custom,      // whatever ControlDef::create makes; a QToolBar on the window goes in its tool bar area
    StaticText = Label,
    EditField = TextField,
};
QString KindName(Kind kind);

enum class Event {
    Action,       // buttons (a check box or radio button also when code changes it), timers
    Change,       // pop-up menu, list box selection, tab/page panel page
    TextChange,   // text field, text area; also when code sets the text
    ValueChanged, // slider, scroll bar; also when code sets the value
    GotFocus,
    LostFocus, // the focus leaves for another control (Tab, Backtab, a click, a shortcut)
    KeyDown,   // bool (control, key): true consumes the key
    MouseDown, // bool (control, x, y): true claims the press, so MouseDrag and MouseUp follow
    MouseDrag, // (control, x, y)
    MouseUp,   // (control, x, y)
    MouseEnter,
    MouseExit,
    Paint,      // canvas: (control, graphics, area)
    DropObject, // (control, local paths of the dropped files and folders)
    CellClick,  // list box: bool (control, row, column, x, y): true keeps the click from selecting
    Open,       // after every control exists, before the window's Event_Open
};
QString EventName(Event event);

// The edges a control keeps its distance to when its parent is resized, written as the layout
// tables write them: "L T", "L T R B", "none".
struct Locks {
    bool left = true, top = true, right = false, bottom = false;
    constexpr Locks() = default;
    consteval Locks(const char* text) : left(false), top(false)
    {
        for (const char* p = text; *p; ++p) {
            switch (*p) {
            case 'L':
                left = true;
                break;
            case 'T':
                top = true;
                break;
            case 'R':
                right = true;
                break;
            case 'B':
                bottom = true;
                break;
            case ' ':
                break;
            default:
                if (p == text && std::char_traits<char>::compare(text, "none", 5) == 0)
                    return;
                throw "locks are written with L, T, R and B";
            }
        }
    }
};

// Where a control lies: the window, a control that holds others (group box, canvas), or a page
// (numbered from 1) of a tab panel or page panel.
struct ParentRef {
    QString name = {}; // empty: the window
    int index = kNoIndex;
    int page = 0;
};
inline ParentRef In(const QString& name, int index = kNoIndex)
{
    return {name, index, 0};
}
inline ParentRef Page(const QString& panel, int page)
{
    return {panel, kNoIndex, page};
}

enum class Align { Default, Left, Center, Right };
enum class ButtonType { Push = 0, Toggle = 1, Sticky = 2 }; // bevel buttons

// One control of a form. Only what differs from the defaults needs writing.
struct ControlDef {
    Kind kind = Kind::Label;
    QString name = {};
    int index = kNoIndex;
    ParentRef parent = {};
    int left = 0, top = 0, width = 0, height = 0; // window coordinates
    Locks locks = {};
    int tab = -1;      // focus order among the controls of the same parent; ties by creation order
    bool focus = true; // false: never takes the keyboard focus
    QString font = {}; // empty or "System": the application font; "SmallSystem": about 2 px smaller
    int textSize = 0;  // pixels; 0: the font's standard size
    bool bold = false, italic = false, underline = false;
    QString text = {};    // caption or text, kept exactly; carriage returns show as line breaks
    QString helpTag = {}; // tooltip, kept exactly
    Align align = Align::Default;
    bool multiline = false; // labels wrap
    bool readOnly = false;
    bool styled = false; // text areas: rich text
    std::optional<Color> textColor = {}, fillColor = {}, borderColor = {};
    int borderWidth = 1; // rectangles and lines
    bool visible = true, enabled = true;
    QStringList rows = {};             // pop-up menu and list box rows (list box cells split at tabs)
    QStringList headings = {};         // list box column headings (heading row shown when not empty)
    int columns = 1;                   // list box columns
    std::optional<int> listIndex = {}; // chosen row; pop-up menus default to 0, list boxes to none
    QStringList tabs = {};             // tab panel captions, one page each
    int pages = 0;                     // page panel page count
    int minimum = 0, maximum = 100, value = 0, lineStep = 1, pageStep = 20;
    bool liveScroll = true; // sliders and scroll bars report every move, not only the release
    bool checked = false;   // check box ticked, radio button chosen, bevel button down
    ButtonType buttonType = ButtonType::Push;
    bool isDefault = false;                               // Return presses it
    bool isCancel = false;                                // Escape presses it
    std::function<PicturePtr()> picture = {};             // icon of a button, backdrop of a canvas, image of a well
    int period = 0, mode = 0;                             // timers: mode 0 off, 1 single shot, 2 repeating
    std::function<QWidget*(QWidget* parent)> create = {}; // custom controls
    std::vector<Event> events = {};
};

// PlainBox: a modal box without title bar or frame buttons.
enum class Frame { Document = 0, MovableModal = 1, ModalDialog = 2, Floating = 3, PlainBox = 4, Sheet = 8 };

struct WindowDef {
    QString title = {};
    int width = 300, height = 300; // the content area
    int minWidth = 64, minHeight = 64, maxWidth = 32000, maxHeight = 32000;
    Frame frame = Frame::Document;
    int placement = 0; // 0 the system's; 1 over the active window; 2 and 3 centred on the main screen
    bool resizable = true;
    bool closeButton = true, minimizeButton = true, maximizeButton = true;
    bool visible = true; // shows itself once built
    std::optional<Color> backColor = {};
};

struct FormDef {
    WindowDef window = {};
    std::vector<ControlDef> controls = {}; // creation order: a parent before the controls inside it
};

// A built control, as handlers receive it.
struct Control {
    QString name;
    int index = kNoIndex;
    Kind kind = Kind::Label;
    QObject* object = nullptr; // the widget, or the QTimer of a timer
    const ControlDef* def = nullptr;
    const Control* parent = nullptr; // nullptr: the window
    int page = 0;

    QWidget* widget() const { return qobject_cast<QWidget*>(object); }
    template <class T> T* as() const
    {
        T* t = qobject_cast<T*>(object);
        if (!t)
            throw FormError((Label() + " is a " + KindName(kind) + ", not the kind asked for").toStdString());
        return t;
    }
    QString Label() const; // "Name" or "Name(index)"
};

using PlainHandler = std::function<void(const Control&)>;
using KeyHandler = std::function<bool(const Control&, const QString& key)>;
using MouseDownHandler = std::function<bool(const Control&, int x, int y)>;
using MouseHandler = std::function<void(const Control&, int x, int y)>;
using PaintHandler = std::function<void(const Control&, Graphics& g, const QRect& area)>;
using DropHandler = std::function<void(const Control&, const QStringList& paths)>;
using CellHandler = std::function<bool(const Control&, int row, int column, int x, int y)>;
using Handler =
    std::variant<PlainHandler, KeyHandler, MouseDownHandler, MouseHandler, PaintHandler, DropHandler, CellHandler>;

struct Binding {
    QString name = {}; // <control>_<event>
    Handler handler = {};
};

template <class W> Binding On(const char* name, W* w, void (W::*f)(const Control&))
{
    return {name, PlainHandler([w, f](const Control& c) { (w->*f)(c); })};
}
template <class W> Binding On(const char* name, W* w, bool (W::*f)(const Control&, const QString&))
{
    return {name, KeyHandler([w, f](const Control& c, const QString& k) { return (w->*f)(c, k); })};
}
template <class W> Binding On(const char* name, W* w, bool (W::*f)(const Control&, int, int))
{
    return {name, MouseDownHandler([w, f](const Control& c, int x, int y) { return (w->*f)(c, x, y); })};
}
template <class W> Binding On(const char* name, W* w, void (W::*f)(const Control&, int, int))
{
    return {name, MouseHandler([w, f](const Control& c, int x, int y) { (w->*f)(c, x, y); })};
}
template <class W> Binding On(const char* name, W* w, void (W::*f)(const Control&, Graphics&, const QRect&))
{
    return {name, PaintHandler([w, f](const Control& c, Graphics& g, const QRect& r) { (w->*f)(c, g, r); })};
}
template <class W> Binding On(const char* name, W* w, void (W::*f)(const Control&, const QStringList&))
{
    return {name, DropHandler([w, f](const Control& c, const QStringList& p) { (w->*f)(c, p); })};
}
template <class W> Binding On(const char* name, W* w, bool (W::*f)(const Control&, int, int, int, int))
{
    return {name,
            CellHandler([w, f](const Control& c, int r, int col, int x, int y) { return (w->*f)(c, r, col, x, y); })};
}

// Inside a window's Handlers(): binds the member function of that name, written once.
#define FORMS_HANDLER(fn) ::Forms::On(#fn, this, &std::remove_pointer_t<decltype(this)>::fn)

// What the introspection dump tells of one control.
struct ControlInfo {
    QString name;
    int index = kNoIndex;
    QString kind;
    QRect geometry; // window coordinates; empty for timers
    QString text;
    QString helpTag;
    bool visible = false; // would show while the window shows (page selected, parents visible)
    bool enabled = false;
};

class Window : public QWidget
{
  public:
    // The form must outlive the window (a function-local static table).
    explicit Window(const FormDef& form);
    ~Window() override;

    // Builds the form: window properties, controls in creation order, tab order, event bindings;
    // then shows the window when the form makes it visible, runs the controls' Open handlers and
    // the window's Event_Open. Failures are not caught: they go to whoever asked for the window.
    // A window closed while it is built (an Open handler let events run) is deleted only after
    // Build returns; it stays closed, and Show and ShowModal then do nothing.
    void Build();
    // The window this one belongs to, given before Build: it stays above its owner, and a sheet is
    // then modal to its owner's window only, not to the whole program.
    void SetOwner(QWidget* owner);
    // Given before Build to a window that is going to be shown modally: it is modal from its first
    // show on (a sheet with an owner to its owner's window, any other window to the whole program).
    // A window manager may lose a window hidden and shown again, so a window on the screen never
    // changes its modality.
    void SetModal();

    // The control of that name (and member index); throws FormError when there is none or when it
    // is not a T.
    template <class T> T* get(const QString& name, int index = kNoIndex) const { return control(name, index).as<T>(); }
    const Control& control(const QString& name, int index = kNoIndex) const;
    bool has(const QString& name, int index = kNoIndex) const;
    std::vector<const Control*> controls() const; // creation order

    // The area the form's coordinates refer to (below the menu bar, if any).
    QWidget* Content() const;
    void SetMenuBar(QMenuBar* bar);

    void Show();
    // Shows the window modally and returns when it closes or hides itself. A window not on the
    // screen takes modality as it shows (and leaves it again once hidden); one already shown keeps
    // the modality it has and is waited for all the same. A window that is not exposed on the
    // screen within ExposeLimit() (ModalWait.h) is closed as if cancelled, which standard error
    // tells; the call then answers false, otherwise true.
    bool ShowModal();
    bool IsClosed() const;
    // Marks a window that failed to build as closed and schedules its deletion.
    void Discard();

    std::vector<ControlInfo> Dump() const;
    QString DumpText() const; // one line per control

  protected:
    virtual std::vector<Binding> Handlers() { return {}; }
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Resized() {}
    virtual bool Event_KeyDown(const QString& key) { return false; }
    virtual bool Event_MouseDown(int x, int y) { return false; }
    virtual void Event_MouseUp(int x, int y) {}
    virtual void Event_DropObject(const QStringList& paths) {}

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Impl;
    friend struct Impl;
    std::unique_ptr<Impl> d;
};

template <class W> QPointer<W>& SharedSlot()
{
    static QPointer<W> current;
    return current;
}

// How a window asked for is going to be shown.
enum class Showing { Modeless, Modal };

// The single shared window of a class: the open (or hidden) one, or a new one built from its
// form, belonging to `owner` when one is given, and modal from its first show on when it is to be
// shown modally. A closed window is built anew on the next request.
template <class W> W& Instance(QWidget* owner = nullptr, Showing showing = Showing::Modeless)
{
    QPointer<W>& current = SharedSlot<W>();
    if (!current || current->IsClosed()) {
        W* window = new W();
        current = window;
        if (owner)
            window->SetOwner(owner);
        if (showing == Showing::Modal)
            window->SetModal();
        try {
            window->Build();
        } catch (...) {
            current = nullptr;
            window->Discard();
            throw;
        }
    }
    return *current;
}

// The shared window of a class, to be shown modally: a new one is modal from its first show on.
// One already on the screen without modality could only take it by being hidden and shown again,
// which a window manager may lose; it is closed (as its own close box would) and built anew.
template <class W> W& ModalInstance(QWidget* owner = nullptr)
{
    QPointer<W>& current = SharedSlot<W>();
    if (current && !current->IsClosed() && current->isVisible() && current->windowModality() == Qt::NonModal)
        current->close();
    return Instance<W>(owner, Showing::Modal);
}

// The shared window of a class when one is open or hidden, without building one.
template <class W> W* Existing()
{
    QPointer<W>& current = SharedSlot<W>();
    return current && !current->IsClosed() ? current.data() : nullptr;
}

// Texts as the form keeps them: exactly as given, carriage returns included. The widget shows
// them with carriage returns as line breaks.
QString DisplayText(const QString& text);
QString Text(const QObject* control);
void SetText(QObject* control, const QString& text);
QString HelpTag(const QWidget* control);
void SetHelpTag(QWidget* control, const QString& text);
// Appends a row to a pop-up menu without choosing it (an empty menu stays without a choice) and
// without a Change event, as rows added in code behave.
void AddRow(QComboBox* menu, const QString& text);

// The font of a control: "System" (or empty) is the application font, "SmallSystem" about 2 px
// smaller; sizes are pixels, 0 the font's standard size.
QFont MakeFont(const QString& name, int pixelSize, bool bold = false, bool italic = false, bool underline = false);

// The key of a key press as the handlers receive it: the typed text, or the control character of
// a special key (Return "\r", keypad Enter "\x03", Tab "\t", Escape "\x1b", arrows "\x1c" to "\x1f",
// ...).
QString KeyText(const QKeyEvent* event);

// Where an error that escapes an event handler goes (the application installs its unhandled-error
// path). The default shows the error's text through MsgBox.
using UnhandledErrorHandler = std::function<void(std::exception_ptr)>;
UnhandledErrorHandler SetUnhandledErrorHandler(UnhandledErrorHandler handler);
void ReportUnhandled(std::exception_ptr error);

} // namespace Forms
