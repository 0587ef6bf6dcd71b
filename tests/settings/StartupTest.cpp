// The start-up stages of the settings: defaults, then the default setup, then the options file.
#include "SettingsFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SavedSetups.h"
#include "settings/SupportFolder.h"

#include <QDir>

namespace {

using test::WriteBytes;

// Fixture for the start-up tests: each test writes the files it needs first, because StartUp only
// checks for the default setup and the options file at the moment it runs.
class StartupTest : public test::SettingsTest {
protected:
    // The settings part of the program's start-up, in its order.
    void StartUp()
    {
        // Sets the built-in defaults first, so the two file loads below overwrite them instead of
        // being overwritten; with no files written, these are the values
        // WithoutFilesTheDefaultsHold expects.
        App::CreateLoadSettingXMLonOpen();
        // WMName is set whether or not the file exists, which is why
        // TheDefaultSetupSwitchesPreviewOff can expect it unchanged after the load.
        App::WMName = "DefaultWatermark.ikvss";
        // The path is appStoreFolder/watermark/DefaultWatermark.ikvss, the same file
        // WriteDefaultSetup writes through SetupFolderPath.
        const FolderItemPtr setup = Prefs::appStoreFolder->Child("watermark")->Child(App::WMName);
        // WMfilePath is only filled when the setup file exists, so without it the path stays empty
        // (see WithoutFilesTheDefaultsHold).
        if (setup->Exists()) {
            App::WMfilePath = setup->AbsolutePath();
            App::PrefsLoadAllXML1(setup);
        }
        // The options file is read last, so any entry it holds wins over both the defaults and the
        // default setup.
        if (Prefs::appStoreFolder->Child("ikv_options")->Exists())
            App::PREFprefsLoadAllXML1();
    }
    void WriteDefaultSetup(const QByteArray& text)
    {
        // The setup folder may not exist yet in a fresh support folder, so it is created before
        // writing.
        QDir().mkpath(SetupFolderPath());
        WriteBytes(SetupFolderPath() + "/DefaultWatermark.ikvss", text);
    }
    // Unlike WriteDefaultSetup this makes no folder: the file goes straight into the support
    // folder.
    void WriteOptions(const QByteArray& text) { WriteBytes(SupportPath() + "/ikv_options", text); }
};

TEST(SupportFolder, LiesInTheUsersDataFolder)
{
    // The test runner gives every run a private XDG_DATA_HOME.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // ASSERT stops the test here, so the path comparison below never runs against an empty data
    // folder.
    ASSERT_FALSE(data.isEmpty());
    const FolderItemPtr folder = SupportFolderLocation();
    ASSERT_TRUE(folder);
    // cleanPath drops a trailing slash or doubled separators from the variable, so the expected
    // path matches however the runner spelled it.
    EXPECT_EQ(folder->AbsolutePath(), QDir::cleanPath(data) + "/Inkvane");
}

TEST_F(StartupTest, WithoutFilesTheDefaultsHold)
{
    StartUp();
    EXPECT_TRUE(Prefs::PreviewAfterCreation);
    EXPECT_EQ(Prefs::ImgQualPop, 4);
    EXPECT_EQ(Prefs::ImageQuality, 85);
    EXPECT_FALSE(WaterVars::IKVScale);
    EXPECT_EQ(WaterVars::IKVscaleSize, 600);
    EXPECT_EQ(WaterVars::IKVScaleSide, 0);
    EXPECT_FALSE(WaterVars::IKVThumbs);
    EXPECT_EQ(WaterVars::IKVThumbsSize, 300);
    EXPECT_TRUE(WaterVars::W1Scale);
    EXPECT_EQ(WaterVars::W1ScalePop, 1);
    EXPECT_TRUE(WaterVars::W2Scale);
    EXPECT_EQ(WaterVars::W2ScalePop, 1);
    EXPECT_EQ(WaterVars::W1Position, 4);
    EXPECT_EQ(WaterVars::W2Text, " ");
    EXPECT_EQ(WaterVars::W1SizeList, 6);
    EXPECT_EQ(WaterVars::W2SizeList, 6);
    EXPECT_EQ(WaterVars::W1Transparency, 235);
    EXPECT_EQ(WaterVars::W2Transparency, 235);
    // One loop per attribute covers all four border sides with the same expected value.
    for (int height : {WaterVars::BorderTopHeight, WaterVars::BorderLeftHeight, WaterVars::BorderRightHeight,
                       WaterVars::BorderBottomHeight})
        EXPECT_EQ(height, 5);
    for (Color color : {WaterVars::BorderTopColor, WaterVars::BorderLeftColor, WaterVars::BorderRightColor,
                        WaterVars::BorderBottomColor})
        EXPECT_EQ(color, 0xBFBFBFu);
    EXPECT_TRUE(WaterVars::WMNotEmpty);
    EXPECT_EQ(FrameVars::Frame_border_width, 2);
    EXPECT_EQ(FrameVars::Matte_width, 5);
    EXPECT_TRUE(App::WMfilePath.isEmpty());
    EXPECT_FALSE(Prefs::MarkSingleImage);
    EXPECT_FALSE(Prefs::markingFolder);
    EXPECT_TRUE(Prefs::folderPreviewItems.isEmpty());
}

// With XAvailable false the defaults give both watermark lines a transparency of 20 instead of the
// 235 checked in WithoutFilesTheDefaultsHold.
TEST_F(StartupTest, WithoutTheModernMenuLayoutBothLinesStartAlmostClear)
{
    App::XAvailable = false;
    App::CreateLoadSettingXMLonOpen();
    EXPECT_EQ(WaterVars::W1Transparency, 20);
    EXPECT_EQ(WaterVars::W2Transparency, 20);
}

TEST_F(StartupTest, TheDefaultSetupSwitchesPreviewOff)
{
    // The setup never names PreviewAfterCreation, yet its presence turns preview off; entries end
    // in "\r".
    WriteDefaultSetup("<W1Text>(c) me</W1Text>\r");
    StartUp();
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
    EXPECT_EQ(WaterVars::W1Text, "(c) me");
    EXPECT_EQ(App::WMName, "DefaultWatermark.ikvss");
    EXPECT_EQ(App::WMfilePath, SetupFolderPath() + "/DefaultWatermark.ikvss");
}

TEST_F(StartupTest, TheOptionsFileWinsOverTheDefaultSetup)
{
    WriteDefaultSetup("<OrginalDPI>false</OrginalDPI>\r");
    // The options file uses prefixed keys such as prefs. and WaterVars., and the first key carries
    // a space before its closing ">".
    WriteOptions("<prefs.PreviewAfterCreation >true</prefs.PreviewAfterCreation >\r"
                 "<WaterVars.OrginalDPI>true</WaterVars.OrginalDPI>\r"
                 "<ImgQualPop>5</ImgQualPop>\r");
    StartUp();
    EXPECT_TRUE(Prefs::PreviewAfterCreation);
    EXPECT_TRUE(Prefs::OrginalDPI);
    EXPECT_EQ(Prefs::ImgQualPop, 5);
    // Quality row 5 gives 100, the same mapping QualityRowsGiveTheirQualityAtOnce checks in the
    // options window.
    EXPECT_EQ(Prefs::ImageQuality, 100);

    // Loading the setup again brings its own resolution choice back, and preview goes off.
    WaterVars::SavedSetupsLoadIndividual("DefaultWatermark");
    EXPECT_FALSE(Prefs::OrginalDPI);
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
    // No messages means neither file load nor the reload reported an error.
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(StartupTest, AnOptionsFileWithoutThePreviewEntryLeavesTheSetupsChoice)
{
    WriteDefaultSetup("<W1Text>x</W1Text>\r");
    WriteOptions("<interactivemode>true</interactivemode>\r");
    StartUp();
    // Preview stays off from the default setup because the options file has no preview entry to
    // turn it back on.
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
    EXPECT_TRUE(Prefs::InteractiveMode);
}

} // namespace
