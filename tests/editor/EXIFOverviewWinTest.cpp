// The metadata overview: its list filled the way the interactive window fills it, its layout when
// enlarged, and its two "Edit" buttons through the token editor.
#include "EditTextWinFixture.h"

#include "engine/WaterVars.h"
#include "metadata/IPTCpicture.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using test::TokenEditorTest;
using test::WhenShown;

// Parses the photo's header with IPTCpicture and copies its EXIF dictionary. It gives an empty
// Dictionary when the reader found none.
class MetadataOverviewTest : public TokenEditorTest {
  protected:
    static Dictionary Read(const QString& path)
    {
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        return reader.imgEXIF ? *reader.imgEXIF : Dictionary();
    }
};

QStringList Row(const QTreeWidget* list, int row)
{
    const QTreeWidgetItem* item = list->topLevelItem(row);
    // topLevelItem gives null past the last row, so such a row reads as an empty list rather than
    // crashing.
    return item ? QStringList{item->text(0), item->text(1)} : QStringList();
}

TEST_F(MetadataOverviewTest, ListsEveryEntryByNameAndValueInTheReadersOrder)
{
    // A copy of a corpus photo with more than ten entries, so the test compares a real list rather
    // than an empty one.
    const Dictionary metadata = Read(CopyPhoto("Canon_40D.jpg"));
    ASSERT_GT(metadata.Count(), 10);
    WhenShown<EXIFOverviewWin>([&](EXIFOverviewWin& window) {
        EXPECT_EQ(window.windowTitle(), "EXIF / IPTC Data");
        EXPECT_EQ(window.Content()->size(), QSize(600, 475));
        auto* list = window.get<QTreeWidget>("ListBox1");
        EXPECT_TRUE(list->header()->isVisible());
        EXPECT_EQ(list->headerItem()->text(0), "Name");
        EXPECT_EQ(list->headerItem()->text(1), "Value");
        // The names take 35 % of the list's width.
        EXPECT_NEAR(list->header()->sectionSize(0) * 100.0 / list->width(), 35, 1);
        ASSERT_EQ(list->topLevelItemCount(), metadata.Count());
        const QStringList names = metadata.Keys();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(Row(list, i), QStringList({names[i], metadata.Text(names[i])}));
        const int model = names.indexOf("Model");
        ASSERT_GE(model, 0);
        EXPECT_EQ(Row(list, model), QStringList({"Model", "Canon EOS 40D"}));
        EXPECT_TRUE(list->topLevelItem(0)->flags().testFlag(Qt::ItemIsEditable));
        // The list opens at its first row.
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        EXPECT_EQ(list->itemAt(QPoint(5, 5)), list->topLevelItem(0));
        // "Close" is the default button.
        QTest::keyClick(&window, Qt::Key_Return);
    });
    EXIFOverviewWin::ShowMetadata(metadata);
    // Once ShowMetadata returns, no EXIFOverviewWin instance remains.
    EXPECT_EQ(Forms::Existing<EXIFOverviewWin>(), nullptr);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(MetadataOverviewTest, AnEmptyDictionaryGivesTheHeadingsWithoutRows)
{
    WhenShown<EXIFOverviewWin>([](EXIFOverviewWin& window) {
        auto* list = window.get<QTreeWidget>("ListBox1");
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_EQ(list->headerItem()->text(0), "Name");
        // PushButton1 is Close.
        window.get<QPushButton>("PushButton1")->click();
    });
    EXIFOverviewWin::ShowMetadata(Dictionary());
}

TEST_F(MetadataOverviewTest, AnEditedCellIsGoneAtTheNextOpening)
{
    Dictionary metadata;
    metadata.Set("Make", "Canon");
    metadata.Set("Artist", "Ann <Lee> & Co");
    // The second opening must show the original value again, so an in-place edit changes only the
    // list item and never the dictionary. The markup-like text is shown exactly as given.
    for (int opening = 0; opening < 2; ++opening) {
        WhenShown<EXIFOverviewWin>([&](EXIFOverviewWin& window) {
            auto* list = window.get<QTreeWidget>("ListBox1");
            ASSERT_EQ(list->topLevelItemCount(), 2);
            const int artist = metadata.Keys().indexOf("Artist");
            EXPECT_EQ(list->topLevelItem(artist)->text(1), "Ann <Lee> & Co");
            // The user edits the cell in place.
            list->editItem(list->topLevelItem(artist), 1);
            // editItem puts a line editor in the viewport, which proves that the value cells are
            // editable in place.
            EXPECT_NE(list->viewport()->findChild<QLineEdit*>(), nullptr);
            list->topLevelItem(artist)->setText(1, "changed");
            EXPECT_EQ(list->topLevelItem(artist)->text(1), "changed");
            window.get<QPushButton>("PushButton1")->click();
        });
        EXIFOverviewWin::ShowMetadata(metadata);
    }
    // Editing a cell does not reach the watermark text lines.
    EXPECT_EQ(WaterVars::W1Text, "");
}

TEST_F(MetadataOverviewTest, EnlargingGrowsTheListAndMovesTheButtonsDown)
{
    // Instance creates the window without the modal showing, so the test closes it itself at the
    // end.
    auto& window = Forms::Instance<EXIFOverviewWin>();
    auto geometry = [&](const char* name) { return window.get<QWidget>(name)->geometry(); };
    const QRect list = geometry("ListBox1"), close = geometry("PushButton1"), edit1 = geometry("PushButton2"),
                edit2 = geometry("PushButton3"), label = geometry("StaticText1");
    // Enlarging by 120x90 grows the list by exactly that amount. The buttons and the label move
    // down 90 and never sideways.
    window.resize(window.width() + 120, window.height() + 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(geometry("ListBox1"), list.adjusted(0, 0, 120, 90));
    EXPECT_EQ(geometry("PushButton1"), close.translated(0, 90));
    // The labels and "Edit" buttons stay below the list.
    EXPECT_EQ(geometry("PushButton2"), edit1.translated(0, 90));
    EXPECT_EQ(geometry("PushButton3"), edit2.translated(0, 90));
    EXPECT_EQ(geometry("StaticText1"), label.translated(0, 90));
    EXPECT_LT(geometry("ListBox1").bottom(), geometry("PushButton2").top());
    window.close();
}

TEST_F(MetadataOverviewTest, EditButtonsEditTheTextLinesThroughTheTokenEditor)
{
    // PushButton2 edits W1Text and PushButton3 edits W2Text, each in a token editor opened as a
    // window-modal child of the overview.
    WaterVars::W1Text = "Line one ";
    WaterVars::W2Text = "Line two";
    Dictionary metadata;
    metadata.Set("Model", "Canon EOS 40D");
    WhenShown<EXIFOverviewWin>([](EXIFOverviewWin& overview) {
        // Line 1: a token inserted, then "Save && Close".
        WhenShown<EditTextWin>([&](EditTextWin& editor) {
            EXPECT_EQ(editor.parentWidget(), &overview);
            EXPECT_EQ(editor.windowModality(), Qt::WindowModal);
            auto* field = editor.get<QLineEdit>("EditField1");
            EXPECT_EQ(field->text(), "Line one ");
            // Position 9 is the end of "Line one ". Combo entry 6 inserts the token that the
            // expectation shows, and PushButton1 saves and closes.
            field->setCursorPosition(9);
            editor.get<QComboBox>("PopupMenu1")->setCurrentIndex(6);
            editor.get<QPushButton>("InsertButton")->click();
            editor.get<QPushButton>("PushButton1")->click();
        });
        overview.get<QPushButton>("PushButton2")->click();
        EXPECT_EQ(WaterVars::W1Text, "Line one <!--ZippetCreationDate-->");
        EXPECT_TRUE(overview.isVisible());

        // Line 2: an edit, then "Close".
        WhenShown<EditTextWin>([](EditTextWin& editor) {
            EXPECT_EQ(editor.get<QLineEdit>("EditField1")->text(), "Line two");
            editor.get<QLineEdit>("EditField1")->setText("thrown away");
            // The editor's PushButton2 closes without saving, so W2Text keeps its old value and
            // the overview list is untouched.
            editor.get<QPushButton>("PushButton2")->click();
        });
        overview.get<QPushButton>("PushButton3")->click();
        EXPECT_EQ(WaterVars::W2Text, "Line two");
        EXPECT_EQ(overview.get<QTreeWidget>("ListBox1")->topLevelItemCount(), 1);
        overview.get<QPushButton>("PushButton1")->click();
    });
    EXIFOverviewWin::ShowMetadata(metadata);
    EXPECT_EQ(WaterVars::W1Text, "Line one <!--ZippetCreationDate-->");
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(MetadataOverviewTest, AFailedEditSaysSoAndKeepsTheLine)
{
    // The token editor cannot open: its opening fails and reporting that fails too.
    EditTextWin::InteractivePictureFile = []() -> FolderItemPtr { throw std::runtime_error("no interactive window"); };
    QStringList shown;
    const MessageSink previous = SetMessageSink([&](const QString& text) {
        shown << text;
        if (text == "error in EditTextWin.open")
            throw std::runtime_error("the message could not be shown");
    });
    WaterVars::W1Text = "kept";
    WhenShown<EXIFOverviewWin>([](EXIFOverviewWin& overview) {
        // The overview stays open and reports its own error. W1Text keeps its value, and no token
        // editor is left behind.
        overview.get<QPushButton>("PushButton2")->click();
        EXPECT_TRUE(overview.isVisible());
        overview.get<QPushButton>("PushButton1")->click();
    });
    EXIFOverviewWin::ShowMetadata(Dictionary());
    // The previous sink is restored before the checks, so later messages reach the fixture's
    // recorder again.
    SetMessageSink(previous);
    EXPECT_EQ(shown, QStringList({"error in EditTextWin.open", "error in EXIFOverviewWin"}));
    EXPECT_EQ(WaterVars::W1Text, "kept");
    EXPECT_EQ(Forms::Existing<EditTextWin>(), nullptr);
}

} // namespace
