// The small picture inside an output's EXIF data: made from the marked picture, never the source's
// unmarked one, and only where the source had one; larger embedded pictures are not carried over.
#include "FlowsTestSupport.h"

#include "batch/ExifThumbnail.h"
#include "batch/Flows.h"
#include "engine/WaterVars.h"

#include <QFileInfo>

namespace {

using namespace flows;

QByteArray Embedded(const QString& path, const QString& tag)
{
    return fixtures::ExifTool({"-b", "-" + tag, path});
}

class FlowsExifThumbnail : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }
};

TEST_F(FlowsExifThumbnail, AnOutputsThumbnailShowsTheMarkedPictureAndOnlyWhereTheSourceHadOne)
{
    const char* photos[] = {
        "Canon_40D.jpg",          "Canon_DIGITAL_IXUS_400.jpg", "Fujifilm_FinePix_E500.jpg", "Kodak_CX7530.jpg",
        "Nikon_D70.jpg",          "Olympus_C8080WZ.jpg",        "Panasonic_DMC-FZ30.jpg",    "Pentax_K10D.jpg",
        "Sony_HDR-HC3.jpg",       "exif-org/canon-ixus.jpg",    "exif-org/fujifilm-dx10.jpg",
        "exif-org/kodak-dc210.jpg", "exif-org/nikon-e950.jpg",  "exif-org/olympus-c960.jpg",
        "exif-org/sony-cybershot.jpg", "gps/DSCN0010.jpg",      "hdr/canon_hdr_NO.jpg",
    };
    int withThumbnail = 0;
    for (const char* photo : photos) {
        SCOPED_TRACE(photo);
        const QString name = QFileInfo(photo).fileName();
        const QString source = CopyCorpus(photo, "photos/" + name);
        const QString out = Path("out/" + name);
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(out), false);
        ASSERT_TRUE(QFileInfo::exists(out));

        // A JPEG, or strips of pixels as some cameras store it.
        const QByteArray before = Embedded(source, "ThumbnailImage");
        const bool strips = !Embedded(source, "IFD1:StripOffsets").isEmpty();
        const QByteArray after = Embedded(out, "ThumbnailImage");
        EXPECT_EQ(WaterVars::HasExifThumbnail(source), !before.isEmpty() || strips);
        EXPECT_TRUE(Embedded(out, "IFD1:StripOffsets").isEmpty());
        if (before.isEmpty() && !strips) {
            EXPECT_TRUE(after.isEmpty());
            continue;
        }
        ++withThumbnail;
        ASSERT_FALSE(after.isEmpty());
        EXPECT_NE(after, before);
        const QImage thumbnail = QImage::fromData(after, "JPG");
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), WaterVars::kExifThumbnailSide);
        // The output's pixels as stored, the thumbnail standing the same way.
        const QImage written = Decoded(out);
        EXPECT_EQ(written.width() >= written.height(), thumbnail.width() >= thumbnail.height());
        const QImage scaled = written.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(MeanDifference(scaled, thumbnail), 8.0);
    }
    EXPECT_GE(withThumbnail, 16);
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsExifThumbnail, LargerEmbeddedPicturesAreNotCarriedOver)
{
    const QString source = CopyCorpus("tests/35-empty.jpg", "photos/preview.jpg");
    ASSERT_FALSE(Embedded(source, "PreviewImage").isEmpty());
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/preview.jpg"), false);
    ASSERT_TRUE(QFileInfo::exists(Path("out/preview.jpg")));
    for (const char* tag : {"PreviewImage", "MPImage2", "MPImage3", "JpgFromRaw", "OtherImage"}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(Embedded(Path("out/preview.jpg"), tag).isEmpty());
    }
    EXPECT_FALSE(Embedded(Path("out/preview.jpg"), "ThumbnailImage").isEmpty());
}

TEST_F(FlowsExifThumbnail, MetadataOnlyRunsCarryNoThumbnailOfTheSource)
{
    // Only the dates, comment and tags: nothing is drawn, so no thumbnail can be made either.
    const QString source = CopyCorpus("Nikon_D70.jpg", "photos/nikon.jpg");
    WritePlainJpeg(Path("out/nikon.jpg"), 64, 48, qRgb(0, 0, 255));
    WaterVars::nonvisual_only = true;
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/nikon.jpg"), false);
    EXPECT_EQ(ExifTag(Path("out/nikon.jpg"), "Model"), ExifTag(source, "Model"));
    EXPECT_TRUE(Embedded(Path("out/nikon.jpg"), "ThumbnailImage").isEmpty());
}

// The thumbnail of a picture turned back as the encoder writes it, sampled where the turned pixels
// stand in the upright picture, is the very thumbnail of the turned picture: for every orientation,
// pictures large enough to be sampled and one scaled whole.
TEST(ExifThumbnailTurned, IsTheThumbnailOfThePictureTurnedBack)
{
    for (const QSize size : {QSize(1283, 851), QSize(851, 1283), QSize(701, 499), QSize(500, 300)}) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 13 + y) & 0xFF, (x ^ (y * 5)) & 0xFF, (x * y / 17) & 0xFF));
        const PicturePtr picture = Picture::FromImage(std::move(image));
        for (const int turn : {0, 1, 2, 3})
            for (const bool mirror : {false, true}) {
                SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " turn " +
                             std::to_string(turn) + (mirror ? " mirrored" : ""));
                const WaterVars::UprightTransform transform{turn, mirror};
                const QByteArray expected = WaterVars::ExifThumbnailOf(WaterVars::TurnBack(picture, transform));
                ASSERT_FALSE(expected.isEmpty());
                EXPECT_TRUE(WaterVars::ExifThumbnailOf(picture, transform) == expected);
            }
    }
}

} // namespace
