// The options file "ikv_options": its twenty entries, reading them back, and what the reader does
// with files edited by hand.
#include "SettingsFixture.h"
#include "common/SmallDisk.h"

#include "engine/WaterVars.h"
#include "platform/files/SafeFile.h"
#include "settings/AppSettings.h"
#include "settings/OptionsFile.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using test::ReadBytes;
using test::WriteBytes;

// OptionsPath is the options file inside the support folder. Load writes the given bytes there and
// runs the loader, so each test sees exactly what the reader makes of those bytes.
class OptionsFileTest : public test::SettingsTest {
protected:
    QString OptionsPath() const { return SupportPath() + "/ikv_options"; }
    void Load(const QByteArray& text)
    {
        WriteBytes(OptionsPath(), text);
        App::PREFprefsLoadAllXML1();
    }
};

TEST_F(OptionsFileTest, StartupValuesAreWrittenAsTheHandWrittenFile)
{
    App::CreateLoadSettingXMLonOpen();
    App::PREFSPrefssaveallxml1();
    const QByteArray expected = test::Fixture("StartupOptions.ikv_options");
    EXPECT_EQ(ReadBytes(OptionsPath()), expected);
    // Each entry ends in a carriage return, not a line feed, so twenty of them are twenty entries.
    // The blank before '>' in the PreviewAfterCreation tag belongs to the expected format.
    EXPECT_EQ(expected.count('\r'), 20);
    EXPECT_TRUE(expected.contains("<prefs.PreviewAfterCreation >true</prefs.PreviewAfterCreation >\r"));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// A save replaces the options file only with bytes that are on the disk: the new file is synced
// under its hidden name before it takes the options file's, so a power cut leaves the old options
// or the new ones, never a name pointing to data that never reached the disk.
TEST_F(OptionsFileTest, TheNewFileIsOnTheDiskBeforeItTakesTheName)
{
    App::CreateLoadSettingXMLonOpen();
    App::PREFSPrefssaveallxml1();
    const QByteArray before = ReadBytes(OptionsPath());
    Prefs::renameimagenumber = 42;
    const QByteArray after = App::PREFSCreateSaveSettingXML().toUtf8();
    ASSERT_NE(before, after);

    QStringList syncs;
    // The hook is called for every path synced during the save. For each call it records the
    // file's name and folder, what that file holds, and what the options name holds at that
    // moment. The single expected line therefore means one sync only: a hidden file beside the
    // options that already holds the new bytes while the name still holds the old ones.
    SyncedToDisk = [&](const QString& path) {
        const QFileInfo synced(path);
        syncs << QStringLiteral("%1 %2 holding %3, the name holding %4")
                     .arg(synced.fileName().startsWith('.') ? "a hidden file" : synced.fileName(),
                          synced.path() == SupportPath() ? "beside the options" : synced.path(),
                          ReadBytes(path) == after ? "the new options" : "something else",
                          ReadBytes(OptionsPath()) == before ? "the old options" : "something else");
    };
    App::PREFSPrefssaveallxml1();
    // Clearing the hook here keeps later saves from calling a lambda whose captured locals no
    // longer exist.
    SyncedToDisk = nullptr;

    EXPECT_EQ(syncs.join('\n').toStdString(),
              "a hidden file beside the options holding the new options, the name holding the old options");
    EXPECT_EQ(ReadBytes(OptionsPath()), after);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(OptionsFileTest, EveryValueComesBack)
{
    // The values are picked to stress the round trip: a negative size, a tab and CRLF inside a
    // string, markup characters, and leading and trailing blanks.
    WaterVars::IKVScale = true; WaterVars::IKVscaleSize = 1024; WaterVars::IKVScaleSide = 2;
    WaterVars::IKVThumbs = true; WaterVars::IKVThumbsSize = -5; WaterVars::IKVThumbsSide = 1;
    Prefs::PreviewAfterCreation = true; Prefs::ImgQualPop = 9; Prefs::OrginalDPI = true;
    Prefs::defaultImagePath = "/photos/sample 1.jpg";
    Prefs::SavedLandscape = " two\tlines\r\nhere ";
    Prefs::SavedPortrait = "<b>bold</b>";
    Prefs::InteractiveMode = true; Prefs::renameimage = true; Prefs::renameImageBefore = "pre ";
    Prefs::renameimageafter = " post"; Prefs::renameimagenumbering = true; Prefs::renameimagenumber = 41;
    Prefs::KeepOrginals = true; WaterVars::DoNotCopyMetadata = true;
    const QString written = App::PREFSCreateSaveSettingXML();
    App::PREFSPrefssaveallxml1();
    EXPECT_EQ(ReadBytes(OptionsPath()), written.toUtf8());

    test::ResetSettings();
    // After the reset the store folder is pointed back at SupportPath, so the loader reads the
    // file that was just written.
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
    App::PREFprefsLoadAllXML1();
    // Comparing the regenerated text with the written text checks all twenty entries at once. The
    // checks below name the values most easily mangled.
    EXPECT_EQ(App::PREFSCreateSaveSettingXML(), written);
    EXPECT_EQ(Prefs::SavedLandscape, " two\tlines\r\nhere ");
    EXPECT_EQ(Prefs::SavedPortrait, "<b>bold</b>");
    EXPECT_EQ(Prefs::renameimagenumber, 41);
    EXPECT_EQ(WaterVars::IKVThumbsSize, -5);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(OptionsFileTest, HandEditedEntries)
{
    // The expectations below show several rules. Tag names match regardless of case, but the
    // PreviewAfterCreation key needs its blank, so this entry is ignored. A boolean is set by
    // "true" in any case, but not by "1" or an empty value. A later duplicate wins, so 12 is kept
    // over 7. A value ends at the first closing tag, whatever its case, so it reads as "a".
    Load("<prefs.PreviewAfterCreation>true</prefs.PreviewAfterCreation>\r" // key without its blank
         "<WATERVARS.IKVSCALE>True</watervars.ikvscale>\r"
         "<WaterVars.IKVThumbs>1</WaterVars.IKVThumbs>\r"
         "<KeepOrginals></KeepOrginals>\r"
         "<renameimage>tRUE</renameimage>\r"
         "<renameimagenumber>7</renameimagenumber>\r"
         "<renameimagenumber>12</renameimagenumber>\r"
         "<ImageQuality>10</ImageQuality>\r"
         "<renameImageBefore>a</renameimagebefore>b</renameImageBefore>\r");
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
    EXPECT_TRUE(WaterVars::IKVScale);
    EXPECT_FALSE(WaterVars::IKVThumbs);
    EXPECT_FALSE(Prefs::KeepOrginals);
    EXPECT_TRUE(Prefs::renameimage);
    EXPECT_EQ(Prefs::renameimagenumber, 12);
    EXPECT_EQ(Prefs::renameImageBefore, "a");
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(OptionsFileTest, NoResetRunsBeforeTheEntries)
{
    // The loader only changes entries that appear in the file. A value the file does not name
    // keeps what it held before the load.
    Prefs::PreviewAfterCreation = true;
    Load("<interactivemode>true</interactivemode>\r");
    EXPECT_TRUE(Prefs::PreviewAfterCreation);
    EXPECT_TRUE(Prefs::InteractiveMode);
}

TEST_F(OptionsFileTest, TheQualityFollowsTheStoredRow)
{
    // Each pair is a stored row and the quality it yields: rows 0, 3 and 5 give 25, 75 and 100,
    // and rows 9 and -1 both give 60. ImageQuality is set to 85 before each load so that the
    // checked value can only come from the row. The row itself is kept as written.
    const std::vector<std::pair<int, int>> cases = {{0, 25}, {3, 75}, {5, 100}, {9, 60}, {-1, 60}};
    for (const auto& [row, quality] : cases) {
        SCOPED_TRACE(row);
        Prefs::ImageQuality = 85;
        Load(("<ImgQualPop>" + QString::number(row) + "</ImgQualPop>\r").toUtf8());
        EXPECT_EQ(Prefs::ImgQualPop, row);
        EXPECT_EQ(Prefs::ImageQuality, quality);
    }
}

TEST_F(OptionsFileTest, NoFileChangesNothing)
{
    // When nothing has been saved, loading leaves every value as CreateLoadSettingXMLonOpen set it
    // and reports nothing.
    App::CreateLoadSettingXMLonOpen();
    const QString before = App::PREFSCreateSaveSettingXML();
    App::PREFprefsLoadAllXML1();
    EXPECT_EQ(App::PREFSCreateSaveSettingXML(), before);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(OptionsFileTest, AnOptionsFileThatCannotBeReadIsReported)
{
    // A folder in the file's place cannot be read as a file. The loader reports one message and
    // leaves the values untouched.
    QDir().mkpath(OptionsPath());
    Prefs::PreviewAfterCreation = true;
    App::PREFprefsLoadAllXML1();
    EXPECT_TRUE(Prefs::PreviewAfterCreation);
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsLoadAllXML1"});
}

TEST_F(OptionsFileTest, AnUnreadableFileIsOnlyLogged)
{
    // Root ignores permission bits, so for root the test is run as an ordinary user instead, and
    // this run returns without checking.
    if (geteuid() == 0) {
        // Root reads every file.
        test::RunAsOrdinaryUser();
        return;
    }
    WriteBytes(OptionsPath(), "<ImgQualPop>5</ImgQualPop>\r");
    // With only write permission for the owner, opening for reading fails. ImgQualPop keeps 0 and
    // no message is added to the list.
    QFile::setPermissions(OptionsPath(), QFile::WriteOwner);
    App::PREFprefsLoadAllXML1();
    EXPECT_EQ(Prefs::ImgQualPop, 0);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(OptionsFileTest, AFailedSaveIsReportedAndKeepsNothingHalfWritten)
{
    // The options file's place is taken by a folder: it cannot be written.
    QDir().mkpath(OptionsPath());
    App::PREFSPrefssaveallxml1();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PREFSPrefssaveallxml1"});
    // The folder is still there: the failed save neither removed it nor put a file in its place.
    EXPECT_TRUE(QFileInfo(OptionsPath()).isDir());

    // A support folder that is gone.
    m_messages.Clear();
    // The parent folder "gone" does not exist. The save must fail rather than create it, as the
    // check below confirms.
    Prefs::appStoreFolder = FolderItem::Make(TempPath("gone/Inkvane"));
    App::PREFSPrefssaveallxml1();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PREFSPrefssaveallxml1"});
    EXPECT_FALSE(QFileInfo::exists(TempPath("gone")));
}

TEST_F(OptionsFileTest, AFullDiskLeavesTheStoredOptionsAsTheyWere)
{
    const test::SmallDisk disk(SupportPath());
    INKVANE_REQUIRE_MOUNTED(disk);
    Prefs::renameImageBefore = QStringLiteral("stored ");
    App::PREFSPrefssaveallxml1();
    const QByteArray stored = ReadBytes(OptionsPath());
    ASSERT_TRUE(stored.contains("<renameImageBefore>stored </renameImageBefore>"));
    disk.Fill();

    // After Fill, a value of 4000 characters no longer fits. The stored file must stay byte for
    // byte as it was.
    Prefs::renameImageBefore = QString(4000, u'n');
    App::PREFSPrefssaveallxml1();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PREFSPrefssaveallxml1"});
    EXPECT_EQ(ReadBytes(OptionsPath()), stored);
    // Hidden entries are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(SupportPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"filler", "ikv_options"}));
}

TEST_F(OptionsFileTest, AnOptionsFileThatIsNoSmallPlainFileIsRefusedAtOnce)
{
    const QString fifo = TempPath("fifo");
    // Each target is reached through a link under the options name: a FIFO, which would block a
    // read, /dev/zero, which never ends, and a 2 MiB file whose first entry is valid. Every one is
    // refused with the message, and ImgQualPop stays 0.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteBytes(TempPath("large"), "<ImgQualPop>5</ImgQualPop>\r" + QByteArray(2 * 1024 * 1024, ' '));
    for (const QString& target : {fifo, QStringLiteral("/dev/zero"), TempPath("large")}) {
        SCOPED_TRACE(target.toStdString());
        QFile::remove(OptionsPath());
        ASSERT_TRUE(QFile::link(target, OptionsPath()));
        m_messages.Clear();
        App::PREFprefsLoadAllXML1();
        EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsLoadAllXML1"});
        EXPECT_EQ(Prefs::ImgQualPop, 0);
    }
    // A FIFO under the name itself.
    QFile::remove(OptionsPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(OptionsPath()).constData(), 0600), 0);
    m_messages.Clear();
    App::PREFprefsLoadAllXML1();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsLoadAllXML1"});
}

TEST_F(OptionsFileTest, SavingReplacesTheWholeFile)
{
    // The 10000 bytes are longer than the options text, so a save that wrote over the old file in
    // place would leave a tail of 'x' behind.
    WriteBytes(OptionsPath(), QByteArray(10000, 'x'));
    App::PREFSPrefssaveallxml1();
    EXPECT_EQ(ReadBytes(OptionsPath()), App::PREFSCreateSaveSettingXML().toUtf8());
}

} // namespace
