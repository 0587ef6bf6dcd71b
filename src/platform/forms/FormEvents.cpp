// Events and drops: the table's handlers bound to the controls' signals and events by the
// Control_Event naming rule, the window's own events, and files dropped on a control or the window.
#include "platform/forms/FormsImpl.h"
#include "platform/forms/ScreenPlacement.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <map>
#include <set>

namespace Forms
{
namespace
{

// Collects the local file paths among the dragged URLs and skips any other URL, so a drag holding
// only web links yields an empty list; a null mime object also yields an empty list. Every drag
// and drop path in this file accepts only when this list is non-empty.
QStringList LocalPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// True only for focus moves the user makes toward another control (Tab, Backtab, a click or a
// shortcut); every other reason, such as window activation or a move made by code, gives false.
bool LeavesForAnotherControl(const QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

// Callers pass only mouse press, double-click, move and release events, which makes the cast
// valid; the point is in the coordinates of the object that received the event.
QPoint EventPoint(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->position().toPoint();
}

} // namespace

// Maps the watched object to its control so that Filter can find the control, and routes the
// object's events through the window's eventFilter.
void Window::Impl::Watch(QObject* object, Control* c)
{
    watched[object] = c;
    object->installEventFilter(q);
}

// Always throws, so code after a call to it in Bind never runs for that event; the message reads,
// for example, "Box(2): a Label has no Action event".
void Window::Impl::NoSuchEvent(const Control& c, Event event) const
{
    throw FormError(
        (c.Label() + ": a " + KindName(c.kind) + " has no " + EventName(event) + " event").toStdString());
}

// Action, Change, TextChange and ValueChanged are tied to Qt signals, Open is only stored, Paint
// goes to the canvas, and every other event is stored in the control's Bound entry and delivered
// through the event filter. An event the control's object cannot raise throws through NoSuchEvent.
void Window::Impl::Bind(Control* c, Event event, const Handler& handler, const QString& name)
{
    QObject* object = c->object;
    QWidget* widget = c->widget();
    // Creates the control's Bound entry on first use; Filter reads the same entry later.
    Bound& b = bound[c];
    const Control& cc = *c;
    if (event == Event::Action || event == Event::Change || event == Event::TextChange ||
        event == Event::ValueChanged) {
        const PlainHandler& h = Expect<PlainHandler>(handler, *c, event, name);
        // The lambda holds the control by reference, so the Control must outlive every connection
        // made from it.
        auto call = [h, &cc] { h(cc); };
        switch (event) {
        case Event::Action:
            // A check box reports both checking and unchecking. A radio button reports only
            // turning on, so a click that moves the choice does not also fire for the button
            // turned off. Push and bevel buttons report clicks, and a timer reports each timeout.
            if (c->kind == Kind::CheckBox)
                Connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::toggled, call);
            else if (auto* radio = qobject_cast<QRadioButton*>(object))
                connections.push_back(QObject::connect(radio, &QAbstractButton::toggled, q, [call](bool on) {
                    if (on)
                        Guarded(call);
                }));
            else if (c->kind == Kind::PushButton || c->kind == Kind::BevelButton)
                Connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, call);
            else if (auto* timer = qobject_cast<QTimer*>(object))
                Connect(timer, &QTimer::timeout, call);
            else
                NoSuchEvent(*c, event);
            return;
        case Event::Change:
            // A combo box counts here only when its kind is PopupMenu; any other combo box falls
            // through to the next checks and, failing them, to NoSuchEvent.
            if (auto* menu = qobject_cast<QComboBox*>(object); menu && c->kind == Kind::PopupMenu)
                Connect(menu, &QComboBox::currentIndexChanged, call);
            else if (auto* list = qobject_cast<QTreeWidget*>(object))
                Connect(list, &QTreeWidget::itemSelectionChanged, call);
            else if (auto* tabs = qobject_cast<TabPanel*>(object))
                Connect(tabs, &TabPanel::ValueChanged, call);
            else if (auto* pages = qobject_cast<QStackedWidget*>(object))
                Connect(pages, &QStackedWidget::currentChanged, call);
            else
                NoSuchEvent(*c, event);
            return;
        case Event::TextChange:
            if (auto* field = qobject_cast<QLineEdit*>(object))
                Connect(field, &QLineEdit::textChanged, call);
            else if (auto* area = qobject_cast<QTextEdit*>(object))
                Connect(area, &QTextEdit::textChanged, call);
            else
                NoSuchEvent(*c, event);
            return;
        default:
            if (auto* slider = qobject_cast<QAbstractSlider*>(object))
                Connect(slider, &QAbstractSlider::valueChanged, call);
            else if (auto* bar = qobject_cast<QProgressBar*>(object))
                Connect(bar, &QProgressBar::valueChanged, call);
            else
                NoSuchEvent(*c, event);
            return;
        }
    }
    // Open gets no signal or event filter; the stored handler is only kept in the Bound entry.
    if (event == Event::Open) {
        b.open = Expect<PlainHandler>(handler, *c, event, name);
        return;
    }
    // Every event below is taken from widget events, so an object with no widget, such as a timer,
    // cannot raise them.
    if (!widget)
        NoSuchEvent(*c, event);
    // Scroll areas take their mouse presses on the viewport.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget);
    switch (event) {
    case Event::GotFocus:
        b.gotFocus = Expect<PlainHandler>(handler, *c, event, name);
        break;
    case Event::LostFocus:
        b.lostFocus = Expect<PlainHandler>(handler, *c, event, name);
        break;
    case Event::MouseEnter:
        b.mouseEnter = Expect<PlainHandler>(handler, *c, event, name);
        break;
    case Event::MouseExit:
        b.mouseExit = Expect<PlainHandler>(handler, *c, event, name);
        break;
    case Event::KeyDown:
        b.keyDown = Expect<KeyHandler>(handler, *c, event, name);
        break;
    case Event::MouseDown:
        b.mouseDown = Expect<MouseDownHandler>(handler, *c, event, name);
        break;
    case Event::MouseDrag:
        b.mouseDrag = Expect<MouseHandler>(handler, *c, event, name);
        break;
    case Event::MouseUp:
        b.mouseUp = Expect<MouseHandler>(handler, *c, event, name);
        break;
    // Without setAcceptDrops the widget would never receive the DragEnter and Drop events that
    // Filter turns into this handler.
    case Event::DropObject:
        b.drop = Expect<DropHandler>(handler, *c, event, name);
        widget->setAcceptDrops(true);
        break;
    // CellClick is worked out from list rows and columns, so only a ListBox can raise it.
    case Event::CellClick:
        if (c->kind != Kind::ListBox)
            NoSuchEvent(*c, event);
        b.cellClick = Expect<CellHandler>(handler, *c, event, name);
        break;
    // Paint bypasses the event filter: the canvas calls the handler itself, so the case returns
    // before Watch.
    case Event::Paint: {
        auto* canvas = qobject_cast<Canvas*>(widget);
        if (!canvas)
            NoSuchEvent(*c, event);
        const PaintHandler h = Expect<PaintHandler>(handler, *c, event, name);
        canvas->SetPaintHandler([h, &cc](Graphics& g, const QRect& area) { Guarded([&] { h(cc, g, area); }); });
        return;
    }
    default:
        break;
    }
    // The viewport is watched as well because presses inside a scroll area arrive there; Filter
    // maps viewport points back to the control's coordinates.
    Watch(widget, c);
    if (scrollArea)
        Watch(scrollArea->viewport(), c);
}

// Checks that the handler table and the form agree before anything is bound. Each name must be
// unique, each event a control declares needs a handler named Control_Event (control "Name" with
// TextChange looks for "Name_TextChange"), and each handler must be used by at least one control.
// The name is built from the control's name without its index, so controls that share a name use
// the same entry.
void Window::Impl::BindAll(const std::vector<Binding>& handlers)
{
    std::map<QString, const Handler*> table;
    for (const Binding& binding : handlers) {
        // A name given twice throws before any control is bound.
        if (!table.emplace(binding.name, &binding.handler).second)
            throw FormError((binding.name + ": given twice").toStdString());
    }
    std::set<QString> used;
    for (const auto& c : controls) {
        for (Event event : c->def->events) {
            const QString name = c->name + QLatin1Char('_') + EventName(event);
            auto it = table.find(name);
            if (it == table.end())
                throw FormError((c->Label() + ": no handler " + name).toStdString());
            used.insert(name);
            Bind(c.get(), event, *it->second, name);
        }
    }
    // Runs after every control is bound, so a leftover handler throws only after the earlier binds
    // have been made.
    for (const auto& [name, handler] : table) {
        if (!used.count(name))
            throw FormError((name + ": no control of the form raises this event").toStdString());
    }
}

// A press is consumed only when Event_MouseDown returns true. The matching release is passed to
// Event_MouseUp and consumed only if that press was claimed, and the claim is cleared first so
// that a later unclaimed press does not inherit it.
bool Window::Impl::WindowMouse(QMouseEvent* event, bool press)
{
    const QPoint p = event->position().toPoint();
    if (press) {
        windowMouseClaimed = Guarded([&] { return q->Event_MouseDown(p.x(), p.y()); });
        return windowMouseClaimed;
    }
    if (!windowMouseClaimed)
        return false;
    windowMouseClaimed = false;
    Guarded([&] { q->Event_MouseUp(p.x(), p.y()); });
    return true;
}

// Ends every modal event loop the window is waiting in, so code blocked on the window's modal run
// returns.
void Window::Impl::QuitModalLoops()
{
    for (QEventLoop* loop : modalLoops)
        loop->quit();
}

// Returns true when the event is consumed. Focus, enter and leave events are never consumed, and
// they are reported only for the control's own widget, not for its viewport.
bool Window::Impl::Filter(QObject* object, QEvent* event)
{
    auto it = watched.find(object);
    if (it == watched.end())
        return false;
    Control& c = *it->second;
    Bound& b = bound[&c];
    QWidget* widget = c.widget();
    // Maps a point from the viewport into the control widget's coordinates; events on the widget
    // itself are used unchanged.
    auto toControl = [&](QPoint p) {
        return object == widget ? p : static_cast<QWidget*>(object)->mapTo(widget, p);
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (b.gotFocus && object == widget)
            Guarded([&] { b.gotFocus(c); });
        return false;
    case QEvent::FocusOut:
        // The focus leaving for another control by Tab, Backtab, a click or a shortcut; a window
        // losing activation (a message box, another program) or a move made by code is no
        // LostFocus.
        if (b.lostFocus && object == widget && LeavesForAnotherControl(static_cast<QFocusEvent*>(event)))
            Guarded([&] { b.lostFocus(c); });
        return false;
    case QEvent::Enter:
        if (b.mouseEnter && object == widget)
            Guarded([&] { b.mouseEnter(c); });
        return false;
    case QEvent::Leave:
        if (b.mouseExit && object == widget)
            Guarded([&] { b.mouseExit(c); });
        return false;
    case QEvent::KeyPress:
        // The key handler's result decides whether the key press is consumed and kept from the
        // widget.
        if (b.keyDown && object == widget) {
            const QString key = KeyText(static_cast<QKeyEvent*>(event));
            return Guarded([&] { return b.keyDown(c, key); });
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint p = EventPoint(event);
        // Cell clicks come only from the viewport, where itemAt expects its points. x is measured
        // from the column's left edge and y from the row's top: a click at (130, 45) in column 1
        // starting at 100, on a row whose top is 40, gives x 30 and y 5. A handler returning false
        // lets the press fall through to MouseDown.
        if (b.cellClick && object != widget) {
            auto* list = static_cast<QTreeWidget*>(widget);
            if (QTreeWidgetItem* item = list->itemAt(p)) {
                const int column = list->columnAt(p.x());
                const QRect cell = list->visualItemRect(item);
                const int x = p.x() - list->columnViewportPosition(column);
                const int y = p.y() - cell.top();
                const int row = list->indexOfTopLevelItem(item);
                if (Guarded([&] { return b.cellClick(c, row, column, x, y); }))
                    return true;
            }
        }
        if (!b.mouseDown)
            return false;
        const QPoint at = toControl(p);
        // The MouseDown result claims the gesture: later moves go to MouseDrag and the release to
        // MouseUp only while the claim holds.
        b.claimed = Guarded([&] { return b.mouseDown(c, at.x(), at.y()); });
        return b.claimed;
    }
    case QEvent::MouseMove:
        if (b.claimed && b.mouseDrag) {
            const QPoint at = toControl(EventPoint(event));
            Guarded([&] { b.mouseDrag(c, at.x(), at.y()); });
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // The claim is cleared even with no MouseUp handler, and the release is consumed so the
        // widget never sees the end of a gesture it never saw start.
        if (b.claimed) {
            b.claimed = false;
            const QPoint at = toControl(EventPoint(event));
            if (b.mouseUp)
                Guarded([&] { b.mouseUp(c, at.x(), at.y()); });
            return true;
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Enter and move are accepted only when the drag carries at least one local file;
        // otherwise the cursor shows the drop as refused.
        if (b.drop) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!LocalPaths(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        }
        return false;
    case QEvent::Drop:
        if (b.drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalPaths(drop->mimeData());
            if (paths.isEmpty())
                return false;
            drop->acceptProposedAction();
            // Handled after the drop has finished: a modal question inside the drop event
            // would break drag and drop on X11.
            DropHandler handler = b.drop;
            QTimer::singleShot(0, q, [handler, &c, paths] { Guarded([&] { handler(c, paths); }); });
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Event_Close runs first, then the window is marked closed and the close is always accepted, so
// the handler cannot refuse it; modal loops are quit last, so a waiting caller sees the closed
// flag.
void Window::closeEvent(QCloseEvent* event)
{
    Guarded([this] { Event_Close(); });
    d->closed = true;
    event->accept();
    d->QuitModalLoops();
}

// A hide made by code or by closing ends modal waits; a spontaneous hide from the window system,
// such as minimising, does not.
void Window::hideEvent(QHideEvent* event)
{
    // A minimised window has not hidden itself.
    if (!event->spontaneous())
        d->QuitModalLoops();
}

// The base handler runs first. The on-screen check applies only to shows made by code, not to a
// window restored by the window system.
void Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placed by the window manager, then moved in wherever that left part of it off the screen.
    if (!event->spontaneous())
        KeepOnScreenOncePlaced(this);
}

// The form's own key handler comes first; only a key it does not consume can press the default
// button (Return or keypad Enter) or the cancel button (Escape). Those are pressed only when
// enabled and visible within the window, and anything else goes to the base handler.
void Window::keyPressEvent(QKeyEvent* event)
{
    const QString key = KeyText(event);
    if (Guarded([&] { return Event_KeyDown(key); })) {
        event->accept();
        return;
    }
    QAbstractButton* button = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = d->defaultButton;
    else if (event->key() == Qt::Key_Escape)
        button = d->cancelButton;
    if (button && button->isEnabled() && button->isVisibleTo(this)) {
        button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A drag onto the window is accepted only when it carries local files; drops on watched controls
// with a DropObject handler are handled in Filter instead.
void Window::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Window::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Handled after the drop has finished: a modal question inside the drop event would break
    // drag and drop on X11.
    QTimer::singleShot(0, this, [this, paths] { Guarded([&] { Event_DropObject(paths); }); });
}

// Control events bound in Bind are tried first; an event they do not consume goes on to the base
// filter.
bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (d->Filter(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace Forms
