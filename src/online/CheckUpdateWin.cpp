/*
 * Handles the update offer's two buttons. Both write the skip flag when CheckBox1 is ticked. One
 * then closes, and the other opens the update window before closing. Each handler runs inside
 * CatchAll with its own message, so a failed flag write ends that handler before close.
 */
#include "online/CheckUpdateWin.h"

#include "online/AutoUpdateFlag.h"
#include "online/UpdateProjectWin.h"
#include "platform/files/CatchAll.h"

#include <QCheckBox>

namespace {

const QString kSkipFailed = QStringLiteral("Error in update.skipbutton");
const QString kCheckFailed = QStringLiteral("Error in update.CheckButton");

} // namespace

std::vector<Forms::Binding> CheckUpdateWin::Handlers()
{
    return {FORMS_HANDLER(SkipButton_Action), FORMS_HANDLER(CheckButton_Action)};
}

void CheckUpdateWin::WriteFlagWhenTicked()
{
    if (get<QCheckBox>(QStringLiteral("CheckBox1"))->isChecked())
        AutoUpdateFlag::Write();
}

void CheckUpdateWin::SkipButton_Action(const Forms::Control&)
{
    CatchAll(kSkipFailed, [this] {
        WriteFlagWhenTicked();
        close();
    });
}

void CheckUpdateWin::CheckButton_Action(const Forms::Control&)
{
    CatchAll(kCheckFailed, [this] {
        WriteFlagWhenTicked();
        UpdateProjectWin& updates = Forms::Instance<UpdateProjectWin>();
        updates.Show();
        updates.Push();
        close();
    });
}
