// Texts, fonts, keys and the unhandled-error path of the form builder.
#include "platform/files/Messages.h"
#include "platform/forms/FormWidgets.h"
#include "platform/forms/Forms.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDebug>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <mutex>

namespace Forms
{
namespace
{

// Dynamic property names under which the exact text and help tag are kept beside the widget's
// shown text; Exact reads them back.
const char* const kTextProperty = "formsText";
const char* const kHelpTagProperty = "formsHelpTag";

// The exact text kept beside a widget's shown text, as long as the shown text is still the one it
// was made from (code that sets the widget's text directly replaces both).
QString Exact(const QObject* control, const char* property, const QString& shown, QString (*display)(const QString&))
{
    const QVariant kept = control->property(property);
    // With a kept text of "a\r\nb" and a shown text of "a\nb" the kept text is returned; once
    // other code has changed the shown text, the shown text wins.
    if (kept.isValid() && display(kept.toString()) == shown)
        return kept.toString();
    return shown;
}

QString TooltipText(const QString& text)
{
    const QString shown = DisplayText(text);
    // A help tag is plain text; without this a tag that looks like markup would be rendered.
    return Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown;
}

// The mutex guards g_unhandled, which SetUnhandledErrorHandler and ReportUnhandled both read and
// replace.
std::mutex g_unhandledMutex;
UnhandledErrorHandler g_unhandled;

} // namespace

// These names appear in error messages; an out-of-range value gives "?".
QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::PushButton:
        return "PushButton";
    case Kind::BevelButton:
        return "BevelButton";
    case Kind::Label:
        return "Label";
    case Kind::TextField:
        return "TextField";
    case Kind::TextArea:
        return "TextArea";
    case Kind::CheckBox:
        return "CheckBox";
    case Kind::RadioButton:
        return "RadioButton";
    case Kind::PopupMenu:
        return "PopupMenu";
    case Kind::ListBox:
        return "ListBox";
    case Kind::Slider:
        return "Slider";
    case Kind::ScrollBar:
        return "ScrollBar";
    case Kind::ProgressBar:
        return "ProgressBar";
    case Kind::GroupBox:
        return "GroupBox";
    case Kind::TabPanel:
        return "TabPanel";
    case Kind::PagePanel:
        return "PagePanel";
    case Kind::Canvas:
        return "Canvas";
    case Kind::ImageWell:
        return "ImageWell";
    case Kind::Rectangle:
        return "Rectangle";
    case Kind::Line:
        return "Line";
    case Kind::Separator:
        return "Separator";
    case Kind::Timer:
        return "Timer";
    case Kind::Custom:
        return "Custom";
    }
    return "?";
}

// These names form the event half of the Control_Event handler names that BindAll looks up; an
// out-of-range value gives "?".
QString EventName(Event event)
{
    switch (event) {
    case Event::Action:
        return "Action";
    case Event::Change:
        return "Change";
    case Event::TextChange:
        return "TextChange";
    case Event::ValueChanged:
        return "ValueChanged";
    case Event::GotFocus:
        return "GotFocus";
    case Event::LostFocus:
        return "LostFocus";
    case Event::KeyDown:
        return "KeyDown";
    case Event::MouseDown:
        return "MouseDown";
    case Event::MouseDrag:
        return "MouseDrag";
    case Event::MouseUp:
        return "MouseUp";
    case Event::MouseEnter:
        return "MouseEnter";
    case Event::MouseExit:
        return "MouseExit";
    case Event::Paint:
        return "Paint";
    case Event::DropObject:
        return "DropObject";
    case Event::CellClick:
        return "CellClick";
    case Event::Open:
        return "Open";
    }
    return "?";
}

QString Control::Label() const
{
    // A control with an index reads as name(index), for example "Box(2)"; one without an index is
    // its plain name.
    return index == kNoIndex ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

QString DisplayText(const QString& text)
{
    QString shown = text;
    // CRLF is replaced before lone CR; the other order would turn each CRLF into two line breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Labels, buttons and group boxes give back the exact text kept by SetText while the shown text
// still matches it. Text fields give their raw text, text areas their plain text, lists the first
// column of the current row, and sliders and progress bars their value as a decimal. Any other
// object gives an empty string.
QString Text(const QObject* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return Exact(control, kTextProperty, label->text(), DisplayText);
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return Exact(control, kTextProperty, button->text(), DisplayText);
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return Exact(control, kTextProperty, box->title(), DisplayText);
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* area = qobject_cast<const QTextEdit*>(control))
        return area->toPlainText();
    if (auto* menu = qobject_cast<const QComboBox*>(control))
        return menu->currentText();
    if (auto* list = qobject_cast<const QTreeWidget*>(control))
        return list->currentItem() ? list->currentItem()->text(0) : QString();
    if (auto* panel = qobject_cast<const TabPanel*>(control))
        return panel->TabBar()->tabText(panel->Value());
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return QString::number(slider->value());
    if (auto* bar = qobject_cast<const QProgressBar*>(control))
        return QString::number(bar->value());
    return {};
}

void SetText(QObject* control, const QString& text)
{
    // The exact text is kept only for labels, buttons and group boxes, whose shown text has its
    // line endings changed. A text field keeps its text unchanged and a text area takes the
    // display form, both returning before the property is set. Any other control throws.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(DisplayText(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(DisplayText(text));
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(DisplayText(text));
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(text);
        return;
    } else if (auto* area = qobject_cast<QTextEdit*>(control)) {
        area->setPlainText(DisplayText(text));
        return;
    } else {
        throw FormError("this control has no text to set");
    }
    control->setProperty(kTextProperty, text);
}

QString HelpTag(const QWidget* control)
{
    return Exact(control, kHelpTagProperty, control->toolTip(), TooltipText);
}

void SetHelpTag(QWidget* control, const QString& text)
{
    // The exact text is kept beside the tooltip so HelpTag can return it unchanged while the
    // tooltip still matches.
    control->setToolTip(TooltipText(text));
    control->setProperty(kHelpTagProperty, text);
}

void AddRow(QComboBox* menu, const QString& text)
{
    // Blocking signals keeps the add from firing Change; restoring the earlier index undoes the
    // automatic choice Qt makes when a row is added to an empty menu, so that menu stays without a
    // choice.
    const QSignalBlocker quiet(menu);
    const int chosen = menu->currentIndex();
    menu->addItem(text);
    menu->setCurrentIndex(chosen);
}

// A pixel size of zero or less means the application's standard size. "SmallSystem" keeps the
// application family and, with no size given, goes two pixels below standard with a floor of 1
// (standard 13 gives 11). "System" or an empty name also keeps the application family, and any
// other name is used as the family.
QFont MakeFont(const QString& name, int pixelSize, bool bold, bool italic, bool underline)
{
    const QFont app = QGuiApplication::font();
    const int standard = QFontInfo(app).pixelSize();
    QString family = app.family();
    int size = pixelSize > 0 ? pixelSize : standard;
    if (name.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0) {
        if (pixelSize <= 0)
            size = std::max(1, standard - 2);
    } else if (!name.isEmpty() && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0) {
        family = name;
    }
    // Every attribute is set explicitly, so the font is the control's own and not inherited from
    // a group box or panel with a font of its own.
    QFont font(app);
    font.setFamily(family);
    font.setPixelSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QString KeyText(const QKeyEvent* event)
{
    // Named keys map to single control characters, Return and keypad Enter to different ones, and
    // Tab and Backtab to the same one; any other key gives the event's own text, which is empty
    // for keys that produce no text.
    switch (event->key()) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter: // the keypad's Enter, which is not Return
        return QStringLiteral("\x03");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Left:
        return QStringLiteral("\x1c");
    case Qt::Key_Right:
        return QStringLiteral("\x1d");
    case Qt::Key_Up:
        return QStringLiteral("\x1e");
    case Qt::Key_Down:
        return QStringLiteral("\x1f");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Home:
        return QStringLiteral("\x01");
    case Qt::Key_End:
        return QStringLiteral("\x04");
    case Qt::Key_PageUp:
        return QStringLiteral("\x0b");
    case Qt::Key_PageDown:
        return QStringLiteral("\x0c");
    default:
        return event->text();
    }
}

// Swaps the handler under the lock and returns the previous one, which may be empty, so a caller
// can put it back later.
UnhandledErrorHandler SetUnhandledErrorHandler(UnhandledErrorHandler handler)
{
    std::lock_guard lock(g_unhandledMutex);
    UnhandledErrorHandler previous = std::move(g_unhandled);
    g_unhandled = std::move(handler);
    return previous;
}

void ReportUnhandled(std::exception_ptr error)
{
    // The handler is copied under the lock and called after the lock is released, so a handler may
    // itself call SetUnhandledErrorHandler.
    UnhandledErrorHandler handler;
    {
        std::lock_guard lock(g_unhandledMutex);
        handler = g_unhandled;
    }
    if (handler) {
        handler(error);
        return;
    }
    // Without a handler, the error is rethrown to read its message: a std::exception gives its
    // what() text, and anything else keeps "unknown error". The message is then logged and shown
    // in a message box.
    QString what = QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
    }
    qCritical().noquote() << "Unhandled error in an event handler:" << what;
    MsgBox(what);
}

} // namespace Forms
