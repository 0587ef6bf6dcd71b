// The Photoshop reader, on files ImageMagick's convert makes from a picture of known pixels: each
// colour mode, depth and compression gives those pixels; every file it does not read gives nothing
// with its reason, whether refused, damaged or cut short, through each decoder entry point.
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"

#include "platform/imaging/ImageCodecs.h"

#include <random>

using namespace fixtures;

namespace {

constexpr int kWidth = 12;
constexpr int kHeight = 8;

class PsdCodecTest : public CodecTest {
protected:
    // Colours that run over the whole range in each channel, with the primaries in the top row.
    static QImage Colours()
    {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        const QRgb primaries[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),
                                  qRgb(0, 0, 0), qRgb(128, 128, 128)};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.setPixel(x, y, y == 0 && x < 6 ? primaries[x] : qRgb(x * 23, y * 36, 255 - (x + y) * 13));
        return image;
    }
    static QImage Greys()
    {
        QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image.scanLine(y)[x] = uchar((x * 21 + y * 5) % 256);
        return image;
    }

    // A Photoshop file of the colours (or greys) made by convert; its bytes.
    QByteArray MakePsd(const QString& name, const QStringList& options, bool grey = false)
    {
        const QString source = Path(name + ".png");
        EXPECT_TRUE((grey ? Greys() : Colours()).save(source, "PNG"));
        ConvertToPsd(source, Path(name), options);
        return ReadAll(Path(name));
    }
    // A good file: RGB, 8 bits, RLE.
    QByteArray Plain() { return MakePsd("plain.psd", {"-depth", "8", "-compress", "RLE"}); }

    // What the reader says of the bytes as a file.
    QString RefusalOf(const QByteArray& bytes)
    {
        WriteAll(Path("x.psd"), bytes);
        EXPECT_FALSE(OpenAsPSD(Item("x.psd")));
        return LastDecodeRefusal();
    }
};

} // namespace

TEST_F(PsdCodecTest, EachModeDepthAndCompressionGivesThePixels)
{
    const struct {
        const char* name;
        QStringList options;
        bool grey;
        int mode, channels, depth, compression;
        int tolerance;   // CMYK goes through ink and back
    } cases[] = {
        {"rgb8 raw", {"-depth", "8", "-compress", "None"}, false, 3, 3, 8, 0, 0},
        {"rgb8 rle", {"-depth", "8", "-compress", "RLE"}, false, 3, 3, 8, 1, 0},
        {"rgb16 raw", {"-depth", "16", "-compress", "None"}, false, 3, 3, 16, 0, 0},
        {"rgb16 rle", {"-depth", "16", "-compress", "RLE"}, false, 3, 3, 16, 1, 0},
        {"rgb8 alpha", {"-alpha", "opaque", "-depth", "8", "-compress", "RLE"}, false, 3, 4, 8, 1, 0},
        {"grey8 raw", {"-colorspace", "Gray", "-depth", "8", "-compress", "None"}, true, 1, 1, 8, 0, 0},
        {"grey8 rle", {"-colorspace", "Gray", "-depth", "8", "-compress", "RLE"}, true, 1, 1, 8, 1, 0},
        {"grey16 rle", {"-colorspace", "Gray", "-depth", "16", "-compress", "RLE"}, true, 1, 1, 16, 1, 0},
        {"cmyk8 raw", {"-colorspace", "CMYK", "-depth", "8", "-compress", "None"}, false, 4, 4, 8, 0, 2},
        {"cmyk8 rle", {"-colorspace", "CMYK", "-depth", "8", "-compress", "RLE"}, false, 4, 4, 8, 1, 2},
        {"cmyk16 rle", {"-colorspace", "CMYK", "-depth", "16", "-compress", "RLE"}, false, 4, 4, 16, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString(c.name).replace(' ', '_') + ".psd";
        // The file is what its case says it is.
        const PsdFacts facts = ReadPsdFacts(MakePsd(name, c.options, c.grey));
        ASSERT_EQ(facts.version, 1);
        ASSERT_EQ(facts.mode, c.mode);
        ASSERT_EQ(facts.channels, c.channels);
        ASSERT_EQ(facts.depth, c.depth);
        ASSERT_EQ(facts.compression, c.compression);

        const PicturePtr picture = OpenAsPSD(Item(name));
        ASSERT_TRUE(picture) << LastDecodeRefusal().toStdString();
        EXPECT_EQ(LastDecodeRefusal(), QString());
        EXPECT_FALSE(picture->HasMask());
        const QImage expected = (c.grey ? Greys() : Colours()).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(test::ImagesMatch(expected, picture->Image().convertToFormat(QImage::Format_RGB32), c.tolerance));
        // The general decoder and the framework's opener read it the same way.
        for (const PicturePtr& other : {CIImageMBS(Item(name)).RenderPicture(0, 0, false), PictureOpen(Item(name))}) {
            ASSERT_TRUE(other);
            EXPECT_TRUE(test::ImagesMatch(picture->Image(), other->Image()));
        }
        EXPECT_EQ(PictureSizeOnFile(Item(name)), QSize(kWidth, kHeight));
    }
}

// In 8 bits as in 16, Photoshop's CMYK is stored inverted: 255 (65535) is no ink.
TEST_F(PsdCodecTest, CmykIsStoredAsAdobeStoresIt)
{
    for (const char* depth : {"8", "16"}) {
        SCOPED_TRACE(depth);
        const QByteArray psd = MakePsd("red.psd", {"-colorspace", "CMYK", "-depth", depth, "-compress", "None"});
        const PsdFacts facts = ReadPsdFacts(psd);
        // The first sample of cyan: no ink in the red corner.
        ASSERT_EQ(facts.mode, 4);
        EXPECT_EQ(uchar(psd.at(facts.pictureAt + 2)), 0xFF);
        const PicturePtr picture = OpenAsPSD(Item("red.psd"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(test::PixelAt(*picture, 0, 0), 0xFF0000u);
        EXPECT_EQ(test::PixelAt(*picture, 4, 0), 0x000000u);
    }
}

TEST_F(PsdCodecTest, ResolutionAndProfileAreTheFiles)
{
    const QByteArray profile = SrgbProfile();
    WriteAll(Path("srgb.icc"), profile);
    MakePsd("dense.psd", {"-density", "300", "-units", "PixelsPerInch", "-profile", Path("srgb.icc")});
    const PicturePtr picture = OpenAsPSD(Item("dense.psd"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(HorizontalResolution(picture), 300);
    EXPECT_EQ(VerticalResolution(picture), 300);
    EXPECT_EQ(ColorSyncValidImageMBS(Item("dense.psd")), kColorSyncImageReadable | kColorSyncImageHasProfile);
    const ColorSyncProfileMBSPtr read = ColorSyncGetImageProfileMBS(Item("dense.psd"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Data(), profile);

    // convert states no resolution for a picture it makes itself: 72 dpi, as for every format.
    ConvertToPsd("xc:white", Path("bare.psd"), {});
    const PicturePtr bare = OpenAsPSD(Item("bare.psd"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(test::PixelAt(*bare, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(HorizontalResolution(bare), 72);
    EXPECT_EQ(ColorSyncValidImageMBS(Item("bare.psd")), kColorSyncImageReadable);
}

TEST_F(PsdCodecTest, AFileItDoesNotReadGivesNothingWithItsReason)
{
    const QByteArray plain = Plain();
    const PsdFacts facts = ReadPsdFacts(plain);
    ASSERT_EQ(facts.compression, 1);
    auto patched = [&](qsizetype at, std::initializer_list<int> bytes) {
        QByteArray copy = plain;
        for (int b : bytes)
            copy[at++] = char(b);
        return copy;
    };
    // The first row's first run said to be 128 bytes as they stand: past its 12-byte row.
    const qsizetype firstRow = facts.pictureAt + 2 + 2 * qsizetype(facts.channels) * kHeight;
    const QString damaged = "the Photoshop file is damaged";
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"saved without its flattened picture", PsdWithVersionInfo(plain, false),
         "the Photoshop file holds no flattened picture (it was saved without \"Maximize compatibility\")"},
        {"a large document", MakePsd("large.psb", {}), "a Photoshop large document (PSB) is not read"},
        {"indexed", MakePsd("indexed.psd", {"-type", "Palette"}), "a Photoshop file in Indexed Color mode is not read"},
        {"bitmap", patched(22, {0, 1, 0, 0}), "a Photoshop file in Bitmap mode is not read"},
        {"multichannel", patched(24, {0, 7}), "a Photoshop file in Multichannel mode is not read"},
        {"duotone", patched(24, {0, 8}), "a Photoshop file in Duotone mode is not read"},
        {"lab", patched(24, {0, 9}), "a Photoshop file in Lab Color mode is not read"},
        {"32 bits", patched(22, {0, 32}), "a Photoshop file of 32 bits a channel is not read"},
        {"zip", patched(facts.pictureAt, {0, 2}), "a Photoshop file whose picture is compressed with ZIP is not read"},
        {"unknown compression", patched(facts.pictureAt, {0, 9}), damaged},
        {"a run past its row", patched(firstRow, {0x7F}), damaged},
        {"no channels", patched(12, {0, 0}), damaged},
        {"fewer channels than colours", patched(12, {0, 2}), damaged},
        {"a resource past its section", patched(26 + 4 + 4 + 4 + 2 + 2, {0x7F, 0, 0, 0}), damaged},
        // Nothing is made of a size the file does not hold.
        {"30000 x 30000 stated", patched(14, {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}),
         "the file ends before its picture data does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusalOf(c.bytes), c.reason);
        // The same reason through the general decoder and the framework's opener.
        EXPECT_FALSE(CIImageMBS(Item("x.psd")).RenderPicture(0, 0, false));
        EXPECT_EQ(LastDecodeRefusal(), c.reason);
        EXPECT_FALSE(PictureOpen(Item("x.psd")));
        EXPECT_EQ(LastDecodeRefusal(), c.reason);
    }
    // A flattened picture said to be there is read.
    WriteAll(Path("kept.psd"), PsdWithVersionInfo(plain, true));
    ASSERT_TRUE(OpenAsPSD(Item("kept.psd")));
    EXPECT_TRUE(test::ImagesMatch(Colours(), OpenAsPSD(Item("kept.psd"))->Image().convertToFormat(QImage::Format_RGB32)));
    // Another format is not the reader's to judge.
    WriteAll(Path("x.psd"), "GIF89a");
    EXPECT_FALSE(OpenAsPSD(Item("x.psd")));
    EXPECT_EQ(LastDecodeRefusal(), QString());
}

TEST_F(PsdCodecTest, AFileCutAnywhereGivesNothingWithItsReason)
{
    for (const QByteArray& whole : {Plain(), MakePsd("raw.psd", {"-depth", "16", "-compress", "None"})}) {
        for (qsizetype length = 4; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            const QString reason = RefusalOf(whole.left(length));
            EXPECT_TRUE(reason == "the file ends before its picture data does" || reason == "the Photoshop file is damaged")
                << reason.toStdString();
        }
    }
}

// Bytes changed at random never crash or hang the reader: it gives a picture of the size its
// header states, or nothing with a reason.
TEST_F(PsdCodecTest, ChangedBytesGiveAPictureOrAReason)
{
    const QByteArray plain = PsdWithVersionInfo(Plain(), true);
    std::mt19937 random(53);
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = plain;
        for (int n = 1 + int(random() % 4); n > 0; --n)
            bytes[qsizetype(random() % quint32(bytes.size()))] = char(random());
        WriteAll(Path("x.psd"), bytes);
        const PicturePtr picture = OpenAsPSD(Item("x.psd"));
        if (picture) {
            EXPECT_EQ(PictureSizeOnFile(Item("x.psd")), QSize(picture->Width(), picture->Height()));
        } else if (bytes.startsWith("8BPS")) {
            EXPECT_FALSE(LastDecodeRefusal().isEmpty()) << round;
        }
    }
}
