// The form builder: one table in, one window of Qt widgets out. Here the window's own calls:
// making and ending it, finding controls, showing it, and the introspection dump.
#include "platform/forms/FormsImpl.h"

#include "platform/forms/ModalWait.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>

namespace Forms
{

Window::Window(const FormDef& form) : d(std::make_unique<Impl>(this, form))
{
    setAttribute(Qt::WA_DeleteOnClose);
    d->content = new ContentArea(
        this, [this](QSize size) { d->ContentResized(size); },
        [this](QMouseEvent* event, bool press) { return d->WindowMouse(event, press); });
}

Window::~Window()
{
    // The controls go first, while the bindings that would call back into the window can still be
    // cut: a control being destroyed may still raise a signal or an event.
    for (const auto& connection : d->connections)
        QObject::disconnect(connection);
    for (const auto& [object, control] : d->watched)
        object->removeEventFilter(this);
    d->watched.clear();
    d->QuitModalLoops();
    delete d->content;
    d->content = nullptr;
}

const Control& Window::control(const QString& name, int index) const
{
    if (Control* c = d->Find(name, index))
        return *c;
    d->Missing(name, index);
}

bool Window::has(const QString& name, int index) const
{
    return d->Find(name, index) != nullptr;
}

std::vector<const Control*> Window::controls() const
{
    std::vector<const Control*> all;
    for (const auto& c : d->controls)
        all.push_back(c.get());
    return all;
}

QWidget* Window::Content() const
{
    return d->content;
}

void Window::Show()
{
    // A closed window is on its way out: it is not shown again.
    if (d->closed)
        return;
    show();
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

bool Window::ShowModal()
{
    const QPointer<Window> self(this);
    if (d->closed)
        return true;
    // Qt takes a new modality only while the window is hidden, and a window manager may lose a
    // window hidden and shown again at once: only a window not yet on the screen takes it.
    const bool takesModality = !isVisible() && windowModality() == Qt::NonModal;
    if (takesModality)
        setWindowModality(Qt::ApplicationModal);
    // Hidden again, it is a modeless window as before, whichever way the call ends.
    const auto modeless = qScopeGuard([this, self, takesModality] {
        if (takesModality && self && !isVisible())
            setWindowModality(Qt::NonModal);
    });
    Show();
    if (!self || d->closed || !isVisible())
        return true;
    if (!WaitUntilExposed(this)) {
        if (!self || d->closed || !isVisible())
            return true;
        // Nobody can see it, so nobody can close it: it goes as if cancelled.
        ReportNeverShown(this);
        close();
        return false;
    }
    QEventLoop loop;
    d->modalLoops.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    if (self)
        std::erase(d->modalLoops, &loop);
    return true;
}

bool Window::IsClosed() const
{
    return d->closed;
}

void Window::Discard()
{
    d->closed = true;
    hide();
    deleteLater();
}

std::vector<ControlInfo> Window::Dump() const
{
    std::vector<ControlInfo> all;
    for (const auto& c : d->controls) {
        ControlInfo info;
        info.name = c->name;
        info.index = c->index;
        info.kind = KindName(c->kind);
        if (QWidget* widget = c->widget()) {
            // Mapped through the window: a tool bar lies outside the content area.
            info.geometry = QRect(widget->mapTo(this, QPoint(0, 0)) - d->content->pos(), widget->size());
            info.text = Text(widget);
            if (auto* panel = qobject_cast<TabPanel*>(widget)) {
                QStringList tabs;
                for (int i = 0; i < panel->Count(); ++i)
                    tabs << panel->TabBar()->tabText(i);
                info.text = tabs.join(QLatin1String(" | "));
            }
            info.helpTag = HelpTag(widget);
            info.visible = widget->isVisibleTo(this);
            info.enabled = widget->isEnabledTo(this);
        } else if (auto* timer = qobject_cast<QTimer*>(c->object)) {
            info.enabled = timer->isActive();
        }
        all.push_back(info);
    }
    return all;
}

QString Window::DumpText() const
{
    auto quoted = [](QString text) {
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        text.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    QStringList lines;
    for (const ControlInfo& info : Dump()) {
        const QString name =
            info.index == kNoIndex ? info.name : QStringLiteral("%1(%2)").arg(info.name).arg(info.index);
        const QRect& g = info.geometry;
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8 text=%9 help=%10")
                     .arg(name, info.kind)
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(info.visible ? QLatin1String("visible") : QLatin1String("hidden"),
                          info.enabled ? QLatin1String("enabled") : QLatin1String("disabled"), quoted(info.text),
                          quoted(info.helpTag));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Forms
