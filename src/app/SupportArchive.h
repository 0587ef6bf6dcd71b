#pragma once
// The support folder: made from the archive "Support.zip" that ships with the program on the first
// run, and completed from it on every later one.
//
// The folder appears only complete: the archive is unpacked into a temporary sibling that is
// renamed into place at the end. An archive that cannot be unpacked leaves the folder empty (with
// only its link to exiftool), so the program works on and says so. A folder that stands already (a
// user made it by hand to hold the options file, or removed part of it) gets what it lacks on each
// start: the default setup, the folders, the link to exiftool; what stands in it is never changed.
#include "platform/files/FolderItem.h"

#include <QString>

namespace SupportArchive {

// Why an unpack failed; shown as the number after "IKV Error code: ".
enum UnpackError {
    kUnpacked = 0,
    kArchiveMissing = 1,    // no archive, or not a file
    kArchiveUnreadable = 2, // not a zip archive, or damaged
    kEntryRefused = 3,      // an entry with "..", an absolute path, a link or a special file
    kWriteFailed = 4,       // a folder or file could not be written
};

// Unpacks the zip archive into `target`, an existing folder. Only folders and plain files are
// written, each inside `target`; one refused entry fails the whole unpack. Returns kUnpacked or the
// first error; on an error `target` may hold part of the archive.
int Unpack(const QString& archive, const QString& target);

// What the first-run set-up reports.
struct Outcome {
    int createError = 0;   // errno of making the folder; 0 when it was made
    bool readable = true;  // the new folder can be read (false when it could not be made)
    int unpackError = 0;   // an UnpackError; 0 when the archive was unpacked
};

// Makes `folder` from `archive`: a temporary sibling is made and unpacked into (emptied again when
// the unpack fails); when `exiftool` is not empty, "Support/exiftool" in it becomes a link to that
// program; then it is renamed to `folder`. When another process made `folder` in the meantime, that
// one is kept.
Outcome CreateSupportFolder(const FolderItem& folder, const FolderItemPtr& archive, const QString& exiftool);

// Puts into the existing `folder` what `archive` holds and the folder lacks, each file complete or
// not at all, and makes "Support/exiftool" a link to `exiftool` (when not empty) where nothing
// stands there or a link that points nowhere. Nothing that stands in the folder is changed, and
// nothing is written where nothing lacks. Returns kUnpacked, or the UnpackError that kept a lacking
// part of the archive out.
int CompleteSupportFolder(const FolderItem& folder, const FolderItemPtr& archive, const QString& exiftool);

} // namespace SupportArchive
