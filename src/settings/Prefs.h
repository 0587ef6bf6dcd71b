#pragma once
// The preferences: the program's second process-wide record beside WaterVars. Every layer reads
// and writes these values directly by name (Prefs::ImageQuality); nothing carries them around.
// Each starts at its type's empty value; the start-up defaults (StartupDefaults.cpp) then set a few,
// and the options file and setup files override what they store.
//
// The text forms of settings values (BooltoString, StringtoBool, ConvertHexColor) belong to this
// module too and live with the engine, which uses them first.
#include "engine/TextForms.h"
#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace Prefs {

// Output and naming options; all but ImageQuality, OrginalDPIHorz and OrginalDPIVert are kept in
// the options file.
inline bool PreviewAfterCreation = false; // open every written output with its default program
inline int32_t ImgQualPop = 0;            // row 0-5 of the options window's quality list
inline int32_t ImageQuality = 0;          // JPEG quality in percent of outputs and thumbnails
inline bool OrginalDPI = false;           // outputs keep the source's resolution, else 72 dpi
inline int32_t OrginalDPIHorz = 0;        // resolution handed to the export; set per picture
inline int32_t OrginalDPIVert = 0;
inline bool KeepOrginals = false;         // a folder run copies its sources into "source images"
inline bool renameimage = false;
inline QString renameImageBefore;
inline QString renameimageafter;
inline bool renameimagenumbering = false;
inline int32_t renameimagenumber = 0;     // the renaming counter
inline QString defaultImagePath;          // absolute path of the sample picture of the previews
inline bool InteractiveMode = false;      // the main window's interactive-mode box
inline QString SavedLandscape;            // carried through the options file, used by nothing
inline QString SavedPortrait;

// The support folder ("Inkvane" in the application-data folder); set once at start-up.
inline FolderItemPtr appStoreFolder;

// Flags of a run in progress (never stored).
inline bool MarkSingleImage = false;      // ask before an output would replace its source
inline bool markingFolder = false;        // a folder run of the source chooser is under way
inline QList<FolderItemPtr> folderPreviewItems; // that run's outputs, opened after it

// Values handed from one window to another (never stored).
inline FolderItemPtr interactiveItem1;
inline FolderItemPtr interactiveItem2;
inline QString tmpEditText;

// Puts every value above back to its load value (tests use it to start from a known state).
void ResetToLoadValues();

} // namespace Prefs
