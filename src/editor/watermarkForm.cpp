// The watermark editor's form: "WaterMark Configuration", 640 x 480, seven tabs over the live
// preview, the saved-setup bar across the top. Controls in creation order; positions are window
// coordinates, also inside group boxes and on panel pages. Text sizes are pixels.
#include "app/BundlePictures.h"
#include "editor/watermark.h"

using namespace Forms;

namespace
{

// Nine named places, read column by column: left, center, right, each from upper to lower, so a
// place's row is column × 3 + level. For example, "Middle Right" is column 2, level 1, which gives
// row 2 × 3 + 1 = 7. PopupMenu1, PopupMenu2 and ImgPosPop all take these rows, and each starts at
// listIndex 0, "Upper Left".
const QStringList kPlaces = {"Upper Left",   "Middle Left",  "Lower Left",  "Upper Center", "Middle Center",
                             "Lower Center", "Upper Right",  "Middle Right", "Lower Right",  ""};
// Twenty-eight size rows, held as text rather than numbers: steps of 2 up to 22, then wider steps
// up to 400. SizePop and SizePop2 start at listIndex 11. Counting from row 0 ("2"), row 11 is
// "24", so both text lines open at size 24.
const QStringList kSizes = {"2",  "4",  "6",  "8",  "10", "12",  "14",  "16",  "18",  "20",
                            "22", "24", "28", "36", "48", "60",  "66",  "72",  "80",  "88",
                            "100", "120", "150", "200", "250", "300", "350", "400"};
// The six rows that every scale list shares after its own first row. ScaleRows puts one row in
// front of them, so in each scale list row 0 is the no-scale choice and rows 1 to 6 are these, in
// this order. Row 5 is "100% of Picture" and the 5% row comes last, so past row 5 the percentage
// does not grow with the row number.
const QStringList kScaleRowsAfterFirst = {"25% of Picture",  "50% of Picture",  "75% of Picture",
                                          "85% of Picture",  "100% of Picture", "5% of Picture (ebay)"};
// Four effect rows for w1specialPop and w2specialPop. Both popups start at listIndex 0, "None".
const QStringList kEffects = {"None", "Shadow", "Bevel", "Emboss"};

// Builds a fresh seven-row list for one scale popup: the given first row, then the six shared
// rows. ScalePop1 passes "Don't Scale text to image size", while ImgScalePop and ScalePop2 pass
// "No Scale", so the three lists differ only in row 0.
QStringList ScaleRows(const QString& first)
{
    // QStringList's + returns a new list and leaves kScaleRowsAfterFirst unchanged, so every call
    // starts from the same six rows whatever an earlier caller got.
    return QStringList{first} + kScaleRowsAfterFirst;
}

// The introduction shown on page 1 of PagePanel1 by the multiline StaticTextx label of index 0.
// Its two sentences are split by a \r inside the text.
const QString kIntroduction =
    "Configure your Watermark. Add 2 Different Text Lines, an Image, or Borders to Your Watermark.\r"
    "Try Brightness or Transparency to Preview Your Mark in the Two Different Modes.";
// The caption of the Image 1 page, held by the multiline StaticTextx label of index 22. The \r
// inside it comes just before the bracketed example.
const QString kImageIntroduction =
    "Image on Image - select an image to watermark on all of your images \r(an example would be using your logo)";
// Held by StaticText16, a multiline label 598 pixels wide and 30 tall across the top of the
// Nonvisual page. It sits above the "Only make nonvisual changes" check box, which is at top 111.
const QString kNonvisualExplanation =
    "Nonvisual change just change the file settings.  It only affects how you see if in the finder if you get "
    "info on the file. You can also choose to only make nonvisual changes (the image stays exactly the same)";
// The text of the Tips page's StaticText2 label, a multiline label 593 by 130. It holds three
// numbered tips: each ends with \r, and \r\r separates one from the next.
const QString kTips = "1. Save your watermark as Defaultwatermark for it to automaticly load when the program starts "
                      "up (make sure it is called DefaultWatermark).\r\r2. Try Brightness or Transparency to "
                      "Preview Your Mark in the Two Different Modes.\r\r3. Use the scale to image to make the "
                      "watermark fit your image.\r";

// ParentRefs of the seven tab pages, numbered from 1 in the order of TabPanel1's .tabs list: 1
// "Text 1", 2 "Text 2", 3 "Image 1", 4 "Image Borders", 5 "Frames", 6 "Nonvisual", 7 "Tips". A
// control given one of these as .parent goes on that page, but its left and top are still counted
// in window coordinates.
const ParentRef kText1 = Page("TabPanel1", 1);
// The Text 2 page. Its only direct child is the GroupBoxx of index 0; every other Text 2 control
// is placed inside that box through box0.
const ParentRef kText2 = Page("TabPanel1", 2);
// kImage receives controls in two batches, the first after the border rows and the last after Text
// 2. Its tab indices therefore run across both batches, up to 15 in the last one.
const ParentRef kImage = Page("TabPanel1", 3);
// Used only through BorderRow: all four border rows, seven controls each, sit on this page.
const ParentRef kBorders = Page("TabPanel1", 4);
// The Frames page. Its one nested box, frameGroupbox, is found by In("frameGroupbox") with no
// index, because no other control shares that name.
const ParentRef kFrames = Page("TabPanel1", 5);
// The page of the two date fields that watermark::CheckDate tests on LostFocus. The names given to
// them here must match the names that CheckDate is passed.
const ParentRef kNonvisual = Page("TabPanel1", 6);
// Named kTipsPage rather than kTips, because kTips already holds this page's text.
const ParentRef kTipsPage = Page("TabPanel1", 7);

// One row of the border strips page: box, "Color", "Height", height field, "pixels", swatch and
// its "Select" button, at the row's top; the first tab index of the row is `tab`.
std::vector<ControlDef> BorderRow(const QString& side, int top, int tab, const QString& height, int pixelsTop)
{
    // The name stem of the row, for example "BorderLeftBox" for the side "Left". The three labels
    // append text1, text2 and text3 to it, while the height field, swatch and button are built
    // from "Border" + side directly: "BorderLeftHeighttext", "BorderLeftColorBox" and
    // "BorderLeftColorBoxbutton".
    const QString box = "Border" + side + "Box";
    // The seven controls come back in a fixed order: check box, two labels, height field,
    // "pixels", swatch, button. The Top row's split into top[0..2] and the rest depends on this
    // order. The height field sits 2 pixels higher and is 2 taller than the row, and the swatch
    // and button both get tab + 6. For the Left row, with tab 7: box 7, "Color" 8, "Height" 9,
    // field 10, "pixels" 11, swatch and button 13.
    return {
        {.kind = Kind::CheckBox, .name = box, .parent = kBorders, .left = 24, .top = top, .width = 200,
         .height = 20, .tab = tab, .textSize = 12, .text = "Enable " + side + " Border", .events = {Event::Action}},
        {.kind = Kind::Label, .name = box + "text1", .parent = kBorders, .left = 236, .top = top, .width = 40,
         .height = 20, .tab = tab + 1, .textSize = 12, .text = "Color"},
        {.kind = Kind::Label, .name = box + "text2", .parent = kBorders, .left = 423, .top = top, .width = 45,
         .height = 20, .tab = tab + 2, .textSize = 12, .text = "Height"},
        {.kind = Kind::TextField, .name = "Border" + side + "Heighttext", .parent = kBorders, .left = 472,
         .top = top - 2, .width = 40, .height = 22, .tab = tab + 3, .textSize = 12, .text = height,
         .events = {Event::TextChange}},
        {.kind = Kind::Label, .name = box + "text3", .parent = kBorders, .left = 533, .top = pixelsTop, .width = 40,
         .height = 20, .tab = tab + 4, .textSize = 10, .text = "pixels"},
        {.kind = Kind::Rectangle, .name = "Border" + side + "ColorBox", .parent = kBorders, .left = 282, .top = top,
         .width = 20, .height = 20, .tab = tab + 6},
        {.kind = Kind::PushButton, .name = "Border" + side + "ColorBoxbutton", .parent = kBorders, .left = 316,
         .top = top, .width = 69, .height = 20, .tab = tab + 6, .textSize = 12, .text = "Select",
         .events = {Event::Action}},
    };
}

// Builds the form's whole control list in creation order, section by section: preview and tabs,
// Text 1, the border rows, the first Image 1 controls with the Tips label, Nonvisual, Frames, Text
// 2, the last Image 1 controls, the page panel with the saved-setup bar, and the boxes beside the
// preview. In the resulting list, every parent (TabPanel1, PagePanel1 and each group box) is added
// before any control placed in it.
std::vector<ControlDef> Controls()
{
    // The list only grows by appending: nothing is removed or reordered. An entry's place in this
    // source is therefore its place in the creation order.
    std::vector<ControlDef> all;
    // Appends a braced list of definitions. Each one is copied, since the elements of an
    // initializer_list are const and cannot be moved from.
    auto add = [&all](std::initializer_list<ControlDef> defs) { all.insert(all.end(), defs); };
    // Takes a vector by value, for rows built by BorderRow or sliced from one, and appends all of
    // it in order.
    auto addRow = [&all](std::vector<ControlDef> defs) { all.insert(all.end(), defs.begin(), defs.end()); };
    // All the group boxes share the name "GroupBoxx" and are told apart by .index, so a child
    // names its box by both. These refs are only names: box6 is made here, although its group box
    // is added only after the border rows.
    const ParentRef box1 = In("GroupBoxx", 1);
    // Index 0 is the Text 2 box and index 1 the Text 1 box; the group box indices do not follow
    // the order of the pages.
    const ParentRef box0 = In("GroupBoxx", 0);
    // Index 6 is the small "Image" box on the Image 1 page, which holds Text3X, Text3Y, their X
    // and Y labels, and CustomBox3.
    const ParentRef box6 = In("GroupBoxx", 6);

    // The preview and the tab panel.
    add({
        {.kind = Kind::Canvas, .name = "Canvas1", .left = 100, .top = 235, .width = 400, .height = 200,
         .locks = "L T", .tab = 0, .events = {Event::Paint}},
        {.kind = Kind::TabPanel, .name = "TabPanel1", .left = 12, .top = 49, .width = 618, .height = 175,
         .locks = "L T R", .tab = 1, .textSize = 12,
         .tabs = {"Text 1", "Text 2", "Image 1", "Image Borders", "Frames", "Nonvisual", "Tips"}, .value = 0},
    });

    // Text 1.
    add({
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 1, .parent = kText1, .left = 22, .top = 85,
         .width = 600, .height = 135, .locks = "L T R", .tab = 0, .textSize = 12,
         .text = "The First Line of Text to Watermark"},
        {.kind = Kind::TextField, .name = "WaterField", .parent = box1, .left = 75, .top = 107, .width = 495,
         .height = 21, .locks = "L T R", .tab = 0, .textSize = 12, .helpTag = "This is your watermark text",
         .events = {Event::TextChange}},
        {.kind = Kind::TextField, .name = "RotationText", .parent = box1, .left = 223, .top = 166, .width = 25,
         .height = 18, .locks = "L T", .tab = 1, .textSize = 9, .text = "0",
         .helpTag = "The Rotation of watermark text 1", .events = {Event::LostFocus, Event::KeyDown}},
        {.kind = Kind::TextField, .name = "TransField", .parent = box1, .left = 463, .top = 166, .width = 25,
         .height = 18, .locks = "L T", .tab = 2, .textSize = 9, .text = "0",
         .helpTag = "Brightness or transparency of watermark text 1", .events = {Event::LostFocus, Event::KeyDown}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 19, .parent = box1, .left = 30, .top = 107, .width = 35,
         .height = 22, .locks = "L T", .tab = 3, .textSize = 11, .text = "Text 1"},
        {.kind = Kind::PopupMenu, .name = "FontsPop", .parent = box1, .left = 140, .top = 135, .width = 180,
         .height = 20, .locks = "L T R", .tab = 4, .textSize = 11, .helpTag = "The font for watermark text 1",
         .listIndex = 1, .events = {Event::Open, Event::Change}},
        {.kind = Kind::PopupMenu, .name = "SizePop", .parent = box1, .left = 330, .top = 135, .width = 60,
         .height = 20, .locks = "T R", .tab = 5, .textSize = 11, .helpTag = "The font size for watermark text 1",
         .rows = kSizes, .listIndex = 11, .events = {Event::Change}},
        // The place lists a pixel smaller than the table's size: "Middle Center" fits their width.
        {.kind = Kind::PopupMenu, .name = "PopupMenu1", .parent = box1, .left = 30, .top = 135, .width = 100,
         .height = 20, .locks = "L T", .tab = 6, .textSize = 10, .helpTag = "The location of watermark text 1",
         .rows = kPlaces, .listIndex = 0, .events = {Event::Change}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 18, .parent = box1, .left = 63, .top = 166, .width = 50,
         .height = 20, .locks = "L T", .tab = 7, .textSize = 11, .text = "Rotation:"},
        {.kind = Kind::Slider, .name = "Slider1", .parent = box1, .left = 123, .top = 166, .width = 90, .height = 20,
         .locks = "L T", .tab = 8, .helpTag = "Rotation of watermark text 1", .minimum = 0, .maximum = 180,
         .value = 90, .lineStep = 1, .pageStep = 10, .events = {Event::ValueChanged}},
        {.kind = Kind::Label, .name = "ColorText1", .parent = box1, .left = 473, .top = 135, .width = 34,
         .height = 20, .locks = "T R", .tab = 9, .textSize = 11, .text = "Color:"},
        {.kind = Kind::PushButton, .name = "ColorButton", .parent = box1, .left = 558, .top = 135, .width = 55,
         .height = 20, .locks = "T R", .tab = 10, .textSize = 11, .text = "Select", .events = {Event::Action}},
        {.kind = Kind::Rectangle, .name = "Rectangle1", .parent = box1, .left = 518, .top = 135, .width = 30,
         .height = 20, .locks = "T R", .tab = 11, .helpTag = "Color for watermark text 1",
         .events = {Event::MouseUp, Event::MouseDown}},
        {.kind = Kind::Slider, .name = "Slider3", .parent = box1, .left = 353, .top = 166, .width = 100, .height = 20,
         .locks = "L T", .tab = 12, .helpTag = "Brightness or transparency of watermark text 1", .minimum = 0,
         .maximum = 255, .value = 0, .lineStep = 1, .pageStep = 10, .events = {Event::ValueChanged}},
        {.kind = Kind::BevelButton, .name = "BoldBox", .parent = box1, .left = 398, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 13, .focus = false, .textSize = 12, .bold = true, .text = "B",
         .helpTag = "Bold watermark text 1", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::BevelButton, .name = "ItalicBox", .parent = box1, .left = 419, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 14, .focus = false, .textSize = 12, .italic = true, .text = "i",
         .helpTag = "Italics of watermark text 1", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::Label, .name = "TransTextField", .parent = box1, .left = 258, .top = 166, .width = 86,
         .height = 20, .locks = "L T", .tab = 15, .textSize = 11, .text = "Brightness"},
        {.kind = Kind::BevelButton, .name = "UnderlineBox", .parent = box1, .left = 440, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 16, .focus = false, .textSize = 12, .underline = true, .text = "U",
         .helpTag = "Underline watermark text 1", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "PushButton6", .parent = box1, .left = 580, .top = 107, .width = 30,
         .height = 20, .locks = "T R", .tab = 17, .text = "...",
         .helpTag = "Advanced editing options of your watermark text", .events = {Event::Action}},
        {.kind = Kind::BevelButton, .name = "CopyrightButton1", .parent = box1, .left = 30, .top = 166, .width = 20,
         .height = 20, .locks = "L T", .tab = 18, .focus = false, .textSize = 12, .bold = true, .text = "\u00A9",
         .helpTag = "Insert the copyright symbol", .events = {Event::Action}},
        // Stays active with the window in the original; Qt has no such setting.
        {.kind = Kind::Rectangle, .name = "RectangleBevel1", .parent = box1, .left = 533, .top = 193, .width = 30,
         .height = 20, .locks = "L T", .tab = 19, .helpTag = "Color for bevel text 1",
         .events = {Event::MouseUp, Event::MouseDown}},
        {.kind = Kind::CheckBox, .name = "w1TileBox", .parent = box1, .left = 500, .top = 166, .width = 70,
         .height = 20, .locks = "L T", .tab = 20, .textSize = 11, .text = "Tile", .events = {Event::Action}},
        {.kind = Kind::PopupMenu, .name = "ScalePop1", .parent = box1, .left = 30, .top = 193, .width = 245,
         .height = 19, .locks = "L T", .tab = 21, .textSize = 11, .helpTag = "Select the scale for the watermark",
         .rows = ScaleRows("Don't Scale text to image size"), .listIndex = 0, .events = {Event::Change}},
        {.kind = Kind::PopupMenu, .name = "w1specialPop", .parent = box1, .left = 378, .top = 193, .width = 140,
         .height = 20, .locks = "L T", .tab = 22, .textSize = 11, .rows = kEffects, .listIndex = 0,
         .events = {Event::Change}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 23, .parent = box1, .left = 288, .top = 193, .width = 90,
         .height = 20, .locks = "L T", .tab = 23, .textSize = 11, .text = "Special Effect"},
    });

    // Image Borders, then the first controls of Image 1.
    std::vector<ControlDef> top = BorderRow("Top", 92, 0, "10", 92);
    // The Top row goes in as its first three entries, then its remaining four. The two appends
    // come back to back with nothing between them, so the list ends up in the same order a single
    // addRow would give.
    add({top[0], top[1], top[2]});
    // Slices the row from its fourth entry, the height field, through to its end: the field,
    // "pixels", swatch and button.
    addRow({top.begin() + 3, top.end()});
    // The Left row sits 29 pixels below the Top row, takes tabs 7 to 13, and starts with a height
    // of "0".
    addRow(BorderRow("Left", 121, 7, "0", 121));
    // The Right row takes tabs 14 to 20. Only the Top row starts with a height of "10"; the Left,
    // Right and Bottom rows start with "0".
    addRow(BorderRow("Right", 150, 14, "0", 150));
    // The Bottom row takes tabs 21 to 27. It is the one row whose "pixels" label (top 179) is not
    // at the row's top (180), which is why BorderRow takes pixelsTop separately.
    addRow(BorderRow("Bottom", 180, 21, "0", 179));
    // Image 1's first controls, with the Tips page's StaticText2 placed among them. Group box 6
    // goes in before Text3X, Text3Y, their labels and CustomBox3, which name it through box6.
    // Canvas2 shows the IKVimageonimage picture and binds no events. wiPathText, 17 pixels wide,
    // starts hidden. ImgPosPop takes the place rows and ImgScalePop takes ScaleRows("No Scale").
    add({
        // A pixel smaller than the table's size: the caption fits its width in the fonts here.
        {.kind = Kind::Label, .name = "StaticTextx", .index = 15, .parent = kImage, .left = 22, .top = 119,
         .width = 163, .height = 17, .locks = "L T", .tab = 0, .textSize = 10, .text = "Select the Image to Mark With",
         .align = Align::Right},
        {.kind = Kind::PushButton, .name = "imgSelectButton", .parent = kImage, .left = 197, .top = 118, .width = 119,
         .height = 20, .locks = "L T", .tab = 1, .textSize = 12, .text = "Select Image",
         .helpTag = "Select the image to use", .events = {Event::Action}},
        {.kind = Kind::Canvas, .name = "Canvas2", .parent = kImage, .left = 413, .top = 89, .width = 160,
         .height = 120, .locks = "L T", .tab = 2, .picture = &IKVimageonimage},
        {.kind = Kind::PopupMenu, .name = "ImgPosPop", .parent = kImage, .left = 171, .top = 144, .width = 145,
         .height = 20, .locks = "L T", .tab = 3, .textSize = 11,
         .helpTag = "Select where you want that image to show up at", .rows = kPlaces, .listIndex = 0,
         .events = {Event::Change}},
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 6, .parent = kImage, .left = 326, .top = 116,
         .width = 75, .height = 100, .locks = "L B", .tab = 5, .textSize = 12, .text = "Image"},
        {.kind = Kind::TextField, .name = "Text3X", .parent = box6, .left = 355, .top = 161, .width = 30,
         .height = 22, .locks = "L B", .tab = 0, .textSize = 11, .text = "0"},
        {.kind = Kind::Label, .name = "StaticText29", .parent = box6, .left = 335, .top = 162, .width = 11,
         .height = 20, .locks = "L B", .tab = 1, .textSize = 12, .text = "X"},
        {.kind = Kind::TextField, .name = "Text3Y", .parent = box6, .left = 355, .top = 188, .width = 30,
         .height = 22, .locks = "L B", .tab = 2, .textSize = 11, .text = "0"},
        {.kind = Kind::Label, .name = "StaticText30", .parent = box6, .left = 335, .top = 189, .width = 11,
         .height = 20, .locks = "L B", .tab = 3, .textSize = 12, .text = "Y"},
        {.kind = Kind::CheckBox, .name = "CustomBox3", .parent = box6, .left = 330, .top = 135, .width = 64,
         .height = 20, .locks = "L B", .tab = 4, .textSize = 11, .text = "Custom", .events = {Event::Action}},
        {.kind = Kind::TextField, .name = "wiPathText", .parent = kImage, .left = 142, .top = 194, .width = 17,
         .height = 21, .locks = "L T", .tab = 6, .textSize = 10, .visible = false},
        {.kind = Kind::PushButton, .name = "PushButton5", .parent = kImage, .left = 171, .top = 194, .width = 145,
         .height = 18, .locks = "L T", .tab = 8, .textSize = 10, .text = "Remove Image",
         .helpTag = "Remove this image", .events = {Event::Action}},
        {.kind = Kind::CheckBox, .name = "ImgScale", .parent = kImage, .left = 22, .top = 169, .width = 129,
         .height = 21, .locks = "L T", .tab = 9, .textSize = 11, .text = "Scale to Full Image",
         .helpTag = "Enable the scale to full image size option?", .events = {Event::Action}},
        {.kind = Kind::PopupMenu, .name = "ImgScalePop", .parent = kImage, .left = 171, .top = 170, .width = 145,
         .height = 20, .locks = "L T", .tab = 10, .textSize = 11, .helpTag = "Select the scale for the watermark",
         .rows = ScaleRows("No Scale"), .listIndex = 0, .events = {Event::Change}},
        // The tips page's text is made here, among the image page's controls.
        {.kind = Kind::Label, .name = "StaticText2", .parent = kTipsPage, .left = 22, .top = 82, .width = 593,
         .height = 130, .locks = "L T R", .tab = 0, .text = kTips, .multiline = true},
        {.kind = Kind::CheckBox, .name = "wiTileBox", .parent = kImage, .left = 22, .top = 196, .width = 51,
         .height = 20, .locks = "L T", .tab = 11, .textSize = 11, .text = "Tile", .events = {Event::Action}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 22, .parent = kImage, .left = 22, .top = 84,
         .width = 419, .height = 31, .locks = "L T", .tab = 12, .textSize = 11, .text = kImageIntroduction,
         .multiline = true},
    });

    // Nonvisual. The comment area's spell checking has no Qt counterpart.
    add({
        {.kind = Kind::CheckBox, .name = "fNonvisual_createdbox", .parent = kNonvisual, .left = 29, .top = 133,
         .width = 177, .height = 19, .locks = "L T", .tab = 0, .textSize = 12, .text = "Set the created date to"},
        {.kind = Kind::CheckBox, .name = "fNonvisual_modifiedbox", .parent = kNonvisual, .left = 29, .top = 157,
         .width = 177, .height = 19, .locks = "L T", .tab = 1, .textSize = 12, .text = "Set the modified date to"},
        {.kind = Kind::TextField, .name = "fNonvisual_created", .parent = kNonvisual, .left = 214, .top = 132,
         .width = 141, .height = 21, .locks = "L T", .tab = 2, .textSize = 12, .events = {Event::LostFocus}},
        {.kind = Kind::TextField, .name = "fNonvisual_modified", .parent = kNonvisual, .left = 214, .top = 155,
         .width = 141, .height = 21, .locks = "L T", .tab = 3, .textSize = 12, .events = {Event::LostFocus}},
        {.kind = Kind::CheckBox, .name = "fNonvisual_commentsbox", .parent = kNonvisual, .left = 29, .top = 180,
         .width = 188, .height = 19, .locks = "L T", .tab = 4, .textSize = 12, .text = "Set the file comment to"},
        {.kind = Kind::TextArea, .name = "fNonvisual_comments", .parent = kNonvisual, .left = 214, .top = 181,
         .width = 374, .height = 35, .locks = "L T", .tab = 5, .textSize = 12},
        {.kind = Kind::Label, .name = "StaticText16", .parent = kNonvisual, .left = 25, .top = 83, .width = 598,
         .height = 30, .locks = "L T", .tab = 6, .textSize = 11, .text = kNonvisualExplanation, .multiline = true},
        {.kind = Kind::CheckBox, .name = "fNonvisual_only", .parent = kNonvisual, .left = 29, .top = 111,
         .width = 552, .height = 20, .locks = "L T", .tab = 8, .textSize = 12,
         .text = "Only make nonvisual changes (the image will stay exactly the same)"},
        {.kind = Kind::PushButton, .name = "fNonvisual_createdbutton", .parent = kNonvisual, .left = 367,
         .top = 132, .width = 80, .height = 18, .locks = "L T", .tab = 9, .textSize = 12, .text = "Calendar",
         .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "fNonvisual_modifiedbutton", .parent = kNonvisual, .left = 367,
         .top = 155, .width = 80, .height = 18, .locks = "L T", .tab = 10, .textSize = 12, .text = "Calendar",
         .events = {Event::Action}},
    });

    // Frames.
    add({
        {.kind = Kind::Label, .name = "bWidthSliderText", .parent = kFrames, .left = 240, .top = 109, .width = 20,
         .height = 20, .locks = "L T", .tab = 0, .font = "SmallSystem", .text = "25"},
        {.kind = Kind::Label, .name = "framestatic", .index = 0, .parent = kFrames, .left = 22, .top = 107,
         .width = 105, .height = 22, .locks = "L T", .tab = 1, .text = "Frame Width"},
        {.kind = Kind::Slider, .name = "bWidthSlider1", .parent = kFrames, .left = 136, .top = 108, .width = 100,
         .height = 22, .locks = "L T", .tab = 2, .minimum = 0, .maximum = 250, .value = 25, .lineStep = 1,
         .pageStep = 20, .liveScroll = false, .events = {Event::ValueChanged}},
        {.kind = Kind::CheckBox, .name = "ShowFrameBox", .parent = kFrames, .left = 22, .top = 84, .width = 244,
         .height = 20, .locks = "L T", .tab = 3, .bold = true, .text = "Show Frames on Images",
         .events = {Event::Action}},
        {.kind = Kind::RadioButton, .name = "FrameTypeRadio", .index = 0, .parent = kFrames, .left = 273, .top = 84,
         .width = 155, .height = 20, .locks = "L T", .tab = 4, .text = "Simple Frame Color", .checked = true,
         .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "BorderColorButton", .parent = kFrames, .left = 507, .top = 84,
         .width = 69, .height = 20, .locks = "L T", .tab = 5, .text = "Select", .events = {Event::Action}},
        {.kind = Kind::Rectangle, .name = "borderRect", .parent = kFrames, .left = 453, .top = 84, .width = 40,
         .height = 20, .locks = "L T", .tab = 60, .fillColor = Color(0x000000),
         .events = {Event::MouseUp, Event::MouseDown}},
        {.kind = Kind::Label, .name = "framestatic", .index = 3, .parent = kFrames, .left = 23, .top = 192,
         .width = 105, .height = 22, .locks = "L T", .tab = 7, .text = "Transparency"},
        {.kind = Kind::Slider, .name = "bTransSlider", .parent = kFrames, .left = 136, .top = 192, .width = 100,
         .height = 22, .locks = "L T", .tab = 8, .minimum = 0, .maximum = 100, .value = 100, .lineStep = 1,
         .pageStep = 20, .liveScroll = false, .events = {Event::ValueChanged}},
        {.kind = Kind::Label, .name = "bTransSliderText", .parent = kFrames, .left = 240, .top = 192, .width = 20,
         .height = 22, .locks = "L T", .tab = 9, .font = "SmallSystem", .text = "50"},
        {.kind = Kind::RadioButton, .name = "FrameTypeRadio", .index = 1, .parent = kFrames, .left = 273,
         .top = 114, .width = 232, .height = 20, .locks = "L T", .tab = 10, .text = "Image Frame",
         .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "singleImageButton", .parent = kFrames, .left = 519, .top = 140,
         .width = 101, .height = 20, .locks = "L T", .tab = 11, .text = "Select image", .events = {Event::Action}},
        {.kind = Kind::PopupMenu, .name = "SingleImagePopup", .parent = kFrames, .left = 289, .top = 139,
         .width = 216, .height = 20, .locks = "L T", .tab = 12, .rows = {"None"}, .listIndex = 2,
         .events = {Event::Open, Event::Change}},
        {.kind = Kind::Label, .name = "framestatic", .index = 1, .parent = kFrames, .left = 23, .top = 134,
         .width = 105, .height = 22, .locks = "L T", .tab = 13, .text = "Matte Width"},
        {.kind = Kind::Slider, .name = "MatteWidthSlider11", .parent = kFrames, .left = 137, .top = 135,
         .width = 100, .height = 22, .locks = "L T", .tab = 14, .minimum = 0, .maximum = 250, .value = 25,
         .lineStep = 1, .pageStep = 20, .liveScroll = false, .events = {Event::ValueChanged}},
        {.kind = Kind::Label, .name = "MatteWidthSliderText", .parent = kFrames, .left = 241, .top = 136,
         .width = 20, .height = 20, .locks = "L T", .tab = 15, .font = "SmallSystem", .text = "25"},
        {.kind = Kind::PushButton, .name = "MatteColorButton1", .parent = kFrames, .left = 192, .top = 164,
         .width = 69, .height = 20, .locks = "L T", .tab = 16, .text = "Select", .events = {Event::Action}},
        {.kind = Kind::Label, .name = "framestatic", .index = 2, .parent = kFrames, .left = 23, .top = 162,
         .width = 105, .height = 22, .locks = "L T", .tab = 17, .text = "Matte fill Color"},
        {.kind = Kind::Rectangle, .name = "MatteFillRect", .parent = kFrames, .left = 137, .top = 163, .width = 40,
         .height = 20, .locks = "L T", .tab = 72, .fillColor = Color(0x996633),
         .events = {Event::MouseUp, Event::MouseDown}},
        {.kind = Kind::GroupBox, .name = "frameGroupbox", .parent = kFrames, .left = 289, .top = 168, .width = 331,
         .height = 52, .locks = "L T", .tab = 19, .text = "Resizing Method"},
        {.kind = Kind::RadioButton, .name = "singleImageScaleRadio1", .parent = In("frameGroupbox"), .left = 301,
         .top = 192, .width = 155, .height = 20, .locks = "L T", .tab = 0, .text = "Scale Frame", .checked = true,
         .events = {Event::Action}},
        {.kind = Kind::RadioButton, .name = "singleImageTileRadio1", .parent = In("frameGroupbox"), .left = 465,
         .top = 192, .width = 111, .height = 20, .locks = "L T", .tab = 1, .text = "Tile Frame",
         .events = {Event::Action}},
    });

    // Text 2: its own order.
    add({
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 0, .parent = kText2, .left = 22, .top = 85,
         .width = 600, .height = 135, .locks = "L T R", .tab = 0, .textSize = 12,
         .text = "The Second Line of Text to Watermark"},
        {.kind = Kind::PopupMenu, .name = "ScalePop2", .parent = box0, .left = 30, .top = 193, .width = 245,
         .height = 20, .locks = "L T", .tab = 1, .textSize = 11, .helpTag = "Select the scale for the watermark",
         .rows = ScaleRows("No Scale"), .listIndex = 0, .events = {Event::Change}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 16, .parent = box0, .left = 30, .top = 107, .width = 35,
         .height = 22, .locks = "L T", .tab = 2, .textSize = 11, .text = "Text 2"},
        // As PopupMenu1, a pixel smaller.
        {.kind = Kind::PopupMenu, .name = "PopupMenu2", .parent = box0, .left = 30, .top = 135, .width = 100,
         .height = 20, .locks = "L T", .tab = 3, .textSize = 10, .helpTag = "The location of watermark text 2",
         .rows = kPlaces, .listIndex = 0, .events = {Event::Change}},
        {.kind = Kind::BevelButton, .name = "BevelButton1", .parent = box0, .left = 30, .top = 166, .width = 20,
         .height = 20, .locks = "L T", .tab = 4, .focus = false, .textSize = 12, .bold = true, .text = "\u00A9",
         .helpTag = "Insert the copyright symbol", .events = {Event::Action}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 17, .parent = box0, .left = 61, .top = 166, .width = 56,
         .height = 20, .locks = "L T", .tab = 5, .font = "SmallSystem", .text = "Rotation:"},
        {.kind = Kind::Slider, .name = "Slider2", .parent = box0, .left = 121, .top = 166, .width = 90, .height = 20,
         .locks = "L T", .tab = 6, .helpTag = "Rotation of watermark text 2", .minimum = 0, .maximum = 180,
         .value = 90, .lineStep = 1, .pageStep = 10, .events = {Event::ValueChanged}},
        {.kind = Kind::TextField, .name = "RotationText2", .parent = box0, .left = 221, .top = 166, .width = 25,
         .height = 18, .locks = "L T", .tab = 7, .textSize = 9, .text = "0",
         .helpTag = "Rotation of watermark text 2", .events = {Event::LostFocus, Event::KeyDown}},
        {.kind = Kind::PopupMenu, .name = "FontsPop2", .parent = box0, .left = 140, .top = 135, .width = 180,
         .height = 20, .locks = "L T R", .tab = 8, .textSize = 11, .helpTag = "The font for watermark text 2",
         .listIndex = 1, .events = {Event::Open, Event::Change}},
        {.kind = Kind::PopupMenu, .name = "SizePop2", .parent = box0, .left = 331, .top = 135, .width = 60,
         .height = 20, .locks = "T R", .tab = 9, .textSize = 11, .helpTag = "The font size for watermark text 2",
         .rows = kSizes, .listIndex = 11, .events = {Event::Change}},
        {.kind = Kind::Label, .name = "TransText2Field", .parent = box0, .left = 256, .top = 166, .width = 90,
         .height = 20, .locks = "L T", .tab = 10, .font = "SmallSystem", .text = "Brightness"},
        {.kind = Kind::BevelButton, .name = "BoldBox2", .parent = box0, .left = 399, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 11, .focus = false, .textSize = 12, .bold = true, .text = "B",
         .helpTag = "Bold watermark text 2", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::BevelButton, .name = "ItalicBox2", .parent = box0, .left = 420, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 12, .focus = false, .textSize = 12, .italic = true, .text = "i",
         .helpTag = "Italics of watermark text 2", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::BevelButton, .name = "UnderlineBox2", .parent = box0, .left = 441, .top = 135, .width = 20,
         .height = 20, .locks = "T R", .tab = 13, .focus = false, .textSize = 12, .underline = true, .text = "U",
         .helpTag = "Underline watermark text 2", .buttonType = ButtonType::Toggle, .events = {Event::Action}},
        {.kind = Kind::Label, .name = "ColorText2", .parent = box0, .left = 474, .top = 135, .width = 34,
         .height = 20, .locks = "T R", .tab = 14, .textSize = 11, .text = "Color:"},
        {.kind = Kind::TextField, .name = "WaterField2", .parent = box0, .left = 75, .top = 107, .width = 495,
         .height = 21, .locks = "L T R", .tab = 15, .textSize = 12, .helpTag = "This is your watermark text",
         .events = {Event::TextChange}},
        {.kind = Kind::PushButton, .name = "PushButton7", .parent = box0, .left = 580, .top = 107, .width = 30,
         .height = 20, .locks = "T R", .tab = 16, .text = "...",
         .helpTag = "Advanced editing options of your watermark text", .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "ColorButton2", .parent = box0, .left = 558, .top = 135, .width = 55,
         .height = 20, .locks = "T R", .tab = 17, .textSize = 11, .text = "Select",
         .helpTag = "Color for watermark text 2", .events = {Event::Action}},
        {.kind = Kind::Slider, .name = "Slider4", .parent = box0, .left = 351, .top = 166, .width = 100, .height = 20,
         .locks = "L T", .tab = 18, .helpTag = "Brightness or transparency of watermark text 2", .minimum = 0,
         .maximum = 255, .value = 0, .lineStep = 1, .pageStep = 10, .events = {Event::ValueChanged}},
        {.kind = Kind::PopupMenu, .name = "w2specialPop", .parent = box0, .left = 376, .top = 193, .width = 140,
         .height = 20, .locks = "L T", .tab = 19, .textSize = 11, .rows = kEffects, .listIndex = 0,
         .events = {Event::Change}},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 24, .parent = box0, .left = 286, .top = 193, .width = 90,
         .height = 20, .locks = "L T", .tab = 20, .textSize = 11, .text = "Special Effect"},
        {.kind = Kind::Rectangle, .name = "RectangleBevel2", .parent = box0, .left = 535, .top = 193, .width = 30,
         .height = 20, .locks = "L T", .tab = 20, .helpTag = "Color for bevel text 2",
         .events = {Event::MouseUp, Event::MouseDown}},
        // Binds no events: a click on it does nothing.
        {.kind = Kind::Rectangle, .name = "Rectangle2", .parent = box0, .left = 517, .top = 135, .width = 30,
         .height = 20, .locks = "T R", .tab = 21, .helpTag = "Color for watermark text 2"},
        {.kind = Kind::TextField, .name = "TransField2", .parent = box0, .left = 469, .top = 166, .width = 25,
         .height = 18, .locks = "L T", .tab = 21, .textSize = 9, .text = "0",
         .helpTag = "Brightness or transparency of watermark text 2", .events = {Event::LostFocus, Event::KeyDown}},
        {.kind = Kind::CheckBox, .name = "w2TileBox", .parent = box0, .left = 503, .top = 166, .width = 70,
         .height = 20, .locks = "L T", .tab = 22, .textSize = 11, .text = "Tile", .events = {Event::Action}},
    });

    // The last controls of Image 1.
    add({
        {.kind = Kind::CheckBox, .name = "wiInvertBox", .parent = kImage, .left = 75, .top = 196, .width = 60,
         .height = 20, .locks = "L T", .tab = 13, .textSize = 11, .text = "Invert", .events = {Event::Action}},
        {.kind = Kind::Slider, .name = "ImgTranSlider", .parent = kImage, .left = 22, .top = 141, .width = 113,
         .height = 23, .locks = "L T", .tab = 14, .minimum = 0, .maximum = 255, .value = 0, .lineStep = 1,
         .pageStep = 20, .liveScroll = false, .events = {Event::ValueChanged}},
        {.kind = Kind::Label, .name = "Label1", .parent = kImage, .left = 149, .top = 143, .width = 20, .height = 20,
         .locks = "L T", .tab = 15, .text = "12"},
    });

    // The page panel: the introduction, then the saved-setup bar.
    const ParentRef intro = Page("PagePanel1", 1);
    // Page 2 holds the saved-setup bar whose events watermarkBar.cpp handles. WatermarkListPop
    // binds only Open, which refills the list. NewBevelbutton, BevelButton4 and BevelButton5 bind
    // Open to set their icons and Action for New, Load and Manage. SaveBevelButton binds Action
    // alone.
    const ParentRef bar = Page("PagePanel1", 2);
    // The bar's layout: New, Save and Manage sit at left 11, 52 and 93, each 37 wide with 4 pixels
    // between them, and are locked left. The list (396 to 588) and Load (597) are locked top and
    // right, so they keep to the right edge as the window widens. Cancel and Save at top 450 lock
    // to the bottom corners, and Line1 and Line2 start hidden and lock to nothing.
    add({
        {.kind = Kind::PagePanel, .name = "PagePanel1", .left = 7, .top = -1, .width = 633, .height = 47,
         .locks = "L T R", .tab = 2, .pages = 2, .value = 0},
        {.kind = Kind::Label, .name = "StaticTextx", .index = 0, .parent = intro, .left = 12, .top = 1, .width = 627,
         .height = 33, .locks = "L T R", .tab = 0, .textSize = 12, .text = kIntroduction, .multiline = true},
        {.kind = Kind::PopupMenu, .name = "WatermarkListPop", .parent = bar, .left = 396, .top = 8, .width = 192,
         .height = 20, .locks = "T R", .tab = 0,
         .helpTag = "Select the watermark to load. Push the folder button to load", .listIndex = 0,
         .events = {Event::Open}},
        {.kind = Kind::BevelButton, .name = "NewBevelbutton", .parent = bar, .left = 11, .top = 3, .width = 37,
         .height = 37, .locks = "L T", .tab = 1, .helpTag = "Create a new watermark with current settings",
         .picture = &BarPage1, .events = {Event::Action, Event::Open}},
        {.kind = Kind::BevelButton, .name = "BevelButton4", .parent = bar, .left = 597, .top = 3, .width = 37,
         .height = 37, .locks = "T R", .tab = 2, .helpTag = "Load the selected watermark", .picture = &BarFolder1,
         .events = {Event::Action, Event::Open}},
        {.kind = Kind::BevelButton, .name = "BevelButton5", .parent = bar, .left = 93, .top = 3, .width = 37,
         .height = 37, .locks = "L T", .tab = 3, .helpTag = "Manage your watermarks", .picture = &BarAdvanced1,
         .events = {Event::Action, Event::Open}},
        {.kind = Kind::BevelButton, .name = "SaveBevelButton", .parent = bar, .left = 52, .top = 3, .width = 37,
         .height = 37, .locks = "L T", .tab = 4, .text = " ", .helpTag = "Save the current Watermark",
         .picture = &BarSave1, .events = {Event::Action}},
        {.kind = Kind::Line, .name = "Line1", .left = 80, .top = 335, .width = 430, .height = 0, .locks = "none",
         .tab = 3, .visible = false},
        {.kind = Kind::Line, .name = "Line2", .left = 300, .top = 219, .width = 0, .height = 230, .locks = "none",
         .tab = 4, .visible = false},
        {.kind = Kind::PushButton, .name = "CancelButton1", .left = 20, .top = 450, .width = 69, .height = 20,
         .locks = "L B", .tab = 5, .textSize = 12, .text = "Cancel", .helpTag = "Don't save and return",
         .events = {Event::Action}},
        {.kind = Kind::PushButton, .name = "SaveButton1", .left = 554, .top = 450, .width = 69, .height = 20,
         .locks = "R B", .tab = 6, .textSize = 12, .text = "Save", .helpTag = "Save your settings",
         .events = {Event::Action}},
    });

    // The boxes beside the preview.
    const ParentRef box2 = In("GroupBoxx", 2);
    // Index 4 is the Text2 box at the right, mirroring box 2 at the left. Both hold X and Y fields
    // that bind KeyDown and LostFocus, plus a Custom check box bound to Action.
    const ParentRef box4 = In("GroupBoxx", 4);
    // Index 3 is the left Canvas box. Its CanvasX and CanvasY fields bind no events, and its
    // CustomCanvas check box starts hidden.
    const ParentRef box3 = In("GroupBoxx", 3);
    // Index 5 is the right Canvas box: Rectangle3, which binds no events, with the "Color" label
    // above it and the "Change" button CanvasColorButton below it.
    const ParentRef box5 = In("GroupBoxx", 5);
    // Boxes 2 and 3 lock left and bottom, and boxes 4 and 5 lock right and bottom, so as the
    // window grows they follow its lower corners. Canvas1, locked left and top, stays 400 by 200.
    // Of the two mode radio buttons below the preview, RadioButton4 ("Use Brightness") starts
    // checked and RadioButton3 ("Use Transparency") does not.
    add({
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 2, .left = 12, .top = 236, .width = 75, .height = 100,
         .locks = "L B", .tab = 7, .textSize = 12, .text = "Text1"},
        {.kind = Kind::TextField, .name = "Text1X", .parent = box2, .left = 41, .top = 281, .width = 30, .height = 22,
         .locks = "L B", .tab = 0, .textSize = 11, .text = "0", .events = {Event::LostFocus, Event::KeyDown}},
        {.kind = Kind::TextField, .name = "Text1Y", .parent = box2, .left = 41, .top = 308, .width = 30, .height = 22,
         .locks = "L B", .tab = 1, .textSize = 11, .text = "0", .events = {Event::KeyDown, Event::LostFocus}},
        {.kind = Kind::Label, .name = "CustomBox1text1", .parent = box2, .left = 21, .top = 282, .width = 11,
         .height = 20, .locks = "L B", .tab = 2, .textSize = 12, .text = "X"},
        {.kind = Kind::Label, .name = "CustomBox1text", .parent = box2, .left = 21, .top = 309, .width = 11,
         .height = 20, .locks = "L B", .tab = 3, .textSize = 12, .text = "Y"},
        {.kind = Kind::CheckBox, .name = "CustomBox1", .parent = box2, .left = 16, .top = 255, .width = 64,
         .height = 20, .locks = "L B", .tab = 4, .textSize = 11, .text = "Custom", .events = {Event::Action}},
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 4, .left = 552, .top = 236, .width = 75,
         .height = 100, .locks = "R B", .tab = 8, .textSize = 12, .text = "Text2"},
        {.kind = Kind::TextField, .name = "Text2X", .parent = box4, .left = 581, .top = 281, .width = 30, .height = 22,
         .locks = "R B", .tab = 0, .textSize = 11, .text = "0", .events = {Event::KeyDown, Event::LostFocus}},
        {.kind = Kind::TextField, .name = "Text2Y", .parent = box4, .left = 581, .top = 308, .width = 30, .height = 22,
         .locks = "R B", .tab = 1, .textSize = 11, .text = "0", .events = {Event::KeyDown, Event::LostFocus}},
        {.kind = Kind::Label, .name = "CustomBox2text1", .parent = box4, .left = 561, .top = 281, .width = 11,
         .height = 20, .locks = "R B", .tab = 2, .textSize = 12, .text = "X"},
        {.kind = Kind::Label, .name = "CustomBox2text2", .parent = box4, .left = 561, .top = 309, .width = 11,
         .height = 20, .locks = "R B", .tab = 3, .textSize = 12, .text = "Y"},
        {.kind = Kind::CheckBox, .name = "CustomBox2", .parent = box4, .left = 556, .top = 255, .width = 64,
         .height = 20, .locks = "R B", .tab = 4, .textSize = 11, .text = "Custom", .events = {Event::Action}},
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 3, .left = 11, .top = 337, .width = 75, .height = 108,
         .locks = "L B", .tab = 9, .textSize = 11, .text = "Canvas"},
        {.kind = Kind::TextField, .name = "CanvasX", .parent = box3, .left = 40, .top = 382, .width = 30,
         .height = 22, .locks = "L B", .tab = 0, .textSize = 11, .text = "0"},
        {.kind = Kind::Label, .name = "CustomCanvastext1", .parent = box3, .left = 20, .top = 383, .width = 11,
         .height = 20, .locks = "L B", .tab = 1, .textSize = 12, .text = "X"},
        {.kind = Kind::TextField, .name = "CanvasY", .parent = box3, .left = 40, .top = 410, .width = 30,
         .height = 22, .locks = "L B", .tab = 2, .textSize = 11, .text = "0"},
        {.kind = Kind::Label, .name = "CustomCanvastext2", .parent = box3, .left = 20, .top = 410, .width = 11,
         .height = 20, .locks = "L B", .tab = 3, .textSize = 12, .text = "Y"},
        {.kind = Kind::CheckBox, .name = "CustomCanvas", .parent = box3, .left = 17, .top = 358, .width = 64,
         .height = 20, .locks = "L B", .tab = 4, .textSize = 11, .text = "Custom", .visible = false,
         .events = {Event::Action}},
        {.kind = Kind::GroupBox, .name = "GroupBoxx", .index = 5, .left = 552, .top = 341, .width = 75,
         .height = 104, .locks = "R B", .tab = 10, .textSize = 11, .text = "Canvas"},
        {.kind = Kind::Rectangle, .name = "Rectangle3", .parent = box5, .left = 560, .top = 391, .width = 60,
         .height = 20, .locks = "R B", .tab = 0},
        {.kind = Kind::Label, .name = "StaticText15", .parent = box5, .left = 573, .top = 367, .width = 35,
         .height = 18, .locks = "R B", .tab = 1, .textSize = 12, .text = "Color"},
        {.kind = Kind::PushButton, .name = "CanvasColorButton", .parent = box5, .left = 560, .top = 417,
         .width = 60, .height = 18, .locks = "R B", .tab = 2, .textSize = 10, .text = "Change",
         .events = {Event::Action}},
        {.kind = Kind::RadioButton, .name = "RadioButton3", .left = 227, .top = 454, .width = 146, .height = 26,
         .locks = "L B", .tab = 11, .textSize = 12, .text = "Use Transparency", .helpTag = "Use the transparent mode",
         .events = {Event::Action}},
        {.kind = Kind::RadioButton, .name = "RadioButton4", .left = 100, .top = 452, .width = 117, .height = 28,
         .locks = "L B", .tab = 12, .textSize = 12, .text = "Use Brightness", .helpTag = "Use brightness mode",
         .checked = true, .events = {Event::Action}},
    });
    // Returned by value. The only caller shown is the static initializer below, so the list is
    // built once per run.
    return all;
}

} // namespace

// A document window that Return and Escape leave alone. It shows itself once its Open event has
// filled it (watermark::Event_Open), so nothing half-filled reaches the screen. Live resizing is
// the window system's business on Linux.
const FormDef& watermarkForm()
{
    // A function-local static: it is built on the first call to watermarkForm, and C++ initializes
    // it exactly once even if threads race. Every later call gets the same object. The minimum
    // size equals the starting 640 by 480, so the window can grow to 2000 on each side but never
    // shrinks below its laid-out size.
    static const FormDef form{
        .window = {.title = "WaterMark Configuration", .width = 640, .height = 480, .minWidth = 640,
                   .minHeight = 480, .maxWidth = 2000, .maxHeight = 2000, .frame = Frame::Document,
                   .placement = 0, .resizable = true, .visible = false},
        .controls = Controls()};
    // Returns a reference to the static, which stays valid for the rest of the program. All
    // callers share this one const FormDef and cannot change it.
    return form;
}
