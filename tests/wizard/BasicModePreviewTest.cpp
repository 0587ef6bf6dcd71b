// The preview: one render of the controls on all four pages, the settings put back after every
// render, tokens filled from the options' sample picture, and the warning line.
#include "WizardFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "platform/forms/FormWidgets.h"
#include "settings/Prefs.h"

#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <tuple>

namespace {

using test::WizardTest;

// Compared after masking with 0xFFFFFF, so a pixel's alpha byte plays no part.
constexpr uint32_t kBackground = 0x996633;

// All four preview canvases share one picture, so the first canvas stands for them all.
PicturePtr Preview(BasicModeWindow& window)
{
    return window.get<Forms::Canvas>("PreviewCanvas", 0)->Backdrop();
}

// The 55 values a preview must leave as it found them.
auto Snapshot()
{
    using namespace WaterVars;
    // Compared as one tuple with ==. witile is not part of it and is checked on its own.
    return std::make_tuple(W1Text, W1Size, W1Font, W1FontName, W1Bold, W1Underline, W1Italic, W1Color, W1Position,
                           W1Rotation, W1Transparency, W1PicX, W1PicY, W1Custom, W1Type, W1Scale, W1ScalePop, w1Shadow,
                           W1Bevel, W1Emboss, w1BevelColor, W2Text, W2Size, W2Font, W2FontName, W2Bold, W2Underline,
                           W2Italic, W2Color, W2Position, W2Rotation, W2Transparency, W2PicX, W2PicY, W2Custom, W2Scale,
                           W2ScalePop, w2Shadow, w2bevel, w2emboss, w2bevelcolor, PicX, PicY, PicX2, PicY2, WICustom,
                           WIPicX, WIPicY, WiPath, WIpicture, WITransparency, WIposition, WiScale, WiScalePop,
                           wiInvert);
}

// A setup unlike anything the wizard's controls would write.
void SetDistinctSetup(const QString& overlayPath)
{
    using namespace WaterVars;
    W1Text = "Setup one";
    W1Size = 33;
    W1FontName = "DejaVu Serif";
    W1Rotation = 15;
    W1PicX = "10";
    W1PicY = "12";
    w1Shadow = true;
    w1BevelColor = 0x010101;
    W2Text = "Setup two";
    W2Size = 19;
    W2Rotation = -20;
    W2Custom = true;
    W2PicX = "30";
    W2PicY = "40";
    PicX = 1;
    PicY = 2;
    PicX2 = 3;
    PicY2 = 4;
    // The failure test passes QString() here, which leaves WIpicture set with no path behind it.
    WiPath = overlayPath;
    WIpicture = test::SolidPicture(50, 40, qRgb(0, 0, 255));
    WITransparency = 7;
    wiInvert = true;
    // Outside the snapshot; the cancel test checks it separately.
    witile = true;
}

TEST_F(WizardTest, ThePreviewIsOnePictureOfTheCanvasSizeOnAllFourPages)
{
    // With the first line also empty at opening, the preview has no text to draw.
    WaterVars::W2Text = "";
    BasicModeWindow& window = Open();
    const PicturePtr shown = Preview(window);
    ASSERT_TRUE(shown);
    // The picture has PreviewCanvas's own size from the form, 249 by 252.
    EXPECT_EQ(QSize(shown->Width(), shown->Height()), QSize(249, 252));
    for (int index = 1; index < 4; ++index)
        EXPECT_EQ(window.get<Forms::Canvas>("PreviewCanvas", index)->Backdrop(), shown) << index;
    // Nothing to draw: the background colour everywhere.
    for (const QPoint p : {QPoint(0, 0), QPoint(124, 126), QPoint(248, 251)})
        EXPECT_EQ(test::PixelAt(*shown, p.x(), p.y()), kBackground);

    // Text changes the picture; each render is a new picture on all four canvases again.
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Watermark");
    const PicturePtr withText = Preview(window);
    // A render makes a new picture object, so pointer inequality shows that a render happened.
    EXPECT_NE(withText, shown);
    EXPECT_EQ(window.get<Forms::Canvas>("PreviewCanvas", 3)->Backdrop(), withText);
    // A valid box means at least one pixel differs from the background.
    EXPECT_TRUE(test::BoundingBox(withText->Image(), [](QRgb c) { return (c & 0xFFFFFF) != kBackground; }).isValid());
}

TEST_F(WizardTest, WithTheFrameOnThePreviewGrowsByFrameAndMatte)
{
    WaterVars::ShowFrame = true;
    FrameVars::Frame_border_width = 3;
    FrameVars::Matte_width = 6;
    BasicModeWindow& window = Open();
    const PicturePtr shown = Preview(window);
    ASSERT_TRUE(shown);
    // Frame and matte are added on every side: 2 × (3 + 6) = 18 in each direction.
    EXPECT_EQ(QSize(shown->Width(), shown->Height()), QSize(249 + 18, 252 + 18));
}

TEST_F(WizardTest, TokensStayAsTypedWithoutASampleAndAreFilledWithOne)
{
    const QString sample = WritePicture("sample.png", 64, 48);
    BasicModeWindow& window = Open();
    auto* line = window.get<QLineEdit>("WaterField");
    auto render = [&](const QString& text) {
        Forms::SetText(line, text);
        window.updatecanvas(); // also when the text is the one shown already
        // copy() takes the pixels out, so later renders cannot change them.
        return Preview(window)->Image().copy();
    };
    const QImage token = render("<!--ZippetFileName-->");
    const QImage literal = render("<!--ZippetFileName-->");
    const QImage name = render("sample.png");
    // The same text rendered twice gives equal pictures, the baseline for the comparisons that
    // follow.
    EXPECT_TRUE(test::ImagesMatch(literal, token));
    // Without a sample, the token is drawn as typed, not as a file name.
    EXPECT_FALSE(test::ImagesMatch(name, token));

    // A sample path whose file is missing counts as none.
    Prefs::defaultImagePath = m_dir.path() + "/missing.png";
    // With the path pointing at a missing file, the token is still drawn as typed.
    EXPECT_TRUE(test::ImagesMatch(token, render("<!--ZippetFileName-->")));

    Prefs::defaultImagePath = sample;
    // With a sample, the token draws as the sample's file name without its folder.
    EXPECT_TRUE(test::ImagesMatch(name, render("<!--ZippetFileName-->")));
    // Rendering does not leave the typed text in the setup.
    EXPECT_EQ(WaterVars::W1Text, "");
}

TEST_F(WizardTest, TheOverlayIsTheOneChosenHereAtItsGridPlace)
{
    const QString setupOverlay = WritePicture("setup.png", 40, 30, qRgb(0, 0, 255));
    WaterVars::WiPath = setupOverlay;
    WaterVars::WIpicture = test::SolidPicture(40, 30, qRgb(0, 0, 255));
    // Clears the second text line so it cannot add to the picture.
    WaterVars::W2Text = "";
    BasicModeWindow& window = Open();
    auto blue = [&] {
        // The smallest rectangle holding every pure blue pixel; invalid when there is none.
        return test::BoundingBox(Preview(window)->Image(), [](QRgb c) { return (c & 0xFFFFFF) == 0x0000FF; });
    };
    // The setup's picture is not shown until one is chosen here.
    EXPECT_FALSE(blue().isValid());

    m_dialogs->fileAnswers.push_back(WritePicture("chosen.png", 40, 30, qRgb(0, 0, 255)));
    Press(window, "SelectImageButton");
    const QRect upperLeft = blue();
    ASSERT_TRUE(upperLeft.isValid());
    // Upper Left, the list's opening row, puts the overlay's centre left of and above the
    // preview's middle, about 124,126 in 249 by 252.
    EXPECT_LT(upperLeft.center().x(), 124);
    EXPECT_LT(upperLeft.center().y(), 126);

    // Row 8 is "Lower Right" in the grid list.
    Choose(window.get<QComboBox>("ImgPosPop"), 8);
    const QRect lowerRight = blue();
    ASSERT_TRUE(lowerRight.isValid());
    EXPECT_GT(lowerRight.center().x(), 124);
    EXPECT_GT(lowerRight.center().y(), 126);
    // Moving the overlay does not change its size.
    EXPECT_EQ(lowerRight.size(), upperLeft.size());
}

TEST_F(WizardTest, PreviewsThenCancelLeaveTheSettingsAsTheyWere)
{
    SetDistinctSetup(WritePicture("setup.png", 50, 40));
    BasicModeWindow& window = Open();
    // Taken after Open, so it holds the setup as the wizard found it.
    const auto opened = Snapshot();
    const PicturePtr setupPicture = WaterVars::WIpicture;

    m_dialogs->fileAnswers.push_back(WritePicture("chosen.png", 30, 30, qRgb(255, 0, 0)));
    Press(window, "SelectImageButton");
    auto* slider = window.get<QSlider>("Slider3");
    // Twenty rounds of text, level, position and overlay level changes, any of which can trigger a
    // render.
    for (int i = 0; i < 20; ++i) {
        Forms::SetText(window.get<QLineEdit>("WaterField"), "Preview " + QString::number(i));
        slider->setValue(i * 10);
        Choose(window.get<QComboBox>("PopupMenu1"), i % 9);
        window.get<QSlider>("ImgTranSlider")->setValue(i);
    }
    window.get<QRadioButton>("RadioButton3")->click();
    // Rendering never swaps the setup's own picture for the one chosen here.
    EXPECT_EQ(WaterVars::WIpicture, setupPicture);
    Press(window, "CancelButton");
    DeleteClosedWindows();

    // The overlay's anchor is the preview's; everything else is as the wizard found it.
    EXPECT_TRUE(Snapshot() == opened);
    EXPECT_EQ(WaterVars::WIpicture, setupPicture);
    EXPECT_TRUE(WaterVars::witile);
    // None of the renders reported an error.
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("; ").toStdString();
}

TEST_F(WizardTest, AFailureAfterTheControlsWereWrittenStillPutsTheSettingsBack)
{
    SetDistinctSetup(QString());
    BasicModeWindow& window = Open();
    const auto opened = Snapshot();
    const PicturePtr setupPicture = WaterVars::WIpicture;
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Typed");
    // The last good preview, which the failed render must leave in place.
    const PicturePtr before = Preview(window);

    // A canvas of no size cannot be rendered for.
    window.get<Forms::Canvas>("PreviewCanvas", 0)->resize(0, 0);
    Forms::SetText(window.get<QLineEdit>("WaterField"), "Typed again");
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in watermark updatecanvas"});
    // The controls had already been written into the settings before the failure, yet all of them
    // are put back.
    EXPECT_TRUE(Snapshot() == opened);
    EXPECT_EQ(WaterVars::WIpicture, setupPicture);
    // The canvases keep the last good picture.
    EXPECT_EQ(Preview(window), before);
}

// Rules the cases show: a warning comes only in transparency mode and only above 250 (251 warns,
// 250 does not). A line of spaces counts as no text. When both lines qualify, the Text 2 message
// wins.
TEST_F(WizardTest, TheWarningLineTellsOfAFullyTransparentLine)
{
    // transparency picks RadioButton3 over RadioButton4, and the levels go to TransField and
    // TransField2. A warning of a single space means no warning.
    const struct {
        bool transparency;
        const char* level1;
        const char* text1;
        const char* level2;
        const char* text2;
        const char* warning;
    } cases[] = {
        {true, "251", "A", "0", "B", "Text 1 is fully transparent, decrease transparency"},
        {true, "250", "A", "0", "B", " "},
        {false, "251", "A", "0", "B", " "},
        {true, "251", "   ", "0", "B", " "},
        {true, "0", "A", "255", "B", "Text 2 is fully transparent, decrease transparency"},
        {true, "251", "A", "251", "B", "Text 2 is fully transparent, decrease transparency"},
        {true, "251", "A", "251", "", "Text 1 is fully transparent, decrease transparency"},
    };
    // One window serves all cases; each case sets every input again.
    BasicModeWindow& window = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.transparency ? "transparency " : "brightness ") + c.level1 + " '" + c.text1 + "' " +
                     c.level2 + " '" + c.text2 + "'");
        // Sets the mode before the text changes below trigger the redraw.
        window.get<QRadioButton>(c.transparency ? "RadioButton3" : "RadioButton4")->setChecked(true);
        Forms::SetText(window.get<QLineEdit>("TransField"), c.level1);
        Forms::SetText(window.get<QLineEdit>("TransField2"), c.level2);
        Forms::SetText(window.get<QLineEdit>("WaterField2"), c.text2);
        // Writing a different text first makes the next SetText a real change, so the redraw
        // happens even when text1 equals the previous case's.
        Forms::SetText(window.get<QLineEdit>("WaterField"), QString(c.text1) + "x");
        Forms::SetText(window.get<QLineEdit>("WaterField"), c.text1); // the last change redraws with all of them
        EXPECT_EQ(Forms::Text(window.get<QLabel>("msgField")), c.warning);
    }
}

} // namespace
