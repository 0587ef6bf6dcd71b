// Photos far wider than high, or far higher than wide, through the real program: every side scaled
// down (a thumbnail, a resized output, the EXIF thumbnail) keeps at least one pixel, and the closing
// line and the exit status count what the disk holds.
#include "AppUiFixture.h"
#include "common/CodecFixtures.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <utility>

namespace {

class ScaledSizesRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("in")));
        // The support folder, made by a first run, where the options file goes.
        test::CopyPhoto(Path("first.jpg"));
        int status = -1;
        Run({"-f", Path("first.jpg"), "-o", Path("first-out.jpg")}, &status);
        ASSERT_EQ(status, 0);
        // A camera's metadata, its EXIF thumbnail included, on pictures of 2000 x 3 and 3 x 2000.
        for (const auto& [name, size] : {std::pair{"w.jpg", QSize(2000, 3)}, std::pair{"t.jpg", QSize(3, 2000)}}) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(qRgb(100, 150, 200));
            ASSERT_TRUE(picture.save(Path(QString("in/") + name), "JPEG", 90));
            fixtures::ExifTool({"-q", "-overwrite_original", "-TagsFromFile", test::CorpusPath("Canon_40D.jpg"),
                                "-all:all", Path(QString("in/") + name)});
        }
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    // Standard error of a headless run; `status` gets its exit status (-1 when it did not end).
    QString Run(const QStringList& arguments, int* status) const
    {
        const test::ProgramRun run = test::RunProgram(arguments, test::Headless(Path("data")));
        *status = run.finished ? run.exitCode : -1;
        return run.errors;
    }

    // The size of the JPEG at `path`; an invalid size where there is none.
    static QSize JpegSize(const QString& path)
    {
        QImageReader reader(path);
        return reader.format() == "jpeg" ? reader.size() : QSize();
    }
    static QSize ExifThumbnailSize(const QString& path)
    {
        return QImage::fromData(fixtures::ExifTool({"-b", "-ThumbnailImage", path})).size();
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-scaled-XXXXXX")};
};

TEST_F(ScaledSizesRunTest, ASideScaledDownKeepsOnePixelAndEveryPhotoWrittenIsCountedWritten)
{
    // Sides 0, 1, 2: the longer side, the height, the width.
    const struct {
        const char* name;
        const char* options;
        QSize wide, high;             // the outputs of 2000 x 3 and 3 x 2000; invalid: not written
        QSize wideThumb, highThumb;   // their thumbnails; invalid: none
        const char* closing;
        int status;
        const char* told = "";        // a line of standard error
    } cases[] = {
        {"thumbnails of 100", "<WaterVars.IKVThumbs>true</WaterVars.IKVThumbs>\r"
                              "<WaterVars.IKVThumbsSize>100</WaterVars.IKVThumbsSize>\r",
         {2000, 3}, {3, 2000}, {100, 1}, {1, 100}, "2 of 2 photos written, 0 failed", 0},
        {"resized to 100 with thumbnails of 100", "<WaterVars.IKVScale>true</WaterVars.IKVScale>\r"
                                                  "<WaterVars.IKVscaleSize>100</WaterVars.IKVscaleSize>\r"
                                                  "<WaterVars.IKVThumbs>true</WaterVars.IKVThumbs>\r"
                                                  "<WaterVars.IKVThumbsSize>100</WaterVars.IKVThumbsSize>\r",
         {100, 1}, {1, 100}, {100, 1}, {1, 100}, "2 of 2 photos written, 0 failed", 0},
        {"resized to a height of 2", "<WaterVars.IKVScale>true</WaterVars.IKVScale>\r"
                                     "<WaterVars.IKVscaleSize>2</WaterVars.IKVscaleSize>\r"
                                     "<WaterVars.IKVScaleSide>1</WaterVars.IKVScaleSide>\r",
         {1333, 2}, {1, 2}, {}, {}, "2 of 2 photos written, 0 failed", 0},
        // 3 x 2000 at a width of 100 is higher than a JPEG can be: that photo fails with its reason.
        {"resized to a width of 100 with thumbnails", "<WaterVars.IKVScale>true</WaterVars.IKVScale>\r"
                                                      "<WaterVars.IKVscaleSize>100</WaterVars.IKVscaleSize>\r"
                                                      "<WaterVars.IKVScaleSide>2</WaterVars.IKVScaleSide>\r"
                                                      "<WaterVars.IKVThumbs>true</WaterVars.IKVThumbs>\r"
                                                      "<WaterVars.IKVThumbsSize>100</WaterVars.IKVThumbsSize>\r",
         {100, 1}, {}, {100, 1}, {}, "1 of 2 photos written, 1 failed", 1,
         "a JPEG holds at most 65500 pixels a side, the picture is 100 x 66666"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("out")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        test::WriteFile(Path("data/Inkvane/ikv_options"), c.options);
        int status = -1;
        const QString errors = Run({"-f", Path("in"), "-o", Path("out")}, &status);
        EXPECT_EQ(status, c.status) << errors.toStdString();
        const QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.isEmpty() ? std::string() : lines.last().toStdString(), c.closing) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.told))) << errors.toStdString();
        EXPECT_FALSE(errors.contains("thumbnail")) << errors.toStdString();
        EXPECT_EQ(JpegSize(Path("out/w.jpg")), c.wide);
        EXPECT_EQ(JpegSize(Path("out/t.jpg")), c.high);
        EXPECT_EQ(JpegSize(Path("out/thumbnails/t_w.jpg")), c.wideThumb);
        EXPECT_EQ(JpegSize(Path("out/thumbnails/t_t.jpg")), c.highThumb);
        // Written with the camera's metadata and an EXIF thumbnail of the marked picture, its
        // longer side 160 pixels at most and its shorter one pixel at least.
        for (const char* name : {"out/w.jpg", "out/t.jpg"}) {
            const QSize written = JpegSize(Path(name));
            if (!written.isValid())
                continue;
            SCOPED_TRACE(name);
            EXPECT_EQ(QString::fromUtf8(fixtures::ExifTool({"-s3", "-Make", Path(name)})).trimmed(), "Canon");
            const QSize thumbnail = ExifThumbnailSize(Path(name));
            const int longer = std::max(written.width(), written.height());
            EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), std::min(160, longer));
            EXPECT_EQ(std::min(thumbnail.width(), thumbnail.height()), 1);
        }
    }
}

} // namespace
