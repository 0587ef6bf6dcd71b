// The source's metadata copied into an output by the real exiftool: hostile file names, the
// support folder's copy before the search path's, the kept-running process and the failures.
#include "batch/ExifTool.h"
#include "batch/MetadataCopy.h"
#include "common/TestSupport.h"
#include "settings/Prefs.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <optional>

namespace {

// A tag's value as exiftool reads it from the file; empty when the file has none.
QString ReadTag(const QString& path, const QString& tag)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {"-s", "-s", "-s", "-" + tag, path});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Make, Model and DateTimeOriginal as exiftool reads them, one line each ("-" for a missing tag).
std::string ReadTags(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {"-s", "-s", "-s", "-f", "-Make", "-Model", "-DateTimeOriginal", path});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

// Every file and folder under `root`, relative to it, sorted.
QStringList Tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

enum class Mode { OneProcessPerCopy, KeptRunning };

class MetadataCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
        Prefs::ResetToLoadValues();
        // A command that escaped into a shell would leave its files in the working folder.
        m_previousCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        ASSERT_TRUE(QDir().mkpath(Path("Inkvane/Support")));
        ASSERT_TRUE(QDir().mkpath(Path("photos/out")));
        Prefs::appStoreFolder = Item("Inkvane");
        LinkTool(QStandardPaths::findExecutable("exiftool"));
        m_camera = test::CorpusPath("Canon_40D.jpg");
        m_expected = ReadTags(m_camera);
        ASSERT_EQ(m_expected, "Canon\nCanon EOS 40D\n2008:05:30 15:56:01\n");
    }
    void TearDown() override
    {
        QDir::setCurrent(m_previousCurrent);
        ExifTool::TimeLimitMs = 120000;
        Prefs::ResetToLoadValues();
    }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    FolderItemPtr Item(const QString& relative) const { return FolderItem::Make(Path(relative)); }
    QString ToolPath() const { return Path("Inkvane/Support/exiftool"); }

    void LinkTool(const QString& target) const
    {
        QFile::remove(ToolPath());
        ASSERT_TRUE(QFile::link(target, ToolPath()));
    }

    // A stand-in for the support folder's tool: a shell script with the given body.
    void StubTool(const QByteArray& body) const
    {
        QFile::remove(ToolPath());
        QFile script(ToolPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The camera photo copied to `source`, and a plain JPEG without metadata at `destination`.
    void MakeFiles(const QString& source, const QString& destination) const
    {
        ASSERT_TRUE(QFile::copy(m_camera, Path(source))) << source.toStdString();
        QImage plain(64, 48, QImage::Format_RGB32);
        plain.fill(Qt::gray);
        ASSERT_TRUE(plain.save(Path(destination), "JPEG")) << destination.toStdString();
        ASSERT_TRUE(ReadTag(Path(destination), "Make").isEmpty());
    }

    std::string Tags(const QString& relative) const { return ReadTags(Path(relative)); }

    QTemporaryDir m_dir;
    QString m_previousCurrent;
    QString m_camera;
    std::string m_expected;
    test::MessageRecorder m_messages;
};

class HostileNameTest : public MetadataCopyTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(HostileNameTest, TagsArriveAndNothingElseHappens)
{
    std::unique_ptr<ExifTool::KeptRunning> kept;
    if (GetParam() == Mode::KeptRunning)
        kept = std::make_unique<ExifTool::KeptRunning>();

    const QStringList names = {
        "a b.jpg",      "x$(touch p).jpg", "q\"';.jpg", "50%f.jpg", "%d%e.jpg",  "-lead.jpg",
        "b`touch q`.jpg", "s;touch r;.jpg", "t\\n.jpg",  "#hash.jpg", "trail .jpg", "new\nline.jpg",
        "-tagsFromFile", "=eq.jpg",
    };
    QStringList expectedTree = {"Inkvane", "Inkvane/Support", "Inkvane/Support/exiftool", "photos", "photos/out"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        MakeFiles("photos/" + name, "photos/out/" + name);
        expectedTree << "photos/" + name << "photos/out/" + name;
        WaterVars::copyMetaData(Item("photos/" + name), Item("photos/out/" + name));
        EXPECT_EQ(Tags("photos/out/" + name), m_expected);
    }
    kept.reset();
    expectedTree.sort();
    EXPECT_EQ(Tree(m_dir.path()), expectedTree);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileNameTest, ::testing::Values(Mode::OneProcessPerCopy, Mode::KeptRunning),
                         [](const auto& info) {
                             return info.param == Mode::KeptRunning ? "KeptRunning" : "OneProcessPerCopy";
                         });

// That the support folder's copy is missing is told, but counts as no failure: the search path's
// tool copies the metadata.
TEST_F(MetadataCopyTest, MissingToolIsReportedAndTheSearchPathCopies)
{
    QFile::remove(ToolPath());
    MakeFiles("photos/a b.jpg", "photos/out/a b.jpg");
    const qint64 failures = MessagesShown();
    EXPECT_TRUE(WaterVars::copyMetaData(Item("photos/a b.jpg"), Item("photos/out/a b.jpg")));
    EXPECT_EQ(m_messages.Messages(), QStringList({"Can not copy metadata, missing exiftool"}));
    EXPECT_EQ(MessagesShown(), failures);
    EXPECT_EQ(Tags("photos/out/a b.jpg"), m_expected);
}

TEST_F(MetadataCopyTest, MissingSupportFolderIsReportedAndTheSearchPathCopies)
{
    ASSERT_TRUE(QDir(Path("Inkvane/Support")).removeRecursively());
    MakeFiles("photos/a.jpg", "photos/out/a.jpg");
    const qint64 failures = MessagesShown();
    EXPECT_TRUE(WaterVars::copyMetaData(Item("photos/a.jpg"), Item("photos/out/a.jpg")));
    EXPECT_EQ(m_messages.Messages(), QStringList({"Can not copy metadata, missing support folder (f.exists=false)",
                                                  "Can not copy metadata, missing exiftool"}));
    EXPECT_EQ(MessagesShown(), failures);
    EXPECT_EQ(Tags("photos/out/a.jpg"), m_expected);
}

TEST_F(MetadataCopyTest, NoSupportFolderAtAllFailsTheCall)
{
    Prefs::appStoreFolder = nullptr;
    MakeFiles("photos/a.jpg", "photos/out/a.jpg");
    WaterVars::copyMetaData(Item("photos/a.jpg"), Item("photos/out/a.jpg"));
    EXPECT_EQ(m_messages.Messages(), QStringList({"Can not copy metadata, missing support folder (f=nil)",
                                                  "Error in copyMetaData"}));
    EXPECT_TRUE(ReadTag(Path("photos/out/a.jpg"), "Make").isEmpty());
}

TEST_F(MetadataCopyTest, MissingSourceOrDestinationItemFailsTheCall)
{
    MakeFiles("photos/a.jpg", "photos/out/a.jpg");
    WaterVars::copyMetaData(nullptr, Item("photos/out/a.jpg"));
    WaterVars::copyMetaData(Item("photos/a.jpg"), nullptr);
    EXPECT_EQ(m_messages.Messages(), QStringList({"Error in copyMetaData", "Error in copyMetaData"}));
    EXPECT_TRUE(ReadTag(Path("photos/out/a.jpg"), "Make").isEmpty());
}

TEST_F(MetadataCopyTest, ACopyThatFailsIsToldWithTheToolsReason)
{
    ASSERT_TRUE(QFile::copy(m_camera, Path("photos/a.jpg")));
    QStringList lines;
    const MessageSink previous = SetMessageSink([&](const QString& text) { lines << MessageLine(text); });
    EXPECT_FALSE(WaterVars::copyMetaData(Item("photos/a.jpg"), Item("photos/out/a.jpg")));
    SetMessageSink(previous);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("Problems copying the metadata: ")) << lines[0].toStdString();
    EXPECT_GT(lines[0].size(), QString("Problems copying the metadata: ").size()) << lines[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("photos/out/a.jpg")));

    // A copy that works says so.
    MakeFiles("photos/b.jpg", "photos/out/b.jpg");
    EXPECT_TRUE(WaterVars::copyMetaData(Item("photos/b.jpg"), Item("photos/out/b.jpg")));
}

TEST_F(MetadataCopyTest, SupportCopyRunsFirstWithTheArgumentList)
{
    // A tool that records its arguments and fails: it is given the copy tag by tag once more (for a
    // damaged EXIF block), and the search path's tool then does the copy.
    StubTool("printf '%s\\n' \"$@\" >> \"" + QFile::encodeName(Path("args.txt")) + "\"\nexit 1");
    MakeFiles("photos/q\"$(x).jpg", "photos/out/q\"$(x).jpg");
    WaterVars::copyMetaData(Item("photos/q\"$(x).jpg"), Item("photos/out/q\"$(x).jpg"));

    QFile args(Path("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The source's metadata segments are carried over by the program; the tool writes the output's
    // own tags over them. Once more with the EXIF tags copied one by one, for a damaged EXIF block.
    const QString source = Path("photos/q\"$(x).jpg");
    const QString destination = Path("photos/out/q\"$(x).jpg");
    // The carried EXIF data shows which of the output's own tags it has: those are named, and the
    // thumbnail's directory goes (this copy makes no new thumbnail). Copied tag by tag, the tool
    // writes them where it finds them.
    const QString pictures = "-PreviewImage=\n-JpgFromRaw=\n-OtherImage=\n";
    const QString resolution = "-tagsFromFile\n@\n-IFD0:XResolution<JFIF:XResolution\n-IFD0:YResolution<JFIF:YResolution\n"
                               "-IFD0:ResolutionUnit=2\n";
    const QString ownTags = "-overwrite_original\n-m\n-n\n" + resolution + pictures + "-IFD1:all=\n" + destination + "\n";
    const QString ownTagsFound =
        "-overwrite_original\n-m\n-n\n-wm\nw\n" + resolution + pictures + "-IFD1:ThumbnailImage=\n" + destination + "\n";
    // Each process that writes loads first the modules that give a tag named without its group
    // another reach, so that it reaches the same places in every process.
    const QString loadModules = "-use\nFlashPix\n";
    EXPECT_EQ(args.readAll().toStdString(),
              (loadModules + ownTags + loadModules + "-overwrite_original\n-EXIF=\n-m\n-n\n-tagsFromFile\n" +
               source +
               "\n-IFD0:all\n-ExifIFD:all\n-GPS:all\n-InteropIFD:all\n-unsafe\n-IFD0:YCbCrSubSampling\n"
               "-IFD0:RelatedImageWidth\n-IFD0:RelatedImageHeight\n-ExifIFD:MakerNotes\n--ThumbnailImage\n"
               "--PreviewImage\n--JpgFromRaw\n--OtherImage\n-IFD0:ApplicationNotes\n" + destination +
               "\n-execute\n" + ownTagsFound)
                  .toStdString());
    EXPECT_EQ(Tags("photos/out/q\"$(x).jpg"), m_expected);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// The tags the copy names without their group (the pictures it removes or leaves behind, the
// orientation) reach, in a process that loaded the modules every process loads first, what they
// reach once exiftool has loaded all of its tables, as it does by then for the files of other
// photos: the installed exiftool adds no tag by such a name with a module of its own but those.
TEST_F(MetadataCopyTest, ABareTagReachesWhatItReachesWithEveryTableLoaded)
{
    const QString reach = R"(
use Image::ExifTool;
use Image::ExifTool::TagLookup qw(FindTagInfo);
my ($modules, @names) = @ARGV;
Image::ExifTool->new->Init();
if ($modules eq 'every') { Image::ExifTool::LoadAllTables() } else { eval "require Image::ExifTool::$_" or die $@ for split /,/, $modules }
my $composite = Image::ExifTool::GetTagTable('Image::ExifTool::Composite');
for my $name (@names) {
    print "$name: $$_{Table}{SHORT_NAME} $$_{Name}\n" for FindTagInfo($name);
    for my $key (sort keys %$composite) {
        my $info = $$composite{$key};
        print "$name: Composite $key\n" if ref $info eq 'HASH' and $$info{Name} eq $name;
    }
}
)";
    const QStringList names = {"PreviewImage", "JpgFromRaw", "OtherImage", "ThumbnailImage", "Orientation"};
    const auto reached = [&](const QString& modules) {
        QProcess perl;
        perl.start("perl", QStringList{"-e", reach, modules} + names);
        EXPECT_TRUE(perl.waitForFinished(120000));
        EXPECT_EQ(perl.exitCode(), 0) << perl.readAllStandardError().toStdString();
        return perl.readAllStandardOutput().toStdString();
    };
    // The modules loaded first, as a process loads them.
    const std::string first = reached("FlashPix");
    EXPECT_NE(first.find("PreviewImage: Composite FlashPix-PreviewImage"), std::string::npos) << first;
    EXPECT_EQ(first, reached("every"));
    // Without them, with only the EXIF tables every JPEG loads, a photo with FlashPix data read
    // before would change the reach.
    EXPECT_NE(reached("Exif"), first);
}

TEST_F(MetadataCopyTest, SuccessOfTheSupportCopyEndsTheCall)
{
    StubTool("exit 0");
    MakeFiles("photos/a.jpg", "photos/out/a.jpg");
    WaterVars::copyMetaData(Item("photos/a.jpg"), Item("photos/out/a.jpg"));
    // Only the stand-in ran: the program carried the source's segments over, and no tool wrote the
    // output's own tags over them (the search path's would have removed the source's thumbnail).
    EXPECT_EQ(ReadTag(Path("photos/out/a.jpg"), "Make"), "Canon");
    EXPECT_FALSE(ReadTag(Path("photos/out/a.jpg"), "ThumbnailImage").isEmpty());
}

// A tool that does not answer in time is ended, and not started again in the run: the search
// path's copies instead. The next run asks it again.
TEST_F(MetadataCopyTest, AToolThatDoesNotAnswerIsEndedAndNotAskedAgainInTheRun)
{
    StubTool("echo started >> \"" + QFile::encodeName(Path("starts.txt")) + "\"\nexec sleep 60");
    for (const Mode mode : {Mode::OneProcessPerCopy, Mode::KeptRunning}) {
        SCOPED_TRACE(mode == Mode::KeptRunning ? "kept running" : "one process per copy");
        QFile::remove(Path("starts.txt"));
        // The kept-running scope is a run of its own: it asks the tool again.
        std::optional<ExifTool::KeptRunning> kept;
        if (mode == Mode::KeptRunning)
            kept.emplace();
        MakeFiles("photos/a.jpg", "photos/out/a.jpg");
        ExifTool::TimeLimitMs = 300;
        QString reason;
        EXPECT_FALSE(ExifTool::CopyTags(ToolPath(), Path("photos/a.jpg"), Path("photos/out/a.jpg"), {}, &reason));
        EXPECT_EQ(reason, "exiftool did not answer within the time limit");
        EXPECT_EQ(Tags("photos/out/a.jpg"), "-\n-\n-\n");
        QFile::remove(Path("photos/a.jpg"));
        QFile::remove(Path("photos/out/a.jpg"));
        // Long enough for the search path's tool to start.
        ExifTool::TimeLimitMs = 120000;
        for (const QString name : {"1.jpg", "2.jpg", "3.jpg"}) {
            MakeFiles("photos/" + name, "photos/out/" + name);
            EXPECT_TRUE(WaterVars::copyMetaData(Item("photos/" + name), Item("photos/out/" + name)))
                << name.toStdString();
            EXPECT_EQ(Tags("photos/out/" + name), m_expected) << name.toStdString();
            QFile::remove(Path("photos/" + name));
            QFile::remove(Path("photos/out/" + name));
        }
        QFile starts(Path("starts.txt"));
        ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
        EXPECT_EQ(starts.readAll(), "started\n");
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
    }
}

TEST_F(MetadataCopyTest, ToolThatDoesNotStartCountsAsFailed)
{
    MakeFiles("photos/a.jpg", "photos/out/a.jpg");
    const QString missing = Path("Inkvane/Support/none");
    EXPECT_FALSE(ExifTool::CopyTags(missing, Path("photos/a.jpg"), Path("photos/out/a.jpg")));
    ExifTool::KeptRunning kept;
    EXPECT_FALSE(ExifTool::CopyTags(missing, Path("photos/a.jpg"), Path("photos/out/a.jpg")));
    EXPECT_EQ(Tags("photos/out/a.jpg"), "-\n-\n-\n");
}

TEST_F(MetadataCopyTest, KeptRunningStartsTheToolOnce)
{
    const QString real = QStandardPaths::findExecutable("exiftool");
    StubTool("echo started >> \"" + QFile::encodeName(Path("starts.txt")) + "\"\nexec \"" +
             QFile::encodeName(real) + "\" \"$@\"");
    {
        ExifTool::KeptRunning kept;
        for (const QString name : {"1.jpg", "2.jpg", "3.jpg"}) {
            MakeFiles("photos/" + name, "photos/out/" + name);
            WaterVars::copyMetaData(Item("photos/" + name), Item("photos/out/" + name));
            EXPECT_EQ(Tags("photos/out/" + name), m_expected) << name.toStdString();
        }
    }
    QFile starts(Path("starts.txt"));
    ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
    EXPECT_EQ(starts.readAll(), "started\n");
    EXPECT_FALSE(QFile::exists(Path("photos/out/1.jpg_original")));
}

TEST(ExifToolCopyTags, RefusesRelativePaths)
{
    EXPECT_FALSE(ExifTool::CopyTags("exiftool", "-all=", "/tmp/x.jpg"));
    EXPECT_FALSE(ExifTool::CopyTags("exiftool", "/tmp/x.jpg", "-all="));
}

} // namespace
