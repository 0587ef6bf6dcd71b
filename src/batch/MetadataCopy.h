#pragma once
// Copying a source photo's metadata into the output written from it.
#include "platform/files/FolderItem.h"

namespace WaterVars {

// Copies the metadata of `source` into the written `destination` in place with exiftool: the copy
// in the support folder's "Support" folder first, the one on the search path when that run fails.
// Every failure is reported here; the caller goes on.
void copyMetaData(const FolderItemPtr& source, const FolderItemPtr& destination);

} // namespace WaterVars
