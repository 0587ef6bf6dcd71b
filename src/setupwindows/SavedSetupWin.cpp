/*
 * Runs the "Saved Setups" window, which loads, adds and deletes named setups. On open, LoadSS
 * reads the setup folder into WaterVars::SavedSetupList and copies each name into both pop-up
 * menus. Load and Delete act on the name chosen in their menu. Delete then refills both menus
 * through LoadSS. Add goes through SaveUnderTypedName, which SavedSetupSave also uses, as it does
 * CurrentSetupName. Each handler runs inside CatchAll with its own failure text.
 */
#include "setupwindows/SavedSetupWin.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "settings/AppSettings.h"
#include "settings/SavedSetups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace
{

const QString kSetupSuffix = QStringLiteral(".ikvss");
const QString kAddTextFailed = QStringLiteral("error in SavedSetupWin.SSAddtext");
const QString kOpenFailed = QStringLiteral("error in SavedSetupWin.open");
const QString kLoadSSFailed = QStringLiteral("error in SavedSetupLoad.loadss");
const QString kLoadFailed = QStringLiteral("error in SavedSetupWin.SSLoadButton");
const QString kAddFailed = QStringLiteral("error in SavedSetupWin.SSAddButton");
const QString kDeleteFailed = QStringLiteral("error in SavedSetupWin.SSDeleteButton");

// Lets other events run between two rows; false when the window was closed meanwhile, so that
// nothing touches a window that is gone.
bool StillOpenAfterYield(const QPointer<Forms::Window>& window)
{
    QCoreApplication::processEvents();
    // The QPointer turns null if the window was deleted during the yield; IsClosed covers a window
    // that was closed but not yet deleted.
    return window && !window->IsClosed();
}

} // namespace

QString CurrentSetupName()
{
    // Takes the text after the last App::kBreak, so "Logo.ikvss" gives at = 4 and returns "Logo";
    // an empty path gives an empty name.
    const QString fileName = App::WMfilePath.section(App::kBreak, -1);
    const qsizetype at = fileName.indexOf(kSetupSuffix);
    return at < 0 ? fileName : fileName.left(at);
}

bool SaveUnderTypedName(QLineEdit* field)
{
    const QString name = Forms::Text(field);
    // Without a valid name this returns false, and the caller leaves its window open for another
    // try.
    if (!WaterVars::NamesASetup(name)) {
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The name goes as typed: the save operation refuses names that would leave the folder.
    WaterVars::SavedSetupsSave(name);
    return true;
}

std::vector<Forms::Binding> SavedSetupWin::Handlers()
{
    return {FORMS_HANDLER(SSAddText_Open), FORMS_HANDLER(SSLoadButton_Action), FORMS_HANDLER(SSAddButton_Action),
            FORMS_HANDLER(SSDeleteButton_Action), FORMS_HANDLER(PushButton1_Action)};
}

void SavedSetupWin::Event_Open()
{
    CatchAll(kOpenFailed, [this] { LoadSS(); });
}

void SavedSetupWin::LoadSS()
{
    CatchAll(kLoadSSFailed, [this] {
        WaterVars::SavedSetupsLoad();
        auto* loadPop = get<QComboBox>("SSLoadPop");
        auto* deletePop = get<QComboBox>("SSDeletePop");
        // Both menus are cleared before the refill, so a refill after a delete adds no duplicate
        // rows; filled in the same order, they list every name at the same row.
        deletePop->clear();
        loadPop->clear();
        // A copy: another window may save a setup while this one yields between rows.
        const QStringList names = WaterVars::SavedSetupList;
        const QPointer<Forms::Window> self(this);
        for (const QString& name : names) {
            Forms::AddRow(loadPop, name);
            Forms::AddRow(deletePop, name);
            // Returning here also skips choosing the first row.
            if (!StillOpenAfterYield(self))
                return;
        }
        loadPop->setCurrentIndex(0);
        deletePop->setCurrentIndex(0);
    });
}

void SavedSetupWin::SSAddText_Open(const Forms::Control& control)
{
    CatchAll(kAddTextFailed, [&] { Forms::SetText(control.as<QLineEdit>(), CurrentSetupName()); });
}

void SavedSetupWin::SSLoadButton_Action(const Forms::Control&)
{
    CatchAll(kLoadFailed, [this] {
        WaterVars::SavedSetupsLoadIndividual(get<QComboBox>("SSLoadPop")->currentText());
        close();
    });
}

void SavedSetupWin::SSAddButton_Action(const Forms::Control&)
{
    CatchAll(kAddFailed, [this] {
        if (SaveUnderTypedName(get<QLineEdit>("SSAddText")))
            close();
    });
}

void SavedSetupWin::SSDeleteButton_Action(const Forms::Control&)
{
    CatchAll(kDeleteFailed, [this] {
        WaterVars::SavedSetupsDeleteIndividual(get<QComboBox>("SSDeletePop")->currentText());
        // The refill removes the deleted name from both menus, and LoadSS reports its own
        // failures.
        LoadSS();
    });
}

void SavedSetupWin::PushButton1_Action(const Forms::Control&)
{
    close();
}
