/*
 * Walks a JPEG held in memory from just after its start-of-image marker, one length-prefixed
 * segment at a time, recording each segment's marker, offset and full size until the start of scan
 * or end of image. Any malformed or cut-off header gives nothing.
 */
#include "platform/imaging/JpegSegments.h"

#include <QtEndian>

namespace JpegSegments {

std::optional<Header> HeaderOf(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    Header header;
    qsizetype at = 2;
    while (at + 2 <= n) {
        if (b[at] != 0xFF)
            return std::nullopt;
        const uchar marker = b[at + 1];
        if (marker == 0xFF) {   // a fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {
            header.end = at;
            header.endMarker = marker;
            return header;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || at + 4 > n)
            return std::nullopt;
        const qsizetype length = qFromBigEndian<quint16>(b + at + 2);
        // The length counts its own two bytes. For example, length 16 at offset 2 makes an 18-byte
        // segment, so the next marker is at 20.
        if (length < 2 || at + 2 + length > n)
            return std::nullopt;
        header.segments.append({marker, at, 2 + length});
        at += 2 + length;
    }
    // The bytes ran out before a start of scan or end of image.
    return std::nullopt;
}

} // namespace JpegSegments
