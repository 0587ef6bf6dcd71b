#pragma once
// The segments of a JPEG held in memory that stand before its picture data: the one walk the
// colour-profile embedding and the metadata carrier both go through.
#include <QByteArray>
#include <QList>
#include <QtGlobal>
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

// Where the next segment's marker stands from `at` on in a file's header, as the decoder and exiftool
// find it: stray bytes before it and fill bytes (FF FF ...) are passed over, and so are the markers
// that stand alone without a length (restart markers, TEM) and a zero after FF, which is no marker.
// `byteAt(i)` gives the byte at `i`, or a negative number past the end. The place of the marker's
// FF; -1 where the file ends first. The file readers that take a photo's metadata from its header
// go through it, so that each finds the segments the decoder finds.
template <class ByteAt>
qint64 NextMarker(qint64 at, ByteAt&& byteAt)
{
    while (true) {
        const int first = byteAt(at);
        if (first < 0)
            return -1;
        if (first != 0xFF) {
            ++at;
            continue;
        }
        const int marker = byteAt(at + 1);
        if (marker < 0)
            return -1;
        if (marker == 0xFF)
            ++at;
        else if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            at += 2;
        else
            return at;
    }
}

} // namespace JpegSegments
