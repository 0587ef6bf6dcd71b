#include "setupwindows/SavedSetupSave.h"

#include "platform/files/CatchAll.h"
#include "settings/SavedSetups.h"
#include "settings/SupportFolder.h"
#include "setupwindows/SavedSetupWin.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{

const QString kSaveFailed = QStringLiteral("error in SavedSetupSave.savebutton");
// The name of the setup the program loads at start-up, without its extension.
const QString kDefaultSetupBaseName = kDefaultSetupName.left(kDefaultSetupName.lastIndexOf(u'.'));

} // namespace

std::vector<Forms::Binding> SavedSetupSave::Handlers()
{
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(PushButton2_Action), FORMS_HANDLER(CheckBox1_Action)};
}

// The window asks for a name: typing goes into the name field at once.
void SavedSetupSave::Event_Open()
{
    get<QLineEdit>("EditField1")->setFocus(Qt::OtherFocusReason);
}

void SavedSetupSave::LoadSaved()
{
    Forms::SetText(get<QLineEdit>("EditField1"), CurrentSetupName());
}

void SavedSetupSave::PushButton1_Action(const Forms::Control&)
{
    CatchAll(kSaveFailed, [this] {
        if (SaveUnderTypedName(get<QLineEdit>("EditField1")))
            close();
    });
}

void SavedSetupSave::PushButton2_Action(const Forms::Control&)
{
    close();
}

void SavedSetupSave::CheckBox1_Action(const Forms::Control& control)
{
    if (control.as<QCheckBox>()->isChecked())
        Forms::SetText(get<QLineEdit>("EditField1"), kDefaultSetupBaseName);
}
