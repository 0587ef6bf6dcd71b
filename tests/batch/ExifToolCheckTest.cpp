// The read-back of maker notes after the copy: a change in a value the camera wrote leaves them out,
// a change in where exiftool placed data in the file does not. A picture of the photo left in the
// IPTC data is removed.
#include "batch/ExifToolCheck.h"
#include "common/CodecFixtures.h"

#include <QProcess>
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

// `report` without the lines of `tag`.
QByteArray Without(const QByteArray& report, const QByteArray& tag)
{
    QByteArray kept;
    for (const QByteArray& line : report.split('\n'))
        if (!line.isEmpty() && TagOf(line) != tag)
            kept += line + '\n';
    return kept;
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
    EXPECT_EQ(
        ExifTool::LeaveOutWhatWasNotKept("exiftool", output, output, false, ExifTool::CarriedXmp{}, leftOut, &reason),
        true)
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

// Maker notes that exiftool writes anew (copied from a raw or TIFF file) lack the blocks it never
// writes into them: a Canon's CRW parameters, the NRW data a Nikon reads its colour balance from,
// the settings of a Nikon's editing software. Their values are passed over where they are missing,
// and only there: one that stands with another value is a change.
TEST(ExifToolCheck, BlocksExiftoolNeverWritesArePassedOverWhereMissing)
{
    const QByteArray source = "[Canon]         FileNumber                      : 1242489\n"
                              "[Canon]         CRWParam                        : (Binary data 5352 bytes)\n"
                              "[Nikon]         WB_RGGBLevels                   : 485 256 256 384\n"
                              "[Nikon]         Quality                         : Fine\n"
                              "[NikonCapture]  BrightnessAdj                   : 0\n";
    struct Case {
        const char* what;
        QByteArray destination;
        bool kept;
    };
    const Case cases[] = {
        {"the CRW parameters left out", Without(source, "CRWParam"), true},
        {"the NRW data left out", Without(source, "WB_RGGBLevels"), true},
        {"the editing software's settings left out", Without(source, "BrightnessAdj"), true},
        {"all of them left out", Without(Without(Without(source, "CRWParam"), "WB_RGGBLevels"), "BrightnessAdj"), true},
        {"a value of the NRW data changed",
         With(source, "[Nikon]         WB_RGGBLevels                   : 485 256 256 385"), false},
        {"another value left out", Without(source, "Quality"), false},
        {"another value changed", With(source, "[Nikon]         Quality                         : Normal"), false},
        {"another value left out beside the CRW parameters", Without(Without(source, "CRWParam"), "FileNumber"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExifTool::MakerNotesKept(source, c.destination), c.kept);
    }
}

// Every maker-note entry that the tables of the installed exiftool mark to be left out of maker
// notes it writes anew, and every maker-note value read from inside one, is passed over where the
// destination lacks it: the program's list follows the tool.
TEST(ExifToolCheck, EveryBlockTheInstalledExiftoolDropsIsPassedOver)
{
    // Walks exiftool's tables (each named by its family-1 group, the maker's) and prints "Group Tag"
    // for each such entry and each value of the maker notes read from inside it.
    const QByteArray walk = R"(
use Image::ExifTool;
Image::ExifTool::LoadAllTables();
my %seen;
sub Members {
    my ($name) = @_;
    return if $seen{$name}++;
    my $table = Image::ExifTool::GetTagTable($name) or return;
    return unless $$table{GROUPS}{0} eq 'MakerNotes';
    foreach my $id (Image::ExifTool::TagTableKeys($table)) {
        foreach my $info (Image::ExifTool::GetTagInfoList($table, $id)) {
            print "$$table{GROUPS}{1} $$info{Name}
";
            Members($$info{SubDirectory}{TagTable}) if $$info{SubDirectory} and $$info{SubDirectory}{TagTable};
        }
    }
}
foreach my $name (sort keys %Image::ExifTool::allTables) {
    my $table = Image::ExifTool::GetTagTable($name);
    foreach my $id (Image::ExifTool::TagTableKeys($table)) {
        foreach my $info (Image::ExifTool::GetTagInfoList($table, $id)) {
            next unless $$info{Drop} and $$table{GROUPS}{0} eq 'MakerNotes';
            print "$$table{GROUPS}{1} $$info{Name}
";
            %seen = ();
            Members($$info{SubDirectory}{TagTable}) if $$info{SubDirectory} and $$info{SubDirectory}{TagTable};
        }
    }
}
)";
    QProcess perl;
    perl.start(QStringLiteral("perl"), {"-e", QString::fromUtf8(walk)});
    ASSERT_TRUE(perl.waitForFinished(120000));
    ASSERT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
    const QList<QByteArray> dropped = perl.readAllStandardOutput().split('\n');
    ASSERT_TRUE(dropped.contains("Canon CRWParam"));
    ASSERT_TRUE(dropped.contains("NikonCapture BrightnessAdj"));
    const QByteArray kept = "[Canon]         FileNumber                      : 1242489\n";
    for (const QByteArray& entry : dropped) {
        if (entry.isEmpty())
            continue;
        SCOPED_TRACE(entry.toStdString());
        const QList<QByteArray> groupAndTag = entry.split(' ');
        const QByteArray line = "[" + groupAndTag.value(0) + "] " + groupAndTag.value(1) + " : 7\n";
        EXPECT_TRUE(ExifTool::MakerNotesKept(kept + line, kept));
    }
}

} // namespace
