// The pictures of the photo its XMP data may hold, without the mark: the photo a phone keeps before
// it blurs the background (GImage:ImageData, in extended XMP), and XMP thumbnails under any prefix.
// Outputs hold neither, and keep every other XMP value; a depth map kept in the extended packet is
// still read, its digest in the main packet made anew.
#include "FlowsTestSupport.h"

#include "batch/Flows.h"
#include "batch/JpegMetadata.h"
#include "engine/WaterVars.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>

namespace {

using namespace flows;

const QByteArray kExtensionHeader("http://ns.adobe.com/xmp/extension/\0", 35);

// A picture of noise: it does not compress, so a small one is large enough for extended XMP.
using fixtures::Noise;

// Every XMP line exiftool reads, "[Group] Tag : value", in sorted order (exiftool writes a packet
// anew in an order of its own).
QStringList XmpLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(fixtures::ExifTool({"-a", "-G1", "-n", "-s", "-q", "-q", "-XMP:all", path}))
                            .split('\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// The lines without those of the tags whose names begin with `tag`.
QStringList Without(QStringList lines, const QString& tag)
{
    lines.removeIf([&](const QString& line) { return line.section(']', 1).trimmed().startsWith(tag); });
    return lines;
}

// Pieces of the Base64 text of `picture` that stand in the file `path` (whose lines exiftool breaks);
// none of it may stay, and pieces taken all over it find it wherever the segments split it.
int Base64PiecesIn(const QByteArray& picture, const QString& path)
{
    const QByteArray text = picture.toBase64();
    int found = 0;
    const QByteArray bytes = ReadAll(path).replace('\n', QByteArray());
    for (qsizetype at = 0; at + 40 <= text.size(); at += 2048)
        found += bytes.contains(text.mid(at, 40));
    return found;
}

// The extended packets of a JPEG, each put together from its parts, by the GUID they carry.
QMap<QByteArray, QByteArray> ExtendedPackets(const QString& path)
{
    QMap<QByteArray, QMap<quint32, QByteArray>> parts;
    const QByteArray segments = JpegMetadata::SegmentsOf(path).value_or(JpegMetadata::Segments()).xmp;
    for (qsizetype at = 0; at + 4 <= segments.size();) {
        const qsizetype length = (quint8(segments[at + 2]) << 8) | quint8(segments[at + 3]);
        const QByteArray payload = segments.mid(at + 4, length - 2);
        at += 2 + length;
        if (!payload.startsWith(kExtensionHeader))
            continue;
        const QByteArray fields = payload.mid(kExtensionHeader.size());
        const quint32 offset = (quint32(quint8(fields[36])) << 24) | (quint8(fields[37]) << 16)
                               | (quint8(fields[38]) << 8) | quint8(fields[39]);
        parts[fields.left(32)][offset] = fields.mid(40);
    }
    QMap<QByteArray, QByteArray> packets;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        for (const QByteArray& part : it.value())
            packets[it.key()] += part;
    return packets;
}

class FlowsXmpPictures : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }

    // Marks `source` into a JPEG of its name in out/, with the notes it gives.
    QString Mark(const QString& source, QStringList* notes = nullptr)
    {
        const QString output = Path("out/" + QFileInfo(source).completeBaseName() + ".jpg");
        QStringList given;
        const MessageSink previous = SetNoteSink([&](const QString& text) { given << MessageLine(text); });
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(output), false);
        SetNoteSink(previous);
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
        if (notes)
            *notes = given;
        return output;
    }
};

// A phone's portrait photo: the photo before its blur in extended XMP, with or without a depth map
// beside it, which stays.
TEST_F(FlowsXmpPictures, ThePhotoBeforeItsBlurIsRemovedAndTheDepthMapKept)
{
    const QByteArray unmarked = Noise(180, 180, "JPEG");
    const QByteArray depth = Noise(150, 150, "PNG");
    ASSERT_GT(unmarked.size(), 65536);
    WriteAll(Path("unmarked.jpg"), unmarked);
    WriteAll(Path("depth.png"), depth);
    for (const bool withDepth : {false, true}) {
        SCOPED_TRACE(withDepth ? "with a depth map" : "the photo alone");
        const QString source = Path(withDepth ? "depth.jpg" : "portrait.jpg");
        WritePlainJpeg(source, 64, 48, qRgb(40, 90, 160));
        QStringList write = {"-q", "-overwrite_original", "-IFD0:Model=Phone", "-XMP-dc:Title=Portrait",
                             "-XMP-GImage:ImageMimeType=image/jpeg",
                             "-XMP-GImage:ImageData<=" + Path("unmarked.jpg")};
        if (withDepth)
            write << "-XMP-GDepth:DepthImage<=" + Path("depth.png") << "-XMP-GDepth:Mime=image/png"
                  << "-XMP-GDepth:Format=RangeInverse";
        fixtures::ExifTool(write << source);
        ASSERT_EQ(ExtendedPackets(source).size(), 1);
        ASSERT_GT(Base64PiecesIn(unmarked, source), 30);

        const QString output = Mark(source);
        EXPECT_EQ(Base64PiecesIn(unmarked, output), 0);
        EXPECT_EQ(Without(XmpLines(output), "HasExtendedXMP"),
                  Without(Without(XmpLines(source), "HasExtendedXMP"), "ImageData "));
        const QMap<QByteArray, QByteArray> extended = ExtendedPackets(output);
        if (!withDepth) {
            EXPECT_TRUE(extended.isEmpty());
            EXPECT_EQ(ExifTag(output, "HasExtendedXMP"), "");
            continue;
        }
        // Readers take the extended packet only where its digest is the one the main packet names.
        ASSERT_EQ(extended.size(), 1);
        const QByteArray digest = QCryptographicHash::hash(extended.first(), QCryptographicHash::Md5).toHex().toUpper();
        EXPECT_EQ(extended.firstKey(), digest);
        EXPECT_EQ(ExifTag(output, "HasExtendedXMP"), QString::fromLatin1(digest));
        EXPECT_EQ(fixtures::ExifTool({"-b", "-XMP-GDepth:DepthImage", output}), depth);
    }
}

// Hand-made packets: an old editor's thumbnail or page picture under the prefixes "xap" and
// "xapGImg" goes and the rest stays; a packet that holds no picture, though it names both
// namespaces, is carried byte for byte; a picture in a structure exiftool does not know takes the
// XMP data with it, and that is told. So for a packet kept in the EXIF data's first directory (its
// XMP tag, as TIFF files keep theirs), which stays there.
TEST_F(FlowsXmpPictures, XmpThumbnailsAreFoundWhateverTheirPrefix)
{
    const QByteArray thumbnail = Noise(40, 30, "JPEG");
    const QByteArray base64 = thumbnail.toBase64();
    const QByteArray namespaces =
        "xmlns:xap='http://ns.adobe.com/xap/1.0/' xmlns:xapGImg='http://ns.adobe.com/xap/1.0/g/img/' "
        "xmlns:GImage='http://ns.google.com/photos/1.0/image/' "
        "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:ed='http://example.com/editor/'";
    const QByteArray rest = "<xap:CreatorTool>Old Editor 7.0</xap:CreatorTool><GImage:Mime>image/jpeg</GImage:Mime>"
                            "<dc:creator><rdf:Seq><rdf:li>Someone</rdf:li></rdf:Seq></dc:creator>";
    const QByteArray thumbnails =
        "<xap:Thumbnails><rdf:Alt><rdf:li rdf:parseType='Resource'><xapGImg:format>JPEG</xapGImg:format>"
        "<xapGImg:width>40</xapGImg:width><xapGImg:height>30</xapGImg:height><xapGImg:image>"
        + base64 + "</xapGImg:image></rdf:li></rdf:Alt></xap:Thumbnails>";
    const QByteArray unknown = "<ed:Preview rdf:parseType='Resource'><xapGImg:image>" + base64
                               + "</xapGImg:image></ed:Preview>";
    enum class Kept { Rest, Whole, None };
    const struct {
        const char* name;
        QByteArray picture;
        Kept kept;
        const char* removed;   // the tags of the picture's structure, as exiftool names them
        bool inFirstDirectory = false;
    } cases[] = {
        {"thumbnail.jpg", thumbnails, Kept::Rest, "Thumbnail"},
        {"page.jpg", "<xap:PageInfo><rdf:Seq><rdf:li rdf:parseType='Resource'><xapGImg:format>JPEG</xapGImg:format>"
                     "<xapGImg:image>" + base64 + "</xapGImg:image></rdf:li></rdf:Seq></xap:PageInfo>",
         Kept::Rest, "PageImage"},
        {"none.jpg", "<xap:Thumbnails><rdf:Alt><rdf:li rdf:parseType='Resource'><xapGImg:format>JPEG</xapGImg:format>"
                     "</rdf:li></rdf:Alt></xap:Thumbnails>",
         Kept::Whole, ""},
        {"unknown.jpg", unknown, Kept::None, ""},
        {"ifd0-thumbnail.jpg", thumbnails, Kept::Rest, "Thumbnail", true},
        {"ifd0-unknown.jpg", unknown, Kept::None, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("packet.xmp"), "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                                     "<x:xmpmeta xmlns:x='adobe:ns:meta/' x:xmptk='Adobe XMP Core 4.1'>"
                                     "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                     "<rdf:Description rdf:about='' "
                                         + namespaces + ">" + rest + c.picture
                                         + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
        const QString source = Path(c.name);
        WritePlainJpeg(source, 64, 48, qRgb(200, 120, 40));
        fixtures::ExifTool({"-q", "-overwrite_original",
                            (c.inFirstDirectory ? "-IFD0:ApplicationNotes<=" : "-xmp<=") + Path("packet.xmp"),
                            "-IFD0:Model=Editor", source});
        ASSERT_EQ(ReadAll(source).contains("<xapGImg:image>"), c.kept != Kept::Whole);
        ASSERT_EQ(JpegMetadata::SegmentsOf(source)->xmp.isEmpty(), c.inFirstDirectory);

        QStringList notes;
        const QString output = Mark(source, &notes);
        EXPECT_EQ(Base64PiecesIn(thumbnail, output), 0);
        const QByteArray xmp = JpegMetadata::SegmentsOf(output).value_or(JpegMetadata::Segments()).xmp;
        if (c.kept == Kept::None) {
            EXPECT_EQ(notes, QStringList{"the XMP data were left out: " + output
                                         + ": they hold a picture of the photo without its mark that exiftool could "
                                           "not remove"});
            EXPECT_TRUE(xmp.isEmpty());
            EXPECT_EQ(XmpLines(output), QStringList());
            continue;
        }
        EXPECT_EQ(notes, QStringList());
        if (c.kept == Kept::Whole) {
            EXPECT_EQ(xmp, JpegMetadata::SegmentsOf(source)->xmp);
            continue;
        }
        EXPECT_EQ(XmpLines(output), Without(XmpLines(source), c.removed));
        EXPECT_EQ(xmp.isEmpty(), c.inFirstDirectory);
        EXPECT_TRUE(XmpLines(output).contains("[XMP-x]         XMPToolkit                      : Adobe XMP Core 4.1"));
    }
}

// Copied tag by tag, from a file with no segments to carry: the photo before its blur is not copied.
TEST_F(FlowsXmpPictures, ATagByTagCopyLeavesThePhotoBeforeItsBlurBehind)
{
    const QByteArray unmarked = Noise(60, 60, "JPEG");
    WriteAll(Path("unmarked.jpg"), unmarked);
    const QString source = Path("portrait.tif");
    fixtures::WriteLinearDng(source, 64, 48, 20000, 20000, true);
    fixtures::ExifTool({"-q", "-overwrite_original", "-XMP-dc:Title=Portrait", "-XMP-GImage:ImageMimeType=image/jpeg",
                        "-XMP-GImage:ImageData<=" + Path("unmarked.jpg"), source});
    ASSERT_GT(Base64PiecesIn(unmarked, source), 0);
    QStringList notes;
    const QString output = Mark(source, &notes);
    EXPECT_EQ(notes, QStringList());
    EXPECT_EQ(Base64PiecesIn(unmarked, output), 0);
    EXPECT_EQ(ExifTag(output, "XMP-GImage:ImageData"), "");
    EXPECT_EQ(ExifTag(output, "XMP-dc:Title"), "Portrait");
    EXPECT_EQ(ExifTag(output, "XMP-GImage:ImageMimeType"), "image/jpeg");
}

// Copied tag by tag, from a camera raw file, the XMP packet is carried whole: the values of a
// namespace exiftool does not know (an editor's own) stay, and only the pictures go. A packet too
// large for one JPEG segment goes value by value, and the values exiftool could not write are told.
TEST_F(FlowsXmpPictures, CopiedTagByTagTheXmpPacketIsCarriedWhole)
{
    const QByteArray thumbnail = Noise(40, 30, "JPEG");
    const QByteArray large = Noise(180, 180, "JPEG");
    ASSERT_GT(large.size(), 65536);
    const QByteArray known = "<dc:creator><rdf:Seq><rdf:li>Someone</rdf:li></rdf:Seq></dc:creator>"
                             "<GImage:Mime>image/jpeg</GImage:Mime>";
    const QByteArray own = "<ed:Rating>4</ed:Rating><ed:Client>Studio North</ed:Client>";
    const QByteArray xmpThumbnail =
        "<xmp:Thumbnails><rdf:Alt><rdf:li rdf:parseType='Resource'><xmpGImg:format>JPEG</xmpGImg:format>"
        "<xmpGImg:image>" + thumbnail.toBase64() + "</xmpGImg:image></rdf:li></rdf:Alt></xmp:Thumbnails>";
    const QByteArray blurred = "<GImage:Data>" + large.toBase64() + "</GImage:Data>";
    enum class Copied { Whole, ByValue, ByValueOwnLost };
    const struct {
        const char* name;
        QByteArray values;
        Copied copied;
    } cases[] = {
        {"raw.dng", known + own + xmpThumbnail, Copied::Whole},
        // Too large by the photo before its blur, which does not go either.
        {"large.dng", known + blurred, Copied::ByValue},
        {"large own.dng", known + own + blurred, Copied::ByValueOwnLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("packet.xmp"),
                 "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                 "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
                 "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
                 "xmlns:xmpGImg='http://ns.adobe.com/xap/1.0/g/img/' "
                 "xmlns:GImage='http://ns.google.com/photos/1.0/image/' xmlns:ed='http://example.com/editor/'>"
                     + c.values + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
        const QString source = Path(c.name);
        fixtures::WriteLinearDng(source, 64, 48, 20000, 20000, false);
        fixtures::ExifTool({"-q", "-overwrite_original", "-xmp<=" + Path("packet.xmp"), source});
        ASSERT_EQ(ExifTag(source, "XMP-ed:Client"), c.values.contains(own) ? "Studio North" : "");

        QStringList notes;
        const QString output = Mark(source, &notes);
        QStringList expected = Without(Without(XmpLines(source), "Thumbnail"), "ImageData ");
        if (c.copied == Copied::Whole) {
            EXPECT_EQ(notes, QStringList());
            EXPECT_EQ(XmpLines(output), expected);
        } else {
            // Written anew by exiftool, which names itself its toolkit.
            expected = Without(expected, "XMPToolkit");
            if (c.copied == Copied::ByValueOwnLost) {
                EXPECT_EQ(notes, QStringList{"some of the XMP data were left out: " + output
                                             + ": exiftool could not copy all their values"});
                expected = Without(Without(expected, "Rating"), "Client");
            } else {
                EXPECT_EQ(notes, QStringList());
            }
            EXPECT_EQ(Without(XmpLines(output), "XMPToolkit"), expected);
        }
        EXPECT_EQ(Base64PiecesIn(thumbnail, output), 0);
        EXPECT_EQ(Base64PiecesIn(large, output), 0);
    }
}

// XMP data that exiftool has to write anew - without their pictures, or with the EXIF data copied
// tag by tag - are kept, or what it could not keep is told. A packet that lacks its closing
// element: with a picture, exiftool cannot write it anew, so it goes, told; without one it is
// carried byte for byte. A packet whose elements are wrongly nested loses a value, told. A packet in
// the EXIF data's first directory stays where the EXIF data go tag by tag (an entry of that
// directory damaged), without its picture.
TEST_F(FlowsXmpPictures, XmpDataExiftoolWritesAnewAreKeptOrWhatIsLostIsTold)
{
    const QByteArray thumbnail = Noise(40, 30, "JPEG");
    const QByteArray thumbnails =
        "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
        "xmlns:xmpGImg='http://ns.adobe.com/xap/1.0/g/img/'><xmp:Thumbnails><rdf:Alt><rdf:li rdf:parseType='Resource'>"
        "<xmpGImg:format>JPEG</xmpGImg:format><xmpGImg:image>" + thumbnail.toBase64()
        + "</xmpGImg:image></rdf:li></rdf:Alt></xmp:Thumbnails></rdf:Description>";
    const QByteArray rights = "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>All rights kept</rdf:li></rdf:Alt>"
                              "</dc:rights>";
    const QByteArray misnested = "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>All rights kept</rdf:Alt>"
                                 "</rdf:li></dc:rights>";
    const auto packet = [&](const QByteArray& values, const QByteArray& picture, bool closed) {
        return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
               "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:ed='http://example.com/editor/'>"
               "<dc:creator><rdf:Seq><rdf:li>Ann Example</rdf:li></rdf:Seq></dc:creator>"
               "<ed:Client>Studio North</ed:Client>"
               + values + "</rdf:Description>" + picture + "</rdf:RDF>" + (closed ? "</x:xmpmeta>" : "")
               + "<?xpacket end='w'?>";
    };
    enum class Kept { Whole, AllValues, AllButThePicture, SomeValues, None };
    const struct {
        const char* name;
        QByteArray packet;
        bool inFirstDirectory;   // and the EXIF data copied tag by tag
        Kept kept;
        const char* note;
    } cases[] = {
        {"unclosed picture.jpg", packet(rights, thumbnails, false), false, Kept::None,
         "the XMP data were left out: %1: exiftool could not keep them"},
        {"unclosed.jpg", packet(rights, "", false), false, Kept::Whole, ""},
        {"misnested picture.jpg", packet(misnested, thumbnails, true), false, Kept::SomeValues,
         "some of the XMP data were left out: %1: exiftool could not keep all their values"},
        {"first directory.jpg", packet(rights, "", true), true, Kept::AllValues, ""},
        {"first directory picture.jpg", packet(rights, thumbnails, true), true, Kept::AllButThePicture, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path("packet.xmp"), c.packet);
        const QString source = Path(c.name);
        WritePlainJpeg(source, 64, 48, qRgb(200, 120, 40));
        if (c.inFirstDirectory) {
            fixtures::ExifTool({"-q", "-overwrite_original", "-IFD0:Make=Inkvane", "-IFD0:Model=Editor",
                                "-IFD0:ApplicationNotes<=" + Path("packet.xmp"), source});
            // The model's format made 0: exiftool will not edit the EXIF data past it.
            ExifBytes exif(ReadAll(source));
            exif.SetFormat(exif.Ifd0Entry(1), 0);
            WriteAll(source, exif.Bytes());
            ASSERT_TRUE(fixtures::ExifTool({"-validate", "-warning", "-a", source}).contains("Bad format (0)"));
        } else {
            WriteAll(source, WithSegmentAfterStart(ReadAll(source), 0xE1, JpegMetadata::kXmpHeader + c.packet));
        }

        QStringList notes;
        const QString output = Mark(source, &notes);
        EXPECT_EQ(notes.join(" | ").toStdString(), QString(c.note).replace("%1", output).toStdString());
        EXPECT_EQ(Base64PiecesIn(thumbnail, output), 0);
        const QStringList after = XmpLines(output);
        switch (c.kept) {
        case Kept::Whole:
            EXPECT_EQ(JpegMetadata::SegmentsOf(output)->xmp, JpegMetadata::SegmentsOf(source)->xmp);
            break;
        case Kept::AllValues:
            EXPECT_EQ(after.join('\n').toStdString(), XmpLines(source).join('\n').toStdString());
            break;
        case Kept::AllButThePicture:
            EXPECT_EQ(after.join('\n').toStdString(), Without(XmpLines(source), "Thumbnail").join('\n').toStdString());
            break;
        case Kept::SomeValues:
            EXPECT_TRUE(after.contains("[XMP-dc]        Creator                         : Ann Example"))
                << after.join('\n').toStdString();
            EXPECT_LT(after.size(), Without(XmpLines(source), "Thumbnail").size());
            break;
        case Kept::None:
            EXPECT_EQ(after, QStringList());
            break;
        }
    }
}

} // namespace
