// The editor's working pages: sliders tied to their number fields, the © button, the effect
// swatch, the colour pickers, the overlay picture, the border strips, the frame and its pictures,
// and the date check. Previews are counted where the count matters.
#include "EditorFixture.h"

#include "editor/watermark.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "platform/forms/FormWidgets.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

using Forms::Canvas;
using Forms::Rectangle;

namespace {

class EditorTabsTest : public test::EditorTest {
  protected:
    watermark& Open()
    {
        auto& editor = Forms::Instance<watermark>();
        editor.activateWindow();
        QApplication::setActiveWindow(&editor);
        return editor;
    }
    static void LoseFocusByTab(QWidget* widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &out);
    }
    // A picture file of that size in the test's folder.
    QString WritePicture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 200));
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString FrameImagesPath() const { return SupportPath() + "/Frame images"; }
};

TEST_F(EditorTabsTest, SlidersAndTheirFieldsFollowEachOther)
{
    auto& editor = Open();
    // Slider1 runs from 0 to 180 and its field shows the value less 90, so 0 reads "-90", 90 reads
    // "0" and 180 reads "90".
    auto* slider = editor.get<QSlider>("Slider1");
    auto* field = editor.get<QLineEdit>("RotationText");
    for (const auto& [value, text] : {std::pair{0, "-90"}, std::pair{90, "0"}, std::pair{180, "90"}}) {
        slider->setValue(value);
        EXPECT_EQ(field->text(), text);
    }

    // Typing into the field alone moves nothing. Only the Return key hands the text to the slider,
    // so "45" becomes 45 + 90 = 135, and exactly one preview is drawn.
    field->setText("45");
    int before = editor.previewsDrawn;
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(slider->value(), 135);
    EXPECT_EQ(field->text(), "45");
    EXPECT_EQ(editor.previewsDrawn, before + 1);

    // Keys other than Return, keypad Enter among them, move nothing.
    field->setText("10");
    // A fresh count is taken so that this check sees only the two key presses below.
    before = editor.previewsDrawn;
    QTest::keyClick(field, Qt::Key_Enter);
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(slider->value(), 135);
    EXPECT_EQ(editor.previewsDrawn, before);

    // Leaving the field by Tab also applies the text. 150 + 90 = 240 lies past the slider's top of
    // 180, so the slider stops at 180 and the field is rewritten to "90".
    field->setText("150");
    LoseFocusByTab(field);
    EXPECT_EQ(slider->value(), 180);
    EXPECT_EQ(field->text(), "90");

    // The level field is clamped the same way. 300 is over the top of 255, so both Slider3 and the
    // field end at 255.
    auto* level = editor.get<QLineEdit>("TransField");
    level->setText("300");
    LoseFocusByTab(level);
    EXPECT_EQ(editor.get<QSlider>("Slider3")->value(), 255);
    EXPECT_EQ(level->text(), "255");

    // Line 2 alike.
    editor.get<QLineEdit>("RotationText2")->setText("-30");
    QTest::keyClick(editor.get<QLineEdit>("RotationText2"), Qt::Key_Return);
    EXPECT_EQ(editor.get<QSlider>("Slider2")->value(), 60);
    editor.get<QSlider>("Slider4")->setValue(77);
    EXPECT_EQ(editor.get<QLineEdit>("TransField2")->text(), "77");
}

TEST_F(EditorTabsTest, CopyrightAppendsAndTheBevelEffectShowsItsSwatch)
{
    auto& editor = Open();
    // The cursor is put inside the text to show that the © is still added at the end: "ab" plus
    // two clicks gives "ab©©".
    auto* text = editor.get<QLineEdit>("WaterField");
    text->setText("ab");
    text->setCursorPosition(1);
    editor.get<Forms::BevelButton>("CopyrightButton1")->click();
    editor.get<Forms::BevelButton>("CopyrightButton1")->click();
    EXPECT_EQ(text->text(), "ab\u00A9\u00A9");
    // BevelButton1 fills the second line's field, which starts empty here, so one click leaves
    // just "©".
    editor.get<Forms::BevelButton>("BevelButton1")->click();
    EXPECT_EQ(editor.get<QLineEdit>("WaterField2")->text(), "\u00A9");

    auto* effect = editor.get<QComboBox>("w1specialPop");
    // The swatch is hidden after loading. It is expected to show only while row 2 of the effect
    // list is chosen. Rows 3 and 1 hide it again, and going back to 2 shows it once more.
    auto* swatch = editor.get<Rectangle>("RectangleBevel1");
    EXPECT_TRUE(swatch->isHidden());
    for (const auto& [row, shown] :
         {std::pair{2, true}, std::pair{3, false}, std::pair{1, false}, std::pair{2, true}}) {
        effect->setCurrentIndex(row);
        EXPECT_EQ(!swatch->isHidden(), shown) << row;
    }
}

TEST_F(EditorTabsTest, ACancelledPickerKeepsTheSwatchOnEveryPage)
{
    auto& editor = Open();
    struct Pick {
        const char* swatch;
        std::function<void()> open;
    };
    // Each entry opens a picker either through its button or by clicking the swatch itself. The
    // lambdas capture the editor by reference, so they are valid only while this test runs.
    auto click = [&](const char* button) { return [&editor, button] { editor.get<QPushButton>(button)->click(); }; };
    // A swatch is clicked where the user sees it: on its page, the bevel swatches with "Bevel" chosen.
    auto clickSwatch = [&](const char* swatch, int page) {
        return [&editor, swatch, page] {
            // The page is switched first so the swatch sits on the visible page when it is
            // clicked. Pages 0, 1 and 4 are the ones the picks below use.
            editor.get<Forms::TabPanel>("TabPanel1")->SetValue(page);
            QTest::mouseClick(editor.get<Rectangle>(swatch), Qt::LeftButton);
        };
    };
    // Bevel is chosen on both lines and the frame and both strips are switched on. This way every
    // swatch and button in the table below is in the state a user would click.
    editor.get<QComboBox>("w1specialPop")->setCurrentIndex(2);
    editor.get<QComboBox>("w2specialPop")->setCurrentIndex(2);
    editor.get<QCheckBox>("ShowFrameBox")->setChecked(true);
    editor.get<QCheckBox>("BorderTopBox")->setChecked(true);
    editor.get<QCheckBox>("BorderBottomBox")->setChecked(true);
    const Pick picks[] = {
        {"Rectangle1", click("ColorButton")},
        {"Rectangle1", clickSwatch("Rectangle1", 0)},
        {"Rectangle2", click("ColorButton2")},
        {"RectangleBevel1", clickSwatch("RectangleBevel1", 0)},
        {"RectangleBevel2", clickSwatch("RectangleBevel2", 1)},
        {"BorderTopColorBox", click("BorderTopColorBoxbutton")},
        {"BorderBottomColorBox", click("BorderBottomColorBoxbutton")},
        {"borderRect", click("BorderColorButton")},
        {"borderRect", clickSwatch("borderRect", 4)},
        {"MatteFillRect", click("MatteColorButton1")},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.swatch);
        auto* swatch = editor.get<Rectangle>(p.swatch);
        // A known fill is set so the test can tell a kept colour from a new one.
        swatch->SetFillColor(0x123456);
        // Each pick answers twice: first a cancel, then green. QColor(0, 200, 0) packs to
        // 0x00C800, which the second check expects.
        m_dialogs->colorAnswers = {std::nullopt, QColor(0, 200, 0)};
        const size_t asked = m_dialogs->colorStarts.size();
        p.open();
        // Each opening must start the picker exactly once, even when the answer is a cancel.
        EXPECT_EQ(m_dialogs->colorStarts.size(), asked + 1);
        EXPECT_EQ(swatch->FillColor(), 0x123456u);
        p.open();
        EXPECT_EQ(swatch->FillColor(), 0x00C800u);
    }
    // The strips' picker starts on its own colour, the others on the swatch's.
    EXPECT_EQ(m_dialogs->colorStarts[0], QColor(0x12, 0x34, 0x56));
    // Each pick opens the picker twice, so index 10 is the first opening of the sixth entry, the
    // top strip's button. Its starting colour is checked against fixed components rather than the
    // swatch's 0x123456.
    const QColor strip = m_dialogs->colorStarts[10];
    EXPECT_NEAR(strip.red(), 166, 1);
    EXPECT_NEAR(strip.green(), 26, 1);
    EXPECT_NEAR(strip.blue(), 102, 1);
    // No message box may appear for a cancelled or accepted pick.
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(EditorTabsTest, TheOverlayPictureShowsAsAThumbnailAndAFileNoReaderOpensChangesNothing)
{
    auto& editor = Open();
    auto* thumbnail = editor.get<Canvas>("Canvas2");
    auto* path = editor.get<QLineEdit>("wiPathText");
    struct Case {
        QString name;
        QSize size, thumb;
    };
    // The thumbnail keeps the picture's shape with its longer side at 120. 1200×800 gives 120×80,
    // and 800×1200 gives 80×120. The full picture is kept at its own size.
    for (const Case& c : {Case{"wide.png", {1200, 800}, {120, 80}}, Case{"tall.png", {800, 1200}, {80, 120}}}) {
        const QString file = WritePicture(c.name, c.size.width(), c.size.height());
        m_dialogs->fileAnswers = {file};
        editor.get<QPushButton>("imgSelectButton")->click();
        ASSERT_TRUE(thumbnail->Backdrop());
        EXPECT_EQ(thumbnail->Backdrop()->Image().size(), c.thumb);
        EXPECT_EQ(editor.iWipicture->Image().size(), c.size);
        EXPECT_EQ(path->text(), file);
    }

    // The file has an image extension but holds plain text, so no image reader can decode it.
    const QString broken = m_dir.filePath("broken.jpg");
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a picture");
    out.close();
    // The shared pointers are kept so the test can check that the failed load left the very same
    // objects in place, not just equal ones.
    const PicturePtr kept = editor.iWipicture;
    const PicturePtr keptThumb = thumbnail->Backdrop();
    m_dialogs->fileAnswers = {broken};
    editor.get<QPushButton>("imgSelectButton")->click();
    EXPECT_EQ(m_messages.Messages(), QStringList{"unable to open picture"});
    EXPECT_EQ(editor.iWipicture, kept);
    EXPECT_EQ(thumbnail->Backdrop(), keptThumb);
    // The path field still names the last good picture.
    EXPECT_TRUE(path->text().endsWith("tall.png"));

    // The brightness slider reaches the preview and its label only.
    editor.get<QSlider>("ImgTranSlider")->setValue(200);
    EXPECT_EQ(editor.get<QLabel>("Label1")->text(), "200");

    // A custom corner.
    editor.get<QCheckBox>("CustomBox3")->setChecked(true);
    editor.get<QLineEdit>("Text3X")->setText("30");
    editor.get<QLineEdit>("Text3Y")->setText("40");
    // The custom corner values are read on redraw. The fields keep the typed numbers, and PicX3
    // and PicY3 take them at once.
    editor.updatecanvas();
    EXPECT_EQ(editor.get<QLineEdit>("Text3X")->text(), "30");
    EXPECT_EQ(editor.get<QLineEdit>("Text3Y")->text(), "40");
    EXPECT_EQ(WaterVars::PicX3, 30);
    EXPECT_EQ(WaterVars::PicY3, 40);

    // PushButton5 removes the overlay picture, so both the thumbnail and the held picture are
    // emptied. Saving then writes an empty path and no picture into the globals.
    editor.get<QPushButton>("PushButton5")->click();
    EXPECT_FALSE(thumbnail->Backdrop());
    EXPECT_FALSE(editor.iWipicture);
    editor.get<QPushButton>("SaveButton1")->click();
    EXPECT_TRUE(WaterVars::WiPath.isEmpty());
    EXPECT_FALSE(WaterVars::WIpicture);

    // The editor is opened again to see what the saved settings load back. The label is expected
    // to hold "12", not the slider's 0.
    auto& again = Open();
    EXPECT_EQ(again.get<QSlider>("ImgTranSlider")->value(), 0);
    EXPECT_EQ(again.get<QLabel>("Label1")->text(), "12");
}

TEST_F(EditorTabsTest, StripsSwitchTheirRowAndDrawAtTheTypedThickness)
{
    auto& editor = Open();
    // These are the six controls of the top strip's row. All of them are expected to follow the
    // BorderTopBox check, and the other strips' rows stay off.
    const char* topRow[] = {"BorderTopBoxtext1", "BorderTopBoxtext2",       "BorderTopBoxtext3",
                            "BorderTopColorBox", "BorderTopColorBoxbutton", "BorderTopHeighttext"};
    // The load leaves the strips off, and their rows follow.
    for (const char* name : topRow)
        EXPECT_FALSE(editor.control(name).widget()->isEnabled()) << name;
    editor.get<QCheckBox>("BorderTopBox")->setChecked(true);
    for (const char* name : topRow)
        EXPECT_TRUE(editor.control(name).widget()->isEnabled()) << name;
    editor.get<QCheckBox>("BorderTopBox")->setChecked(false);
    for (const char* name : topRow)
        EXPECT_FALSE(editor.control(name).widget()->isEnabled()) << name;
    EXPECT_FALSE(editor.get<QLineEdit>("BorderLeftHeighttext")->isEnabled());

    editor.get<Rectangle>("BorderLeftColorBox")->SetFillColor(0xFF0000);
    editor.get<QCheckBox>("BorderLeftBox")->setChecked(true);
    auto* field = editor.get<QLineEdit>("BorderLeftHeighttext");
    // The field is emptied so each key press below builds the thickness digit by digit: "2", then
    // "25".
    field->clear();
    const int before = editor.previewsDrawn;
    // Each key press redraws the preview at once. At thickness 2, column 1 is red and column 3 is
    // not. At thickness 25, column 24 is red and column 26 is not. Two keys mean two previews.
    QTest::keyClick(field, Qt::Key_2);
    ASSERT_TRUE(editor.TempPic);
    EXPECT_EQ(test::PixelAt(*editor.TempPic, 1, 100), 0xFF0000u);
    EXPECT_NE(test::PixelAt(*editor.TempPic, 3, 100), 0xFF0000u);
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(test::PixelAt(*editor.TempPic, 24, 100), 0xFF0000u);
    EXPECT_NE(test::PixelAt(*editor.TempPic, 26, 100), 0xFF0000u);
    EXPECT_EQ(editor.previewsDrawn, before + 2);
}

TEST_F(EditorTabsTest, TheFramePageWritesAtOnceAndListsItsPictures)
{
    // The folder holds one real picture and two files that are not pictures. The list is expected
    // to show "None" first and then every file by name, the non-pictures included.
    ASSERT_TRUE(QDir().mkpath(FrameImagesPath()));
    QImage frame(60, 60, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    ASSERT_TRUE(frame.save(FrameImagesPath() + "/b.png", "PNG"));
    for (const char* name : {"NONE", "A.txt"}) {
        QFile f(FrameImagesPath() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto& editor = Open();
    auto* list = editor.get<QComboBox>("SingleImagePopup");
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    EXPECT_EQ(rows, (QStringList{"None", "A.txt", "b.png", "NONE"}));

    // Off after loading: the page is greyed out, all 17 controls.
    const char* frameControls[] = {"bTransSlider",       "borderRect",        "bWidthSlider1",
                                   "MatteWidthSlider11", "MatteFillRect",     "singleImageScaleRadio1",
                                   "frameGroupbox",      "singleImageButton", "SingleImagePopup",
                                   "BorderColorButton",  "MatteColorButton1"};
    auto greyed = [&](bool expected) {
        for (const char* name : frameControls)
            EXPECT_EQ(!editor.control(name).widget()->isEnabled(), expected) << name;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(!editor.get<QRadioButton>("FrameTypeRadio", i)->isEnabled(), expected);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!editor.get<QLabel>("framestatic", i)->isEnabled(), expected);
    };
    greyed(true);
    // Ticking the box both enables the page and sets ShowFrame straight away, before any Save.
    editor.get<QCheckBox>("ShowFrameBox")->setChecked(true);
    greyed(false);
    EXPECT_TRUE(WaterVars::ShowFrame);

    // The width slider writes Frame_border_width at once, and this survives the Cancel at the end
    // of the test.
    editor.get<QSlider>("bWidthSlider1")->setValue(40);
    EXPECT_EQ(editor.get<QLabel>("bWidthSliderText")->text(), "40");
    EXPECT_EQ(FrameVars::Frame_border_width, 40);

    // A picture row takes the frame picture and chooses "Image Frame"; a row named none clears it.
    QDir(FrameImagesPath()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(FrameImagesPath()));
    ASSERT_TRUE(frame.save(FrameImagesPath() + "/b.png", "PNG"));
    // The folder is deleted before the row is chosen. Choosing a row is expected to make the
    // folder again.
    QDir(FrameImagesPath()).removeRecursively();
    // Row 2 is b.png. It sets the frame picture path, checks "Image Frame" (radio 1) and sets
    // Frame_Type to 1.
    list->setCurrentIndex(2);
    EXPECT_TRUE(QFileInfo(FrameImagesPath()).isDir()); // made again by the row change
    EXPECT_TRUE(editor.get<QRadioButton>("FrameTypeRadio", 1)->isChecked());
    ASSERT_TRUE(FrameVars::Single_image_frame_path);
    EXPECT_TRUE(FrameVars::Single_image_frame_path->AbsolutePath().endsWith("/b.png"));
    EXPECT_EQ(FrameVars::Frame_Type, 1);
    FrameVars::Single_image_frame = test::SolidPicture(5, 5, 0);
    list->setCurrentIndex(3);
    EXPECT_FALSE(FrameVars::Single_image_frame);
    EXPECT_FALSE(FrameVars::Single_image_frame_path);
    FrameVars::Single_image_frame = test::SolidPicture(5, 5, 0);
    // Row 0, "None", clears the picture but leaves the frame type radio as it was.
    list->setCurrentIndex(0);
    EXPECT_FALSE(FrameVars::Single_image_frame);
    EXPECT_TRUE(editor.get<QRadioButton>("FrameTypeRadio", 1)->isChecked());

    editor.get<QCheckBox>("ShowFrameBox")->setChecked(false);
    EXPECT_FALSE(WaterVars::ShowFrame);
    editor.get<QPushButton>("CancelButton1")->click();
    EXPECT_EQ(FrameVars::Frame_border_width, 40);
}

TEST_F(EditorTabsTest, TheFramePicturesListSaysSoWhenItCannotBeRead)
{
    // Without a store folder the picture list cannot be filled. The load is expected to report
    // this in a message box and not fail silently.
    Prefs::appStoreFolder = nullptr;
    Open();
    EXPECT_TRUE(m_messages.Messages().contains("error in BorduroWin.SingleImagePopup"));
}

TEST_F(EditorTabsTest, ADateStaysAsTypedAndAnUnreadableOneKeepsTheFocus)
{
    auto& editor = Open();
    editor.get<Forms::TabPanel>("TabPanel1")->SetValue(5);
    auto* created = editor.get<QLineEdit>("fNonvisual_created");
    auto* modified = editor.get<QLineEdit>("fNonvisual_modified");
    created->setFocus(Qt::OtherFocusReason);
    // The date in its own form passes unchanged and raises no message.
    created->setText("2026-03-07 14:05:09");
    QTest::keyClick(created, Qt::Key_Tab);
    EXPECT_EQ(created->text(), "2026-03-07 14:05:09");
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    created->setFocus(Qt::OtherFocusReason);
    // A date in another form is refused with a message. The focus stays in the field, and the text
    // is not cleared, so the user can correct it.
    created->setText("31/12/2025");
    QTest::keyClick(created, Qt::Key_Tab);
    EXPECT_EQ(m_messages.Messages(), QStringList{"The created date needs to be a correct date. Please try again using "
                                                 "the calendar"});
    EXPECT_TRUE(created->hasFocus());
    EXPECT_EQ(created->text(), "31/12/2025");

    // Both unreadable: one box for each move, and Cancel still closes.
    m_messages.Clear();
    // With both dates unreadable, a single Tab from the created field must show only one message.
    // Clicking Cancel then closes the editor without asking again.
    modified->setText("never");
    QTest::keyClick(created, Qt::Key_Tab);
    EXPECT_EQ(m_messages.Messages().size(), 1);
    QTest::mouseClick(editor.get<QPushButton>("CancelButton1"), Qt::LeftButton);
    EXPECT_TRUE(editor.IsClosed());
    EXPECT_EQ(m_messages.Messages().size(), 1);
}

TEST_F(EditorTabsTest, CancelLeavesTheSettingsOfTheEditingPages)
{
    // The globals are set before opening so the editor loads them. Every page is then changed, and
    // Cancel must leave all of them as they were, including the overlay picture chosen through the
    // dialog.
    WaterVars::W1Text = "one";
    WaterVars::W2Rotation = 10;
    WaterVars::WiPath.clear();
    WaterVars::BorderTopHeight = 3;
    WaterVars::nonvisual_comment = "kept";
    auto& editor = Open();
    editor.get<QLineEdit>("WaterField")->setText("changed");
    editor.get<QSlider>("Slider2")->setValue(20);
    m_dialogs->fileAnswers = {WritePicture("logo.png", 100, 50)};
    editor.get<QPushButton>("imgSelectButton")->click();
    editor.get<QLineEdit>("BorderTopHeighttext")->setText("44");
    editor.get<QTextEdit>("fNonvisual_comments")->setPlainText("changed");
    editor.get<QPushButton>("CancelButton1")->click();
    EXPECT_EQ(WaterVars::W1Text, "one");
    EXPECT_EQ(WaterVars::W2Rotation, 10);
    EXPECT_TRUE(WaterVars::WiPath.isEmpty());
    EXPECT_FALSE(WaterVars::WIpicture);
    EXPECT_EQ(WaterVars::BorderTopHeight, 3);
    EXPECT_EQ(WaterVars::nonvisual_comment, "kept");
}

TEST_F(EditorTabsTest, TheFontListsHoldTheInstalledFontsAndTheSetupsFontIsChosenByName)
{
    WaterVars::W1FontName = "DejaVu Sans";
    WaterVars::W1Font = 0;
    auto& editor = Open();
    auto* fonts = editor.get<QComboBox>("FontsPop");
    EXPECT_GT(fonts->count(), 1);
    EXPECT_EQ(fonts->count(), editor.get<QComboBox>("FontsPop2")->count());
    // The named font may not be installed on every machine, so the choice is checked only when the
    // list has it. Likewise the name is checked after Save only if a font number was set.
    if (fonts->findText("DejaVu Sans") >= 0) {
        EXPECT_EQ(fonts->currentText(), "DejaVu Sans");
    }
    editor.get<QPushButton>("SaveButton1")->click();
    if (WaterVars::W1Font != 0) {
        EXPECT_EQ(WaterVars::W1FontName, "DejaVu Sans");
    }
}

} // namespace
