#include "editor/CalendarPopWin.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>

namespace {

const QString kSqlDateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// As the calendar has always spelt them.
const QStringList kMonthNames = {"January", "Febuary", "March",    "April",   "May",      "June",
                                 "July",    "August",  "Sepember", "October", "November", "December"};
constexpr int kRowHeight = 20;
constexpr int kWeekRows = 6; // rows 1 to 5 always, row 6 when the month needs it
// Thin solid lines across and down; the cells are narrow, so they take no padding.
const QString kGridLines = QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); "
                                          "border-bottom: 1px solid palette(mid); padding: 0px; }");

// The whole number a text begins with; 0 when it does not begin with a digit.
int LeadingNumber(const QString& text)
{
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit() || value > 1000)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

CalendarPopWin::CalendarPopWin(const QDateTime& start)
    : Forms::Window(CalendarPopWinForm()), Start_date(start.isValid() ? start : Now())
{
}

QDateTime CalendarPopWin::Now()
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

QDateTime CalendarPopWin::PickDate(QWidget* caller)
{
    const QPointer<CalendarPopWin> calendar = new CalendarPopWin(Now());
    if (caller)
        calendar->SetOwner(caller);
    try {
        calendar->Build();
    } catch (...) {
        calendar->Discard();
        throw;
    }
    if (caller) {
        // Below the button, kept on its screen.
        QPoint at = caller->mapToGlobal(QPoint(0, caller->height()));
        if (QScreen* screen = caller->screen()) {
            const QRect area = screen->availableGeometry();
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - calendar->width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - calendar->height())));
        }
        calendar->move(at);
    }
    // A calendar that never appeared picked nothing.
    if (!calendar->ShowModal() || !calendar)
        return {};
    const QDateTime chosen = calendar->Start_date;
    calendar->close();
    return chosen;
}

QString CalendarPopWin::PickDateText(QWidget* caller)
{
    return SqlDateTime(PickDate(caller));
}

QString CalendarPopWin::SqlDateTime(const QDateTime& date)
{
    return date.isValid() ? date.toString(kSqlDateTimeForm) : QString();
}

QString CalendarPopWin::GetMonth(const QDateTime& date)
{
    const int month = date.date().month();
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : QString();
}

std::vector<Forms::Binding> CalendarPopWin::Handlers()
{
    return {FORMS_HANDLER(PreviousButton_Action), FORMS_HANDLER(NextButton_Action), FORMS_HANDLER(PushButton3_Action),
            FORMS_HANDLER(ListBox1_CellClick)};
}

void CalendarPopWin::Event_Open()
{
    // The grid's look that the form table does not hold: seven columns of equal width, rows of
    // 20 pixels, lines between the cells, no scroll bars.
    auto* list = get<QTreeWidget>("ListBox1");
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The heading row is hidden, so it never stretches its columns itself.
    const int width = list->width() - 2 * list->frameWidth();
    list->header()->setMinimumSectionSize(1);
    list->header()->setStretchLastSection(true);
    for (int c = 0; c < 7; ++c)
        list->setColumnWidth(c, width * (c + 1) / 7 - width * c / 7);
    list->setStyleSheet(kGridLines);
    list->setTextElideMode(Qt::ElideNone);
    Load_month(Start_date);
}

void CalendarPopWin::paintEvent(QPaintEvent*)
{
    // Without a frame of its own the box shows its edge as a thin line.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CalendarPopWin::Load_month(const QDateTime& date)
{
    const QDate shown = date.date();
    Forms::SetText(get<QLabel>("MonthText"), GetMonth(date));
    Forms::SetText(get<QLabel>("YearText"), QString::number(shown.year()));

    const QDate first(shown.year(), shown.month(), 1);
    const int startColumn = first.dayOfWeek() % 7; // Qt counts Monday 1 to Sunday 7
    const int days = first.daysInMonth();

    auto* list = get<QTreeWidget>("ListBox1");
    list->clear();
    const QFont font = list->font();
    auto addRow = [&] {
        auto* row = new QTreeWidgetItem(list);
        row->setSizeHint(0, QSize(0, kRowHeight));
        for (int c = 0; c < 7; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
        return row;
    };

    QTreeWidgetItem* heading = addRow();
    QFont bold = font;
    bold.setBold(true);
    for (int c = 0; c < 7; ++c) {
        heading->setText(c, kCalendarDayNames[c]);
        heading->setFont(c, bold);
    }

    QFont underlined = font;
    underlined.setUnderline(true);
    int day = 1;
    for (int week = 1; week <= kWeekRows; ++week) {
        // The first five week rows are always there; a sixth only when days are left for it.
        if (week == kWeekRows && day > days)
            break;
        QTreeWidgetItem* row = addRow();
        for (int c = 0; c < 7; ++c) {
            if ((week == 1 && c < startColumn) || day > days)
                continue;
            row->setText(c, QString::number(day));
            if (day == shown.day())
                row->setFont(c, underlined);
            ++day;
        }
    }
}

void CalendarPopWin::StepMonth(int months)
{
    // A day the new month lacks becomes its last day.
    Start_date = QDateTime(Start_date.date().addMonths(months), Start_date.time());
    Load_month(Start_date);
}

void CalendarPopWin::PreviousButton_Action(const Forms::Control&)
{
    StepMonth(-1);
}

void CalendarPopWin::NextButton_Action(const Forms::Control&)
{
    StepMonth(1);
}

void CalendarPopWin::PushButton3_Action(const Forms::Control&)
{
    hide();
}

bool CalendarPopWin::ListBox1_CellClick(const Forms::Control& control, int row, int column, int, int)
{
    const QTreeWidgetItem* item = control.as<QTreeWidget>()->topLevelItem(row);
    const int day = item ? LeadingNumber(item->text(column)) : 0;
    // The headings and the empty cells pick nothing.
    if (day < 1 || day > Start_date.date().daysInMonth())
        return true;
    const QDate shown = Start_date.date();
    Start_date = QDateTime(QDate(shown.year(), shown.month(), day), Start_date.time());
    hide();
    return true;
}
