// The pictures of the photo an XMP packet holds, found by namespace whatever the prefix, in the
// main packet and in an extended one split over segments; the camera photos of the test data hold
// none, so their XMP is carried as it stands.
#include "batch/JpegMetadata.h"
#include "batch/XmpPictures.h"
#include "common/TestSupport.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

// Builds a JPEG APP1 segment: the FF E1 marker, then a big-endian two-byte length that counts
// itself and the payload but not the marker. A 30-byte payload gives 00 20.
QByteArray Segment(const QByteArray& payload)
{
    const qsizetype length = payload.size() + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

QByteArray Packet(const QByteArray& namespaces, const QByteArray& attributes, const QByteArray& body)
{
    // The namespaces and attributes both go on the one rdf:Description element, and the body goes
    // inside it.
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
           + namespaces + " " + attributes + ">" + body + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
}

QByteArray MainSegment(const QByteArray& packet)
{
    // The main XMP signature is 28 characters plus a terminating NUL, 29 bytes in all.
    return Segment(QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
}

// The part of an extended packet from `offset` on, `size` bytes of it.
QByteArray ExtensionSegment(const QByteArray& packet, qsizetype offset, qsizetype size)
{
    // The extension signature is 34 characters plus a NUL (35 bytes), followed by a 32-character
    // GUID field. After that come the full packet size and this part's offset, each as four
    // big-endian bytes, and then the bytes of the part itself.
    QByteArray payload("http://ns.adobe.com/xmp/extension/\0", 35);
    payload += QByteArray("0123456789ABCDEF0123456789ABCDEF");
    for (const quint32 value : {quint32(packet.size()), quint32(offset)})
        for (int shift = 24; shift >= 0; shift -= 8)
            payload += char((value >> shift) & 0xFF);
    return Segment(payload + packet.mid(offset, size));
}

// The same namespace is bound to "GImage" here and to "gi" below, so the cases show that lookup
// goes by namespace rather than by prefix.
const QByteArray kGImage = "xmlns:GImage='http://ns.google.com/photos/1.0/image/'";
const QByteArray kOtherImage = "xmlns:gi='http://ns.google.com/photos/1.0/image/'";
const QByteArray kXap = "xmlns:xap='http://ns.adobe.com/xap/1.0/' xmlns:xapGImg='http://ns.adobe.com/xap/1.0/g/img/'";
// A short base64 text used as the picture data in each case.
const QByteArray kBase64 = "/9j/4AAQSkZJRgABAQAAAQABAAD";

// Builds a one-item xap:Thumbnails list whose format element uses the given prefix, so the cases
// can vary the prefix and the fields.
QByteArray Thumbnails(const QByteArray& prefix, const QByteArray& fields)
{
    return "<xap:Thumbnails><rdf:Alt><rdf:li rdf:parseType='Resource'>" + fields + "<" + prefix + ":format>JPEG</"
           + prefix + ":format></rdf:li></rdf:Alt></xap:Thumbnails>";
}

// A packet counts as holding a picture only when it has a data field, a GImage Data element or
// attribute, or an xapGImg image. A mime type or width alone does not count, and neither does the
// right local name under a prefix bound to another namespace. When a packet does not parse, only a
// mention of the namespace makes it count.
TEST(XmpPicturesTest, PicturesAreFoundByTheirNamespace)
{
    const struct {
        const char* name;
        QByteArray packet;
        bool held;
    } cases[] = {
        {"GImage:Data", Packet(kGImage, "GImage:Mime='image/jpeg'", "<GImage:Data>" + kBase64 + "</GImage:Data>"),
         true},
        {"an attribute under another prefix", Packet(kOtherImage, "gi:Data='" + kBase64 + "'", ""), true},
        {"the mime type alone", Packet(kGImage, "GImage:Mime='image/jpeg'", ""), false},
        {"a thumbnail under xapGImg",
         Packet(kXap, "", Thumbnails("xapGImg", "<xapGImg:image>" + kBase64 + "</xapGImg:image>")), true},
        {"a thumbnail's size alone", Packet(kXap, "", Thumbnails("xapGImg", "<xapGImg:width>8</xapGImg:width>")),
         false},
        {"xmpGImg bound to another namespace",
         Packet("xmlns:xap='http://ns.adobe.com/xap/1.0/' xmlns:xmpGImg='http://example.com/img/'", "",
                Thumbnails("xmpGImg", "<xmpGImg:image>" + kBase64 + "</xmpGImg:image>")),
         false},
        {"a packet that does not read, naming the namespace", Packet(kGImage, "", "<GImage:Data>" + kBase64), true},
        {"a packet that does not read, naming neither", Packet("", "", "<dc:title>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmpPictures::Held(MainSegment(c.packet)), c.held);
    }
}

// Phones keep the picture in the extended packet, split over segments that may stand in any order.
TEST(XmpPicturesTest, APictureIsFoundInAnExtendedPacketSplitOverSegments)
{
    const QByteArray main = MainSegment(Packet(kGImage, "GImage:Mime='image/jpeg'", ""));
    const QByteArray extended = Packet(kOtherImage, "", "<gi:Data>" + kBase64 + "</gi:Data>");
    // Adding 3 lands the split right after "gi:", inside the element name. The later part is
    // passed first, so Held must join the parts by their offsets.
    const qsizetype split = extended.indexOf("gi:Data") + 3;   // within the element's name
    EXPECT_TRUE(XmpPictures::Held(main + ExtensionSegment(extended, split, extended.size())
                                  + ExtensionSegment(extended, 0, split)));
    // Here the second packet is another main segment rather than an extension, and it holds only a
    // mime type.
    EXPECT_FALSE(XmpPictures::Held(main + MainSegment(Packet(kOtherImage, "gi:Mime='image/jpeg'", ""))));
}

TEST(XmpPicturesTest, TheCameraPhotosOfTheTestDataHoldNone)
{
    int withXmp = 0;
    // Walks every ".jpg" file below the corpus folder, including its subfolders.
    QDirIterator photos(test::CorpusPath(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (photos.hasNext()) {
        const QString path = photos.next();
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(path);
        // Photos that cannot be read, and photos without XMP, are skipped.
        if (!segments || segments->xmp.isEmpty())
            continue;
        ++withXmp;
        EXPECT_FALSE(XmpPictures::Held(segments->xmp)) << path.toStdString();
    }
    // At least four photos must have had XMP, so the loop above did check something.
    EXPECT_GE(withXmp, 4);
}

} // namespace
