// The single-image flow on real camera photos, checked by reading the written files back: quality,
// density, colour profile, EXIF through exiftool, dates, comment, thumbnail and pixels.
#include "FlowsTestSupport.h"
#include "common/SmallDisk.h"

#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "platform/files/FileComment.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QFileInfo>
#include <tiffio.h>

#include <jpeglib.h>

namespace {

using namespace flows;

// Tells the red of the test watermark apart from photo pixels: red above 200, green and blue below
// 70. For example qRgb(255, 0, 0) passes, while (255, 80, 0) fails on its green.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }

// Each test starts from the shared watermark setup, with empty out and photos folders under the
// test's path.
class FlowsMarkImg : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        // ASSERT in SetUp is fatal, and gtest then skips the test body, so no test runs without
        // somewhere to write.
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(QDir().mkpath(Path("photos")));
    }
};

// One run with every option on: a low quality that gets raised, dates, a comment and a thumbnail.
// Then the globals the flow borrows must come back as they were.
TEST_F(FlowsMarkImg, CanonPhotoGetsEverythingTheSetupAsksFor)
{
    const QString source = CopyCorpus("Canon_40D.jpg", "photos/Canon_40D.jpg");
    // Must equal the text set in nonvisual_modified below, parsed as local time, since
    // QFileInfo::lastModified reports local time.
    const QDateTime modified(QDate(2021, 3, 4), QTime(5, 6, 7));
    // Holds non-ASCII letters, a dash and escaped quotes, so the comment's round trip is checked
    // beyond plain ASCII.
    const QString comment = QStringLiteral("Für die Ausstellung – \"Frühling\"");
    // Below 25: the flow replaces it with 85, in the file and in Prefs alike, as the next test
    // traces case by case.
    Prefs::ImageQuality = 10;
    WaterVars::nonvisual_modifiedbox = true;
    WaterVars::nonvisual_modified = QStringLiteral("2021-03-04 05:06:07");
    WaterVars::nonvisual_createdbox = true;
    WaterVars::nonvisual_created = QStringLiteral("2020-01-01 00:00:00");
    WaterVars::nonvisual_commentbox = true;
    WaterVars::nonvisual_comment = comment;
    WaterVars::IKVThumbs = true;
    // Taken before the run so the check afterwards shows the call hands the template text back
    // unchanged.
    const QString template1 = WaterVars::W1Text;

    WaterVars::MarkImg(FolderItem::Make(source), Item("out/marked.jpg"), false);

    const QString out = Path("out/marked.jpg");
    EXPECT_EQ(m_messages.Messages(), QStringList());
    ASSERT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(Prefs::ImageQuality, 85);
    // The encoded file itself carries quality 85, not just the preference.
    EXPECT_EQ(EstimatedJpegQuality(out), 85);
    // JFIF unit 1 is dots per inch. 72 is what is written when the source's resolution is not
    // asked for.
    const Density density = JfifDensity(out);
    EXPECT_EQ(density.unit, 1);
    EXPECT_EQ(density.x, 72);
    EXPECT_EQ(density.y, 72);

    // The profile is compared byte for byte, so a rebuilt or trimmed profile fails.
    const QByteArray sourceProfile = IccProfile(source);
    ASSERT_FALSE(sourceProfile.isEmpty());
    EXPECT_EQ(IccProfile(out), sourceProfile);
    for (const char* tag : {"Make", "Model", "DateTimeOriginal", "Orientation"}) {
        SCOPED_TRACE(tag);
        // Each tag must exist in the source, so an empty-equals-empty comparison cannot hide a
        // lost tag.
        EXPECT_FALSE(ExifTag(source, tag).isEmpty());
        EXPECT_EQ(ExifTag(out, tag), ExifTag(source, tag));
    }
    EXPECT_EQ(CommentMBS(FolderItem::Make(out)), comment);
    EXPECT_EQ(QFileInfo(out).lastModified(), modified);

    const QString thumb = Path("out/thumbnails/t_marked.jpg");
    ASSERT_TRUE(QFileInfo::exists(thumb));
    // The thumbnail goes through the same quality guard as the main output.
    EXPECT_EQ(EstimatedJpegQuality(thumb), 85);

    // Stamped: the strip along the top, the photo itself below it.
    const QImage written = Decoded(out);
    const QImage original = Decoded(source);
    // Pixel (50, 2) lies in the strip along the top. It is red in the output and not in the
    // source, so the red comes from the mark.
    ASSERT_EQ(written.size(), QSize(100, 68));
    EXPECT_TRUE(IsRed(written.pixel(50, 2)));
    EXPECT_FALSE(IsRed(original.pixel(50, 2)));

    // The rotation comes back to 0 and p1 is released. m_launched shows the output was opened once
    // for preview.
    EXPECT_EQ(WaterVars::W1Text, template1);
    EXPECT_EQ(WaterVars::WRotation, 0);
    EXPECT_EQ(WaterVars::p1, nullptr);
    EXPECT_EQ(m_launched, QStringList{out});
}

// Every asked value under 25 becomes 85, and 25 itself stays. For example, 24 is written as 85,
// while 25 is written as 25. Each case overwrites out/q.jpg.
TEST_F(FlowsMarkImg, QualityBelow25BecomesTheDefault)
{
    const QString source = CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    const struct {
        int asked, written;
    } cases[] = {{0, 85}, {10, 85}, {24, 85}, {25, 25}, {60, 60}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        Prefs::ImageQuality = c.asked;
        WaterVars::MarkImg(FolderItem::Make(source), Item("out/q.jpg"), false);
        EXPECT_EQ(EstimatedJpegQuality(Path("out/q.jpg")), c.written);
        // The raised value is stored back into Prefs, so it holds for later calls too.
        EXPECT_EQ(Prefs::ImageQuality, c.written);
    }
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkImg, ResolutionIsTheSourcesOnlyWhenAsked)
{
    const QString source = CopyCorpus("gps/DSCN0010.jpg", "photos/gps.jpg");   // 300 dpi
    // With the metadata copy on, the source's resolution tags must not come along with the rest.
    for (const bool copyMetadata : {false, true})
        for (const bool original : {false, true}) {
            SCOPED_TRACE(testing::Message() << "copy " << copyMetadata << " original " << original);
            // Both flags are crossed: the expected density depends only on OrginalDPI, never on
            // whether metadata is copied.
            WaterVars::DoNotCopyMetadata = !copyMetadata;
            Prefs::OrginalDPI = original;
            WaterVars::MarkImg(FolderItem::Make(source), Item("out/dpi.jpg"), false);
            const Density density = JfifDensity(Path("out/dpi.jpg"));
            // 300 is this source's own density. 72 is the value written otherwise.
            const int expected = original ? 300 : 72;
            EXPECT_EQ(density.unit, 1);
            EXPECT_EQ(density.x, expected);
            EXPECT_EQ(density.y, expected);
            // The flow records the density it wrote into Prefs, in both axes.
            EXPECT_EQ(Prefs::OrginalDPIHorz, expected);
            EXPECT_EQ(Prefs::OrginalDPIVert, expected);
        }
    // A source without a profile gets none.
    EXPECT_TRUE(IccProfile(Path("out/dpi.jpg")).isEmpty());
}

// Stray bytes after a JPEG's start-of-image marker, which the decoder passes over as it reads the
// picture (telling that it is damaged): the colour profile is read as the picture is, and carried.
TEST_F(FlowsMarkImg, StrayBytesAfterTheStartOfAJpegKeepItsColourProfile)
{
    // Kept intact as the reference for the profile that the damaged copy must still yield.
    const QString photo = CopyCorpus("Canon_40D.jpg", "photo.jpg");
    const QString source = Path("photos/strays.jpg");
    // The eight bytes go right after the two-byte start-of-image marker, before the next marker.
    // That matches the "8 extraneous bytes" the decoder reports.
    WriteAll(source, ReadAll(photo).insert(2, "junkjunk"));
    QStringList notes;
    // The lambda holds a reference to the local list, so the previous sink is put back right after
    // the call, before the list goes out of scope.
    const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/strays.jpg"), false);
    SetNoteSink(previous);
    // Damage is reported as a note, not as an error message, and the picture is still written.
    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(notes.join(" | ").toStdString(), "the picture is damaged, marked as far as it could be read: "
                                                   + source.toStdString()
                                                   + ": Corrupt JPEG data: 8 extraneous bytes before marker 0xe0");
    ASSERT_FALSE(IccProfile(photo).isEmpty());
    // Equal to the intact photo's profile: the stray bytes do not stop the profile from being
    // read.
    EXPECT_EQ(IccProfile(Path("out/strays.jpg")), IccProfile(photo));
}

// A source's colour profile goes into the output with the pixels, whether or not the metadata are
// copied; else the output is written without it and told of, with why: a profile for pixels other
// than the output's RGB (a grey or CMYK photo's), or one that does not read as a profile (lcms2
// refuses it; its parts are numbered as libjpeg will not join them). A photo that holds no profile,
// a camera raw file among them, is told nothing.
TEST_F(FlowsMarkImg, AColourProfileIsCarriedOrToldLeftOut)
{
    // Only rgb.jpg expects a profile in its output, and that profile is exactly this one.
    const QByteArray srgb = fixtures::SrgbProfile();
    fixtures::WriteColourProfilePhotos(Path("photos"), 64, 48);
    // A raw file holding no profile, which must pass without any note.
    fixtures::WriteLinearDng(Path("photos/raw.dng"), 64, 48, 20000, 20000);

    const struct {
        const char* photo;
        QByteArray carried;
        // The test is on its first character. An empty string means the notes must stay empty.
        const char* why;   // empty: nothing told
    } cases[] = {
        {"rgb.jpg", srgb, ""},
        {"grey.jpg", {}, "it is a profile for grey pixels, the output's are RGB"},
        {"cmyk.jpg", {}, "it is a profile for CMYK pixels, the output's are RGB"},
        {"garbled.jpg", {}, "it could not be read"},
        {"numbered.jpg", {}, "it could not be read"},
        {"grey.tif", {}, "it is a profile for grey pixels, the output's are RGB"},
        {"grey.png", {}, "it is a profile for grey pixels, the output's are RGB"},
        {"none.jpg", {}, ""},
        {"raw.dng", {}, ""},
    };
    // Both modes expect the same results: the profile travels with the pixels, whatever the
    // metadata setting.
    for (const bool copyMetadata : {true, false}) {
        WaterVars::DoNotCopyMetadata = !copyMetadata;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.photo << (copyMetadata ? "" : ", no metadata copied"));
            // completeBaseName drops only the last extension, so grey.jpg, grey.tif and grey.png
            // all write out/grey.jpg. Each case is checked right after its own write, before the
            // next one overwrites it.
            const QString output = Path("out/" + QFileInfo(c.photo).completeBaseName() + ".jpg");
            QStringList notes;
            const MessageSink previous = SetNoteSink([&](const QString& text) { notes << MessageLine(text); });
            WaterVars::MarkImg(Item(QString("photos/") + c.photo), FolderItem::Make(output), false);
            SetNoteSink(previous);
            EXPECT_EQ(m_messages.Messages(), QStringList());
            ASSERT_TRUE(QFileInfo::exists(output));
            // Built from the output path and the reason. For cmyk.jpg that reads "the colour
            // profile was left out: …/out/cmyk.jpg: it is a profile for CMYK pixels, the output's
            // are RGB".
            const QString told = *c.why ? "the colour profile was left out: " + output + ": " + c.why : QString();
            EXPECT_EQ(notes.join(" | ").toStdString(), told.toStdString());
            EXPECT_EQ(IccProfile(output), c.carried);
        }
    }
}

// landscape_6.jpg is stored 450 wide and 600 high and stands upright turned a quarter clockwise.
TEST_F(FlowsMarkImg, PortraitIsStampedUprightAndWrittenAsStoredWithItsMetadata)
{
    const QString source = CopyCorpus("orientation/landscape_6.jpg", "photos/p6.jpg");
    for (const bool doNotCopy : {false, true}) {
        SCOPED_TRACE(doNotCopy);
        // With metadata copied, the output keeps the stored pixels and the tag. Without it, the
        // pixels are turned upright and no tag remains.
        WaterVars::DoNotCopyMetadata = doNotCopy;
        // The names differ so the two outputs do not overwrite each other.
        const QString out = Path(doNotCopy ? "out/upright.jpg" : "out/stored.jpg");
        WaterVars::MarkImg(FolderItem::Make(source), FolderItem::Make(out), false);
        const QImage written = Decoded(out);
        if (!doNotCopy) {
            // As stored: the upright top edge is the stored left edge; the orientation tag travels.
            ASSERT_EQ(written.size(), QSize(450, 600));
            // The upright top edge is the stored left column, so the strip shows at x = 2 down the
            // middle of the left side, and not along the stored top.
            EXPECT_TRUE(IsRed(written.pixel(2, 300)));
            EXPECT_FALSE(IsRed(written.pixel(225, 2)));
            EXPECT_EQ(ExifTag(out, "Orientation"), ExifTag(source, "Orientation"));
        } else {
            ASSERT_EQ(written.size(), QSize(600, 450));
            EXPECT_TRUE(IsRed(written.pixel(300, 2)));
            EXPECT_FALSE(IsRed(written.pixel(2, 225)));
            EXPECT_EQ(ExifTag(out, "Orientation"), QString());
        }
        // In either mode the flow leaves its rotation at 0 after marking.
        EXPECT_EQ(WaterVars::WRotation, 0);
    }
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkImg, RotationSetByTheCallerIsUsedAndKept)
{
    const QString source = CopyCorpus("orientation/landscape_1.jpg", "photos/l1.jpg");
    // The caller's value of 2 turns the upright picture upside down before marking.
    WaterVars::WRotation = 2;
    WaterVars::MarkImg(FolderItem::Make(source), Item("out/turned.jpg"), false);
    const QImage written = Decoded(Path("out/turned.jpg"));
    ASSERT_EQ(written.size(), QSize(600, 450));
    // Upright was upside down: its top strip lies along the bottom of the written picture.
    EXPECT_TRUE(IsRed(written.pixel(300, 447)));
    EXPECT_FALSE(IsRed(written.pixel(300, 2)));
    // The flow keeps the caller's rotation rather than resetting it to 0.
    EXPECT_EQ(WaterVars::WRotation, 2);
}

TEST_F(FlowsMarkImg, FilePropertiesOnlyLeavesThePictureAsItWas)
{
    WritePlainJpeg(Path("photos/target.jpg"), 64, 48, 0x3366AA);
    const QString target = Path("photos/target.jpg");
    // The entropy-coded bytes are compared, which is stricter than comparing pixels: any
    // re-encoding would change them.
    const QByteArray scanBefore = ScanData(target);
    const QImage pixelsBefore = Decoded(target);
    ASSERT_FALSE(scanBefore.isEmpty());
    // The target has no Make beforehand, so any Make found afterwards must have come from the
    // source.
    ASSERT_TRUE(ExifTag(target, "Make").isEmpty());

    WaterVars::nonvisual_only = true;
    WaterVars::nonvisual_modifiedbox = true;
    WaterVars::nonvisual_modified = QStringLiteral("2019-12-31 23:59:58");
    WaterVars::nonvisual_commentbox = true;
    WaterVars::nonvisual_comment = QStringLiteral("kept");
    WaterVars::IKVThumbs = true;
    Prefs::ImageQuality = 10;

    // The corpus file is used in place because, with properties only, it is only read.
    WaterVars::MarkImg(FolderItem::Make(test::CorpusPath("Canon_40D.jpg")), FolderItem::Make(target), false);

    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(ScanData(target), scanBefore);
    EXPECT_TRUE(test::ImagesMatch(pixelsBefore, Decoded(target)));
    EXPECT_EQ(ExifTag(target, "Make"), "Canon");
    EXPECT_EQ(ExifTag(target, "Model"), "Canon EOS 40D");
    EXPECT_EQ(CommentMBS(FolderItem::Make(target)), "kept");
    EXPECT_EQ(QFileInfo(target).lastModified(), QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
    // Thumbnails are asked for but none are made, since nothing is drawn.
    EXPECT_FALSE(QFileInfo::exists(Path("photos/thumbnails")));
    // Quality is also left at 10 here, unlike every run that draws.
    EXPECT_EQ(Prefs::ImageQuality, 10);   // no picture work, no quality guard
    EXPECT_EQ(m_launched, QStringList{target});
}

TEST_F(FlowsMarkImg, FilePropertiesOnlyOnTheSourceItselfAsksFirst)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/self.jpg");
    const QByteArray bytesBefore = ReadAll(photo);
    WaterVars::nonvisual_only = true;
    WaterVars::nonvisual_commentbox = true;
    WaterVars::nonvisual_comment = QStringLiteral("mine");
    Prefs::MarkSingleImage = true;

    // Cancel: "User canceled", nothing changed.
    m_dialogs->askAnswers = {1};
    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    EXPECT_EQ(m_messages.Messages(), QStringList{"User canceled"});
    EXPECT_EQ(ReadAll(photo), bytesBefore);
    // After cancelling, no comment was set and no byte changed.
    EXPECT_EQ(CommentMBS(FolderItem::Make(photo)), QString());

    // Save: the metadata copied onto itself, the comment set, the picture untouched.
    m_messages.Clear();
    m_dialogs->askAnswers = {0};
    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    // One question is asked per call: two calls give two questions.
    ASSERT_EQ(m_dialogs->questions.size(), 2u);
    EXPECT_EQ(m_dialogs->questions.back().text, "You have selected to save the same file as the original");
    EXPECT_EQ(m_messages.Messages(), QStringList());
    // Writing the properties onto the source leaves its scan data equal to the pristine corpus
    // copy.
    EXPECT_EQ(ScanData(photo), ScanData(test::CorpusPath("Canon_40D.jpg")));
    EXPECT_EQ(ExifTag(photo, "Model"), "Canon EOS 40D");
    EXPECT_EQ(CommentMBS(FolderItem::Make(photo)), "mine");
}

TEST_F(FlowsMarkImg, WhatStopsACallAndWhatItSays)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    WriteAll(Path("photos/notes.jpg"), "not a picture at all");
    const QString out = Path("out/r.jpg");
    // For each case: arrange changes the reset setup; messages are the expected reports; written
    // says whether `out` exists; editorShown counts the watermark editor being opened.
    const struct Case {
        const char* name;
        std::function<void()> arrange;
        QString source;
        QString destination;
        QStringList messages;
        bool written;
        int editorShown;
    } cases[] = {
        {"no watermark", [] { WaterVars::W1Text.clear(); WaterVars::W2Text.clear(); WaterVars::WiPath.clear(); },
         photo, out, {"Please setup your watermark"}, false, 1},
        {"second line of one blank", [] { WaterVars::W1Text.clear(); WaterVars::W2Text = " "; }, photo, out, {},
         true, 0},
        {"not a picture", [] {}, Path("photos/notes.jpg"), out, {"unable to open picture"}, false, 0},
        {"resize to nothing", [] { WaterVars::IKVScale = true; WaterVars::IKVscaleSize = 0; }, photo, out,
         {"Problems making image in ScaleImg", "Problems watermarking the image P1 = nil for replace"}, false, 0},
        {"output without a parent folder", [] {}, photo, "/", {"Error in MarkImg"}, false, 0},
        // The output is complete with its dates or not written at all.
        {"date the file cannot take",
         [] { WaterVars::nonvisual_modifiedbox = true; WaterVars::nonvisual_modified = "last Tuesday"; }, photo, out,
         {"Error in MarkImg"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup is reset for each case so one case's arrange step cannot leak into the next.
        // Quality 5 is used so every case, failed ones included, must raise it to 85.
        SetUpWatermark();
        WaterVars::W2Text = " ";
        WaterVars::IKVScale = false;
        WaterVars::nonvisual_modifiedbox = false;
        Prefs::ImageQuality = 5;
        m_messages.Clear();
        m_editorShown = 0;
        m_launched.clear();
        // Removed so `written` reflects this case alone. The "/" destination case is also checked
        // against this path.
        QFile::remove(out);
        c.arrange();
        const QString template1 = WaterVars::W1Text;

        WaterVars::MarkImg(FolderItem::Make(c.source), FolderItem::Make(c.destination), false);

        // Every case, failed or not, must leave quality, template, rotation and p1 as a clean run
        // does.
        EXPECT_EQ(m_messages.Messages(), c.messages);
        EXPECT_EQ(QFileInfo::exists(out), c.written);
        // The output is opened for preview only when nothing was reported.
        EXPECT_EQ(m_launched, c.messages.isEmpty() ? QStringList{out} : QStringList());
        EXPECT_EQ(m_editorShown, c.editorShown);
        EXPECT_EQ(Prefs::ImageQuality, 85);
        EXPECT_EQ(WaterVars::W1Text, template1);
        EXPECT_EQ(WaterVars::WRotation, 0);
        EXPECT_EQ(WaterVars::p1, nullptr);
    }
}

// A null destination makes the flow ask where to save.
TEST_F(FlowsMarkImg, SaveDialogAsksWithTheSuggestedName)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/beach.jpg");
    Prefs::renameimage = true;
    Prefs::renameImageBefore = "wm_";
    Prefs::renameimageafter = "_final";
    m_dialogs->fileAnswers = {Path("out/chosen.jpg")};

    // The suggested name is prefix, base name, suffix and ".jpg": "wm_" + "beach" + "_final" +
    // ".jpg".
    WaterVars::MarkImg(FolderItem::Make(photo), nullptr, false);

    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    const Dialogs::FileRequest& request = m_dialogs->fileRequests.front();
    EXPECT_EQ(request.title, "Watermark and save as New JPEG");
    EXPECT_EQ(request.prompt, "Choose where to save the JPEG to");
    EXPECT_EQ(request.defaultName, "wm_beach_final.jpg");
    ASSERT_EQ(request.filters.size(), 1);
    // One filter, built from the MIME type and listing "*.jpg".
    EXPECT_TRUE(request.filters.front().startsWith("image/jpeg (")) << request.filters.front().toStdString();
    EXPECT_TRUE(request.filters.front().contains("*.jpg"));
    EXPECT_TRUE(QFileInfo::exists(Path("out/chosen.jpg")));
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

// No file answer is queued, so the dialog comes back empty and nothing is written.
TEST_F(FlowsMarkImg, CancelledSaveDialogWritesNothingButUsesItsNumber)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/beach.jpg");
    Prefs::renameimage = true;
    Prefs::renameimagenumbering = true;
    Prefs::renameImageBefore = "wm";
    Prefs::renameimagenumber = 7;

    WaterVars::MarkImg(FolderItem::Make(photo), nullptr, false);

    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    // The prefix, a dash and the counter padded to four digits: 7 becomes "-0007".
    EXPECT_EQ(m_dialogs->fileRequests.front().defaultName, "wm-0007.jpg");
    // The counter advances even though the save was cancelled.
    EXPECT_EQ(Prefs::renameimagenumber, 8);
    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // Only the source remains: no output and no temporary file beside it.
    EXPECT_EQ(QDir(Path("photos")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"beach.jpg"});
    EXPECT_EQ(WaterVars::p1, nullptr);
}

// A cancelled same-file call must leave nothing behind that would block the calls after it.
TEST_F(FlowsMarkImg, SameFileCancelledThenTheNextCallMarks)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    const QByteArray before = ReadAll(photo);
    Prefs::MarkSingleImage = true;

    m_dialogs->askAnswers = {1};
    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    EXPECT_EQ(m_messages.Messages(), QStringList{"User canceled"});
    EXPECT_EQ(ReadAll(photo), before);
    EXPECT_EQ(WaterVars::WRotation, 0);

    m_messages.Clear();
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/p.jpg"), false);
    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(Path("out/p.jpg")));

    // "Save" marks over the source itself.
    m_dialogs->askAnswers = {0};
    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    // Saving over the source changes its bytes, stamps the strip, and keeps its camera tags.
    EXPECT_NE(ReadAll(photo), before);
    EXPECT_TRUE(IsRed(Decoded(photo).pixel(50, 2)));
    EXPECT_EQ(ExifTag(photo, "Model"), "Canon EOS 40D");
}

// Names ending in a JPEG extension are kept in any case. Other names, or an existing folder's
// name, get ".jpeg" appended. A "jpg.jfif" before the last extension is mended to ".jpg",
// case-insensitively.
TEST_F(FlowsMarkImg, OutputNamesAfterTheExtensionRuleAndTheJfifMend)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    ASSERT_TRUE(QDir().mkpath(Path("out/folder")));
    WaterVars::nonvisual_commentbox = true;
    WaterVars::nonvisual_comment = QStringLiteral("c");
    const struct {
        const char* destination;
        const char* written;
    } cases[] = {
        {"out/Photo.JPG", "out/Photo.JPG"},
        {"out/Photo.png", "out/Photo.png.jpeg"},
        {"out/folder", "out/folder.jpeg"},   // an existing folder named as the output
        {"out/scanjpg.jfif.jpeg", "out/scan.jpg.jpeg"},
        {"out/ScanJPG.JFIF.jpg", "out/Scan.jpg.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        // The comment is checked under the written name, so the steps that run after the rename
        // must use the new path.
        WaterVars::MarkImg(FolderItem::Make(photo), Item(c.destination), false);
        EXPECT_TRUE(QFileInfo(Path(c.written)).isFile());
        EXPECT_EQ(CommentMBS(Item(c.written)), "c");
    }
    // The unmended name must not be left behind as well.
    EXPECT_FALSE(QFileInfo::exists(Path("out/scanjpg.jfif.jpeg")));
    EXPECT_TRUE(QFileInfo(Path("out/folder")).isDir());
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkImg, JfifMendNeverReplacesAFileStandingUnderTheNewName)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    // A file already occupies the name the mend would produce.
    WriteAll(Path("out/scan.jpg.jpeg"), "an earlier file");
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/scanjpg.jfif.jpeg"), false);
    EXPECT_EQ(ReadAll(Path("out/scan.jpg.jpeg")), "an earlier file");
    // The output is written under the asked name instead, and that name is the one launched.
    EXPECT_EQ(Decoded(Path("out/scanjpg.jfif.jpeg")).size(), QSize(100, 68));
    EXPECT_EQ(m_launched, QStringList{Path("out/scanjpg.jfif.jpeg")});
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkImg, FailedExportIsReportedEvenOverAnOlderFile)
{
    // The disk fills only after the older file is written, so it exists but nothing more fits.
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    // A disk with no room left: the export cannot write.
    const test::SmallDisk disk(Path("out"));
    INKVANE_REQUIRE_MOUNTED(disk);
    const QString older = Path("out/p.jpg");
    WriteAll(older, "older output");
    disk.Fill();
    WaterVars::nonvisual_commentbox = true;
    WaterVars::nonvisual_comment = QStringLiteral("new");
    WaterVars::IKVThumbs = true;

    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(older), false);

    EXPECT_EQ(m_messages.Messages(), QStringList{"Problems watermarking the image"});
    EXPECT_EQ(ReadAll(older), "older output");
    EXPECT_EQ(CommentMBS(FolderItem::Make(older)), QString());
    EXPECT_EQ(m_launched, QStringList());
    // Hidden entries are listed too, so a leftover temporary file or a thumbnails folder would
    // show up. Only the filler and the untouched older file remain.
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"filler", "p.jpg"}));

    // Into a folder that does not exist: the same report, nothing anywhere.
    m_messages.Clear();
    WaterVars::IKVThumbs = false;
    // A missing parent folder gives the same report, and the folder is not created.
    WaterVars::MarkImg(FolderItem::Make(photo), Item("missing/p.jpg"), false);
    EXPECT_EQ(m_messages.Messages(), QStringList{"Problems watermarking the image"});
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
}

TEST_F(FlowsMarkImg, ANameAsLongAsTheSystemAllowsIsWritten)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    // Nothing is made under a longer name beside it, so no temporary name can be too long.
    const QString longName = QString(251, QChar('n')) + ".jpg";
    WriteAll(Path("out/" + longName), "older output");
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/" + longName), false);
    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(Decoded(Path("out/" + longName)).size(), QSize(100, 68));
    EXPECT_EQ(ExifTag(Path("out/" + longName), "Make"), "Canon");
}

TEST_F(FlowsMarkImg, OutputsOfAFolderRunAreCollectedForPreview)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    // During a folder run, outputs are collected for preview instead of being launched.
    Prefs::markingFolder = true;
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/a.jpg"), false);
    ASSERT_EQ(Prefs::folderPreviewItems.size(), 1);
    EXPECT_EQ(Prefs::folderPreviewItems.front()->AbsolutePath(), Path("out/a.jpg"));
    EXPECT_EQ(m_launched, QStringList());

    Prefs::PreviewAfterCreation = false;
    // With preview turned off, this output is not collected and the list stays at one.
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/b.jpg"), false);
    EXPECT_EQ(Prefs::folderPreviewItems.size(), 1);
    EXPECT_EQ(m_launched, QStringList());
}

TEST_F(FlowsMarkImg, CameraRawIsToldByTheLastExtension)
{
    const struct {
        const char* name;
        // Only a name whose last extension the raw developer takes is developed from the sensor
        // data. Any other name falls back to the embedded preview.
        QSize marked;   // 64 x 48 developed from the sensor data, 16 x 12 from the preview
    } cases[] = {
        {"IMG_0001.CR2", {64, 48}},
        {"trip.2012.cr2", {64, 48}},
        {"IMG.0042.NEF", {64, 48}},
        {"IMG_0001.dng", {64, 48}},
        {"DSCF0001.RAF", {64, 48}},
        // Not among the names the linked LibRaw develops.
        {"IMG_0001.x3f", {16, 12}},
        {"IMG_0001.tif", {16, 12}},
        {"IMG_0001", {16, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every name holds the same DNG bytes, so only the name decides how the file is read.
        // "trip.2012.cr2" shows the last extension counts, in lower case too.
        fixtures::WriteLinearDng(Path(QString("photos/") + c.name), 64, 48, 20000, 20000, true);
        WaterVars::MarkImg(Item(QString("photos/") + c.name), Item("out/raw.jpg"), false);
        EXPECT_EQ(Decoded(Path("out/raw.jpg")).size(), c.marked);
        // Removed so an older output cannot satisfy the next case's size check.
        QFile::remove(Path("out/raw.jpg"));
    }
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

// The raw developer stands a sideways photo upright itself; the copied metadata must not tell
// viewers to turn it once more.
TEST_F(FlowsMarkImg, CameraRawStoredSidewaysIsWrittenUprightWithoutAnOrientationTag)
{
    const QString raw = Path("photos/portrait.NEF");
    fixtures::WriteLinearDng(raw, 64, 48, 20000, 20000, true);
    // The tag value 6, which exiftool prints as "Rotate 90 CW". The stored pixels stay 64 x 48.
    fixtures::ExifTool({"-overwrite_original", "-n", "-IFD0:Orientation=6", raw});
    ASSERT_EQ(ExifTag(raw, "Orientation"), "Rotate 90 CW");

    WaterVars::MarkImg(FolderItem::Make(raw), Item("out/portrait.jpg"), false);
    // Written upright as 48 x 64, with no tag left that would turn it again.
    EXPECT_EQ(Decoded(Path("out/portrait.jpg")).size(), QSize(48, 64));
    EXPECT_EQ(ExifTag(Path("out/portrait.jpg"), "Orientation"), "");
    EXPECT_EQ(ExifTag(Path("out/portrait.jpg"), "Model"), "Test Camera") << "the rest of the metadata arrives";
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

// With the file's properties only, nothing is decoded: a camera-raw name tells that the photo was
// marked upright, so its orientation does not come along.
TEST_F(FlowsMarkImg, FilePropertiesOnlyFromACameraRawNameCarryNoOrientation)
{
    // Each name is paired with the orientation expected on the target. The raw name drops the tag;
    // the tif name keeps it.
    const std::pair<const char*, const char*> cases[] = {{"IMG_0001.dng", ""}, {"IMG_0001.tif", "Rotate 90 CW"}};
    for (const auto& [name, orientation] : cases) {
        SCOPED_TRACE(name);
        const QString raw = Path(QString("photos/") + name);
        fixtures::WriteLinearDng(raw, 64, 48, 20000, 20000, true);
        fixtures::ExifTool({"-q", "-overwrite_original", "-n", "-IFD0:Orientation=6", raw});
        const QString target = Path("photos/target.jpg");
        // The target already stands upright at 48 x 64 and is only given properties.
        WritePlainJpeg(target, 48, 64, 0x3366AA);
        WaterVars::nonvisual_only = true;
        WaterVars::MarkImg(FolderItem::Make(raw), FolderItem::Make(target), false);
        EXPECT_EQ(ExifTag(target, "Orientation"), orientation);
        EXPECT_EQ(ExifTag(target, "Model"), "Test Camera");
    }
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

} // namespace
