#pragma once
// The month calendar: one month as a grid of days under its name and year, "<<" and ">>" to move
// between months, and "close". A click on a day picks it.
//
// The editor's "Calendar" buttons use one call:
//
//     field->setText(CalendarPopWin::PickDateText(button));
//
// Every use builds its own calendar (there is no shared one) on the current month, shows it
// modally next to the button and closes it again once the user has clicked a day or "close".
#include "platform/forms/Forms.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

const Forms::FormDef& CalendarPopWinForm();

// The heading row, Sunday first.
inline const QStringList kCalendarDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

class CalendarPopWin : public Forms::Window {
  public:
    // A calendar on the month of `start`; an invalid date means now. Build() then shows it.
    explicit CalendarPopWin(const QDateTime& start = {});

    // Builds a calendar on now, shows it modally below `caller` (may be null) and returns the date
    // it holds when it hides itself: the clicked day of the month shown, or after "close" the day
    // of now in the month shown; the time of day is now's. Months without that day give their
    // last day.
    static QDateTime PickDate(QWidget* caller);
    // The same as the date type's SQL date-time text: "2026-03-07 14:05:09".
    static QString PickDateText(QWidget* caller);
    static QString SqlDateTime(const QDateTime& date);

    // The clock the calendar takes now from (local time); unset, the system clock. Tests set it.
    static inline std::function<QDateTime()> Clock;
    static QDateTime Now();

    // The English name of the date's month, as the calendar spells it; empty for no month.
    static QString GetMonth(const QDateTime& date);

    // Shows the month of `date` (every caller passes Start_date): its name and year, a heading
    // row, then one row per week from Sunday to Saturday with the day of `date` underlined.
    void Load_month(const QDateTime& date);

    // The date shown and handed back: its month is the one in the grid, its day the underlined
    // one. Always a valid date.
    QDateTime Start_date;

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void StepMonth(int months);

    void PreviousButton_Action(const Forms::Control&);
    void NextButton_Action(const Forms::Control&);
    void PushButton3_Action(const Forms::Control&);
    bool ListBox1_CellClick(const Forms::Control&, int row, int column, int x, int y);
};
