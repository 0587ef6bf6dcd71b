#pragma once
// Copying a source photo's metadata into the output written from it.
#include "platform/files/FolderItem.h"

#include <QByteArray>

namespace WaterVars {

// Copies the metadata of `source` into the written `destination` in place with exiftool: the copy
// in the support folder's "Support" folder first, the one on the search path when that run fails.
// True when the tags were copied. Every failure is reported here: a copy that neither tool could
// make shows "Problems copying the metadata" with the tool's reason, and gives false. The source's
// EXIF thumbnail is never copied; `thumbnail` (JPEG bytes, made from the marked picture) takes its
// place in the same run.
bool copyMetaData(const FolderItemPtr& source, const FolderItemPtr& destination, const QByteArray& thumbnail = {});

// Starts the tool that copyMetaData will use first, kept running for this thread (see
// ExifTool::KeptRunning), so that a run's first copy does not wait for it.
void StartMetadataTool();

} // namespace WaterVars
