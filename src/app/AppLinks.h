#pragma once
// The windows of other parts of the program that the main window opens. Each part installs its own
// link at start-up; a link that is not installed leaves its button or toolbar item disabled, and
// the update prompt of the start-up timer is then simply not shown.
#include <functional>

namespace Forms {
class Window;
}

namespace AppLinks {

inline std::function<void()> ShowOptionsWindow;           // the options window, Show
inline std::function<void()> ShowOptionsWindowModal;      // the options window, ShowModal
inline std::function<void()> ShowSavedSetupSaveModal;     // "Save Watermark Setup", ShowModal
inline std::function<void()> ShowSavedSetupSaveLoadSaved; // "Save Watermark Setup", Show, then LoadSaved
inline std::function<void()> ShowSavedSetupLoadModal;     // "Load Watermark Setup", ShowModal
inline std::function<void()> ShowImportWindow;            // the photo-library import window, Show
inline std::function<void()> ShowHelpWindow;              // the help window, Show
inline std::function<void()> ShowSourceChooserModal;      // "Select the Image or Folder", ShowModal
inline std::function<void()> ShowSimpleSetup;             // the Simple Setup wizard, Show
inline std::function<void()> ShowUpdatePrompt;            // the update-check prompt, Show
// The setup editor is FlowHooks::ShowEditor, which the marking flows use too.

// Gives a window the application's menu bar; called as the main window is made, before its form.
inline std::function<void(Forms::Window&)> InstallMenuBar;

} // namespace AppLinks
