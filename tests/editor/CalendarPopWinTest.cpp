// The month calendar: the grid of a month, moving between months, and picking a date with the
// clock set to a known moment.
#include "EditTextWinFixture.h"
#include "EditorFixture.h"

#include "editor/CalendarPopWin.h"
#include "editor/watermark.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <ctime>

namespace {

// The fixed moment that the test clock returns, 7 March 2026 at 14:05:09. Each picked date below
// carries its time of day. The "today" calendars open on March and underline 7.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

// The grid as text: one row per line, cells joined by "|".
QStringList Grid(CalendarPopWin& calendar)
{
    // Reads seven columns from every top-level item, and row 0 is the weekday heading. An empty
    // cell reads as empty text, so a blank week joins to "||||||".
    auto* list = calendar.get<QTreeWidget>("ListBox1");
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << list->topLevelItem(r)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

// The cells that are underlined.
QStringList Underlined(CalendarPopWin& calendar)
{
    // Gathers the text of each cell whose font is underlined. The tests expect exactly one such
    // cell: the day of the date on show.
    auto* list = calendar.get<QTreeWidget>("ListBox1");
    QStringList cells;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        for (int c = 0; c < 7; ++c)
            if (list->topLevelItem(r)->font(c).underline())
                cells << list->topLevelItem(r)->text(c);
    return cells;
}

void ClickCell(CalendarPopWin& calendar, int row, int column)
{
    auto* list = calendar.get<QTreeWidget>("ListBox1");
    // Clicks the middle of a cell, at the column's viewport x plus half its width and at the
    // centre of the row's visual rect. These rects only hold real geometry after layout, which
    // Shown waits for. Row 0 is the heading, so March 2026, which starts on a Sunday, has 12 at
    // row 2, column 4.
    const QRect rowArea = list->visualItemRect(list->topLevelItem(row));
    const QPoint at(list->columnViewportPosition(column) + list->columnWidth(column) / 2, rowArea.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void Click(CalendarPopWin& calendar, const char* button)
{
    // QPushButton::click emits clicked at once, with no mouse position, so the calendar's slot
    // runs before this returns.
    calendar.get<QPushButton>(button)->click();
}

// A calendar built on `date`, as its creator builds it.
struct Shown {
    explicit Shown(const QDateTime& date) : calendar(new CalendarPopWin(date))
    {
        // Build shows the window, and the tests check that it is visible right after.
        calendar->Build();
        // As the user sees it: once the grid's layout has run.
        QCoreApplication::processEvents();
    }
    ~Shown()
    {
        if (calendar)
            calendar->close();
    }
    CalendarPopWin& operator*() { return *calendar; }
    CalendarPopWin* operator->() { return calendar.data(); }
    QPointer<CalendarPopWin> calendar;
};

// Sets the local time zone for the scope.
class TimeZone {
  public:
    // Keeps both the old value and whether TZ was set at all, because an empty TZ and an unset TZ
    // are not the same thing. tzset makes the C library read the new zone.
    explicit TimeZone(const char* zone) : m_before(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        // Restores the zone the process had before, so later tests see the local time they started
        // with.
        tzset();
    }

  private:
    QByteArray m_before;
    bool m_had;
};

// Fixes the calendar's notion of now to kNow for each test. TearDown clears the clock and runs
// pending deleteLater calls, so calendars closed in one test are gone before the next one starts.
class CalendarTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CalendarPopWin::Clock = [] { return kNow; };
    }
    void TearDown() override
    {
        CalendarPopWin::Clock = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Records every message box shown during a test; the picking test expects none.
    test::MessageRecorder m_messages;
};

TEST_F(CalendarTest, IsAFramelessModalBoxOfItsOwn)
{
    Shown calendar(kNow);
    EXPECT_TRUE(calendar->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(calendar->windowModality(), Qt::ApplicationModal);
    // The content area is 230x255; the grid test relies on this size to show all rows without
    // scrolling.
    EXPECT_EQ(calendar->Content()->size(), QSize(230, 255));
    EXPECT_TRUE(calendar->isVisible());
    // Not a shared window: a second calendar is another window.
    Shown second(kNow);
    EXPECT_NE(calendar.calendar, second.calendar);
}

TEST_F(CalendarTest, GridPutsEveryDayOfTheMonthInItsWeekdaysColumn)
{
    const QString heading = "Sun|Mon|Tue|Wed|Thu|Fri|Sat";
    const struct {
        QDate date;
        QString month;
        // Row 0 is the heading, so these are rows 1 on. February 2026 has only four weeks yet
        // keeps a fifth, empty row. May and August need six week rows, and February 2028 has 29
        // days because 2028 is a leap year.
        QStringList weeks; // rows 1 on
    } cases[] = {
        // Starts on a Sunday, 28 days: row 5 stays empty.
        {QDate(2026, 2, 14),
         "Febuary",
         {"1|2|3|4|5|6|7", "8|9|10|11|12|13|14", "15|16|17|18|19|20|21", "22|23|24|25|26|27|28", "||||||"}},
        // Starts on a Friday, 31 days: a sixth week.
        {QDate(2026, 5, 3),
         "May",
         {"|||||1|2", "3|4|5|6|7|8|9", "10|11|12|13|14|15|16", "17|18|19|20|21|22|23", "24|25|26|27|28|29|30",
          "31||||||"}},
        // Starts on a Saturday.
        {QDate(2026, 8, 31),
         "August",
         {"||||||1", "2|3|4|5|6|7|8", "9|10|11|12|13|14|15", "16|17|18|19|20|21|22", "23|24|25|26|27|28|29",
          "30|31|||||"}},
        {QDate(2026, 9, 1),
         "Sepember",
         {"||1|2|3|4|5", "6|7|8|9|10|11|12", "13|14|15|16|17|18|19", "20|21|22|23|24|25|26", "27|28|29|30|||"}},
        {QDate(2028, 2, 1),
         "Febuary",
         {"||1|2|3|4|5", "6|7|8|9|10|11|12", "13|14|15|16|17|18|19", "20|21|22|23|24|25|26", "27|28|29||||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // The time of day is fixed at 9:00 and does not affect the grid. Only the date chooses the
        // month and the underlined day.
        Shown calendar(QDateTime(c.date, QTime(9, 0)));
        EXPECT_EQ(Forms::Text(calendar->get<QLabel>("MonthText")), c.month);
        EXPECT_EQ(Forms::Text(calendar->get<QLabel>("YearText")), QString::number(c.date.year()));
        EXPECT_EQ(Grid(*calendar), QStringList{heading} + c.weeks);
        EXPECT_EQ(Underlined(*calendar), QStringList{QString::number(c.date.day())});
        auto* list = calendar->get<QTreeWidget>("ListBox1");
        EXPECT_TRUE(list->topLevelItem(0)->font(0).bold());
        // Every row shows without scrolling.
        const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
        EXPECT_TRUE(list->viewport()->rect().contains(last))
            << last.x() << "," << last.y() << " " << last.width() << "x" << last.height() << " in "
            << list->viewport()->width() << "x" << list->viewport()->height();
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    }
}

// New York starts summer time on 8 March 2026 and Berlin on 29 March, so March holds a 23-hour day
// in both zones. The grid must still run to 31.
TEST_F(CalendarTest, TheMonthsDayCountHoldsWhereSummerTimeStarts)
{
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        SCOPED_TRACE(zone);
        TimeZone local(zone);
        Shown calendar(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)));
        const QStringList grid = Grid(*calendar);
        // Six rows: the heading plus five weeks, ending with the 29th to the 31st on Sunday to
        // Tuesday.
        ASSERT_EQ(grid.size(), 6);
        EXPECT_EQ(grid[5], "29|30|31||||");
    }
}

TEST_F(CalendarTest, ArrowsMoveBetweenMonthsAcrossYearsAndKeepADayTheMonthHas)
{
    const struct {
        QDate from;
        const char* button;
        QString month, year, underlined;
    } cases[] = {
        {QDate(2026, 12, 15), "NextButton", "January", "2027", "15"},
        {QDate(2026, 1, 15), "PreviousButton", "December", "2025", "15"},
        {QDate(2026, 1, 31), "NextButton", "Febuary", "2026", "28"},
        {QDate(2028, 1, 31), "NextButton", "Febuary", "2028", "29"},
        {QDate(2026, 3, 31), "PreviousButton", "Febuary", "2026", "28"},
        {QDate(2026, 5, 31), "NextButton", "June", "2026", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " " + c.button);
        Shown calendar(QDateTime(c.from, QTime(8, 30, 15)));
        Click(*calendar, c.button);
        EXPECT_EQ(Forms::Text(calendar->get<QLabel>("MonthText")), c.month);
        EXPECT_EQ(Forms::Text(calendar->get<QLabel>("YearText")), c.year);
        EXPECT_EQ(Underlined(*calendar), QStringList{c.underlined});
        EXPECT_EQ(calendar->Start_date.time(), QTime(8, 30, 15));
        EXPECT_TRUE(calendar->isVisible());
    }
}

TEST_F(CalendarTest, PickingADayOrClosingGivesTheDateWithNowsTimeOfDay)
{
    const struct {
        QString name;
        std::function<void(CalendarPopWin&)> act;
        QString expected;
    } cases[] = {
        {"a day", [](CalendarPopWin& c) { ClickCell(c, 2, 4); }, "2026-03-12 14:05:09"},
        {"next month, then close",
         [](CalendarPopWin& c) {
             Click(c, "NextButton");
             Click(c, "PushButton3");
         },
         "2026-04-07 14:05:09"},
        {"back to the year before, then a day",
         [](CalendarPopWin& c) {
             // Three steps back from March 2026 reach December 2025, which starts on a Monday. Row
             // 5 then holds 28 to 31 from Sunday on, so column 3 is the 31st.
             for (int i = 0; i < 3; ++i)
                 Click(c, "PreviousButton");
             ClickCell(c, 5, 3); // 31 December 2025
         },
         "2025-12-31 14:05:09"},
        {"a heading and an empty cell pick nothing",
         [](CalendarPopWin& c) {
             // The heading row and the empty last cell of March's row 5 pick nothing. The calendar
             // stays open with 7 still underlined, and closing returns 7 March.
             ClickCell(c, 0, 0);
             EXPECT_TRUE(c.isVisible());
             ClickCell(c, 5, 6);
             EXPECT_TRUE(c.isVisible());
             EXPECT_EQ(Underlined(c), QStringList{"7"});
             Click(c, "PushButton3");
         },
         "2026-03-07 14:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A shown widget at a known place, handed to PickDateText.
        QWidget button;
        button.setGeometry(100, 100, 80, 24);
        button.show();
        // Becomes null once the calendar is deleted; this is checked after the deferred deletions
        // run.
        QPointer<CalendarPopWin> seen;
        // PickDateText blocks until the calendar closes, so this zero-delay timer runs inside that
        // modal wait. If act leaves the calendar open, it is hidden, so PickDateText returns
        // instead of hanging the test.
        QTimer::singleShot(0, [&] {
            CalendarPopWin* calendar = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = dynamic_cast<CalendarPopWin*>(window); shown && shown->isVisible())
                    calendar = shown;
            if (!calendar) {
                ADD_FAILURE() << "no calendar shows";
                return;
            }
            seen = calendar;
            c.act(*calendar);
            if (calendar->isVisible()) {
                ADD_FAILURE() << "the calendar still shows";
                calendar->hide();
            }
        });
        EXPECT_EQ(CalendarPopWin::PickDateText(&button), c.expected);
        // The calendar is closed once the date is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(seen.isNull());
    }
    // Across all four cases no message box may appear; a failure prints every recorded text.
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// The editor's "Calendar" buttons, as the program opens the editor.
class EditorCalendarButtons : public test::EditorTest {
  protected:
    void SetUp() override
    {
        test::EditorTest::SetUp();
        // Set after the base setup so the editor's calendars also open on kNow. TearDown clears
        // the clock before the base teardown runs.
        CalendarPopWin::Clock = [] { return kNow; };
    }
    void TearDown() override
    {
        CalendarPopWin::Clock = nullptr;
        test::EditorTest::TearDown();
    }
};

// Runs `act` on the calendar that shows, from inside its modal showing.
void WhenCalendarShows(std::function<void(CalendarPopWin&)> act)
{
    // act is captured by value because this function returns before the timer fires. Only the
    // first visible calendar is acted on.
    QTimer::singleShot(0, [act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* calendar = dynamic_cast<CalendarPopWin*>(window); calendar && calendar->isVisible()) {
                act(*calendar);
                if (calendar->isVisible()) {
                    ADD_FAILURE() << "the calendar still shows";
                    calendar->hide();
                }
                return;
            }
        }
        ADD_FAILURE() << "no calendar shows";
    });
}

TEST_F(EditorCalendarButtons, WriteThePickedDateIntoTheirField)
{
    auto& editor = Forms::Instance<watermark>();
    auto* created = editor.get<QLineEdit>("fNonvisual_created");
    auto* modified = editor.get<QLineEdit>("fNonvisual_modified");
    // The calendar opens on today, whatever the field holds.
    created->setText("2001-01-01 00:00:00");
    modified->setText("2001-01-01 00:00:00");

    // The button opens the calendar on March even though the field holds 2001. Picking 12 March
    // writes into the created field only.
    WhenCalendarShows([](CalendarPopWin& calendar) {
        EXPECT_EQ(Forms::Text(calendar.get<QLabel>("MonthText")), "March");
        ClickCell(calendar, 2, 4);
    });
    editor.get<QPushButton>("fNonvisual_createdbutton")->click();
    EXPECT_EQ(created->text(), "2026-03-12 14:05:09");
    EXPECT_EQ(modified->text(), "2001-01-01 00:00:00");

    // One month forward, then close, gives 7 April at kNow's time, and only the modified field
    // changes.
    WhenCalendarShows([](CalendarPopWin& calendar) {
        Click(calendar, "NextButton");
        Click(calendar, "PushButton3");
    });
    editor.get<QPushButton>("fNonvisual_modifiedbutton")->click();
    EXPECT_EQ(modified->text(), "2026-04-07 14:05:09");
    EXPECT_EQ(created->text(), "2026-03-12 14:05:09");
    EXPECT_TRUE(editor.isVisible());
}

} // namespace
