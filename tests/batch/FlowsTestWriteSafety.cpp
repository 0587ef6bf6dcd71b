// Nothing lost: a full disk, a failed metadata copy, links and renaming texts never cost a source or
// an earlier output, and every such failure is told.
#include "FlowsTestSupport.h"
#include "common/SmallDisk.h"

#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace flows {
namespace {

// Joins the lines into one std::string, so a failed EXPECT_EQ prints each message on a line of its
// own and shows where two message lists part.
std::string Lines(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

// Adds a watermark to the shared setup, so each flow really writes a picture, and records every
// message in its standard-error form.
class FlowsWriteSafety : public FlowTest {
  protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        // SetMessageSink hands back the sink it replaces. The new sink keeps it in m_reasons and
        // passes each text on, so the recorder of the base fixture still sees every message.
        m_reasons = SetMessageSink([this](const QString& text) {
            m_lines << MessageLine(text);
            if (m_reasons)
                m_reasons(text);
        });
    }
    void TearDown() override
    {
        // Puts the earlier sink back before the base teardown, so no later message reaches a
        // lambda that holds this fixture.
        SetMessageSink(m_reasons);
        FlowTest::TearDown();
    }
    // Every entry of a folder, hidden ones included.
    QStringList Entries(const QString& relative) const
    {
        // Sorted by name, with hidden and system entries included, so a temporary file left behind
        // by a failed write adds a name and fails the comparison.
        return QDir(Path(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A tool in the support folder and one on the search path that both fail with `reason`.
    void BreakExifTool(const QString& reason)
    {
        // The script prints "Error: <reason>" on standard error and exits with 1. This is the ":
        // Error: ..." suffix that the failure messages are expected to end with.
        const QByteArray script = "#!/bin/sh\necho 'Error: " + reason.toUtf8() + "' >&2\nexit 1\n";
        // One copy goes in the support folder and one in bin, which is put first on PATH. The flow
        // meets a failing tool whichever of the two it runs.
        for (const QString& path : {Path("Inkvane/Support/exiftool"), Path("bin/exiftool")}) {
            QFile::remove(path);
            QDir().mkpath(QFileInfo(path).path());
            WriteAll(path, script);
            // Owner read, write and execute, so the script can run as a program.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // Keeps the old PATH so the destructor can put it back.
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Path("bin")) + ":" + m_path);
    }
    // Restores PATH only when BreakExifTool saved a non-empty value.
    ~FlowsWriteSafety() override
    {
        if (!m_path.isEmpty())
            qputenv("PATH", m_path);
    }

    MessageSink m_reasons;
    QStringList m_lines; // the standard-error form of every message
    QByteArray m_path;
};

// A full disk under a photo marked onto itself, then under the whole folder marked onto itself.
// The single mark gives one message for p.jpg; the folder run gives one each for p.jpg and q.jpg,
// three in all.
TEST_F(FlowsWriteSafety, AFullDiskLeavesAPhotoMarkedOntoItselfAsItWas)
{
    const test::SmallDisk disk(Path("photos"));
    INKVANE_REQUIRE_MOUNTED(disk);
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    const QString other = CopyCorpus("Nikon_D70.jpg", "photos/q.jpg");
    const QByteArray before = test::Sha256(photo);
    const QByteArray otherBefore = test::Sha256(other);
    // Fills the disk only after the copies and hashes, so the only writes that fail are the
    // flow's.
    disk.Fill();

    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    WaterVars::Markfld(Item("photos"), Item("photos"));

    EXPECT_EQ(test::Sha256(photo), before);
    EXPECT_EQ(test::Sha256(other), otherBefore);
    // The folder may hold the two photos and the disk's filler and nothing more: no partial output
    // or temporary file.
    EXPECT_EQ(Entries("photos"), QStringList({"filler", "p.jpg", "q.jpg"}));
    EXPECT_EQ(Lines(m_lines),
              Lines(QStringList({"Problems watermarking the image: " + photo + ": No space left on device",
                                 "Problems watermarking the image: " + photo + ": No space left on device",
                                 "Problems watermarking the image: " + other + ": No space left on device"})));
}

// The source's colour profile goes into the output in the one write of its bytes: a disk with room
// for the output, but not for a second copy of it, still gets the output with its profile.
TEST_F(FlowsWriteSafety, AnOutputWithRoomForOneCopyKeepsItsColourProfile)
{
    // Metadata copying is off for both writes, so the output on the roomy folder and the one on
    // the small disk come from the same steps and can be compared byte for byte.
    WaterVars::DoNotCopyMetadata = true;
    const QString source = CopyCorpus("orientation/landscape_3.jpg", "photos/p.jpg");
    ASSERT_FALSE(IccProfile(source).isEmpty());
    ASSERT_TRUE(QDir().mkpath(Path("roomy")));
    WaterVars::MarkImg(FolderItem::Make(source), Item("roomy/p.jpg"), false);
    const QByteArray expected = ReadAll(Path("roomy/p.jpg"));
    ASSERT_FALSE(expected.isEmpty());

    // Disk size in 4096-byte pages, one and a half times the output. For example, 40000 bytes
    // gives pages = (40000 + 4095) / 4096 = 10 and a 15-page disk: room for one copy but not for
    // two (20 pages). Requiring at least 8 pages keeps the half margin at 4 pages or more.
    constexpr qint64 kPage = 4096;
    const qint64 pages = (expected.size() + kPage - 1) / kPage;
    ASSERT_GE(pages, 8);
    const test::SmallDisk disk(Path("small"), (pages + pages / 2) * kPage);
    INKVANE_REQUIRE_MOUNTED(disk);
    WaterVars::MarkImg(FolderItem::Make(source), Item("small/p.jpg"), false);

    EXPECT_TRUE(m_lines.isEmpty()) << Lines(m_lines);
    // Compared with == inside EXPECT_TRUE, so a failure does not print both files' bytes.
    EXPECT_TRUE(ReadAll(Path("small/p.jpg")) == expected);
    EXPECT_EQ(IccProfile(Path("small/p.jpg")), IccProfile(source));
}

// Three targets that each have something to lose: the photo itself, an earlier output, and a new
// name. When the tool fails, each target stays as it was, or stays absent, and each failure is
// told with the tool's error text.
TEST_F(FlowsWriteSafety, AFailedMetadataCopyIsAFailureAndTheOriginalStays)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    WriteAll(Path("out/p.jpg"), "an earlier output");
    const QByteArray before = test::Sha256(photo);
    BreakExifTool("no room for the temporary file");

    WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(photo), false);
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/p.jpg"), false);
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/new.jpg"), false);

    EXPECT_EQ(test::Sha256(photo), before);
    EXPECT_EQ(ReadAll(Path("out/p.jpg")), "an earlier output");
    EXPECT_FALSE(QFileInfo::exists(Path("out/new.jpg")));
    EXPECT_EQ(Entries("photos"), QStringList({"p.jpg"}));
    EXPECT_EQ(Entries("out"), QStringList({"p.jpg"}));
    const QString reason = ": Error: no room for the temporary file";
    EXPECT_EQ(Lines(m_lines), Lines(QStringList({"Problems copying the metadata: " + photo + reason,
                                                 "Problems copying the metadata: " + Path("out/p.jpg") + reason,
                                                 "Problems copying the metadata: " + Path("out/new.jpg") + reason})));
}

// out/a.jpg links to the very source that Markfld reads, and out/b.jpg to an unrelated photo. Each
// link must become a regular file holding the marked Canon photo, while both targets stay
// unchanged.
TEST_F(FlowsWriteSafety, AnOutputThatIsALinkIsReplacedAndItsTargetKept)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "in/a.jpg");
    const QString other = CopyCorpus("Nikon_D70.jpg", "elsewhere.jpg");
    const QByteArray before = test::Sha256(photo);
    const QByteArray otherBefore = test::Sha256(other);
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    ASSERT_TRUE(QFile::link(photo, Path("out/a.jpg")));
    ASSERT_TRUE(QFile::link(other, Path("out/b.jpg")));

    WaterVars::Markfld(Item("in"), Item("out"));
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/b.jpg"), false);

    EXPECT_EQ(test::Sha256(photo), before);
    EXPECT_EQ(test::Sha256(other), otherBefore);
    for (const char* name : {"out/a.jpg", "out/b.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo(Path(name)).isSymLink());
        EXPECT_EQ(Decoded(Path(name)).size(), QSize(100, 68));
        EXPECT_EQ(ExifTag(Path(name), "Make"), "Canon");
    }
    EXPECT_TRUE(m_lines.isEmpty()) << m_lines.join('|').toStdString();
}

// The renaming texts try to climb out with "../" and to split the name with "/" and a NUL. The
// expected names show the result: "../" + "a" + "/x\0" becomes ".._a_x". Each slash turns into
// "_", the NUL is dropped, and the outputs stay in in/out.
TEST_F(FlowsWriteSafety, RenamingTextsNeverLeadOutOfTheOutputFolder)
{
    const QString a = CopyCorpus("Canon_40D.jpg", "in/a.jpg");
    const QString b = CopyCorpus("Nikon_D70.jpg", "in/b.jpg");
    const QByteArray aBefore = test::Sha256(a);
    const QByteArray bBefore = test::Sha256(b);
    // The output folder lies inside the input folder. The input folder must hold only a.jpg, b.jpg
    // and out afterwards.
    ASSERT_TRUE(QDir().mkpath(Path("in/out")));
    Prefs::renameimage = true;
    Prefs::renameImageBefore = QStringLiteral("../");
    Prefs::renameimageafter = QStringLiteral("/x") + QChar(0);

    WaterVars::Markfld(Item("in"), Item("in/out"));

    EXPECT_EQ(test::Sha256(a), aBefore);
    EXPECT_EQ(test::Sha256(b), bBefore);
    EXPECT_EQ(Entries("in/out"), QStringList({".._a_x.jpg", ".._b_x.jpg"}));
    EXPECT_EQ(Entries("in"), QStringList({"a.jpg", "b.jpg", "out"}));
    EXPECT_TRUE(m_lines.isEmpty()) << m_lines.join('|').toStdString();
}

TEST_F(FlowsWriteSafety, SizesTheMachineCannotHoldFailCleanly)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "in/a.jpg");
    // A stored output size that would make a picture of more than 2^31 pixels.
    WaterVars::IKVScale = true;
    WaterVars::IKVscaleSize = 57000;
    WaterVars::MarkImg(FolderItem::Make(photo), Item("out/a.jpg"), false);
    EXPECT_EQ(m_messages.Messages(), QStringList({"Problems making image in ScaleImg",
                                                  "Problems watermarking the image P1 = nil for replace"}));
    EXPECT_FALSE(QFileInfo::exists(Path("out/a.jpg")));

    // A small JPEG whose header claims 48000 x 48000 pixels.
    m_messages.Clear();
    WaterVars::IKVScale = false;
    WritePlainJpeg(Path("in/huge.jpg"), 16, 16, qRgb(1, 2, 3));
    QByteArray bytes = ReadAll(Path("in/huge.jpg"));
    // In an SOF0 segment, offsets 5-6 from the marker hold the height and 7-8 the width, both
    // big-endian. Writing 0xBB 0x80 gives 187 * 256 + 128 = 48000 for each.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int i : {5, 7}) {
        bytes[sof + i] = char(0xBB);
        bytes[sof + i + 1] = char(0x80);
    }
    WriteAll(Path("in/huge.jpg"), bytes);
    WaterVars::MarkImg(Item("in/huge.jpg"), Item("out/huge.jpg"), false);
    // The oversized header must be refused when the picture is opened, and nothing is written.
    EXPECT_EQ(m_lines.last(), "unable to open picture: " + Path("in/huge.jpg"));
    EXPECT_FALSE(QFileInfo::exists(Path("out/huge.jpg")));
}

TEST_F(FlowsWriteSafety, AnOverlayNoReaderOpensIsToldOncePerRunWithItsPath)
{
    CopyCorpus("Canon_40D.jpg", "in/a.jpg");
    CopyCorpus("Nikon_D70.jpg", "in/b.jpg");
    WriteAll(Path("logo.png"), "not a picture");
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    WaterVars::WiPath = Path("logo.png");
    // Clearing the cached overlay makes the next run load it from WiPath again.
    WaterVars::WIpicture = nullptr;

    // Two photos, one message: the unreadable overlay is told once for the folder run. The next
    // single mark is a new run and tells it again, making two. The photos are still written.
    WaterVars::Markfld(Item("in"), Item("out"));
    EXPECT_EQ(Lines(m_lines), Lines(QStringList({"unable to open picture: " + Path("logo.png")})));
    WaterVars::MarkImg(Item("in/a.jpg"), Item("out/single.jpg"), false);
    EXPECT_EQ(m_lines.size(), 2);
    EXPECT_TRUE(QFileInfo(Path("out/a.jpg")).isFile());
}

TEST_F(FlowsWriteSafety, ANameThatIsNotUtf8IsToldNotPassedOver)
{
    CopyCorpus("Canon_40D.jpg", "in/a.jpg");
    const QByteArray odd = QFile::encodeName(Path("in")) + "/b\xFF.jpg";
    ASSERT_TRUE(QFile::copy(Path("in/a.jpg"), Path("in/tmp.jpg")));
    // Renamed through the raw bytes, because the 0xFF byte cannot be carried in a QString path.
    ASSERT_EQ(::rename(QFile::encodeName(Path("in/tmp.jpg")).constData(), odd.constData()), 0);
    ASSERT_TRUE(QDir().mkpath(Path("out")));

    WaterVars::RunTally tally;
    // The tally lives on this stack frame, so it is unhooked right after the run and no later flow
    // writes into it.
    WaterVars::Tally = &tally;
    WaterVars::Markfld(Item("in"), Item("out"));
    WaterVars::Tally = nullptr;

    ASSERT_EQ(m_lines.size(), 1);
    // Only the start and end are checked, because how the odd byte appears in the message is not
    // fixed here.
    EXPECT_TRUE(m_lines[0].startsWith("unable to open picture: " + Path("in/b")));
    EXPECT_TRUE(m_lines[0].endsWith(": the file's name is not valid UTF-8"));
    EXPECT_EQ(tally.photos, 2);
    EXPECT_EQ(tally.failed, 1);
    EXPECT_TRUE(QFileInfo(Path("out/a.jpg")).isFile());
    ::unlink(odd.constData());
}

// An output that replaces a file - the photo marked onto itself, an earlier output - is on the disk
// before it takes the name, and its folder after; an output under a new name needs no sync.
TEST_F(FlowsWriteSafety, AReplacedFileIsOnTheDiskBeforeItsNameMoves)
{
    const QString photo = CopyCorpus("Canon_40D.jpg", "photos/p.jpg");
    const QByteArray original = ReadAll(photo);
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    WriteAll(Path("out/earlier.jpg"), "an earlier output");

    struct Case {
        QString output;
        QByteArray standing;   // what the name holds before; empty for a new name
    };
    const Case cases[] = {{photo, original}, {Path("out/earlier.jpg"), "an earlier output"}, {Path("out/new.jpg"), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        // What each sync finds: the finished file not yet under the name, then the name moved.
        QStringList syncs;
        // For a file sync, records the synced file's folder and what the output's name holds at
        // that moment. For a folder sync, records the folder. Either way it checks that the bytes
        // already carry the copied metadata.
        SyncedToDisk = [&](const QString& path) {
            const bool folder = QFileInfo(path).isDir();
            // A file sync checks the synced file itself. A folder sync checks the file that now
            // holds the output's name.
            const QString holder = folder ? c.output : path;
            syncs << QStringLiteral("%1 %2, the name holding %3")
                         .arg(folder ? "folder" : "file", QDir(Path("")).relativeFilePath(folder ? path : QFileInfo(path).path()),
                              ReadAll(c.output) == c.standing ? "what stood there" : "the new file");
            // The synced bytes are the finished output, metadata included.
            EXPECT_EQ(ExifTag(holder, "Model"), "Canon EOS 40D");
        };
        WaterVars::MarkImg(FolderItem::Make(photo), FolderItem::Make(c.output), false);
        // Unhooked before the next case, whose lambda captures other locals.
        SyncedToDisk = nullptr;

        const QString folder = QDir(Path("")).relativeFilePath(QFileInfo(c.output).path());
        // A replaced name expects exactly two syncs, in order: the file, in the output's own
        // folder, while the old bytes still stand, and then that folder once the name holds the
        // new file. A new name expects none.
        const QStringList expected =
            c.standing.isEmpty() ? QStringList()
                                 : QStringList({"file " + folder + ", the name holding what stood there",
                                                "folder " + folder + ", the name holding the new file"});
        EXPECT_EQ(Lines(syncs), Lines(expected));
        EXPECT_EQ(ExifTag(c.output, "Model"), "Canon EOS 40D");
        EXPECT_FALSE(Decoded(c.output).isNull());
    }
    EXPECT_TRUE(m_lines.isEmpty()) << Lines(m_lines);
}

} // namespace
} // namespace flows
