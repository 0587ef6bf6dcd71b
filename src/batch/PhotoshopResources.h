#pragma once
// The Photoshop resources of a JPEG (its APP13 segments): editors keep there the IPTC data, its
// digest, the print and slice settings, URLs and a thumbnail. exiftool copies only the IPTC data
// and those resources it can write one by one, so the segments are carried over here as they
// stand, only without the thumbnail, which shows the photo unmarked.
#include <QByteArray>
#include <QString>

namespace PhotoshopResources {

// The APP13 segments of the JPEG file `path`, markers included, with every thumbnail resource
// left out. Empty when the file is no JPEG, holds none, or holds them damaged.
QByteArray SegmentsOf(const QString& path);

// `segments` (from SegmentsOf) take the place of the JPEG file's own Photoshop segments, after its
// other application segments; the file is replaced whole or not at all. False, with the reason,
// when the file is no JPEG or cannot be written.
bool PutSegments(const QString& path, const QByteArray& segments, QString* error = nullptr);

} // namespace PhotoshopResources
