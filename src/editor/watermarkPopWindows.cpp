// The editor's buttons that open the small windows: "..." beside each text line opens the token
// editor on the line, "Calendar" beside each file date opens the month calendar.
#include "editor/CalendarPopWin.h"
#include "editor/EditTextWin.h"
#include "editor/watermark.h"

#include <QLineEdit>

namespace {

// The line goes back into its field, edited after "Save && Close", as it was after "Close"; the
// field's own change handler then redraws the preview when the text has changed.
void EditTextLine(watermark& editor, QLineEdit* field)
{
    Forms::SetText(field, EditTextWin::EditLine(Forms::Text(field), &editor));
}

// The field gets the picked date whatever it held: the calendar opens on today, not on it.
void PickDate(const Forms::Control& button, QLineEdit* field)
{
    const QString date = CalendarPopWin::PickDateText(button.widget());
    if (!date.isEmpty())
        Forms::SetText(field, date);
}

} // namespace

void watermark::PushButton6_Action(const Forms::Control&)
{
    EditTextLine(*this, get<QLineEdit>("WaterField"));
}

void watermark::PushButton7_Action(const Forms::Control&)
{
    EditTextLine(*this, get<QLineEdit>("WaterField2"));
}

void watermark::fNonvisual_createdbutton_Action(const Forms::Control& button)
{
    PickDate(button, get<QLineEdit>("fNonvisual_created"));
}

void watermark::fNonvisual_modifiedbutton_Action(const Forms::Control& button)
{
    PickDate(button, get<QLineEdit>("fNonvisual_modified"));
}
