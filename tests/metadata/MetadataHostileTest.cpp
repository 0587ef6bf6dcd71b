// Broken and hostile files: every reading must end, inside the file, without a crash. Run these
// under the sanitizer build (-DINKVANE_SANITIZE=ON) as well.
#include "metadata/IPTCpicture.h"

#include "ExifFixtures.h"
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace fixtures;

namespace
{

// The bytes of a string literal, zero bytes included, without the terminating one.
template <size_t N> QByteArray Literal(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

class HostileFiles : public ::testing::Test
{
  protected:
    QString Write(const QByteArray& bytes, const QString& name = "hostile.jpg")
    {
        return WriteFile(m_dir.path(), name, bytes);
    }
    // All three entry points; gives the full reading's dictionary.
    static DictionaryPtr ReadAllWays(const QString& path)
    {
        const FolderItemPtr file = FolderItem::Make(path);
        IPTCpicture orientation;
        orientation.ProcessHeader_orienation(file);
        IPTCpicture parser;
        parser.Parse(file);
        IPTCpicture reader;
        reader.ProcessHeader(file);
        return reader.imgEXIF;
    }

    static QByteArray Be16(uint16_t v)
    {
        QByteArray out;
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xFF);
        return out;
    }
    static QByteArray Be32(uint32_t v) { return Be16(static_cast<uint16_t>(v >> 16)) + Be16(static_cast<uint16_t>(v)); }

    QTemporaryDir m_dir;
};

TEST_F(HostileFiles, IptcTextThatLooksLikeAMarkerAndAFakeExifSegment)
{
    // The dataset holds the text "ffe1", and a fake APP1 after it links every directory back to
    // IFD0 and points the interoperability directory at the file's start.
    const QByteArray iptc = IptcSegment(Resource(0x0404, Dataset(2, 0x5A, "ffe1")));
    QByteArray tiff = "MM" + Be16(42) + Be32(8);
    tiff += Be16(3);
    tiff += Be16(0x0112) + Be16(3) + Be32(1) + Be16(6) + Be16(0);
    tiff += Be16(0x8769) + Be16(4) + Be32(1) + Be32(8);
    tiff += Be16(0xa005) + Be16(4) + Be32(1) + Be32(8);
    tiff += Be32(8);
    const QByteArray bytes = Literal("\xFF\xD8") + iptc + ExifSegment(tiff);
    ASSERT_LT(bytes.size(), 160);

    const DictionaryPtr exif = ReadAllWays(Write(bytes));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Text("City"), "ffe1");
    EXPECT_EQ(exif->Text("Orientation"), "90 deg CCW");
}

TEST_F(HostileFiles, HugeCountsAndOffsets)
{
    Tiff tiff(true);
    tiff.ifd0 = {
        tiff.Short(0x0112, 1),
        // A text that claims four billion characters from the start of the TIFF header.
        {0x010f, ASCII, 0xFFFFFFFF, {}, 0},
        {0x0110, DOUBLE, 0xFFFFFFFF, {}, 0},
        // Values far beyond the end of the file.
        {0x0131, ASCII, 40, {}, 0xFFFFFFF0},
        {0x829a, URATIONAL, 1, {}, 0x7FFFFFFF},
    };
    tiff.subIfd = {tiff.Short(0x8827, 400)};
    const DictionaryPtr exif = ReadAllWays(Write(Jpeg(ExifSegment(tiff.Build()))));
    ASSERT_TRUE(exif);
    // The byte order "II" and the number 42 are the text's first characters; no zero byte ends it
    // before the 42's high byte.
    EXPECT_EQ(exif->Text("Make"), "II*");
    EXPECT_EQ(exif->Text("Software"), "");
    EXPECT_EQ(exif->Text("ExposureTime"), "");
    EXPECT_EQ(exif->Text("ISOSpeedRatings"), "400");
}

TEST_F(HostileFiles, DirectoriesBeyondTheFileOrInACircle)
{
    for (uint32_t target : {8u, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(target);
        Tiff tiff(false);
        tiff.ifd0 = {tiff.Short(0x0112, 6), tiff.Long(0x8769, target), tiff.Long(0xa005, target)};
        tiff.withSubIfd = false;
        QByteArray bytes = tiff.Build();
        // IFD0's link to IFD1 points at the same place.
        bytes.replace(8 + 2 + 12 * 3, 4, tiff.U32(target));
        const DictionaryPtr exif = ReadAllWays(Write(Jpeg(ExifSegment(bytes)), QString("c%1.jpg").arg(target)));
        ASSERT_TRUE(exif);
        EXPECT_EQ(exif->Text("Orientation"), "90 deg CCW");
    }
    // An IFD0 offset beyond the file leaves an empty IFD0.
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Short(0x0112, 6)};
    tiff.withSubIfd = false;
    QByteArray bytes = tiff.Build();
    bytes.replace(4, 4, tiff.U32(0xFFFFFFFF));
    const DictionaryPtr exif = ReadAllWays(Write(Jpeg(ExifSegment(bytes)), "far.jpg"));
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Count(), 0);
}

TEST_F(HostileFiles, SegmentLengthsThatDoNotFit)
{
    const QByteArray soi = Literal("\xFF\xD8");
    const QByteArray cases[] = {
        // Lengths 0 and 1, again and again.
        soi + Literal("\xFF\xE1\x00\x00").repeated(50) + Literal("\xFF\xED\x00\x01").repeated(50),
        // A length beyond the end, on an EXIF and on an IPTC segment.
        soi + Literal("\xFF\xE1\xFF\xF0"
                      "Exif\0\0MM\0*"),
        soi + Literal("\xFF\xED\xFF\xF0"
                      "Photoshop 3.0\0"
                      "8BIM\x04\x04"),
        // A start marker and nothing else, and half a marker.
        soi,
        soi + Literal("\xFF"),
    };
    int i = 0;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ReadAllWays(Write(bytes, QString("s%1.jpg").arg(i++))));
    }
}

TEST_F(HostileFiles, BrokenImageResourcesAndDatasets)
{
    const QByteArray good = Dataset(2, 0x5A, "Oslo");
    QByteArray hugeResource = Be32(0x3842494D) + Be16(0x0404) + QByteArray(2, '\0') + Be32(0xFFFFFFFF) + good;
    QByteArray longName = Be32(0x3842494D) + Be16(0x0404) + QByteArray(1, '\xFF') + QByteArray(255, 'n') +
                          Be32(static_cast<uint32_t>(good.size())) + good;
    QByteArray extended = Resource(0x0404, Literal("\x1C\x02\x5A\x80\x04") + Be32(100) + good);
    QByteArray tooLong = Resource(0x0404, Literal("\x1C\x02\x5A\x7F\xFF") + "Oslo");
    QByteArray padded = Resource(0x0404, good + QByteArray(8, '\0') + Dataset(2, 0x65, "Norway"));
    const std::pair<QByteArray, QString> cases[] = {
        {IptcSegment(hugeResource), "Oslo"},
        {IptcSegment(longName), "Oslo"},
        {IptcSegment(extended), ""},
        {IptcSegment(tooLong), "Oslo"},
        {IptcSegment(padded), "Oslo"},
        {Segment(0xFFED, QByteArray(40, 'P')), ""},
        {Segment(0xFFED, Literal("Photoshop 3.0\0"
                                 "8BIX") +
                             good),
         ""},
    };
    int i = 0;
    for (const auto& [segment, city] : cases) {
        SCOPED_TRACE(i);
        const DictionaryPtr exif = ReadAllWays(Write(Jpeg(segment), QString("r%1.jpg").arg(i++)));
        ASSERT_TRUE(exif);
        EXPECT_EQ(exif->Text("City"), city);
        EXPECT_FALSE(exif->HasKey("Country"));
    }
}

TEST_F(HostileFiles, ManyEntriesOnOneLargeValueStopTheReading)
{
    // 3000 entries that each name the same 60 KB text would read 180 MB out of a 100 KB file.
    Tiff tiff(true);
    const QByteArray text(60000, 't');
    const Entry shared{0x010f, ASCII, static_cast<uint32_t>(text.size()), {}, 8 + 3 * (2 + 12 * 1000 + 4)};
    tiff.ifd0.assign(999, shared);
    tiff.subIfd.assign(1000, shared);
    tiff.ifd1.assign(1000, shared);
    const QByteArray exifData = tiff.Build() + text;
    // Too large for one segment: the file says so in the segment's length field, and the
    // directories reach past it into the following bytes.
    QByteArray segment = ExifSegment(exifData.left(60000));
    segment += exifData.mid(60000);
    test::MessageRecorder messages;
    EXPECT_FALSE(ReadAllWays(Write(Jpeg(segment))));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// What a reading of a hostile file of `size` bytes may give: no metadata, or no more entries than
// the file has room for (each takes at least five of its bytes) and no text longer than the file
// holds (a code's name aside).
::testing::AssertionResult Bounded(const DictionaryPtr& metadata, qsizetype size)
{
    if (!metadata)
        return ::testing::AssertionSuccess();
    if (metadata->Count() > size / 5)
        return ::testing::AssertionFailure() << metadata->Count() << " entries from " << size << " bytes";
    for (const QString& key : metadata->Keys()) {
        if (metadata->Text(key).size() > size + 64)
            return ::testing::AssertionFailure() << key.toStdString() << " holds " << metadata->Text(key).size()
                                                 << " characters from " << size << " bytes";
    }
    return ::testing::AssertionSuccess();
}

// A camera-like file cut at every length and with bytes changed at random. Every reading ends
// without a fault and without a message, and gives no more than the file has room for; once the
// metadata is whole, a cut file gives all that the whole file gives.
TEST_F(HostileFiles, CutAndChangedFiles)
{
    Tiff tiff(true);
    tiff.ifd0 = {tiff.Ascii(0x010f, "Canon"), tiff.Short(0x0112, 6), tiff.Rational(0x011a, 72, 1)};
    tiff.subIfd = {tiff.Rational(0x829a, 1, 160), tiff.Ascii(0x9003, "2008:05:30 15:56:01"), tiff.Short(0xa002, 64)};
    tiff.ifd1 = {tiff.Short(0x0103, 6)};
    tiff.interop = {tiff.Ascii(0x0001, "R98")};
    tiff.withInterop = true;
    const QByteArray iptc = IptcSegment(Resource(0x0404, Dataset(2, 0x5A, "Lyon") + Dataset(2, 0x19, "sea")));
    const QByteArray whole = Jpeg(iptc + ExifSegment(tiff.Build()));
    const DictionaryPtr full = ReadAllWays(Write(whole, "whole.jpg"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Text("City"), "Lyon");
    EXPECT_EQ(full->Text("Orientation"), "90 deg CCW");
    EXPECT_EQ(full->Text("ExposureTime"), "1/160 sec");
    test::MessageRecorder messages;

    const qsizetype metadataEnd = whole.indexOf("\xFF\xDB");
    ASSERT_GT(metadataEnd, 0);
    for (qsizetype length = 0; length <= metadataEnd + 2; ++length) {
        SCOPED_TRACE(length);
        const DictionaryPtr cut = ReadAllWays(Write(whole.left(length), "cut.jpg"));
        EXPECT_TRUE(Bounded(cut, length));
        if (length < metadataEnd)
            continue;
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->Count(), full->Count());
        for (const QString& key : full->Keys())
            EXPECT_EQ(cut->Text(key).toStdString(), full->Text(key).toStdString()) << key.toStdString();
    }

    std::mt19937 random(20240611);
    std::uniform_int_distribution<qsizetype> position(0, metadataEnd);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        QByteArray changed = whole;
        for (int k = 0; k < 1 + round % 4; ++k)
            changed[position(random)] = static_cast<char>(byte(random));
        EXPECT_TRUE(Bounded(ReadAllWays(Write(changed, "changed.jpg")), changed.size())) << "round " << round;
    }
    EXPECT_EQ(messages.Messages(), QStringList());
}

} // namespace
