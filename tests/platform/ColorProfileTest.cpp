// Colour profiles read from JPEG, TIFF and PNG files and embedded into written JPEGs; the file
// comment; the kit's icons.
#include "common/CodecFixtures.h"
#include "common/TestSupport.h"

#include "platform/files/FileComment.h"
#include "platform/forms/Icons.h"
#include "platform/imaging/ImageCodecs.h"

#include <QCoreApplication>
#include <cstdio>
#include <sys/xattr.h>

#include <jpeglib.h>

using namespace fixtures;

namespace {

class ColorProfileTest : public CodecTest {
public:
    // A plain exported JPEG of the block picture.
    FolderItemPtr Exported(const QString& name)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(SaveAsJPEGMBS(Item(name), BlockPicture(48, 32), 90));
        return Item(name);
    }
    // The profile bytes as exiftool extracts them.
    QByteArray ToolProfile(const QString& name) { return ExifTool({"-b", "-ICC_Profile", Path(name)}); }
};

} // namespace

TEST_F(ColorProfileTest, ProfilesAreFoundInJpegTiffAndPng)
{
    const QByteArray srgb = SrgbProfile();
    ASSERT_TRUE(ColorSyncProfileMBS::FromData(srgb));
    // The arguments are source, destination, whether to replace an earlier profile, and the
    // profile; here the exported file is both source and destination.
    ASSERT_TRUE(ColorSyncEmbedImageMBS(Exported("p.jpg"), Item("p.jpg"), true, ColorSyncProfileMBS::FromData(srgb)));
    TiffCase tiff;
    tiff.width = 2;
    tiff.height = 2;
    // 2 × 2 pixels with 3 samples each gives 12 samples, all set to 128.
    tiff.samples.assign(12, 128);
    tiff.icc = srgb;
    WriteTiff(Path("p.tif"), tiff);
    WritePng(Path("p.png"), 1, 1, {1, 2, 3, 255}, 0, srgb);
    // Stray bytes after the start-of-image marker, which the decoder passes over.
    WriteAll(Path("strays.jpg"), ReadAll(Path("p.jpg")).insert(2, "junkjunk"));
    ASSERT_TRUE(OpenAsJPEGMBS(Item("strays.jpg"), false));

    for (const QString name : {"p.jpg", "p.tif", "p.png", "strays.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        // 3 is the result for a readable picture that holds a readable profile; the next test
        // shows 1 for a readable picture without one and 0 for anything else.
        EXPECT_EQ(ColorSyncValidImageMBS(Item(name)), 3);
        ColorSyncProfileMBSPtr profile = ColorSyncGetImageProfileMBS(Item(name), 1);
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->Data(), srgb);
        EXPECT_TRUE(profile->IsRGB());
        // Only index 1 holds a profile, so asking for a second one gives null.
        EXPECT_FALSE(ColorSyncGetImageProfileMBS(Item(name), 2));
    }
}

TEST_F(ColorProfileTest, ValidImageTellsReadableFilesWithoutProfileAndOthers)
{
    Exported("plain.jpg");
    WritePng(Path("plain.png"), 1, 1, {1, 2, 3, 255});
    ASSERT_TRUE(BlockImage(16, 16).save(Path("plain.bmp"), "BMP"));
    WriteAll(Path("text.jpg"), "not a picture");
    // A profile block that lcms2 cannot read does not count.
    WritePng(Path("badprofile.png"), 1, 1, {1, 2, 3, 255});

    // Readable pictures with no profile give 1; a text file named .jpg and a file that does not
    // exist both give 0, and none of the five gives a profile.
    const std::pair<const char*, int> cases[] = {{"plain.jpg", 1}, {"plain.png", 1}, {"plain.bmp", 1},
                                                 {"text.jpg", 0},  {"missing.jpg", 0}};
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ColorSyncValidImageMBS(Item(name)), expected);
        EXPECT_FALSE(ColorSyncGetImageProfileMBS(Item(name), 1));
    }
    // A null item gives 0 rather than failing.
    EXPECT_EQ(ColorSyncValidImageMBS(nullptr), 0);
    // Neither 500 arbitrary bytes nor empty data are taken as a profile.
    EXPECT_FALSE(ColorSyncProfileMBS::FromData(QByteArray(500, 'x')));
    EXPECT_FALSE(ColorSyncProfileMBS::FromData({}));
}

// The profile a file holds, read once as the marking flow reads it: the profile where it reads,
// whatever pixels it is for; why not where the file holds one in its place that lcms2 refuses, or
// whose parts libjpeg does not join; nothing for a file without one, or no picture at all.
TEST_F(ColorProfileTest, OneReadGivesTheProfileOrWhyItCouldNotBeRead)
{
    const QByteArray srgb = SrgbProfile();
    const QByteArray grey = GrayProfile();
    WriteColourProfilePhotos(dir.path(), 8, 8);
    WriteAll(Path("text.jpg"), "not a picture");

    // An empty profile means none is expected; an empty reason means no reason is expected.
    const struct {
        const char* name;
        QByteArray profile;
        const char* unreadable;
    } cases[] = {
        {"rgb.jpg", srgb, ""},
        {"grey.jpg", grey, ""},
        {"cmyk.jpg", CmykProfile(), ""},
        {"grey.tif", grey, ""},
        {"grey.png", grey, ""},
        {"garbled.jpg", {}, "it could not be read"},
        {"numbered.jpg", {}, "it could not be read"},
        {"garbled.tif", {}, "it could not be read"},
        {"none.jpg", {}, ""},
        {"text.jpg", {}, ""},
        {"missing.jpg", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single call returns both the profile and the reason it could not be read, and the two
        // are checked separately.
        const ImageColorProfile read = ReadImageColorProfile(Item(c.name));
        EXPECT_EQ(read.profile ? read.profile->Data() : QByteArray(), c.profile);
        EXPECT_EQ(read.unreadable.toStdString(), c.unreadable);
        // What the two calls it stands for tell.
        const ColorSyncProfileMBSPtr got = ColorSyncGetImageProfileMBS(Item(c.name));
        EXPECT_EQ(got ? got->Data() : QByteArray(), c.profile);
    }
}

TEST_F(ColorProfileTest, EmbeddedProfileIsByteIdenticalAndThePictureUntouched)
{
    const QByteArray srgb = SrgbProfile();
    FolderItemPtr out = Exported("out.jpg");
    // The picture is decoded before embedding, so the pixels after embedding can be compared with
    // it.
    const QImage before = OpenAsJPEGMBS(out, false)->Image();
    const QByteArray beforeBytes = ReadAll(Path("out.jpg"));
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, out, true, ColorSyncProfileMBS::FromData(srgb)));

    EXPECT_EQ(ToolProfile("out.jpg"), srgb);
    // The file grows by the profile plus 18 bytes of segment overhead: 2 for the APP2 marker, 2
    // for the length, 12 for "ICC_PROFILE" and its terminating zero, 1 for the sequence number and
    // 1 for the segment count.
    EXPECT_EQ(ReadAll(Path("out.jpg")).size(), beforeBytes.size() + srgb.size() + 18);
    PicturePtr after = OpenAsJPEGMBS(out, false);
    ASSERT_TRUE(after);
    EXPECT_TRUE(test::ImagesMatch(before, after->Image()));
    // The JFIF header stays first, with its density.
    EXPECT_EQ(ReadAll(Path("out.jpg")).mid(6, 4), QByteArray("JFIF"));
    EXPECT_EQ(HorizontalResolution(after), 72);
}

TEST_F(ColorProfileTest, ProfileLargerThanOneSegmentIsSplitAndReadBackWhole)
{
    const QByteArray large = LargeRgbProfile();
    // A JPEG segment can hold at most 65535 bytes including its 2-byte length; taking away those 2
    // bytes and the 14-byte ICC header leaves 65519 bytes of profile, so a larger profile needs
    // two segments.
    ASSERT_GT(large.size(), 65519);
    ColorSyncProfileMBSPtr profile = ColorSyncProfileMBS::FromData(large);
    ASSERT_TRUE(profile);
    FolderItemPtr out = Exported("large.jpg");
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, out, true, profile));
    // Two "ICC_PROFILE" headers means the profile was split across two segments, and both exiftool
    // and the code's own reader join them back into the whole profile.
    EXPECT_EQ(ReadAll(Path("large.jpg")).count("ICC_PROFILE"), 2);
    EXPECT_EQ(ToolProfile("large.jpg"), large);
    ColorSyncProfileMBSPtr back = ColorSyncGetImageProfileMBS(out, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Data(), large);
    EXPECT_EQ(back->Name(), QString("Large test RGB"));
}

TEST_F(ColorProfileTest, ReplaceDecidesWhetherAnEarlierProfileStays)
{
    ColorSyncProfileMBSPtr srgb = ColorSyncProfileMBS::FromData(SrgbProfile());
    ColorSyncProfileMBSPtr large = ColorSyncProfileMBS::FromData(LargeRgbProfile());
    FolderItemPtr out = Exported("twice.jpg");
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, out, true, large));
    // With replace set, the two segments of the large profile are removed and the single sRGB
    // segment takes their place.
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, out, true, srgb));
    EXPECT_EQ(ReadAll(Path("twice.jpg")).count("ICC_PROFILE"), 1);
    EXPECT_EQ(ColorSyncGetImageProfileMBS(out)->Data(), srgb->Data());

    // With replace unset and a profile already present, the call still succeeds but leaves the
    // earlier profile in place.
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, out, false, large));
    EXPECT_EQ(ColorSyncGetImageProfileMBS(out)->Data(), srgb->Data());

    // Into another file: the source stays as it was.
    const QByteArray source = ReadAll(Path("twice.jpg"));
    // When the destination differs from the source, only the destination is written.
    ASSERT_TRUE(ColorSyncEmbedImageMBS(out, Item("copy.jpg"), true, large));
    EXPECT_EQ(ReadAll(Path("twice.jpg")), source);
    EXPECT_EQ(ColorSyncGetImageProfileMBS(Item("copy.jpg"))->Data(), large->Data());
}

TEST_F(ColorProfileTest, OnlyAnRgbProfileIsEmbedded)
{
    FolderItemPtr out = Exported("rgb.jpg");
    const QByteArray before = ReadAll(Path("rgb.jpg"));
    const std::pair<QByteArray, const char*> profiles[] = {
        {CmykProfile(), "it is a profile for CMYK pixels, the output's are RGB"},
        {GrayProfile(), "it is a profile for grey pixels, the output's are RGB"},
    };
    for (const auto& [data, why] : profiles) {
        SCOPED_TRACE(why);
        ColorSyncProfileMBSPtr profile = ColorSyncProfileMBS::FromData(data);
        ASSERT_TRUE(profile);
        EXPECT_FALSE(profile->IsRGB());
        // A non-RGB profile is refused for an RGB JPEG and the file stays byte for byte as it was.
        EXPECT_FALSE(ColorSyncEmbedImageMBS(out, out, true, profile));
        EXPECT_EQ(ReadAll(Path("rgb.jpg")), before);
        QString told;
        // The in-memory form returns empty bytes on refusal and writes the reason into told.
        EXPECT_TRUE(ColorSyncEmbedInJpeg(before, true, profile, &told).isEmpty());
        EXPECT_EQ(told.toStdString(), why);
    }
    // The colour space is reported by the four-character names "CMYK" and "GRAY".
    EXPECT_EQ(ColorSyncProfileMBS::FromData(CmykProfile())->ColorSpace(), QString("CMYK"));
    EXPECT_EQ(ColorSyncProfileMBS::FromData(GrayProfile())->ColorSpace(), QString("GRAY"));
}

TEST_F(ColorProfileTest, EmbedIntoWhatIsNoJpegFailsAndChangesNothing)
{
    ColorSyncProfileMBSPtr srgb = ColorSyncProfileMBS::FromData(SrgbProfile());
    WritePng(Path("p.png"), 1, 1, {1, 2, 3, 255});
    const QByteArray png = ReadAll(Path("p.png"));
    // A PNG is not embedded into and its bytes stay the same.
    EXPECT_FALSE(ColorSyncEmbedImageMBS(Item("p.png"), Item("p.png"), true, srgb));
    EXPECT_EQ(ReadAll(Path("p.png")), png);
    // A JPEG cut off inside its headers.
    WriteAll(Path("cut.jpg"), ReadAll(Exported("whole.jpg")->AbsolutePath()).left(30));
    EXPECT_FALSE(ColorSyncEmbedImageMBS(Item("cut.jpg"), Item("cut.jpg"), true, srgb));
    EXPECT_FALSE(ColorSyncEmbedImageMBS(Item("missing.jpg"), Item("missing.jpg"), true, srgb));
    // A failed embed into a file that does not exist does not create it.
    EXPECT_FALSE(QFile::exists(Path("missing.jpg")));
    // A null profile also fails.
    EXPECT_FALSE(ColorSyncEmbedImageMBS(Item("whole.jpg"), Item("whole.jpg"), true, nullptr));
}

TEST_F(ColorProfileTest, FileCommentIsTheDesktopCommentAttribute)
{
    Exported("c.jpg");
    // A file that has never had a comment reads back as an empty string.
    EXPECT_EQ(CommentMBS(Item("c.jpg")), QString());
    // Non-ASCII characters and a newline must survive the round trip through the attribute.
    const QString comment = QString::fromUtf8("Marked by Inkvane – © 2024\nsecond line");
    ASSERT_TRUE(SetCommentMBS(Item("c.jpg"), comment));
    EXPECT_EQ(CommentMBS(Item("c.jpg")), comment);
    // File managers read the attribute by this name.
    char value[256] = {};
    // getxattr returns the value's length and adds no terminating zero, so n is passed explicitly
    // to fromUtf8.
    const ssize_t n = ::getxattr(QFile::encodeName(Path("c.jpg")).constData(), "user.xdg.comment", value, sizeof value);
    EXPECT_EQ(QString::fromUtf8(value, static_cast<int>(n)), comment);

    // Longer than a first guess of the size; ext4 keeps values up to one block.
    const QString longer(2000, QChar('k'));
    ASSERT_TRUE(SetCommentMBS(Item("c.jpg"), longer));
    EXPECT_EQ(CommentMBS(Item("c.jpg")), longer);

    // Setting an empty comment removes it, so it reads back as empty.
    ASSERT_TRUE(SetCommentMBS(Item("c.jpg"), QString()));
    EXPECT_EQ(CommentMBS(Item("c.jpg")), QString());
    EXPECT_TRUE(SetCommentMBS(Item("c.jpg"), QString()));   // removing what is not there is fine

    // A missing file and a null item both fail, and reading the comment of a null item gives an
    // empty string.
    EXPECT_FALSE(SetCommentMBS(Item("missing.jpg"), "x"));
    EXPECT_FALSE(SetCommentMBS(nullptr, "x"));
    EXPECT_EQ(CommentMBS(nullptr), QString());
}

TEST_F(ColorProfileTest, IconsOfUnknownCodesAreNotValidAndDrawNothing)
{
    IconMBS unknown("abcd", "efgh");
    EXPECT_FALSE(unknown.Valid());
    auto canvas = test::SolidPicture(64, 64, 0x123456);
    unknown.DrawIcon(canvas->Graphics(), 0, 0, 64, 64);
    // The canvas keeps its fill colour at the centre, showing that drawing an invalid icon paints
    // nothing.
    EXPECT_EQ(test::PixelAt(*canvas, 32, 32), 0x123456u);

    // The item returned is the running executable.
    FolderItemPtr self = ApplicationFileMBS();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->AbsolutePath(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(self->Exists());
}
