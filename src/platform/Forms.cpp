// The form builder: one table in, one window of Qt widgets out.
#include "platform/Forms.h"

#include "platform/FormWidgets.h"
#include "platform/Graphics.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

namespace Forms
{
namespace
{

// Runs body and reports any exception through ReportUnhandled, so no exception leaves a handler
// into Qt's event dispatch. On failure it returns a value-initialised result: a MouseDown or
// KeyDown handler that throws counts as false, so the event is not claimed.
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

// The kinds whose children the tab order and the edge locks descend into.
bool IsContainer(Kind kind)
{
    return kind == Kind::GroupBox || kind == Kind::Canvas || kind == Kind::TabPanel || kind == Kind::PagePanel ||
           kind == Kind::Custom;
}

// Left is the fallback for every other value.
Qt::Alignment HorizontalAlignment(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// Only local files count: a drag of web links gives an empty list, and callers then refuse it.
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

// Called only for mouse event types, so the cast holds.
QPoint EventPoint(const QEvent* event)
{
    return static_cast<const QMouseEvent*>(event)->position().toPoint();
}

} // namespace

// The window's content area: the surface the form's coordinates refer to.
class ContentArea : public QWidget
{
  public:
    // Reports each resize of the area to the window's state, and offers presses and releases to
    // the window's mouse handlers first.
    ContentArea(Window* window, std::function<void(QSize)> resized, std::function<bool(QMouseEvent*, bool)> mouse)
        : QWidget(window), m_resized(std::move(resized)), m_mouse(std::move(mouse))
    {
    }

  protected:
    void resizeEvent(QResizeEvent* event) override { m_resized(event->size()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // An ignored press goes on to the parent widget, as if the area had not seen it.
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

// All state of a Window. The form is held by reference, and each Control points at its ControlDef
// in it, so the table must outlive the window.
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

    // The window this state belongs to.
    Window* q;
    const FormDef& form;
    ContentArea* content = nullptr;
    QMenuBar* menuBar = nullptr;
    QToolBar* toolBar = nullptr;
    // Owns every control in creation order. Addresses stay fixed, so handlers and maps may keep
    // pointers and references to them.
    std::vector<std::unique_ptr<Control>> controls;
    // The members of one name. A plain control has index kNoIndex, and an array's members carry
    // their own indexes.
    QHash<QString, std::vector<Control*>> byName;
    std::unordered_map<const Control*, Bound> bound;
    std::unordered_map<QObject*, Control*> watched;    // objects whose events the window filters
    std::unordered_map<const Control*, QRect> logical; // geometry as the locks compute it
    // Every signal connection made for a handler, cut in the destructor.
    std::vector<QMetaObject::Connection> connections;
    // Clicked by Return or Enter, and by Escape, in keyPressEvent. When several controls declare
    // one, the last made wins.
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    // The content area's size, kept so that each resize yields a change for the locks.
    QSize contentSize;
    bool built = false;
    // Set by closing or discarding. ShowModal starts no loop on a closed window.
    bool closed = false;
    // Whether the first resize after building has passed.
    bool resizeSeen = false;
    // Whether the window's MouseDown claimed the press, so the release goes to MouseUp.
    bool windowMouseClaimed = false;
    // The loops of running ShowModal calls, innermost last. Closing or hiding quits them all.
    std::vector<QEventLoop*> modalLoops;
    std::unordered_map<QWidget*, QButtonGroup*> radioGroups; // the radio buttons of each parent

    Impl(Window* window, const FormDef& def) : q(window), form(def) {}

    int MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }
    int ToolBarHeight() const { return toolBar ? toolBar->sizeHint().height() : 0; }

    // Menu bar at the top, tool bar below it, and the content takes the rest, never a negative
    // height.
    void LayOutFrame()
    {
        const int bar = MenuBarHeight();
        if (menuBar)
            menuBar->setGeometry(0, 0, q->width(), bar);
        const int tools = ToolBarHeight();
        if (toolBar)
            toolBar->setGeometry(0, bar, q->width(), tools);
        content->setGeometry(0, bar + tools, q->width(), std::max(0, q->height() - bar - tools));
    }

    // Form sizes describe the content, so the bars' heights are added. A 440 by 95 form with a
    // 22-pixel menu bar gets a 440 by 117 window. Widths are left as given.
    void ApplyWindowSize()
    {
        const WindowDef& w = form.window;
        const int bar = MenuBarHeight() + ToolBarHeight();
        if (!w.resizable) {
            q->setFixedSize(contentSize.width(), contentSize.height() + bar);
        } else {
            q->setMinimumSize(w.minWidth, w.minHeight + bar);
            q->setMaximumSize(w.maxWidth, w.maxHeight + bar);
            q->resize(contentSize.width(), contentSize.height() + bar);
        }
        LayOutFrame();
    }

    // Applies the window's table row: its kind, buttons, modality, size, background and placement.
    void ApplyWindow()
    {
        const WindowDef& w = form.window;
        q->setWindowTitle(w.title);
        // The modal frames become dialogs and a floating frame a tool window; the rest are plain
        // windows.
        Qt::WindowFlags flags = Qt::Window;
        if (w.frame == Frame::MovableModal || w.frame == Frame::ModalDialog || w.frame == Frame::Sheet)
            flags = Qt::Dialog;
        else if (w.frame == Frame::Floating)
            flags = Qt::Tool;
        // With a customised frame, only the buttons asked for below appear.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (w.closeButton)
            flags |= Qt::WindowCloseButtonHint;
        if (w.minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        // A fixed-size window never gets a maximize button.
        if (w.maximizeButton && w.resizable)
            flags |= Qt::WindowMaximizeButtonHint;
        q->setWindowFlags(flags);
        // Sheets are window-modal in spirit; without a parent window to attach them to they block
        // the whole application, as the modal dialogs do.
        if (w.frame == Frame::MovableModal || w.frame == Frame::ModalDialog || w.frame == Frame::Sheet)
            q->setWindowModality(Qt::ApplicationModal);
        // Set before ApplyWindowSize, which reads it.
        contentSize = QSize(w.width, w.height);
        ApplyWindowSize();
        // Only the content area is painted, not the bars.
        if (w.backColor) {
            QPalette palette = content->palette();
            palette.setColor(QPalette::Window, ToQColor(*w.backColor));
            content->setPalette(palette);
            content->setAutoFillBackground(true);
        }
        // Placement 1 centres on the active window and falls back to the primary screen when there
        // is none. Placements 2 and 3 centre on the screen's free area. Any other value leaves the
        // position to the system.
        if (w.placement >= 1 && w.placement <= 3) {
            QRect area;
            if (w.placement == 1 && QApplication::activeWindow())
                area = QApplication::activeWindow()->frameGeometry();
            else if (QScreen* screen = QGuiApplication::primaryScreen())
                area = screen->availableGeometry();
            if (area.isValid())
                q->move(area.center() - QPoint(q->width() / 2, q->height() / 2));
        }
    }

    // The index must match exactly. A plain control is found only with kNoIndex, and an array
    // member only with its own index.
    Control* Find(const QString& name, int index) const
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

    // Throws a FormError that names what exists instead, for example "Field(3): no such member of
    // Field (members: 0, 1)".
    [[noreturn]] void Missing(const QString& name, int index) const
    {
        const QString label = index == kNoIndex ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
        auto it = byName.find(name);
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

    // The widget a control goes into. A page number is needed for tab and page panels and refused
    // anywhere else. Pages count from 1, and page 0 means none.
    QWidget* ParentWidget(const ControlDef& def, const Control* parent) const
    {
        const QString label = def.name;
        if (!parent) {
            if (def.parent.page != 0)
                throw FormError((label + ": a page needs a panel").toStdString());
            return content;
        }
        const int page = def.parent.page;
        switch (parent->kind) {
        case Kind::TabPanel: {
            auto* panel = qobject_cast<TabPanel*>(parent->object);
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

    // Makes the Qt object of one kind. A widget is owned by its parent widget, and a timer by the
    // window, since it has no widget.
    QObject* MakeObject(const ControlDef& def, QWidget* parent)
    {
        const PicturePtr picture = def.picture ? def.picture() : nullptr;
        switch (def.kind) {
        case Kind::PushButton: {
            auto* button = new QPushButton(parent);
            // Only isDefault makes a button the default; taking focus does not.
            button->setAutoDefault(false);
            button->setDefault(def.isDefault);
            if (picture) {
                button->setIcon(QPixmap::fromImage(DisplayImage(*picture)));
                // The icon keeps the picture's own pixel size, unscaled.
                button->setIconSize(picture->Image().size());
            }
            return button;
        }
        case Kind::BevelButton: {
            auto* button = new BevelButton(parent);
            button->SetType(static_cast<int>(def.buttonType));
            if (picture) {
                button->setIcon(QPixmap::fromImage(DisplayImage(*picture)));
                button->setIconSize(picture->Image().size());
            }
            // A blank caption beside an icon shows nothing: the button shows its icon alone.
            button->setToolButtonStyle(!picture                       ? Qt::ToolButtonTextOnly
                                       : def.text.trimmed().isEmpty() ? Qt::ToolButtonIconOnly
                                                                      : Qt::ToolButtonTextBesideIcon);
            // A plain push bevel button never starts pressed, whatever checked says.
            button->setChecked(def.checked && def.buttonType != ButtonType::Push);
            return button;
        }
        case Kind::Label: {
            auto* label = new QLabel(parent);
            // Text is never read as markup, so a text such as "<b>" shows as typed.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(def.multiline);
            label->setAlignment(HorizontalAlignment(def.align) | Qt::AlignTop);
            return label;
        }
        case Kind::TextField: {
            auto* field = new QLineEdit(parent);
            // Fields take texts of any length; Qt would cut them at 32,767 characters.
            field->setMaxLength(std::numeric_limits<int>::max());
            field->setAlignment(HorizontalAlignment(def.align) | Qt::AlignVCenter);
            field->setReadOnly(def.readOnly);
            return field;
        }
        case Kind::TextArea: {
            auto* area = new QTextEdit(parent);
            area->setAcceptRichText(def.styled);
            area->setReadOnly(def.readOnly);
            return area;
        }
        case Kind::CheckBox: {
            auto* box = new QCheckBox(parent);
            box->setChecked(def.checked);
            return box;
        }
        case Kind::RadioButton: {
            auto* radio = new QRadioButton(parent);
            // One group per parent: Qt's own grouping would also take in the radio buttons of
            // group boxes and pages inside that parent.
            QButtonGroup*& group = radioGroups[parent];
            if (!group)
                group = new QButtonGroup(parent);
            group->addButton(radio);
            radio->setChecked(def.checked);
            return radio;
        }
        case Kind::PopupMenu: {
            auto* menu = new QComboBox(parent);
            menu->addItems(def.rows);
            // A row the list does not have (yet) is not applied: the menu stays on its first row,
            // or without a choice when it has none.
            const int row = def.listIndex.value_or(0);
            // With rows "a" and "b", a listIndex of 2 is not below the count of 2, so the menu
            // stays on "a". A negative listIndex leaves it without a choice.
            if (row < menu->count())
                menu->setCurrentIndex(row >= 0 ? row : -1);
            return menu;
        }
        case Kind::ListBox:
            return MakeList(def, parent);
        case Kind::Slider:
        case Kind::ScrollBar: {
            // Taller than wide means vertical, so a square one is horizontal.
            const Qt::Orientation orientation = def.height > def.width ? Qt::Vertical : Qt::Horizontal;
            QAbstractSlider* slider = def.kind == Kind::Slider
                                          ? static_cast<QAbstractSlider*>(new QSlider(orientation, parent))
                                          : new QScrollBar(orientation, parent);
            slider->setRange(def.minimum, def.maximum);
            slider->setValue(def.value);
            slider->setSingleStep(def.lineStep);
            slider->setPageStep(def.pageStep);
            // Without liveScroll, the value changes only when the thumb is let go.
            slider->setTracking(def.liveScroll);
            return slider;
        }
        case Kind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            bar->setRange(def.minimum, def.maximum);
            bar->setValue(def.value);
            return bar;
        }
        case Kind::GroupBox:
            return new QGroupBox(parent);
        case Kind::TabPanel: {
            auto* panel = new TabPanel(def.tabs, parent);
            panel->SetValue(def.value);
            return panel;
        }
        case Kind::PagePanel: {
            auto* panel = new QStackedWidget(parent);
            for (int i = 0; i < def.pages; ++i)
                panel->addWidget(new QWidget(panel));
            // Here value is a 0-based index, while a child's page is counted from 1.
            panel->setCurrentIndex(def.value);
            return panel;
        }
        case Kind::Canvas: {
            auto* canvas = new Canvas(parent);
            canvas->SetBackdrop(picture);
            return canvas;
        }
        case Kind::ImageWell: {
            auto* well = new QLabel(parent);
            well->setAlignment(Qt::AlignCenter);
            if (picture)
                well->setPixmap(QPixmap::fromImage(DisplayImage(*picture)));
            return well;
        }
        case Kind::Rectangle: {
            auto* rectangle = new Rectangle(parent);
            if (def.fillColor)
                rectangle->SetFillColor(*def.fillColor);
            if (def.borderColor)
                rectangle->SetBorderColor(*def.borderColor);
            rectangle->SetBorderWidth(def.borderWidth);
            return rectangle;
        }
        case Kind::Line: {
            auto* line = new Line(parent);
            if (def.borderColor)
                line->SetLineColor(*def.borderColor);
            line->SetLineWidth(def.borderWidth);
            return line;
        }
        case Kind::Separator: {
            auto* separator = new QFrame(parent);
            separator->setFrameShape(def.height > def.width ? QFrame::VLine : QFrame::HLine);
            separator->setFrameShadow(QFrame::Sunken);
            return separator;
        }
        // Mode 0 leaves the timer stopped, mode 1 fires once, and any other mode starts it
        // repeating.
        case Kind::Timer: {
            auto* timer = new QTimer(q);
            timer->setInterval(def.period);
            timer->setSingleShot(def.mode == 1);
            if (def.mode != 0)
                timer->start();
            return timer;
        }
        case Kind::Custom: {
            if (!def.create)
                throw FormError((def.name + ": a custom control needs its create function").toStdString());
            QWidget* widget = def.create(parent);
            if (!widget)
                throw FormError((def.name + ": its create function made nothing").toStdString());
            // The create function may give the widget another parent. It is moved under the form's
            // parent.
            if (widget->parentWidget() != parent)
                widget->setParent(parent);
            return widget;
        }
        }
        // Reached only by a kind value outside the switch.
        throw FormError((def.name + ": unknown kind").toStdString());
    }

    // The column count is the largest of the declared columns, the headings and the tab-separated
    // cells of any row. Columns 1 with a row "a\tb" gives two columns. The header shows only when
    // there are headings.
    static QTreeWidget* MakeList(const ControlDef& def, QWidget* parent)
    {
        auto* list = new QTreeWidget(parent);
        list->setRootIsDecorated(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        int columns = std::max<int>(def.columns, static_cast<int>(def.headings.size()));
        std::vector<QStringList> rows;
        for (const QString& row : def.rows) {
            rows.push_back(row.split(QLatin1Char('\t')));
            columns = std::max<int>(columns, static_cast<int>(rows.back().size()));
        }
        list->setColumnCount(columns);
        if (!def.headings.isEmpty())
            list->setHeaderLabels(def.headings);
        list->header()->setVisible(!def.headings.isEmpty());
        for (const QStringList& cells : rows)
            list->addTopLevelItem(new QTreeWidgetItem(cells));
        const int row = def.listIndex.value_or(-1);
        // The default of -1, or a row past the end, leaves no current row.
        list->setCurrentItem(row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr);
        return list;
    }

    // Form coordinates are window-wide, so the parent's corner is subtracted. A child at (25, 84)
    // of a panel at (20, 39) lands at (5, 45). The rect is also stored as the locks' starting
    // point.
    void ApplyCommon(const ControlDef& def, Control& c, QWidget* widget, QPoint origin)
    {
        widget->setObjectName(c.Label());
        QRect geometry(def.left - origin.x(), def.top - origin.y(), def.width, def.height);
        if (def.kind == Kind::Line) {
            // A line of no width or height still has its thickness.
            geometry.setWidth(std::max(def.width, def.borderWidth));
            geometry.setHeight(std::max(def.height, def.borderWidth));
        }
        widget->setGeometry(geometry);
        logical[&c] = geometry;
        widget->setFont(MakeFont(def.font, def.textSize, def.bold, def.italic, def.underline));
        if (def.textColor) {
            QPalette palette = widget->palette();
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, ToQColor(*def.textColor));
            widget->setPalette(palette);
        }
        // An empty text is still applied to labels and group boxes. The excluded kinds show rows,
        // tabs or pictures instead of a text.
        if (!def.text.isEmpty() || def.kind == Kind::Label || def.kind == Kind::GroupBox) {
            if (def.kind != Kind::PopupMenu && def.kind != Kind::ListBox && def.kind != Kind::TabPanel &&
                def.kind != Kind::ImageWell && def.kind != Kind::Custom)
                SetText(widget, def.text);
        }
        if (!def.helpTag.isEmpty())
            SetHelpTag(widget, def.helpTag);
        // A tab panel takes focus through its tab bar, so the bar is shut out too.
        if (!def.focus) {
            widget->setFocusPolicy(Qt::NoFocus);
            if (auto* panel = qobject_cast<TabPanel*>(widget))
                panel->TabBar()->setFocusPolicy(Qt::NoFocus);
        }
        widget->setEnabled(def.enabled);
        // Only hiding is applied here. A visible child shows with its window.
        if (!def.visible)
            widget->setVisible(false);
        // At most one default and one cancel button are kept. Naming a non-button throws.
        if (def.isDefault || def.isCancel) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (!button)
                throw FormError((c.Label() + ": only a button can be the default or cancel button").toStdString());
            (def.isDefault ? defaultButton : cancelButton) = button;
        }
    }

    // Checks one table row, makes its object under its parent and registers it. Every error is a
    // FormError thrown out of Build.
    void Create(const ControlDef& def)
    {
        if (def.name.isEmpty())
            throw FormError("a control without a name");
        // Any index below kNoIndex is refused.
        if (def.index < kNoIndex)
            throw FormError((def.name + ": a member index is 0 or more").toStdString());
        if (Find(def.name, def.index))
            throw FormError((def.name + ": made twice").toStdString());
        // One name is either a single control or an array, never both. The first member decides
        // which.
        if (auto it = byName.find(def.name); it != byName.end()) {
            const bool array = def.index != kNoIndex;
            if (array != (it.value().front()->index != kNoIndex))
                throw FormError((def.name + ": both a control and a control array").toStdString());
        }
        const Control* parent = nullptr;
        QPoint origin;
        // A parent must come earlier in the table than its children.
        if (!def.parent.name.isEmpty()) {
            parent = Find(def.parent.name, def.parent.index);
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
        // Registered only once the object exists.
        byName[def.name].push_back(&c);
        controls.push_back(std::move(control));
    }

    // Tab order: the controls of each parent by their Tab value (ties by creation order), a
    // parent's controls right after the parent itself.
    void ApplyTabOrder()
    {
        // Links each widget in the chain to the next, in the order collected.
        std::vector<QWidget*> chain;
        CollectFocusChain(nullptr, chain);
        for (size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(chain[i - 1], chain[i]);
    }

    void CollectFocusChain(const Control* parent, std::vector<QWidget*>& chain)
    {
        std::vector<const Control*> children;
        for (const auto& c : controls) {
            if (c->parent == parent && c->widget())
                children.push_back(c.get());
        }
        // Sorted by page, then by tab value. A negative tab goes last, and stable_sort keeps
        // creation order for ties. A tab panel's page 1 controls therefore come before its page 2
        // controls.
        auto key = [](const Control* c) { return std::pair(c->page, c->def->tab < 0 ? INT_MAX : c->def->tab); };
        std::stable_sort(children.begin(), children.end(),
                         [&](const Control* a, const Control* b) { return key(a) < key(b); });
        for (const Control* c : children) {
            QWidget* widget = c->widget();
            // A tab panel joins the chain through its tab bar.
            if (auto* panel = qobject_cast<TabPanel*>(widget))
                widget = panel->TabBar();
            // Widgets that take no tab focus are left out, but their children are still collected.
            if (widget->focusPolicy() & Qt::TabFocus)
                chain.push_back(widget);
            if (IsContainer(c->kind))
                CollectFocusChain(c, chain);
        }
    }

    // The handler must have the event's signature. Otherwise the FormError names the handler, the
    // event and the control.
    template <class H> const H& Expect(const Handler& handler, const Control& c, Event event, const QString& name) const
    {
        if (auto* h = std::get_if<H>(&handler))
            return *h;
        throw FormError(
            (name + ": wrong parameters for the " + EventName(event) + " event of " + c.Label()).toStdString());
    }

    // From now on the window sees this object's events first, in eventFilter.
    void Watch(QObject* object, Control* c)
    {
        watched[object] = c;
        object->installEventFilter(q);
    }

    [[noreturn]] void NoSuchEvent(const Control& c, Event event) const
    {
        throw FormError(
            (c.Label() + ": a " + KindName(c.kind) + " has no " + EventName(event) + " event").toStdString());
    }

    // The window is the context, so the connection ends with it. Each call is guarded and also
    // kept in connections for the destructor.
    template <class Signal, class Sender> void Connect(Sender* sender, Signal signal, std::function<void()> call)
    {
        connections.push_back(QObject::connect(sender, signal, q, [call] { Guarded(call); }));
    }

    // Signal events are connected at once, and Open is kept for Build to call. Paint goes straight
    // to the canvas. Every other event is stored in the control's Bound and read by Filter, with
    // the widget, and a scroll area's viewport, watched.
    void Bind(Control* c, Event event, const Handler& handler, const QString& name)
    {
        QObject* object = c->object;
        QWidget* widget = c->widget();
        Bound& b = bound[c];
        const Control& cc = *c;
        if (event == Event::Action || event == Event::Change || event == Event::TextChange ||
            event == Event::ValueChanged) {
            const PlainHandler& h = Expect<PlainHandler>(handler, *c, event, name);
            // Holds the control by reference; the window owns it for its whole life.
            auto call = [h, &cc] { h(cc); };
            switch (event) {
            case Event::Action:
                // A check box's Action fires on both ticking and unticking, and a radio button's
                // only on turning on. Buttons fire on click and timers on timeout.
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
                // Reached only by ValueChanged.
                if (auto* slider = qobject_cast<QAbstractSlider*>(object))
                    Connect(slider, &QAbstractSlider::valueChanged, call);
                else if (auto* bar = qobject_cast<QProgressBar*>(object))
                    Connect(bar, &QProgressBar::valueChanged, call);
                else
                    NoSuchEvent(*c, event);
                return;
            }
        }
        if (event == Event::Open) {
            b.open = Expect<PlainHandler>(handler, *c, event, name);
            return;
        }
        // A timer has no widget and so none of these events.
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
        case Event::DropObject:
            b.drop = Expect<DropHandler>(handler, *c, event, name);
            // The widget must accept drops for the drag events to reach the filter.
            widget->setAcceptDrops(true);
            break;
        case Event::CellClick:
            if (c->kind != Kind::ListBox)
                NoSuchEvent(*c, event);
            b.cellClick = Expect<CellHandler>(handler, *c, event, name);
            break;
        case Event::Paint: {
            auto* canvas = qobject_cast<Canvas*>(widget);
            if (!canvas)
                NoSuchEvent(*c, event);
            const PaintHandler h = Expect<PaintHandler>(handler, *c, event, name);
            // The paint handler is guarded like every other handler.
            canvas->SetPaintHandler([h, &cc](Graphics& g, const QRect& area) { Guarded([&] { h(cc, g, area); }); });
            return;
        }
        default:
            break;
        }
        Watch(widget, c);
        if (scrollArea)
            Watch(scrollArea->viewport(), c);
    }

    // Handler names must be unique, and each event of a control needs the handler Name_Event, for
    // example "SkipButton_Action". All members of an array share one handler, since the name
    // leaves out the index. A handler no control uses is an error too.
    void BindAll(const std::vector<Binding>& handlers)
    {
        std::map<QString, const Handler*> table;
        for (const Binding& binding : handlers) {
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
        for (const auto& [name, handler] : table) {
            if (!used.count(name))
                throw FormError((name + ": no control of the form raises this event").toStdString());
        }
    }

    // The edges of the controls inside `parent` follow its change of size, as their locks say.
    void ApplyLocks(const Control* parent, QSize delta)
    {
        for (const auto& c : controls) {
            if (c->parent != parent || !c->widget())
                continue;
            QWidget* widget = c->widget();
            QRect& rect = logical[c.get()];
            // The stored rect may reach a negative size while the widget shows 0. A 30-wide
            // control shrunk by 50 is kept at -20, so growing by 50 brings back 30.
            auto shown = [](QRect r) { return QRect(r.topLeft(), r.size().expandedTo(QSize(0, 0))); };
            if (widget->geometry() != shown(rect))
                rect = widget->geometry(); // code moved or sized it since: start from there
            const QSize before = rect.size();
            const Locks& locks = c->def->locks;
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
            if (!change.isNull() && IsContainer(c->kind))
                ApplyLocks(c.get(), change);
        }
    }

    // The size is tracked from the start, but locks apply only once the form is built.
    void ContentResized(QSize size)
    {
        const QSize old = contentSize;
        contentSize = size;
        if (!built)
            return;
        if (old != size)
            ApplyLocks(nullptr, size - old);
        if (!resizeSeen) {
            // The first resize comes with showing the window; the window's handler does not see it.
            resizeSeen = true;
            return;
        }
        if (old != size)
            Guarded([this] { q->Event_Resized(); });
    }

    // A press goes to Event_MouseDown. Only when it returns true does the matching release go to
    // Event_MouseUp. Otherwise the release passes on unhandled. Coordinates are those of the
    // content area.
    bool WindowMouse(QMouseEvent* event, bool press)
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

    // Each loop returns from its exec, and so its ShowModal goes on.
    void QuitModalLoops()
    {
        for (QEventLoop* loop : modalLoops)
            loop->quit();
    }

    // Returns true to consume the event. Focus, enter and leave events run their handlers for the
    // widget itself, not its viewport, and always pass on.
    bool Filter(QObject* object, QEvent* event)
    {
        auto it = watched.find(object);
        if (it == watched.end())
            return false;
        Control& c = *it->second;
        Bound& b = bound[&c];
        QWidget* widget = c.widget();
        auto toControl = [&](QPoint p) {
            return object == widget ? p : static_cast<QWidget*>(object)->mapTo(widget, p);
        };
        switch (event->type()) {
        case QEvent::FocusIn:
            if (b.gotFocus && object == widget)
                Guarded([&] { b.gotFocus(c); });
            return false;
        case QEvent::FocusOut:
            if (b.lostFocus && object == widget)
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
            if (b.keyDown && object == widget) {
                const QString key = KeyText(static_cast<QKeyEvent*>(event));
                // A KeyDown handler that returns true swallows the key before the widget sees it.
                return Guarded([&] { return b.keyDown(c, key); });
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QPoint p = EventPoint(event);
            // A cell click is read from the viewport. x counts from the column's left edge and y
            // from the row's top: a click at 130 in a column starting at 100 gives x 30. A true
            // result keeps MouseDown from running.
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
            // A true result claims the press, so drags and the release follow to this control.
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
            // A claimed release is consumed, even with no MouseUp handler.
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
            if (b.drop) {
                auto* drag = static_cast<QDropEvent*>(event);
                // Drags offering no local file are refused.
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
                // The handler is copied, and the window is the timer's context, so the call does
                // not run once the window is gone.
                QTimer::singleShot(0, q, [handler, &c, paths] { Guarded([&] { handler(c, paths); }); });
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

// Closing deletes the window object. The controls are made later, by Build.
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
    // A ShowModal still waiting returns, and it sees its window gone.
    d->QuitModalLoops();
    delete d->content;
    d->content = nullptr;
}

// Creates the controls in table order, then sets the tab order and binds Handlers. Handlers is
// virtual, so this cannot happen in the constructor. The window is shown when visible, then the
// controls' Open handlers run in creation order, and Event_Open runs last.
void Window::Build()
{
    if (d->built)
        throw FormError("a window is built once");
    d->ApplyWindow();
    for (const ControlDef& def : d->form.controls)
        d->Create(def);
    d->ApplyTabOrder();
    d->BindAll(Handlers());
    d->built = true;
    if (d->form.window.visible)
        Show();
    for (const auto& c : d->controls) {
        if (auto it = d->bound.find(c.get()); it != d->bound.end() && it->second.open)
            it->second.open(*c);
    }
    Event_Open();
}

// Throws through Missing when there is no such control.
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

// In creation order.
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

// Before ApplyWindow, contentSize is still invalid, so the bar is counted only when the form is
// built.
void Window::SetMenuBar(QMenuBar* bar)
{
    d->menuBar = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    // Before the form is built the window has no size yet; building it counts the bar in.
    if (d->contentSize.isValid())
        d->ApplyWindowSize();
}

void Window::Show()
{
    // Every window is shown and raised this way.
    show();
    // The offscreen platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

// A non-modal window is made application-modal for the call and runs a nested loop. It returns
// when the window closes, hides or is destroyed. Modality is restored only when the window ends
// hidden.
void Window::ShowModal()
{
    const QPointer<Window> self(this);
    const Qt::WindowModality before = windowModality();
    if (before == Qt::NonModal) {
        // Qt takes a new modality only while the window is hidden.
        if (isVisible())
            hide();
        setWindowModality(Qt::ApplicationModal);
    }
    Show();
    // Show may already have run handlers that closed or destroyed the window, and then there is
    // nothing to wait for.
    if (!self || d->closed || !isVisible())
        return;
    QEventLoop loop;
    d->modalLoops.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    // The window was destroyed while waiting, so its state must not be touched.
    if (!self)
        return;
    std::erase(d->modalLoops, &loop);
    if (before == Qt::NonModal && !isVisible())
        setWindowModality(Qt::NonModal);
}

bool Window::IsClosed() const
{
    return d->closed;
}

// Closes without closeEvent, so Event_Close does not run. Hiding still quits any modal loop.
void Window::Discard()
{
    d->closed = true;
    hide();
    deleteLater();
}

// Geometry is given relative to the content area. A tab panel's text is its tab titles joined by "
// | ", and a timer counts as enabled while it runs.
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
    // Backslashes are escaped first, so the escapes added after are not doubled: a"b becomes
    // "a\"b".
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

// Event_Close cannot stop the close: the event is always accepted.
void Window::closeEvent(QCloseEvent* event)
{
    Guarded([this] { Event_Close(); });
    d->closed = true;
    event->accept();
    d->QuitModalLoops();
}

void Window::hideEvent(QHideEvent* event)
{
    // A minimised window has not hidden itself.
    if (!event->spontaneous())
        d->QuitModalLoops();
}

// Event_KeyDown comes first, and true consumes the key. Otherwise Return or Enter clicks the
// default button and Escape the cancel button, when it is enabled and visible. Everything else
// goes to QWidget.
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

void Window::resizeEvent(QResizeEvent*)
{
    // Resizing the content area from here brings ContentResized and the locks.
    d->LayOutFrame();
}

void Window::dragEnterEvent(QDragEnterEvent* event)
{
    // The window takes drags of local files only.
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

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the watched controls go through Filter first.
    if (d->Filter(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace Forms
