// The real program driven as scripts and servers drive it: it never waits for a person, with a
// display or without, always ends, and its closing line and exit status tell what was done.
#include "AppUiFixture.h"
#include "app/CommandLine.h"
#include "common/CodecFixtures.h"
#include "common/SmallDisk.h"
#include "common/XServer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace {

// The bytes of the file at `path` with one changed in the last block: another file of the very
// same size, which only a look at the last bytes tells apart.
QByteArray SameSizeOtherBytes(const QString& path)
{
    QByteArray bytes = test::ReadFile(path);
    if (bytes.size() >= 3)
        bytes[bytes.size() - 3] = static_cast<char>(bytes.at(bytes.size() - 3) ^ 0x01);
    return bytes;
}

using Outcome = test::ProgramRun;

class UnattendedRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(QDir().mkpath(Path("in")));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    QProcessEnvironment Headless() const { return test::Headless(Path("data")); }
    QProcessEnvironment WithDisplay(const QString& display) const
    {
        QProcessEnvironment env = Headless();
        env.insert("DISPLAY", display);
        return env;
    }

    Outcome Run(const QStringList& arguments, const QProcessEnvironment& env, const QStringList& before = {},
                const QString& binary = QStringLiteral(INKVANE_BINARY)) const
    {
        return test::RunProgram(arguments, env, before, binary);
    }
    Outcome Run(const QStringList& arguments) const { return Run(arguments, Headless()); }

    // The support folder made by a first run, with its default setup.
    void MakeSupportFolder()
    {
        test::CopyPhoto(Path("first.jpg"));
        ASSERT_EQ(Run({"-f", Path("first.jpg"), "-o", Path("first-out.jpg")}).exitCode, 0);
    }
    void WriteSetup(const QString& name, const QByteArray& text)
    {
        test::WriteFile(Path("data/Inkvane/watermark/" + name + ".ikvss"), text);
    }
    void WriteOptions(const QByteArray& text) { test::WriteFile(Path("data/Inkvane/ikv_options"), text); }
    void ThumbnailsOn() { WriteOptions("<WaterVars.IKVThumbs>true</WaterVars.IKVThumbs>\r"); }
    void CopySourcesOn() { WriteOptions("<KeepOrginals>true</KeepOrginals>\r"); }
    // Runs on one core only, when taskset is there: one photo after the other.
    QStringList OneCore() const
    {
        const QString taskset = QStandardPaths::findExecutable("taskset");
        return taskset.isEmpty() ? QStringList() : QStringList{taskset, "-c", "0"};
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-unattended-XXXXXX")};
};

QByteArray PhotoBytes()
{
    QFile file(test::CorpusPath("Canon_40D.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A photo cut short halfway through its picture data: libjpeg makes up the missing rows.
QByteArray CutShort()
{
    const QByteArray bytes = PhotoBytes();
    const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
    return bytes.left(scan + (bytes.size() - scan) / 2);
}

// A whole photo with stray bytes before its end marker: libjpeg warns and reads every row.
QByteArray StrayBytes()
{
    QByteArray bytes = PhotoBytes();
    bytes.insert(bytes.lastIndexOf("\xFF\xD9"), QByteArray(10, '\x00'));
    return bytes;
}

// A large plain JPEG, as an overlay or frame picture of a camera's size.
void WriteLargeJpeg(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 160));
    ASSERT_TRUE(image.save(path, "JPEG", 80));
}

// ---- Asking the program what it is --------------------------------------------------------------

TEST_F(UnattendedRunTest, WithoutADisplayALineThatIsNoRunAnswersAndEnds)
{
    struct Case {
        QStringList arguments;
        int status;
        bool usageOnStdout;
        QString says = {}; // the line after the usage on standard error: what was not understood
    };
    const QList<Case> cases = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"-w", "Proof"}, 2, false, "the option -w is given without -f: a run starts with -f"},
        {{"-x"}, 2, false, "unknown option \"-x\""},
        {{"-x", "holiday"}, 2, false, "unknown option \"-x\""},
        // A word that is no option is a document the windows would open.
        {{"holiday", "-x"},
         2,
         false,
         "\"holiday\" would be opened in the windows, which need a display; a run starts with -f"},
        {{"-psn_0_4711"}, 2, false},
        {{"-psn_0_4711", "-f", Path("in"), "-o", Path("out")}, 2, false},
        {{}, 2, false},
    };
    // A platform that shows nothing, as scripts on servers set, is no display either: the window
    // program would wait there for ever.
    QList<QPair<QString, QProcessEnvironment>> places = {{"no display", Headless()}};
    for (const char* platform : {"offscreen", "minimal", "offscreen:fontengine=freetype"}) {
        QProcessEnvironment env = Headless();
        env.insert("QT_QPA_PLATFORM", platform);
        places.append({platform, env});
    }
    for (const auto& [place, env] : places) {
        for (const Case& c : cases) {
            SCOPED_TRACE(place.toStdString() + ": " + c.arguments.join(' ').toStdString());
            const Outcome run = Run(c.arguments, env);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, c.status) << run.errors.toStdString();
            const QString& usage = c.usageOnStdout ? run.out : run.errors;
            EXPECT_TRUE(usage.startsWith("Usage: inkvane -f <photo or folder> -w <saved setup name> "
                                         "-o <a folder, or for one photo a file>"))
                << usage.toStdString();
            EXPECT_TRUE(usage.contains("2  nothing was run")) << usage.toStdString();
            EXPECT_EQ((c.usageOnStdout ? run.errors : run.out), QString());
            if (!c.usageOnStdout) {
                EXPECT_EQ(run.errors, App::UsageText() + (c.says.isEmpty() ? QString() : "Inkvane: " + c.says + "\n"));
            }
        }
    }
    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Inkvane " INKVANE_VERSION "\n");
}

// ---- A display present: nothing waits for a person ----------------------------------------------

TEST_F(UnattendedRunTest, WithADisplayARunEndsByItselfAndTellsEverythingOnStandardError)
{
    const test::XServer x;
    if (x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    MakeSupportFolder();
    ThumbnailsOn();
    test::CopyPhoto(Path("in/a.jpg"));
    test::WriteFile(Path("in/broken.jpg"), QByteArray(4000, '\x5a'));
    // Where the thumbnails folder would go stands a file.
    auto prepareOutput = [&] {
        QDir(Path("out")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        test::WriteFile(Path("out/thumbnails"), "not a folder");
    };

    prepareOutput();
    const Outcome headless = Run({"-f", Path("in"), "-o", Path("out")});
    prepareOutput();
    const Outcome shown = Run({"-f", Path("in"), "-o", Path("out")}, WithDisplay(x.Display()));

    ASSERT_TRUE(shown.finished) << shown.errors.toStdString();
    EXPECT_EQ(shown.exitCode, 1) << shown.errors.toStdString();
    EXPECT_EQ(shown.errors, headless.errors);
    EXPECT_TRUE(shown.errors.contains("unable to open picture: " + Path("in/broken.jpg"))) << shown.errors.toStdString();
    EXPECT_TRUE(shown.errors.contains("error in creating thumbnails: " + Path("out/a.jpg") + ": " +
                                      Path("out/thumbnails") + ": not a folder"))
        << shown.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/a.jpg")).isNull());

    // A run that cannot start ends too, and so does a question for the usage.
    const QList<QStringList> cannotStart = {
        {"-f", Path("missing.jpg"), "-o", Path("out")},
        {"-f", Path("in"), "-o", Path("missing")},
    };
    for (const QStringList& arguments : cannotStart) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = Run(arguments, WithDisplay(x.Display()));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    }
    const Outcome help = Run({"--help"}, WithDisplay(x.Display()));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: inkvane")) << help.out.toStdString();
}

// ---- No crash after a successful run -----------------------------------------------------------

TEST_F(UnattendedRunTest, ALargeOverlayAndFramePictureEndWithZero)
{
    MakeSupportFolder();
    WriteLargeJpeg(Path("overlay.jpg"), 2000, 1500);
    WriteLargeJpeg(Path("frame.jpg"), 2000, 1500);
    WriteLargeJpeg(Path("in/photo.jpg"), 2000, 1500);
    WriteSetup("Big", "<W1Text>Proof</W1Text>\r<WiPath>" + Path("overlay.jpg").toUtf8() +
                          "</WiPath>\r<showframe>true</showframe>\r<FM.Frame_Type>1</FM.Frame_Type>\r"
                          "<FM.Single_image_frame_path>" + Path("frame.jpg").toUtf8() +
                          "</FM.Single_image_frame_path>\r");

    const Outcome run = Run({"-f", Path("in"), "-w", "Big", "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("1 of 1 photos written, 0 failed\n")) << run.errors.toStdString();
}

// ---- Work not done is never reported as done ----------------------------------------------------

TEST_F(UnattendedRunTest, AFolderThatCannotBeListedIsNamedAndNothingRuns)
{
    test::CopyPhoto(Path("in/a.jpg"));
    const bool root = ::geteuid() == 0;
    QStringList asUser;
    QString binary = QStringLiteral(INKVANE_BINARY);
    if (root) {
        // Root lists every folder: the program runs as an ordinary user.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (setpriv.isEmpty())
            GTEST_SKIP() << "no setpriv to run as an ordinary user";
        asUser = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        // The build tree may lie where an ordinary user cannot go (a clone in root's home): the
        // program runs from a copy, with the resources it unpacks its support folder from.
        const QFileInfo built(QStringLiteral(INKVANE_BINARY));
        ASSERT_TRUE(QDir().mkpath(Path("prog/Resources")));
        ASSERT_TRUE(QFile::copy(built.filePath(), Path("prog/inkvane")));
        ASSERT_TRUE(QFile::copy(built.path() + "/Resources/Support.zip", Path("prog/Resources/Support.zip")));
        binary = Path("prog/inkvane");
        for (const QString& folder : {Path("prog"), Path("prog/Resources")})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(binary).constData(), 0755), 0);
        for (const QString& folder : {m_dir.path(), Path("out")})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        ASSERT_TRUE(QDir().mkpath(Path("data")));
        ASSERT_EQ(::chmod(QFile::encodeName(Path("data")).constData(), 0777), 0);
    }
    QProcessEnvironment env = Headless();
    env.insert("HOME", Path("data"));
    // Another user's folder with mode 0700 or 0711; without root, a folder of one's own that grants
    // no reading.
    const QList<int> modes = root ? QList<int>{0700, 0711} : QList<int>{0311};
    for (const int mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(Path("in")).constData(), static_cast<mode_t>(mode)), 0);
        const Outcome run = Run({"-f", Path("in"), "-o", Path("out")}, env, asUser, binary);
        ::chmod(QFile::encodeName(Path("in")).constData(), 0755);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("cannot list the folder " + Path("in") + ": Permission denied"))
            << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains("photos written")) << run.errors.toStdString();
    }
}

TEST_F(UnattendedRunTest, TwoPhotosOfOneRunNeverShareAnOutput)
{
    test::CopyPhoto(Path("in/scan"));
    test::CopyPhoto(Path("in/scan.jpeg"), "Nikon_D70.jpg");
    test::CopyPhoto(Path("in/pic.tif.jpeg"), "Pentax_K10D.jpg");
    test::CopyPhoto(Path("in/pic.tif"), "Sony_HDR-HC3.jpg");
    // Files that stood there before the run: the first is replaced, the second is passed over.
    test::WriteFile(Path("out/scan.jpeg"), "an earlier output");
    test::WriteFile(Path("out/scan-1.jpeg"), "kept");

    const Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("4 of 4 photos written, 0 failed")) << run.errors.toStdString();
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files, QDir::Name),
              QStringList({"pic.tif-1.jpeg", "pic.tif.jpeg", "scan-1.jpeg", "scan-2.jpeg", "scan.jpeg"}));
    EXPECT_EQ(test::ReadFile(Path("out/scan-1.jpeg")), "kept");
    // In name order: "pic.tif" takes the name first, "scan" before "scan.jpeg".
    EXPECT_EQ(QImage(Path("out/pic.tif.jpeg")).size(), QImage(Path("in/pic.tif")).size());
    EXPECT_EQ(QImage(Path("out/pic.tif-1.jpeg")).size(), QImage(Path("in/pic.tif.jpeg")).size());
    EXPECT_EQ(QImage(Path("out/scan.jpeg")).size(), QImage(Path("in/scan")).size());
    EXPECT_EQ(QImage(Path("out/scan-2.jpeg")).size(), QImage(Path("in/scan.jpeg")).size());
}

TEST_F(UnattendedRunTest, ASetupThatHoldsNoEntryCannotBeLoaded)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    QByteArray utf16 = QByteArray("\xFF\xFE");
    const QString text = QStringLiteral("<W1Text>Proof</W1Text>\r");
    utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QList<QPair<QString, QByteArray>> setups = {
        {"Empty", ""},
        {"Garbage", QByteArray("\x00\x01\x7f\x80\xfe\xff<>\x00", 9).repeated(50)},
        {"Wide", utf16},
    };
    for (const auto& [name, bytes] : setups) {
        SCOPED_TRACE(name.toStdString());
        WriteSetup(name, bytes);
        const Outcome run = Run({"-f", Path("in"), "-w", name, "-o", Path("out")});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("cannot load the setup " + Path("data/Inkvane/watermark/" + name + ".ikvss") +
                                        ": it holds no setting"))
            << run.errors.toStdString();
        EXPECT_TRUE(QDir(Path("out")).isEmpty());
    }
}

// Without -w a run marks with the default setup as "-w DefaultWatermark" does. Where the start
// cannot put that setup back (a file stands in place of the setup folder) or it stands but holds no
// setting, the start leaves what stands as it is, and the run writes nothing and names the file.
TEST_F(UnattendedRunTest, ADefaultSetupThatCannotBeLoadedStopsARunWithoutW)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    const QString setups = Path("data/Inkvane/watermark");
    const QString setup = setups + "/DefaultWatermark.ikvss";
    struct Case {
        const char* name;
        QString stands; // the file written in place of what the support folder held
        QByteArray bytes;
        QString says;
    };
    const QList<Case> cases = {
        {"a file in place of the setup folder", setups, "not a folder", "no such setup: " + setup},
        {"an empty default setup", setup, "", "cannot load the setup " + setup + ": it holds no setting"},
        {"a default setup that is not a setup", setup, QByteArray("\x00\x01\x7f\x80\xfe\xff<>\x00", 9).repeated(50),
         "cannot load the setup " + setup + ": it holds no setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(setups);
        ASSERT_TRUE(QDir(setups).removeRecursively());
        test::WriteFile(c.stands, c.bytes);
        for (const QStringList& named : {QStringList(), QStringList{"-w", "DefaultWatermark"}}) {
            SCOPED_TRACE(named.join(' ').toStdString());
            const Outcome run = Run(QStringList{"-f", Path("in"), "-o", Path("out")} + named);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.endsWith("Inkvane: " + c.says + "\n")) << run.errors.toStdString();
            EXPECT_FALSE(run.errors.contains("photos written")) << run.errors.toStdString();
            EXPECT_TRUE(QDir(Path("out")).isEmpty());
            EXPECT_EQ(test::ReadFile(c.stands), c.bytes);
        }
    }
}

TEST_F(UnattendedRunTest, ASummaryLineAndAStatusThatAgree)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    test::WriteFile(Path("in/b.jpg"), CutShort());
    WriteSetup("Logo", "<W1Text>Proof</W1Text>\r<WiPath>" + Path("missing logo.png").toUtf8() + "</WiPath>\r");

    // A damaged photo is marked as far as it reads, named, and counted as written.
    Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("the picture is damaged, marked as far as it could be read: " + Path("in/b.jpg") +
                                    ": Premature end of JPEG file"))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("2 of 2 photos written, 0 failed, 1 damaged\n")) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/b.jpg")).isNull());

    // Without its overlay picture the run is no success, and its closing line says why.
    QFile::remove(Path("in/b.jpg"));
    run = Run({"-f", Path("in"), "-w", "Logo", "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("1 of 1 photos written, 0 failed; the overlay picture could not be read\n"))
        << run.errors.toStdString();
}

// A photo written without its maker notes, its EXIF data or its XMP data is written: the run ends
// with 0, and its closing line counts such photos apart, after the damaged ones, never as damaged.
TEST_F(UnattendedRunTest, PhotosWrittenWithoutTheirMakerNotesExifOrXmpDataAreCountedApart)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    // An Olympus whose maker-note directory counts three entries more than it holds: exiftool
    // would write some of its values anew, so they are left out.
    QByteArray olympus = test::ReadFile(test::CorpusPath("exif-org/olympus-c960.jpg"));
    const qsizetype count = olympus.indexOf(QByteArray("OLYMP\0", 6)) + 8;   // little-endian
    ASSERT_GT(count, 8);
    olympus[count] = char(olympus.at(count) + 3);
    test::WriteFile(Path("in/b.jpg"), olympus);
    // A picture in a tag of IFD0 that exiftool does not take for one: the EXIF data are left out.
    test::CopyPhoto(Path("in/c.jpg"));
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(Path("small.jpg"), "JPEG"));
    fixtures::ExifTool({"-q", "-overwrite_original", "-IFD0:DNGPrivateData<=" + Path("small.jpg"), Path("in/c.jpg")});
    test::WriteFile(Path("in/d.jpg"), CutShort());
    // An XMP thumbnail in a structure exiftool does not know, so it cannot remove it alone: the XMP
    // data are left out.
    test::CopyPhoto(Path("in/e.jpg"));
    test::WriteFile(Path("packet.xmp"),
                    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                    "<rdf:Description rdf:about='' xmlns:ed='http://example.com/editor/' "
                    "xmlns:xapGImg='http://ns.adobe.com/xap/1.0/g/img/'><ed:Preview rdf:parseType='Resource'>"
                    "<xapGImg:image>" + test::ReadFile(Path("small.jpg")).toBase64() + "</xapGImg:image>"
                    "</ed:Preview></rdf:Description></rdf:RDF></x:xmpmeta>");
    fixtures::ExifTool({"-q", "-overwrite_original", "-xmp<=" + Path("packet.xmp"), Path("in/e.jpg")});
    // A raw file whose XMP packet is too large for one JPEG segment: exiftool copies it value by
    // value, without the one of an editor's own namespace.
    fixtures::WriteLinearDng(Path("in/f.dng"), 64, 48, 20000, 20000, false);
    test::WriteFile(Path("large.xmp"),
                    "<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                    "<rdf:Description rdf:about='' xmlns:ed='http://example.com/editor/' "
                    "xmlns:dc='http://purl.org/dc/elements/1.1/'><ed:Client>Studio North</ed:Client>"
                    "<dc:description>"
                    "<rdf:Alt><rdf:li xml:lang='x-default'>" + QByteArray(70000, 'x') + "</rdf:li></rdf:Alt>"
                    "</dc:description></rdf:Description></rdf:RDF></x:xmpmeta>");
    fixtures::ExifTool({"-q", "-overwrite_original", "-xmp<=" + Path("large.xmp"), Path("in/f.dng")});

    Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("the maker notes were left out: " + Path("out/b.jpg")));
    EXPECT_TRUE(run.errors.contains("the EXIF data were left out: " + Path("out/c.jpg")));
    EXPECT_TRUE(run.errors.contains("the XMP data were left out: " + Path("out/e.jpg")));
    EXPECT_TRUE(run.errors.contains("some of the XMP data were left out: " + Path("out/f.dng.jpeg")));
    EXPECT_TRUE(run.errors.endsWith("6 of 6 photos written, 0 failed, 1 damaged, 1 without their maker notes, "
                                    "1 without their EXIF data, 1 without their XMP data, "
                                    "1 without some of their XMP data\n"))
        << run.errors.toStdString();

    run = Run({"-f", Path("in/b.jpg"), "-o", Path("out/b.jpg")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("1 of 1 photos written, 0 failed, 1 without their maker notes\n"))
        << run.errors.toStdString();
}

// A photo written without its colour profile (a CMYK photo's, one that does not read) is written:
// the run ends with 0, each such output is named with why, and the closing line counts them after
// the damaged ones, alone or in a folder run, with the metadata copied or not.
TEST_F(UnattendedRunTest, PhotosWrittenWithoutTheirColourProfileAreCountedApart)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    fixtures::WriteRawJpeg(Path("in/b.jpg"), 64, 48, JCS_CMYK, 4, std::vector<unsigned char>(size_t(64) * 48 * 4, 60),
                           90, false, fixtures::CmykProfile());
    fixtures::ExifTool({"-q", "-overwrite_original", "-Make=Studio North", Path("in/b.jpg")});
    fixtures::WriteRawJpeg(Path("in/c.jpg"), 64, 48, JCS_RGB, 3, std::vector<unsigned char>(size_t(64) * 48 * 3, 140),
                           90, false, QByteArray(500, 'x'));
    test::WriteFile(Path("in/d.jpg"), CutShort());
    const QString cmyk = "the colour profile was left out: " + Path("out/b.jpg")
                         + ": it is a profile for CMYK pixels, the output's are RGB\n";
    const QString unreadable = "the colour profile was left out: " + Path("out/c.jpg") + ": it could not be read\n";

    Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(cmyk)) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(unreadable)) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("4 of 4 photos written, 0 failed, 1 damaged, 2 without their colour profile\n"))
        << run.errors.toStdString();
    EXPECT_EQ(fixtures::ExifTool({"-s3", "-Make", Path("out/b.jpg")}), "Studio North\n");

    WriteOptions("<WaterVars.DoNotCopyMetadata>true</WaterVars.DoNotCopyMetadata>\r");
    run = Run({"-f", Path("in/b.jpg"), "-o", Path("out/b.jpg")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, cmyk + "1 of 1 photos written, 0 failed, 1 without their colour profile\n");
    EXPECT_TRUE(fixtures::ExifTool({"-Make", Path("out/b.jpg")}).isEmpty());
}

// One photo after the other, through the one exiftool process of the run: a photo whose XMP data
// hold a picture (removed) changes nothing for the photos after it. Each keeps its own XMP data,
// or gains none, and is written as it is when marked alone.
TEST_F(UnattendedRunTest, APhotoKeepsItsXmpDataWhateverThePhotoMarkedBeforeIt)
{
    MakeSupportFolder();
    QImage noise(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 8, y * 8, (x * y) % 256));
    ASSERT_TRUE(noise.save(Path("unmarked.jpg"), "JPEG"));
    QImage plain(64, 48, QImage::Format_RGB32);
    plain.fill(qRgb(40, 90, 160));
    ASSERT_TRUE(plain.save(Path("in/a portrait.jpg"), "JPEG"));
    fixtures::ExifTool({"-q", "-overwrite_original", "-IFD0:Model=Phone", "-XMP-GImage:ImageMimeType=image/jpeg",
                        "-XMP-GImage:ImageData<=" + Path("unmarked.jpg"), Path("in/a portrait.jpg")});
    ASSERT_FALSE(fixtures::ExifTool({"-XMP-GImage:ImageData", Path("in/a portrait.jpg")}).isEmpty());
    // XMP values, and no XMP data; both with an EXIF thumbnail, which the output gets anew.
    test::CopyPhoto(Path("in/b.jpg"), "Nikon_D70.jpg");
    test::CopyPhoto(Path("in/c.jpg"), "Canon_40D.jpg");
    const auto xmp = [](const QString& path) {
        return fixtures::ExifTool({"-a", "-G1", "-s", "-XMP:all", path}).toStdString();
    };
    ASSERT_FALSE(xmp(Path("in/b.jpg")).empty());
    ASSERT_TRUE(xmp(Path("in/c.jpg")).empty());

    const Outcome run = Run({"-f", Path("in"), "-o", Path("out")}, Headless(), OneCore());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "3 of 3 photos written, 0 failed\n") << run.errors.toStdString();
    EXPECT_EQ(xmp(Path("out/b.jpg")), xmp(Path("in/b.jpg")));
    EXPECT_EQ(xmp(Path("out/c.jpg")), "");
    EXPECT_EQ(xmp(Path("out/a portrait.jpg")).find("ImageData"), std::string::npos);
    for (const QString name : {"a portrait.jpg", "b.jpg", "c.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        const Outcome alone = Run({"-f", Path("in/" + name), "-o", Path("alone " + name)});
        ASSERT_EQ(alone.exitCode, 0) << alone.errors.toStdString();
        EXPECT_EQ(test::Sha256(Path("out/" + name)), test::Sha256(Path("alone " + name)));
    }
}

// Whatever the photos before it, a photo gives the bytes it gives marked alone: after a Kodak photo
// whose FlashPix data make exiftool load tables of their own, a Nikon keeps the preview entries of
// its maker notes as it does alone. So every photo of the test data, in one folder on one core, in
// name order and in the reverse order, through the one exiftool process the run keeps; marked alone,
// through a process of their own.
TEST_F(UnattendedRunTest, APhotoGivesTheBytesItGivesAloneWhateverThePhotosBeforeIt)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("pair/a.jpg"), "order/Kodak_DX6490.jpg");
    test::CopyPhoto(Path("pair/b.jpg"), "order/Nikon_E5000.jpg");
    ASSERT_TRUE(QDir().mkpath(Path("pair out")));
    Outcome run = Run({"-f", Path("pair"), "-o", Path("pair out")}, Headless(), OneCore());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    Outcome alone = Run({"-f", Path("pair/b.jpg"), "-o", Path("b alone.jpg")});
    ASSERT_EQ(alone.exitCode, 0) << alone.errors.toStdString();
    EXPECT_EQ(test::Sha256(Path("pair out/b.jpg")), test::Sha256(Path("b alone.jpg")));
    EXPECT_EQ(fixtures::ExifTool({"-s3", "-PreviewImage", Path("b alone.jpg")}), "");

    // Every photo under a name of its own, one name order for each way round, marked with a text
    // that does not hold its name.
    WriteSetup("Proof", "<W1Text>Proof</W1Text>\r");
    QStringList photos;
    QDirIterator files(test::CorpusPath(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        photos << QDir(test::CorpusPath()).relativeFilePath(files.next());
    photos.sort();
    ASSERT_GE(photos.size(), 38);
    const auto flat = [](const QString& photo) { return QString(photo).replace('/', '_'); };
    const auto forward = [&](qsizetype i) { return QStringLiteral("%1 %2").arg(i, 2, 10, QChar('0')).arg(flat(photos[i])); };
    const auto backward = [&](qsizetype i) {
        return QStringLiteral("%1 %2").arg(photos.size() - 1 - i, 2, 10, QChar('0')).arg(flat(photos[i]));
    };
    for (qsizetype i = 0; i < photos.size(); ++i) {
        test::CopyPhoto(Path("forward/" + forward(i)), photos[i]);
        test::CopyPhoto(Path("backward/" + backward(i)), photos[i]);
        test::CopyPhoto(Path("alone/" + flat(photos[i])), photos[i]);
    }
    for (const QString way : {"forward", "backward"}) {
        ASSERT_TRUE(QDir().mkpath(Path(way + " out")));
        run = Run({"-f", Path(way), "-w", "Proof", "-o", Path(way + " out")}, Headless(), OneCore());
        ASSERT_TRUE(run.finished) << way.toStdString();
    }
    // Alone, several at once, each with a support folder of its own.
    ASSERT_TRUE(QDir().mkpath(Path("alone out")));
    const int atOnce = std::max(2, QThread::idealThreadCount());
    for (qsizetype first = 0; first < photos.size(); first += atOnce) {
        std::vector<std::unique_ptr<QProcess>> marking;
        for (qsizetype i = first; i < std::min(photos.size(), first + atOnce); ++i) {
            const QString data = Path(QStringLiteral("data %1").arg(i - first));
            if (!QFileInfo::exists(data)) {
                ASSERT_EQ(QProcess::execute("cp", {"-a", Path("data"), data}), 0);
            }
            auto& process = marking.emplace_back(std::make_unique<QProcess>());
            process->setProcessEnvironment(test::Headless(data));
            process->start(INKVANE_BINARY, {"-f", Path("alone/" + flat(photos[i])), "-w", "Proof", "-o",
                                            Path("alone out/" + flat(photos[i]))});
        }
        for (auto& process : marking)
            ASSERT_TRUE(process->waitForFinished(300000));
    }
    // The output's bytes, none where it was not written: a photo that cannot be marked alone is not
    // written in a folder either.
    const auto output = [](const QString& path) {
        const QString extension = QFileInfo(path).suffix().toLower();
        const QString jpeg = extension == "jpg" || extension == "jpeg" ? path : path + ".jpeg";
        return QFileInfo::exists(jpeg) ? test::Sha256(jpeg) : QByteArray();
    };
    int written = 0;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(photos[i].toStdString());
        const QByteArray bytes = output(Path("alone out/" + flat(photos[i])));
        written += !bytes.isEmpty();
        EXPECT_EQ(output(Path("forward out/" + forward(i))), bytes);
        EXPECT_EQ(output(Path("backward out/" + backward(i))), bytes);
    }
    EXPECT_GE(written, 35);
}

// The support folder without its exiftool: the one on the search path copies the metadata, and
// the note of the missing copy fails no photo. What the summary counts is what the disk holds.
// The link to exiftool that a run finds missing is put back; where it cannot be (the support
// folder's "Support" is a file), the search path's tool copies and the missing one is only noted.
TEST_F(UnattendedRunTest, AMissingSupportToolIsPutBackOrOnlyNoted)
{
    MakeSupportFolder();
    ASSERT_TRUE(QFile::remove(Path("data/Inkvane/Support/exiftool")));
    test::CopyPhoto(Path("in/a.jpg"));
    test::CopyPhoto(Path("in/b.jpg"), "Nikon_D70.jpg");
    const QByteArray a = test::Sha256(Path("in/a.jpg"));
    const QByteArray b = test::Sha256(Path("in/b.jpg"));
    const auto make = [](const QString& file) {
        return QString::fromUtf8(fixtures::ExifTool({"-s3", "-Make", file})).trimmed();
    };

    // One photo into another folder: the link stands again, and nothing is said of it.
    Outcome run = Run({"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
    EXPECT_EQ(QFileInfo(Path("data/Inkvane/Support/exiftool")).symLinkTarget(),
              QStandardPaths::findExecutable("exiftool"));
    EXPECT_EQ(make(Path("out/a.jpg")), "Canon");

    // A folder into itself, with no place for the link: each photo is replaced by its marked copy,
    // as counted, its metadata copied by the search path's tool.
    ASSERT_TRUE(QDir(Path("data/Inkvane/Support")).removeRecursively());
    test::WriteFile(Path("data/Inkvane/Support"), "not a folder");
    run = Run({"-f", Path("in"), "-o", Path("in")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors.count("Can not copy metadata, missing exiftool: "), 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("\n2 of 2 photos written, 0 failed\n")) << run.errors.toStdString();
    EXPECT_NE(test::Sha256(Path("in/a.jpg")), a);
    EXPECT_NE(test::Sha256(Path("in/b.jpg")), b);
    EXPECT_EQ(make(Path("in/a.jpg")), "Canon");
    EXPECT_EQ(make(Path("in/b.jpg")), "NIKON CORPORATION");
}

// A support folder that a user made by hand for the options file, or that lost its default setup,
// is completed by the run: the photo gets the default mark (the very output a first run's folder
// gives), its metadata copied by the folder's own tool, and the options stay as they were.
TEST_F(UnattendedRunTest, ASupportFolderMadeByHandIsCompletedBeforeTheRun)
{
    test::CopyPhoto(Path("in/a.jpg"));
    ASSERT_EQ(Run({"-f", Path("in/a.jpg"), "-o", Path("out/reference.jpg")}).exitCode, 0);
    const QByteArray reference = test::Sha256(Path("out/reference.jpg"));
    const QByteArray options = "<KeepOrginals>true</KeepOrginals>\n";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const QList<Case> cases = {
        {"only the options file",
         [&] {
             ASSERT_TRUE(QDir(Path("data")).removeRecursively());
             WriteOptions(options);
         }},
        {"all but the default setup",
         [&] {
             ASSERT_TRUE(QFile::remove(Path("data/Inkvane/watermark/DefaultWatermark.ikvss")));
             WriteOptions(options);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        for (const QString& setup : {QString(), QStringLiteral("DefaultWatermark")}) {
            QFile::remove(Path("out/a.jpg"));
            QStringList arguments = {"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")};
            if (!setup.isEmpty())
                arguments << "-w" << setup;
            const Outcome run = Run(arguments);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
            EXPECT_EQ(test::Sha256(Path("out/a.jpg")), reference);
            EXPECT_EQ(test::ReadFile(Path("data/Inkvane/ikv_options")), options);
        }
    }
}

// A picture cut short is never a clean success: it does not open, or it fails with its reason, or
// it is marked as far as it reads, named and counted damaged.
TEST_F(UnattendedRunTest, APictureCutShortIsNeverACleanSuccess)
{
    MakeSupportFolder();
    const QImage photo = QImage(test::CorpusPath("Canon_40D.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(photo.isNull());
    ASSERT_TRUE(QDir().mkpath(Path("whole")));
    ASSERT_TRUE(photo.save(Path("whole/photo.bmp"), "BMP"));
    ASSERT_TRUE(photo.save(Path("whole/photo.png"), "PNG"));
    ASSERT_TRUE(photo.save(Path("whole/photo.tif"), "TIFF"));
    test::WriteFile(Path("whole/photo.jpg"), PhotoBytes());
    test::WriteFile(Path("whole/rle.bmp"), fixtures::RleBmp(photo.width(), photo.height()));
    const QRgb palette[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    std::vector<int> indexes(size_t(photo.width()) * size_t(photo.height()));
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<int>((i / 7 + i % 5) % 4);
    fixtures::WriteGif(Path("whole/photo.gif"), photo.width(), photo.height(), palette, indexes);
    fixtures::WriteLinearDng(Path("whole/photo.dng"), 96, 64, 0xC000, 0x0800);

    enum class Ends { Refused, Damaged, DamagedAndFailed };
    struct Case {
        const char* name;
        Ends ends;
    };
    const Case cases[] = {
        {"photo.jpg", Ends::Damaged},
        {"photo.bmp", Ends::Damaged},
        {"rle.bmp", Ends::Damaged},
        // exiftool refuses the file for its metadata.
        {"photo.gif", Ends::DamagedAndFailed},
        {"photo.png", Ends::Refused},
        {"photo.tif", Ends::Refused},
        {"photo.dng", Ends::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = Path(QString("in/") + c.name);
        const QString output = Path(QString("out/") + c.name + ".jpeg");
        // The whole picture is marked cleanly.
        test::WriteFile(source, test::ReadFile(Path(QString("whole/") + c.name)));
        Outcome run = Run({"-f", source, "-o", output});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
        QFile::remove(output);

        // Cut in half; a JPEG in the middle of its picture data, after its header segments.
        const QByteArray whole = test::ReadFile(source);
        test::WriteFile(source, QString(c.name).endsWith(".jpg") ? CutShort() : whole.left(whole.size() / 2));
        run = Run({"-f", source, "-o", output});
        ASSERT_TRUE(run.finished);
        const QString damaged = "the picture is damaged, marked as far as it could be read: " + source + ": ";
        switch (c.ends) {
        case Ends::Refused:
            EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
            // Nothing but the program's own lines: no word of the picture libraries.
            EXPECT_EQ(run.errors, "unable to open picture: " + source + "\n0 of 1 photos written, 1 failed\n");
            EXPECT_FALSE(QFileInfo::exists(output));
            break;
        case Ends::Damaged:
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(damaged)) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.endsWith("1 of 1 photos written, 0 failed, 1 damaged\n"))
                << run.errors.toStdString();
            EXPECT_FALSE(QImage(output).isNull());
            break;
        case Ends::DamagedAndFailed:
            EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains(damaged)) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.endsWith("0 of 1 photos written, 1 failed\n")) << run.errors.toStdString();
            EXPECT_FALSE(QFileInfo::exists(output));
            break;
        }
        QFile::remove(output);
    }
}

// A picture the program writes itself, cut in half: a PNG then breaks off in its picture data, and
// a TIFF (whose directory its writer puts last) loses its directory.
QByteArray CutInHalf(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes.left(bytes.size() / 2);
}

// A file named as a picture the program reads is a photo of the run, and fails when it does not
// open, as it would alone; a camera-raw file is developed as it would be alone. Any other file is
// taken only when it opens.
TEST_F(UnattendedRunTest, AFolderRunFailsAPictureNamedAsOneThatDoesNotOpen)
{
    const QImage photo = QImage(test::CorpusPath("Canon_40D.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(photo.isNull());
    test::CopyPhoto(Path("in/a.jpg"));
    test::WriteFile(Path("in/b.png"), CutInHalf(photo, "PNG"));
    test::WriteFile(Path("in/c.webp"), CutInHalf(photo, "WEBP"));
    fixtures::WriteLinearDng(Path("whole.dng"), 96, 64, 0xC000, 0x0800, true);
    const QByteArray raw = test::ReadFile(Path("whole.dng"));
    // Cut in its preview, ahead of every directory: nothing of it opens.
    test::WriteFile(Path("in/d.nef"), raw.left(256));
    test::WriteFile(Path("in/e.NEF"), raw);
    test::WriteFile(Path("in/notes.txt"), "shopping list");
    test::WriteFile(Path("in/notes.xmp"), "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");

    const Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    for (const char* name : {"b.png", "c.webp", "d.nef"})
        EXPECT_TRUE(run.errors.contains("unable to open picture: " + Path(QString("in/") + name) + "\n"))
            << name << "\n" << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("notes.")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("\n2 of 5 photos written, 3 failed\n")) << run.errors.toStdString();
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files, QDir::Name), QStringList({"a.jpg", "e.NEF.jpeg"}));
    // Developed from its sensor data, not its 16 x 12 preview.
    EXPECT_EQ(QImage(Path("out/e.NEF.jpeg")).size(), QSize(96, 64));
}

// The picture libraries' own words on a damaged file ("libpng error: Read Error", "TIFFFetchDirectory:
// ...") never reach standard error: each line there is the program's own and names its photo, but
// for the closing line.
TEST_F(UnattendedRunTest, APictureCutShortInAFolderIsToldOnlyInTheProgramsOwnLines)
{
    const QImage photo = QImage(test::CorpusPath("Canon_40D.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(photo.isNull());
    test::WriteFile(Path("in/a.jpg"), CutShort());
    test::WriteFile(Path("in/b.png"), CutInHalf(photo, "PNG"));
    test::WriteFile(Path("in/c.tif"), CutInHalf(photo, "TIFF"));
    // Named as no picture: taken only when it opens, which it does not.
    test::WriteFile(Path("in/d.dat"), CutInHalf(photo, "TIFF"));
    test::WriteFile(Path("in/e.dat"), CutInHalf(photo, "PNG"));

    for (const QStringList& before : {OneCore(), QStringList()}) {
        SCOPED_TRACE(before.isEmpty() ? "every core" : "one core");
        const Outcome run = Run({"-f", Path("in"), "-o", Path("out")}, Headless(), before);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        QStringList lines = run.errors.split('\n');
        ASSERT_EQ(lines.takeLast(), QString()) << run.errors.toStdString();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeLast(), "1 of 3 photos written, 2 failed, 1 damaged") << run.errors.toStdString();
        EXPECT_EQ(lines, QStringList({"the picture is damaged, marked as far as it could be read: " + Path("in/a.jpg") +
                                          ": Premature end of JPEG file",
                                      "unable to open picture: " + Path("in/b.png"),
                                      "unable to open picture: " + Path("in/c.tif")}))
            << run.errors.toStdString();
    }
}

// ---- Messages that say what happened, in order --------------------------------------------------

TEST_F(UnattendedRunTest, AThumbnailThatFailsSaysWhy)
{
    MakeSupportFolder();
    ThumbnailsOn();
    test::CopyPhoto(Path("in/a.jpg"));
    // A folder stands where the thumbnail goes.
    ASSERT_TRUE(QDir().mkpath(Path("out/thumbnails/t_a.jpg")));
    Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("error in creating thumbnails: " + Path("out/a.jpg") + ": " +
                                    Path("out/thumbnails/t_a.jpg") + ": "))
        << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("no thumbnail folder chosen")) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(".inkvane-")) << run.errors.toStdString();
}

TEST_F(UnattendedRunTest, AFailedMetadataCopyNamesTheOutputNotItsHiddenFile)
{
    // An exiftool that fails naming every file it was given, as the real one does.
    test::WriteFile(Path("bin/exiftool"), "#!/bin/sh\nfor a; do last=\"$a\"; done\necho \"Error: Not a valid JPEG - $last\" >&2\nexit 1\n");
    QFile::setPermissions(Path("bin/exiftool"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = Headless();
    env.insert("PATH", Path("bin") + ":" + env.value("PATH"));
    test::CopyPhoto(Path("in/a.jpg"));

    const Outcome run = Run({"-f", Path("in"), "-o", Path("out")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Problems copying the metadata: " + Path("out/a.jpg"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(".inkvane-")) << run.errors.toStdString();
}

TEST_F(UnattendedRunTest, StandardErrorCarriesOnlyTheProgramsOwnLines)
{
    test::CopyPhoto(Path("in/a.jpg"));
    // Without XDG_RUNTIME_DIR Qt would have a word to say about it.
    const Outcome run = Run({"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
}

TEST_F(UnattendedRunTest, EveryLineIsToldInPhotoOrderWhateverTheWorkers)
{
    const test::SmallDisk disk(Path("disk"));
    INKVANE_REQUIRE_MOUNTED(disk);
    const QString taskset = QStandardPaths::findExecutable("taskset");
    if (taskset.isEmpty() || QThread::idealThreadCount() < 4)
        GTEST_SKIP() << "four cores and taskset are needed to compare one worker with four";
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    test::WriteFile(Path("in/b cut.jpg"), CutShort());
    test::WriteFile(Path("in/c stray.jpg"), StrayBytes());
    test::WriteFile(Path("in/d.jpg"), QByteArray(4000, '\x5a'));
    test::CopyPhoto(Path("in/e\nline.jpg"), "Nikon_D70.jpg");
    test::WriteFile(Path("in/f cut.jpg"), CutShort());
    ASSERT_TRUE(QDir().mkpath(Path("disk/out")));
    disk.Fill();

    const QStringList arguments = {"-f", Path("in"), "-o", Path("disk/out")};
    const Outcome one = Run(arguments, Headless(), {taskset, "-c", "0"});
    const Outcome four = Run(arguments, Headless(), {taskset, "-c", "0-3"});
    ASSERT_TRUE(one.finished && four.finished);
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(four.exitCode, 1);
    const QStringList lines = one.errors.split('\n');
    EXPECT_EQ(four.errors.split('\n'), lines);
    // Each photo's lines before the next photo's; a line break in a name shown escaped.
    const QStringList expectedOrder = {
        "Problems watermarking the image: " + Path("disk/out/a.jpg"),
        "the picture is damaged, marked as far as it could be read: " + Path("in/b cut.jpg"),
        "Problems watermarking the image: " + Path("disk/out/b cut.jpg"),
        "the picture is damaged, marked as far as it could be read: " + Path("in/c stray.jpg") +
            ": Corrupt JPEG data: ",
        "Problems watermarking the image: " + Path("disk/out/c stray.jpg"),
        "unable to open picture: " + Path("in/d.jpg"),
        "Problems watermarking the image: " + Path("disk/out/e\\nline.jpg"),
        "the picture is damaged, marked as far as it could be read: " + Path("in/f cut.jpg"),
        "Problems watermarking the image: " + Path("disk/out/f cut.jpg"),
        // The damaged photos were not written: none counts as a damaged photo written.
        "0 of 6 photos written, 6 failed",
    };
    qsizetype at = 0;
    for (const QString& expected : expectedOrder) {
        const auto found = std::find_if(lines.begin() + at, lines.end(), [&](const QString& l) { return l.startsWith(expected); });
        ASSERT_NE(found, lines.end()) << "missing in order: " << expected.toStdString() << "\n" << one.errors.toStdString();
        at = found - lines.begin() + 1;
    }
    EXPECT_TRUE(one.errors.endsWith("\n0 of 6 photos written, 6 failed\n")) << one.errors.toStdString();

    // On a terminal each photo is named before its own lines and after those of the photos before.
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        return;
    auto quoted = [](const QString& text) { return "'" + QString(text).replace("'", "'\\''") + "'"; };
    auto onTerminal = [&](const QString& cores) {
        const QString command = taskset + " -c " + cores + " " + quoted(INKVANE_BINARY) + " -f " + quoted(Path("in")) +
                                " -o " + quoted(Path("disk/out"));
        QProcess program;
        program.setProcessEnvironment(Headless());
        program.start(script, {"-qec", command, "/dev/null"});
        EXPECT_TRUE(program.waitForFinished(120000));
        return QString::fromUtf8(program.readAllStandardOutput());
    };
    const QString terminalOne = onTerminal("0");
    EXPECT_EQ(onTerminal("0-3"), terminalOne);
    EXPECT_TRUE(terminalOne.contains("1/6 a.jpg\r\nProblems watermarking the image: " + Path("disk/out/a.jpg")))
        << terminalOne.toStdString();
    EXPECT_TRUE(terminalOne.contains("5/6 e\\nline.jpg\r\n")) << terminalOne.toStdString();
}

// ---- A run into its own folder loses no photo ---------------------------------------------------

TEST_F(UnattendedRunTest, AnOutputNeverTakesThePlaceOfAnotherPhotoOfTheRun)
{
    MakeSupportFolder();
    WriteSetup("Proof", "<W1Text>Proof</W1Text>\r");
    const QString canon = "Canon_40D.jpg", nikon = "Nikon_D70.jpg", pentax = "Pentax_K10D.jpg", sony = "Sony_HDR-HC3.jpg";
    // Each photo marked once, alone, into another folder.
    for (const QString& photo : {canon, nikon, pentax, sony})
        test::CopyPhoto(Path("each/" + photo), photo);
    ASSERT_TRUE(QDir().mkpath(Path("alone")));
    WriteOptions("");
    ASSERT_EQ(Run({"-f", Path("each"), "-w", "Proof", "-o", Path("alone")}).exitCode, 0);
    ASSERT_TRUE(QFile::link(Path("D"), Path("link to D")));

    using Files = QList<QPair<QString, QString>>;   // a file of the folder and the corpus photo it holds
    struct Case {
        const char* name;
        QByteArray options;
        Files sources;
        Files marked;   // the photos marked once, afterwards
        const char* summary;
    };
    const QList<Case> cases = {
        {"a JPEG without extension beside a photo of the name it would take", "",
         {{"y", canon}, {"y.jpeg", nikon}},
         {{"y-1.jpeg", canon}, {"y.jpeg", nikon}},
         "2 of 2 photos written, 0 failed"},
        {"numbered names that are those of the next photos",
         "<renameimage>true</renameimage>\r<renameImageBefore>IMG</renameImageBefore>\r"
         "<renameimagenumbering>true</renameimagenumbering>\r<renameimagenumber>1</renameimagenumber>\r",
         {{"IMG-0000.jpg", canon}, {"IMG-0001.jpg", nikon}, {"IMG-0002.jpg", pentax}, {"IMG-0003.jpg", sony}},
         {{"IMG-0001-1.jpg", canon}, {"IMG-0002-1.jpg", nikon}, {"IMG-0003-1.jpg", pentax}, {"IMG-0004.jpg", sony}},
         "4 of 4 photos written, 0 failed"},
    };
    for (const Case& c : cases) {
        // The output folder named as the source folder is, and through a link to it.
        for (const QString& output : {Path("D"), Path("link to D")}) {
            SCOPED_TRACE(std::string(c.name) + ", output " + output.toStdString());
            QDir(Path("D")).removeRecursively();
            for (const auto& [file, photo] : c.sources)
                test::CopyPhoto(Path("D/" + file), photo);
            WriteOptions(c.options);

            const Outcome run = Run({"-f", Path("D"), "-w", "Proof", "-o", output});
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            EXPECT_TRUE(run.errors.endsWith(QString(c.summary) + "\n")) << run.errors.toStdString();
            // Every photo is there: as it was, or replaced by itself marked once.
            QStringList expected;
            for (const auto& [file, photo] : c.marked) {
                expected << file;
                EXPECT_TRUE(test::ImagesMatch(QImage(Path("alone/" + photo)), QImage(Path("D/" + file)))) << file.toStdString();
            }
            for (const auto& [file, photo] : c.sources) {
                if (expected.contains(file))
                    continue;
                expected << file;
                EXPECT_EQ(test::Sha256(Path("D/" + file)), test::Sha256(test::CorpusPath(photo))) << file.toStdString();
            }
            expected.sort();
            EXPECT_EQ(QDir(Path("D")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
        }
    }
}

TEST_F(UnattendedRunTest, APhotoWhoseCopyFailedIsNeverReplaced)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    test::CopyPhoto(Path("in/b.jpg"), "Nikon_D70.jpg");
    const QByteArray a = test::Sha256(Path("in/a.jpg"));
    const QByteArray b = test::Sha256(Path("in/b.jpg"));

    // A file has the name of the folder for the copies.
    test::WriteFile(Path("in/source images"), "a file");
    CopySourcesOn();
    Outcome run = Run({"-f", Path("in"), "-o", Path("in")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    for (const char* name : {"a.jpg", "b.jpg"})
        EXPECT_TRUE(run.errors.contains("could not keep a copy of the photo: " + Path("in/") + name + ": " +
                                        Path("in/source images") + ": not a folder\n"))
            << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("0 of 2 photos written, 2 failed\n")) << run.errors.toStdString();
    EXPECT_EQ(test::Sha256(Path("in/a.jpg")), a);
    EXPECT_EQ(test::Sha256(Path("in/b.jpg")), b);
    EXPECT_EQ(test::ReadFile(Path("in/source images")), "a file");
    ASSERT_TRUE(QFile::remove(Path("in/source images")));

    // No room for the copies. An earlier run's copy of a.jpg is kept, so a.jpg is marked; b.jpg
    // stays as it was.
    {
        const test::SmallDisk disk(Path("in/source images"));
        INKVANE_REQUIRE_MOUNTED(disk);
        ASSERT_TRUE(QFile::copy(Path("in/a.jpg"), Path("in/source images/a.jpg")));
        disk.Fill();
        CopySourcesOn();
        run = Run({"-f", Path("in"), "-o", Path("in")});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("could not keep a copy of the photo: " + Path("in/b.jpg") + ": " +
                                        Path("in/source images/b.jpg") + ": No space left on device\n"))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.endsWith("1 of 2 photos written, 1 failed\n")) << run.errors.toStdString();
        EXPECT_EQ(test::Sha256(Path("in/source images/a.jpg")), a);
        EXPECT_NE(test::Sha256(Path("in/a.jpg")), a);
        EXPECT_FALSE(QImage(Path("in/a.jpg")).isNull());
        EXPECT_EQ(test::Sha256(Path("in/b.jpg")), b);
    }

    // Into another folder, where the copies are made on the disk stage of a run whose photos
    // overlap: the write waits for the copy and is not made without it, as one photo after the other.
    ASSERT_TRUE(QFile::remove(Path("in/a.jpg")));
    test::CopyPhoto(Path("in/a.jpg"));
    const test::SmallDisk disk(Path("out/source images"));
    INKVANE_REQUIRE_MOUNTED(disk);
    disk.Fill();
    QString told;
    for (const QStringList& before : {QStringList(), OneCore()}) {
        SCOPED_TRACE(before.join(' ').toStdString());
        CopySourcesOn();
        run = Run({"-f", Path("in"), "-o", Path("out")}, Headless(), before);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        for (const char* name : {"a.jpg", "b.jpg"})
            EXPECT_TRUE(run.errors.contains("could not keep a copy of the photo: " + Path("in/") + name + ": " +
                                            Path("out/source images/") + name + ": No space left on device\n"))
                << run.errors.toStdString();
        EXPECT_TRUE(run.errors.endsWith("0 of 2 photos written, 2 failed\n")) << run.errors.toStdString();
        EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList());
        if (!told.isEmpty()) {
            EXPECT_EQ(run.errors, told);
        }
        told = run.errors;
    }
}

// What stands in "source images" under a photo's name counts as its copy only when it holds the
// photo's bytes; anything else there is left as it is, and the copy takes the next free name.
TEST_F(UnattendedRunTest, AKeptCopyIsThePhotoItselfAndReplacesNothing)
{
    MakeSupportFolder();
    struct Case {
        const char* name;
        const char* photo;            // the corpus photo it holds
        const char* standing;         // what stands in "source images" under its name: a corpus photo,
                                      // "" for an empty file, "self" for a copy of the photo itself,
                                      // "size" for other bytes of the photo's very size
        QStringList copies;           // "source images" afterwards, for this photo
    };
    const QList<Case> cases = {
        {"A.jpg", "Canon_40D.jpg", "Nikon_D70.jpg", {"A-1.jpg", "A.jpg"}},   // another photo of the name
        {"B.jpg", "Pentax_K10D.jpg", "", {"B-1.jpg", "B.jpg"}},              // a copy cut off at nothing
        {"C.jpg", "Sony_HDR-HC3.jpg", "self", {"C.jpg"}},                     // an earlier run's copy
        {"D.jpg", "Kodak_CX7530.jpg", "size", {"D-1.jpg", "D.jpg"}},          // another photo of its size
    };
    QStringList expected;
    QMap<QString, QByteArray> standing;
    for (const Case& c : cases) {
        test::CopyPhoto(Path(QString("in/") + c.name), c.photo);
        const QString there = Path(QString("in/source images/") + c.name);
        if (QString(c.standing) == "self")
            test::CopyPhoto(there, c.photo);
        else if (QString(c.standing).isEmpty())
            test::WriteFile(there, "");
        else if (QString(c.standing) == "size")
            test::WriteFile(there, SameSizeOtherBytes(test::CorpusPath(c.photo)));
        else
            test::CopyPhoto(there, c.standing);
        standing[c.name] = test::Sha256(there);
        expected << c.copies;
    }
    CopySourcesOn();
    const Outcome run = Run({"-f", Path("in"), "-o", Path("in")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.endsWith("4 of 4 photos written, 0 failed\n")) << run.errors.toStdString();
    expected.sort();
    EXPECT_EQ(QDir(Path("in/source images")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                        QDir::Name),
              expected);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What stood there stays; the photo, marked in its folder, is kept whole in its copy.
        EXPECT_EQ(test::Sha256(Path(QString("in/source images/") + c.name)), standing[c.name]);
        EXPECT_EQ(test::Sha256(Path("in/source images/" + c.copies.front())), test::Sha256(test::CorpusPath(c.photo)));
        EXPECT_NE(test::Sha256(Path(QString("in/") + c.name)), test::Sha256(test::CorpusPath(c.photo)));
    }
}

TEST_F(UnattendedRunTest, AThumbnailNotWrittenLeavesItsPhotoWrittenAndIsCountedApart)
{
    MakeSupportFolder();
    test::CopyPhoto(Path("in/a.jpg"));
    test::CopyPhoto(Path("in/b.jpg"), "Nikon_D70.jpg");
    QString told;
    for (const QStringList& before : {QStringList(), OneCore()}) {
        SCOPED_TRACE(before.join(' ').toStdString());
        QDir(Path("out")).removeRecursively();
        test::WriteFile(Path("out/thumbnails"), "not a folder");
        test::WriteFile(Path("out/a.jpg"), "an earlier output");
        ThumbnailsOn();
        const Outcome run = Run({"-f", Path("in"), "-o", Path("out")}, Headless(), before);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count("error in creating thumbnails: "), 2) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.endsWith("2 of 2 photos written, 0 failed; 2 thumbnails not written\n"))
            << run.errors.toStdString();
        EXPECT_FALSE(QImage(Path("out/a.jpg")).isNull());
        EXPECT_FALSE(QImage(Path("out/b.jpg")).isNull());
        if (!told.isEmpty()) {
            EXPECT_EQ(run.errors, told);
        }
        told = run.errors;
    }
}

} // namespace
