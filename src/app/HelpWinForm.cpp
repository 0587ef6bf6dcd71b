// The form of "Inkvane Help".
#include "app/HelpWin.h"
#include "app/MenuLinks.h"

using namespace Forms;

namespace
{

// The topic texts' hidden labels: all alike but for their place and member index.
ControlDef TopicLabel(int index, int top, int tab)
{
    // Eight of these sit in one column at x 569, right of the text area's edge at 172 + 385 = 557,
    // and are never shown. Their text is read from HelpTopicText when the form is first built.
    return {.kind = Kind::Label,
            .name = "TopicText",
            .index = index,
            .left = 569,
            .top = top,
            .width = 95,
            .height = 20,
            .tab = tab,
            .textSize = 12,
            .text = HelpTopicText(index),
            .visible = false};
}

} // namespace

// Built once, on the first call, as a function-local static; every later call returns the same
// definition, and the reference stays valid for the rest of the program.
const FormDef& HelpWinForm()
{
    // Tab numbers follow the list order, so the hidden topic labels take tabs 4 to 6 and 9 to 13
    // between the visible controls. StaticText3 lies inside Canvas1, whose MouseDown the window
    // handles as the click on the link. LayOut sets the list's height and the text area's size
    // itself on open and on every resize.
    static const FormDef form{
        .window = {.title = "Inkvane Help", .width = 677, .height = 587, .frame = Frame::Document, .placement = 3},
        .controls = {
            {.kind = Kind::Canvas,
             .name = "Canvas1",
             .left = 375,
             .top = 26,
             .width = 150,
             .height = 19,
             .tab = 0,
             .events = {Event::MouseDown}},
            {.kind = Kind::Label,
             .name = "StaticText3",
             .parent = In("Canvas1"),
             .left = 384,
             .top = 26,
             .width = 135,
             .height = 18,
             .tab = 0,
             .textSize = 12,
             .underline = true,
             .text = Links::SupportMail(),
             .textColor = RGB(24, 34, 205)},
            // The rule in Event_Open stretches it over the full height between list and text.
            {.kind = Kind::Line,
             .name = "Line1",
             .left = 167,
             .top = 0,
             .width = 0,
             .height = 549,
             .tab = 1,
             .borderColor = RGB(0, 0, 0),
             .borderWidth = 1},
            {.kind = Kind::ListBox,
             .name = "TopicsBox",
             .left = 7,
             .top = 13,
             .width = 155,
             .height = 554,
             .locks = "L T B",
             .tab = 2,
             .textSize = 11,
             .headings = {"Topics"},
             .events = {Event::Change}},
            {.kind = Kind::TextArea,
             .name = "ContentField",
             .left = 172,
             .top = 50,
             .width = 385,
             .height = 517,
             .locks = "T R B",
             .tab = 3,
             .textSize = 12,
             .styled = true},
            TopicLabel(0, 27, 4),
            TopicLabel(1, 49, 5),
            TopicLabel(2, 70, 6),
            {.kind = Kind::Label,
             .name = "StaticText2",
             .left = 213,
             .top = 26,
             .width = 159,
             .height = 13,
             .tab = 7,
             .textSize = 12,
             .text = "For Additional Help Email",
             .align = Align::Right,
             .multiline = true},
            {.kind = Kind::PushButton,
             .name = "PushButton1",
             .left = 588,
             .top = 10,
             .width = 69,
             .height = 20,
             .locks = "T R",
             .tab = 8,
             .textSize = 12,
             .text = "Close",
             .events = {Event::Action}},
            TopicLabel(3, 91, 9),
            TopicLabel(4, 138, 10),
            TopicLabel(5, 179, 11),
            TopicLabel(6, 223, 12),
            TopicLabel(7, 244, 13),
        }};
    return form;
}
