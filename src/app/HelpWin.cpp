/*
 * Runs the help window. On open it fills the topic list from a fixed table of titles, lays out the
 * controls, widens the support address to fit it, and shows a prompt. A change of selection turns
 * the selected row into a topic index, and that topic's hidden label fills the text area. Layout
 * is redone on every resize, and a click on the address canvas opens the support mail link.
 */
#include "app/HelpWin.h"

#include "app/MenuLinks.h"
#include "platform/files/CatchAll.h"
#include "platform/forms/FormWidgets.h"

#include <QLabel>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

namespace
{

const QString kPrompt = QStringLiteral(" Select the topic from the left to get more help");
const QString kNoMatches = QStringLiteral("No matches found. Please try again");
const QString kTopicNamesFailed = QStringLiteral("Error in LoadTopicNames");
const QString kTopicsBoxFailed = QStringLiteral("Error in Topicsbox in help");
const QString kTopicInfoFailed = QStringLiteral("Error in LoadTopicInfo");

const QStringList kTopicTitles = {"Steps to watermark", "Configure WaterMark", "Interactive Mode",  "Watermark Image",
                                  "Watermark folder",   "How to Save",         "Check for updates", "Need Support"};

} // namespace

std::vector<Forms::Binding> HelpWin::Handlers()
{
    return {FORMS_HANDLER(Canvas1_MouseDown), FORMS_HANDLER(TopicsBox_Change), FORMS_HANDLER(PushButton1_Action)};
}

void HelpWin::Event_Open()
{
    LoadTopicNames();
    LayOut();
    FitAddress();
    Forms::SetText(get<QTextEdit>("ContentField"), kPrompt);
}

void HelpWin::Event_Resized()
{
    LayOut();
}

// The line runs the full height between the list and the text; the text area and the list take
// what the window leaves them. The text area keeps the form's left edge and grows to the right.
void HelpWin::LayOut()
{
    const QSize size = Content()->size();
    const int w = size.width();
    const int h = size.height();
    auto* line = get<Forms::Line>("Line1");
    // The line's two ends: it starts at -1, one pixel above the content, and ends at the bottom
    // edge; with h = 587 it lies at y = -1 with height 588.
    const int y1 = h, y2 = -1;
    line->setGeometry(line->x(), std::min(y1, y2), line->width(), std::abs(y1 - y2));
    const Forms::Control& field = control("ContentField");
    // Margins kept from the window's edges: in the 677 by 587 form the text area becomes 502 wide
    // and 522 high, and the list 552 high. std::max keeps a very small window from giving negative
    // sizes.
    field.widget()->setGeometry(field.def->left, field.def->top, std::max(0, w - 175), std::max(0, h - 65));
    auto* list = get<QTreeWidget>("TopicsBox");
    list->setGeometry(list->x(), list->y(), list->width(), std::max(0, h - 35));
}

// The support address is a build setting and the desktop's font may be wider than the form's:
// the link grows to show the whole address rather than cut it off.
void HelpWin::FitAddress()
{
    auto* address = get<QLabel>("StaticText3");
    const int needed = address->sizeHint().width();
    // Already wide enough: nothing changes, so the form's width stands unless the font needs more
    // room.
    if (needed <= address->width())
        return;
    address->resize(needed, address->height());
    auto* canvas = get<Forms::Canvas>("Canvas1");
    // The canvas is what takes the clicks, so it is widened to reach the label's new right edge
    // and is never narrowed.
    canvas->resize(std::max(canvas->width(), address->x() + needed), canvas->height());
}

void HelpWin::LoadTopicNames()
{
    CatchAll(kTopicNamesFailed, [this] {
        // Cleared first, so the empty placeholder title is dropped before the eight titles go in.
        topics.clear();
        topics << kTopicTitles;
        auto* list = get<QTreeWidget>("TopicsBox");
        for (const QString& title : topics)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{title}));
    });
}

void HelpWin::TopicsBox_Change(const Forms::Control& control)
{
    CatchAll(kTopicsBoxFailed, [&] {
        auto* list = control.as<QTreeWidget>();
        // Rows are checked up to the size of topics, not the widget's own count. The first
        // selected row wins, and with nothing selected topic 0 is shown.
        int index = 0;
        for (int row = 0; row < topics.size(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            if (item && item->isSelected()) {
                index = row;
                break;
            }
        }
        LoadTopicInfo(index);
    });
}

void HelpWin::LoadTopicInfo(int index)
{
    CatchAll(kTopicInfoFailed, [&] {
        auto* content = get<QTextEdit>("ContentField");
        Forms::SetText(content, QString());
        // The text comes from the form's TopicText label of this index; an empty text, or a single
        // blank, shows the no-matches line instead.
        QString text = Forms::Text(get<QLabel>("TopicText", index));
        if (text.isEmpty() || text == QLatin1String(" "))
            text = kNoMatches;
        Forms::SetText(content, text);
    });
}

bool HelpWin::Canvas1_MouseDown(const Forms::Control&, int, int)
{
    Links::Open(Links::SupportMailUrl());
    return false;
}

void HelpWin::PushButton1_Action(const Forms::Control&)
{
    setVisible(false);
}
