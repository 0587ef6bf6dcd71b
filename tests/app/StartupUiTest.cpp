// Start-up: the first run's support folder, the version text, the order of the start-up steps and
// the last stop of an error nothing caught.
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/MainWindow.h"
#include "app/SupportArchive.h"
#include "engine/WaterVars.h"
#include "platform/files/Errors.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QStandardPaths>
#include <QTimer>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <functional>

namespace {

// The only message expected when a step inside App::Event_Open throws; the steps after it are
// skipped, as the failing-start test near the end checks.
const QString kStartupFailed = "startup error 001  App.open";

// One entry of a zip archive made by a test.
struct ZipEntry {
    QString name;
    QByteArray data;
    // Defaults to a regular file; a directory entry passes AE_IFDIR and a symbolic link passes
    // AE_IFLNK together with linkTarget.
    unsigned type = AE_IFREG;
    QString linkTarget = {}; // symbolic link
};

// Builds a zip with libarchive, writing each entry's header and then its data. An ASSERT inside
// this void helper returns only from the helper, and gtest records the failure in the calling
// test.
void WriteZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        // The name goes in unchanged, so names such as "../x" or an absolute path reach the
        // archive exactly as given, which the refusal tests need.
        archive_entry_set_pathname(entry, e.name.toUtf8().constData());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (!e.linkTarget.isEmpty())
            archive_entry_set_symlink(entry, e.linkTarget.toUtf8().constData());
        // The size is the data's length, so directories and links get 0, and the guard below
        // writes no data for them.
        archive_entry_set_size(entry, e.data.size());
        archive_write_header(writer, entry);
        if (!e.data.isEmpty())
            archive_write_data(writer, e.data.constData(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, without which Unpack could not read the archive.
    archive_write_close(writer);
    archive_write_free(writer);
}

QStringList Entries(const QString& folder)
{
    // Hidden and system entries are listed too, so a dot-named leftover of unpacking shows up in
    // the comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Relies on the fixture's SupportPath, DataPath, TempPath and the message recorder m_messages,
// which every test below reads.
class StartupTest : public test::AppUiTest {
};

TEST_F(StartupTest, TheFirstRunMakesTheSupportFolderAndLoadsItsDefaultSetup)
{
    App::Event_Open();

    // Asserted, not expected, because the next line dereferences it.
    ASSERT_TRUE(Prefs::appStoreFolder);
    EXPECT_EQ(Prefs::appStoreFolder->AbsolutePath(), SupportPath());
    const QString setup = SupportPath() + "/watermark/DefaultWatermark.ikvss";
    EXPECT_TRUE(QFileInfo(setup).isFile());
    EXPECT_TRUE(QFileInfo(SupportPath() + "/Frame images").isDir());
    EXPECT_TRUE(QFileInfo(SupportPath() + "/Support").isDir());
    // The link is checked only where exiftool is on the search path; otherwise there is nothing
    // for it to point at.
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (!exiftool.isEmpty()) {
        EXPECT_EQ(QFileInfo(SupportPath() + "/Support/exiftool").symLinkTarget(), exiftool);
    }
    // Nothing half-made is left beside it.
    EXPECT_EQ(Entries(DataPath()), QStringList({"Inkvane"}));

    EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");
    EXPECT_EQ(App::WMfilePath, setup);
    EXPECT_EQ(WaterVars::W1Text, QString::fromUtf8("\u00A9 <!--ZippetFileNameWOextension-->"));
    // Loading a setup switches opening the results off; no options file switches it on again.
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
    EXPECT_EQ(App::KCr, "\r");
    EXPECT_EQ(App::kBreak, "/");
    EXPECT_TRUE(App::XAvailable);
    EXPECT_EQ(App::quick, 1);
    // An empty recorder means the first run produced no error message at all.
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
}

// A support folder that stands already (made by hand for the options file, or with part of it
// removed) gets what it lacks of the archive and the link to exiftool; nothing that stands in it
// changes, a user's own setup and tool included.
TEST_F(StartupTest, ALaterRunPutsInWhatTheFolderLacksAndChangesNothingElse)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    // Required because every case but the last expects Support/exiftool to link to this file.
    ASSERT_FALSE(exiftool.isEmpty());
    const QByteArray options = "<KeepOrginals>true</KeepOrginals>\n";
    const QByteArray ownTool = "#!/bin/sh\nexec exiftool \"$@\"\n";
    const QString shipped = QString::fromUtf8("\u00A9 <!--ZippetFileNameWOextension-->");
    struct Case {
        const char* name;
        std::function<void()> make;
        QString firstLine;          // of the setup loaded at start-up
        QString toolTarget;         // where Support/exiftool points; empty: a file of the user's
    };
    const QString support = SupportPath();
    // Each case builds a different partial folder before start-up; the loop deletes the folder
    // first so no case sees another's files.
    const QList<Case> cases = {
        {"an empty folder", [&] { ASSERT_TRUE(QDir().mkpath(support)); }, shipped, exiftool},
        {"only the options file", [&] { test::WriteFile(support + "/ikv_options", options); }, shipped, exiftool},
        {"its own setups, but not the default one",
         [&] {
             test::WriteFile(support + "/ikv_options", options);
             test::WriteFile(support + "/watermark/Mine.ikvss", "<W1Text>Mine</W1Text>\r");
             ASSERT_TRUE(QDir().mkpath(support + "/Support"));
             ASSERT_TRUE(QFile::link(exiftool, support + "/Support/exiftool"));
         },
         shipped, exiftool},
        {"a link to exiftool that points nowhere",
         [&] {
             ASSERT_TRUE(QDir().mkpath(support + "/Support"));
             // A dangling link; the case expects it to end up pointing at the real exiftool.
             ASSERT_TRUE(QFile::link(TempPath("gone/exiftool"), support + "/Support/exiftool"));
         },
         shipped, exiftool},
        {"its own default setup and tool",
         [&] {
             test::WriteFile(support + "/watermark/DefaultWatermark.ikvss", "<W1Text>Mine</W1Text>\r");
             test::WriteFile(support + "/Support/exiftool", ownTool);
         },
         "Mine", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(support).removeRecursively());
        // Cleared so the check below reflects only what this run's start-up loaded.
        WaterVars::W1Text.clear();
        m_messages.Clear();
        c.make();
        App::Event_Open();

        EXPECT_EQ(WaterVars::W1Text, c.firstLine);
        EXPECT_EQ(App::WMfilePath, support + "/watermark/DefaultWatermark.ikvss");
        EXPECT_TRUE(QFileInfo(support + "/Frame images").isDir());
        // symLinkTarget is empty for a regular file, so the last case passes only if the user's
        // file still stands; its content is then compared byte for byte.
        EXPECT_EQ(QFileInfo(support + "/Support/exiftool").symLinkTarget(), c.toolTarget);
        if (c.toolTarget.isEmpty()) {
            EXPECT_EQ(test::ReadFile(support + "/Support/exiftool"), ownTool);
        }
        // These files exist only in the cases that made them, so their content is compared only
        // there.
        if (QFileInfo::exists(support + "/ikv_options")) {
            EXPECT_EQ(test::ReadFile(support + "/ikv_options"), options);
        }
        if (QFileInfo::exists(support + "/watermark/Mine.ikvss")) {
            EXPECT_EQ(test::ReadFile(support + "/watermark/Mine.ikvss"), "<W1Text>Mine</W1Text>\r");
        }
        // Nothing of the unpacking is left, and nothing beside the folder.
        EXPECT_EQ(Entries(support).filter(QRegularExpression("^\\.")), QStringList());
        EXPECT_EQ(Entries(DataPath()), QStringList({"Inkvane"}));
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
    }
}

// Where nothing lacks, nothing is written: the folder's own time stays as it was.
TEST_F(StartupTest, ACompleteFolderIsOnlyRead)
{
    App::Event_Open();
    // The first Open completes the folder; these times are taken after it.
    const QDateTime made = QFileInfo(SupportPath()).lastModified();
    const QDateTime setups = QFileInfo(SupportPath() + "/watermark").lastModified();
    // The pause lets the clock move on, so any entry the second Open added or removed would change
    // a folder's modification time.
    QThread::msleep(20);
    App::Event_Open();
    EXPECT_EQ(QFileInfo(SupportPath()).lastModified(), made);
    EXPECT_EQ(QFileInfo(SupportPath() + "/watermark").lastModified(), setups);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// An archive that cannot be read while the folder lacks its setup: the start goes on with what
// stands, and the link to exiftool is made all the same.
TEST_F(StartupTest, AFolderThatCannotBeCompletedStillStarts)
{
    test::WriteFile(SupportPath() + "/ikv_options", "<interactivemode>true</interactivemode>\r");
    // An unreadable archive; unlike a missing one, no message is expected for it.
    test::WriteFile(TempPath("resources/Support.zip"), "not a zip");
    App::ResourcesPath = TempPath("resources");
    App::Event_Open();

    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
    // Empty because the default setup could not be unpacked, so no setup file was loaded.
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_TRUE(Prefs::InteractiveMode);
    // Only the options file and the Support folder with its exiftool link stand; nothing else was
    // added.
    EXPECT_EQ(Entries(SupportPath()), QStringList({"ikv_options", "Support"}));
    EXPECT_TRUE(QFileInfo(SupportPath() + "/Support/exiftool").isSymLink());
}

// Loading the default setup switches PreviewAfterCreation off, so seeing it true proves the
// options file was read afterwards.
TEST_F(StartupTest, TheOptionsAreReadAfterTheDefaultSetupAndWin)
{
    test::WriteFile(SupportPath() + "/watermark/DefaultWatermark.ikvss", "<W1Text>Mine</W1Text>\r");
    test::WriteFile(SupportPath() + "/ikv_options", "<prefs.PreviewAfterCreation >true</prefs.PreviewAfterCreation >\r"
                                                    "<interactivemode>true</interactivemode>\r");
    App::Event_Open();

    EXPECT_EQ(WaterVars::W1Text, "Mine");
    EXPECT_EQ(App::WMfilePath, SupportPath() + "/watermark/DefaultWatermark.ikvss");
    EXPECT_TRUE(Prefs::PreviewAfterCreation);
    EXPECT_TRUE(Prefs::InteractiveMode);
    // Without a command-line run the main window is built after the Open event, not in it.
    EXPECT_FALSE(Forms::Existing<MainWindow>());
}

TEST_F(StartupTest, ACommandLineRunBuildsTheMainWindowWithTheOptionsLoaded)
{
    test::WriteFile(SupportPath() + "/ikv_options", "<interactivemode>true</interactivemode>\r");
    test::CopyPhoto(TempPath("in/a.jpg"));
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    // The first element stands for the program's name, as argv[0] would.
    App::CommandLineArguments = {"inkvane", "-f", TempPath("in"), "-o", TempPath("out")};
    App::Event_Open();

    MainWindow* main = Forms::Existing<MainWindow>();
    ASSERT_TRUE(main);
    // The box opened ticked from the options, then the run cleared it and stored that.
    EXPECT_FALSE(main->InteractiveBox()->isChecked());
    // The run stored the cleared box back into the options file.
    EXPECT_TRUE(test::ReadFile(SupportPath() + "/ikv_options").contains("<interactivemode>false</interactivemode>"));
    // The quit timer is running once the command-line run has written its output.
    EXPECT_TRUE(main->QuitTimer()->isActive());
    EXPECT_TRUE(QFileInfo(TempPath("out/a.jpg")).isFile());
}

TEST_F(StartupTest, AnArchiveEntryLeavingTheFolderIsRefused)
{
    // test::WriteFile makes the resources folder, which libarchive's open does not create.
    test::WriteFile(TempPath("resources/keep"), "");
    WriteZip(TempPath("resources/Support.zip"), {{"watermark/DefaultWatermark.ikvss", "<W1Text>x</W1Text>\r"},
                                                 {"../x", "outside"}});
    App::ResourcesPath = TempPath("resources");
    App::Event_Open();

    // The message start-up gives for a refused entry.
    EXPECT_EQ(m_messages.Messages(), QStringList({"IKV Error code: 3"}));
    EXPECT_FALSE(QFileInfo::exists(DataPath() + "/x"));
    EXPECT_FALSE(QFileInfo::exists(TempPath("x")));
    // The support folder is made without anything of the archive, never half unpacked.
    EXPECT_EQ(Entries(DataPath()), QStringList({"Inkvane"}));
    // Even the valid default-setup entry is absent: the whole archive is rejected, and only the
    // Support folder with its link is made.
    EXPECT_EQ(Entries(SupportPath()), QStringList({"Support"}));
    EXPECT_EQ(Entries(SupportPath() + "/Support"), QStringList({"exiftool"}));
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    // Start-up goes on.
    EXPECT_FALSE(App::CurrentVersionTVK.isEmpty());
}

TEST(SupportArchiveUnpack, RefusesEntriesThatWouldWriteOutsideOrLink)
{
    // One entry climbs out directly, one climbs out through a subfolder, one is absolute, and one
    // is a link.
    const std::vector<ZipEntry> hostile = {
        {"../x", "outside"},
        {"watermark/../../x", "outside"},
        {"/tmp/inkvane-absolute-x", "outside"},
        {"link", {}, AE_IFLNK, "/etc/passwd"},
    };
    for (const ZipEntry& entry : hostile) {
        SCOPED_TRACE(entry.name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString zip = dir.filePath("Support.zip");
        WriteZip(zip, {{"watermark/DefaultWatermark.ikvss", "setup"}, entry});
        // The destination sits two levels deep, so the escaping names would land at a/x or x
        // inside the temporary folder, which the next checks look for.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("a/b")));
        EXPECT_EQ(SupportArchive::Unpack(zip, dir.filePath("a/b")), SupportArchive::kEntryRefused);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("a/x")));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
        EXPECT_FALSE(QFileInfo(dir.filePath("a/b/link")).isSymLink());
    }
    EXPECT_FALSE(QFileInfo::exists("/tmp/inkvane-absolute-x"));
}

TEST(SupportArchiveUnpack, WritesFoldersAndFilesInside)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("Support.zip");
    // A directory entry, a "./" prefix and a nested path must all unpack inside the destination.
    WriteZip(zip, {{"watermark/", {}, AE_IFDIR},
                   {"./watermark/DefaultWatermark.ikvss", "setup"},
                   {"Frame images/", {}, AE_IFDIR},
                   {"Support/notes/readme.txt", "hello"}});
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
    EXPECT_EQ(SupportArchive::Unpack(zip, dir.filePath("out")), SupportArchive::kUnpacked);
    EXPECT_EQ(test::ReadFile(dir.filePath("out/watermark/DefaultWatermark.ikvss")), "setup");
    EXPECT_TRUE(QFileInfo(dir.filePath("out/Frame images")).isDir());
    EXPECT_EQ(test::ReadFile(dir.filePath("out/Support/notes/readme.txt")), "hello");

    test::WriteFile(dir.filePath("not-a-zip"), "plain text");
    // The three results Unpack is checked for here: unpacked, unreadable archive and missing
    // archive.
    EXPECT_EQ(SupportArchive::Unpack(dir.filePath("not-a-zip"), dir.filePath("out")),
              SupportArchive::kArchiveUnreadable);
    EXPECT_EQ(SupportArchive::Unpack(dir.filePath("missing.zip"), dir.filePath("out")),
              SupportArchive::kArchiveMissing);
}

TEST_F(StartupTest, AMissingArchiveIsReportedAndStartUpGoesOn)
{
    App::ResourcesPath = TempPath("no-resources");
    App::Event_Open();

    // The message start-up gives for a missing archive.
    EXPECT_EQ(m_messages.Messages(), QStringList({"IKV Error code: 1"}));
    // The setup's name is set even though no setup file exists.
    EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");

    // The empty folder stands, so options can be saved, and the next start says nothing.
    ASSERT_TRUE(QFileInfo(SupportPath()).isDir());
    Prefs::renameImageBefore = "kept ";
    // Saving succeeds because the empty support folder was made despite the missing archive.
    App::PREFSPrefssaveallxml1();
    EXPECT_TRUE(test::ReadFile(SupportPath() + "/ikv_options").contains("<renameImageBefore>kept </renameImageBefore>"));
    m_messages.Clear();
    App::Event_Open();
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
    // The saved option was read back by the second start.
    EXPECT_EQ(Prefs::renameImageBefore, "kept ");
}

TEST_F(StartupTest, ASupportFolderThatCannotBeMadeIsReportedAndTestedForReading)
{
    // The data folder is a file, so nothing can be made inside it.
    test::WriteFile(DataPath(), "not a folder");
    App::Event_Open();

    EXPECT_EQ(m_messages.Messages(),
              QStringList({"IKV Error code making prefsFolder: " + QString::number(ENOTDIR),
                           "App.open = " + SupportPath() + " cannot be opened because Read Permission is denied."}));
    // Start-up goes on.
    EXPECT_FALSE(App::CurrentVersionTVK.isEmpty());
    EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");
    EXPECT_TRUE(App::WMfilePath.isEmpty());
}

TEST_F(StartupTest, AFailureInsideOpenSkipsTheLaterStepsAndTheMainWindowStillOpens)
{
    App::ResourcesPath = TempPath("no-resources");
    // Cleared so that its staying empty shows the step that sets it (checked as "\r" in the first
    // test) never ran.
    App::KCr.clear();
    // The first message of the start-up (the missing archive's) fails, as a failing step would.
    bool thrown = false;
    // Passing nullptr returns the sink in place, so the recorder can forward to it and be restored
    // afterwards.
    const MessageSink recorder = SetMessageSink(nullptr);
    SetMessageSink([&](const QString& text) {
        if (!thrown) {
            thrown = true;
            // Only the first message throws; later ones reach the recorder, so the start-up
            // failure message is the only one recorded.
            throw RuntimeError("failed while reporting");
        }
        recorder(text);
    });
    App::Event_Open();
    SetMessageSink(recorder);

    EXPECT_EQ(m_messages.Messages(), QStringList({kStartupFailed}));
    EXPECT_TRUE(App::CurrentVersionTVK.isEmpty());
    EXPECT_TRUE(App::KCr.isEmpty());
    EXPECT_TRUE(App::WMName.isEmpty());
    // Restored before the main window is built, since Open never reached the step that sets it.
    App::KCr = "\r";

    MainWindow& main = OpenMainWindow();
    EXPECT_TRUE(main.isVisible());
}

TEST(VersionText, FollowsTheStageOfTheBuild)
{
    // With 3 in the fourth place nothing follows the number's trailing space, which the size check
    // of 6 pins down.
    EXPECT_EQ(App::MakeVersionText(1, 0, 2, 3, 0), "1.0.2 ");
    EXPECT_EQ(App::MakeVersionText(1, 0, 2, 3, 0).size(), 6);
    // 1 and 2 in the fourth place add two spaces, "Alpha" or "Beta", and the fifth number; 0 adds
    // nothing, like 3.
    EXPECT_EQ(App::MakeVersionText(1, 0, 2, 1, 5), "1.0.2  Alpha 5");
    EXPECT_EQ(App::MakeVersionText(2, 1, 0, 2, 3), "2.1.0  Beta 3");
    EXPECT_EQ(App::MakeVersionText(2, 1, 0, 0, 7), "2.1.0 ");
    EXPECT_TRUE(App::BuildVersionText().startsWith(QStringLiteral(INKVANE_VERSION) + " "));
}

TEST(UnhandledError, ShowsTheClassNameAndTheErrorText)
{
    test::MessageRecorder messages;
    // Each call returns false; the message is the class name, a blank line and the error text.
    EXPECT_FALSE(App::Event_UnhandledException(std::make_exception_ptr(NilObjectException())));
    EXPECT_FALSE(App::Event_UnhandledException(std::make_exception_ptr(IOException("cannot write"))));
    EXPECT_FALSE(App::Event_UnhandledException(std::make_exception_ptr(RuntimeError(""))));
    // A null exception gives no message: four calls, three messages.
    EXPECT_FALSE(App::Event_UnhandledException(nullptr));
    // NilObjectException's text equals its class name, while an empty RuntimeError text leaves the
    // message ending after the blank line.
    EXPECT_EQ(messages.Messages(), QStringList({"NilObjectException\n\nNilObjectException",
                                                "IOException\n\ncannot write", "RuntimeError\n\n"}));
}

} // namespace
