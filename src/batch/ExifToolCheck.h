#pragma once
// The check after the metadata copy (ExifTool.h): what exiftool could not keep is left out and told.
#include "batch/ExifTool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ExifTool {

// Whether the maker notes of a destination keep the source's values, given both files' maker notes
// as exiftool reads them ("-a -G1 -n -s -u -MakerNotes:all", one file each, the entries it has no
// name for included): every value of the source is in the destination as it stands, and the
// destination adds nothing but blocks of data (which exiftool shows in a file whose maker-note
// offsets it has mended, where it hid them in the source). The tags that only place data in the
// file, which exiftool moves or clears as it writes (a preview's start and length, a Canon's
// decision-data offset), and the preview image itself, which the destination leaves out on
// purpose, are not compared; nor, where the destination lacks them, the blocks exiftool leaves out
// of maker notes it writes anew (a Canon's CRWParam, a Nikon's NikonCaptureData ...) and the values
// read from inside them.
bool MakerNotesKept(const QByteArray& source, const QByteArray& destination);

// How much of the source's XMP data a destination holds, given both files' XMP data as exiftool
// reads them ("-a -G1 -n -s -XMP:all", one file each): every value of the source as it stands,
// some of them, or none though the source has some. Not compared: the pictures the copy removes,
// the orientation (which an output turned upright leaves out), the toolkit that wrote the packet
// and the digest of its extension.
enum class XmpKept { All, Some, None };
XmpKept XmpValuesKept(const QByteArray& source, const QByteArray& destination);

// The source's XMP data as they were carried into the destination: its XMP segments, and the
// packet of its EXIF data's first directory. Where the destination still holds them so, nothing of
// them can have been lost; where it does not, the tool wrote them anew (without their pictures, or
// with the EXIF data copied tag by tag).
struct CarriedXmp {
    QByteArray segments;
    QByteArray packet;
};

// After the copy, the destination's maker notes hold the source's values, its EXIF data no
// picture of the photo but the thumbnail made from the marked one, and its XMP data (the packet in
// its EXIF data too) and IPTC data none. An IPTC preview left is removed; where exiftool could not
// keep to the rest, the maker notes are left out, and should a picture stand elsewhere, the EXIF
// data, or the XMP data that hold it; each is told in `leftOut`. XMP data the tool wrote (copied
// from a file that is no JPEG, without `carried`, or carried and then written anew) and kept are
// read back too: where it lost them all (or the destination holds none of the carried ones), or
// some of their values, that is told. True when the destination is then as it should be; false, or
// nothing when the tool did not answer, where it is not.
std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           const std::optional<CarriedXmp>& carried, QList<LeftOut>& leftOut,
                                           QString* reason);

} // namespace ExifTool
