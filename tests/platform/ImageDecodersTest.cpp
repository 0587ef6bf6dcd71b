// The TIFF and PNG readers, the general decoder (Qt's readers and LibRaw) and the framework's own
// opener, on files made here; and every reader's answer to a file it cannot read.
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"

#include "platform/imaging/ImageCodecs.h"

#include <QtEndian>
#include <functional>
#include <sys/stat.h>

using namespace fixtures;

namespace {

// Shares the CodecTest fixture, which gives the temporary folder through Path, Item and dir.
class ImageDecodersTest : public CodecTest {};

// 16-bit RGB with a known colour per quadrant.
TiffCase SixteenBitTiff()
{
    // Builds a 20 x 10 RGB TIFF at 16 bits a sample; only the left and right halves differ in
    // colour.
    TiffCase tiffCase;
    tiffCase.width = 20;
    tiffCase.height = 10;
    tiffCase.bitsPerSample = 16;
    // Samples go row by row, three per pixel (R, G, B), so the vector ends with 20 * 10 * 3 = 600
    // values.
    for (int y = 0; y < tiffCase.height; ++y)
        for (int x = 0; x < tiffCase.width; ++x) {
            // Columns 0 to 9 form the left half; each side's 16-bit values are chosen so that
            // their high bytes give distinct 8-bit colours.
            const bool left = x < 10;
            tiffCase.samples.push_back(left ? 0xFFFF : 0x1234);
            tiffCase.samples.push_back(left ? 0x0000 : 0x8000);
            tiffCase.samples.push_back(left ? 0x8080 : 0xFFFF);
        }
    return tiffCase;
}

} // namespace

TEST_F(ImageDecodersTest, SixteenBitTiffDecodesWithItsResolution)
{
    TiffCase tiffCase = SixteenBitTiff();
    tiffCase.xResolution = 300;
    tiffCase.yResolution = 150;
    // The resolution set here is written into the file, and the reader is expected to carry it
    // over to the picture.
    WriteTiff(Path("deep.tif"), tiffCase);

    // With false, the reader decodes the pixels as well as the size; the call with true further
    // down expects the size only.
    TiffPictureMBSPtr tiff = OpenAsTiffMBS(Item("deep.tif"), false);
    ASSERT_TRUE(tiff);
    ASSERT_TRUE(tiff->Pict);
    EXPECT_EQ(tiff->Width, 20);
    EXPECT_EQ(tiff->Height, 10);
    EXPECT_EQ(tiff->Pict->Image().format(), QImage::Format_RGB32);
    // The 16-bit samples are expected to come down to their high byte. For the left half, 0xFFFF,
    // 0x0000 and 0x8080 become FF, 00 and 80, giving 0xFF0080; for the right half, 0x1234, 0x8000
    // and 0xFFFF give 0x1280FF.
    EXPECT_EQ(test::PixelAt(*tiff->Pict, 2, 2), 0xFF0080u);
    EXPECT_EQ(test::PixelAt(*tiff->Pict, 15, 8), 0x1280FFu);
    EXPECT_EQ(HorizontalResolution(tiff->Pict), 300);
    EXPECT_EQ(VerticalResolution(tiff->Pict), 150);

    // Asking for the header only still fills Width but leaves Pict empty.
    TiffPictureMBSPtr header = OpenAsTiffMBS(Item("deep.tif"), true);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->Pict);
    EXPECT_EQ(header->Width, 20);
}

TEST_F(ImageDecodersTest, TiffResolutionInCentimetresIsConverted)
{
    TiffCase tiffCase = SixteenBitTiff();
    tiffCase.xResolution = 118.11f;
    tiffCase.yResolution = 118.11f;
    // A TIFF ResolutionUnit of 3 means centimetres. 118.11 dots a centimetre times 2.54 is
    // 299.9994, which must round to 300 dots per inch.
    tiffCase.resolutionUnit = 3;
    WriteTiff(Path("cm.tif"), tiffCase);
    TiffPictureMBSPtr tiff = OpenAsTiffMBS(Item("cm.tif"));
    ASSERT_TRUE(tiff && tiff->Pict);
    EXPECT_EQ(HorizontalResolution(tiff->Pict), 300);
}

TEST_F(ImageDecodersTest, TiffWithAlphaKeepsItAsTheMask)
{
    TiffCase tiffCase;
    tiffCase.width = 4;
    tiffCase.height = 2;
    tiffCase.alpha = true;
    // With a width of 4, samples 0 to 3 form the top row and samples 4 to 7 the bottom row.
    for (int i = 0; i < 8; ++i) {
        const bool opaque = i < 4;   // first row opaque red, second row clear red
        tiffCase.samples.insert(tiffCase.samples.end(), {255, 0, 0, uint16_t(opaque ? 255 : 0)});
    }
    WriteTiff(Path("alpha.tif"), tiffCase);
    TiffPictureMBSPtr tiff = OpenAsTiffMBS(Item("alpha.tif"));
    ASSERT_TRUE(tiff && tiff->Pict);
    EXPECT_EQ(test::PixelAt(*tiff->Pict, 1, 0), 0xFF0000u);
    ASSERT_TRUE(tiff->Pict->HasMask());
    // In the mask, opaque comes out black and fully clear comes out white.
    EXPECT_EQ(test::PixelAt(*tiff->Pict->Mask(false), 1, 0), 0x000000u);
    EXPECT_EQ(test::PixelAt(*tiff->Pict->Mask(false), 1, 1), 0xFFFFFFu) << "clear: lets through";
    // Flattening puts the clear red onto white, so nothing of the red remains.
    EXPECT_EQ(test::PixelAt(*Picture::Flattened(tiff->Pict), 1, 1), 0xFFFFFFu);
    EXPECT_EQ(HorizontalResolution(tiff->Pict), 72);   // the file states none
}

TEST_F(ImageDecodersTest, PngWithAlphaKeepsItAsTheMaskWithoutGammaCorrection)
{
    // Opaque mid grey, half see-through red, fully clear; the file says its gamma is 1.0, which a
    // correcting reader would turn into a much lighter grey.
    const std::vector<uint8_t> rgba = {128, 128, 128, 255, 255, 0, 0, 128, 10, 20, 30, 0};
    WritePng(Path("alpha.png"), 3, 1, rgba, 1.0);
    // Gamma 0.0 and allowDamaged false; the file states a gamma of 1.0, and grey 128 must still
    // read as 0x80.
    PNGPictureMBSPtr png = OpenAsPNGMBS(Item("alpha.png"), 0.0f, false);
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->Pict);
    EXPECT_EQ(png->Width, 3);
    EXPECT_EQ(test::PixelAt(*png->Pict, 0, 0), 0x808080u);
    EXPECT_EQ(test::PixelAt(*png->Pict, 1, 0), 0xFF0000u) << "the colour itself";
    ASSERT_TRUE(png->Pict->HasMask());
    const Picture& mask = *png->Pict->Mask(false);
    EXPECT_EQ(test::PixelAt(mask, 0, 0), 0x000000u);
    // Alpha 128 becomes a mask of 255 - 128 = 127, within 1.
    EXPECT_NEAR(qRed(mask.Image().pixel(1, 0)), 127, 1);
    EXPECT_EQ(test::PixelAt(mask, 2, 0), 0xFFFFFFu);
    // Flattened onto white, as a photo to be marked is.
    const PicturePtr flat = Picture::Flattened(png->Pict);
    const QRgb half = flat->Image().pixel(1, 0);
    EXPECT_EQ(qRed(half), 255);
    // On white, half-clear red keeps red at 255 while green rises to about 255 * (255 - 128) / 255
    // = 127.
    EXPECT_NEAR(qGreen(half), 127, 2);
    EXPECT_EQ(test::PixelAt(*flat, 2, 0), 0xFFFFFFu);
    // The flattened copy must keep the source picture's resolution.
    EXPECT_EQ(HorizontalResolution(png->Pict), 300);
    EXPECT_EQ(HorizontalResolution(flat), 300);
}

TEST_F(ImageDecodersTest, DamagedPngNeedsAllowDamaged)
{
    // 16 * 16 pixels, every byte 200 (0xC8); the loop then sets each fourth byte, the alpha, to
    // 255, so 0xC8C8C8 is expected back.
    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    WritePng(Path("good.png"), 16, 16, rgba);
    // Flip one byte of the picture data chunk's checksum: the data itself stays intact.
    QByteArray crcBroken = ReadAll(Path("good.png"));
    const qsizetype idat = crcBroken.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // In a PNG chunk, a 4-byte big-endian length comes before the type and the CRC comes after the
    // data. If "IDAT" sits at offset 37 with a length of 100, the CRC starts at 37 + 4 + 100 =
    // 141.
    const qsizetype crcAt = idat + 4 + qFromBigEndian<quint32>(crcBroken.constData() + idat - 4);
    ASSERT_LT(crcAt, crcBroken.size());
    // XOR with 0xFF changes every bit of the CRC's first byte, so the checksum no longer matches
    // while the data stays intact.
    crcBroken[crcAt] = char(crcBroken[crcAt] ^ 0xFF);
    WriteAll(Path("crc.png"), crcBroken);

    PNGPictureMBSPtr strict = OpenAsPNGMBS(Item("crc.png"), 0.0f, false);
    // A strict reader may give either no object or one without a picture; both count as refusal.
    EXPECT_TRUE(!strict || !strict->Pict);
    PNGPictureMBSPtr lenient = OpenAsPNGMBS(Item("crc.png"), 0.0f, true);
    ASSERT_TRUE(lenient && lenient->Pict);
    EXPECT_EQ(test::PixelAt(*lenient->Pict, 8, 8), 0xC8C8C8u);
}

// A PNG that breaks off in its end chunk holds every row of its picture: every reader gives it
// whole. One that breaks off in its picture data gives nothing without allowDamaged.
TEST_F(ImageDecodersTest, APngCutInItsEndChunkIsWhole)
{
    ASSERT_TRUE(BlockImage(32, 24).save(Path("whole.png"), "PNG"));
    const QByteArray whole = ReadAll(Path("whole.png"));
    // The last eight bytes are the end chunk's type and its checksum. Chopping 4 removes the
    // checksum, and chopping 8 removes the type too.
    ASSERT_TRUE(whole.endsWith(QByteArray("IEND\xAE\x42\x60\x82", 8)));
    WriteAll(Path("no checksum.png"), whole.chopped(4));
    WriteAll(Path("no end type.png"), whole.chopped(8));
    WriteAll(Path("cut in half.png"), whole.left(whole.size() / 2));
    for (const QString name : {"no checksum.png", "no end type.png"}) {
        SCOPED_TRACE(name.toStdString());
        const PNGPictureMBSPtr png = OpenAsPNGMBS(Item(name), 0.0f, false);
        ASSERT_TRUE(png && png->Pict);
        EXPECT_TRUE(test::ImagesMatch(BlockImage(32, 24), png->Pict->Image()));
        const PicturePtr opened = PictureOpen(Item(name));
        ASSERT_TRUE(opened);
        EXPECT_TRUE(test::ImagesMatch(BlockImage(32, 24), opened->Image()));
    }
    const PNGPictureMBSPtr half = OpenAsPNGMBS(Item("cut in half.png"), 0.0f, false);
    EXPECT_TRUE(!half || !half->Pict);
    EXPECT_FALSE(PictureOpen(Item("cut in half.png")));
    // The general decoder must refuse the half file as well, not just the PNG reader and the
    // opener.
    EXPECT_FALSE(CIImageMBS(Item("cut in half.png")).RenderPicture(0, 0, false));
}

TEST_F(ImageDecodersTest, GifAndBmpDecodeThroughTheGeneralDecoderAndTheFrameworkOpener)
{
    const QRgb palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<int> indexes;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            indexes.push_back((x / 2 + y) % 4);
    WriteGif(Path("pic.gif"), 8, 6, palette, indexes);
    ASSERT_TRUE(BlockImage(48, 32).save(Path("pic.bmp"), "BMP"));

    for (const QString name : {"pic.gif", "pic.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        // The JPEG, TIFF and PNG readers must each refuse a format that is not theirs.
        EXPECT_FALSE(OpenAsJPEGMBS(Item(name), true));
        EXPECT_FALSE(OpenAsTiffMBS(Item(name), false));
        EXPECT_FALSE(OpenAsPNGMBS(Item(name), 0.0f, false));
        // The general decoder and the framework opener are both expected to give RGB32.
        for (PicturePtr picture : {CIImageMBS(Item(name)).RenderPicture(0, 0, false), PictureOpen(Item(name))}) {
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->Image().format(), QImage::Format_RGB32);
            if (name.endsWith("gif")) {
                for (int i = 0; i < int(indexes.size()); ++i)
                    ASSERT_EQ(test::PixelAt(*picture, i % 8, i / 8), palette[indexes[i]]) << i;
                EXPECT_EQ(HorizontalResolution(picture), 72);
            } else {
                EXPECT_TRUE(test::ImagesMatch(BlockImage(48, 32), picture->Image()));
            }
        }
    }
    // With a size asked for, the 48-wide BMP comes out 24 wide.
    EXPECT_EQ(CIImageMBS(Item("pic.bmp")).RenderPicture(24, 16)->Width(), 24);
}

// A BMP or GIF is decoded from a file cut short as far as it holds the picture; the decoder says
// so only when data the header promises is missing.
TEST_F(ImageDecodersTest, ABmpOrGifCutShortIsToldDamaged)
{
    const QRgb palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<int> indexes(33 * 20);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<int>((i / 3 + i / 33) % 4);
    WriteGif(Path("pic.gif"), 33, 20, palette, indexes);
    const QByteArray gif = ReadAll(Path("pic.gif"));
    // A second picture after the first (an animation): only the first is decoded.
    QByteArray animation = gif.left(gif.size() - 1) + gif.mid(gif.indexOf('\x2C')).chopped(1) + ';';
    // At RGB888, each 33-pixel row is 99 bytes, padded to 100.
    ASSERT_TRUE(BlockImage(33, 20).convertToFormat(QImage::Format_RGB888).save(Path("pic.bmp"), "BMP"));
    const QByteArray bmp = ReadAll(Path("pic.bmp"));
    const QByteArray rle8 = RleBmp(33, 20);
    const QByteArray rle4 = RleBmp(33, 20, true);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool damaged;
    };
    // For the rle8 half cut, 14 + 40 + 1024 bytes are the file header, the info header and a
    // 256-entry palette; half of the rest is removed. The RLE cases that chop 2 bytes drop the
    // end-of-bitmap code. Even when damaged, every case must still give the full 33 x 20.
    const QList<Case> cases = {
        {"whole.gif", gif, false},
        {"without its trailer.gif", gif.chopped(1), false},
        {"cut in its picture.gif", gif.left(gif.size() * 2 / 3), true},
        {"cut in its second picture.gif", animation.chopped(20), false},
        {"whole.bmp", bmp, false},
        // 33 pixels of 3 bytes a row: the last row's one byte of padding is left out by some writers.
        {"without its last padding.bmp", bmp.chopped(1), false},
        {"missing a pixel.bmp", bmp.chopped(4), true},
        {"cut in half.bmp", bmp.left(bmp.size() / 2), true},
        {"rle8.bmp", rle8, false},
        {"rle8 without its end code.bmp", rle8.chopped(2), true},
        {"rle8 cut in half.bmp", rle8.left(rle8.size() - (rle8.size() - 14 - 40 - 1024) / 2), true},
        {"rle4.bmp", rle4, false},
        {"rle4 without its end code.bmp", rle4.chopped(2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path(c.name), c.bytes);
        const PicturePtr picture = CIImageMBS(Item(c.name)).RenderPicture(0, 0, false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(33, 20));
        // LastDecodeDamage is read straight after each decode and must be empty unless the data
        // the header promises is missing.
        EXPECT_EQ(LastDecodeDamage(),
                  c.damaged ? QStringLiteral("the file ends before its picture data does") : QString());
    }
}

TEST_F(ImageDecodersTest, CameraRawDecodesThroughLibRawOnly)
{
    // The two sample values make one half bright and the other dark; the check below expects the
    // left half brighter.
    WriteLinearDng(Path("photo.dng"), 64, 48, 0xC000, 0x0800);
    PicturePtr developed = CIImageMBS(Item("photo.dng")).RenderPicture(0, 0, false);
    // Skips rather than fails, since the result depends on the installed LibRaw.
    if (!developed)
        GTEST_SKIP() << "LibRaw on this machine does not open the linear DNG made by the test";
    EXPECT_EQ(developed->Width(), 64);
    EXPECT_EQ(developed->Height(), 48);
    // Developed colours differ from the stored samples; the bright half stays the brighter one.
    EXPECT_GT(qGray(developed->Image().pixel(8, 24)), qGray(developed->Image().pixel(56, 24)) + 40);

    // Only the general decoder develops raw files; the opener and the JPEG and TIFF readers give
    // no picture.
    EXPECT_FALSE(PictureOpen(Item("photo.dng")));
    EXPECT_FALSE(OpenAsJPEGMBS(Item("photo.dng"), true));
    TiffPictureMBSPtr tiff = OpenAsTiffMBS(Item("photo.dng"), false);
    EXPECT_TRUE(!tiff || !tiff->Pict);
}

TEST_F(ImageDecodersTest, FrameworkOpenerReadsPngTiffAndJpeg)
{
    ASSERT_TRUE(SaveAsJPEGMBS(Item("a.jpg"), BlockPicture(32, 32), 90));
    ASSERT_TRUE(BlockImage(32, 32).save(Path("a.png"), "PNG"));
    TiffCase tiffCase = SixteenBitTiff();
    WriteTiff(Path("a.tif"), tiffCase);
    for (const QString name : {"a.jpg", "a.png", "a.tif"}) {
        SCOPED_TRACE(name.toStdString());
        PicturePtr picture = PictureOpen(Item(name));
        ASSERT_TRUE(picture);
        EXPECT_GT(picture->Width(), 0);
    }
}

TEST_F(ImageDecodersTest, EveryReaderGivesNothingForWhatIsNoReadablePicture)
{
    // missing.jpg is never created, and the header files stop right after their signatures.
    WriteAll(Path("empty.jpg"), {});
    WriteAll(Path("text.png"), "just some text, not a picture\n");
    WriteAll(Path("header.jpg"), QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    WriteAll(Path("header.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    WriteAll(Path("header.tif"), QByteArray("II*\0\x08\0\0\0\xff\xff", 10));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    // Opening a FIFO for reading waits for a writer, so a reader that opens it would hang the
    // test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.jpg")).constData(), 0600), 0);   // would block a reader

    // Each reader is wrapped as "gave a picture"; for TIFF and PNG, an object without Pict counts
    // as nothing.
    const std::vector<std::pair<const char*, std::function<bool(const FolderItemPtr&)>>> readers = {
        {"OpenAsJPEGMBS", [](const FolderItemPtr& f) { return bool(OpenAsJPEGMBS(f, true)); }},
        {"OpenAsTiffMBS",
         [](const FolderItemPtr& f) {
             auto t = OpenAsTiffMBS(f, false);
             return t && t->Pict;
         }},
        {"OpenAsPNGMBS",
         [](const FolderItemPtr& f) {
             auto p = OpenAsPNGMBS(f, 0.0f, false);
             return p && p->Pict;
         }},
        {"CIImageMBS", [](const FolderItemPtr& f) { return bool(CIImageMBS(f).RenderPicture(0, 0, false)); }},
        {"PictureOpen", [](const FolderItemPtr& f) { return bool(PictureOpen(f)); }},
    };
    for (const auto& [name, read] : readers) {
        for (const QString file : {"missing.jpg", "empty.jpg", "text.png", "header.jpg", "header.png", "header.tif",
                                   "folder.jpg", "pipe.jpg"}) {
            SCOPED_TRACE(std::string(name) + " " + file.toStdString());
            EXPECT_FALSE(read(Item(file)));
        }
        SCOPED_TRACE(name);
        // A null item must be refused by every reader, too.
        EXPECT_FALSE(read(nullptr));
    }
}

TEST_F(ImageDecodersTest, FiftyMegapixelPictureDecodesThroughQtsReaders)
{
    // Beyond Qt's default allocation limit of 128 MB. A PNG is the kit's own reader's; a BMP (of one
    // colour, four bits a pixel) is Qt's.
    QImage big(8660, 5780, QImage::Format_RGB32);
    // 8660 * 5780 is 50,054,800 pixels; at 4 bytes each that is about 200 MB, more than Qt's
    // default 128 MB.
    big.fill(0xFF336699);
    ASSERT_TRUE(big.save(Path("big.png"), "PNG"));
    big = QImage(8660, 5780, QImage::Format_Indexed8);
    big.setColorTable({0xFF336699});
    big.fill(0);
    ASSERT_TRUE(big.save(Path("big.bmp"), "BMP"));
    // Frees the source before decoding, so only the decoded copy is held.
    big = QImage();
    for (const QString name : {"big.png", "big.bmp"}) {
        SCOPED_TRACE(name.toStdString());
        PicturePtr picture = PictureOpen(Item(name));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 8660);
        // The fill colour 0xFF336699 without its alpha byte, checked far into the picture.
        EXPECT_EQ(test::PixelAt(*picture, 8000, 5000), 0x336699u);
    }
}
