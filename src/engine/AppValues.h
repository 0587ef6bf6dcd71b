#pragma once
// The application's core values: what the settings, the flows and the windows read and write on
// the application object. The settings routines that live on it are in settings/AppSettings.h; the
// window-side application object (menus, start-up, command line) is in app/.
#include <QString>
#include <cstdint>
#include <functional>

namespace App {

// File name, extension included, of the current setup.
inline QString WMName;
// Absolute path of the current setup file; empty when none. Never emptied once set.
inline QString WMfilePath;
// The version text shown by the main window and sent by the web requests.
inline QString CurrentVersionTVK;
// Ends every entry of a settings text.
inline QString KCr = QStringLiteral("\r");
// Separator of stored absolute paths: POSIX paths on Linux.
inline QString kBreak = QStringLiteral("/");
// The system offers the modern menu layout; always so on Linux.
inline bool XAvailable = true;
// 1 when the cross-fade effect is present. On Linux this stays 1 (previews decode every format);
// the reduction of large sources does not depend on it.
inline int32_t quick = 1;

// Set by the main window when it is built: gives the window a new title. The dialog save of the
// current setup calls it; without a main window nothing happens.
inline std::function<void(const QString& title)> SetMainWindowTitle;

} // namespace App
