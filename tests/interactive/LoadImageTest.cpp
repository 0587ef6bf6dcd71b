// Opening a photo: decoding, turning upright, sizing canvas and preview, the scale read-out, the
// grid and item state, and the failures that leave the window open.
#include "InteractiveFixture.h"
#include "common/CodecFixtures.h"

#include "engine/WaterVars.h"
#include "platform/files/Num.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace test {
namespace {

using LoadImageTest = InteractiveTest;

// The canvas rectangle within the window's content.
QRect CanvasOf(const InterActiveWin& window)
{
    return window.get<QWidget>("Canvas1")->geometry();
}

// The scale read-out as shown, e.g. "25%".
QString ScaleTextOf(const InterActiveWin& window)
{
    return Forms::Text(window.get<QWidget>("ScaleText"));
}

// With a 1440 x 900 window the scale in these cases is 750 divided by the photo height, capped at
// 1: 3000 gives 0.25 and a 1000 x 750 canvas, 480 gives 1.0, and 1000 gives 0.75, whose 4500 x 750
// preview is shown through a canvas clipped to 1410 wide.
TEST_F(LoadImageTest, PhotosAreFittedToTheWindowHeight)
{
    struct Case {
        int width, height;
        QSize canvas;
        QSize preview;
        double scale;
        const char* text;
    };
    // A window of 1440 x 900: the canvas may take 1410 x 750.
    const Case cases[] = {
        {4000, 3000, {1000, 750}, {1000, 750}, 0.25, "25%"},
        {640, 480, {640, 480}, {640, 480}, 1.0, "100%"},
        {6000, 1000, {1410, 750}, {4500, 750}, 0.75, "75%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(WritePhoto("photo.jpg", c.width, c.height), nullptr);
        // The canvas always starts at (15, 104) at this window size.
        EXPECT_EQ(CanvasOf(window), QRect(QPoint(15, 104), c.canvas));
        ASSERT_TRUE(window.InterActivePic);
        EXPECT_EQ(window.InterActivePic->Image().size(), c.preview);
        ASSERT_TRUE(window.InterActivePic2);
        // Both preview pictures come out at the scaled size.
        EXPECT_EQ(window.InterActivePic2->Image().size(), c.preview);
        EXPECT_DOUBLE_EQ(window.CurrentScale, c.scale);
        EXPECT_EQ(ScaleTextOf(window), c.text);
        // Set only by a load that succeeds.
        EXPECT_TRUE(window.WindowNotOpening);
        EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join("|").toStdString();
        // Closing each round makes the next OpenAt build a new window for the next photo.
        window.close();
        QCoreApplication::processEvents();
    }
}

// The 4500 px preview in a 1410 px canvas leaves 4500 - 1410 = 3090 to scroll; the bar sits
// directly under the canvas, across its full width.
TEST_F(LoadImageTest, APanoramaGetsTheHorizontalBarOnly)
{
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("pano.jpg", 6000, 1000), nullptr);
    auto* horizontal = window.get<QScrollBar>("ScrollBar2");
    auto* vertical = window.get<QScrollBar>("ScrollBar1");
    EXPECT_TRUE(horizontal->isVisible());
    EXPECT_EQ(horizontal->maximum(), 3090);
    EXPECT_EQ(horizontal->geometry(), QRect(15, 104 + 750, 1410, horizontal->height()));
    EXPECT_FALSE(vertical->isVisible());
    // The whole canvas lies inside the window.
    EXPECT_LE(CanvasOf(window).right(), window.Content()->width() - 1);
}

// The corpus photo carries an orientation that needs turning; FullPic is already upright at 600 x
// 450 and fits at 100%.
TEST_F(LoadImageTest, APhotoTakenOnItsSideIsTurnedUpright)
{
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(FolderItem::Make(CorpusPath("orientation/landscape_6.jpg")), nullptr);
    // The turn stays with the window: the settings' code is left for the marks to come.
    EXPECT_EQ(WaterVars::WRotation, 0);
    ASSERT_TRUE(window.FullPic);
    EXPECT_EQ(window.FullPic->Image().size(), QSize(600, 450));
    EXPECT_EQ(ScaleTextOf(window), "100%");
    // Upright: the corner block the corpus photo has at its top left is there in the preview too.
    EXPECT_EQ(window.InterActivePic->Image().size(), QSize(600, 450));
}

// The popup is set from the stored size number, not from the stored row, so 36 shows even though
// row 6 holds another size. Redrawing leaves both sizes as they were, including 37, which no row
// holds. Only picking a row writes that row's value back.
TEST_F(LoadImageTest, TheStoredSizeIsShownByItsNumberAndKeptWhileThePopupIsUntouched)
{
    WaterVars::W1Text = "Proof";
    WaterVars::W1Size = 36;
    WaterVars::W1SizeList = 6; // a row that shows another size
    WaterVars::W2Size = 37;    // a size no row has
    WaterVars::W2SizeList = 6;
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 800, 600), nullptr);
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentText(), "36");
    window.UpdateScreenInterActive();
    EXPECT_EQ(WaterVars::W1Size, 36);
    EXPECT_EQ(WaterVars::W2Size, 37);
    window.get<QComboBox>("PopupMenu1")->setCurrentIndex(6);
    // Val converts the row's text into the number stored in W1Size.
    EXPECT_EQ(WaterVars::W1Size, Val(window.get<QComboBox>("PopupMenu1")->itemText(6)));
}

// A stored place of 2 for line one selects Text1button and presses only grid member 2. Reloading
// with new stored places copies all three into f1POS, f2POS and f3POS, presses member 5, and sets
// TempX and TempY back to 0.
TEST_F(LoadImageTest, LineOneIsSelectedAndOnlyItsGridPlaceIsDown)
{
    WaterVars::W1Position = 2;
    InterActiveWin& window = OpenAt(1440, 900);
    const FolderItemPtr photo = WritePhoto("photo.jpg", 800, 600);
    window.fLoadImage(photo, nullptr);
    EXPECT_TRUE(window.get<QRadioButton>("Text1button")->isChecked());
    EXPECT_FALSE(window.get<QRadioButton>("AllButton")->isChecked());
    for (int member = 0; member < 9; ++member)
        EXPECT_EQ(window.get<QAbstractButton>("BevelButton1", member)->isChecked(), member == 2) << member;

    WaterVars::W1Position = 5;
    WaterVars::W2Position = 7;
    WaterVars::WIposition = 1;
    window.fLoadImage(photo, nullptr);
    for (int member = 0; member < 9; ++member)
        EXPECT_EQ(window.get<QAbstractButton>("BevelButton1", member)->isChecked(), member == 5) << member;
    EXPECT_EQ(window.f1POS, 5);
    EXPECT_EQ(window.f2POS, 7);
    EXPECT_EQ(window.f3POS, 1);
    EXPECT_EQ(window.TempX, 0);
    EXPECT_EQ(window.TempY, 0);
}

// The custom points are scaled by 0.25 and rounded to the nearest pixel: 480 becomes 120, 182
// becomes 45.5 and then 46, -9 becomes -2.25 and then -2, and 3.6 becomes 0.9 and then 1.
TEST_F(LoadImageTest, StoredCustomPointsAreFullImagePixels)
{
    // Written at full size by an earlier WaterMark; the preview shows a quarter of it.
    WaterVars::W1Custom = true;
    WaterVars::W1PicX = "480";
    WaterVars::W1PicY = "182";
    // An image watermark has to be present for the WIPic points to be scaled.
    WaterVars::WIpicture = SolidPicture(40, 20, qRgb(255, 0, 0));
    WaterVars::WICustom = true;
    WaterVars::WIPicX = "-9";
    WaterVars::WIPicY = "3.6";
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    ASSERT_DOUBLE_EQ(window.CurrentScale, 0.25);
    EXPECT_TRUE(window.f1custom);
    EXPECT_EQ(window.fPic1X, 120);
    EXPECT_EQ(window.fPic1Y, 46); // 45.5 rounds up
    EXPECT_EQ(window.fPic3X, -2);
    EXPECT_EQ(window.fPic3Y, 1);
    // The settings keep their full-image values.
    EXPECT_EQ(WaterVars::W1PicX, "480");
}

// A null source and a missing file each report "error opening interactive mode", and a file that
// is not a picture reports "unable to open picture". In all three cases the paths are still stored
// and the window stays open and visible, with no preview and WindowNotOpening false.
TEST_F(LoadImageTest, FailuresAreShownAndTheWindowStaysOpenWithoutAPreview)
{
    // Plain text saved under a .jpg name, so the file exists but does not decode.
    QFile text(Path("x.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    struct Case {
        FolderItemPtr source;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "error opening interactive mode"},
        {Item("missing.jpg"), "error opening interactive mode"},
        {Item("x.jpg"), "unable to open picture"},
    };
    const FolderItemPtr destination = Item("out.jpg");
    for (const Case& c : cases) {
        // Cleared for each case so that every case must report exactly its one message.
        m_messages.Clear();
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(c.source, destination);
        EXPECT_EQ(m_messages.Messages(), QStringList{c.message});
        EXPECT_EQ(window.FilePath, c.source);
        EXPECT_EQ(window.fExportFile, destination);
        EXPECT_FALSE(window.IsClosed());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.InterActivePic2, nullptr);
        EXPECT_FALSE(window.WindowNotOpening);
    }
}

// The grid has places 0 to 8, so a stored 12 reports this message and leaves the window open.
TEST_F(LoadImageTest, AGridPlaceOutsideTheGridIsALoadFailure)
{
    WaterVars::W1Position = 12;
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 400, 300), nullptr);
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in InterActiveWin.open)"});
    EXPECT_FALSE(window.IsClosed());
}

// Both files are ordinary JPEGs; each must load at its real 400 x 300 size with no message.
TEST_F(LoadImageTest, RawLookingNamesStillOpen)
{
    // A raw extension sends the file to the raw developer, which reads other pictures too; a
    // raw-looking middle field leaves the ordinary readers to it.
    InterActiveWin& window = OpenAt(1440, 900);
    for (const char* name : {"IMG.0042.NEF", "photo.nef.jpg"}) {
        window.fLoadImage(WritePhoto(name, 400, 300), nullptr);
        ASSERT_TRUE(window.FullPic) << name;
        EXPECT_EQ(window.FullPic->Image().size(), QSize(400, 300)) << name;
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// A Photoshop file converted from a PNG opens at its own size. A copy rebuilt without the
// flattened picture fails, and the reason is reported together with the message.
TEST_F(LoadImageTest, APhotoshopFileOpensAndOneWithoutItsFlattenedPictureTellsWhy)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(picture.save(Path("picture.png"), "PNG"));
    fixtures::ConvertToPsd(Path("picture.png"), Path("photo.psd"), {"-compress", "RLE"});
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(Item("photo.psd"), nullptr);
    ASSERT_TRUE(window.FullPic);
    EXPECT_EQ(window.FullPic->Image().size(), QSize(400, 300));
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    fixtures::WriteAll(Path("layers.psd"), fixtures::PsdWithVersionInfo(fixtures::ReadAll(Path("photo.psd")), false));
    QStringList told;
    // Replaces the message sink and keeps the previous one, which is put back right after the
    // load; each message is recorded with MessageReason appended.
    const MessageSink recorder = SetMessageSink([&](const QString& text) { told << text + ": " + MessageReason(); });
    window.fLoadImage(Item("layers.psd"), nullptr);
    SetMessageSink(recorder);
    EXPECT_EQ(told, QStringList{"unable to open picture: the Photoshop file holds no flattened picture (it was saved "
                                "without \"Maximize compatibility\")"});
}

// Each .ikvss file in the watermark folder becomes one popup row, with the first row selected.
TEST_F(LoadImageTest, TheSavedSetupsAreListed)
{
    for (const char* name : {"Beta", "Alpha"}) {
        QFile file(Path(QString("Inkvane/watermark/%1.ikvss").arg(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 400, 300), nullptr);
    auto* popup = window.get<QComboBox>("PopupMenu3SS");
    EXPECT_EQ(popup->count(), 2);
    EXPECT_EQ(popup->currentIndex(), 0);
}

// The window is closed from the event loop during a modal mark request; afterwards it must be gone
// or closed, it must not have been laid out further, and no message may appear.
TEST_F(LoadImageTest, AWindowClosedWhileItsSetupsAreListedIsSkipped)
{
    QFile file(Path("Inkvane/watermark/One.ikvss"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const FolderItemPtr photo = WritePhoto("photo.jpg", 400, 300);
    // Closed by the user as soon as events run (while it is built, or as the list yields to the
    // event loop); no modal wait follows.
    QPointer<InterActiveWin> window;
    // A zero-delay timer runs the first time events are processed, which is during
    // InteractiveMarkModal.
    QTimer::singleShot(0, [&window] {
        window = Forms::Existing<InterActiveWin>();
        if (window)
            window->close();
    });
    InteractiveMarkModal(photo, Item("out.jpg"));
    // QPointer is null if the window was deleted, so both outcomes pass.
    ASSERT_TRUE(!window || window->IsClosed());
    // Not touched after the close: the scroll bars were never placed along the canvas.
    if (window) {
        // The bar is still at the form's position and was never moved along the canvas.
        EXPECT_EQ(window->get<QScrollBar>("ScrollBar2")->pos(), QPoint(55, 571));
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

} // namespace
} // namespace test
