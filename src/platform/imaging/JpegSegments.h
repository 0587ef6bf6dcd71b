#pragma once
// The segments of a JPEG held in memory that stand before its picture data: the one walk the
// colour-profile embedding and the metadata carrier both go through.
#include <QByteArray>
#include <QList>
#include <optional>

namespace JpegSegments {

struct Segment {
    quint8 marker = 0;
    qsizetype at = 0;     // where its 0xFF marker byte stands
    qsizetype size = 0;   // the whole segment: marker, length and data
};

struct Header {
    QList<Segment> segments;   // in file order
    qsizetype end = 0;         // where the start of scan (or an end of image) stands
    quint8 endMarker = 0;      // 0xDA, or 0xD9 for a file without picture data
};

// Nothing when the bytes are no JPEG, break off, or hold a marker that has no place before the
// picture data (a second start of image, a restart marker, TEM).
std::optional<Header> HeaderOf(const QByteArray& bytes);

} // namespace JpegSegments
