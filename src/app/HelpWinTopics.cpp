// The texts of the help topics, in list order. Each is lines joined by carriage returns: the
// subject, an empty line, then plain prose about using Inkvane on a Linux desktop.
#include "app/HelpWin.h"
#include "app/MenuLinks.h"
#include "platform/files/Errors.h"

#include <initializer_list>

namespace
{

// Each element becomes one line of the topic, because the elements are joined with a carriage
// return between them. An empty element gives an empty line, so {"Subject", "", "Text"} yields
// "Subject\r\rText": the same subject, blank line, prose layout that kHowToSave spells out by
// hand. An empty list gives an empty string.
QString Lines(std::initializer_list<QString> lines)
{
    QStringList all(lines);
    return all.join(QLatin1Char('\r'));
}

// The support page and mail address are build settings, so this line is put together here.
QString NeedSupportLine()
{
    // QString::arg with two strings fills %1 and %2 in one pass, so a percent sign inside the page
    // address is not read again as a marker. The page goes in as the full text form of its URL.
    return QStringLiteral("Look for support items and the forum on the Tavrik Design website, %1. If you cannot "
                          "find an answer there, write to %2 or post a note in the forum.")
        .arg(Links::SupportPage().toString(), Links::SupportMail());
}

// Built once, when the program starts, and returned unchanged on every call. It writes the
// carriage returns out itself rather than going through Lines.
const QString kHowToSave = QStringLiteral(
    "How to Save\r\rTo save a watermark configuration, just click the save button. To make a new watermark "
    "configuration, click the new button. If you check the box for defaultwatermark, then it will save make "
    "configuration that is loaded when the program starts.\r\rYou can also save and load from the interactive "
    "window.");

} // namespace

// Maps a topic's position in the list, from 0 to 7, to its text. Every topic except case 5 is
// rebuilt on each call. A negative index, or one above 7, throws OutOfBoundsException rather than
// returning an empty text.
QString HelpTopicText(int index)
{
    switch (index) {
    // Here each element is one wrapped screen line. A sentence that runs over several elements,
    // such as the one about dragging onto the launcher, is therefore shown broken at those same
    // points.
    case 0: // "Steps to watermark"
        return Lines({
            "Steps required to watermark images",
            "",
            "1. Configure your watermark: click Configure in the main window, or Easy Setup for a quick start.",
            "2. Decide whether to use interactive mode: tick or clear the interactive mode box in the main window.",
            "3. Apply the watermark:",
            "\tA. to one image, which makes a new, marked image;",
            "    B. to a folder of images, which makes a new folder of marked images.",
            "",
            "You can also drag images and folders onto the main window, or onto",
            "the Inkvane icon of your desktop's launcher or file manager; they are",
            "marked with the current watermark.",
            "",
            "Every method works with JPEG images. Other types (PNG, TIFF, GIF)",
            "can be marked too, but the result is always a new JPEG image.",
            "",
            "Note: interactive mode previews the watermark on each image before it",
            "is applied; there you can move the watermark and turn the image.",
        });
    // Indented elements continue the bullet above them. Because every element is a separate line,
    // the two leading spaces are what line them up under the bullet's text.
    case 1: // "Configure WaterMark"
        return Lines({
            "To configure your watermark",
            "",
            "Click the Configure button in the main window to open the “configure” window.",
            "A watermark can have two text watermarks of one line each, an image and borders.",
            "",
            "Text options:",
            "- Size, font, bold, italic and underline.",
            "- Rotation, in degrees.",
            "- Transparent or brightness marks. The colour is used only with brightness;",
            "  with transparency, white text is blended into the picture.",
            "",
            "Position:",
            "- The base point (0,0) is the picture’s top left corner.",
            "- The preset positions (upper left, centre, lower right …) are worked out",
            "  again for every image, so that portrait and landscape images both work.",
            "- A custom position puts the watermark at the same offset on every picture.",
            "",
            "Image options:",
            "- Which image to use as the watermark: any picture file, such as a logo.",
            "- Where to put it: a preset position or a custom one.",
            "- Whether to scale it with the picture, tile it or invert its colours.",
            "",
            "Borders:",
            "- A border can be drawn along the top, bottom, left or right edge.",
            "- Each border has its own height, in pixels, and its own colour.",
            "- With transparency, black is fully transparent and white fully opaque.",
            "",
            "The preview in the configure window shows the watermark as you change it.",
            "The window has a tab for each part: Text 1, Text 2, Image 1, Image Borders,",
            "Frames, Nonvisual and Tips. Click Save to keep your changes, or Cancel to",
            "leave the watermark as it was.",
        });
    // Each paragraph is one element, so it comes out as one line with no break inside it. Only the
    // empty elements separate the paragraphs.
    case 2: // "Interactive Mode"
        return Lines({
            "Interactive mode",
            "",
            "Interactive mode lets you preview a watermark before it is applied. Switch it on with the Enable "
            "Interactive Mode check box in the main window.",
            "After you choose an image, the interactive window opens. Place the text and image marks with the position "
            "buttons, or move them a step at a time with the arrows. Turn the image in 90 degree steps with the "
            "buttons at the bottom of the window.",
            "When the image is larger than the window, use the scroll bars to see all of it; the watermark is still "
            "placed on the whole image.",
            "The Configure button in the interactive window opens the configure window, so you can change the "
            "watermark without leaving the image.",
            "Each position button has a shortcut key. Rest the mouse on a button to see its key.",
            "",
            "When the image looks right, click the mark button to write the new, marked image.",
        });
    // The trailing empty element leaves the text ending in a carriage return.
    case 3: // "Watermark Image"
        return Lines({
            "Watermark a single image",
            "",
            "Click the large button in the main window, then click Single Image in the window that follows and choose "
            "the image you want to mark (JPEG, PNG, TIFF or GIF).",
            "With interactive mode on, the image opens in the interactive window, where you can preview the watermark, "
            "move it, and then mark the image.",
            "Without interactive mode, Inkvane asks for the name and the folder of the new file and writes the marked "
            "image there as a JPEG file. Your original image is not changed.",
            "",
        });
    // Like case 3, this ends with an empty element, so the text finishes with a carriage return.
    case 4: // "Watermark folder"
        return Lines({
            "Watermark a folder of images",
            "",
            "Click the large button in the main window, then click Folder of Images",
            "in the window that follows and choose the folder you want to mark.",
            "With interactive mode on, each image of the folder is shown in turn in the interactive window,",
            "where you can preview and place the watermark before that image is marked.",
            "Without interactive mode, Inkvane asks for the new folder and marks all the images into it.",
            "",
            "The images in the original folder are never changed; the new folder gets the marked copies as JPEG files.",
            "",
        });
    // This is the one topic that is not built with Lines, so its line breaks are the literal "\r"
    // sequences inside the constant.
    case 5: // "How to Save"
        return kHowToSave;
    case 6: // "Check for updates"
        return Lines({
            "Check for updates",
            "",
            "Choose Check for Updates in the Help menu. Inkvane asks the Tavrik Design server whether a newer version "
            "is out. When there is one, click the download button to get it, or the go to website button to read the "
            "list of changes.",
            "Sometimes a beta version is offered. A beta gives you new features and fixes early, but it has not been "
            "tested as much as a release and may still have faults.",
            "Checking for updates needs an internet connection, and so does the download.",
            "If you see the message that Inkvane is unable to connect to the internet, connect first (check your "
            "network settings or your desktop's network menu), then close the update window and open it again.",
            "When you already have the newest version, Inkvane tells you that you are up to date.",
        });
    // Built on each call through NeedSupportLine rather than kept as a constant like kHowToSave.
    case 7: // "Need Support"
        return Lines({
            "Need more support",
            "",
            NeedSupportLine(),
        });
    // The topics are numbered 0 to 7, so any other index lands here.
    default:
        throw OutOfBoundsException();
    }
}
