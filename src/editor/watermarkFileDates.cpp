// The editor's file dates on the "Nonvisual" page: a date typed into either field must be a correct
// date.
#include "editor/watermark.h"

#include "platform/files/Messages.h"
#include "platform/files/SqlDateTime.h"

#include <QLineEdit>

namespace {

const QString kCreatedDateWrong =
    QStringLiteral("The created date needs to be a correct date. Please try again using the calendar");
const QString kModifiedDateWrong =
    QStringLiteral("The modified date needs to be a correct date. Please try again using the calendar");

} // namespace

void watermark::CheckDate(const char* field, const QString& message)
{
    if (WindowOpening)
        return;
    auto* date = get<QLineEdit>(field);
    if (FromSqlDateTime(date->text()).isValid())
        return;
    MsgBox(message);
    // Given back by code: that is no LostFocus of the field the focus leaves.
    date->setFocus(Qt::OtherFocusReason);
}

void watermark::fNonvisual_created_LostFocus(const Forms::Control&)
{
    CheckDate("fNonvisual_created", kCreatedDateWrong);
}
void watermark::fNonvisual_modified_LostFocus(const Forms::Control&)
{
    CheckDate("fNonvisual_modified", kModifiedDateWrong);
}
