// The saved-setup bar: New, Save and Manage at the left, the list of saved setups and Load at the
// right. Listing, loading and saving the files is the saved-setup module's work.
#include "editor/watermark.h"

#include "engine/AppValues.h"
#include "platform/forms/BundlePictures.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/forms/FormWidgets.h"
#include "settings/GetFolderItemModule.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QComboBox>
#include <QPointer>

namespace {

const QString kListFailed = QStringLiteral("error in SavedSetupLoad.open");
const QString kNewFailed = QStringLiteral("error in TCNewButton.action");
const QString kSaveFailed = QStringLiteral("error in TCSaveButton.action");

void SetIcon(const Forms::Control& c, PicturePtr (*picture)())
{
    if (PicturePtr p = picture())
        c.as<Forms::BevelButton>()->setIcon(QPixmap::fromImage(Forms::DisplayImage(*p)));
}

} // namespace

void watermark::LoadWatermarkFiles()
{
    CatchAll(kListFailed, [this] {
        WaterVars::SavedSetupsLoad();
        auto* list = get<QComboBox>("WatermarkListPop");
        list->clear();
        // Filled at once: no event reaches a half-filled list.
        for (const QString& name : WaterVars::SavedSetupList)
            Forms::AddRow(list, name);
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    });
}

void watermark::WatermarkListPop_Open(const Forms::Control&)
{
    LoadWatermarkFiles();
}

void watermark::NewBevelbutton_Open(const Forms::Control& c)
{
    SetIcon(c, &BarPage1);
}

void watermark::BevelButton4_Open(const Forms::Control& c)
{
    SetIcon(c, &BarFolder1);
}

void watermark::BevelButton5_Open(const Forms::Control& c)
{
    SetIcon(c, &BarAdvanced1);
}

// After New or Manage the current setup may be another file: the bar's Save then asks rather
// than overwrite the setup loaded before.
void watermark::ForgetPathUnlessCurrent()
{
    if (PathToWatermark && PathToWatermark->AbsolutePath() != App::WMfilePath)
        PathToWatermark = nullptr;
}

void watermark::NewBevelbutton_Action(const Forms::Control&)
{
    const QPointer<watermark> self(this);
    CatchAll(kNewFailed, [&] {
        SaveAllControls();
        // A sheet of the editor: modal to it alone, from its first show on.
        Forms::Instance<SavedSetupSave>(this).ShowModal();
        if (!self)
            return;
        ForgetPathUnlessCurrent();
        LoadWatermarkFiles();
    });
}

void watermark::BevelButton4_Action(const Forms::Control&)
{
    const QString name = get<QComboBox>("WatermarkListPop")->currentText();
    WaterVars::SavedSetupsLoadIndividual(name);
    // Only a setup this Load read becomes the bar's file: a Load that loads nothing leaves it.
    if (FolderItemPtr current = GetFolderItemModule::GetFolderItemFromAbsolutePath(App::WMfilePath);
        current && current->Exists() && !name.isEmpty() &&
        current->Name().compare(name + QStringLiteral(".ikvss"), Qt::CaseInsensitive) == 0)
        PathToWatermark = current;
    WindowOpening = true;
    LoadControls();
    WindowOpening = false;
    updatecanvas();
}

void watermark::BevelButton5_Action(const Forms::Control&)
{
    const QPointer<watermark> self(this);
    Forms::Instance<SavedSetupWin>(this).ShowModal();
    if (!self)
        return;
    ForgetPathUnlessCurrent();
    WindowOpening = true;
    LoadControls();
    WindowOpening = false;
    updatecanvas();
}

void watermark::SaveBevelButton_Action(const Forms::Control&)
{
    const QPointer<watermark> self(this);
    CatchAll(kSaveFailed, [&] {
        SaveAllControls();
        if (!PathToWatermark || !PathToWatermark->Exists()) {
            // Asks for a name, the current setup's filled in, and waits as New does, so the list
            // below shows the name just saved.
            auto& save = Forms::Instance<SavedSetupSave>(this);
            save.LoadSaved();
            save.ShowModal();
            if (!self)
                return;
            ForgetPathUnlessCurrent();
        } else {
            WaterVars::SavedSetupsSave(PathToWatermark->Name());
        }
        LoadWatermarkFiles();
    });
}
