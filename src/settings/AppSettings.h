#pragma once
// The settings routines that live on the application object: setup files, start-up defaults and the
// options file. Its values are in engine/AppValues.h.
#include "engine/AppValues.h"
#include "platform/files/FolderItem.h"

#include <QString>

namespace App {

// Settings text: "<key>value</key>", without the carriage return.
QString XMLCreateName(const QString& key, const QString& value);

// Setup files.
void PrefsLoadAllXML1(const FolderItemPtr& file);
void PrefsSaveAllXML();   // save through the save dialog; the chosen file becomes the current setup
void PrefsSaveAllXML1();  // save into the current setup file, or through the dialog when none

// Start-up defaults and the reset run before every setup load.
void CreateLoadSettingXMLonOpen();
void CreateLoadSettingXMLDefault();

// The options file "ikv_options" of the support folder.
QString PREFSCreateSaveSettingXML();
void PREFSPrefssaveallxml1();
void PREFprefsLoadAllXML1();
void PREFSCreateLoadSettingXML(const QString& key, const QString& value);

} // namespace App
