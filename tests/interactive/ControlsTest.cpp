// What the user does on the window: the grid and the item choice, panning, the text style
// controls, nudges and keys, quarter turns, and the controls bound to the settings.
#include "InteractiveFixture.h"

#include "engine/WaterVars.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace test {
namespace {

// Fixture for the window's controls. Helpers reach the grid and turn button arrays by member index
// and send keys straight to a widget.
class ControlsTest : public InteractiveTest {
  protected:
    // The window at 1440 x 900 with a 4000 x 3000 photo: preview 1000 x 750 at a quarter.
    InterActiveWin& Loaded(int width = 4000, int height = 3000)
    {
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(WritePhoto("photo.jpg", width, height), nullptr);
        // A finished load leaves WindowNotOpening set.
        EXPECT_TRUE(window.WindowNotOpening);
        return window;
    }
    static QAbstractButton* Grid(InterActiveWin& w, int member)
    {
        return w.get<QAbstractButton>("BevelButton1", member);
    }
    static QAbstractButton* Turn(InterActiveWin& w, int member) { return w.get<QAbstractButton>("ROTBevel", member); }
    static void Choose(InterActiveWin& w, const char* radio) { w.get<QRadioButton>(radio)->click(); }
    // Returns the checked grid member 0 to 8, or 9 when none is checked.
    static int PressedMember(InterActiveWin& w)
    {
        for (int member = 0; member < 9; ++member) {
            if (Grid(w, member)->isChecked())
                return member;
        }
        return 9;
    }
    static QRect Canvas(InterActiveWin& w) { return w.get<QWidget>("Canvas1")->geometry(); }
    static QString Scale(InterActiveWin& w) { return Forms::Text(w.get<QWidget>("ScaleText")); }
    // Sends press and release straight to the target and returns whether the press was handled.
    static bool SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        const bool handled = QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
        if (modifiers != Qt::NoModifier) {
            // The modifier let go too, as the window system tells it.
            QTest::keyRelease(target->window()->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        }
        return handled;
    }
};

// ---- Grid and item choice -----------------------------------------------------------------------

TEST_F(ControlsTest, GridCentreWithAllPutsEveryItemThereAndClearsTheCustomFlags)
{
    WaterVars::W1Text = "One";
    WaterVars::W2Text = "Two";
    WaterVars::WIpicture = SolidPicture(80, 40, qRgb(255, 0, 0));
    // All three items start marked custom, so the grid click below has flags to clear.
    WaterVars::W1Custom = WaterVars::W2Custom = WaterVars::WICustom = true;
    InterActiveWin& window = Loaded();
    Choose(window, "AllButton");
    Grid(window, 4)->click();
    EXPECT_EQ(PressedMember(window), 4);
    EXPECT_EQ(window.f1POS, 4);
    EXPECT_EQ(window.f2POS, 4);
    EXPECT_EQ(window.f3POS, 4);
    EXPECT_FALSE(window.f1custom || window.f2custom || window.f3custom);
    EXPECT_FALSE(WaterVars::W1Custom || WaterVars::W2Custom || WaterVars::WICustom);
    // The image lies centred on the preview.
    EXPECT_EQ(window.fPic3X, (1000 - 20) / 2);
    EXPECT_EQ(window.fPic3Y, (750 - 10) / 2);
}

TEST_F(ControlsTest, TheMemberAlreadyDownSendsANudgedItemBackToItsPlace)
{
    WaterVars::W1Text = "One";
    WaterVars::W1Position = 8;
    InterActiveWin& window = Loaded();
    const QPoint place(window.fPic1X, window.fPic1Y);
    // One arrow click nudges by 3 preview pixels.
    window.get<QAbstractButton>("LeftButton")->click();
    ASSERT_EQ(QPoint(window.fPic1X, window.fPic1Y), place - QPoint(3, 0));
    // Clicking the member that is already down resets the nudged line to its grid place and clears
    // its custom flag.
    Grid(window, 8)->click();
    EXPECT_TRUE(Grid(window, 8)->isChecked());
    EXPECT_FALSE(window.f1custom);
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), place);
}

TEST_F(ControlsTest, BeforeAnImageAGridClickOnlyMovesTheButtonAndClearsTheSettingsFlags)
{
    WaterVars::W1Custom = WaterVars::W2Custom = WaterVars::WICustom = true;
    InterActiveWin& window = OpenAt(1440, 900);
    Choose(window, "text2Button");
    Grid(window, 3)->click();
    EXPECT_EQ(PressedMember(window), 3);
    EXPECT_TRUE(WaterVars::W1Custom);
    EXPECT_FALSE(WaterVars::W2Custom);
    EXPECT_TRUE(WaterVars::WICustom);
    EXPECT_EQ(window.InterActivePic2, nullptr);
}

TEST_F(ControlsTest, ANewChoiceTakesThePressedPlaceAtTheNextRedraw)
{
    WaterVars::W1Text = "One";
    WaterVars::W2Text = "Two";
    InterActiveWin& window = Loaded();
    Grid(window, 6)->click();
    ASSERT_EQ(window.f1POS, 6);
    ASSERT_EQ(window.f2POS, 0);
    Choose(window, "text2Button");
    EXPECT_EQ(window.f2POS, 0);
    window.get<QAbstractButton>("ItalicBox2")->click();
    EXPECT_EQ(window.f2POS, 6);
}

TEST_F(ControlsTest, TheShortcutLetterShowsWhileThePointerIsOnAMember)
{
    InterActiveWin& window = OpenAt(1440, 900);
    auto* label = window.get<QLabel>("ShortCutText");
    EXPECT_EQ(Forms::Text(label), "ShortCut Key:");
    // The label shows the member's letter on enter and is emptied on leave: Q for 0, C for 8, X
    // for 5.
    for (const auto& [member, letter] : {std::pair{0, "Q"}, {8, "C"}, {5, "X"}}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(Grid(window, member), &enter);
        EXPECT_EQ(Forms::Text(label), letter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(Grid(window, member), &leave);
        EXPECT_EQ(Forms::Text(label), "");
    }
}

// ---- Scroll bars --------------------------------------------------------------------------------

TEST_F(ControlsTest, TheHorizontalBarPansThePreview)
{
    // A 6000 x 1000 photo is wide enough to need the horizontal bar.
    InterActiveWin& window = Loaded(6000, 1000);
    auto* bar = window.get<QScrollBar>("ScrollBar2");
    ASSERT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page step moves 20, the preview's left goes to -20 and oldX records the value.
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(window.Jleft, -20);
    EXPECT_EQ(window.oldX, 20);
    // A value the handler has seen already changes nothing.
    window.oldX = 35;
    bar->setValue(35);
    EXPECT_EQ(window.Jleft, -20);
    // A size change returns the view to the top left, a style button does not.
    bar->setValue(60);
    window.get<QAbstractButton>("BoldBox1")->click();
    EXPECT_EQ(bar->value(), 60);
    // Changing the size sends the bar back to 0; the bold click above kept it at 60.
    window.get<QComboBox>("PopupMenu1")->setCurrentIndex(5);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.Jleft, 0);
}

// ---- Text style ---------------------------------------------------------------------------------

TEST_F(ControlsTest, StyleControlsWriteTheSettingsAtOnce)
{
    WaterVars::W1Text = "Styled";
    WaterVars::W1SizeList = 6;
    WaterVars::W1Rotation = 0;
    InterActiveWin& window = Loaded();
    // Stored row 6 of the size list shows as 14, and rotation 0 as slider 90.
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentText(), "14");
    EXPECT_EQ(window.get<QSlider>("Slider1")->value(), 90);

    window.get<QSlider>("Slider1")->setValue(0);
    // Rotation is the slider value less 90: 0 gives -90, 180 gives 90.
    EXPECT_EQ(WaterVars::W1Rotation, -90);
    window.get<QSlider>("Slider1")->setValue(180);
    EXPECT_EQ(WaterVars::W1Rotation, 90);

    window.get<QComboBox>("PopupMenu1")->setCurrentIndex(13);
    // Row 13 is size 36; the row is stored too.
    EXPECT_EQ(WaterVars::W1Size, 36);
    EXPECT_EQ(WaterVars::W1SizeList, 13);

    window.get<QAbstractButton>("UnderlineBox2")->click();
    EXPECT_TRUE(WaterVars::W2Underline);
    window.get<QAbstractButton>("ItalicBox1")->click();
    EXPECT_TRUE(WaterVars::W1Italic);

    // Kept after the window is closed without marking; the next window shows them.
    window.close();
    // Lets the close finish before a new window is made; the new one shows the kept style.
    QCoreApplication::processEvents();
    InterActiveWin& next = Forms::Instance<InterActiveWin>();
    EXPECT_TRUE(next.get<QAbstractButton>("ItalicBox1")->isChecked());
    EXPECT_EQ(next.get<QSlider>("Slider1")->value(), 180);
    EXPECT_EQ(next.get<QComboBox>("PopupMenu1")->currentText(), "36");
}

TEST_F(ControlsTest, BeforeAnImageStyleButtonsFlipWithoutWritingAndLoadingSetsThemBack)
{
    InterActiveWin& window = OpenAt(1440, 900);
    auto* bold = window.get<QAbstractButton>("BoldBox1");
    bold->click();
    EXPECT_TRUE(bold->isChecked());
    // Before an image the button flips but the setting stays false; loading then sets the button
    // from the setting.
    EXPECT_FALSE(WaterVars::W1Bold);
    window.fLoadImage(WritePhoto("photo.jpg", 400, 300), nullptr);
    EXPECT_FALSE(bold->isChecked());
}

TEST_F(ControlsTest, AStoredSizeRowOutsideTheListKeepsTheStoredSize)
{
    WaterVars::W1Text = "Kept";
    WaterVars::W1Size = 30;
    WaterVars::W1SizeList = 40;
    InterActiveWin& window = Loaded();
    // Row 40 lies outside the list, so nothing is selected and neither the size nor its row is
    // overwritten, not even by LoadCurrentToSaved.
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentIndex(), -1);
    EXPECT_EQ(WaterVars::W1Size, 30);
    EXPECT_EQ(WaterVars::W1SizeList, 40);
    window.LoadCurrentToSaved();
    EXPECT_EQ(WaterVars::W1Size, 30);
    EXPECT_EQ(WaterVars::W1SizeList, 40);
}

// ---- Nudges and keys ----------------------------------------------------------------------------

TEST_F(ControlsTest, ArrowsNudgeTheChosenItemAndMarkItCustom)
{
    WaterVars::W1Text = "One";
    WaterVars::W2Text = "Two";
    InterActiveWin& window = Loaded();
    const QPoint line1(window.fPic1X, window.fPic1Y);
    const QPoint line2(window.fPic2X, window.fPic2Y);
    window.get<QAbstractButton>("UpButton")->click();
    EXPECT_TRUE(window.f1custom);
    EXPECT_FALSE(window.f2custom);
    EXPECT_FALSE(window.f3custom);
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), line1 + QPoint(0, -3));
    EXPECT_EQ(QPoint(window.fPic2X, window.fPic2Y), line2);
    // A button nudge leaves TempX and TempY at 0.
    EXPECT_EQ(window.TempX, 0);
    EXPECT_EQ(window.TempY, 0);
    // Shift makes it 13.
    EXPECT_TRUE(SendKey(&window, Qt::Key_Down, {}, Qt::ShiftModifier));
    // From the earlier -3, the shifted step of 13 down lands at +10.
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), line1 + QPoint(0, 10));
}

TEST_F(ControlsTest, WithAllEveryItemMovesTogether)
{
    WaterVars::W1Text = "One";
    WaterVars::W2Text = "Two";
    WaterVars::WIpicture = SolidPicture(80, 40, qRgb(255, 0, 0));
    InterActiveWin& window = Loaded();
    Choose(window, "AllButton");
    const QPoint before[] = {
        {window.fPic1X, window.fPic1Y}, {window.fPic2X, window.fPic2Y}, {window.fPic3X, window.fPic3Y}};
    window.get<QAbstractButton>("RightButton")->click();
    // With All chosen, all three items are marked custom and move by the same 3 pixels.
    EXPECT_TRUE(window.f1custom && window.f2custom && window.f3custom);
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), before[0] + QPoint(3, 0));
    EXPECT_EQ(QPoint(window.fPic2X, window.fPic2Y), before[1] + QPoint(3, 0));
    EXPECT_EQ(QPoint(window.fPic3X, window.fPic3Y), before[2] + QPoint(3, 0));
}

TEST_F(ControlsTest, LetterKeysPressGridPlacesWithoutUndoingANudge)
{
    WaterVars::W1Text = "One";
    InterActiveWin& window = Loaded();
    // With the focus on a size popup, the keys still go to the window.
    auto* popup = window.get<QComboBox>("PopupMenu1");
    popup->setFocus();
    const int row = popup->currentIndex();
    // Q presses grid member 0 even though the popup has the focus.
    EXPECT_TRUE(SendKey(popup, Qt::Key_Q, "Q"));
    EXPECT_EQ(PressedMember(window), 0);
    const QPoint atZero(window.fPic1X, window.fPic1Y);
    EXPECT_TRUE(SendKey(popup, Qt::Key_Up, {}));
    EXPECT_EQ(popup->currentIndex(), row);
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), atZero + QPoint(0, -3));
    // "c" presses member 8 but the nudged line stays; a click on 8 moves it.
    EXPECT_TRUE(SendKey(popup, Qt::Key_C, "c"));
    EXPECT_EQ(PressedMember(window), 8);
    // The letter key presses member 8 but keeps the nudge.
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), atZero + QPoint(0, -3));
    Grid(window, 8)->click();
    EXPECT_GT(window.fPic1X, 500);
    EXPECT_GT(window.fPic1Y, 375);
    // Other keys do nothing and are handled.
    EXPECT_TRUE(SendKey(popup, Qt::Key_M, "m"));
    EXPECT_EQ(PressedMember(window), 8);
}

TEST_F(ControlsTest, ALetterWhileAnArrowIsHeldNudges)
{
    WaterVars::W1Text = "One";
    InterActiveWin& window = Loaded();
    const QPoint start(window.fPic1X, window.fPic1Y);
    // The arrow is pressed and not yet released.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &left);
    SendKey(&window, Qt::Key_E, "e");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_FALSE(Grid(window, 6)->isChecked());
    // While the arrow is held, "e" nudges by another 3 instead of pressing member 6: -3 - 3 = -6.
    EXPECT_EQ(QPoint(window.fPic1X, window.fPic1Y), start + QPoint(-6, 0));
    // Released: "e" is a grid place again.
    SendKey(&window, Qt::Key_E, "e");
    EXPECT_TRUE(Grid(window, 6)->isChecked());
}

TEST_F(ControlsTest, WithoutAnImageANudgeOnlySetsTheFlags)
{
    InterActiveWin& window = OpenAt(1440, 900);
    window.get<QAbstractButton>("DownButton")->click();
    // Without an image a nudge marks all three custom and moves nothing.
    EXPECT_TRUE(window.f1custom && window.f2custom && window.f3custom);
    EXPECT_EQ(window.TempY, 0);
    EXPECT_EQ(window.fPic1Y, 0);
}

// ---- Quarter turns ------------------------------------------------------------------------------

TEST_F(ControlsTest, TurningALandscapeHalfWayKeepsItsFit)
{
    InterActiveWin& window = OpenAt(1440, 878);
    window.fLoadImage(WritePhoto("photo.jpg", 3000, 2000), nullptr);
    // 3000 x 2000 fits 1092 x 728 in this window, scale 1092 / 3000 = 0.364.
    ASSERT_EQ(Canvas(window).size(), QSize(1092, 728));
    ASSERT_DOUBLE_EQ(window.CurrentScale, 0.364);
    Turn(window, 2)->click();
    EXPECT_TRUE(Turn(window, 2)->isChecked());
    EXPECT_FALSE(Turn(window, 0)->isChecked());
    EXPECT_EQ(window.InterActivePic->Image().size(), QSize(1092, 728));
    // A half turn keeps the picture at 1092 x 728, but the canvas is 716 high. The vertical bar's
    // maximum is 728 - 716 = 12, and the scale shows as 36%.
    EXPECT_EQ(Canvas(window).size(), QSize(1092, 716));
    EXPECT_TRUE(window.get<QScrollBar>("ScrollBar1")->isVisible());
    EXPECT_EQ(window.get<QScrollBar>("ScrollBar1")->maximum(), 12);
    EXPECT_FALSE(window.get<QScrollBar>("ScrollBar2")->isVisible());
    EXPECT_EQ(Scale(window), "36%");
}

TEST_F(ControlsTest, TurningAPortraitAQuarterGivesTheSamePreviewOnEveryPress)
{
    InterActiveWin& window = OpenAt(1440, 878);
    window.fLoadImage(WritePhoto("photo.jpg", 2000, 3000), nullptr);
    // 2000 x 3000 fits 485 x 728.
    ASSERT_EQ(Canvas(window).size(), QSize(485, 728));
    for (int press = 0; press < 2; ++press) {
        Turn(window, 1)->click();
        // A quarter turn gives 728 x 485, scale 728 / 3000 shown as 24%; pressing the same turn
        // again changes nothing.
        EXPECT_EQ(window.InterActivePic->Image().size(), QSize(728, 485)) << press;
        EXPECT_EQ(Canvas(window).size(), QSize(728, 485)) << press;
        EXPECT_FALSE(window.get<QScrollBar>("ScrollBar1")->isVisible());
        EXPECT_FALSE(window.get<QScrollBar>("ScrollBar2")->isVisible());
        EXPECT_EQ(Scale(window), "24%");
        EXPECT_TRUE(Turn(window, 1)->isChecked());
    }
    Turn(window, 3)->click();
    Turn(window, 0)->click();
    EXPECT_EQ(window.InterActivePic->Image().size(), QSize(485, 728));
    // Refitted within the window less 162, as a resize does.
    EXPECT_EQ(Canvas(window).size(), QSize(485, 716));
    // Upright again: the photo's light top-left quarter is at the top left.
    const QRgb corner = window.InterActivePic->Image().pixel(10, 10);
    EXPECT_GT(qRed(corner), 150);
}

TEST_F(ControlsTest, WithoutAnImageATurnChangesNothing)
{
    InterActiveWin& window = OpenAt(1440, 878);
    Turn(window, 1)->click();
    // With no image the turn buttons stay on member 0 and nothing is drawn.
    EXPECT_TRUE(Turn(window, 0)->isChecked());
    EXPECT_FALSE(Turn(window, 1)->isChecked());
    EXPECT_EQ(window.InterActivePic, nullptr);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// ---- Controls bound to the settings -------------------------------------------------------------

TEST_F(ControlsTest, TheDrawingModeRadiosNameTheModeAndWriteIt)
{
    InterActiveWin& window = Loaded(800, 600);
    auto* group = window.get<QGroupBox>("GroupBrightnessBox");
    window.get<QRadioButton>("RadioTrans")->click();
    // The see-through radio sets W1Type and titles the group Transparency; the brightness radio
    // clears it.
    EXPECT_TRUE(WaterVars::W1Type);
    EXPECT_EQ(group->title(), "Transparency");
    window.get<QRadioButton>("RadioBightness")->click();
    EXPECT_FALSE(WaterVars::W1Type);
    EXPECT_EQ(group->title(), "Brightness");
    // A setup loaded in see-through mode names it too.
    WaterVars::W1Type = true;
    window.fLoadImage(WritePhoto("photo.jpg", 800, 600), nullptr);
    EXPECT_EQ(group->title(), "Transparency");
}

TEST_F(ControlsTest, TheLeftBorderBoxDrawsTheStrip)
{
    WaterVars::BorderLeftHeight = 20;
    WaterVars::BorderLeftColor = 0x000000;
    InterActiveWin& window = Loaded(800, 600);
    // The pixel at (5, 500) lies inside the 20-wide left strip. Its blue channel is above 100
    // without the black strip and below 30 with it.
    EXPECT_GT(qBlue(window.InterActivePic2->Image().pixel(5, 500)), 100);
    window.get<QCheckBox>("CheckBoxLeft")->click();
    EXPECT_TRUE(WaterVars::BorderLeft);
    EXPECT_LT(qBlue(window.InterActivePic2->Image().pixel(5, 500)), 30);
    window.get<QCheckBox>("CheckBoxLeft")->click();
    EXPECT_FALSE(WaterVars::BorderLeft);
    EXPECT_GT(qBlue(window.InterActivePic2->Image().pixel(5, 500)), 100);
}

TEST_F(ControlsTest, LoadCurrentToSavedWritesEveryStyleControl)
{
    InterActiveWin& window = Loaded(800, 600);
    window.get<QComboBox>("PopupMenu1")->setCurrentIndex(13);
    window.get<QSlider>("Slider1")->setValue(0);
    window.get<QSlider>("BrightSlider2")->setValue(77);
    WaterVars::W1Size = 5;
    WaterVars::W1SizeList = 0;
    WaterVars::W1Rotation = 12;
    WaterVars::W2Transparency = 0;
    // The settings were overwritten after the controls were set, so every value checked below
    // comes from the controls: row 13 gives 36, slider 0 gives -90, and 77 goes to W2Transparency.
    window.LoadCurrentToSaved();
    EXPECT_EQ(WaterVars::W1Size, 36);
    EXPECT_EQ(WaterVars::W1SizeList, 13);
    EXPECT_EQ(WaterVars::W1Rotation, -90);
    EXPECT_EQ(WaterVars::W2Transparency, 77);
}

TEST_F(ControlsTest, ResetControlsReadsStoredPointsAtThePreviewScaleAndKeepsTheGridPlaces)
{
    InterActiveWin& window = Loaded(800, 600);
    window.f1POS = 3;
    window.f2POS = 7;
    window.CurrentScale = 0.5;
    WaterVars::W1PicX = "";
    WaterVars::W1PicY = "250";
    WaterVars::W1Position = 0;
    // Stored points are read at the preview scale: "250" at 0.5 gives 125 and an empty X gives 0.
    // The grid places set above are kept.
    window.ResetControls();
    EXPECT_EQ(window.fPic1X, 0);
    EXPECT_EQ(window.fPic1Y, 125);
    EXPECT_EQ(window.f1POS, 3);
    EXPECT_EQ(window.f2POS, 7);
    EXPECT_TRUE(window.WindowNotOpening);
}

TEST_F(ControlsTest, ControlsOfAWindowWhoseLoadFailedChangeNoSetting)
{
    WaterVars::W1Transparency = 40;
    InterActiveWin& window = OpenAt(1440, 900);
    // The file doesn't exist, so the load fails.
    window.fLoadImage(Item("missing.jpg"), nullptr);
    window.get<QSlider>("BrightSlider1")->setValue(200);
    window.get<QCheckBox>("CheckBoxTop")->click();
    // After the failed load neither the slider nor the box writes its setting.
    EXPECT_EQ(WaterVars::W1Transparency, 40);
    EXPECT_FALSE(WaterVars::BorderTop);
}

} // namespace
} // namespace test
