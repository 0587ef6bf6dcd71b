// A JPEG's metadata segments carried into another JPEG: where they go, what is left out, and files
// that are no JPEG or whose segments are damaged.
#include "batch/JpegMetadata.h"
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The markers of the segments before the picture's data, in order.
QList<int> Markers(const QByteArray& bytes)
{
    QList<int> markers;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xFF) {
        const int marker = quint8(bytes[at + 1]);
        if (marker == 0xDA)
            break;
        markers << marker;
        at += 2 + ((quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]));
    }
    return markers;
}

QByteArray Segment(int marker, const QByteArray& payload)
{
    const qsizetype length = payload.size() + 2;
    return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// A Photoshop resource block: signature, identifier, empty name, size, data padded to even.
QByteArray Resource(quint16 id, const QByteArray& data)
{
    QByteArray resource("8BIM");
    resource += char(id >> 8);
    resource += char(id & 0xFF);
    resource += QByteArray(2, '\0');
    const quint32 size = quint32(data.size());
    resource += char(size >> 24);
    resource += char((size >> 16) & 0xFF);
    resource += char((size >> 8) & 0xFF);
    resource += char(size & 0xFF);
    resource += data;
    if (data.size() % 2)
        resource += '\0';
    return resource;
}

// An IPTC dataset of the application record (2): tag marker, record, number, size (past 32767
// bytes an extended size: the count of its bytes, then the size in four), data.
QByteArray Dataset(int number, const QByteArray& data)
{
    QByteArray dataset("\x1C\x02", 2);
    dataset += char(number);
    const quint32 size = quint32(data.size());
    if (size > 0x7FFF)
        dataset += QByteArray("\x80\x04", 2) + char(size >> 24) + char((size >> 16) & 0xFF) + char((size >> 8) & 0xFF)
                   + char(size & 0xFF);
    else
        dataset += char(size >> 8) + QByteArray(1, char(size & 0xFF));
    return dataset + data;
}

QByteArray Md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

class JpegMetadataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage plain(32, 24, QImage::Format_RGB32);
        plain.fill(Qt::gray);
        ASSERT_TRUE(plain.save(Path("plain.jpg"), "JPEG"));
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The plain JPEG with `segments` put after its SOI.
    QString WithSegments(const QString& name, const QByteArray& segments) const
    {
        const QByteArray plain = fixtures::ReadAll(Path("plain.jpg"));
        fixtures::WriteAll(Path(name), plain.left(2) + segments + plain.mid(2));
        return Path(name);
    }

    QTemporaryDir m_dir;
};

TEST_F(JpegMetadataTest, SegmentsGoWhereReadersLookAndReplaceTheFilesOwn)
{
    const QByteArray exif = Segment(0xE1, QByteArray("Exif\0\0", 6) + "II*\0\x08\0\0\0\0\0");
    const QByteArray xmp = Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta/>");
    const QByteArray photoshop = Segment(0xED, QByteArray("Photoshop 3.0\0", 14) + Resource(0x0404, "iptc"));
    const QByteArray comment = Segment(0xFE, "a comment");
    // Photoshop's Save for Web segment is carried; the PictureInfo text of early Olympus cameras,
    // another APP12 segment, is not.
    const QByteArray ducky = Segment(0xEC, QByteArray("Ducky\0\x01\0\x04\0\0\0\x50\0\0", 15));
    const QByteArray pictureInfo = Segment(0xEC, "[picture info]\r\nTimeDate=966600000\r\n");
    const QString source = WithSegments("source.jpg", comment + photoshop + pictureInfo + ducky + xmp + exif);
    const auto expectRead = [&](const std::optional<JpegMetadata::Segments>& read) {
        ASSERT_TRUE(read);
        EXPECT_EQ(read->exif, exif);
        EXPECT_EQ(read->xmp, xmp);
        EXPECT_EQ(read->photoshop, photoshop);
        EXPECT_EQ(read->ducky, ducky);
        EXPECT_EQ(read->comments, comment);
    };
    const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(source);
    expectRead(segments);
    ASSERT_TRUE(segments);

    // Into a file with a colour profile and a comment of its own: EXIF, XMP and Save for Web follow
    // the JFIF header, the Photoshop resources and the comment follow the other application segments.
    const QString target = WithSegments("target.jpg", Segment(0xE2, "ICC_PROFILE\0") + Segment(0xFE, "own"));
    const QByteArray before = fixtures::ReadAll(target);
    QByteArray kept;
    ASSERT_TRUE(JpegMetadata::PutSegments(target, *segments, &kept));
    EXPECT_EQ(kept, before);
    const QByteArray after = fixtures::ReadAll(target);
    EXPECT_EQ(Markers(after).mid(0, 7), QList<int>({0xE0, 0xE1, 0xE1, 0xEC, 0xE2, 0xED, 0xFE}));
    EXPECT_FALSE(after.contains("[picture info]"));
    EXPECT_FALSE(after.contains("own"));
    EXPECT_TRUE(after.endsWith(before.mid(before.indexOf("\xFF\xDA"))));
    // Again: the same file.
    ASSERT_TRUE(JpegMetadata::PutSegments(target, *segments));
    EXPECT_EQ(fixtures::ReadAll(target), after);
    EXPECT_EQ(QImage(target).size(), QSize(32, 24));

    // What the decoder passes over between segments: the same segments. Restart markers and TEM
    // stand alone, without a length.
    const auto around = [&](const QByteArray& gap) {
        return gap + comment + gap + photoshop + gap + pictureInfo + gap + ducky + gap + xmp + gap + exif + gap;
    };
    const struct {
        const char* what;
        QByteArray segments;
    } passedOver[] = {
        {"stray bytes after a segment", comment + QByteArray("\0\0\x01", 3) + photoshop + pictureInfo + ducky + xmp
                                            + QByteArray("junk") + exif + QByteArray(2, '\0')},
        {"fill bytes", around("\xFF\xFF\xFF")},
        {"a restart marker and stray bytes", around("\xFF\xD5junk")},
        {"every restart marker", around("\xFF\xD0\xFF\xD1\xFF\xD2\xFF\xD3\xFF\xD4\xFF\xD5\xFF\xD6\xFF\xD7")},
        {"TEM and stray bytes", around(QByteArray("\xFF\x01\0\x06", 4) + "ab")},
        {"a zero after 0xFF", around(QByteArray("\xFF\0", 2))},
        {"stray bytes after the start of image", "junkjunk" + comment + photoshop + pictureInfo + ducky + xmp + exif},
    };
    for (const auto& c : passedOver) {
        SCOPED_TRACE(c.what);
        const QString odd = WithSegments("odd.jpg", c.segments);
        ASSERT_EQ(QImage(odd).size(), QSize(32, 24));
        expectRead(JpegMetadata::SegmentsOf(odd));
    }
}

TEST_F(JpegMetadataTest, PhotoshopThumbnailsAreLeftOut)
{
    const QByteArray iptc = Resource(0x0404, "iptc data");   // odd size: padded
    const QByteArray digest = Resource(0x0425, QByteArray(16, 'd'));
    const QByteArray header("Photoshop 3.0\0", 14);
    const QString source = WithSegments(
        "thumbs.jpg", Segment(0xED, header + iptc + Resource(0x040C, "new thumbnail") + digest +
                                        Resource(0x0409, "old thumbnail")));
    const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(source);
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->photoshop, Segment(0xED, header + iptc + digest));

    // Resources that break off are left out whole; the rest stays.
    const QString damaged = WithSegments("damaged.jpg", Segment(0xED, header + iptc + iptc.left(9)) +
                                                            Segment(0xFE, "kept"));
    const std::optional<JpegMetadata::Segments> fromDamaged = JpegMetadata::SegmentsOf(damaged);
    ASSERT_TRUE(fromDamaged);
    EXPECT_TRUE(fromDamaged->photoshop.isEmpty());
    EXPECT_EQ(fromDamaged->comments, Segment(0xFE, "kept"));
}

// The IPTC object preview shows the photo unmarked: it is left out with its format and version
// (200, 201, 202), the other datasets kept as they stand. The IPTC digest, where it was that of
// the IPTC data, becomes that of what is kept; another digest stays as it was.
TEST_F(JpegMetadataTest, TheIptcPreviewIsLeftOutWithItsFormatAndVersion)
{
    const QByteArray header("Photoshop 3.0\0", 14);
    const QByteArray version = Dataset(0, QByteArray("\0\4", 2));
    const QByteArray name = Dataset(5, "Harbour");
    const QByteArray keyword = Dataset(25, "boats");
    const QByteArray format = Dataset(200, QByteArray("\0\x0B", 2)) + Dataset(201, QByteArray("\0\1", 2));
    const QByteArray small = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 's');
    const QByteArray large = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(40000, 'l');   // an extended size
    const QByteArray stale(16, 'd');
    const struct {
        const char* what;
        QByteArray iptc;
        QByteArray kept;
        bool currentDigest;   // else `stale`
    } cases[] = {
        {"a preview, the digest current", version + name + format + Dataset(202, small) + keyword,
         version + name + keyword, true},
        {"a preview of an extended size, the digest stale", version + format + Dataset(202, large) + name,
         version + name, false},
        {"a preview cut short", version + name + Dataset(202, large).left(20000), version + name, true},
        {"no preview, zeros after the datasets", version + name + QByteArray(3, '\0'),
         version + name + QByteArray(3, '\0'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray digest = c.currentDigest ? Md5(c.iptc) : stale;
        const QByteArray other = Resource(0x03ED, "resolution");
        const QString source = WithSegments(
            "iptc.jpg", Segment(0xED, header + Resource(0x0404, c.iptc) + other + Resource(0x0425, digest)));
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(source);
        ASSERT_TRUE(segments);
        const bool preview = c.kept != c.iptc;
        EXPECT_EQ(segments->iptcPreview, preview);
        const QByteArray keptDigest = c.currentDigest ? Md5(c.kept) : stale;
        EXPECT_EQ(segments->photoshop,
                  Segment(0xED, header + Resource(0x0404, c.kept) + other + Resource(0x0425, keptDigest)));
    }
}

TEST_F(JpegMetadataTest, FilesThatAreNoJpegGiveNothing)
{
    fixtures::WriteAll(Path("text.jpg"), "not a picture at all");
    EXPECT_FALSE(JpegMetadata::SegmentsOf(Path("text.jpg")));
    EXPECT_FALSE(JpegMetadata::SegmentsOf(Path("missing.jpg")));
    // Segments that run past the end of the file.
    const QByteArray plain = fixtures::ReadAll(Path("plain.jpg"));
    fixtures::WriteAll(Path("cut.jpg"), plain.left(2) + QByteArray("\xFF\xE1\x40\x00", 4) + "Exif");
    EXPECT_FALSE(JpegMetadata::SegmentsOf(Path("cut.jpg")));

    JpegMetadata::Segments segments;
    segments.comments = Segment(0xFE, "x");
    QString error;
    EXPECT_FALSE(JpegMetadata::PutSegments(Path("text.jpg"), segments, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fixtures::ReadAll(Path("text.jpg")), "not a picture at all");
    EXPECT_FALSE(JpegMetadata::PutSegments(Path("missing.jpg"), segments));
    EXPECT_FALSE(QFile::exists(Path("missing.jpg")));
}

} // namespace
