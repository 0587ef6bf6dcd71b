/*
 * Checks the built-in help window: its topic list, how a choice fills the text area, its layout
 * rule, and the two ways it closes. Each topic's text is held in a hidden label "TopicText" with
 * index i. Choosing a row in the tree copies that label's text, through Forms::DisplayText, into
 * ContentField. The Close button only hides the window, so the selection and any typed text
 * survive. The close box deletes it, and the next request builds a fresh window that shows the
 * prompt.
 */
#include "ShellFixture.h"

#include "platform/forms/FormWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace
{

// The leading space is part of the text the area shows before any choice is made.
const QString kPrompt = " Select the topic from the left to get more help";
const QString kHowToSave =
    "How to Save\r\rTo save a watermark configuration, just click the save button. To make a new watermark "
    "configuration, click the new button. If you check the box for defaultwatermark, then it will save make "
    "configuration that is loaded when the program starts.\r\rYou can also save and load from the interactive window.";

class HelpWinTest : public ShellFixture
{
  protected:
    // Forms::Instance returns the one help window, building it when none exists.
    HelpWin& Help() { return Forms::Instance<HelpWin>(); }
    QTreeWidget* List() { return Help().get<QTreeWidget>("TopicsBox"); }
    QTextEdit* Content() { return Help().get<QTextEdit>("ContentField"); }
    QString Shown() { return Forms::Text(Content()); }
    // Choose works by setting the current item, which selects the row and so triggers the window's
    // topic load.
    void Choose(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
};

TEST_F(HelpWinTest, OpensWithEightTopicsAndThePrompt)
{
    HelpWin& help = Help();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), "Inkvane Help");
    QTreeWidget* list = List();
    EXPECT_EQ(list->headerItem()->text(0), "Topics");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0);
    const QStringList titles = {"Steps to watermark", "Configure WaterMark", "Interactive Mode",  "Watermark Image",
                                "Watermark folder",   "How to Save",         "Check for updates", "Need Support"};
    EXPECT_EQ(rows, titles);
    EXPECT_EQ(help.topics, titles);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // With no selection the area shows the prompt, not the first topic.
    EXPECT_EQ(Shown(), kPrompt);
    EXPECT_EQ(Forms::Text(help.get<QLabel>("StaticText2")), "For Additional Help Email");
    auto* address = help.get<QLabel>("StaticText3");
    EXPECT_EQ(Forms::Text(address), Links::SupportMail());
    // The label must be at least as wide as its size hint so the address is not clipped.
    EXPECT_GE(address->width(), address->sizeHint().width()); // the whole address shows
    EXPECT_EQ(Forms::Text(help.get<QPushButton>("PushButton1")), "Close");
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(HelpWinTest, LayoutAtTheFormsSizeAndAfterAResize)
{
    HelpWin& help = Help();
    // The expected rule keeps the text area 3 from the right and 15 from the bottom
    // (677-172-3=502, 587-50-15=522). The list stays 22 from the bottom (587-13-22=552).
    ASSERT_EQ(help.Content()->size(), QSize(677, 587));
    EXPECT_EQ(Content()->geometry(), QRect(172, 50, 502, 522));
    EXPECT_EQ(List()->geometry(), QRect(7, 13, 155, 552));
    const QRect line = help.get<Forms::Line>("Line1")->geometry();
    EXPECT_EQ(line.x(), 167);
    // The separator runs from -1 to the content's height, one pixel taller than the content.
    EXPECT_EQ(line.top(), -1);
    EXPECT_EQ(line.top() + line.height(), 587);

    // The frame's extra height is added so that the content area, not the whole window, becomes
    // 800x700.
    help.resize(800, 700 + (help.height() - help.Content()->height()));
    ASSERT_EQ(help.Content()->size(), QSize(800, 700));
    // The same margins hold after the resize: 800-172-3=625 and 700-50-15=635.
    EXPECT_EQ(Content()->geometry(), QRect(172, 50, 625, 635));
    EXPECT_EQ(List()->geometry(), QRect(7, 13, 155, 665));
    // QRect::bottom is top+height-1, so -1+701-1 gives 699, and the line again overhangs by one.
    EXPECT_EQ(help.get<Forms::Line>("Line1")->geometry().bottom(), 699);

    // At the smallest size the rule would give negative sizes: they stop at nothing.
    help.resize(64, 64 + (help.height() - help.Content()->height()));
    // At a height of 64 the area would be 64-50-15=-1, which stops at 0, while the list still gets
    // 64-13-22=29.
    EXPECT_EQ(Content()->height(), 0);
    EXPECT_EQ(List()->height(), 29);
}

TEST_F(HelpWinTest, ChoosingATopicShowsItsText)
{
    Choose(5);
    // The area holds the display form of the label's raw text, so it is compared through
    // Forms::DisplayText.
    EXPECT_EQ(Shown(), Forms::DisplayText(kHowToSave));
    EXPECT_EQ(Forms::Text(Help().get<QLabel>("TopicText", 5)), kHowToSave);

    // What the user typed is replaced by the next topic.
    Content()->setPlainText("my notes");
    Choose(2);
    EXPECT_EQ(Shown(), Forms::DisplayText(HelpTopicText(2)));
}

TEST_F(HelpWinTest, NoSelectionShowsTheFirstTopic)
{
    Choose(6);
    // Clearing the selection while row 6 was chosen falls back to topic 0 rather than to the
    // prompt.
    List()->clearSelection();
    EXPECT_EQ(Shown(), Forms::DisplayText(HelpTopicText(0)));
}

TEST_F(HelpWinTest, AnEmptyTopicShowsNoMatches)
{
    for (const QString& text : {QString(), QString(" ")}) {
        SCOPED_TRACE(text.toStdString());
        Forms::SetText(Help().get<QLabel>("TopicText", 3), text);
        // Clearing first makes the later choice of row 3 a new selection, so the edited label is
        // read again on each pass.
        List()->clearSelection();
        Choose(3);
        EXPECT_EQ(Shown(), "No matches found. Please try again");
    }
    // Two spaces count as content and are shown as they are, while an empty text or a single space
    // gives the no-matches text.
    Forms::SetText(Help().get<QLabel>("TopicText", 3), "  ");
    List()->clearSelection();
    Choose(3);
    EXPECT_EQ(Shown(), "  ");
}

TEST_F(HelpWinTest, ATopicWithoutTextLabelLeavesTheAreaEmpty)
{
    // Index 8 is one past the eight labels, so the load reports an error message, leaves the area
    // empty and keeps the window open.
    Help().LoadTopicInfo(8);
    EXPECT_EQ(messages.Messages(), QStringList{"Error in LoadTopicInfo"});
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(Help().isVisible());
}

TEST_F(HelpWinTest, CloseHidesAndTheNextRequestShowsTheSameState)
{
    HelpWin* first = &Help();
    Choose(4);
    Content()->setPlainText("typed");
    // PushButton1 only hides the window, so the same object comes back from the menu with its
    // state intact.
    QTest::mouseClick(first->get<QPushButton>("PushButton1"), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());

    ASSERT_TRUE(Menu::Instance().Choose("HelpBuiltinHelp"));
    EXPECT_EQ(&Help(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(List()->selectedItems().value(0), List()->topLevelItem(4));
    EXPECT_EQ(Shown(), "typed");
    EXPECT_EQ(List()->topLevelItemCount(), 8);
}

TEST_F(HelpWinTest, TheCloseBoxClosesAndTheNextRequestBuildsAFreshWindow)
{
    Choose(4);
    Help().close();
    // close() through the close box ends in a deferred delete, so after the flush Help() has to
    // build a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::Existing<HelpWin>(), nullptr);
    EXPECT_EQ(Shown(), kPrompt);
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_EQ(List()->topLevelItemCount(), 8);
}

TEST_F(HelpWinTest, TheAddressOpensAMailToSupport)
{
    QWidget* address = Help().get<QLabel>("StaticText3");
    // A click inside the address label opens a mailto: URL whose path is the support address.
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().scheme(), "mailto");
    EXPECT_EQ(opened.front().path(), Links::SupportMail());
}

// Each topic text begins with its subject and an empty line, and is about as long as the topic
// needs; "How to Save" is given word for word.
TEST_F(HelpWinTest, TopicTexts)
{
    // Each row describes one topic's text. lines counts the pieces split on '\r', not counting the
    // empty piece a closing return leaves.
    const struct {
        const char* firstLine;
        int length;
        int lines; // lines joined by carriage returns
        bool closingReturn;
    } topics[] = {
        {"Steps required to watermark images", 783, 17, false},
        {"To configure your watermark", 1412, 31, false},
        {"Interactive mode", 846, 9, false},
        {"Watermark a single image", 507, 5, true},
        {"Watermark a folder of images", 566, 9, true},
        {"How to Save", 313, 5, false},
        {"Check for updates", 742, 7, false},
        {"Need more support", 220, 3, false},
    };
    for (int i = 0; i < kHelpTopicCount; ++i) {
        SCOPED_TRACE(i);
        const QString text = Forms::Text(Help().get<QLabel>("TopicText", i));
        EXPECT_EQ(text, HelpTopicText(i));
        QStringList lines = text.split('\r');
        EXPECT_EQ(lines.front(), topics[i].firstLine);
        EXPECT_EQ(lines.value(1), "");
        EXPECT_EQ(text.endsWith('\r'), topics[i].closingReturn);
        if (topics[i].closingReturn)
            lines.removeLast();
        EXPECT_EQ(lines.size(), topics[i].lines);
        // The tolerance is a tenth of the length, using integer division, so 783 allows 705 to
        // 861.
        EXPECT_NEAR(text.size(), topics[i].length, topics[i].length / 10);
        // The source labels stay hidden within the window, and only the text area shows topic
        // text.
        EXPECT_FALSE(Help().get<QLabel>("TopicText", i)->isVisibleTo(&Help()));
    }
    EXPECT_EQ(HelpTopicText(5), kHowToSave);
    // The sixth line of the first topic starts with a tab.
    EXPECT_TRUE(HelpTopicText(0).split('\r').value(5).startsWith('\t'));
    EXPECT_TRUE(HelpTopicText(7).contains(Links::SupportMail()));
}

} // namespace
