#include "app/WindowLinks.h"

#include "app/AppLinks.h"
#include "app/MainWindow.h"
#include "batch/FlowHooks.h"
#include "batch/SelectWindow.h"
#include "batch/iphotowin.h"
#include "online/CheckUpdateWin.h"
#include "editor/EditTextWin.h"
#include "editor/watermark.h"
#include "interactive/InterActiveWin.h"
#include "platform/forms/Forms.h"
#include "setupwindows/OptionsWindow.h"
#include "setupwindows/SavedSetupLoad.h"
#include "setupwindows/SavedSetupSave.h"
#include "wizard/BasicModeWindow.h"

namespace App {

void InstallWindowLinks()
{
    AppLinks::ShowOptionsWindow = [] { Forms::Instance<OptionsWindow>().Show(); };
    AppLinks::ShowOptionsWindowModal = [] { Forms::Instance<OptionsWindow>().ShowModal(); };
    AppLinks::ShowSavedSetupSaveModal = [] { Forms::Instance<SavedSetupSave>().ShowModal(); };
    AppLinks::ShowSavedSetupSaveLoadSaved = [] {
        auto& window = Forms::Instance<SavedSetupSave>();
        window.Show();
        window.LoadSaved();
    };
    AppLinks::ShowSavedSetupLoadModal = [] { Forms::Instance<SavedSetupLoad>().ShowModal(); };
    AppLinks::ShowImportWindow = [] { Forms::Instance<iphotowin>().Show(); };
    AppLinks::ShowSourceChooserModal = [] { Forms::Instance<SelectWindow>().ShowModal(); };
    AppLinks::ShowUpdatePrompt = [] { Forms::Instance<CheckUpdateWin>().Show(); };
    AppLinks::ShowSimpleSetup = [] { Forms::Instance<BasicModeWindow>().Show(); };
    // The setup editor: the open one as it is, or a new one filled from the settings.
    FlowHooks::ShowEditor = [] { Forms::Instance<watermark>().Show(); };
    // The token editor's sample: the picture of an open interactive window; asking builds none.
    EditTextWin::InteractivePictureFile = []() -> FolderItemPtr {
        InterActiveWin* interactive = Forms::Existing<InterActiveWin>();
        return interactive ? interactive->FilePath : nullptr;
    };
    // The corner of the main window's content, not of its frame: the import window places its
    // content there, so its title bar lies where the main window's lies, on screen.
    iphotowin::MainWindowTopLeft = []() -> std::optional<QPoint> {
        if (MainWindow* main = Forms::Existing<MainWindow>())
            return main->geometry().topLeft();
        return std::nullopt;
    };
}

} // namespace App
