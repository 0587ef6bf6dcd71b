// Configure hands the window's placements to the editor and follows what it leaves; "Meta Data"
// lists the photo's metadata in the overview.
#include "InteractiveFixture.h"

#include "editor/EXIFOverviewWin.h"
#include "editor/watermark.h"
#include "engine/WaterVars.h"
#include "interactive/InterActiveWinParts.h"
#include "metadata/IPTCpicture.h"
#include "setupwindows/SavedSetupSave.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace test {
namespace {

class ConfigureAndMetadataTest : public InteractiveTest {
  protected:
    void SetUp() override
    {
        InteractiveTest::SetUp();
        WaterVars::W1Text = "Proof";
        // The overview the button really reaches, counted.
        m_realOverview = InterActiveLinks::MetadataOverview;
        // The wrapper calls the saved opener, so that must be stored first; otherwise the call
        // would go to an empty function.
        InterActiveLinks::MetadataOverview = [this](QWidget* caller) {
            ++m_overviewsAsked;
            return m_realOverview(caller);
        };
    }
    void TearDown() override
    {
        InterActiveLinks::MetadataOverview = m_realOverview;
        // Forms::Existing gives null when no such window is open, and those are skipped.
        for (Forms::Window* window : std::initializer_list<Forms::Window*>{
                 Forms::Existing<EXIFOverviewWin>(), Forms::Existing<watermark>(), Forms::Existing<SavedSetupSave>()}) {
            if (window)
                window->close();
        }
        InteractiveTest::TearDown();
    }
    // A 2000 x 1500 photo at 1440 x 900: preview 1000 x 750 at one half.
    InterActiveWin& Loaded(const FolderItemPtr& photo = nullptr)
    {
        InterActiveWin& window = OpenAt(1440, 900);
        // Without a photo a new 2000 x 1500 one is written.
        window.fLoadImage(photo ? photo : WritePhoto("photo.jpg", 2000, 1500), nullptr);
        return window;
    }
    static void Press(InterActiveWin& window, const char* button) { window.get<QAbstractButton>(button)->click(); }
    // Runs `act` on the editor once Configure has shown it.
    static void WhenTheEditorShows(std::function<void(watermark&)> act)
    {
        // Queued before the button is pressed: Press only returns after the editor has gone, and
        // the checks after Press read what this callback captured while the editor was open.
        QTimer::singleShot(0, [act] {
            watermark* editor = Forms::Existing<watermark>();
            ASSERT_TRUE(editor);
            act(*editor);
        });
    }
    // Runs `act` on the overview once it waits modally.
    void WhenTheOverviewWaits(std::function<void(EXIFOverviewWin&)> act)
    {
        // Checks every 5 ms until the overview is ready, then stops, so act runs once. Parenting
        // to m_guard deletes the timer with the fixture if the overview never gets ready.
        auto* timer = new QTimer(&m_guard);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            EXIFOverviewWin* overview = Forms::Existing<EXIFOverviewWin>();
            // Modal from its first show; waited for once its list is filled and made editable.
            if (!overview || overview->windowModality() != Qt::ApplicationModal || !Filled(*overview))
                return;
            timer->stop();
            act(*overview);
        });
        timer->start(5);
    }
    static bool Filled(EXIFOverviewWin& overview)
    {
        // The SelectedClicked edit trigger counts as the sign that the list is filled and
        // editable.
        return overview.get<QTreeWidget>("ListBox1")->editTriggers().testFlag(QAbstractItemView::SelectedClicked);
    }
    static QStringList Row(QTreeWidget* list, int row)
    {
        QTreeWidgetItem* item = list->topLevelItem(row);
        // Column 0 holds the entry's name, column 1 its text.
        return {item->text(0), item->text(1)};
    }

    std::function<EXIFOverviewWin*(QWidget*)> m_realOverview;
    int m_overviewsAsked = 0;
    QObject m_guard;
};

// ---- Configure ----------------------------------------------------------------------------------

TEST_F(ConfigureAndMetadataTest, ConfigureHandsOverFullImagePointsAndACancelledEditorLeavesThem)
{
    WaterVars::W1Custom = false;
    InterActiveWin& window = Loaded();
    ASSERT_DOUBLE_EQ(window.CurrentScale, 0.5);
    // Placements in preview pixels. At scale 0.5, 100 x 80 is handed over as 200 x 160 in the full
    // image.
    window.f1custom = true;
    window.fPic1X = 100;
    window.fPic1Y = 80;
    window.f2POS = 6;
    QString x, y;
    bool custom = false;
    WhenTheEditorShows([&](watermark& editor) {
        x = WaterVars::W1PicX;
        y = WaterVars::W1PicY;
        custom = WaterVars::W1Custom;
        EXPECT_TRUE(editor.get<QCheckBox>("CustomBox1")->isChecked());
        editor.get<QPushButton>("CancelButton1")->click();
    });
    Press(window, "ConfigButton");
    // The editor saw the full-image point and the custom flag; after Cancel the window's own
    // values are unchanged.
    EXPECT_EQ(x, "200");
    EXPECT_EQ(y, "160");
    EXPECT_TRUE(custom);
    EXPECT_EQ(WaterVars::W2Position, 6);
    EXPECT_TRUE(window.f1custom);
    EXPECT_EQ(window.fPic1X, 100);
    EXPECT_EQ(window.f2POS, 6);
    EXPECT_FALSE(Forms::Existing<watermark>());
    // On failure the recorded messages are printed, joined by " | ".
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ConfigureAndMetadataTest, AfterASavedEditorTheWindowFollowsIt)
{
    InterActiveWin& window = Loaded();
    window.f1custom = true;
    window.fPic1X = 100;
    window.fPic1Y = 80;
    WhenTheEditorShows([](watermark& editor) {
        // Saved as 600 x 300 in the full image, this comes back to the window as 300 x 150 at
        // scale 0.5.
        editor.get<QLineEdit>("Text1X")->setText("600");
        editor.get<QLineEdit>("Text1Y")->setText("300");
        editor.get<QPushButton>("SaveButton1")->click();
    });
    Press(window, "ConfigButton");
    EXPECT_EQ(WaterVars::W1PicX, "600");
    EXPECT_TRUE(window.f1custom);
    EXPECT_EQ(window.fPic1X, 300);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ConfigureAndMetadataTest, AConfigureFailureIsShownAndNoEditorOpens)
{
    InterActiveWin& window = Loaded();
    // A zero scale makes Configure fail: its message is shown and no editor opens.
    window.CurrentScale = 0;
    Press(window, "ConfigButton");
    EXPECT_EQ(m_messages.Messages(), QStringList{"error in config"});
    EXPECT_FALSE(Forms::Existing<watermark>());
}

TEST_F(ConfigureAndMetadataTest, AWindowWhoseLoadFailedHandsOverNoPlacesPointsOrFlags)
{
    WaterVars::W1Position = 5;
    WaterVars::WIposition = 3;
    WaterVars::W1PicX = "77";
    WaterVars::W2PicY = "66";
    WaterVars::W1Custom = true;
    {
        QFile text(Path("x.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // Text under a .jpg name, so the load fails and FullPic stays null.
        text.write("not a picture");
    }
    InterActiveWin& window = Loaded(Item("x.jpg"));
    ASSERT_FALSE(window.FullPic);
    // Drops the load failure's messages, so only what follows is checked.
    m_messages.Clear();
    // The settings, including ones not set above, must stay as they are before, during and after
    // each button.
    const auto unchanged = [] {
        EXPECT_EQ(WaterVars::W1Position, 5);
        EXPECT_EQ(WaterVars::W2Position, 0);
        EXPECT_EQ(WaterVars::WIposition, 3);
        EXPECT_EQ(WaterVars::W1PicX, "77");
        EXPECT_EQ(WaterVars::W1PicY, "");
        EXPECT_EQ(WaterVars::W2PicY, "66");
        EXPECT_TRUE(WaterVars::W1Custom);
        EXPECT_FALSE(WaterVars::W2Custom);
    };
    WhenTheEditorShows([&](watermark& editor) {
        unchanged();
        editor.get<QPushButton>("CancelButton1")->click();
    });
    Press(window, "ConfigButton");
    unchanged();
    for (const char* button : {"BevelNew", "BevelSave"}) {
        SCOPED_TRACE(button);
        QTimer::singleShot(0, [&] {
            unchanged();
            // If a save window opens, its PushButton2 is clicked so the press can return.
            if (auto* save = Forms::Existing<SavedSetupSave>())
                save->get<QPushButton>("PushButton2")->click();
        });
        Press(window, button);
        unchanged();
    }
}

// ---- Meta Data ----------------------------------------------------------------------------------

TEST_F(ConfigureAndMetadataTest, EveryMetadataEntryBecomesARowInTheDictionarysOrder)
{
    const FolderItemPtr photo = FolderItem::Make(CorpusPath("Canon_40D.jpg"));
    IPTCpicture reader;
    // Reads the photo's metadata straight, as the reference the overview's rows must match.
    reader.ProcessHeader(photo);
    ASSERT_TRUE(reader.imgEXIF);
    const Dictionary& expected = *reader.imgEXIF;
    // More than ten entries, so first and last rows are distinct real entries.
    ASSERT_GT(expected.Count(), 10);
    InterActiveWin& window = Loaded(photo);

    // -1 shows that the callback never ran.
    int rows = -1;
    bool editable = true;
    QStringList first, last;
    QString title;
    WhenTheOverviewWaits([&](EXIFOverviewWin& overview) {
        title = overview.windowTitle();
        auto* list = overview.get<QTreeWidget>("ListBox1");
        rows = list->topLevelItemCount();
        for (int row = 0; row < rows; ++row)
            editable = editable && list->topLevelItem(row)->flags().testFlag(Qt::ItemIsEditable);
        editable = editable && list->editTriggers() != QAbstractItemView::NoEditTriggers;
        first = Row(list, 0);
        last = Row(list, rows - 1);
        overview.get<QPushButton>("PushButton1")->click();
    });
    Press(window, "EXIFBevel");
    // Keys come in the dictionary's order, which must be the row order: first key first, last key
    // last.
    const QStringList names = expected.Keys();
    EXPECT_EQ(title, "EXIF / IPTC Data");
    EXPECT_EQ(rows, expected.Count());
    EXPECT_TRUE(editable);
    EXPECT_EQ(first, QStringList({names.first(), expected.Text(names.first())}));
    EXPECT_EQ(last, QStringList({names.last(), expected.Text(names.last())}));
    // One press asks for exactly one overview.
    EXPECT_EQ(m_overviewsAsked, 1);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ConfigureAndMetadataTest, AnEmptyDictionaryGivesAnEmptyList)
{
    InterActiveWin& window = Loaded();
    // The written test photo gives an empty dictionary, so the overview opens with no rows.
    int rows = -1;
    WhenTheOverviewWaits([&](EXIFOverviewWin& overview) {
        rows = overview.get<QTreeWidget>("ListBox1")->topLevelItemCount();
        overview.close();
    });
    Press(window, "EXIFBevel");
    EXPECT_EQ(rows, 0);
}

TEST_F(ConfigureAndMetadataTest, WithoutAPhotoOrAReadingNoOverviewShowsAndThePreviewIsRedrawn)
{
    InterActiveWin& never = OpenAt(1440, 900);
    // With no photo loaded the button asks for no overview.
    Press(never, "EXIFBevel");
    EXPECT_EQ(m_overviewsAsked, 0);
    CloseInteractiveWindow();

    InterActiveWin& window = Loaded();
    // Points the window at a file that doesn't exist, so reading fails.
    window.FilePath = Item("gone.jpg");
    const PicturePtr before = window.InterActivePic2;
    Press(window, "EXIFBevel");
    EXPECT_EQ(m_overviewsAsked, 0);
    EXPECT_FALSE(Forms::Existing<EXIFOverviewWin>());
    // No overview shows, yet the preview is drawn again as a new picture.
    EXPECT_NE(window.InterActivePic2, before);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ConfigureAndMetadataTest, AWindowClosedWhileTheListFillsIsLeftAlone)
{
    const FolderItemPtr photo = FolderItem::Make(CorpusPath("Canon_40D.jpg"));
    // The overview closed by its user: one overview, holding the rows added so far.
    {
        InterActiveWin& window = Loaded(photo);
        // Closes the overview as soon as it shows, before its list is filled.
        QTimer::singleShot(0, [] {
            if (EXIFOverviewWin* overview = Forms::Existing<EXIFOverviewWin>())
                overview->close();
        });
        Press(window, "EXIFBevel");
        EXPECT_EQ(m_overviewsAsked, 1);
        EXPECT_FALSE(Forms::Existing<EXIFOverviewWin>());
        CloseInteractiveWindow();
    }
    // The interactive window closed: the overview (modal from its first show, so never hidden and
    // shown again) is no more waited for and gets no more rows; its own Close ends it.
    {
        InterActiveWin& window = Loaded(photo);
        QTimer::singleShot(0, [] {
            // Closes the interactive window while the overview fills.
            if (InterActiveWin* w = Forms::Existing<InterActiveWin>())
                w->close();
        });
        Press(window, "EXIFBevel");
        EXIFOverviewWin* overview = Forms::Existing<EXIFOverviewWin>();
        ASSERT_TRUE(overview);
        // The list is left part-filled, with fewer than three rows, and its own button still ends
        // it.
        EXPECT_FALSE(Filled(*overview));
        EXPECT_LT(overview->get<QTreeWidget>("ListBox1")->topLevelItemCount(), 3);
        overview->get<QPushButton>("PushButton1")->click();
        EXPECT_FALSE(Forms::Existing<EXIFOverviewWin>());
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ConfigureAndMetadataTest, AMetadataFailureIsShown)
{
    // An opener that throws makes the window show its generic view-button message.
    InterActiveLinks::MetadataOverview = [](QWidget*) -> EXIFOverviewWin* { throw RuntimeError("no overview"); };
    InterActiveWin& window = Loaded(FolderItem::Make(CorpusPath("Canon_40D.jpg")));
    Press(window, "EXIFBevel");
    EXPECT_EQ(m_messages.Messages(), QStringList{"error in view button in InterActiveWin"});
}

} // namespace
} // namespace test
