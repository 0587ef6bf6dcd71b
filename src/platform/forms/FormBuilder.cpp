// The builder's table walk: each control of the table made under its parent, with its place,
// font, texts and state, then the tab order; and the edge locks that follow a change of size.
#include "platform/forms/FormsImpl.h"

#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <climits>

namespace Forms
{

// Builds once, in the order the parts depend on: the window frame, every control in table order,
// the tab order and the handlers; then marks the window built, shows it when visible, runs each
// bound control's open handler in creation order and ends with the window's Event_Open.
void Window::Build()
{
    if (d->built)
        throw FormError("a window is built once");
    // An Open handler that lets events run (a list filled row by row) may see the window closed
    // before it is built: it is deleted only once whoever asked for it has it back.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Runs on every exit, a thrown FormError too: a window closed meanwhile is deleted later
    // rather than at once, so the caller gets a live object back; otherwise closing deletes it
    // from then on.
    const auto deleteOnClose = qScopeGuard([this] {
        if (d->closed)
            deleteLater();
        else
            setAttribute(Qt::WA_DeleteOnClose, true);
    });
    d->ApplyWindow();
    for (const ControlDef& def : d->form.controls)
        d->Create(def);
    d->ApplyTabOrder();
    d->BindAll(Handlers());
    // Set before Show, so ContentResized handles the resize that comes with showing as a built
    // window's.
    d->built = true;
    if (d->form.window.visible)
        Show();
    for (const auto& c : d->controls) {
        if (auto it = d->bound.find(c.get()); it != d->bound.end() && it->second.open)
            it->second.open(*c);
    }
    Event_Open();
}

// A lone control is stored with index kNoIndex, so asking for it with a member index, or for an
// array member without one, gives null.
Control* Window::Impl::Find(const QString& name, int index) const
{
    auto it = byName.find(name);
    if (it == byName.end())
        return nullptr;
    for (Control* c : it.value()) {
        if (c->index == index)
            return c;
    }
    return nullptr;
}

void Window::Impl::Missing(const QString& name, int index) const
{
    const QString label = index == kNoIndex ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    auto it = byName.find(name);
    // Always throws: an unknown name gets the window's title, a known one the indexes that do
    // exist, e.g. "Field(3): no such member of Field (members: 0, 1)".
    if (it == byName.end())
        throw FormError(
            QStringLiteral("%1: no control of that name in \"%2\"").arg(label, form.window.title).toStdString());
    QStringList members;
    for (Control* c : it.value())
        members << (c->index == kNoIndex ? QStringLiteral("no index") : QString::number(c->index));
    throw FormError(QStringLiteral("%1: no such member of %2 (members: %3)")
                        .arg(label, name, members.join(QLatin1String(", ")))
                        .toStdString());
}

QWidget* Window::Impl::ParentWidget(const ControlDef& def, const Control* parent) const
{
    const QString label = def.name;
    if (!parent) {
        // Pages count from 1 in the table and 0 means none; a top-level control goes to the
        // content area and may name no page.
        if (def.parent.page != 0)
            throw FormError((label + ": a page needs a panel").toStdString());
        return content;
    }
    const int page = def.parent.page;
    switch (parent->kind) {
    case Kind::TabPanel: {
        auto* panel = qobject_cast<TabPanel*>(parent->object);
        // Page n is the panel's 0-based page n - 1; a page outside 1..count throws.
        if (page < 1 || page > panel->Count())
            throw FormError(
                (label + ": " + parent->Label() + " has no page " + QString::number(page)).toStdString());
        return panel->Page(page - 1);
    }
    case Kind::PagePanel: {
        auto* panel = qobject_cast<QStackedWidget*>(parent->object);
        if (page < 1 || page > panel->count())
            throw FormError(
                (label + ": " + parent->Label() + " has no page " + QString::number(page)).toStdString());
        return panel->widget(page - 1);
    }
    case Kind::GroupBox:
    case Kind::Canvas:
    case Kind::Custom:
        if (page != 0)
            throw FormError((label + ": " + parent->Label() + " has no pages").toStdString());
        return parent->widget();
    default:
        throw FormError((label + ": " + parent->Label() + " cannot hold controls").toStdString());
    }
}

void Window::Impl::ApplyCommon(const ControlDef& def, Control& c, QWidget* widget, QPoint origin)
{
    widget->setObjectName(c.Label());
    // The parent's table position is subtracted, so a child set at 120,80 inside a group at 100,50
    // lands at 20,30 within it.
    QRect geometry(def.left - origin.x(), def.top - origin.y(), def.width, def.height);
    if (def.kind == Kind::Line) {
        // A line of no width or height still has its thickness.
        geometry.setWidth(std::max(def.width, def.borderWidth));
        geometry.setHeight(std::max(def.height, def.borderWidth));
    }
    widget->setGeometry(geometry);
    // Kept for ApplyLocks, which moves and sizes this rectangle later; it may reach a negative
    // size that the widget never shows.
    logical[&c] = geometry;
    widget->setFont(MakeFont(def.font, def.textSize, def.bold, def.italic, def.underline));
    if (def.textColor) {
        QPalette palette = widget->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, ToQColor(*def.textColor));
        widget->setPalette(palette);
    }
    // Labels and group boxes get their text even when it is empty; lists, tab panels, image wells
    // and custom controls never take it here.
    if (!def.text.isEmpty() || def.kind == Kind::Label || def.kind == Kind::GroupBox) {
        if (def.kind != Kind::PopupMenu && def.kind != Kind::ListBox && def.kind != Kind::TabPanel &&
            def.kind != Kind::ImageWell && def.kind != Kind::Custom)
            SetText(widget, def.text);
    }
    if (!def.helpTag.isEmpty())
        SetHelpTag(widget, def.helpTag);
    if (!def.focus) {
        widget->setFocusPolicy(Qt::NoFocus);
        // A tab panel's focus is its tab bar, which is also what the tab order chains.
        if (auto* panel = qobject_cast<TabPanel*>(widget))
            panel->TabBar()->setFocusPolicy(Qt::NoFocus);
    }
    widget->setEnabled(def.enabled);
    if (!def.visible)
        widget->setVisible(false);
    if (def.isDefault || def.isCancel) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button)
            throw FormError((c.Label() + ": only a button can be the default or cancel button").toStdString());
        (def.isDefault ? defaultButton : cancelButton) = button;
    }
}

void Window::Impl::Create(const ControlDef& def)
{
    if (def.name.isEmpty())
        throw FormError("a control without a name");
    if (def.index < kNoIndex)
        throw FormError((def.name + ": a member index is 0 or more").toStdString());
    if (Find(def.name, def.index))
        throw FormError((def.name + ": made twice").toStdString());
    // A name is either one lone control or an array of indexed members, judged against the first
    // control made under it.
    if (auto it = byName.find(def.name); it != byName.end()) {
        const bool array = def.index != kNoIndex;
        if (array != (it.value().front()->index != kNoIndex))
            throw FormError((def.name + ": both a control and a control array").toStdString());
    }
    const Control* parent = nullptr;
    QPoint origin;
    if (!def.parent.name.isEmpty()) {
        parent = Find(def.parent.name, def.parent.index);
        // Controls are made in table order, so a parent must stand earlier in the table than its
        // children.
        if (!parent)
            throw FormError(
                (def.name + ": its parent " + def.parent.name + " is not made before it").toStdString());
        origin = QPoint(parent->def->left, parent->def->top);
    }
    QWidget* parentWidget = ParentWidget(def, parent);

    auto control = std::make_unique<Control>();
    Control& c = *control;
    c.name = def.name;
    c.index = def.index;
    c.kind = def.kind;
    c.def = &def;
    c.parent = parent;
    c.page = def.parent.page;
    c.object = MakeObject(def, parentWidget);
    if (QWidget* widget = c.widget()) {
        ApplyCommon(def, c, widget, origin);
        // A tool bar is no control among the others: it lies in the window's tool bar area,
        // under the menu bar and above the content, whatever place the table gives it.
        if (auto* bar = qobject_cast<QToolBar*>(widget); bar && def.kind == Kind::Custom && !parent) {
            toolBar = bar;
            bar->setParent(q);
            bar->show();
            ApplyWindowSize();
        }
    } else {
        c.object->setObjectName(c.Label());
    }
    // byName keeps plain pointers into controls; each Control lives in its own heap block, so
    // moving its owner into the vector keeps them valid.
    byName[def.name].push_back(&c);
    controls.push_back(std::move(control));
}

void Window::Impl::ApplyTabOrder()
{
    std::vector<QWidget*> chain;
    CollectFocusChain(nullptr, chain);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Window::Impl::CollectFocusChain(const Control* parent, std::vector<QWidget*>& chain)
{
    std::vector<const Control*> children;
    for (const auto& c : controls) {
        if (c->parent == parent && c->widget())
            children.push_back(c.get());
    }
    // Sorted by page, then tab; a negative tab sorts last and ties keep table order, so tabs 2,
    // -1, 0 on one page give 0, 2, -1.
    auto key = [](const Control* c) { return std::pair(c->page, c->def->tab < 0 ? INT_MAX : c->def->tab); };
    std::stable_sort(children.begin(), children.end(),
                     [&](const Control* a, const Control* b) { return key(a) < key(b); });
    for (const Control* c : children) {
        QWidget* widget = c->widget();
        if (auto* panel = qobject_cast<TabPanel*>(widget))
            widget = panel->TabBar();
        // A widget taking no tab focus stays out of the chain, but a container's children are
        // still walked.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.push_back(widget);
        if (IsContainer(c->kind))
            CollectFocusChain(c, chain);
    }
}

void Window::Impl::ApplyLocks(const Control* parent, QSize delta)
{
    for (const auto& c : controls) {
        if (c->parent != parent || !c->widget())
            continue;
        QWidget* widget = c->widget();
        QRect& rect = logical[c.get()];
        // Shown sizes stop at 0 while the logical one may go below, so a 30-wide control shrunk by
        // 50 shows 0 wide and comes back at 30 when grown by 50.
        auto shown = [](QRect r) { return QRect(r.topLeft(), r.size().expandedTo(QSize(0, 0))); };
        if (widget->geometry() != shown(rect))
            rect = widget->geometry(); // code moved or sized it since: start from there
        const QSize before = rect.size();
        const Locks& locks = c->def->locks;
        // Locked left and right stretches, right alone moves, neither or left alone stays: with 40
        // more width, a 100-wide control locked both ways becomes 140, and one locked right only
        // moves 40.
        if (locks.left && locks.right)
            rect.setWidth(rect.width() + delta.width());
        else if (locks.right)
            rect.translate(delta.width(), 0);
        if (locks.top && locks.bottom)
            rect.setHeight(rect.height() + delta.height());
        else if (locks.bottom)
            rect.translate(0, delta.height());
        widget->setGeometry(shown(rect));
        const QSize change = rect.size() - before;
        // Children follow their container's own change of size, not the window's, and only when it
        // changed.
        if (!change.isNull() && IsContainer(c->kind))
            ApplyLocks(c.get(), change);
    }
}

void Window::Impl::ContentResized(QSize size)
{
    const QSize old = contentSize;
    contentSize = size;
    if (!built)
        return;
    if (old != size)
        ApplyLocks(nullptr, size - old);
    // The locks above still apply to this first resize; only the handler is skipped.
    if (!resizeSeen) {
        // The first resize comes with showing the window; the window's handler does not see it.
        resizeSeen = true;
        return;
    }
    if (old != size)
        Guarded([this] { q->Event_Resized(); });
}

} // namespace Forms
