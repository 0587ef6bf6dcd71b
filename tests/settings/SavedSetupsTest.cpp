// Named setups in a real temporary support folder: listing, saving, loading, deleting, and the two
// saves of the current setup.
#include "SettingsFixture.h"

#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "settings/SetupFile.h"
#include "settings/SupportFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

using test::ReadBytes;
using test::WriteBytes;

class SavedSetupsTest : public test::SettingsTest {
protected:
    // A setup file's path is always directly inside the setup folder of the fixture's support
    // folder.
    QString SetupPath(const QString& fileName) const { return SetupFolderPath() + "/" + fileName; }
    void MakeSetupFolder() { ASSERT_TRUE(QDir().mkpath(SetupFolderPath())); }
    // Hidden entries are included so that dot-named files such as ".ikvss" count. The emptiness
    // checks on Files() rely on this.
    QStringList Files() const { return QDir(SetupFolderPath()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(SavedSetupsTest, ListsSetupFilesOnlyInNameOrder)
{
    // The listing keeps only plain files whose name ends in the suffix, matched without case, and
    // drops the suffix. "notes.txt", "a.ikvss.bak" and the folder "x.ikvss" are left out. The bare
    // name "ikvss" is still listed. The order ignores case: "b", "ikvss", "My.setup", then "Zed".
    MakeSetupFolder();
    for (const char* name : {"A.IKVSS", "notes.txt", "a.ikvss.bak", "b.ikvss", "Zed.ikvss", "ikvss", "My.setup.ikvss"})
        WriteBytes(SetupPath(name), "");
    QDir().mkpath(SetupPath("x.ikvss"));
    // A stale entry shows that the load replaces the list rather than adding to it.
    WaterVars::SavedSetupList = {"stale"};
    WaterVars::SavedSetupsLoad();
    EXPECT_EQ(WaterVars::SavedSetupList, (QStringList{"A", "b", "ikvss", "My.setup", "Zed"}));
}

TEST_F(SavedSetupsTest, AMissingSetupFolderIsMadeWhenItCanBe)
{
    // The fixture makes only the support folder, so this load has to make the setup folder itself.
    // It does so without a message.
    WaterVars::SavedSetupList = {"stale"};
    WaterVars::SavedSetupsLoad();
    EXPECT_TRUE(QFileInfo(SetupFolderPath()).isDir());
    EXPECT_TRUE(WaterVars::SavedSetupList.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, ASetupFolderThatCannotBeMadeIsReported)
{
    // The support folder sits under a parent that does not exist. Load, save and delete each
    // report the same message once. The list and the current file path stay as they were, and no
    // parent folder is made.
    Prefs::appStoreFolder = FolderItem::Make(TempPath("gone/Inkvane"));
    WaterVars::SavedSetupList = {"kept"};
    WaterVars::SavedSetupsLoad();
    WaterVars::SavedSetupsSave("Holiday");
    WaterVars::SavedSetupsDeleteIndividual("Holiday");
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"kept"});
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_EQ(m_messages.Messages(),
              QStringList(3, "unable to open watermark folder, make sure writeable,  aborting"));
    EXPECT_FALSE(QFileInfo::exists(TempPath("gone")));
}

TEST_F(SavedSetupsTest, NoSupportFolderIsReportedByTheCheck)
{
    // With no support folder at all, the check fails with its own message.
    Prefs::appStoreFolder.reset();
    EXPECT_FALSE(WaterVars::CheckForWatermarkFolder());
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in CheckForWatermarkFolder"});
}

TEST_F(SavedSetupsTest, SaveByName)
{
    // Puts the startup values in place, so each saved file must equal CreateSaveSettingXML of
    // those values.
    App::CreateLoadSettingXMLonOpen();
    App::WMName = "DefaultWatermark.ikvss";
    struct Case {
        QString name;
        QString file;
    };
    // The suffix is added unless the name already ends in it, matched without case. So
    // "Trip.IKVSS" keeps its own suffix, while "My.setup" and ".." get ".ikvss" added, ".."
    // becoming "...ikvss", which stays inside the setup folder.
    const std::vector<Case> cases = {
        {"Holiday", "Holiday.ikvss"},
        {"Holiday.ikvss", "Holiday.ikvss"},
        {"Trip.IKVSS", "Trip.IKVSS"},
        {"My.setup", "My.setup.ikvss"},
        {"..", "...ikvss"},
    };
    QStringList appended;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        WaterVars::SavedSetupsSave(c.name);
        appended << c.name;
        EXPECT_EQ(App::WMfilePath, SetupPath(c.file));
        EXPECT_EQ(ReadBytes(SetupPath(c.file)), WaterVars::CreateSaveSettingXML().toUtf8());
    }
    // The list gains each name exactly as it was passed, suffix and all, and nothing is listed
    // twice only because files match. A save changes the current file path but never WMName.
    EXPECT_EQ(WaterVars::SavedSetupList, appended);
    EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    // Saving again replaces the file without a question; the list shows the setup once when listed.
    WaterVars::W1Text = "changed";
    WaterVars::SavedSetupsSave("Holiday");
    // Each entry ends in a lone carriage return, so the first entry runs up to the first "\r".
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(SetupPath("Holiday.ikvss"))).startsWith("<W1Text>changed</W1Text>\r"));
    // After the repeated save the list holds "Holiday" more than once. Listing again from the
    // folder shows it once, because each file gives one row.
    WaterVars::SavedSetupsLoad();
    EXPECT_EQ(WaterVars::SavedSetupList.count("Holiday"), 1);
}

TEST_F(SavedSetupsTest, ANamelessSetupIsNeitherSavedNorListed)
{
    MakeSetupFolder();
    App::CreateLoadSettingXMLonOpen();
    App::WMfilePath = SetupPath("Current.ikvss");
    WaterVars::SavedSetupList = {"Current"};
    // A name counts as nameless when nothing is left after trimming blanks and dropping the
    // suffix. Such a name is ignored in silence: no file is written, and neither the current path
    // nor the list changes.
    for (const QString& name : {QString(""), QString("   "), QString("\t"), QString(".ikvss"), QString("  .IKVSS")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(WaterVars::NamesASetup(name));
        WaterVars::SavedSetupsSave(name);
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_EQ(App::WMfilePath, SetupPath("Current.ikvss"));
        EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"Current"});
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    // A name with anything left over is a setup, even the bare word "ikvss" or a name padded with
    // blanks.
    for (const QString& name : {QString("ikvss"), QString(" a "), QString("x.ikvss")})
        EXPECT_TRUE(WaterVars::NamesASetup(name)) << name.toStdString();

    // Nameless files left from earlier give no blank rows.
    for (const char* file : {".ikvss", "  .ikvss", ".IKVSS", "Holiday.ikvss"})
        WriteBytes(SetupPath(file), "<W1Text>x</W1Text>\r");
    // Nameless files, in any case or with leading blanks, are passed over by the listing, so only
    // "Holiday" is listed.
    WaterVars::SavedSetupsLoad();
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"Holiday"});
}

TEST_F(SavedSetupsTest, NamesThatLeaveTheSetupFolderAreRefused)
{
    MakeSetupFolder();
    WriteBytes(TempPath("x.ikvss"), "<W1Text>outside</W1Text>\r");
    WriteBytes(SupportPath() + "/keep.ikvss", "keep");
    // Names that climb out with "..", that hold a slash, or that hold a NUL character are refused
    // by each of save, load and delete. Each refusal gives its own message, in call order.
    for (const QString& name : {QString("../x"), QString("../keep"), QString("a/b"), QString("bad") + QChar(0) + "name"}) {
        SCOPED_TRACE(name.toStdString());
        m_messages.Clear();
        WaterVars::SavedSetupsSave(name);
        WaterVars::SavedSetupsLoadIndividual(name);
        WaterVars::SavedSetupsDeleteIndividual(name);
        EXPECT_EQ(m_messages.Messages(),
                  (QStringList{"error in WaterVars.savedsetupsSave", "error in WaterVars.savedSetupLoadIndividual",
                               "error in WaterVars.savedsetupsDeleteIndividual"}));
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(WaterVars::SavedSetupList.isEmpty());
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_TRUE(WaterVars::W1Text.isEmpty());
    // "../keep" would name this file in the support folder, so its untouched text shows the
    // refused save wrote nothing outside the setup folder.
    EXPECT_EQ(ReadBytes(SupportPath() + "/keep.ikvss"), "keep");
    EXPECT_TRUE(QFileInfo::exists(TempPath("x.ikvss")));
}

TEST_F(SavedSetupsTest, ASetupFolderThatCannotBeWrittenIsReported)
{
    // In place of the setup folder stands a file: the check accepts it, the save cannot write in it.
    WriteBytes(SetupFolderPath(), "not a folder");
    // The save sets the current path and adds the name to the list before it writes. So those two
    // survive the failed write.
    WaterVars::SavedSetupsSave("Holiday");
    EXPECT_EQ(m_messages.Messages(), QStringList{"error in WaterVars.savedsetupsSave"});
    // What came before the write stands.
    EXPECT_EQ(App::WMfilePath, SetupPath("Holiday.ikvss"));
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"Holiday"});
}

TEST_F(SavedSetupsTest, AReadOnlySetupFolderIsReported)
{
    if (geteuid() == 0) {
        // Root writes in every folder.
        test::RunAsOrdinaryUser();
        return;
    }
    MakeSetupFolder();
    // Owner read and execute only, so the folder can be listed but no file can be made in it.
    QFile::setPermissions(SetupFolderPath(), QFile::ReadOwner | QFile::ExeOwner);
    WaterVars::SavedSetupsSave("Holiday");
    // Write permission comes back before any check, so that the temporary folder can still be
    // removed when a check fails.
    QFile::setPermissions(SetupFolderPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(m_messages.Messages(), QStringList{"error in WaterVars.savedsetupsSave"});
    EXPECT_FALSE(QFileInfo::exists(SetupPath("Holiday.ikvss")));
}

TEST_F(SavedSetupsTest, LoadByName)
{
    MakeSetupFolder();
    WriteBytes(SetupPath("Holiday.ikvss"), "<W1Text>Summer</W1Text>\r");
    WriteBytes(SetupPath(".ikvss"), "<W1Text>nameless</W1Text>\r");
    Prefs::PreviewAfterCreation = true;
    App::WMName = "DefaultWatermark.ikvss";

    // ".ikvss" is always added, and a missing file is passed over in silence.
    for (const char* name : {"Holiday.ikvss", "Winter"}) {
        WaterVars::SavedSetupsLoadIndividual(name);
        EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");
        EXPECT_TRUE(Prefs::PreviewAfterCreation);
    }
    WaterVars::SavedSetupsLoadIndividual("Holiday");
    EXPECT_EQ(WaterVars::W1Text, "Summer");
    EXPECT_EQ(App::WMName, "Holiday.ikvss");
    EXPECT_EQ(App::WMfilePath, SetupPath("Holiday.ikvss"));
    // A load that finds its file sets the current name and path to that file and switches preview
    // off.
    EXPECT_FALSE(Prefs::PreviewAfterCreation);

    // The empty name reaches the nameless ".ikvss" file, which the load reads like any other.
    WaterVars::SavedSetupsLoadIndividual("");
    EXPECT_EQ(WaterVars::W1Text, "nameless");
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, LoadByNameWithoutASetupFolderIsSilent)
{
    WaterVars::SavedSetupsLoadIndividual("Holiday");
    // Loading does not make the setup folder.
    EXPECT_FALSE(QFileInfo::exists(SetupFolderPath()));
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, DeleteByNameKeepsTheCurrentSetup)
{
    MakeSetupFolder();
    for (const char* name : {"Holiday.ikvss", "Other.ikvss", ".ikvss"})
        WriteBytes(SetupPath(name), "");
    WaterVars::SavedSetupsLoadIndividual("Holiday");
    WaterVars::SavedSetupList = {"stale"};

    // A missing file stops the delete before the list is rebuilt.
    WaterVars::SavedSetupsDeleteIndividual("Missing");
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"stale"}); // nothing deleted, nothing listed

    // A delete that removes a file rebuilds the list from the folder. The current name and path
    // still point at the deleted file.
    WaterVars::SavedSetupsDeleteIndividual("Holiday");
    EXPECT_FALSE(QFileInfo::exists(SetupPath("Holiday.ikvss")));
    // The nameless ".ikvss" is no row of the list.
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"Other"});
    EXPECT_EQ(App::WMName, "Holiday.ikvss");
    EXPECT_EQ(App::WMfilePath, SetupPath("Holiday.ikvss"));

    // The empty name still reaches it, to take it away.
    WaterVars::SavedSetupsDeleteIndividual("");
    EXPECT_FALSE(QFileInfo::exists(SetupPath(".ikvss")));
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"Other"});
}

TEST_F(SavedSetupsTest, DialogSaveMakesTheChosenFileCurrent)
{
    test::DialogScript dialogs;
    QStringList titles;
    // Collects every title set; ResetSettings clears this hook after each test.
    App::SetMainWindowTitle = [&](const QString& title) { titles << title; };
    QDir().mkpath(TempPath("elsewhere"));
    const QString chosen = TempPath("elsewhere/Mine.txt");
    WriteBytes(chosen, "old");
    // The chosen file is made read-only, and the check further down shows the save makes it
    // writable again before replacing it.
    QFile::setPermissions(chosen, QFile::ReadOwner);
    // The scripted dialog hands back this path as the user's choice.
    dialogs->fileAnswers = {chosen};
    App::WMName = "Holiday.ikvss";
    WaterVars::SavedSetupList = {"A"};
    WaterVars::W1Text = "mine";

    App::PrefsSaveAllXML();

    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    const Dialogs::FileRequest& request = dialogs->fileRequests[0];
    EXPECT_EQ(request.title, "Save your watermark");
    EXPECT_EQ(request.prompt, "Enter a name for this watermark");
    // The dialog offers the current name and opens in the setup folder.
    EXPECT_EQ(request.defaultName, "Holiday.ikvss");
    EXPECT_EQ(request.startFolder, SetupFolderPath());
    EXPECT_EQ(App::WMName, "Mine.txt");
    EXPECT_EQ(App::WMfilePath, chosen);
    EXPECT_EQ(titles, QStringList{"Inkvane - Mine.txt"});
    EXPECT_EQ(ReadBytes(chosen), WaterVars::CreateSaveSettingXML().toUtf8());
    EXPECT_TRUE(QFile::permissions(chosen) & QFile::WriteOwner);
    // A dialog save changes the current name, path and window title, but not the list of setups.
    EXPECT_EQ(WaterVars::SavedSetupList, QStringList{"A"});
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, CancellingTheDialogSaveChangesNothing)
{
    test::DialogScript dialogs;
    // With no answer scripted the dialog counts as cancelled. With no current name it offers
    // "DefaultWatermark.ikvss".
    App::PrefsSaveAllXML();
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].defaultName, "DefaultWatermark.ikvss");
    EXPECT_TRUE(App::WMName.isEmpty());
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, DialogSaveIntoAFolderThatCannotBeWritten)
{
    test::DialogScript dialogs;
    dialogs->fileAnswers = {TempPath("gone/Mine.ikvss")};
    // The name and path of the chosen file are taken before the write, so they stay even though
    // the write fails.
    App::PrefsSaveAllXML();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in SavePref Prefs"});
    EXPECT_EQ(App::WMName, "Mine.ikvss");
    EXPECT_EQ(App::WMfilePath, TempPath("gone/Mine.ikvss"));
}

TEST_F(SavedSetupsTest, SaveOfTheCurrentSetup)
{
    test::DialogScript dialogs;
    MakeSetupFolder();
    WaterVars::W1Text = "current";

    // No current file: the dialog save runs.
    App::PrefsSaveAllXML1();
    EXPECT_EQ(dialogs->fileRequests.size(), 1u);

    // A current file in a folder that is gone: nothing at all.
    App::WMfilePath = TempPath("gone/Old.ikvss");
    // When the current file's folder is gone, nothing is written and nothing is reported.
    App::PrefsSaveAllXML1();
    EXPECT_FALSE(QFileInfo::exists(TempPath("gone")));

    // The current file, also when it does not exist yet or is stored in the colon form.
    for (const QString& stored : {SetupPath("Holiday.ikvss"), "Disk" + QString(SetupPath("Colon.ikvss")).replace('/', ':')}) {
        SCOPED_TRACE(stored.toStdString());
        App::WMfilePath = stored;
        App::PrefsSaveAllXML1();
        EXPECT_EQ(App::WMfilePath, stored);
    }
    EXPECT_EQ(ReadBytes(SetupPath("Holiday.ikvss")), WaterVars::CreateSaveSettingXML().toUtf8());
    EXPECT_EQ(ReadBytes(SetupPath("Colon.ikvss")), WaterVars::CreateSaveSettingXML().toUtf8());
    // Only the first call asked the dialog; every later save went straight to the current file.
    EXPECT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_TRUE(App::WMName.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SavedSetupsTest, ASaveThatFailsKeepsTheOldFile)
{
    MakeSetupFolder();
    // A folder in place of the current file cannot be replaced by a file.
    QDir().mkpath(SetupPath("Busy.ikvss"));
    App::WMfilePath = SetupPath("Busy.ikvss");
    App::PrefsSaveAllXML1();
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsSaveAllXML"});
    EXPECT_TRUE(QFileInfo(SetupPath("Busy.ikvss")).isDir());
}

} // namespace
