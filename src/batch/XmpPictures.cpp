#include "batch/XmpPictures.h"

#include "batch/JpegMetadata.h"

#include <QList>
#include <QMap>
#include <QXmlStreamReader>
#include <algorithm>

namespace XmpPictures {
namespace {

using JpegMetadata::kXmpExtensionHeader;
using JpegMetadata::kXmpHeader;
// An extension's header is followed by the GUID of its packet (32 hexadecimal digits), the packet's
// full length and the offset of this part in it (32 bits each, big-endian).
constexpr qsizetype kGuidSize = 32;
constexpr qsizetype kOffsetAt = kGuidSize + 4;
constexpr qsizetype kPartAt = kOffsetAt + 4;

bool IsPicture(QStringView namespaceUri, QStringView name)
{
    return (namespaceUri == QLatin1StringView(kGoogleImageNamespace) && name == u"Data")
           || (namespaceUri == QLatin1StringView(kThumbnailNamespace) && name == u"image");
}

bool PacketHolds(const QByteArray& packet)
{
    QXmlStreamReader reader(packet);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (IsPicture(reader.namespaceUri(), reader.name()))
            return true;
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            if (IsPicture(attribute.namespaceUri(), attribute.name()))
                return true;
    }
    return reader.hasError()
           && (packet.contains(kGoogleImageNamespace) || packet.contains(kThumbnailNamespace));
}

// The main packets (a file should hold one) and the extended ones, each put together from its parts
// in the order of their offsets.
QList<QByteArray> PacketsOf(const QByteArray& segments)
{
    QList<QByteArray> packets;
    QMap<QByteArray, QMultiMap<quint32, QByteArray>> extensions;
    qsizetype at = 0;
    while (at + 4 <= segments.size()) {
        const qsizetype length = (qsizetype(quint8(segments[at + 2])) << 8) | quint8(segments[at + 3]);
        if (length < 2)
            break;
        const QByteArray payload = segments.mid(at + 4, length - 2);
        at += 2 + length;
        if (payload.startsWith(kXmpHeader)) {
            packets << payload.mid(kXmpHeader.size());
        } else if (payload.startsWith(kXmpExtensionHeader) && payload.size() >= kXmpExtensionHeader.size() + kPartAt) {
            const QByteArray fields = payload.mid(kXmpExtensionHeader.size());
            quint32 offset = 0;
            for (qsizetype i = kOffsetAt; i < kPartAt; ++i)
                offset = (offset << 8) | quint8(fields[i]);
            extensions[fields.left(kGuidSize)].insert(offset, fields.mid(kPartAt));
        }
    }
    for (const QMultiMap<quint32, QByteArray>& parts : std::as_const(extensions)) {
        QByteArray packet;
        // A part given twice is joined twice: the packet then does not read, and counts as above.
        for (auto it = parts.begin(); it != parts.end(); ++it)
            packet += it.value();
        packets << packet;
    }
    return packets;
}

} // namespace

bool Held(const QByteArray& segments)
{
    const QList<QByteArray> packets = PacketsOf(segments);
    return std::any_of(packets.begin(), packets.end(), PacketHolds);
}

bool HeldInPacket(const QByteArray& packet)
{
    return PacketHolds(packet);
}

} // namespace XmpPictures
