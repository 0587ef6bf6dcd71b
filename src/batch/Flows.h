#pragma once
// The two marking flows every window and the command line end in: one picture file, or every
// picture file lying directly in a folder.
//
// Both read the watermark settings (WaterVars) and the preferences (Prefs) as they stand when they
// run, report every failure themselves through MsgBox and return nothing. Windows they need (the
// progress window, the editor, the interactive window, the desktop's opener) are reached through
// FlowHooks.
#include "platform/files/FolderItem.h"

namespace WaterVars {

// Marks `source` into `destination` (the output file itself; nothing asks the user for one).
// `unused` is passed by every caller and read by none. With nonvisual_only set, only the output's
// dates, comment and metadata are changed and no picture is written.
void MarkImg(const FolderItemPtr& source, const FolderItemPtr& destination, bool unused = false);

// Marks every picture file directly in `sourceFolder` into `outputFolder` (nothing asks the user
// for one), driving the progress window, or hands each file to the interactive window when the
// main window's interactive box is ticked.
void Markfld(const FolderItemPtr& sourceFolder, const FolderItemPtr& outputFolder);

} // namespace WaterVars
