// Setup files: the 85 entries as written, reading them back, and files that are not what they
// should be.
#include "SettingsFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"
#include "settings/SetupFile.h"

#include <QDir>
#include <QFile>

namespace {

using test::ReadBytes;
using test::WriteBytes;

class SetupFileTest : public test::SettingsTest {
protected:
    // Loads a setup file holding `text`.
    void Load(const QByteArray& text)
    {
        // The file lies outside the support folder, so only the load itself is under test.
        const QString path = TempPath("load.ikvss");
        WriteBytes(path, text);
        App::PrefsLoadAllXML1(FolderItem::Make(path));
    }

    // Sets every value of a setup to something other than its load value.
    void SetEverything()
    {
        using namespace WaterVars;
        // The text mixes markup, a comment, CR LF and a tab, to show values are written and read
        // back raw.
        W1Text = "© %f <!--ZippetFileName--> a<b>c\r\nline\ttab";
        W1Size = 37; W1SizeList = 9; W1Font = 3; W1FontName = "DejaVu Sans";
        W1Bold = W1Underline = W1Italic = true; W1Color = 0x123456; W1Position = 8; W1Rotation = -45;
        W1Transparency = 128; W1PicX = "12.5"; W1PicY = "-3"; W1Custom = true; W1Type = true;
        W1Scale = false; W1ScalePop = 3; w1Shadow = true; W1Bevel = true; w1BevelColor = 0xA0B0C0; W1Emboss = true;
        W2Text = "  two  "; W2Size = 11; W2SizeList = 2; W2Font = 7; W2FontName = "Liberation Serif";
        W2Bold = W2Underline = W2Italic = true; W2Color = 0xFEDCBA; W2Position = 2; W2Rotation = 90;
        W2Transparency = 7; W2PicX = "1"; W2PicY = "2"; W2Custom = true; W2Scale = false; W2ScalePop = 5;
        w2Shadow = w2bevel = w2emboss = true; w2bevelcolor = 0x010203;
        WICustom = true; WIPicX = "4"; WIPicY = "5"; WIposition = 6; WiScale = true; WiScalePop = 2; wiInvert = true;
        BorderTop = BorderRight = BorderLeft = BorderBottom = true;
        BorderTopColor = 0x111111; BorderRightColor = 0x222222; BorderLeftColor = 0x333333; BorderBottomColor = 0x444444;
        BorderTopHeight = 1; BorderRightHeight = 2; BorderLeftHeight = 3; BorderBottomHeight = 4;
        // Two Prefs values travel in a setup file, along with the WaterVars and FrameVars values.
        Prefs::OrginalDPI = true; Prefs::OrginalDPIHorz = 300;
        w1tile = w2tile = witile = true; ShowFrame = true;
        FrameVars::Frame_border = 3; FrameVars::Frame_border_color = 0x0A0B0C; FrameVars::Frame_border_width = 9;
        FrameVars::Frame_transparency = 55; FrameVars::Frame_Type = 1; FrameVars::Matte_color = 0xFFFFFF;
        FrameVars::Matte_width = 12;
    }
};

TEST_F(SetupFileTest, StartupDefaultsAreWrittenAsTheHandWrittenFile)
{
    App::CreateLoadSettingXMLonOpen();
    const QByteArray expected = test::Fixture("StartupDefaults.ikvss");
    EXPECT_EQ(WaterVars::CreateSaveSettingXML().toUtf8(), expected);
    // 85 entries, each ended by a lone carriage return, with no line feeds anywhere.
    EXPECT_EQ(expected.count('\r'), 85);
    EXPECT_FALSE(expected.contains('\n'));
}

TEST_F(SetupFileTest, EveryReadValueComesBack)
{
    const QString picture = TempPath("logo.png");
    const QString frame = TempPath("frame.png");
    test::WritePng(picture, 7, 5);
    test::WritePng(frame, 20, 10);
    SetEverything();
    WaterVars::WiPath = picture;
    // Picture paths are set directly so the load has real files to open and decode.
    FrameVars::Single_image_frame_path = FolderItem::Make(frame);
    const QString written = WaterVars::CreateSaveSettingXML();
    WriteBytes(TempPath("all.ikvss"), written.toUtf8());

    // Clearing everything first means every value checked below can only come from the file.
    test::ResetSettings();
    App::PrefsLoadAllXML1(FolderItem::Make(TempPath("all.ikvss")));

    // The round trip is exact: saving after the load gives the same text as the first save.
    EXPECT_EQ(WaterVars::CreateSaveSettingXML(), written);
    EXPECT_EQ(WaterVars::W1Text, "© %f <!--ZippetFileName--> a<b>c\r\nline\ttab");
    EXPECT_EQ(WaterVars::W2Text, "  two  ");
    EXPECT_EQ(WaterVars::W1Rotation, -45);
    EXPECT_EQ(WaterVars::w1BevelColor, 0xA0B0C0u);
    EXPECT_EQ(Prefs::OrginalDPIHorz, 300);
    EXPECT_EQ(FrameVars::Matte_width, 12);
    // The pictures are loaded from the stored paths, not kept from before, so their widths match
    // the PNG files just written.
    ASSERT_TRUE(WaterVars::WIpicture);
    EXPECT_EQ(WaterVars::WIpicture->Width(), 7);
    ASSERT_TRUE(FrameVars::Single_image_frame);
    EXPECT_EQ(FrameVars::Single_image_frame->Width(), 20);
    ASSERT_TRUE(FrameVars::Single_image_frame_path);
    EXPECT_EQ(FrameVars::Single_image_frame_path->AbsolutePath(), frame);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("|").toStdString();
}

TEST_F(SetupFileTest, FilePropertyEntriesAreWrittenButNotRead)
{
    WaterVars::nonvisual_only = true;
    WaterVars::nonvisual_comment = "written";
    const QString written = WaterVars::CreateSaveSettingXML();
    EXPECT_TRUE(written.contains("<nonvisual_comment>written</nonvisual_comment>\r"));
    WaterVars::nonvisual_only = false;
    WaterVars::nonvisual_comment = "kept";
    // The nonvisual entries are written, but the load leaves both values as they were.
    Load(written.toUtf8());
    EXPECT_FALSE(WaterVars::nonvisual_only);
    EXPECT_EQ(WaterVars::nonvisual_comment, "kept");
}

TEST_F(SetupFileTest, OnlyTheEntriesPresentChange)
{
    App::CreateLoadSettingXMLonOpen();
    const QString before = WaterVars::CreateSaveSettingXML();
    // Only the two entries present change. 5 is BorderTopHeight's startup value, as written by the
    // save before.
    Load("<W1Text>Hello</W1Text>\r<BorderTopHeight>9</BorderTopHeight>\r");
    QString expected = before;
    expected.replace("<W1Text></W1Text>", "<W1Text>Hello</W1Text>");
    expected.replace("<BorderTopHeight>5</BorderTopHeight>", "<BorderTopHeight>9</BorderTopHeight>");
    EXPECT_EQ(WaterVars::CreateSaveSettingXML(), expected);
    // Any load that reads a file switches preview off, whatever the file holds.
    EXPECT_FALSE(Prefs::PreviewAfterCreation);
}

TEST_F(SetupFileTest, AMistypedClosingTagLosesThatEntryOnly)
{
    // The mistyped entry is lost, but the entries after it still load and nothing is reported.
    Load("<W1Text>Proof</W1Txt>\r<W2Text>two</W2Text>\r<BorderTopHeight>9</BorderTopHeight>\r");
    EXPECT_EQ(WaterVars::W2Text, "two");
    EXPECT_EQ(WaterVars::BorderTopHeight, 9);
    EXPECT_NE(WaterVars::W1Text, "Proof");
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SetupFileTest, AFileWithoutEntriesOnlySwitchesPreviewOff)
{
    App::CreateLoadSettingXMLonOpen();
    const QString before = WaterVars::CreateSaveSettingXML();
    // An empty file, plain text without tags, and a few binary bytes each read as a setup with no
    // entries.
    for (const QByteArray& text : {QByteArray(), QByteArray("no entries at all\r\n"), QByteArray("\x00\x01\xfe", 3)}) {
        SCOPED_TRACE(text.toStdString());
        Prefs::PreviewAfterCreation = true;
        Load(text);
        EXPECT_FALSE(Prefs::PreviewAfterCreation);
        EXPECT_EQ(WaterVars::CreateSaveSettingXML(), before);
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SetupFileTest, AFileThatCannotBeReadChangesNothing)
{
    QDir().mkpath(TempPath("folder.ikvss"));
    // No item, a missing file, and a folder: none can be read. Each gives the message, and preview
    // stays on, because preview is switched off only after a read succeeds.
    const std::vector<FolderItemPtr> files = {nullptr, FolderItem::Make(TempPath("missing.ikvss")),
                                              FolderItem::Make(TempPath("folder.ikvss"))};
    for (const FolderItemPtr& file : files) {
        SCOPED_TRACE(file ? file->Name().toStdString() : "nothing");
        Prefs::PreviewAfterCreation = true;
        m_messages.Clear();
        App::PrefsLoadAllXML1(file);
        EXPECT_TRUE(Prefs::PreviewAfterCreation);
        EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsLoadAllXML1"});
    }
}

TEST_F(SetupFileTest, KeysAreMatchedWithoutCaseButExactlyOtherwise)
{
    // Keys match without case but otherwise exactly, prefix and blanks included. "w1text " with
    // its blank is ignored. "Frame_Type" without its "FM." prefix is ignored, so the earlier 1
    // stays. "OrginalDPIVert", "ImgQualPop" and "w1scale" leave their values unchanged.
    Load("<OrginalDPIVert>300</OrginalDPIVert>\r"
         "<w1scale>true</w1scale>\r"
         "<WATERVARS.W1SCALEPOP>3</waterVARS.w1scalepop>\r"
         "<w1text >ignored</w1text >\r"
         "<ImgQualPop>5</ImgQualPop>\r"
         "<fm.frame_type>1</FM.FRAME_TYPE>\r"
         "<Frame_Type>5</Frame_Type>\r"
         "<wipath>" + TempPath("none.png").toUtf8() + "</WiPath>\r");
    EXPECT_EQ(Prefs::OrginalDPIVert, 0);
    EXPECT_FALSE(WaterVars::W1Scale);
    EXPECT_EQ(WaterVars::W1ScalePop, 3);
    EXPECT_TRUE(WaterVars::W1Text.isEmpty());
    EXPECT_EQ(Prefs::ImgQualPop, 0);
    EXPECT_EQ(FrameVars::Frame_Type, 1);
    EXPECT_EQ(WaterVars::WiPath, TempPath("none.png"));
}

TEST_F(SetupFileTest, ValuesAreStoredAsReadWithoutRangeChecks)
{
    // Values are parsed with no range checks. 99 and -7 are kept. "abc" gives 0. "TRUE" is true,
    // matched without case, but " true" with a blank is false. "xyz" as a colour gives 0. Byte
    // 0xE9 is not UTF-8, so it decodes to U+FFFD, and the load goes on to W2Text.
    Load("<W1Position>99</W1Position>\r<WaterVars.W1ScalePop>-7</WaterVars.W1ScalePop>\r"
         "<w1size>abc</w1size>\r<W1Bold>TRUE</W1Bold>\r<W1Italic> true</W1Italic>\r<W1Color>xyz</W1Color>\r"
         "<W1Text>caf\xe9 ok</W1Text>\r<W2Text>after</W2Text>\r");
    EXPECT_EQ(WaterVars::W1Position, 99);
    EXPECT_EQ(WaterVars::W1ScalePop, -7);
    EXPECT_EQ(WaterVars::W1Size, 0);
    EXPECT_TRUE(WaterVars::W1Bold);
    EXPECT_FALSE(WaterVars::W1Italic);
    EXPECT_EQ(WaterVars::W1Color, 0u);
    EXPECT_EQ(WaterVars::W1Text, QString("caf") + QChar(0xFFFD) + " ok"); // not UTF-8: decoded lossily
    EXPECT_EQ(WaterVars::W2Text, "after");
}

TEST_F(SetupFileTest, TheImageWatermarkFollowsItsPath)
{
    const QString picture = TempPath("logo.png");
    test::WritePng(picture, 6, 4);
    QFile::copy(picture, TempPath("logo copy.png"));
    WriteBytes(TempPath("notapicture.png"), "plain text");
    // A path in the colon form of files made elsewhere names the same file.
    const QString colonForm = "Macintosh HD" + QString(picture).replace('/', ':');

    struct Case {
        const char* name;
        QString path;
        bool picture;
    };
    const std::vector<Case> cases = {
        {"POSIX path", picture, true},
        {"colon form", colonForm, true},
        {"blank in the name", TempPath("logo copy.png"), true},
        {"empty path", "", false},
        {"missing file", TempPath("gone.png"), false},
        {"missing folder", TempPath("gone/logo.png"), false},
        {"not a picture", TempPath("notapicture.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup loaded before had a picture; none of it may stay behind.
        WaterVars::WIpicture = Picture::Make(1, 1);
        Load(("<WiPath>" + c.path + "</WiPath>\r").toUtf8());
        // The path text is always stored as read. A picture is made only when that path reaches a
        // file that decodes as an image.
        EXPECT_EQ(WaterVars::WiPath, c.path);
        EXPECT_EQ(static_cast<bool>(WaterVars::WIpicture), c.picture);
        if (c.picture) {
            EXPECT_EQ(WaterVars::WIpicture->Width(), 6);
        }
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SetupFileTest, TheFramePicture)
{
    const QString frame = TempPath("frame.png");
    test::WritePng(frame, 9, 3);
    const PicturePtr before = Picture::Make(2, 2);
    // Puts back a known frame picture and path and clears messages before each case.
    auto reset = [&] {
        FrameVars::Single_image_frame = before;
        FrameVars::Single_image_frame_path = FolderItem::Make(TempPath("old.png"));
        m_messages.Clear();
    };

    reset();
    Load(("<FM.Single_image_frame_path>" + frame + "</FM.Single_image_frame_path>\r").toUtf8());
    ASSERT_TRUE(FrameVars::Single_image_frame);
    EXPECT_EQ(FrameVars::Single_image_frame->Width(), 9);
    EXPECT_EQ(FrameVars::Single_image_frame_path->AbsolutePath(), frame);

    // An empty path keeps the frame that was chosen.
    reset();
    Load("<FM.Single_image_frame_path></FM.Single_image_frame_path>\r");
    EXPECT_EQ(FrameVars::Single_image_frame, before);
    // An empty path keeps both the picture and the path object that were there.
    EXPECT_EQ(FrameVars::Single_image_frame_path->AbsolutePath(), TempPath("old.png"));

    // A missing file in an existing folder: the path is taken, there is no picture.
    reset();
    Load(("<FM.Single_image_frame_path>" + TempPath("gone.png") + "</FM.Single_image_frame_path>\r").toUtf8());
    // The earlier picture is dropped even though no new one could be made.
    EXPECT_FALSE(FrameVars::Single_image_frame);
    EXPECT_EQ(FrameVars::Single_image_frame_path->AbsolutePath(), TempPath("gone.png"));

    // A text that names no file: reported, no path, the picture stays.
    for (const QString& path : {QString("relative/frame.png"), TempPath("gone/frame.png")}) {
        SCOPED_TRACE(path.toStdString());
        reset();
        // A relative path, or one in a missing folder, resolves to no item. The path is cleared,
        // the old picture is kept, the expected message is reported, and the following W1Text
        // entry still loads.
        Load(("<FM.Single_image_frame_path>" + path + "</FM.Single_image_frame_path>\r<W1Text>next</W1Text>")
                 .toUtf8());
        EXPECT_EQ(m_messages.Messages(), QStringList{"Error in CreateSaveSettingXML"});
        EXPECT_FALSE(FrameVars::Single_image_frame_path);
        EXPECT_EQ(FrameVars::Single_image_frame, before);
        EXPECT_EQ(WaterVars::W1Text, "next"); // the load goes on
    }
}

TEST_F(SetupFileTest, ADeletedFramePictureIsSavedAsNoPath)
{
    const QString frame = TempPath("frame.png");
    test::WritePng(frame, 4, 4);
    FrameVars::Single_image_frame_path = FolderItem::Make(frame);
    EXPECT_TRUE(FrameVars::CreateSaveSettingXML().contains("<FM.Single_image_frame_path>" + frame + "<"));
    // Once the file is gone, the save writes an empty path and not the stale one.
    QFile::remove(frame);
    EXPECT_TRUE(FrameVars::CreateSaveSettingXML().endsWith(
        "<FM.Single_image_frame_path></FM.Single_image_frame_path>\r"));
}

TEST_F(SetupFileTest, LargeJunkFileLoadsAndEnds)
{
    // A mebibyte of bytes that are no settings text, the most a settings file may hold: the load
    // must end and report nothing.
    auto junk = [](qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        // A fixed-seed linear congruential sequence; each byte is the top eight bits of the state,
        // so the junk is the same on every run.
        quint32 state = 12345;
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        return bytes;
    };
    const QString path = TempPath("junk.ikvss");
    // 1 << 20 bytes, the largest file the load will read, loads and ends with nothing reported.
    WriteBytes(path, junk(1 << 20));
    App::PrefsLoadAllXML1(FolderItem::Make(path));
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    // 50 MB is no setup file: it is refused before it is read, and nothing changes.
    WriteBytes(path, junk(50 << 20));
    WaterVars::W1Text = QStringLiteral("kept");
    // 50 << 20 bytes is over the limit, so the load refuses it with a message before parsing, and
    // the W1Text value set just before stays.
    App::PrefsLoadAllXML1(FolderItem::Make(path));
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in PrefsLoadAllXML1"});
    EXPECT_EQ(WaterVars::W1Text, "kept");
}

} // namespace
