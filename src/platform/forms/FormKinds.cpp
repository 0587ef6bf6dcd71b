// The control kinds: the Qt widget each kind of the table becomes, set up from its entry.
#include "platform/forms/FormsImpl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

namespace Forms
{
namespace
{

// Only the horizontal part of the alignment is chosen here; each caller adds its own vertical
// flag.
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

} // namespace

// Builds the Qt object for one table entry under the given parent and applies the entry's
// settings. The picture factory, if any, is called once and shared by the kinds that show a
// picture. A kind not covered by the switch throws after it.
QObject* Window::Impl::MakeObject(const ControlDef& def, QWidget* parent)
{
    const PicturePtr picture = def.picture ? def.picture() : nullptr;
    switch (def.kind) {
    case Kind::PushButton: {
        auto* button = new QPushButton(parent);
        // With auto-default off, only the button marked default in the table becomes the window's
        // default.
        button->setAutoDefault(false);
        button->setDefault(def.isDefault);
        if (picture) {
            button->setIcon(QPixmap::fromImage(DisplayImage(*picture)));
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
        // A push-type bevel button is never created checked, even when the entry says checked.
        button->setChecked(def.checked && def.buttonType != ButtonType::Push);
        return button;
    }
    case Kind::Label: {
        auto* label = new QLabel(parent);
        // Plain text makes a caption with tags show literally instead of as markup.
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
        if (row < menu->count())
            menu->setCurrentIndex(row >= 0 ? row : -1);
        return menu;
    }
    case Kind::ListBox:
        return MakeList(def, parent);
    case Kind::Slider:
    case Kind::ScrollBar: {
        // A control taller than wide is vertical; a square one is horizontal.
        const Qt::Orientation orientation = def.height > def.width ? Qt::Vertical : Qt::Horizontal;
        QAbstractSlider* slider = def.kind == Kind::Slider
                                      ? static_cast<QAbstractSlider*>(new QSlider(orientation, parent))
                                      : new QScrollBar(orientation, parent);
        slider->setRange(def.minimum, def.maximum);
        slider->setValue(def.value);
        slider->setSingleStep(def.lineStep);
        slider->setPageStep(def.pageStep);
        // When liveScroll is off, the value is reported only once the user lets go of the handle.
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
        // Each page is an empty widget for the page's controls to be placed on; the current page
        // comes from the entry's value.
        for (int i = 0; i < def.pages; ++i)
            panel->addWidget(new QWidget(panel));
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
    case Kind::Timer: {
        // The timer is parented to the window object rather than to a widget. Mode 0 leaves it
        // stopped, mode 1 fires once, and any other mode repeats; every non-zero mode starts at
        // once.
        auto* timer = new QTimer(q);
        timer->setInterval(def.period);
        timer->setSingleShot(def.mode == 1);
        if (def.mode != 0)
            timer->start();
        return timer;
    }
    case Kind::Custom: {
        // A custom entry must supply a create function that returns a widget, or the form fails to
        // build; a widget made under some other parent is moved under this one.
        if (!def.create)
            throw FormError((def.name + ": a custom control needs its create function").toStdString());
        QWidget* widget = def.create(parent);
        if (!widget)
            throw FormError((def.name + ": its create function made nothing").toStdString());
        if (widget->parentWidget() != parent)
            widget->setParent(parent);
        return widget;
    }
    }
    throw FormError((def.name + ": unknown kind").toStdString());
}

// Builds a flat, single-selection list with one top-level item per row and each tab-separated
// field in its own column.
QTreeWidget* Window::Impl::MakeList(const ControlDef& def, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column count is the largest of the declared count, the heading count and the widest row:
    // columns 2, one heading and a row "a", "b", "c" split on tabs give 3 columns.
    int columns = std::max<int>(def.columns, static_cast<int>(def.headings.size()));
    std::vector<QStringList> rows;
    for (const QString& row : def.rows) {
        rows.push_back(row.split(QLatin1Char('\t')));
        columns = std::max<int>(columns, static_cast<int>(rows.back().size()));
    }
    list->setColumnCount(columns);
    if (!def.headings.isEmpty())
        list->setHeaderLabels(def.headings);
    // The header shows only when headings are given.
    list->header()->setVisible(!def.headings.isEmpty());
    for (const QStringList& cells : rows)
        list->addTopLevelItem(new QTreeWidgetItem(cells));
    // Without a listIndex, or with one outside the rows, no row is current.
    const int row = def.listIndex.value_or(-1);
    list->setCurrentItem(row >= 0 && row < list->topLevelItemCount() ? list->topLevelItem(row) : nullptr);
    return list;
}

} // namespace Forms
