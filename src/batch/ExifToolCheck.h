#pragma once
// The check after the metadata copy (ExifTool.h): what exiftool could not keep is left out and told.
#include "batch/ExifTool.h"

#include <QList>
#include <QString>
#include <optional>

namespace ExifTool {

// After the copy, the destination's maker notes hold the source's values, its EXIF data no
// picture of the photo but the thumbnail made from the marked one, and its XMP data none. Where
// exiftool could not keep to that, the maker notes are left out, and should a picture stand
// elsewhere, the EXIF data, or the XMP data that hold it; each is told in `leftOut`. True when
// the destination is then as it should be; false, or nothing when the tool did not answer, where
// it is not.
std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           QList<LeftOut>& leftOut, QString* reason);

} // namespace ExifTool
