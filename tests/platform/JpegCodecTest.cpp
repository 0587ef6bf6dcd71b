// JPEG decoding and writing on files made here and on real camera photos.
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"

#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sched.h>

#include <jpeglib.h>

using namespace fixtures;

namespace {

class JpegCodecTest : public CodecTest {};

// Writes the block picture at a good quality and gives its path.
QString WriteBlocks(const CodecTest& t, const QString& name, int width = 96, int height = 64, int quality = 95)
{
    const QString path = t.Path(name);
    EXPECT_TRUE(SaveAsJPEGMBS(FolderItem::Make(path), BlockPicture(width, height), quality));
    return path;
}

} // namespace

TEST_F(JpegCodecTest, WrittenJpegDecodesToThePictureAndAgreesWithQtsReader)
{
    const QString path = WriteBlocks(*this, "blocks.jpg");
    PicturePtr decoded = OpenAsJPEGMBS(Item("blocks.jpg"), true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Image().format(), QImage::Format_RGB32);
    EXPECT_TRUE(BlocksMatch(decoded->Image(), 8));
    // Qt's own reader uses libjpeg as well: the two decodes must agree closely.
    QImageReader reader(path);
    const QImage qt = reader.read().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(test::ImagesMatch(qt, decoded->Image(), 3));
}

class JpegQualityTest : public JpegCodecTest, public ::testing::WithParamInterface<int> {};

TEST_P(JpegQualityTest, ExportReadsBackWithTheAskedQuality)
{
    JPEGExporterMBS exporter;
    exporter.File = Item("q.jpg");
    exporter.Picture = BlockPicture(64, 64);
    exporter.Quality = GetParam();
    ASSERT_TRUE(exporter.Export()) << exporter.ErrorMessage.toStdString();
    EXPECT_EQ(EstimatedJpegQuality(Path("q.jpg")), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Qualities, JpegQualityTest, ::testing::Values(25, 50, 80, 85, 100));

TEST_F(JpegCodecTest, QualityOutsideTheRangeIsClamped)
{
    for (const auto& [asked, written] : {std::pair{0, 1}, {-20, 1}, {150, 100}}) {
        SCOPED_TRACE(asked);
        JPEGExporterMBS exporter;
        exporter.File = Item("clamped.jpg");
        exporter.Picture = BlockPicture(32, 32);
        exporter.Quality = asked;
        ASSERT_TRUE(exporter.Export());
        EXPECT_EQ(EstimatedJpegQuality(Path("clamped.jpg")), written);
    }
}

struct DensityCase {
    double horizontal;
    double vertical;
    int unit;
    int expectX;
    int expectY;
};

class JpegDensityTest : public JpegCodecTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(JpegDensityTest, ResolutionIsWrittenAsValidDotsPerInch)
{
    const DensityCase c = GetParam();
    JPEGExporterMBS exporter;
    exporter.VerticalResolution = c.vertical;
    exporter.HorizontalResolution = c.horizontal;
    exporter.ResolutionUnit = c.unit;
    exporter.File = Item("dpi.jpg");
    exporter.Picture = BlockPicture(32, 32);
    exporter.Quality = 85;
    ASSERT_TRUE(exporter.Export());

    const JfifDensity density = ReadJfifDensity(Path("dpi.jpg"));
    EXPECT_EQ(density.unit, 1);
    EXPECT_EQ(density.x, c.expectX);
    EXPECT_EQ(density.y, c.expectY);
    // exiftool reads the same header, and the picture read back carries it.
    const QByteArray tool = ExifTool({"-s3", "-n", "-JFIF:XResolution", "-JFIF:YResolution", "-JFIF:ResolutionUnit",
                                      Path("dpi.jpg")});
    EXPECT_EQ(tool.split('\n').mid(0, 3),
              (QList<QByteArray>{QByteArray::number(c.expectX), QByteArray::number(c.expectY), "1"}));
    PicturePtr back = OpenAsJPEGMBS(Item("dpi.jpg"), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(HorizontalResolution(back), c.expectX);
    EXPECT_EQ(VerticalResolution(back), c.expectY);
}

INSTANTIATE_TEST_SUITE_P(
    Densities, JpegDensityTest,
    ::testing::Values(DensityCase{300, 300, 1, 300, 300}, DensityCase{72, 96, 1, 72, 96},
                      DensityCase{118.11, 118.11, 2, 300, 300},   // dots per centimetre are converted
                      DensityCase{0, 0, 1, 72, 72},               // no resolution is the default
                      DensityCase{-4, 150, 1, 72, 150}, DensityCase{100000, 70000, 1, 65535, 65535}));

TEST_F(JpegCodecTest, ExportReplacesAnExistingFile)
{
    WriteAll(Path("out.jpg"), QByteArray(100000, 'x'));
    ASSERT_TRUE(SaveAsJPEGMBS(Item("out.jpg"), BlockPicture(40, 30), 85));
    PicturePtr back = OpenAsJPEGMBS(Item("out.jpg"), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), 40);
    EXPECT_EQ(back->Height(), 30);
}

TEST_F(JpegCodecTest, FailedExportLeavesNoNewFileAndTheOldOneAsItWas)
{
    const QByteArray old("an older file");
    WriteAll(Path("keep.jpg"), old);
    JPEGExporterMBS noPicture;
    noPicture.File = Item("keep.jpg");
    EXPECT_FALSE(noPicture.Export());
    EXPECT_FALSE(noPicture.ErrorMessage.isEmpty());
    EXPECT_EQ(ReadAll(Path("keep.jpg")), old);

    // A parent that is a file, not a folder: nothing can be written there.
    EXPECT_FALSE(SaveAsJPEGMBS(FolderItem::Make(Path("keep.jpg") + "/inside.jpg"), BlockPicture(8, 8), 85));
    EXPECT_FALSE(SaveAsJPEGMBS(Item("missing/out.jpg"), BlockPicture(8, 8), 85));
    EXPECT_FALSE(SaveAsJPEGMBS(nullptr, BlockPicture(8, 8), 85));
    EXPECT_EQ(ReadAll(Path("keep.jpg")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.jpg"});
}

TEST_F(JpegCodecTest, AlphaAndMaskAreCompositedOntoWhite)
{
    // A see-through image: fully transparent left half, opaque blue right half.
    QImage clear(32, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            clear.setPixel(x, y, 0xFF0000FF);
    auto seeThrough = Picture::Make(32, 16);
    seeThrough->Image() = clear;
    ASSERT_TRUE(SaveAsJPEGMBS(Item("alpha.jpg"), seeThrough, 100));
    PicturePtr a = OpenAsJPEGMBS(Item("alpha.jpg"));
    ASSERT_TRUE(a);
    EXPECT_NEAR(qRed(a->Image().pixel(4, 8)), 255, 3);
    EXPECT_NEAR(qGreen(a->Image().pixel(4, 8)), 255, 3);
    EXPECT_NEAR(qBlue(a->Image().pixel(28, 8)), 255, 3);
    EXPECT_LT(qRed(a->Image().pixel(28, 8)), 10);

    // A red picture whose mask lets the top half through and keeps the bottom half.
    auto masked = test::SolidPicture(32, 32, 0xFF0000);
    QImage& mask = masked->Mask(true)->Image();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            mask.setPixel(x, y, 0xFFFFFFFF);
    ASSERT_TRUE(SaveAsJPEGMBS(Item("mask.jpg"), masked, 100));
    PicturePtr m = OpenAsJPEGMBS(Item("mask.jpg"));
    ASSERT_TRUE(m);
    EXPECT_EQ(test::PixelAt(*m, 16, 4) & 0xF0F0F0, 0xF0F0F0u);
    EXPECT_GT(qRed(m->Image().pixel(16, 28)), 240);
    EXPECT_LT(qGreen(m->Image().pixel(16, 28)), 15);
}

TEST_F(JpegCodecTest, TruncatedFileDecodesWhatItHolds)
{
    const QByteArray whole = ReadAll(WriteBlocks(*this, "whole.jpg", 256, 256));
    WriteAll(Path("cut.jpg"), whole.left(whole.size() / 2));
    for (const bool allowDamaged : {true, false}) {
        SCOPED_TRACE(allowDamaged);
        PicturePtr cut = OpenAsJPEGMBS(Item("cut.jpg"), allowDamaged);
        ASSERT_TRUE(cut);   // the decoder passes over the early end by itself
        ASSERT_EQ(cut->Width(), 256);
        ASSERT_EQ(cut->Height(), 256);
        EXPECT_TRUE(BlocksMatch(cut->Image().copy(0, 0, 256, 64), 8));
        // What the file no longer holds is a flat grey.
        const QRgb last = cut->Image().pixel(200, 250);
        EXPECT_EQ(qRed(last), qGreen(last));
        EXPECT_EQ(qGreen(last), qBlue(last));
    }
}

TEST_F(JpegCodecTest, DamageThatStopsTheDecoderNeedsAllowDamaged)
{
    // A reserved marker spliced into the compressed data is a fatal error once the decoder reaches it.
    QByteArray bytes = ReadAll(WriteBlocks(*this, "whole.jpg", 256, 256));
    const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const qsizetype middle = scan + (bytes.size() - scan) / 2;
    bytes.insert(middle, QByteArray("\xFF\x02\x00\x04\x00\x00", 6));
    WriteAll(Path("broken.jpg"), bytes);

    PicturePtr damaged = OpenAsJPEGMBS(Item("broken.jpg"), true);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Width(), 256);
    EXPECT_EQ(HorizontalResolution(damaged), 72);
    EXPECT_TRUE(BlocksMatch(damaged->Image().copy(0, 0, 256, 32), 8));
    EXPECT_FALSE(OpenAsJPEGMBS(Item("broken.jpg"), false));
    EXPECT_FALSE(PictureOpen(Item("broken.jpg")));
}

// Decoded turned a quarter: the very pixels and resolution of the decoded picture turned, whatever
// its size; a file the decoder stops in, and a CMYK file, are decoded as they stand.
TEST_F(JpegCodecTest, TurnedDecodeIsTheDecodedPictureTurned)
{
    ASSERT_TRUE(SaveAsJPEGMBS(Item("odd.jpg"), BlockPicture(203, 77), 90));
    JPEGExporterMBS exporter;
    exporter.File = Item("dpi.jpg");
    exporter.Picture = BlockPicture(64, 150);
    exporter.HorizontalResolution = 300;
    exporter.VerticalResolution = 150;
    ASSERT_TRUE(exporter.Export());
    const QByteArray whole = ReadAll(WriteBlocks(*this, "whole.jpg", 256, 256));
    WriteAll(Path("cut.jpg"), whole.left(whole.size() / 2));
    // A reserved marker in the middle of the compressed data stops the decoder.
    QByteArray broken = whole;
    const qsizetype scan = broken.indexOf(QByteArray("\xFF\xDA", 2));
    broken.insert(scan + (broken.size() - scan) / 2, QByteArray("\xFF\x02\x00\x04\x00\x00", 6));
    WriteAll(Path("broken.jpg"), broken);
    WriteRawJpeg(Path("cmyk.jpg"), 24, 40, JCS_CMYK, 4, std::vector<unsigned char>(size_t(24) * 40 * 4, 100), 90);

    struct Case {
        const char* name;
        bool turns;
    };
    const Case cases[] = {
        {"odd.jpg", true}, {"dpi.jpg", true}, {"cut.jpg", true}, {"broken.jpg", false}, {"cmyk.jpg", false}};
    for (const Case& c : cases) {
        for (const int turn : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(turn));
            PicturePtr plain = OpenAsJPEGMBS(Item(c.name), true);
            ASSERT_TRUE(plain);
            bool turned = true;
            PicturePtr got = OpenAsJPEGTurnedMBS(Item(c.name), true, turn, &turned);
            ASSERT_TRUE(got);
            EXPECT_EQ(turned, c.turns);
            EXPECT_EQ(LastDecodeDamage().isEmpty(), QString(c.name) != "cut.jpg" && QString(c.name) != "broken.jpg");
            const PicturePtr expected = !c.turns ? plain : turn == 1 ? Rotate90MBS(plain) : Rotate270MBS(plain);
            EXPECT_TRUE(got->Image() == expected->Image());
            EXPECT_EQ(HorizontalResolution(got), HorizontalResolution(expected));
            EXPECT_EQ(VerticalResolution(got), VerticalResolution(expected));
        }
    }
}

TEST_F(JpegCodecTest, CmykJpegBecomesRgb)
{
    // As Adobe applications write CMYK: stored inverted, with an Adobe marker (libjpeg adds it).
    struct Ink {
        int c, m, y, k;
        QRgb rgb;
    };
    const Ink inks[4] = {{0, 255, 255, 0, 0xFF0000}, {255, 0, 255, 0, 0x00FF00}, {0, 0, 0, 0, 0xFFFFFF},
                         {0, 0, 0, 255, 0x000000}};
    const int w = 64, h = 16;
    std::vector<unsigned char> samples(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Ink& ink = inks[x / 16];
            unsigned char* p = &samples[(size_t(y) * w + x) * 4];
            p[0] = 255 - ink.c, p[1] = 255 - ink.m, p[2] = 255 - ink.y, p[3] = 255 - ink.k;
        }
    WriteRawJpeg(Path("cmyk.jpg"), w, h, JCS_CMYK, 4, samples, 100);

    PicturePtr picture = OpenAsJPEGMBS(Item("cmyk.jpg"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().format(), QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRgb got = picture->Image().pixel(i * 16 + 8, 8);
        EXPECT_NEAR(qRed(got), qRed(inks[i].rgb), 6);
        EXPECT_NEAR(qGreen(got), qGreen(inks[i].rgb), 6);
        EXPECT_NEAR(qBlue(got), qBlue(inks[i].rgb), 6);
    }
    const QImage qt = QImage(Path("cmyk.jpg")).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(test::ImagesMatch(qt, picture->Image(), 2));
}

TEST_F(JpegCodecTest, GreyJpegBecomesRgb)
{
    std::vector<unsigned char> samples(32 * 8);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 8; ++y)
            samples[size_t(y) * 32 + x] = static_cast<unsigned char>(x < 16 ? 40 : 200);
    WriteRawJpeg(Path("grey.jpg"), 32, 8, JCS_GRAYSCALE, 1, samples, 100);
    PicturePtr picture = OpenAsJPEGMBS(Item("grey.jpg"));
    ASSERT_TRUE(picture);
    EXPECT_NEAR(qRed(picture->Image().pixel(4, 4)), 40, 2);
    EXPECT_EQ(test::PixelAt(*picture, 28, 4), 0xC8C8C8u);
}

TEST_F(JpegCodecTest, PictureTooLargeForMemoryGivesNothing)
{
    // A valid small file whose frame header claims 65,000 x 65,000 pixels (16 GB of picture).
    QByteArray bytes = ReadAll(WriteBlocks(*this, "small.jpg", 16, 16));
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (const qsizetype at : {sof + 5, sof + 7}) {
        bytes[at] = char(0xFD);
        bytes[at + 1] = char(0xE8);
    }
    WriteAll(Path("huge.jpg"), bytes);
    EXPECT_FALSE(OpenAsJPEGMBS(Item("huge.jpg"), true));
    EXPECT_FALSE(PictureOpen(Item("huge.jpg")));
}

// A side longer than a JPEG can hold fails with its reason, in one piece and in bands alike (the
// bands' header would otherwise hold the height cut to 16 bits: a file of the wrong picture).
TEST_F(JpegCodecTest, ASideLongerThanAJpegHoldsFailsWithItsReason)
{
    const struct { int width, height; } cases[] = {{8, 65501}, {40, 66666}, {66666, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        JPEGExporterMBS exporter;
        exporter.Picture = Picture::Make(c.width, c.height);
        exporter.Quality = 80;
        EXPECT_TRUE(exporter.ExportToBytes().isEmpty());
        EXPECT_EQ(exporter.ErrorMessage, QString("a JPEG holds at most 65500 pixels a side, the picture is %1 x %2")
                                             .arg(c.width)
                                             .arg(c.height));
    }
    ASSERT_TRUE(SaveAsJPEGMBS(Item("widest.jpg"), Picture::Make(65500, 1), 80));
    EXPECT_EQ(QImageReader(Path("widest.jpg")).size(), QSize(65500, 1));
}

TEST(JpegCorpusTest, CameraPhotosDecodeAtTheirSizeAndResolution)
{
    QDirIterator it(test::CorpusPath(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    int decoded = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        PicturePtr picture = OpenAsJPEGMBS(FolderItem::Make(path), true);   // broken files must not hang
        const QString relative = QDir(test::CorpusPath()).relativeFilePath(path);
        if (relative.startsWith("invalid/") || relative.startsWith("tests/"))
            continue;
        ASSERT_TRUE(picture);
        ++decoded;
        const QList<QByteArray> facts =
            ExifTool({"-s3", "-n", "-File:ImageWidth", "-File:ImageHeight", "-JFIF:ResolutionUnit", "-JFIF:XResolution",
                      "-IFD0:ResolutionUnit", "-IFD0:XResolution", "-f", path})
                .split('\n');
        ASSERT_GE(facts.size(), 6);
        EXPECT_EQ(picture->Width(), facts[0].toInt());
        EXPECT_EQ(picture->Height(), facts[1].toInt());
        // The JFIF density first, then the EXIF resolution, then 72.
        double dpi = 72;
        if ((facts[2] == "1" || facts[2] == "2") && facts[3].toDouble() > 0)
            dpi = facts[3].toDouble() * (facts[2] == "2" ? 2.54 : 1);
        else if ((facts[4] == "2" || facts[4] == "-") && facts[5].toDouble() > 0)
            dpi = facts[5].toDouble();
        else if (facts[4] == "3" && facts[5].toDouble() > 0)
            dpi = facts[5].toDouble() * 2.54;
        EXPECT_EQ(HorizontalResolution(picture), std::lround(dpi));
    }
    EXPECT_GT(decoded, 15);
}

namespace {

// The restart interval a JPEG file states (its DRI segment); 0 when it has none.
int RestartInterval(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype pos = 2; pos + 4 <= bytes.size() && b[pos] == 0xFF;) {
        const int length = (b[pos + 2] << 8) | b[pos + 3];
        if (b[pos + 1] == 0xDD)
            return (b[pos + 4] << 8) | b[pos + 5];
        if (b[pos + 1] == 0xDA)
            break;
        pos += 2 + length;
    }
    return 0;
}

// The compressed data: from the start-of-scan marker to the end.
QByteArray FromStartOfScan(const QByteArray& bytes)
{
    return bytes.mid(bytes.indexOf(QByteArray("\xFF\xDA", 2)));
}

} // namespace

// A photo-sized picture is encoded in bands on several threads and joined with restart markers:
// the file must be the one a single libjpeg encoder writes with that restart interval.
TEST_F(JpegCodecTest, PhotoSizedPictureWrittenInBandsIsOneEncodersFile)
{
    const QString cjpeg = QStandardPaths::findExecutable("cjpeg");
    if (cjpeg.isEmpty())
        GTEST_SKIP() << "cjpeg is not installed (libjpeg-turbo-progs)";
    // Not a whole number of MCUs either way, with detail that differs from band to band.
    const int width = 2001, height = 1203;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y / 31) & 0xFF));
    const QString ours = Path("ours.jpg");
    ASSERT_TRUE(SaveAsJPEGMBS(FolderItem::Make(ours), Picture::FromImage(image), 85));
    const QByteArray bytes = ReadAll(ours);
    const int interval = RestartInterval(bytes);
    ASSERT_GT(interval, 0) << "a photo-sized picture is written in bands";

    // cjpeg reads the same pixels as PPM.
    const QString ppm = Path("same.ppm");
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"));
    QProcess tool;
    tool.start(cjpeg, {"-quality", "85", "-restart", QString::number(interval) + "B", "-outfile", Path("one.jpg"), ppm});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(RestartInterval(ReadAll(Path("one.jpg"))), interval);
    EXPECT_TRUE(FromStartOfScan(bytes) == FromStartOfScan(ReadAll(Path("one.jpg"))));

    const PicturePtr decoded = OpenAsJPEGMBS(FolderItem::Make(ours), false);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), width);
    EXPECT_EQ(decoded->Height(), height);
}

namespace {

// The processors this thread may run on, limited to `count` of them while it lives.
class OnProcessors {
public:
    explicit OnProcessors(int count)
    {
        ::sched_getaffinity(0, sizeof(m_previous), &m_previous);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &m_previous)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        ::sched_setaffinity(0, sizeof(fewer), &fewer);
    }
    ~OnProcessors() { ::sched_setaffinity(0, sizeof(m_previous), &m_previous); }
    OnProcessors(const OnProcessors&) = delete;
    OnProcessors& operator=(const OnProcessors&) = delete;

private:
    cpu_set_t m_previous;
};

} // namespace

// The same picture gives the same file on one core and on four: the bands and their restart
// markers follow from the picture, not from the machine.
TEST_F(JpegCodecTest, APhotoSizedPictureGivesTheSameBytesOnOneCoreAndOnFour)
{
    cpu_set_t available;
    ASSERT_EQ(::sched_getaffinity(0, sizeof(available), &available), 0);
    if (CPU_COUNT(&available) < 2)
        GTEST_SKIP() << "this machine lets the test run on one processor only";
    const PicturePtr picture = BlockPicture(3001, 2003);
    QByteArray bytes[2];
    int threads[2] = {};
    for (const int cores : {1, 4}) {
        const OnProcessors limited(cores);
        threads[cores == 4] = QThread::idealThreadCount();
        JPEGExporterMBS exporter;
        exporter.Picture = picture;
        exporter.Quality = 85;
        bytes[cores == 4] = exporter.ExportToBytes();
        ASSERT_FALSE(bytes[cores == 4].isEmpty()) << exporter.ErrorMessage.toStdString();
    }
    EXPECT_EQ(threads[0], 1);
    EXPECT_GE(threads[1], 2);
    EXPECT_GT(RestartInterval(bytes[0]), 0);
    EXPECT_TRUE(bytes[0] == bytes[1]) << "one core and four wrote different files";
}

namespace {

// A picture whose every pixel differs from its neighbours, so that a pixel out of place shows.
PicturePtr DetailedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (x ^ (y * 3)) & 0xFF, (x * y / 31) & 0xFF));
    return Picture::FromImage(std::move(image));
}

PicturePtr TurnedAndMirrored(PicturePtr picture, int quarters, bool mirror)
{
    picture = quarters == 1 ? Rotate90MBS(picture) : quarters == 2 ? Rotate180MBS(picture)
              : quarters == 3 ? Rotate270MBS(picture) : picture;
    return mirror ? MirrorMBS(picture) : picture;
}

QByteArray Exported(const PicturePtr& picture, int quarters = 0, bool mirror = false)
{
    JPEGExporterMBS exporter;
    exporter.Picture = picture;
    exporter.Quality = 90;
    exporter.Quarters = quarters;
    exporter.Mirror = mirror;
    return exporter.ExportToBytes();
}

} // namespace

// A picture written turned and mirrored (its rows turned as they are encoded) is the very file of
// the picture turned and mirrored first: small and written whole, photo-sized and written in bands
// (on every core and on one), and with a mask (turned first).
TEST_F(JpegCodecTest, APictureWrittenTurnedIsTheFileOfThePictureTurnedFirst)
{
    const PicturePtr small = DetailedPicture(37, 23);
    const PicturePtr large = DetailedPicture(1203, 2001);
    const PicturePtr masked = DetailedPicture(41, 29);
    QImage mask(41, 29, QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
    masked->SetMask(Picture::FromImage(std::move(mask)));
    for (const PicturePtr& picture : {small, large, masked})
        for (const int quarters : {0, 1, 2, 3})
            for (const bool mirror : {false, true}) {
                SCOPED_TRACE(std::to_string(picture->Width()) + " " + std::to_string(quarters) + (mirror ? " mirrored" : ""));
                const QByteArray expected = Exported(TurnedAndMirrored(picture, quarters, mirror));
                ASSERT_FALSE(expected.isEmpty());
                EXPECT_TRUE(Exported(picture, quarters, mirror) == expected);
            }
    EXPECT_GT(RestartInterval(Exported(large, 1)), 0) << "the photo-sized picture is written in bands";
    const OnProcessors one(1);
    EXPECT_TRUE(Exported(large, 3, true) == Exported(TurnedAndMirrored(large, 3, true)));
}
