// The window's saved-setup bar: New and Save store the setup as adjusted on this photo, Load brings
// a named setup into the window, "Saved Setups" opens the setup manager; the bar's list of setups is
// filled as a photo loads. Listing, loading and saving the files is the saved-setup module's work.
#include "interactive/InterActiveWin.h"
#include "interactive/InterActiveWinParts.h"

#include "engine/AppValues.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "settings/GetFolderItemModule.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

namespace {

const QString kNewFailed = QStringLiteral("error in TCNewButton.action");
const QString kSaveFailed = QStringLiteral("error in TCSaveButton.action");
const QString kSetupListFailed = QStringLiteral("error in SavedSetupLoad.open");
const QString kLoadSavedFailed = QStringLiteral("error in InterActiveWin.loadsavedToCurrent");
const QString kSetupEnding = QStringLiteral(".ikvss");

// After New or the manager the current setup may be another file: Save then asks rather than
// overwrite the setup this window loaded before.
void ForgetPathUnlessCurrent(FolderItemPtr& path)
{
    if (path && path->AbsolutePath() != App::WMfilePath)
        path = nullptr;
}

} // namespace

// Choosing a row only chooses what Load loads.
void InterActiveWin::PopupMenu3SS_Change(const Forms::Control&) {}
void InterActiveWin::BevelSave_Open(const Forms::Control&) {}
void InterActiveWin::BevelLoad_Open(const Forms::Control&) {}
void InterActiveWin::BevelNew_Open(const Forms::Control&) {}

void InterActiveWin::BevelNew_Action(const Forms::Control&)
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kNewFailed, [&] {
        InterActiveParts::StoreWindowPoints(*this, InterActiveParts::Places::Keep);
        Forms::Instance<SavedSetupSave>().ShowModal();
        if (!self || IsClosed())
            return;
        ForgetPathUnlessCurrent(PathToWatermark);
        LoadInteractiveSavedPopup();
    });
}

void InterActiveWin::BevelSave_Action(const Forms::Control&)
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kSaveFailed, [&] {
        InterActiveParts::StoreWindowPoints(*this, InterActiveParts::Places::Keep);
        if (!PathToWatermark || !PathToWatermark->Exists()) {
            // Asks for a name, the current setup's filled in, and waits for the answer, so the
            // list below shows the name just saved.
            auto& save = Forms::Instance<SavedSetupSave>();
            save.LoadSaved();
            save.ShowModal();
            if (!self || IsClosed())
                return;
            ForgetPathUnlessCurrent(PathToWatermark);
        } else {
            WaterVars::SavedSetupsSave(PathToWatermark->Name());
        }
        LoadInteractiveSavedPopup();
    });
}

void InterActiveWin::BevelLoad_Action(const Forms::Control&)
{
    const QString name = get<QComboBox>("PopupMenu3SS")->currentText();
    WaterVars::SavedSetupsLoadIndividual(name);
    // Only a setup this Load read becomes the bar's file: a Load that loads nothing leaves it.
    if (FolderItemPtr current = GetFolderItemModule::GetFolderItemFromAbsolutePath(App::WMfilePath);
        current && current->Exists() && !name.isEmpty() &&
        current->Name().compare(name + kSetupEnding, Qt::CaseInsensitive) == 0)
        PathToWatermark = current;
    ResetControls();
    UpdateScreenInterActive();
    // Without a photo there is nothing to fit.
    if (!InterActivePic2)
        return;
    UpdateScrollbars();
    UpdateScale();
}

void InterActiveWin::SavedSetupsButton_Action(const Forms::Control&)
{
    const QPointer<InterActiveWin> self(this);
    Forms::Instance<SavedSetupWin>().ShowModal();
    if (!self || IsClosed())
        return;
    ForgetPathUnlessCurrent(PathToWatermark);
    UpdateScreenInterActive();
}

// ---- The list of saved setups -------------------------------------------------------------------

void InterActiveWin::LoadInteractiveSavedPopup()
{
    const QPointer<InterActiveWin> self(this);
    CatchAll(kSetupListFailed, [&] {
        WaterVars::SavedSetupsLoad();
        auto* popup = get<QComboBox>("PopupMenu3SS");
        popup->clear();
        const QStringList names = WaterVars::SavedSetupList;
        for (const QString& name : names) {
            Forms::AddRow(popup, name);
            QCoreApplication::processEvents();
            // Closed meanwhile: its controls are no longer to be touched.
            if (!self || IsClosed())
                return;
        }
        popup->setCurrentIndex(popup->count() > 0 ? 0 : -1);
    });
}

void InterActiveWin::LoadSavedToCurrent()
{
    CatchAll(kLoadSavedFailed, [&] {
        ResetControls();
        LoadInteractiveSavedPopup();
    });
}
