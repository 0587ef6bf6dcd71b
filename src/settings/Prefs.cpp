/*
 * Resets the process-wide preferences to their type's empty values, the same values as their
 * declarations.
 */
#include "settings/Prefs.h"

namespace Prefs {

void ResetToLoadValues()
{
    // ImageQuality goes to 0, not to the quality of row 0; only loading the options file derives
    // it from ImgQualPop.
    PreviewAfterCreation = false; ImgQualPop = 0; ImageQuality = 0;
    OrginalDPI = false; OrginalDPIHorz = 0; OrginalDPIVert = 0; KeepOrginals = false;
    renameimage = false; renameImageBefore.clear(); renameimageafter.clear();
    renameimagenumbering = false; renameimagenumber = 0;
    defaultImagePath.clear(); InteractiveMode = false; SavedLandscape.clear(); SavedPortrait.clear();
    appStoreFolder.reset();
    MarkSingleImage = false; markingFolder = false; folderPreviewItems.clear();
    interactiveItem1.reset(); interactiveItem2.reset(); tmpEditText.clear();
}

} // namespace Prefs
