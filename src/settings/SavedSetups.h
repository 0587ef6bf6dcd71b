#pragma once
// Named watermark setups: one setup file "<name>.ikvss" each in the setup folder "watermark" of the
// support folder. Every operation reports its own failures and returns normally. The current setup
// is App::WMName / App::WMfilePath; the dialog save and the save of the current setup are on App.
#include <QString>

namespace WaterVars {

// True when the setup folder may be used; creates it when it is missing and can be made.
bool CheckForWatermarkFolder();
// Refills SavedSetupList with the names of the setup files, in name order (letter case ignored); a
// file with no name before ".ikvss" (or blanks only) is left out.
void SavedSetupsLoad();
// Saves the current setup as "<name>.ikvss" (the name as it is when it ends in ".ikvss"); the file
// becomes App::WMfilePath and the name is appended to SavedSetupList. An empty or blank-only name
// saves nothing and changes nothing.
void SavedSetupsSave(const QString& name);
// False for a name that SavedSetupsSave refuses: empty or blanks only before an ".ikvss" ending.
bool NamesASetup(const QString& name);
// Loads "<name>.ikvss" when it exists and makes it the current setup; silent when it does not.
void SavedSetupsLoadIndividual(const QString& name);
// Deletes "<name>.ikvss" when it exists and lists the setups again.
void SavedSetupsDeleteIndividual(const QString& name);

} // namespace WaterVars
