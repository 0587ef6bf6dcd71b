// The read-back of maker notes after the copy: a change in a value the camera wrote leaves them out,
// a change in where exiftool placed data in the file does not. A picture of the photo left in the
// IPTC data is removed.
#include "batch/ExifToolCheck.h"
#include "common/CodecFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tag of a line as exiftool prints it ("[Group]   Tag   : value"); empty for another line.
QByteArray TagOf(const QByteArray& line)
{
    const qsizetype close = line.indexOf(']');
    return line.startsWith('[') && close > 0 ? line.mid(close + 1).trimmed().split(' ').value(0) : QByteArray();
}

// `report` with `line` in place of the line of its tag, or added where there is none.
QByteArray With(const QByteArray& report, const QByteArray& line)
{
    QByteArray changed;
    bool replaced = false;
    for (const QByteArray& old : report.split('\n')) {
        if (old.isEmpty())
            continue;
        const bool same = !TagOf(line).isEmpty() && TagOf(old) == TagOf(line);
        changed += (same ? line : old) + '\n';
        replaced = replaced || same;
    }
    return replaced ? changed : changed + line + '\n';
}

// The copy leaves the IPTC object preview out of what it carries; one left all the same (written by
// exiftool here) is removed with its format and version, the other IPTC values kept, with no note.
TEST(ExifToolCheck, AnIptcPreviewLeftInTheOutputIsRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString output = dir.filePath("out.jpg");
    fixtures::WriteAll(output, fixtures::Noise(64, 48, "JPEG"));
    const QByteArray preview = fixtures::Noise(32, 24, "JPEG");
    fixtures::WriteAll(dir.filePath("preview.jpg"), preview);
    fixtures::ExifTool({"-q", "-overwrite_original", "-IPTC:ObjectName=Harbour", "-IPTC:ObjectPreviewFileFormat#=11",
                        "-IPTC:ObjectPreviewFileVersion#=1", "-IPTC:ObjectPreviewData<=" + dir.filePath("preview.jpg"),
                        output});
    ASSERT_TRUE(fixtures::ReadAll(output).contains(preview));

    QList<ExifTool::LeftOut> leftOut;
    QString reason;
    EXPECT_EQ(ExifTool::LeaveOutWhatWasNotKept("exiftool", output, output, false, false, leftOut, &reason), true)
        << reason.toStdString();
    EXPECT_TRUE(leftOut.isEmpty());
    EXPECT_FALSE(fixtures::ReadAll(output).contains(preview.right(64)));
    EXPECT_EQ(fixtures::ExifTool({"-IPTC:all", "-s", "-s", output}),
              "ObjectName: Harbour\nApplicationRecordVersion: 4\n");
}

TEST(ExifToolCheck, OnlyTheCamerasValuesAreCompared)
{
    // Maker notes as exiftool reads them (one file each).
    const QByteArray source = "[Canon]         FileNumber                      : 1242489\n"
                              "[Canon]         OriginalDecisionDataOffset      : 13294\n"
                              "[Canon]         PreviewImageStart               : 2160\n"
                              "[Canon]         PreviewImageLength              : 30440\n"
                              "[Kodak]         BlackClampOffset                : 12\n"
                              "[Kodak]         ExposureReferenceOffset         : 480\n";
    struct Case {
        const char* what;
        QByteArray line;   // in the destination
        bool kept;
    };
    const Case cases[] = {
        {"a pointer exiftool cannot follow, set to 0", "[Canon]         OriginalDecisionDataOffset      : 0", true},
        {"a preview placed elsewhere", "[Canon]         PreviewImageStart               : 4096", true},
        {"a preview left out", "[Canon]         PreviewImageLength              : 0", true},
        {"a warning", "Warning: Invalid original decision data", true},
        {"a block of data shown", "[Canon]         Canon_0x0099                    : (Binary data 12 bytes)", true},
        {"a camera's value ending in Offset", "[Kodak]         BlackClampOffset                : 13", false},
        {"another one", "[Kodak]         ExposureReferenceOffset         : 0", false},
        {"a value changed", "[Canon]         FileNumber                      : 1242490", false},
        {"a value added", "[Canon]         FileIndex                       : 7", false},
    };
    EXPECT_TRUE(ExifTool::MakerNotesKept(source, source));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExifTool::MakerNotesKept(source, With(source, c.line)), c.kept);
    }
    // A value lost.
    EXPECT_FALSE(ExifTool::MakerNotesKept(source, source.mid(source.indexOf('\n') + 1)));
}

} // namespace
