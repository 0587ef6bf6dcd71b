// Readings of JPEG files built byte by byte: segments, IPTC datasets, the four EXIF directories in
// both byte orders, and the ways a reading ends.
#include "metadata/IPTCpicture.h"

#include "ExifFixtures.h"
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace
{

const QString kOrientationFailed = "Error in  iPTC.ProcessHeader_orienation";
const QString kParseFailed = "Error in  iPTC.parse";

class MetadataWalk : public ::testing::Test
{
  protected:
    // Writes the bytes under this test's temporary folder and returns the path; tests that read
    // several files pass different names so that no file overwrites one still in use.
    QString Write(const QByteArray& bytes, const QString& name = "photo.jpg")
    {
        return WriteFile(m_dir.path(), name, bytes);
    }
    // A fresh reader for every call keeps one reading from leaking into the next; the result is
    // the reader's dictionary, which is null when the reading failed.
    static DictionaryPtr Read(const QString& path)
    {
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        return reader.imgEXIF;
    }
    // Uses only the orientation reader, which returns an empty text when it finds nothing.
    static QString Orientation(const QString& path)
    {
        IPTCpicture reader;
        return reader.ProcessHeader_orienation(FolderItem::Make(path));
    }

    // A camera-like EXIF block: IFD0, sub-directory, thumbnail directory, interoperability.
    static Tiff CameraTiff(bool intel)
    {
        // The flag picks the byte order of the TIFF block: true for Intel, false for Motorola.
        Tiff t(intel);
        // IFD0 holds a resolution of 72, while IFD1 below holds 180; the test expects 180 because
        // the thumbnail's directory is read later and overwrites the key.
        t.ifd0 = {t.Ascii(0x010f, "Canon"),
                  t.Ascii(0x0110, "Canon EOS 40D"),
                  t.Short(0x0112, 6),
                  t.Rational(0x011a, 72, 1),
                  t.Rational(0x011b, 72, 1),
                  t.Short(0x0128, 2),
                  t.Ascii(0x0132, "2008:07:31 10:38:11"),
                  t.Short(0x0213, 2)};
        t.subIfd = {t.Rational(0x829a, 1, 160),
                    t.Rational(0x829d, 71, 10),
                    t.Short(0x8822, 1),
                    t.Short(0x8827, 100),
                    t.Undefined(0x9000, "0221"),
                    t.Ascii(0x9003, "2008:05:30 15:56:01"),
                    t.Undefined(0x9101, QByteArray("\1\2\3\0", 4)),
                    t.SRational(0x9201, 7375, 1000),
                    t.Rational(0x9202, 5625, 1000),
                    t.SRational(0x9204, 0, 1),
                    t.Short(0x9207, 5),
                    t.Short(0x9209, 9),
                    t.Rational(0x920a, 135, 1),
                    t.Ascii(0x9290, "00"),
                    t.Undefined(0xa000, "0100"),
                    t.Short(0xa001, 1),
                    t.Short(0xa002, 100),
                    t.Long(0xa003, 68),
                    t.Undefined(0x927c, QByteArray(64, 'm'))};
        // The thumbnail directory is reached only through IFD0's link to the next directory.
        t.ifd1 = {t.Short(0x0103, 6), t.Rational(0x011a, 180, 1), t.Rational(0x011b, 180, 1), t.Long(0x0201, 1120),
                  t.Long(0x0202, 1378)};
        t.interop = {t.Ascii(0x0001, "R98"), t.Undefined(0x0002, "0100")};
        // Asks the builder to add the interoperability directory, so all four directories are
        // present.
        t.withInterop = true;
        return t;
    }

    // Each test gets its own folder, removed with the fixture, so file names only need to differ
    // within one test.
    QTemporaryDir m_dir;
};

// The parameter is passed to CameraTiff and Tiff: true for Intel order, false for Motorola.
class ByteOrder : public MetadataWalk, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ByteOrder, ReadsAllFourDirectories)
{
    const Tiff tiff = CameraTiff(GetParam());
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    const std::pair<QString, QString> expected[] = {
        {"Make", "Canon"},
        {"Model", "Canon EOS 40D"},
        {"Orientation", "90 deg CCW"},
        // The thumbnail's directory is read after the main image's: its resolution is kept.
        {"xResolution", "180"},
        {"ResultionUnit", "Inch"},
        {"DateTime", "2008:07:31 10:38:11"},
        {"YCbCrPositioning", "Datum Point"},
        {"ExposureTime", "1/160 sec"},
        {"FNumber", "f 7.1"},
        {"ExposureProgram", "Manual"},
        {"ISOSpeedRatings", "100"},
        {"ExifVersion", "version 2.21"},
        {"DateTimeOriginal", "2008:05:30 15:56:01"},
        {"ComponentsConfiguration", "YCbCr"},
        {"ShutterSpeedValue", "1/166 sec"},
        {"AperatureValue", "f 7"},
        {"ExposureBiasValue", "0 EV"},
        {"MeteringMode", "Multi-Segment"},
        {"Flash", "Flash"},
        {"FocalLength", "135 mm"},
        {"SubsecTime", "00"},
        {"FlashPixVersion", "version 1"},
        {"ColorSpace", "sRGB"},
        {"ExifImageWidth", "100 pixels"},
        {"ExifImageHeight", "68 pixels"},
        {"MakerNote", ""},
        {"Compression", "JPEG Compression"},
        {"JPEGIFOffset", "1120"},
        {"JPEGIFByteCount", "1378"},
        {"InteroperabilityIndex", "R98"},
        {"InteroperabilityVersion", "version 1"},
    };
    // SCOPED_TRACE names the key in any failure message, so one wrong entry does not hide behind
    // the others.
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(exif->HasKey(key));
        EXPECT_EQ(exif->Text(key), value);
    }
    // The offsets of the sub-directories read as plain decimal numbers.
    EXPECT_EQ(exif->Text("EXIFOFFSET").toInt(), 8 + 2 + 12 * 9 + 4);
    EXPECT_GT(exif->Text("ExifInteroperabilityOffset").toInt(), 0);
    // A second file with the same bytes checks that the orientation reader reaches the same text
    // as the full reading.
    EXPECT_EQ(Orientation(Write(Jpeg(ExifSegment(tiff.Build())), "again.jpg")), "90 deg CCW");
}

TEST_P(ByteOrder, OffsetOfIfd0IsHonoured)
{
    Tiff tiff(GetParam());
    tiff.ifd0 = {tiff.Short(0x0112, 3)};
    // Puts IFD0 at 26 rather than right after the 8-byte header, so the reading must follow the
    // header's offset instead of assuming 8.
    tiff.ifd0Offset = 0x1A;
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("Orientation"), "Upsidedown");
}

INSTANTIATE_TEST_SUITE_P(IntelAndMotorola, ByteOrder, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Intel" : "Motorola"; });

TEST_F(MetadataWalk, LowerCaseByteOrderCountsAsIntel)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 8)};
    QByteArray bytes = tiff.Build();
    // Overwrites the byte order mark with lower-case letters; the reading must still take the data
    // as little-endian to find code 8.
    bytes[0] = 'i';
    bytes[1] = 'i';
    EXPECT_EQ(Orientation(Write(Jpeg(ExifSegment(bytes)))), "90 deg CW");
}

TEST_F(MetadataWalk, JpegWithoutMetadataGivesAnEmptyDictionary)
{
    const DictionaryPtr exif = Read(Write(Jpeg()));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Count(), 0);
    // With no EXIF segment the orientation reader returns an empty text rather than a default.
    EXPECT_EQ(Orientation(Write(Jpeg(), "b.jpg")), "");
}

TEST_F(MetadataWalk, IptcDatasetsOfTheApplicationRecord)
{
    // Record 1 uses dataset number 0x5A, the same number as record 2's City, so the reader must
    // check the record as well as the dataset.
    QByteArray datasets = Dataset(2, 0x00, QByteArray("\0\4", 2)) + Dataset(1, 0x5A, "\x1B%G");
    // Twenty Keywords datasets; only the last one is expected to survive.
    for (int i = 1; i <= 20; ++i)
        datasets += Dataset(2, 0x19, "keyword " + QByteArray::number(i));
    // The State value carries spaces on both sides, which the reader trims, and the Byline is
    // UTF-8 bytes that must decode to one non-ASCII letter.
    datasets += Dataset(2, 0x78, "A caption") + Dataset(2, 0x5F, "  Bavaria  ") + Dataset(2, 0x1A, "unnamed") +
                Dataset(2, 0x50, "J\xC3\xB6rg");
    // A resource before the IPTC one, of odd size, so its padding must be passed over.
    const QByteArray segment = IptcSegment(Resource(0x0425, QByteArray(15, '\x11')) + Resource(0x0404, datasets));
    const QString path = Write(Jpeg(segment));

    const DictionaryPtr exif = Read(path);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("Keywords"), "keyword 20");
    EXPECT_EQ(exif->Text("Caption"), "A caption");
    EXPECT_EQ(exif->Text("State"), "Bavaria");
    EXPECT_EQ(exif->Text("Byline"), QString::fromUtf8("J\u00F6rg"));
    // Record 1's dataset 90 (the character set) is not record 2's City.
    EXPECT_FALSE(exif->HasKey("City"));
    // Datasets without a name share the empty key, the last one winning.
    EXPECT_EQ(exif->Text(""), "unnamed");

    // Parse on a new reader returns the same dictionary it stores in imgEXIF, but without the
    // empty key that ProcessHeader keeps.
    IPTCpicture parser;
    const DictionaryPtr parsed = parser.Parse(FolderItem::Make(path));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parser.imgEXIF, parsed);
    EXPECT_FALSE(parsed->HasKey(""));
    EXPECT_EQ(parsed->Text("Keywords"), "keyword 20");
}

TEST_F(MetadataWalk, IptcSegmentAfterTheExifSegmentAtAnyOffset)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 1)};
    tiff.withIfd1 = false;
    const QByteArray iptc = IptcSegment(Resource(0x0404, Dataset(2, 0x5A, "Lyon")));
    // Comment bodies of 0 to 3 bytes shift the IPTC segment by one byte each time, covering both
    // odd and even starts.
    for (int padding : {0, 1, 2, 3}) {
        SCOPED_TRACE(padding);
        // A comment segment of varying length moves the IPTC segment to odd and even offsets.
        const QByteArray segments = ExifSegment(tiff.Build()) + Segment(0xFFFE, QByteArray(padding, 'c')) + iptc;
        const DictionaryPtr exif = Read(Write(Jpeg(segments), QString("p%1.jpg").arg(padding)));
        ASSERT_TRUE(exif);
        EXPECT_EQ(exif->Text("City"), "Lyon");
        EXPECT_EQ(exif->Text("Orientation"), "Normal (0 deg)");
    }
}

TEST_F(MetadataWalk, ExifAfterAnXmpSegment)
{
    Tiff tiff(false);
    tiff.ifd0 = {tiff.Short(0x0112, 8), tiff.Ascii(0x010f, "NIKON")};
    const QString path = Write(Jpeg(XmpSegment() + ExifSegment(tiff.Build())));
    const DictionaryPtr exif = Read(path);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("Make"), "NIKON");
    EXPECT_EQ(Orientation(path), "90 deg CW");
}

TEST_F(MetadataWalk, SegmentsOfEveryLengthBeforeTheExifSegment)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 6)};
    // A restart interval (4-byte segment), a quantisation table, an empty comment.
    const QByteArray before =
        Segment(0xFFDD, QByteArray(2, '\0')) + Segment(0xFFDB, QByteArray(65, '\1')) + Segment(0xFFFE, QByteArray());
    const QString path = Write(Jpeg(before + ExifSegment(tiff.Build())));
    EXPECT_EQ(Orientation(path), "90 deg CCW");
    ASSERT_TRUE(Read(path));
}

TEST_F(MetadataWalk, DirectoryOf1000EntriesIsReadAnd1001EndsTheReading)
{
    // A directory of 1000 entries is read, while one of 1001 makes the whole reading fail; both
    // cases are tried in IFD0 and in the sub-directory.
    for (int count : {1000, 1001}) {
        SCOPED_TRACE(count);
        for (bool inSubIfd : {false, true}) {
            SCOPED_TRACE(inSubIfd);
            Tiff tiff(true);
            tiff.ifd0 = {tiff.Short(0x0112, 3)};
            auto& big = inSubIfd ? tiff.subIfd : tiff.ifd0;
            // IFD0 also gets the sub-directory's offset.
            while (static_cast<int>(big.size()) < count - (inSubIfd ? 0 : 1))
                big.push_back(tiff.Short(0x9999, 7));
            // The IPTC segment comes first, so the failing case also shows that datasets already
            // read are discarded.
            const QString path =
                Write(Jpeg(IptcSegment(Resource(0x0404, Dataset(2, 0x5A, "Nice"))) + ExifSegment(tiff.Build())),
                      QString("d%1%2.jpg").arg(count).arg(inSubIfd));
            const DictionaryPtr exif = Read(path);
            if (count == 1000) {
                ASSERT_TRUE(exif);
                // All 0x9999 entries land on the one unknown-tag key, holding the last value, 7.
                EXPECT_EQ(exif->Text("unknown tag"), "7");
                EXPECT_EQ(exif->Text("City"), "Nice");
            } else {
                // Nothing of the reading is kept, the datasets read before included.
                EXPECT_FALSE(exif);
                IPTCpicture parser;
                EXPECT_FALSE(parser.Parse(FolderItem::Make(path)));
            }
            // The recorder checks that a failed reading reports no message.
            test::MessageRecorder messages;
            // Orientation is lost only when IFD0 itself is too large; an oversized sub-directory
            // does not stop the orientation reader, which never goes past IFD0.
            EXPECT_EQ(Orientation(path), count == 1001 && !inSubIfd ? "" : "Upsidedown");
            EXPECT_TRUE(messages.Messages().isEmpty());
        }
    }
}

TEST_F(MetadataWalk, MissingExifOffsetKeepsTheMainImageTags)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 5), tiff.Ascii(0x010f, "Scanner")};
    // Without a sub-directory offset the walk never reaches IFD1, so its Compression entry must be
    // absent.
    tiff.withSubIfd = false;
    tiff.ifd1 = {tiff.Short(0x0103, 6)};
    const QString path = Write(Jpeg(ExifSegment(tiff.Build())));
    const DictionaryPtr exif = Read(path);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("Make"), "Scanner");
    EXPECT_FALSE(exif->HasKey("Compression"));
    EXPECT_EQ(Orientation(path), "90 deg CW Mirrored");
}

TEST_F(MetadataWalk, ExifOffsetZeroReadsIfd0Only)
{
    Tiff tiff(false);
    // An explicit sub-directory offset of zero is stored as "0" and stops the walk after IFD0, so
    // IFD1 is not read either.
    tiff.ifd0 = {tiff.Short(0x0112, 1), tiff.Long(0x8769, 0)};
    tiff.withSubIfd = false;
    tiff.ifd1 = {tiff.Short(0x0103, 6)};
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("ExifOffset"), "0");
    EXPECT_FALSE(exif->HasKey("Compression"));
}

TEST_F(MetadataWalk, NoLinkToIfd1)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 1)};
    // The sub-directory is read even though IFD0 has no link to a next directory.
    tiff.subIfd = {tiff.Short(0x8827, 200)};
    tiff.withIfd1 = false;
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("ISOSpeedRatings"), "200");
    EXPECT_FALSE(exif->HasKey("Compression"));
}

TEST_F(MetadataWalk, OrientationOnlyInTheThumbnailDirectory)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Ascii(0x010f, "Canon")};
    tiff.ifd1 = {tiff.Short(0x0112, 6)};
    const QString path = Write(Jpeg(ExifSegment(tiff.Build())));
    // The orientation reader looks only at IFD0, so an orientation held only in IFD1 gives an
    // empty text, while the full reading still records it.
    EXPECT_EQ(Orientation(path), "");
    ASSERT_TRUE(Read(path));
    EXPECT_EQ(Read(path)->Text("Orientation"), "90 deg CCW");
}

TEST_F(MetadataWalk, NegativeSubDirectoryOffsetEndsTheReading)
{
    Tiff tiff(false);
    // The offset is written as a signed long of -40; a negative directory offset makes the whole
    // reading fail.
    tiff.ifd0 = {tiff.Short(0x0112, 1), {0x8769, SLONG, 1, tiff.U32(static_cast<uint32_t>(-40))}};
    tiff.withSubIfd = false;
    EXPECT_FALSE(Read(Write(Jpeg(ExifSegment(tiff.Build())))));
}

TEST_F(MetadataWalk, UnknownTagsShareOneKey)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x1234, 1), tiff.Short(0x4321, 2)};
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    // Both unknown tags write the one key, so the later value, 2, remains.
    EXPECT_EQ(exif->Text("unknown tag"), "2");
}

TEST_F(MetadataWalk, KeysDifferingInCaseAreOneEntry)
{
    // EXIF tag 9C9E and IPTC dataset 25 are both "Keywords": the later write wins.
    Tiff tiff(true);
    // Four UBYTE bytes under the EXIF Keywords tag; the IPTC Keywords dataset read afterwards
    // replaces it, and the lookup in capitals still finds the entry.
    tiff.ifd0 = {{0x9c9e, UBYTE, 4, QByteArray("a\0b\0", 4)}};
    const QByteArray iptc = IptcSegment(Resource(0x0404, Dataset(2, 0x19, "harbour")));
    const DictionaryPtr exif = Read(Write(Jpeg(ExifSegment(tiff.Build()) + iptc)));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("KEYWORDS"), "harbour");
}

TEST_F(MetadataWalk, FailedReadingKeepsTheEarlierDictionary)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 1)};
    IPTCpicture reader;
    reader.ProcessHeader(FolderItem::Make(Write(Jpeg(ExifSegment(tiff.Build())))));
    const DictionaryPtr first = reader.imgEXIF;
    ASSERT_TRUE(first);
    test::MessageRecorder messages;
    // A missing file and a null item both leave the dictionary of the previous reading in place,
    // and neither reports a message.
    reader.ProcessHeader(FolderItem::Make(m_dir.path() + "/missing.jpg"));
    EXPECT_EQ(reader.imgEXIF, first);
    reader.ProcessHeader(nullptr);
    EXPECT_EQ(reader.imgEXIF, first);
    EXPECT_TRUE(messages.Messages().isEmpty());
    // Parse forgets the earlier dictionary before it reads.
    EXPECT_FALSE(reader.Parse(nullptr));
    EXPECT_FALSE(reader.imgEXIF);
}

TEST_F(MetadataWalk, FilesThatCannotBeReadGiveNothing)
{
    // A path that does not exist and a path to a folder both fail to open as files.
    const QString cases[] = {m_dir.path() + "/missing.jpg", m_dir.path()};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        test::MessageRecorder messages;
        // ProcessHeader fails silently, while the orientation reader and Parse each report one
        // message of their own.
        EXPECT_FALSE(Read(path));
        EXPECT_TRUE(messages.Messages().isEmpty());
        EXPECT_EQ(Orientation(path), "");
        EXPECT_EQ(messages.Messages(), QStringList{kOrientationFailed});
        messages.Clear();
        IPTCpicture parser;
        EXPECT_FALSE(parser.Parse(FolderItem::Make(path)));
        EXPECT_EQ(messages.Messages(), QStringList{kParseFailed});
    }
}

TEST_F(MetadataWalk, NothingAsTheFile)
{
    test::MessageRecorder messages;
    IPTCpicture reader;
    reader.ProcessHeader(nullptr);
    EXPECT_FALSE(reader.imgEXIF);
    EXPECT_EQ(reader.ProcessHeader_orienation(nullptr), "");
    EXPECT_FALSE(reader.Parse(nullptr));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(MetadataWalk, EmptyAndNonJpegFilesGiveNoMetadata)
{
    // A real PNG file checks that a non-JPEG image yields no metadata and no messages.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = m_dir.path() + "/picture.png";
    ASSERT_TRUE(image.save(png));
    const QString cases[] = {Write({}, "empty.jpg"), Write("hello, world", "text.jpg"), png};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        test::MessageRecorder messages;
        EXPECT_FALSE(Read(path));
        EXPECT_EQ(Orientation(path), "");
        IPTCpicture parser;
        EXPECT_FALSE(parser.Parse(FolderItem::Make(path)));
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

TEST_F(MetadataWalk, NonJpegBytesAreReadAsAnExifSegment)
{
    // A file without the start marker: its bytes from position 2 on are taken as the segment.
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 6)};
    // Drops the segment's first two bytes and puts two arbitrary bytes in front, so the file has
    // no JPEG start marker.
    const QByteArray bare = ExifSegment(tiff.Build()).mid(2);
    EXPECT_EQ(Orientation(Write("XX" + bare, "bare.bin")), "90 deg CCW");
}

} // namespace
