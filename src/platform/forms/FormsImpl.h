#pragma once
// The inside of a form window, shared by the files that build it: the builder and its table walk
// (FormBuilder.cpp), the control kinds (FormKinds.cpp), the window frame with its menu bar and tool
// bar (FormBars.cpp), events and drops (FormEvents.cpp), and the window's own calls (Forms.cpp).
// Only those files include it.
#include "platform/forms/Forms.h"

#include "platform/forms/FormWidgets.h"

#include <QEventLoop>

class QButtonGroup;
#include <QHash>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTreeWidget;

namespace Forms
{

// Runs a handler; what it throws goes to the unhandled-error path and the call gives its empty result.
template <class F> auto Guarded(F&& body) -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
    if constexpr (!std::is_void_v<decltype(body())>)
        return {};
}

// Group boxes, canvases, panels and custom controls hold controls.
inline bool IsContainer(Kind kind)
{
    return kind == Kind::GroupBox || kind == Kind::Canvas || kind == Kind::TabPanel || kind == Kind::PagePanel ||
           kind == Kind::Custom;
}

// The window's content area: the surface the form's coordinates refer to.
class ContentArea : public QWidget
{
  public:
    ContentArea(Window* window, std::function<void(QSize)> resized, std::function<bool(QMouseEvent*, bool)> mouse)
        : QWidget(window), m_resized(std::move(resized)), m_mouse(std::move(mouse))
    {
    }

  protected:
    void resizeEvent(QResizeEvent* event) override { m_resized(event->size()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_mouse(event, true))
            event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_mouse(event, false))
            event->ignore();
    }

  private:
    std::function<void(QSize)> m_resized;
    std::function<bool(QMouseEvent*, bool)> m_mouse;
};

struct Window::Impl {
    // The handlers bound to one control's events.
    struct Bound {
        PlainHandler gotFocus, lostFocus, mouseEnter, mouseExit, open;
        KeyHandler keyDown;
        MouseDownHandler mouseDown;
        MouseHandler mouseDrag, mouseUp;
        DropHandler drop;
        CellHandler cellClick;
        bool claimed = false; // MouseDown returned true: drags and the release follow
    };

    Window* q;
    const FormDef& form;
    ContentArea* content = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* toolBar = nullptr;
    std::vector<std::unique_ptr<Control>> controls;
    QHash<QString, std::vector<Control*>> byName;
    std::unordered_map<const Control*, Bound> bound;
    std::unordered_map<QObject*, Control*> watched;    // objects whose events the window filters
    std::unordered_map<const Control*, QRect> logical; // geometry as the locks compute it
    std::vector<QMetaObject::Connection> connections;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    QSize contentSize;
    QPointer<QWidget> owner; // the window this one belongs to, if any
    bool modal = false;      // shown modally from its first show on
    bool built = false;
    bool closed = false;
    bool resizeSeen = false;
    bool windowMouseClaimed = false;
    std::vector<QEventLoop*> modalLoops;
    std::unordered_map<QWidget*, QButtonGroup*> radioGroups; // the radio buttons of each parent

    Impl(Window* window, const FormDef& def) : q(window), form(def) {}

    int MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }
    int ToolBarHeight() const { return toolBar ? toolBar->sizeHint().height() : 0; }

    // The window's frame, menu bar and tool bar (FormBars.cpp).
    void LayOutFrame();
    void ApplyWindowSize();
    void ApplyWindow();

    // The table walk (FormBuilder.cpp).
    Control* Find(const QString& name, int index) const;
    [[noreturn]] void Missing(const QString& name, int index) const;
    QWidget* ParentWidget(const ControlDef& def, const Control* parent) const;
    void ApplyCommon(const ControlDef& def, Control& c, QWidget* widget, QPoint origin);
    void Create(const ControlDef& def);
    // Tab order: the controls of each parent by their Tab value (ties by creation order), a
    // parent's controls right after the parent itself.
    void ApplyTabOrder();
    void CollectFocusChain(const Control* parent, std::vector<QWidget*>& chain);
    // The edges of the controls inside `parent` follow its change of size, as their locks say.
    void ApplyLocks(const Control* parent, QSize delta);
    void ContentResized(QSize size);

    // The control kinds (FormKinds.cpp).
    QObject* MakeObject(const ControlDef& def, QWidget* parent);
    static QTreeWidget* MakeList(const ControlDef& def, QWidget* parent);

    // Events and drops (FormEvents.cpp).
    template <class H> const H& Expect(const Handler& handler, const Control& c, Event event, const QString& name) const
    {
        if (auto* h = std::get_if<H>(&handler))
            return *h;
        throw FormError(
            (name + ": wrong parameters for the " + EventName(event) + " event of " + c.Label()).toStdString());
    }

    template <class Signal, class Sender> void Connect(Sender* sender, Signal signal, std::function<void()> call)
    {
        connections.push_back(QObject::connect(sender, signal, q, [call] { Guarded(call); }));
    }

    void Watch(QObject* object, Control* c);
    [[noreturn]] void NoSuchEvent(const Control& c, Event event) const;
    void Bind(Control* c, Event event, const Handler& handler, const QString& name);
    void BindAll(const std::vector<Binding>& handlers);
    bool WindowMouse(QMouseEvent* event, bool press);
    void QuitModalLoops();
    bool Filter(QObject* object, QEvent* event);
};

} // namespace Forms
