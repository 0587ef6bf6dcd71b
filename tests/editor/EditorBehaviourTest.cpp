// The editor's behaviour: filling the controls from the settings and writing them back, the live
// preview that borrows the settings for one render, the position fields, the canvas colour, the
// drawing mode, the close key and the saved-setup bar.
#include "EditorFixture.h"

#include "engine/AppValues.h"
#include "app/WindowLinks.h"
#include "batch/FlowHooks.h"
#include "editor/watermark.h"
#include "engine/FrameVars.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"
#include "platform/forms/FontRows.h"
#include "platform/forms/FormWidgets.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupSave.h"
#include "setupwindows/SavedSetupWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using Forms::Canvas;
using Forms::Rectangle;

namespace {

// A local fixture over the shared editor fixture. It opens the editor, closes any saved-setup
// windows a test leaves open, and writes and reads setup files.
class EditorTest : public test::EditorTest {
  protected:
    watermark& Open() { return Forms::Instance<watermark>(); }
    static void Click(QAbstractButton* button) { button->click(); }
    void TearDown() override
    {
        // The save and manage windows are closed before the shared tear-down, so neither outlives
        // the editor.
        if (auto* save = Forms::Existing<SavedSetupSave>())
            save->close();
        if (auto* win = Forms::Existing<SavedSetupWin>())
            win->close();
        test::EditorTest::TearDown();
    }
    // Writes a named setup whose first line reads `text`, leaving the current setup as it was.
    void WriteSetup(const QString& name, const QString& text)
    {
        // W1Text and App::WMfilePath are saved and restored around the write, so only the file on
        // disk changes.
        const QString before = WaterVars::W1Text;
        const QString beforePath = App::WMfilePath;
        WaterVars::W1Text = text;
        WaterVars::SavedSetupsSave(name);
        WaterVars::W1Text = before;
        App::WMfilePath = beforePath;
        WaterVars::SavedSetupList.clear();
    }
    // Returns the raw text between <W1Text> and </W1Text>, or "<missing>" if the file cannot be
    // opened and an empty string if it has no tag. The +8 skips the eight characters of <W1Text>:
    // with the tag at 10, the text starts at 18.
    static QString FirstLineOf(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        const QString all = QString::fromUtf8(file.readAll());
        const int at = all.indexOf("<W1Text>");
        return at < 0 ? QString() : all.mid(at + 8, all.indexOf("</W1Text>") - at - 8);
    }
    // Answers the "Save Watermark Setup" window once it shows: types the name and saves.
    static void SaveAsWhenAsked(const QString& name, QString* offered = nullptr)
    {
        // Queued, because the save window is modal and shows inside the click that opens it.
        QTimer::singleShot(0, [name, offered] {
            auto* save = Forms::Existing<SavedSetupSave>();
            ASSERT_TRUE(save);
            // A sheet of the editor: modal to it alone.
            EXPECT_EQ(save->windowModality(), Qt::WindowModal);
            auto* field = save->get<QLineEdit>("EditField1");
            // `offered` receives the name the field showed before it is replaced.
            if (offered)
                *offered = field->text();
            field->setText(name);
            save->get<QPushButton>("PushButton1")->click();
        });
    }
};

TEST_F(EditorTest, ANewEditorShowsTheCanvasAndTheSetupBar)
{
    auto& editor = Open();
    EXPECT_TRUE(editor.isVisible());
    // 400 x 200 is the canvas at the window's opening size, and the X and Y fields show the same
    // values.
    EXPECT_EQ(editor.get<Canvas>("Canvas1")->size(), QSize(400, 200));
    EXPECT_EQ(editor.get<QLineEdit>("CanvasX")->text(), "400");
    EXPECT_EQ(editor.get<QLineEdit>("CanvasY")->text(), "200");
    EXPECT_EQ(editor.get<Rectangle>("Rectangle3")->FillColor(), RGB(147, 147, 147));
    EXPECT_EQ(editor.get<QStackedWidget>("PagePanel1")->currentIndex(), 1);
    EXPECT_TRUE(editor.WindowDoneOpening);
    EXPECT_FALSE(editor.WindowOpening);
    ASSERT_TRUE(editor.TempPic);
    EXPECT_EQ(editor.TempPic->Image().size(), QSize(400, 200));

    // Enlarging the window grows the canvas, its size fields and the preview picture together:
    // 1000 x 700 gives 800 x 420.
    editor.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.get<Canvas>("Canvas1")->size(), QSize(800, 420));
    EXPECT_EQ(editor.get<QLineEdit>("CanvasX")->text(), "800");
    EXPECT_EQ(editor.get<QLineEdit>("CanvasY")->text(), "420");
    EXPECT_EQ(editor.TempPic->Image().size(), QSize(800, 420));

    // After BevelButton4 the canvas is back at 400 x 200.
    Click(editor.get<Forms::BevelButton>("BevelButton4"));
    EXPECT_EQ(editor.get<Canvas>("Canvas1")->size(), QSize(400, 200));
    EXPECT_EQ(editor.get<QLineEdit>("CanvasX")->text(), "400");
}

TEST_F(EditorTest, LoadingShowsEachSettingAndSavingWritesItBack)
{
    WaterVars::W1Rotation = -45;
    WaterVars::W2Rotation = 90;
    WaterVars::w1Shadow = true;
    WaterVars::W1Emboss = true;
    FrameVars::Frame_Type = 2;
    FrameVars::single_image_scaleup = false;
    WaterVars::W1SizeList = 40;
    WaterVars::W1Size = 17;
    WaterVars::W2SizeList = 11;
    // A picture held in memory with no path is dropped on opening, as the checks on WIpicture,
    // iWipicture and the backdrop show.
    WaterVars::WiPath.clear();
    WaterVars::WIpicture = test::SolidPicture(30, 20, 0x00FF00);
    auto& editor = Open();
    EXPECT_EQ(editor.get<QLineEdit>("RotationText")->text(), "-45");
    // A rotation of -45 shows as slider value 45, and 90 shows as 180.
    EXPECT_EQ(editor.get<QSlider>("Slider1")->value(), 45);
    EXPECT_EQ(editor.get<QSlider>("Slider2")->value(), 180);
    EXPECT_EQ(editor.get<QComboBox>("w1specialPop")->currentText(), "Emboss");
    EXPECT_TRUE(editor.get<QRadioButton>("FrameTypeRadio", 0)->isChecked());
    EXPECT_TRUE(editor.get<QRadioButton>("singleImageTileRadio1")->isChecked());
    // The stored row 40 is not selected, so the size list has no current row.
    EXPECT_EQ(editor.get<QComboBox>("SizePop")->currentIndex(), -1);
    EXPECT_FALSE(WaterVars::WIpicture);
    EXPECT_FALSE(editor.iWipicture);
    EXPECT_FALSE(editor.get<Canvas>("Canvas2")->Backdrop());

    // Text that is not a number is saved as rotation 0.
    editor.get<QLineEdit>("RotationText")->setText("abc");
    Click(editor.get<QPushButton>("SaveButton1"));
    EXPECT_TRUE(editor.IsClosed());
    EXPECT_EQ(WaterVars::W1Rotation, 0);
    EXPECT_EQ(WaterVars::W2Rotation, 90);
    // Only the Emboss shown in w1specialPop is saved, so shadow comes back false.
    EXPECT_FALSE(WaterVars::w1Shadow);
    EXPECT_TRUE(WaterVars::W1Emboss);
    // The frame type shown, "Simple Frame Color", is what the preview and the save take.
    EXPECT_EQ(FrameVars::Frame_Type, 0);
    EXPECT_FALSE(FrameVars::single_image_scaleup);
    // A size list without a choice keeps the setup's size.
    EXPECT_EQ(WaterVars::W1SizeList, 40);
    EXPECT_EQ(WaterVars::W1Size, 17);
    EXPECT_EQ(WaterVars::W2SizeList, 11);
    // W2Size comes back as 24 from W2SizeList 11, while W1 keeps 17 because its list had no
    // current row.
    EXPECT_EQ(WaterVars::W2Size, 24);
    EXPECT_TRUE(WaterVars::WMNotEmpty);
}

TEST_F(EditorTest, EmptyDatesBecomeNowAndStayAfterCancel)
{
    WaterVars::nonvisual_created.clear();
    WaterVars::nonvisual_modified = "2020-01-02 03:04:05";
    // The shown format has no milliseconds, so a start taken a second early keeps truncation from
    // failing the >= check.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto& editor = Open();
    const QString shown = editor.get<QLineEdit>("fNonvisual_created")->text();
    const QDateTime when = QDateTime::fromString(shown, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(when.isValid()) << shown.toStdString();
    EXPECT_GE(when, before);
    EXPECT_EQ(editor.get<QLineEdit>("fNonvisual_modified")->text(), "2020-01-02 03:04:05");
    Click(editor.get<QPushButton>("CancelButton1"));
    // Cancel does not undo the filled-in creation date.
    EXPECT_EQ(WaterVars::nonvisual_created, shown);
}

TEST_F(EditorTest, TransparencyModeHidesAndDisablesTheColourControls)
{
    // W1Type true opens in transparency mode, with RadioButton3 selected.
    WaterVars::W1Type = true;
    auto& editor = Open();
    EXPECT_TRUE(editor.get<QRadioButton>("RadioButton3")->isChecked());
    for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
        EXPECT_TRUE(editor.control(name).widget()->isHidden()) << name;
    // The two captions are only hidden; the rectangles and colour buttons are also disabled.
    for (const char* name : {"Rectangle1", "Rectangle2", "ColorButton", "ColorButton2"})
        EXPECT_FALSE(editor.control(name).widget()->isEnabled()) << name;
    EXPECT_EQ(editor.get<QLabel>("TransTextField")->text(), "Transparency : ");
    EXPECT_EQ(editor.get<QLabel>("TransText2Field")->text(), "Transparency : ");

    // Back to brightness: shown, enabled, captioned again.
    editor.get<QRadioButton>("RadioButton4")->click();
    for (const char* name : {"ColorText1", "Rectangle1", "ColorButton", "ColorText2", "Rectangle2", "ColorButton2"})
        EXPECT_FALSE(editor.control(name).widget()->isHidden()) << name;
    EXPECT_TRUE(editor.get<QPushButton>("ColorButton")->isEnabled());
    EXPECT_EQ(editor.get<QLabel>("TransTextField")->text(), "Brightness : ");
}

TEST_F(EditorTest, AModeButtonBeforeTheFirstFillingChangesOnlyTheSelection)
{
    auto& editor = Open();
    // While the window counts as still opening, a mode button changes only the radio selection and
    // leaves the captions and visibility alone.
    editor.WindowDoneOpening = false;
    editor.get<QRadioButton>("RadioButton3")->click();
    EXPECT_TRUE(editor.get<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_EQ(editor.get<QLabel>("TransTextField")->text(), "Brightness : ");
    EXPECT_TRUE(editor.get<QPushButton>("ColorButton")->isVisibleTo(&editor));
}

TEST_F(EditorTest, SaveStoresTheCurrentSetupOnlyWhileItIsTheDefaultSetup)
{
    struct Case {
        QString name;
        bool stored;
    };
    // With the default setup's name, Save writes the current setup's file; with Other.ikvss it
    // writes nothing.
    for (const Case& c : {Case{"defaultwatermark.ikvss", true}, Case{"Other.ikvss", false}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = SetupPath("Current");
        // Removed first, so its existence afterwards shows whether this Save wrote it.
        QFile::remove(path);
        App::WMName = c.name;
        App::WMfilePath = path;
        WaterVars::W1Text = "stored";
        auto& editor = Open();
        Click(editor.get<QPushButton>("SaveButton1"));
        // Closes the editor windows so the next pass opens a new editor.
        test::CloseEditorWindows();
        EXPECT_EQ(QFile::exists(path), c.stored);
        if (c.stored) {
            EXPECT_EQ(FirstLineOf(path), "stored");
        }
    }
}

TEST_F(EditorTest, APreviewPutsBackEveryBorrowedSettingAndKeepsTheFrame)
{
    WaterVars::W1Text = "<!--ZippetFileName--> kept";
    WaterVars::W1Size = 33;
    WaterVars::BorderTopHeight = 7;
    WaterVars::nonvisual_comment = "note";
    auto& editor = Open();
    editor.get<QLineEdit>("WaterField")->setText("typed");
    editor.get<QComboBox>("SizePop")->setCurrentIndex(3);
    editor.get<QLineEdit>("BorderTopHeighttext")->setText("99");
    editor.get<QSlider>("bWidthSlider1")->setValue(40);
    // The preview borrows the typed controls for one render and then restores the settings; the
    // frame border width is not restored and keeps the slider's 40.
    editor.updatecanvas();
    EXPECT_EQ(WaterVars::W1Text, "<!--ZippetFileName--> kept");
    EXPECT_EQ(WaterVars::W1Size, 33);
    EXPECT_EQ(WaterVars::BorderTopHeight, 7);
    EXPECT_EQ(WaterVars::nonvisual_comment, "note");
    EXPECT_EQ(FrameVars::Frame_border_width, 40);
    EXPECT_EQ(editor.get<QLabel>("bWidthSliderText")->text(), "40");

    // A preview that fails half-way puts them back as well, then says so.
    editor.get<Canvas>("Canvas1")->resize(0, 0);
    editor.updatecanvas();
    EXPECT_EQ(m_messages.Messages().value(0), "Error in watermark updatecanvas");
    EXPECT_EQ(WaterVars::W1Text, "<!--ZippetFileName--> kept");
    EXPECT_EQ(WaterVars::W1Size, 33);

    // Cancel keeps the border width that the preview set.
    Click(editor.get<QPushButton>("CancelButton1"));
    EXPECT_EQ(FrameVars::Frame_border_width, 40);
    EXPECT_EQ(WaterVars::W1Text, "<!--ZippetFileName--> kept");
}

TEST_F(EditorTest, WithTheFrameOnThePictureLeavesRoomForBorderAndMatte)
{
    struct Case {
        int border, matte;
        QSize result;
    };
    // The framed result is the inner picture plus twice border and matte; an inner side of 0 or
    // less gives the 10 x 10 picture.
    const Case cases[] = {{20, 30, {400, 200}}, {60, 45, {220, 220}}, {50, 50, {210, 210}}};
    auto& editor = Open();
    editor.get<QCheckBox>("ShowFrameBox")->setChecked(true);
    for (const Case& c : cases) {
        editor.get<QSlider>("bWidthSlider1")->setValue(c.border);
        editor.get<QSlider>("MatteWidthSlider11")->setValue(c.matte);
        editor.updatecanvas();
        ASSERT_TRUE(editor.TempPic);
        EXPECT_EQ(editor.TempPic->Image().size(), c.result) << c.border << " " << c.matte;
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("; ").toStdString();
}

TEST_F(EditorTest, WithTheFrameShownWhiteShowsWhiteWhereTheOutputHasIt)
{
    WaterVars::W1Text = "WHITE LINE";
    WaterVars::W1Color = 0xFFFFFF;
    WaterVars::W1Transparency = 255;
    auto& editor = Open();
    // A white canvas and a white line, the frame shown around them.
    m_dialogs->colorAnswers = {QColor(255, 255, 255)};
    Click(editor.get<QPushButton>("CanvasColorButton"));
    editor.get<QCheckBox>("ShowFrameBox")->setChecked(true);
    editor.get<QComboBox>("PopupMenu1")->setCurrentIndex(4);
    editor.updatecanvas();
    ASSERT_TRUE(editor.TempPic);
    const QImage output = editor.TempPic->Image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = editor.get<Canvas>("Canvas1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int white = 0;
    int notShownWhite = 0;
    // Only the area both images cover is compared; each pixel that is white in the output must
    // also be white on screen.
    for (int y = 0; y < std::min(output.height(), shown.height()); ++y) {
        for (int x = 0; x < std::min(output.width(), shown.width()); ++x) {
            // The top byte is masked off, so only the red, green and blue values count.
            if ((output.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                continue;
            ++white;
            if ((shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++notShownWhite;
        }
    }
    // More than 1000 white pixels shows that the comparison covered a real white area.
    EXPECT_GT(white, 1000);
    EXPECT_EQ(notShownWhite, 0);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("; ").toStdString();
}

TEST_F(EditorTest, ACustomPointIsUsedAndOtherwiseTheFieldsShowTheGridAnchor)
{
    WaterVars::W1Text = "Line one";
    auto& editor = Open();
    auto* x = editor.get<QLineEdit>("Text1X");
    // Before the custom box is ticked, the X field shows the grid anchor's x.
    const QString gridX = x->text();
    editor.get<QCheckBox>("CustomBox1")->setChecked(true);
    EXPECT_TRUE(x->isEnabled());
    x->setFocus();
    x->setText("120");
    // Return commits the typed value; 120 differs from the grid value, so the check shows it was
    // replaced.
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(x->text(), "120");
    EXPECT_NE(gridX, "120");

    editor.get<QCheckBox>("CustomBox1")->setChecked(false);
    EXPECT_FALSE(x->isEnabled());
    // After unticking and rendering, the grid anchor's x is shown again.
    editor.updatecanvas();
    EXPECT_EQ(x->text(), gridX);
    // A later repaint writes what the preview read back, not what was put back into the settings.
    WaterVars::PicX = 7;
    editor.get<Canvas>("Canvas1")->repaint();
    EXPECT_EQ(x->text(), gridX);
}

TEST_F(EditorTest, TheCanvasPickerOpensOnBlackAndACancelChangesNothing)
{
    auto& editor = Open();
    // The scripted dialog answers red to the first pick and cancel to the second.
    m_dialogs->colorAnswers = {QColor(255, 0, 0), std::nullopt};
    Click(editor.get<QPushButton>("CanvasColorButton"));
    ASSERT_EQ(m_dialogs->colorStarts.size(), 1u);
    // The picker starts at black, not at the grey the canvas shows when opened.
    EXPECT_EQ(m_dialogs->colorStarts[0], QColor(0, 0, 0));
    EXPECT_EQ(m_dialogs->log.value(0), "ChooseColor: Select a Color");
    EXPECT_EQ(editor.get<Rectangle>("Rectangle3")->FillColor(), 0xFF0000u);
    // The preview pixel at 1,1 takes the new canvas colour.
    EXPECT_EQ(test::PixelAt(*editor.TempPic, 1, 1), 0xFF0000u);

    Click(editor.get<QPushButton>("CanvasColorButton"));
    EXPECT_EQ(m_dialogs->colorStarts.size(), 2u);
    EXPECT_EQ(editor.get<Rectangle>("Rectangle3")->FillColor(), 0xFF0000u);
    EXPECT_EQ(test::PixelAt(*editor.TempPic, 1, 1), 0xFF0000u);
}

TEST_F(EditorTest, CtrlWClosesWithoutSavingAndWAloneDoesNot)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool closes;
    };
    // Each modifier set is sent with the event text a real key press carries for it.
    const Case cases[] = {{Qt::NoModifier, "w", false},
                          {Qt::ControlModifier, "\x17", true},
                          {Qt::ControlModifier | Qt::ShiftModifier, "\x17", true}};
    for (const Case& c : cases) {
        WaterVars::W1Text = "before";
        auto& editor = Open();
        editor.get<QLineEdit>("WaterField")->setText("after");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, c.modifiers, c.text);
        QCoreApplication::sendEvent(&editor, &press);
        EXPECT_EQ(editor.IsClosed(), c.closes) << int(c.modifiers);
        // No case saves: the typed "after" never reaches W1Text.
        EXPECT_EQ(WaterVars::W1Text, "before");
        test::CloseEditorWindows();
    }
}

TEST_F(EditorTest, FontsAreChosenByNameOrTheFamilyThatDrawsThemElseByRow)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_GE(families.size(), 2);
    QComboBox list;
    list.addItems(families);
    list.setCurrentIndex(0);
    // The third argument is a fallback row; an exact name match takes priority over it.
    SelectFontRow(&list, families[1], 0);
    EXPECT_EQ(list.currentIndex(), 1);
    // A font that is not installed: the row of the family the system draws it with.
    const int drawn = list.findText(QFontInfo(QFont("No Such Font Anywhere")).family());
    ASSERT_GE(drawn, 0);
    SelectFontRow(&list, "No Such Font Anywhere", 1);
    EXPECT_EQ(list.currentIndex(), drawn);
    // The fallback row is ignored while the drawn family is found, even the out-of-range 99.
    SelectFontRow(&list, "No Such Font Anywhere", 99);
    EXPECT_EQ(list.currentIndex(), drawn);
    QComboBox empty;
    // An empty list keeps no current row.
    SelectFontRow(&empty, families[0], 1);
    EXPECT_EQ(empty.currentIndex(), -1);
}

TEST_F(EditorTest, TheShippedSetupOpenedAndSavedUntouchedMarksAsBefore)
{
    // As the shipped default setup has them: a font this system draws with another family, and a
    // size whose stored row shows another size.
    using namespace WaterVars;
    W1Text = "Proof";
    W1FontName = "Arial";
    W1Font = 0;
    W1Size = 36;
    W1SizeList = 6;
    W1Bold = true;
    W1Color = 0xFFFFFF;
    // Marks a fixed 400 x 300 picture with the current settings, so the images before and after
    // can be compared.
    auto marked = [] { return WaterMarkImg(test::SolidPicture(400, 300, 0x336699))->Image(); };
    const QImage before = marked();

    auto& editor = Open();
    const QString drawn = PlainFamily(QFontInfo(QFont("Arial")).family());
    // The list shows the family the system actually uses to draw Arial.
    EXPECT_EQ(editor.get<QComboBox>("FontsPop")->currentText(), drawn);
    // The size list shows 36, although stored row 6 would show another size.
    EXPECT_EQ(editor.get<QComboBox>("SizePop")->currentText(), "36");
    // The preview is drawn with the stored name, so in the family the list shows.
    editor.updatecanvas();
    EXPECT_EQ(W1FontName, "Arial");
    Click(editor.get<QPushButton>("SaveButton1"));
    EXPECT_TRUE(editor.IsClosed());

    EXPECT_EQ(W1FontName, "Arial");
    EXPECT_EQ(W1Size, 36);
    // Saving without touching a control leaves the mark pixel-for-pixel unchanged.
    EXPECT_EQ(marked(), before);
}

TEST_F(EditorTest, TheBarsSaveOffersTheCurrentSetupsNameAndListsTheNewOne)
{
    WriteSetup("DefaultWatermark", "default");
    App::WMName = "DefaultWatermark.ikvss";
    App::WMfilePath = SetupPath("DefaultWatermark");
    auto& editor = Open();
    QString offered;
    SaveAsWhenAsked("Mine", &offered);
    // No setup was loaded in this editor, so the bar's Save asks for a name and offers the current
    // setup's name without its extension.
    Click(editor.get<Forms::BevelButton>("SaveBevelButton"));
    EXPECT_EQ(offered, "DefaultWatermark");
    EXPECT_TRUE(QFile::exists(SetupPath("Mine")));
    auto* list = editor.get<QComboBox>("WatermarkListPop");
    EXPECT_GE(list->findText("Mine"), 0);
}

TEST_F(EditorTest, TheBarsSaveOverwritesOnlyASetupThisEditorLoaded)
{
    WriteSetup("A", "from A");
    auto& editor = Open();
    auto* list = editor.get<QComboBox>("WatermarkListPop");
    list->setCurrentIndex(list->findText("A"));
    Click(editor.get<Forms::BevelButton>("BevelButton4"));
    EXPECT_EQ(editor.get<QLineEdit>("WaterField")->text(), "from A");
    // Loading through BevelButton4 sets PathToWatermark, which makes the bar's Save write that
    // file without asking.
    ASSERT_TRUE(editor.PathToWatermark);
    editor.get<QLineEdit>("WaterField")->setText("changed");
    Click(editor.get<Forms::BevelButton>("SaveBevelButton"));
    EXPECT_EQ(FirstLineOf(SetupPath("A")), "changed");
    EXPECT_FALSE(Forms::Existing<SavedSetupSave>());

    // New as B: Save then asks rather than overwrite A.
    editor.get<QLineEdit>("WaterField")->setText("for B");
    SaveAsWhenAsked("B");
    // New saves under a new name and clears PathToWatermark, so the next Save asks instead of
    // overwriting A.
    Click(editor.get<Forms::BevelButton>("NewBevelbutton"));
    EXPECT_EQ(FirstLineOf(SetupPath("B")), "for B");
    EXPECT_FALSE(editor.PathToWatermark);
    editor.get<QLineEdit>("WaterField")->setText("third");
    SaveAsWhenAsked("C");
    Click(editor.get<Forms::BevelButton>("SaveBevelButton"));
    EXPECT_EQ(FirstLineOf(SetupPath("A")), "changed");
    EXPECT_EQ(FirstLineOf(SetupPath("C")), "third");
}

TEST_F(EditorTest, LoadingADeletedSetupLeavesTheBarsFile)
{
    WriteSetup("A", "from A");
    WriteSetup("Gone", "gone");
    auto& editor = Open();
    auto* list = editor.get<QComboBox>("WatermarkListPop");
    list->setCurrentIndex(list->findText("A"));
    Click(editor.get<Forms::BevelButton>("BevelButton4"));
    ASSERT_TRUE(editor.PathToWatermark);
    const QString loaded = editor.PathToWatermark->AbsolutePath();
    // The file is deleted after the list was filled, so Gone is still listed.
    QFile::remove(SetupPath("Gone"));
    list->setCurrentIndex(list->findText("Gone"));
    Click(editor.get<Forms::BevelButton>("BevelButton4"));
    ASSERT_TRUE(editor.PathToWatermark);
    // The failed load keeps the path of the setup loaded before it.
    EXPECT_EQ(editor.PathToWatermark->AbsolutePath(), loaded);
}

TEST_F(EditorTest, ConfigureOpensTheSameEditorThroughTheInstalledLink)
{
    App::InstallWindowLinks();
    ASSERT_TRUE(FlowHooks::ShowEditor);
    WaterVars::W1Text = "first";
    FlowHooks::ShowEditor();
    watermark* editor = Forms::Existing<watermark>();
    ASSERT_TRUE(editor);
    editor->get<QLineEdit>("WaterField")->setText("unsaved");
    WaterVars::W1Text = "changed meanwhile";
    // A second call reuses the open editor and keeps its unsaved text instead of refilling from
    // the changed settings.
    FlowHooks::ShowEditor();
    EXPECT_EQ(Forms::Existing<watermark>(), editor);
    EXPECT_EQ(editor->get<QLineEdit>("WaterField")->text(), "unsaved");
    // The link is cleared so no later test finds it installed.
    FlowHooks::ShowEditor = nullptr;
}

TEST_F(EditorTest, ManageReloadsTheControlsOnceItsWindowCloses)
{
    auto& editor = Open();
    WaterVars::W1Text = "loaded in the setups window";
    // The manage window is modal inside the button click, so it is answered from a queued timer.
    QTimer::singleShot(0, [] {
        auto* win = Forms::Existing<SavedSetupWin>();
        ASSERT_TRUE(win);
        EXPECT_EQ(win->windowModality(), Qt::WindowModal);
        win->get<QPushButton>("PushButton1")->click();
    });
    editor.get<Forms::BevelButton>("BevelButton5")->click();
    // Once it closes, the controls are refilled from the settings changed meanwhile.
    EXPECT_EQ(editor.get<QLineEdit>("WaterField")->text(), "loaded in the setups window");
    EXPECT_FALSE(editor.WindowOpening);
}

} // namespace
