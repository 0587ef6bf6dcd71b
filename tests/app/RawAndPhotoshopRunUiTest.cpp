// The built program run from its command line on camera-raw and Photoshop files: a folder run takes
// every camera-raw name LibRaw develops (DNG among them) and reads a Photoshop file's flattened
// picture; one it cannot read fails with its reason; a DNG alone is developed, not taken from its
// preview, and carries no orientation tag.
#include "AppUiFixture.h"
#include "common/CodecFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

class RawAndPhotoshopRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(QDir().mkpath(Path("in")));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    // The program with no display, its support folder in the temp folder; its exit status and
    // standard error.
    std::pair<int, QString> Run(const QStringList& arguments) const
    {
        const test::ProgramRun run = test::RunProgram(arguments, test::Headless(Path("data")));
        return run.finished ? std::pair{run.exitCode, run.errors} : std::pair{-1, QStringLiteral("did not finish")};
    }

    // A Photoshop file (RGB, 8 bits, RLE, as convert writes it) of a 64 x 48 picture: a red left
    // half and a blue right half.
    QByteArray MakePsd(const QString& path) const
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        EXPECT_TRUE(picture.save(Path("picture.png"), "PNG"));
        fixtures::ConvertToPsd(Path("picture.png"), path, {"-depth", "8", "-compress", "RLE"});
        return fixtures::ReadAll(path);
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-formats-XXXXXX")};
};

} // namespace

TEST_F(RawAndPhotoshopRunTest, AFolderRunWritesTheDngAndThePhotoshopFileAmongJpegs)
{
    test::CopyPhoto(Path("in/a.jpg"), "Canon_40D.jpg");
    test::CopyPhoto(Path("in/c.jpg"), "Nikon_D70.jpg");
    // As cameras write them: a 16 x 12 preview first, the sensor data in a sub-image; and as
    // phones write them, the sensor data alone (no other reader opens that).
    fixtures::WriteLinearDng(Path("in/b.dng"), 96, 64, 0xC000, 0x0800, true);
    fixtures::WriteLinearDng(Path("in/e.DNG"), 96, 64, 0xC000, 0x0800, false);
    MakePsd(Path("in/d.psd"));

    const auto [status, errors] = Run({"-f", Path("in"), "-o", Path("out")});
    EXPECT_EQ(errors, "5 of 5 photos written, 0 failed\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files, QDir::Name),
              QStringList({"a.jpg", "b.dng.jpeg", "c.jpg", "d.psd.jpeg", "e.DNG.jpeg"}));
    // Developed from their sensor data, not a preview.
    EXPECT_EQ(QImage(Path("out/b.dng.jpeg")).size(), QSize(96, 64));
    EXPECT_EQ(QImage(Path("out/e.DNG.jpeg")).size(), QSize(96, 64));
    const QImage psd(Path("out/d.psd.jpeg"));
    ASSERT_EQ(psd.size(), QSize(64, 48));
    // The picture, away from the mark (at the bottom) and the colours' edge.
    for (const auto& [x, expected] : {std::pair{8, qRgb(255, 0, 0)}, std::pair{56, qRgb(0, 0, 255)}}) {
        const QRgb pixel = psd.pixel(x, 8);
        EXPECT_LE(std::abs(qRed(pixel) - qRed(expected)) + std::abs(qGreen(pixel) - qGreen(expected))
                      + std::abs(qBlue(pixel) - qBlue(expected)),
                  30)
            << x;
    }
}

TEST_F(RawAndPhotoshopRunTest, APhotoshopFileWithoutItsFlattenedPictureFailsWithItsReason)
{
    test::CopyPhoto(Path("in/a.jpg"));
    const QByteArray psd = MakePsd(Path("whole.psd"));
    fixtures::WriteAll(Path("in/layers.psd"), fixtures::PsdWithVersionInfo(psd, false));

    const auto [status, errors] = Run({"-f", Path("in"), "-o", Path("out")});
    EXPECT_EQ(errors, "unable to open picture: " + Path("in/layers.psd")
                          + ": the Photoshop file holds no flattened picture (it was saved without \"Maximize "
                            "compatibility\")\n1 of 2 photos written, 1 failed\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList({"a.jpg"}));
}

// A DNG named alone, as cameras write it, is developed rather than taken from its preview, stood
// upright as it says, and its output tells viewers to turn nothing.
TEST_F(RawAndPhotoshopRunTest, ADngAloneIsDevelopedUprightWithoutAnOrientationTag)
{
    for (const QString name : {"IMG_0001.dng", "IMG_0002.DNG"}) {
        SCOPED_TRACE(name.toStdString());
        const QString source = Path("in/" + name);
        fixtures::WriteLinearDng(source, 64, 48, 0xC000, 0x0800, true);
        fixtures::ExifTool({"-q", "-overwrite_original", "-n", "-IFD0:Orientation=6", source});
        const QString output = Path("out/" + name + ".jpg");

        const auto [status, errors] = Run({"-f", source, "-o", output});
        EXPECT_EQ(errors, "1 of 1 photos written, 0 failed\n");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(QImage(output).size(), QSize(48, 64));
        EXPECT_EQ(fixtures::ExifTool({"-s3", "-Orientation", output}), QByteArray());
        EXPECT_EQ(fixtures::ExifTool({"-s3", "-Model", output}), "Test Camera\n") << "the rest of the metadata";
    }
}
