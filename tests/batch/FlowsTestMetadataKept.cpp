// The metadata an output carries over from its source, read back as exiftool reads them (-a -G1 -n):
// every tag in its group with its value, apart from what the output holds of its own; nothing
// added; a photo developed upright carries no orientation; and the metadata come only from the
// file whose picture was decoded.
#include "FlowsTestSupport.h"

#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

using namespace flows;

// Every tag exiftool reads, "Group:Tag" to its values (a tag may stand more than once in a group).
using Tags = QMap<QString, QStringList>;

Tags ReadTags(const QString& path)
{
    Tags tags;
    const QString text = QString::fromUtf8(fixtures::ExifTool({"-a", "-G1", "-n", "-s", "-q", "-q", path}));
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype close = line.indexOf(']');
        const qsizetype colon = line.indexOf(':', close);
        if (!line.startsWith('[') || close < 0 || colon < 0)
            continue;
        const QString group = line.mid(1, close - 1).trimmed();
        const QString tag = line.mid(close + 1, colon - close - 1).trimmed();
        tags[group + ":" + tag] << line.mid(colon + 1).trimmed();
    }
    return tags;
}

// What is not metadata that the copy carries: facts of the file and exiftool's own notes, the
// JFIF header the export writes (and the unmarked thumbnail a JFIF extension holds), the segment
// the JPEG encoder writes for itself (Adobe), and PictureInfo, a text segment of early Olympus
// cameras that exiftool cannot write.
bool Carried(const QString& key)
{
    static const QSet<QString> kNotCarried = {"System", "Composite", "ExifTool", "JFIF",
                                              "JFXX",   "Adobe",     "PictureInfo"};
    const QString group = key.section(':', 0, 0);
    if (group == QLatin1String("File"))
        return key == QLatin1String("File:Comment");
    return !kNotCarried.contains(group);
}

// What the output holds of its own, whatever the source said: the resolution (the export's), the
// EXIF thumbnail with its directory (made from the marked picture), and the pictures that would
// show the photo unmarked, which are left out.
bool OwnTag(const QString& key)
{
    static const QSet<QString> kOwn = {"IFD0:XResolution", "IFD0:YResolution", "IFD0:ResolutionUnit",
                                       "Photoshop:PhotoshopThumbnail"};
    const QString tag = key.section(':', 1);
    return kOwn.contains(key) || key.startsWith(QLatin1String("IFD1:")) || tag.startsWith(QLatin1String("PreviewImage"));
}

// The marks change the picture's size (a border strip): the image size the EXIF data states is
// the output's, where the source stated one.
bool ImageSizeTag(const QString& key)
{
    return key == QLatin1String("ExifIFD:ExifImageWidth") || key == QLatin1String("ExifIFD:ExifImageHeight");
}

const char* const kPhotos[] = {
    // Maker notes of many makers, GPS (Canon 40D, Kodak, Nikon P6000, Canon SX60, Samsung),
    // IPTC with Photoshop resources (Nikon E950, BlueSquare, landscape_1, Canon SX60), XMP
    // (Nikon D70, Pentax K10D, BlueSquare, Canon IXUS 400), a comment (Nikon D70, Kodak DC210),
    // colour profiles, a preview image in maker notes (Casio), odd values (empty and mistyped).
    "Canon_40D.jpg",
    "Canon_DIGITAL_IXUS_400.jpg",
    "Fujifilm_FinePix_E500.jpg",
    "Kodak_CX7530.jpg",
    "Nikon_D70.jpg",
    "Olympus_C8080WZ.jpg",
    "Panasonic_DMC-FZ30.jpg",
    "Pentax_K10D.jpg",
    "Sony_HDR-HC3.jpg",
    "exif-org/canon-ixus.jpg",
    "exif-org/fujifilm-dx10.jpg",
    "exif-org/kodak-dc210.jpg",
    "exif-org/nikon-e950.jpg",
    "exif-org/olympus-c960.jpg",
    "exif-org/olympus-d320l.jpg",
    "exif-org/ricoh-rdc5300.jpg",
    "exif-org/sony-cybershot.jpg",
    "gps/DSCN0010.jpg",
    "hdr/canon_hdr_NO.jpg",
    "orientation/landscape_1.jpg",
    "orientation/landscape_6.jpg",
    "tests/35-empty.jpg",
    "tests/67-0_length_string.jpg",
    "xmp/BlueSquare.jpg",
};

// A small RGB TIFF whose EXIF data hold a Canon's maker notes as cameras write them: a directory
// whose values lie after it, at offsets from the TIFF header, with entry 0x4002 (CRWParam), a block
// of 5352 bytes as a 20D's, among them. Little-endian throughout. Without its picture (no strip,
// and the first directory a camera JPEG's): the EXIF data of a JPEG.
QByteArray TiffWithCanonMakerNotes(bool withPicture = true)
{
    const auto u16 = [](quint32 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8 & 0xFF); };
    const auto u32 = [&](quint32 v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const auto ascii = [](const QByteArray& text, int size) { return text + QByteArray(size - text.size(), '\0'); };
    struct Entry {
        quint16 tag;
        quint16 type;   // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED
        quint32 count;
        QByteArray data;      // the value's bytes; none where the value stands apart (`at`)
        quint32 at = 0;
    };
    // A directory standing at `at`, followed by the values that do not fit in its entries.
    const auto directory = [&](const QList<Entry>& entries, quint32 at) {
        QByteArray head = u16(quint16(entries.size()));
        QByteArray values;
        const quint32 valuesAt = at + 2 + 12 * quint32(entries.size()) + 4;
        for (const Entry& e : entries) {
            head += u16(e.tag) + u16(e.type) + u32(e.count);
            if (e.data.isEmpty()) {
                head += u32(e.at);
            } else if (e.data.size() <= 4) {
                head += e.data + QByteArray(4 - e.data.size(), '\0');
            } else {
                head += u32(valuesAt + quint32(values.size()));
                values += e.data + QByteArray(e.data.size() % 2, '\0');
            }
        }
        return head + u32(0) + values;
    };
    const int width = 16, height = 12;
    QByteArray crwParam(5352, '\0');
    for (int i = 0; i < crwParam.size(); ++i)
        crwParam[i] = char(i * 7 % 251);
    // The header, the first directory, the EXIF directory, the maker notes, the strip.
    QList<Entry> ifd0 = {
        {0x0100, 3, 1, u16(width)},   {0x0101, 3, 1, u16(height)}, {0x0102, 3, 3, u16(8) + u16(8) + u16(8)},
        {0x0103, 3, 1, u16(1)},       {0x0106, 3, 1, u16(2)},      {0x010f, 2, 6, ascii("Canon", 6)},
        {0x0110, 2, 14, ascii("Canon EOS 20D", 14)},
        {0x0111, 4, 1, {}},           {0x0115, 3, 1, u16(3)},      {0x0116, 3, 1, u16(height)},
        {0x0117, 4, 1, u32(width * height * 3)},                   {0x8769, 4, 1, {}},
    };
    QList<Entry> exif = {
        {0x829a, 5, 1, u32(1) + u32(200)},
        {0x9003, 2, 20, ascii("2005:03:18 10:42:07", 20)},
        {0x927c, 7, 0, {}},
    };
    const QList<Entry> makerNotes = {
        {0x0006, 2, 32, ascii("Canon EOS 20D", 32)},
        {0x0007, 2, 32, ascii("Firmware Version 2.0.3", 32)},
        {0x0009, 2, 32, ascii("Ann Example", 32)},
        {0x000c, 4, 1, u32(1234567)},
        {0x4002, 7, quint32(crwParam.size()), crwParam},
    };
    if (!withPicture)
        ifd0 = {ifd0[5], ifd0[6], {0x0112, 3, 1, u16(1)}, ifd0[11]};
    const quint32 ifd0At = 8;
    const quint32 exifAt = ifd0At + quint32(directory(ifd0, ifd0At).size());
    const quint32 makerNotesAt = exifAt + quint32(directory(exif, exifAt).size());
    const QByteArray makerNotesBytes = directory(makerNotes, makerNotesAt);
    const quint32 stripAt = makerNotesAt + quint32(makerNotesBytes.size());
    ifd0.back().at = exifAt;
    exif[2].count = quint32(makerNotesBytes.size());
    exif[2].at = makerNotesAt;
    if (!withPicture)
        return QByteArray("II*\0", 4) + u32(ifd0At) + directory(ifd0, ifd0At) + directory(exif, exifAt) + makerNotesBytes;
    ifd0[7].at = stripAt;
    QByteArray strip;
    for (int i = 0; i < width * height; ++i)
        strip += QByteArray(1, char(40 + i % width * 8)) + char(90) + char(160 - i / width * 8);
    return QByteArray("II*\0", 4) + u32(ifd0At) + directory(ifd0, ifd0At) + directory(exif, exifAt) + makerNotesBytes
           + strip;
}

class FlowsMetadataKept : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }

    // Marks `source` into `output`, which must be written with no message: the notes it gives.
    QStringList MarkTellingNotes(const QString& source, const QString& output)
    {
        QStringList notes;
        const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(output), false);
        SetNoteSink(previous);
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
        EXPECT_TRUE(QFileInfo::exists(output));
        return notes;
    }
};

// Every tag of `groups` (all groups when empty) that exiftool reads from the source is in the
// output with its value, but the output's own and `moved`, a pointer exiftool sets anew.
void ExpectTagsKept(const QString& source, const QString& output, const QStringList& groups = {},
                    const QString& moved = {})
{
    const Tags before = ReadTags(source);
    const Tags after = ReadTags(output);
    const bool resized = Decoded(source).size() != Decoded(output).size();
    ASSERT_FALSE(before.isEmpty());
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QString& key = it.key();
        if (!Carried(key) || OwnTag(key) || (resized && ImageSizeTag(key)) || key == moved)
            continue;
        if (!groups.isEmpty() && !groups.contains(key.section(':', 0, 0)))
            continue;
        EXPECT_EQ(after.value(key), it.value()) << key.toStdString();
    }
}

TEST_F(FlowsMetadataKept, EveryTagOfTheSourceIsInTheOutputWithItsValue)
{
    for (const char* photo : kPhotos)
        ASSERT_FALSE(CopyCorpus(photo, "photos/" + QFileInfo(photo).fileName()).isEmpty()) << photo;
    WaterVars::Markfld(Item("photos"), Item("out"));
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();

    for (const char* photo : kPhotos) {
        SCOPED_TRACE(photo);
        const QString name = QFileInfo(photo).fileName();
        const QString source = Path("photos/" + name);
        const QString output = Path("out/" + name);
        ASSERT_TRUE(QFileInfo::exists(output));
        const Tags before = ReadTags(source);
        const Tags after = ReadTags(output);
        const QImage sourcePicture = Decoded(source);
        const QImage outputPicture = Decoded(output);
        const bool resized = sourcePicture.size() != outputPicture.size();

        for (auto it = before.begin(); it != before.end(); ++it) {
            const QString& key = it.key();
            if (!Carried(key) || OwnTag(key) || (resized && ImageSizeTag(key)))
                continue;
            EXPECT_EQ(after.value(key), it.value()) << key.toStdString();
        }
        for (auto it = after.begin(); it != after.end(); ++it) {
            const QString& key = it.key();
            // exiftool hides the Panasonic's DataDump in the source, whose maker notes stand two
            // bytes off where their offsets say ("Possibly incorrect maker notes offsets"); once
            // the output's thumbnail has moved them, it reads the same bytes and shows it.
            if (Carried(key) && !OwnTag(key) && key != QLatin1String("Panasonic:DataDump")) {
                EXPECT_TRUE(before.contains(key))
                    << "added: " << key.toStdString() << " = " << it.value().join(", ").toStdString();
            }
        }

        // The output's own: the resolution its JFIF header states, its size, a thumbnail of the
        // marked picture only where the source had one, no unmarked picture.
        if (before.contains("IFD0:XResolution")) {
            EXPECT_EQ(after.value("IFD0:XResolution"), after.value("JFIF:XResolution"));
            EXPECT_EQ(after.value("IFD0:YResolution"), after.value("JFIF:YResolution"));
            EXPECT_EQ(after.value("IFD0:ResolutionUnit"), QStringList{"2"});
        }
        if (resized && before.contains("ExifIFD:ExifImageWidth")) {
            EXPECT_EQ(after.value("ExifIFD:ExifImageWidth"), QStringList{QString::number(outputPicture.width())});
            EXPECT_EQ(after.value("ExifIFD:ExifImageHeight"), QStringList{QString::number(outputPicture.height())});
        }
        // A thumbnail the source held as a JPEG or as strips of pixels: the output's is a JPEG.
        EXPECT_EQ(after.contains("IFD1:ThumbnailImage"),
                  before.contains("IFD1:ThumbnailImage") || before.contains("IFD1:StripOffsets"));
        EXPECT_FALSE(after.contains("IFD1:StripOffsets"));
        EXPECT_FALSE(after.contains("Photoshop:PhotoshopThumbnail"));
        for (const QString& key : after.keys())
            EXPECT_FALSE(key.section(':', 1) == QLatin1String("PreviewImage")) << key.toStdString();
    }
}

TEST_F(FlowsMetadataKept, APhotoDevelopedUprightCarriesNoOrientation)
{
    // A camera-raw file under a raw name or another: what decoded it decides.
    for (const QString name : {"turned.dng", "turned.tif"}) {
        SCOPED_TRACE(name.toStdString());
        fixtures::WriteLinearDng(Path(name), 64, 48, 0xC000, 0x0800, false);
        fixtures::ExifTool({"-q", "-overwrite_original", "-n", "-IFD0:Orientation=6", Path(name)});
        ASSERT_EQ(ExifTag(Path(name), "Orientation"), "Rotate 90 CW");
        const QString output = Path("out/" + name + ".jpeg");
        WaterVars::MarkImg(Item(name), FolderItem::Make(output), false);
        ASSERT_TRUE(QFileInfo::exists(output)) << m_messages.Messages().join(" | ").toStdString();
        // Developed from the raw data, not read from a preview, and stood upright as it says.
        EXPECT_EQ(Decoded(output).size(), QSize(48, 64));
        EXPECT_EQ(ExifTag(output, "Make"), "Inkvane");
        EXPECT_EQ(ExifTag(output, "Orientation"), "");
        EXPECT_FALSE(ReadTags(output).contains("XMP-tiff:Orientation"));
    }
    // A JPEG keeps its own.
    const QString source = CopyCorpus("orientation/landscape_6.jpg", "upright.jpg");
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/upright.jpg"), false);
    EXPECT_EQ(ExifTag(Path("out/upright.jpg"), "Orientation"), ExifTag(source, "Orientation"));
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// The support folder's tool is a script that, as a sync tool might, renames another photo over
// the source after its picture was decoded, and then runs the real exiftool.
TEST_F(FlowsMetadataKept, ASourceReplacedWhileMarkedFailsAndNothingMixedIsWritten)
{
    const QString source = CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    const QString other = CopyCorpus("Nikon_D70.jpg", "photos/.sync-a.jpg");
    const QString tool = Path("Inkvane/Support/exiftool");
    ASSERT_TRUE(QFile::remove(tool));
    WriteAll(tool, "#!/bin/sh\n[ -e '" + QFile::encodeName(other) + "' ] && mv '" + QFile::encodeName(other) + "' '"
                       + QFile::encodeName(source) + "'\nexec exiftool \"$@\"\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WritePlainJpeg(Path("out/a.jpg"), 32, 24, qRgb(0, 0, 255));
    const QByteArray standing = ReadAll(Path("out/a.jpg"));

    QStringList lines;
    const MessageSink previous = SetMessageSink([&](const QString& text) { lines << MessageLine(text); });
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/a.jpg"), false);
    SetMessageSink(previous);
    ASSERT_FALSE(QFileInfo::exists(other));   // the script ran
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Problems copying the metadata: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(": the photo was replaced by another file while it was marked; its metadata were "
                                  "not copied"))
        << lines[0].toStdString();
    // The output that stood there is left as it was, and no staged file remains.
    EXPECT_EQ(ReadAll(Path("out/a.jpg")), standing);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});

    // Once the source stays what it is, the photo is marked with its own metadata.
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/a.jpg"), false);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
    EXPECT_EQ(ExifTag(Path("out/a.jpg"), "Model"), "NIKON D70");
}

// A damaged EXIF directory that exiftool copies as a block but will not edit: the tags are then
// copied one by one, and the photo is written with them.
TEST_F(FlowsMetadataKept, ADamagedExifBlockIsCopiedTagByTag)
{
    const QString source = CopyCorpus("tests/30-type_error.jpg", "photos/damaged.jpg");
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/damaged.jpg"), false);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
    const Tags before = ReadTags(source);
    const Tags after = ReadTags(Path("out/damaged.jpg"));
    ASSERT_TRUE(before.contains("IFD0:Software"));
    for (const QString key : {"IFD0:Software", "IFD0:Copyright", "IFD0:ModifyDate", "XMP-dc:Rights", "XMP-x:XMPToolkit",
                              "XMP-exif:ExifImageWidth", "Photoshop:IPTCDigest"})
        EXPECT_EQ(after.value(key), before.value(key)) << key.toStdString();
    // A thumbnail of the marked picture, as for every output whose source had one.
    const QByteArray thumbnail = fixtures::ExifTool({"-b", "-ThumbnailImage", Path("out/damaged.jpg")});
    EXPECT_FALSE(thumbnail.isEmpty());
    EXPECT_NE(thumbnail, fixtures::ExifTool({"-b", "-ThumbnailImage", source}));
}

// Stray bytes after a segment, which readers pass over, do not keep the segments from being carried:
// the Photoshop print and slice settings, which exiftool cannot write, and the XMP values of an
// editor's own namespace stay with the rest.
TEST_F(FlowsMetadataKept, StrayBytesAfterASegmentKeepEveryValue)
{
    const QString photo = CopyCorpus("xmp/BlueSquare.jpg", "photo.jpg");
    QByteArray packet = fixtures::ExifTool({"-b", "-XMP", photo});
    packet.insert(packet.indexOf("</rdf:RDF>"), "<rdf:Description rdf:about='' xmlns:ed='http://example.com/editor/'>"
                                                "<ed:Client>Studio North</ed:Client></rdf:Description>");
    WriteAll(Path("packet.xmp"), packet);
    fixtures::ExifTool({"-q", "-overwrite_original", "-xmp<=" + Path("packet.xmp"), photo});
    QByteArray bytes = ReadAll(photo);
    const qsizetype first = 4 + ((quint8(bytes[4]) << 8) | quint8(bytes[5]));
    WriteAll(Path("strays.jpg"), bytes.insert(first, QByteArray("\0\0\x01\x02", 4)));
    const QString source = Path("strays.jpg");
    ASSERT_TRUE(fixtures::ExifTool({"-validate", "-warning", "-a", source}).contains("Skipped unknown 4 bytes"));
    const Tags before = ReadTags(source);
    ASSERT_EQ(before.value("XMP-ed:Client"), QStringList{"Studio North"});
    ASSERT_EQ(before.value("Photoshop:SlicesGroupName"), QStringList{"BlueSquare"});
    ASSERT_FALSE(before.value("Photoshop:PrintScale").isEmpty());

    WaterVars::MarkImg(FolderItem::Make(source), Item("out/strays.jpg"), false);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
    ExpectTagsKept(source, Path("out/strays.jpg"));
    EXPECT_FALSE(ReadTags(Path("out/strays.jpg")).contains("Photoshop:PhotoshopThumbnail"));
}

// A restart marker or TEM before a segment stands alone, without a length, and stray bytes may
// follow it: the decoder passes over them (and says the picture is damaged), exiftool too, and so
// does the copy. Read as a length, the stray bytes here would swallow the comment after them; it
// stays with the rest.
TEST_F(FlowsMetadataKept, ARestartMarkerBeforeASegmentKeepsTheSegment)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photo.jpg");
    fixtures::ExifTool({"-q", "-overwrite_original", "-Comment=a comment kept", photo});
    const QByteArray bytes = ReadAll(photo);
    qsizetype comment = 2;
    while (comment + 4 <= bytes.size() && quint8(bytes[comment + 1]) != 0xFE)
        comment += 2 + ((quint8(bytes[comment + 2]) << 8) | quint8(bytes[comment + 3]));
    ASSERT_EQ(bytes.mid(comment, 2), "\xFF\xFE");
    const struct {
        const char* what;
        QByteArray before;
    } cases[] = {
        {"a restart marker", QByteArray("\xFF\xD5\0\x06", 4) + "ab"},
        {"TEM", QByteArray("\xFF\x01\0\x06", 4) + "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = Path("odd.jpg");
        WriteAll(source, QByteArray(bytes).insert(comment, c.before));
        const Tags before = ReadTags(source);
        ASSERT_EQ(before.value("File:Comment"), QStringList{"a comment kept"});
        const QString output = Path("out/odd.jpg");
        QStringList notes;
        const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(output), false);
        SetNoteSink(previous);
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
        EXPECT_EQ(notes.join(" | ").toStdString(), "the picture is damaged, marked as far as it could be read: "
                                                       + source.toStdString()
                                                       + ": Corrupt JPEG data: 4 extraneous bytes before marker 0xfe");
        EXPECT_EQ(ReadTags(output).value("File:Comment"), QStringList{"a comment kept"});
        ExpectTagsKept(source, output);
    }
}

// An IFD0 entry of format 0, which exiftool will not edit past: copied tag by tag, every tag of the
// EXIF directories keeps its value, those exiftool calls unsafe (the YCbCr positioning, the
// compression and Interop tags) included.
TEST_F(FlowsMetadataKept, TagByTagEveryExifTagKeepsItsValue)
{
    // Between them: YCbCrPositioning 2, ComponentsConfiguration, CompressedBitsPerPixel and the four
    // Interop tags; and in IFD0 the subsampling and the related image size some Canon PowerShots
    // write there, given to the Canon here.
    for (const char* photo : {"Sony_HDR-HC3.jpg", "Canon_DIGITAL_IXUS_400.jpg", "Fujifilm_FinePix_E500.jpg"}) {
        SCOPED_TRACE(photo);
        const QString canon = Path("canon.jpg");
        const bool related = QString(photo).startsWith("Canon");
        if (related) {
            ASSERT_TRUE(QFile::copy(test::CorpusPath(photo), canon));
            fixtures::ExifTool({"-q", "-overwrite_original", "-IFD0:YCbCrSubSampling=2 1", "-IFD0:RelatedImageWidth=2272",
                                "-IFD0:RelatedImageHeight=1704", canon});
        }
        ExifBytes exif(ReadAll(related ? canon : test::CorpusPath(photo)));
        ASSERT_TRUE(exif.Found());
        exif.SetFormat(exif.Ifd0Entry(1), 0);
        const QString source = Path(QString(photo));
        WriteAll(source, exif.Bytes());
        ASSERT_TRUE(
            fixtures::ExifTool({"-validate", "-warning", "-a", source}).contains("Bad format (0) for IFD0 entry 1"));
        const QString output = Path("out/" + QString(photo));
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(output), false);
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
        ExpectTagsKept(source, output, {"IFD0", "ExifIFD", "GPS", "InteropIFD"});
        EXPECT_EQ(ReadTags(output).value("InteropIFD:InteropIndex"), QStringList{"R98"});
        if (related) {
            for (const char* tag : {"IFD0:YCbCrSubSampling", "IFD0:RelatedImageWidth", "IFD0:RelatedImageHeight"})
                EXPECT_FALSE(ReadTags(source).value(tag).isEmpty()) << tag;
        }
    }
}

// The only picture an output carries besides its own is the EXIF thumbnail made from the marked
// picture: not the source's, whether a JPEG or strips of pixels (Kodak DC210), nor a thumbnail in
// its XMP data, nor a preview exiftool cannot remove from maker notes it calls faulty (a Casio's,
// its directory counting three entries too many), which are then left out and told.
TEST_F(FlowsMetadataKept, NoPictureOfTheUnmarkedPhotoStaysInTheOutput)
{
    struct Case {
        const char* photo;
        int moreEntries;   // added to the maker-note directory's count
        bool xmpThumbnail;
        const char* note;
    };
    const Case cases[] = {
        {"exif-org/kodak-dc210.jpg", 0, false, ""},
        {"xmp/BlueSquare.jpg", 0, true, ""},
        {"tests/35-empty.jpg", 3, false,
         "the maker notes were left out: %1: they hold a picture of the photo without its mark that exiftool could "
         "not remove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photo);
        QByteArray bytes = ReadAll(test::CorpusPath(c.photo));
        if (c.moreEntries) {
            ExifBytes exif(bytes);
            const qsizetype entry = exif.MakerNoteEntry(0);
            exif.SetCount16(entry, exif.Count(entry) + c.moreEntries);
            bytes = exif.Bytes();
        }
        const QString name = QFileInfo(c.photo).fileName();
        WriteAll(Path(name), bytes);
        if (c.xmpThumbnail) {
            QByteArray small;
            QBuffer buffer(&small);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            ASSERT_TRUE(Decoded(Path(name)).scaled(32, 32).save(&buffer, "JPEG"));
            fixtures::ExifTool({"-q", "-overwrite_original", "-XMP-xmp:ThumbnailFormat=JPEG",
                                "-XMP-xmp:ThumbnailImage=" + QString::fromLatin1(small.toBase64()), Path(name)});
            ASSERT_FALSE(fixtures::ExifTool({"-XMP-xmp:ThumbnailImage", Path(name)}).isEmpty());
        }
        const QString output = Path("out/" + name);
        QStringList notes;
        const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
        WaterVars::MarkImg(FolderItem::Make(Path(name)), FolderItem::Make(output), false);
        SetNoteSink(previous);
        ASSERT_TRUE(QFileInfo::exists(output));
        EXPECT_EQ(notes.join(" | "), QString(c.note).arg(output));

        // Two pictures: the output's own and its thumbnail, a JPEG that shows the marked picture.
        EXPECT_EQ(ReadAll(output).count(QByteArray("\xFF\xD8\xFF", 3)), 2);
        EXPECT_TRUE(fixtures::ExifTool({"-IFD1:StripOffsets", "-XMP-xmp:Thumbnail*", output}).isEmpty());
        const QImage thumbnail = QImage::fromData(fixtures::ExifTool({"-b", "-ThumbnailImage", output}), "JPG");
        ASSERT_FALSE(thumbnail.isNull());
        const QImage marked = Decoded(output).scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(MeanDifference(marked, thumbnail), 8.0);
    }
}

// An IPTC preview (record 2, dataset 202) shows the photo unmarked: the output holds no copy of it,
// nor its format and version, whether the IPTC data are carried (from a JPEG, whose IPTC digest
// stays current) or copied tag by tag (from a TIFF); the other IPTC values stay, and nothing is told.
TEST_F(FlowsMetadataKept, AnIptcPreviewIsLeftOutWithItsFormatAndVersion)
{
    const QByteArray preview = fixtures::Noise(48, 36, "JPEG");
    WriteAll(Path("preview.jpg"), preview);
    const auto iptc = [](const Tags& tags) {
        Tags values;
        for (auto it = tags.begin(); it != tags.end(); ++it)
            if (it.key().startsWith(QLatin1String("IPTC:")))
                values.insert(it.key(), it.value());
        return values;
    };
    for (const QString name : {"jpeg.jpg", "tiff.tif"}) {
        SCOPED_TRACE(name.toStdString());
        const QString source = Path(name);
        if (name.endsWith(".jpg"))
            WritePlainJpeg(source, 64, 48, qRgb(60, 120, 180));
        else
            fixtures::WriteLinearDng(source, 64, 48, 20000, 20000, true);
        fixtures::ExifTool({"-q", "-overwrite_original", "-IPTC:ObjectName=Harbour", "-IPTC:Keywords=boats",
                            "-IPTC:ObjectPreviewFileFormat#=11", "-IPTC:ObjectPreviewFileVersion#=1",
                            "-IPTC:ObjectPreviewData<=" + Path("preview.jpg"), "-Photoshop:IPTCDigest=new", source});
        const Tags before = ReadTags(source);
        ASSERT_EQ(before.value("IPTC:ObjectPreviewFileFormat"), QStringList{"11"});
        ASSERT_TRUE(ReadAll(source).contains(preview));

        const QString output = Path("out/" + QFileInfo(name).completeBaseName() + ".jpg");
        QStringList notes;
        const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(output), false);
        SetNoteSink(previous);
        ASSERT_TRUE(QFileInfo::exists(output));
        EXPECT_EQ(notes, QStringList());
        const QByteArray bytes = ReadAll(output);
        EXPECT_FALSE(bytes.contains(preview.mid(preview.size() / 2, 64)));
        EXPECT_FALSE(bytes.contains(preview.right(64)));
        const Tags after = ReadTags(output);
        Tags expected = iptc(before);
        for (const QString tag : {"ObjectPreviewFileFormat", "ObjectPreviewFileVersion", "ObjectPreviewData"})
            EXPECT_EQ(expected.remove("IPTC:" + tag), 1) << tag.toStdString();
        EXPECT_EQ(iptc(after), expected);
        if (name.endsWith(".jpg")) {
            EXPECT_FALSE(after.value("Photoshop:IPTCDigest").isEmpty());
            EXPECT_EQ(after.value("Photoshop:IPTCDigest"), after.value("File:CurrentIPTCDigest"));
        }
    }
}

// From a TIFF or raw file the maker notes are copied by exiftool, which writes them anew without the
// blocks it never puts into a JPEG (a Canon's CRWParam): every other value stays, and nothing is
// told. So it goes for a JPEG whose EXIF data go tag by tag (an entry of its first directory
// damaged). A value that exiftool changed all the same still leaves the maker notes out, told.
TEST_F(FlowsMetadataKept, MakerNotesCopiedTagByTagKeepEveryValueButTheBlocksExiftoolNeverWrites)
{
    const QByteArray made = TiffWithCanonMakerNotes();
    WriteAll(Path("made.tif"), made);
    ASSERT_TRUE(QFile::copy(test::CorpusPath("tiff/Canon_EOS_20D_exif.tif"), Path("20D.tif")));
    // A JPEG whose EXIF data are those of a camera, its model's format damaged.
    WritePlainJpeg(Path("plain.jpg"), 32, 24, qRgb(60, 120, 180));
    const QByteArray jpeg = ReadAll(Path("plain.jpg"));
    ExifBytes damaged(WithSegmentAfterStart(jpeg, 0xE1, QByteArray("Exif\0\0", 6) + TiffWithCanonMakerNotes(false)));
    damaged.SetFormat(damaged.Ifd0Entry(1), 0);
    WriteAll(Path("damaged.jpg"), damaged.Bytes());
    ASSERT_TRUE(fixtures::ExifTool({"-validate", "-warning", "-a", Path("damaged.jpg")}).contains("Bad format (0)"));

    // The maker-note values exiftool reads, one line each.
    const auto makerNotes = [](const QString& path) {
        return QString::fromUtf8(fixtures::ExifTool({"-fast", "-a", "-G1", "-n", "-s", "-u", "-q", "-q",
                                                     "-MakerNotes:all", path}))
            .split('\n', Qt::SkipEmptyParts);
    };
    struct Case {
        const char* name;
        int values;   // the source's maker-note values
        bool changed;
    };
    const Case cases[] = {{"made.tif", 5, false}, {"20D.tif", 166, false}, {"damaged.jpg", 5, false},
                          {"made.tif", 5, true}};
    const QString tool = Path("Inkvane/Support/exiftool");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.changed ? ", a value changed" : ""));
        if (c.changed) {
            // The tool writes a maker-note value anew after each copy.
            ASSERT_TRUE(QFile::remove(tool));
            WriteAll(tool, "#!/bin/sh\nexiftool \"$@\" || exit\ncase \" $* \" in *\" -tagsFromFile \"*) ;; *) exit 0 ;; "
                           "esac\nfor last; do :; done\nexec exiftool -q -overwrite_original -m "
                           "'-Canon:OwnerName=Someone Else' \"$last\"\n");
            ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QString source = Path(c.name);
        QStringList before = makerNotes(source);
        ASSERT_EQ(before.size(), c.values);
        ASSERT_EQ(before.filter(QRegularExpression("^\\[Canon\\] +CRWParam +: \\(Binary data 5352 bytes")).size(), 1);
        const QString output = Path("out/" + QFileInfo(c.name).fileName() + ".jpeg");
        const QStringList notes = MarkTellingNotes(source, output);
        if (c.changed) {
            EXPECT_EQ(notes, QStringList{"the maker notes were left out: " + output
                                         + ": exiftool could not keep their values as the camera wrote them"});
            EXPECT_EQ(makerNotes(output), QStringList());
        } else {
            EXPECT_TRUE(notes.isEmpty()) << notes.join(" | ").toStdString();
            before.removeIf([](const QString& line) { return line.contains(QLatin1String(" CRWParam ")); });
            EXPECT_EQ(makerNotes(output), before);
        }
    }
}

// Maker notes that exiftool finds off - an entry of an unknown format, an offset beyond them, a
// directory that counts more entries than it holds, a pointer beyond the file's end - do not keep a
// photo from being marked. Their values are carried over as the camera wrote them, or, where
// exiftool would have written them anew with other values, the output is written without them, and
// that is told. Nor do bytes of a value that start like a JPEG picture, nor a line break in a name.
TEST_F(FlowsMetadataKept, FaultyMakerNotesKeepTheirValuesOrAreLeftOutAndTold)
{
    enum class Fault { None, Format, Offset, Count, OneMore, PictureLike, PointerBeyondEnd };
    struct Case {
        const char* photo;
        Fault fault;
        const char* warning;   // what exiftool says of the source, where it says something
        bool leftOut;
        const char* name = nullptr;      // the source's, when not the photo's
        const char* pointer = nullptr;   // a pointer exiftool sets to 0 in the output
    };
    const Case cases[] = {
        {"Fujifilm_FinePix_E500.jpg", Fault::Format, "[minor] Bad format (260) for MakerNotes entry 0", false},
        {"Canon_DIGITAL_IXUS_400.jpg", Fault::Offset, "[minor] Bad offset for MakerNotes tag 0x0000", false},
        // exiftool writes an Olympus's camera name and a Nikon's digital zoom anew as other values.
        {"exif-org/olympus-c960.jpg", Fault::Count, "", true},
        {"exif-org/nikon-e950.jpg", Fault::Count, "", true},
        {"Panasonic_DMC-FZ30.jpg", Fault::Count, "", false},
        // One entry more: exiftool writes the maker notes anew at offsets it mends, where an entry
        // of no name (Canon_0x0000) holds a value the source does not show.
        {"Canon_DIGITAL_IXUS_400.jpg", Fault::OneMore, "Suspicious MakerNotes offset for tag 0x0000", true},
        // The camera's name holds FF D8 FF C6 FF A8, as an Olympus S760's colour matrix does: a
        // frame marker whose header does not agree with itself, which no preview is.
        {"exif-org/olympus-c960.jpg", Fault::PictureLike, "", false},
        // A Canon's decision data placed beyond the file's end.
        {"Canon_DIGITAL_IXUS_400.jpg", Fault::PointerBeyondEnd, "Invalid original decision data", false, nullptr,
         "Canon:OriginalDecisionDataOffset"},
        {"exif-org/olympus-c960.jpg", Fault::None, "", false, "olympus\nc960.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo << ", fault " << int(c.fault));
        const QByteArray original = ReadAll(test::CorpusPath(c.photo));
        ExifBytes exif(original);
        ASSERT_TRUE(exif.Found());
        if (c.fault == Fault::Format) {
            exif.SetFormat(exif.MakerNoteEntry(0), 260);
        } else if (c.fault == Fault::Offset) {
            exif.SetCount(exif.MakerNoteEntry(0), 0x10000);
        } else if (c.fault == Fault::Count || c.fault == Fault::OneMore) {
            const qsizetype entry = exif.MakerNoteEntry(0);
            exif.SetCount16(entry, exif.Count(entry) + (c.fault == Fault::Count ? 3 : 1));
        } else if (c.fault == Fault::PictureLike) {
            // CameraID, 32 bytes: int16s of a colour matrix, 348 -56 -40 -58 -88 398 ..., whose
            // "frame header" states a length of 65448 and one-bit samples.
            exif.OverwriteValue(exif.MakerNoteEntry(7), QByteArray::fromHex("015cffc8ffd8ffc6ffa8018effeeffa20170"));
        } else if (c.fault == Fault::PointerBeyondEnd) {
            // The last entry (ThumbnailImageValidArea) made the decision data's offset (0x0083).
            const qsizetype entry = exif.MakerNoteEntry(13);
            exif.SetTag(entry, 0x0083);
            exif.SetFormat(entry, 4);
            exif.SetCount(entry, 1);
            exif.SetValue(entry, quint32(original.size() + 0x1000));
        }
        const QString name = c.name ? QString(c.name) : QFileInfo(c.photo).fileName();
        const QString source = Path(name);
        WriteAll(source, exif.Bytes());
        EXPECT_TRUE(fixtures::ExifTool({"-validate", "-warning", "-a", source}).contains(c.warning));
        const QString output = Path("out/" + name);
        const QStringList notes = MarkTellingNotes(source, output);
        if (c.leftOut) {
            EXPECT_EQ(notes, QStringList{"the maker notes were left out: " + output
                                         + ": exiftool could not keep their values as the camera wrote them"});
            EXPECT_TRUE(fixtures::ExifTool({"-a", "-s", "-MakerNotes:all", "-ExifIFD:MakerNote*", output}).isEmpty());
            ExpectTagsKept(source, output, {"IFD0", "ExifIFD", "GPS", "InteropIFD"});
        } else {
            EXPECT_TRUE(notes.isEmpty()) << notes.join(" | ").toStdString();
            // exiftool may leave the faulty entry out where it writes the maker notes anew; it
            // reads no value from that entry either.
            ExpectTagsKept(source, output, {}, c.pointer ? c.pointer : "");
            if (c.pointer) {
                EXPECT_NE(ReadTags(source).value(c.pointer), QStringList{"0"});
                EXPECT_EQ(ReadTags(output).value(c.pointer), QStringList{"0"});
            }
        }
    }
}

} // namespace
