#pragma once
// Copying a source photo's metadata into the output written from it.
#include "batch/ExifTool.h"
#include "batch/SourceIdentity.h"
#include "platform/files/FolderItem.h"


namespace WaterVars {

// Copies the metadata of `source` into the written `destination` in place with exiftool: the copy
// in the support folder's "Support" folder first, the one on the search path when that run fails.
// True when the tags were copied. Every failure is reported here: a copy that neither tool could
// make shows "Problems copying the metadata" with the tool's reason, and gives false. `own` is what
// the destination holds of its own (see ExifTool::CopyTags): the source's EXIF thumbnail, preview
// images and resolution are never kept. Maker notes or EXIF data the destination was written
// without (ExifTool::LeftOut) are told as notes: the copy still counts as made.
// With `decoded` known, the metadata must come from the very file whose picture was decoded: when
// another file stands under the source's name after the copy, the destination is mixed, and the
// copy fails with that reason.
bool copyMetaData(const FolderItemPtr& source, const FolderItemPtr& destination, const ExifTool::OwnTags& own = {},
                  const FileIdentity& decoded = {});

// Starts the tool that copyMetaData will use first, kept running for this thread (see
// ExifTool::KeptRunning), so that a run's first copy does not wait for it.
void StartMetadataTool();

} // namespace WaterVars
