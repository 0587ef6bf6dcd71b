// The window's saved-setup bar: the popup, New, Save, Load and the setup manager.
#include "InteractiveFixture.h"

#include "batch/Flows.h"
#include "engine/AppValues.h"
#include "engine/WaterVars.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace test {
namespace {

class SetupBarTest : public InteractiveTest {
  protected:
    void SetUp() override
    {
        InteractiveTest::SetUp();
        App::WMfilePath.clear();
        App::WMName.clear();
    }
    void TearDown() override
    {
        if (auto* save = Forms::Existing<SavedSetupSave>())
            save->close();
        if (auto* win = Forms::Existing<SavedSetupWin>())
            win->close();
        InteractiveTest::TearDown();
        App::WMfilePath.clear();
        App::WMName.clear();
    }
    QString SetupPath(const QString& name) const { return Path("Inkvane/watermark/" + name + ".ikvss"); }
    // Writes a named setup whose first line reads `text`, leaving the current setup as it was.
    void WriteSetup(const QString& name, const QString& text)
    {
        const QString before = WaterVars::W1Text;
        const QString beforePath = App::WMfilePath;
        const QString beforeName = App::WMName;
        WaterVars::W1Text = text;
        WaterVars::SavedSetupsSave(name);
        WaterVars::W1Text = before;
        App::WMfilePath = beforePath;
        App::WMName = beforeName;
    }
    // The text of one entry of a setup file.
    static QString Entry(const QString& path, const QString& key)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        const QString all = QString::fromUtf8(file.readAll());
        const QString open = "<" + key + ">";
        const int at = all.indexOf(open);
        return at < 0 ? QString() : all.mid(at + open.size(), all.indexOf("</" + key + ">") - at - open.size());
    }
    // A 2000 x 1500 photo at 1440 x 900: preview 1000 x 750 at one half.
    InterActiveWin& Loaded()
    {
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(WritePhoto("photo.jpg", 2000, 1500), nullptr);
        EXPECT_DOUBLE_EQ(window.CurrentScale, 0.5);
        return window;
    }
    static void Press(InterActiveWin& window, const char* button) { window.get<QAbstractButton>(button)->click(); }
    static QStringList Rows(InterActiveWin& window)
    {
        QStringList rows;
        auto* popup = window.get<QComboBox>("PopupMenu3SS");
        for (int i = 0; i < popup->count(); ++i)
            rows << popup->itemText(i);
        return rows;
    }
    // Answers the "Save Watermark Setup" window once it shows: types the name and saves, or, with
    // no name, cancels. Records that it was asked and the name it offered.
    void AnswerSaveSheet(const QString& name)
    {
        m_asked = false;
        m_offered.clear();
        QTimer::singleShot(0, [this, name] {
            auto* save = Forms::Existing<SavedSetupSave>();
            ASSERT_TRUE(save);
            m_asked = true;
            m_sheetTitle = save->windowTitle();
            auto* field = save->get<QLineEdit>("EditField1");
            m_offered = field->text();
            if (name.isEmpty()) {
                save->get<QPushButton>("PushButton2")->click();
                return;
            }
            field->setText(name);
            save->get<QPushButton>("PushButton1")->click();
        });
    }

    bool m_asked = false;
    QString m_offered;
    QString m_sheetTitle;
};

TEST_F(SetupBarTest, ThePopupListsTheSetupsInListOrderWithTheFirstChosen)
{
    WriteSetup("b", "");
    WriteSetup("A", "");
    WriteSetup("c", "");
    InterActiveWin& window = Loaded();
    EXPECT_EQ(Rows(window), QStringList({"A", "b", "c"}));
    EXPECT_EQ(Rows(window), WaterVars::SavedSetupList);
    EXPECT_EQ(window.get<QComboBox>("PopupMenu3SS")->currentIndex(), 0);
}

TEST_F(SetupBarTest, NewAndSaveStoreTheWindowsPointsInFullImagePixelsButNotItsGridPlaces)
{
    struct Case {
        const char* button;
        const char* name;
    };
    for (const Case c : {Case{"BevelNew", "N"}, Case{"BevelSave", "S"}}) {
        SCOPED_TRACE(c.button);
        WaterVars::W1Position = 4;
        WaterVars::W1Custom = false;
        InterActiveWin& window = Loaded();
        window.fPic1X = 100;
        window.fPic1Y = 40;
        window.f1custom = true;
        window.f1POS = 7;
        AnswerSaveSheet(c.name);
        Press(window, c.button);
        EXPECT_TRUE(m_asked);
        EXPECT_EQ(WaterVars::W1PicX, "200");
        EXPECT_EQ(WaterVars::W1PicY, "80");
        EXPECT_TRUE(WaterVars::W1Custom);
        EXPECT_EQ(WaterVars::W1Position, 4);
        EXPECT_EQ(Entry(SetupPath(c.name), "W1PicX"), "200");
        EXPECT_EQ(Entry(SetupPath(c.name), "W1Position"), "4");
        EXPECT_TRUE(Rows(window).contains(c.name));
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SetupBarTest, TheShippedSetupStoredByNewUntouchedMarksAsBefore)
{
    // A fresh support folder, with exiftool where a first run links it.
    ASSERT_TRUE(QDir().mkpath(Path("Inkvane/Support")));
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    ASSERT_FALSE(exiftool.isEmpty());
    ASSERT_TRUE(QFile::link(exiftool, Path("Inkvane/Support/exiftool")));
    QFile shippedFile(INKVANE_SOURCE_DIR "/resources/support/watermark/DefaultWatermark.ikvss");
    ASSERT_TRUE(shippedFile.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedFile.readAll();
    // The shipped setup names a font this system draws with another family, and stores beside its
    // size a row of the window's size list that shows another size.
    ASSERT_TRUE(shipped.contains("<w1FontName>Arial</w1FontName>"));
    ASSERT_TRUE(shipped.contains("<w1size>36</w1size>"));
    ASSERT_TRUE(shipped.contains("<w1sizelist>6</w1sizelist>"));
    const FolderItemPtr photo = WritePhoto("photo.jpg", 2000, 1500);
    auto bytes = [&](const QString& name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };

    struct Case {
        const char* size;   // the first line's size
        const char* shown;  // what the window's size list shows for it
    };
    // As shipped, and with a size no row of the list has, which an untouched list keeps.
    for (const Case c : {Case{"36", "36"}, Case{"30", "14"}}) {
        SCOPED_TRACE(c.size);
        QByteArray setup = shipped;
        setup.replace("<w1size>36</w1size>", QByteArray("<w1size>") + c.size + "</w1size>");
        QFile file(SetupPath("DefaultWatermark"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(setup), setup.size());
        file.close();
        QFile::remove(SetupPath("Mine"));
        QFile::remove(Path("out/before.jpg"));
        QFile::remove(Path("out/after.jpg"));
        auto startWithTheDefault = [] {
            WaterVars::ResetToLoadValues();
            WaterVars::SavedSetupsLoadIndividual("DefaultWatermark");
        };

        // What the setup means: the photo as the single-image flow marks it.
        startWithTheDefault();
        WaterVars::MarkImg(photo, Item("out/before.jpg"));
        const QByteArray before = bytes("out/before.jpg");
        ASSERT_FALSE(before.isEmpty());

        // The window opened on the photo stores the setup as it shows it, untouched, under a name.
        startWithTheDefault();
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(photo, nullptr);
        EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentText(), c.shown);
        AnswerSaveSheet("Mine");
        Press(window, "BevelNew");
        EXPECT_TRUE(m_asked);
        CloseInteractiveWindow();
        EXPECT_EQ(Entry(SetupPath("Mine"), "w1FontName"), "Arial");
        EXPECT_EQ(Entry(SetupPath("Mine"), "w1size"), c.size);

        // Later the window loads it from its bar and marks the photo with it.
        startWithTheDefault();
        InterActiveWin& later = OpenAt(1440, 900);
        later.fLoadImage(photo, Item("out/after.jpg"));
        later.get<QComboBox>("PopupMenu3SS")->setCurrentText("Mine");
        Press(later, "BevelLoad");
        EXPECT_EQ(App::WMfilePath, SetupPath("Mine"));
        Press(later, "MarkButton");
        // Byte for byte; the bytes themselves would say little.
        EXPECT_TRUE(bytes("out/after.jpg") == before);
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SetupBarTest, SaveAfterLoadOverwritesTheLoadedFileWithoutAsking)
{
    WriteSetup("A", "from A");
    WriteSetup("B", "from B");
    InterActiveWin& window = Loaded();
    window.get<QComboBox>("PopupMenu3SS")->setCurrentText("A");
    Press(window, "BevelLoad");
    EXPECT_EQ(WaterVars::W1Text, "from A");
    ASSERT_TRUE(window.PathToWatermark);
    EXPECT_EQ(window.PathToWatermark->AbsolutePath(), SetupPath("A"));
    WaterVars::W1Text = "changed";
    Press(window, "BevelSave");
    EXPECT_EQ(Entry(SetupPath("A"), "W1Text"), "changed");
    EXPECT_EQ(Entry(SetupPath("B"), "W1Text"), "from B");
    EXPECT_FALSE(Forms::Existing<SavedSetupSave>());
}

TEST_F(SetupBarTest, SaveWithoutLoadAsksWithTheCurrentNameAndListsTheNewNameAfter)
{
    WriteSetup("DefaultWatermark", "default");
    App::WMName = "DefaultWatermark.ikvss";
    App::WMfilePath = SetupPath("DefaultWatermark");
    InterActiveWin& window = Loaded();
    WaterVars::W1Text = "mine";
    AnswerSaveSheet("Mine");
    Press(window, "BevelSave");
    EXPECT_TRUE(m_asked);
    EXPECT_EQ(m_sheetTitle, "Save Watermark Setup");
    EXPECT_EQ(m_offered, "DefaultWatermark");
    EXPECT_EQ(Entry(SetupPath("Mine"), "W1Text"), "mine");
    EXPECT_EQ(Entry(SetupPath("DefaultWatermark"), "W1Text"), "default");
    EXPECT_TRUE(Rows(window).contains("Mine"));
}

TEST_F(SetupBarTest, ALoadThatLoadsNothingLeavesSaveAsking)
{
    // No rows at all, and a row whose file has gone while the current setup is another one.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted);
        if (deleted) {
            WriteSetup("DefaultWatermark", "default");
            WriteSetup("Gone", "gone");
            App::WMfilePath = SetupPath("DefaultWatermark");
        }
        InterActiveWin& window = Loaded();
        if (deleted) {
            window.get<QComboBox>("PopupMenu3SS")->setCurrentText("Gone");
            ASSERT_TRUE(QFile::remove(SetupPath("Gone")));
        } else {
            EXPECT_EQ(window.get<QComboBox>("PopupMenu3SS")->count(), 0);
        }
        Press(window, "BevelLoad");
        EXPECT_FALSE(window.PathToWatermark);
        WaterVars::W1Text = "unasked";
        AnswerSaveSheet(QString());
        Press(window, "BevelSave");
        EXPECT_TRUE(m_asked);
        if (deleted) {
            EXPECT_EQ(Entry(SetupPath("DefaultWatermark"), "W1Text"), "default");
        }
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SetupBarTest, AfterTheSetupManagerThePopupKeepsItsList)
{
    WriteSetup("A", "");
    InterActiveWin& window = Loaded();
    QTimer::singleShot(0, [this] {
        auto* manager = Forms::Existing<SavedSetupWin>();
        ASSERT_TRUE(manager);
        WriteSetup("Added meanwhile", "");
        manager->get<QPushButton>("PushButton1")->click();
    });
    Press(window, "SavedSetupsButton");
    EXPECT_FALSE(Forms::Existing<SavedSetupWin>());
    EXPECT_EQ(Rows(window), QStringList({"A"}));
}

TEST_F(SetupBarTest, FailuresOfNewAndSaveAreShown)
{
    InterActiveWin& window = Loaded();
    window.CurrentScale = 0;
    Press(window, "BevelNew");
    Press(window, "BevelSave");
    EXPECT_EQ(m_messages.Messages(), QStringList({"error in TCNewButton.action", "error in TCSaveButton.action"}));
    EXPECT_FALSE(Forms::Existing<SavedSetupSave>());
}

} // namespace
} // namespace test
