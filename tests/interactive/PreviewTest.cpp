// The preview refresh: the settings it borrows and puts back, the image watermark at the
// preview's scale, the custom read-out and the expanded tokens.
#include "InteractiveFixture.h"

#include "engine/WaterVars.h"
#include "platform/imaging/Graphics.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace test {
namespace {

using PreviewTest = InteractiveTest;

// The settings a refresh must leave as it found them.
struct Snapshot {
    // Integer settings compared by value, including WRotation, which loading must leave alone.
    int32_t w1Position, w2Position, wiPosition, w1Size, w2Size, rotation;
    QString w1PicX, w1PicY, w2PicX, w2PicY, wiPicX, wiPicY, w1Text, w2Text;
    bool w1Custom, w2Custom, wiCustom;
    int32_t picX, picY, picX2, picY2, picX3, picY3;
    // Compared as a pointer; wiSize below also catches the overlay being resized in place.
    PicturePtr wiPicture;
    QSize wiSize;

    // Copies the current WaterVars in field order. W1SizeList and W2SizeList are left out because
    // a refresh may write them.
    static Snapshot Take()
    {
        using namespace WaterVars;
        return {W1Position, W2Position, WIposition, W1Size,    W2Size,
                WRotation,  W1PicX,     W1PicY,     W2PicX,    W2PicY,
                WIPicX,     WIPicY,     W1Text,     W2Text,    W1Custom,
                W2Custom,   WICustom,   PicX,       PicY,      PicX2,
                PicY2,      PicX3,      PicY3,      WIpicture, WIpicture ? WIpicture->Image().size() : QSize()};
    }
    // Memberwise comparison, so one changed setting makes two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

void SetStoredValues()
{
    using namespace WaterVars;
    W1Text = "Line <!--ZippetFileName-->";
    W2Text = "Second";
    W1Size = 36;
    W1SizeList = 13;
    W2Size = 24;
    W2SizeList = 11;
    W1Position = 8;
    W2Position = 6;
    WIposition = 0;
    W1PicX = "1000";
    W1PicY = "800";
    W2Custom = true;
    W2PicX = "400";
    W2PicY = "240";
    PicX = 11;
    PicY3 = 17;
    WRotation = 0;
}

// A solid red picture used as the image watermark.
PicturePtr RedOverlay(int width, int height)
{
    return SolidPicture(width, height, qRgb(255, 0, 0));
}

bool IsRed(QRgb pixel)
{
    // Looser than the text filters. It matches the solid overlay after scaling.
    return qRed(pixel) > 200 && qGreen(pixel) < 70 && qBlue(pixel) < 70;
}

// A refresh reads the size popups into the SizeList rows but leaves every snapshotted setting,
// W1Size included, as it was.
TEST_F(PreviewTest, ARefreshChangesNoSettingButTheSizeRows)
{
    SetStoredValues();
    WaterVars::WIpicture = RedOverlay(400, 200);
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    ASSERT_TRUE(m_messages.Messages().isEmpty());
    // Loading leaves WRotation alone; the rest is the stored setup.
    const Snapshot before = Snapshot::Take();
    {
        // The popup's row alone, without its own change handler.
        const QSignalBlocker quiet(window.get<QComboBox>("PopupMenu1"));
        // Signals are blocked, so only the refresh reads the new row. The change handler, which
        // would also set W1Size, does not run.
        window.get<QComboBox>("PopupMenu1")->setCurrentIndex(20);
    }
    window.TempX = 3;
    window.UpdateScreenInterActive();
    EXPECT_TRUE(Snapshot::Take() == before);
    EXPECT_EQ(WaterVars::W1SizeList, 20);
    EXPECT_EQ(WaterVars::W1Size, 36);
    EXPECT_EQ(WaterVars::W2SizeList, 11);
    // The pending nudge of 3 is used up by the refresh and reset to 0.
    EXPECT_EQ(window.TempX, 0);
}

TEST_F(PreviewTest, AFailedRefreshPutsEverySettingBackToo)
{
    SetStoredValues();
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    // The quarter scale is what turns the 4000004-pixel-wide overlay into one over a million
    // pixels.
    ASSERT_DOUBLE_EQ(window.CurrentScale, 0.25);
    // An overlay still too wide for a picture at a quarter (more than a million pixels): the
    // refresh fails part-way.
    QImage wide(4000004, 1, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    WaterVars::WIpicture = Picture::FromImage(std::move(wide));
    const Snapshot before = Snapshot::Take();
    {
        const QSignalBlocker quiet(window.get<QComboBox>("PopupMenu2"));
        window.get<QComboBox>("PopupMenu2")->setCurrentIndex(4);
    }
    window.UpdateScreenInterActive();
    // Even on failure the settings are restored, the popup row is still written, the overlay keeps
    // its original size and no preview picture is left.
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in watermark updatecanvas"});
    EXPECT_TRUE(Snapshot::Take() == before);
    EXPECT_EQ(WaterVars::W1Text, "Line <!--ZippetFileName-->");
    EXPECT_EQ(WaterVars::W2SizeList, 4);
    EXPECT_EQ(WaterVars::WIpicture->Image().size(), QSize(4000004, 1));
    EXPECT_EQ(window.InterActivePic2, nullptr);
}

// A 400x200 overlay at the 0.25 preview scale draws as 100x50. Position 4 puts its centre on the
// centre of the 1000x750 preview.
TEST_F(PreviewTest, TheImageWatermarkIsDrawnAtThePreviewScale)
{
    WaterVars::WIpicture = RedOverlay(400, 200);
    WaterVars::WIposition = 4;
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    ASSERT_TRUE(window.InterActivePic2);
    const QRect red = BoundingBox(window.InterActivePic2->Image(), IsRed);
    EXPECT_EQ(red.size(), QSize(100, 50));
    EXPECT_EQ(red.center(), QRect(0, 0, 1000, 750).center());
    // Scaling works on a copy: the stored overlay keeps its full size.
    EXPECT_EQ(WaterVars::WIpicture->Image().size(), QSize(400, 200));
    // Its point is the preview's.
    EXPECT_EQ(window.fPic3X, red.left());
    EXPECT_EQ(window.fPic3Y, red.top());
}

// Stored point (480,180) times the 0.25 scale gives preview point (120,45). It is listed as "Text
// 1 <text> (x,y) ", with a trailing space.
TEST_F(PreviewTest, CustomItemsAreListedWithTheirPreviewPoints)
{
    WaterVars::W1Text = "Custom";
    WaterVars::W1Custom = true;
    WaterVars::W1PicX = "480";
    WaterVars::W1PicY = "180";
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    EXPECT_EQ(Forms::Text(window.get<QLabel>("CustomText")), "Text 1 Custom (120,45) ");
    EXPECT_EQ(window.fPic1X, 120);
    EXPECT_EQ(window.fPic1Y, 45);

    WaterVars::W1Custom = false;
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    EXPECT_EQ(Forms::Text(window.get<QLabel>("CustomText")), "");
}

// The file-name token is drawn as "beach.jpg" in the preview, while W2Text keeps the token itself.
TEST_F(PreviewTest, TokensAreExpandedForTheShownPhotoAndTheTemplateKept)
{
    WaterVars::W2Text = "<!--ZippetFileName-->";
    WaterVars::W2Size = 48;
    WaterVars::W2SizeList = 14;
    WaterVars::W2Position = 4;
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("beach.jpg", 800, 600), nullptr);
    EXPECT_EQ(WaterVars::W2Text, "<!--ZippetFileName-->");
    // The text drawn a second time: the first drawing of a face may differ by a shade.
    window.UpdateScreenInterActive();
    ASSERT_TRUE(window.InterActivePic2);
    const QImage withToken = window.InterActivePic2->Image().copy();

    // The same as the photo's name written out.
    WaterVars::W2Text = "beach.jpg";
    window.UpdateScreenInterActive();
    EXPECT_TRUE(ImagesMatch(window.InterActivePic2->Image(), withToken));
    // And not the template drawn as it stands.
    WaterVars::W2Text = "<!--ZippetFileName-->x";
    window.UpdateScreenInterActive();
    EXPECT_FALSE(ImagesMatch(window.InterActivePic2->Image(), withToken));
}

// Before a load, UpdateInterActive returns the picture it was given. A screen refresh only clears
// the pending moves and builds no preview.
TEST_F(PreviewTest, NothingIsRenderedBeforeAnImageIsLoaded)
{
    InterActiveWin& window = OpenAt(1440, 900);
    const PicturePtr base = SolidPicture(10, 10, qRgb(1, 2, 3));
    EXPECT_EQ(window.UpdateInterActive(0, 0, base), base);
    window.TempX = 5;
    window.TempY = -5;
    window.UpdateScreenInterActive();
    EXPECT_EQ(window.TempX, 0);
    EXPECT_EQ(window.TempY, 0);
    EXPECT_EQ(window.InterActivePic2, nullptr);
}

TEST_F(PreviewTest, ThePendingMoveCarriesACustomLineAndItsPoint)
{
    WaterVars::W1Text = "Moved";
    WaterVars::W1Custom = true;
    WaterVars::W1PicX = "400";
    WaterVars::W1PicY = "400";
    WaterVars::W2Text = "Still";
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    ASSERT_EQ(window.fPic1Y, 100);
    const int line2X = window.fPic2X;
    const int line2Y = window.fPic2Y;
    window.TempY = -3;
    window.UpdateScreenInterActive();
    EXPECT_EQ(window.fPic1X, 100);
    EXPECT_EQ(window.fPic1Y, 97);
    EXPECT_EQ(window.fPic2X, line2X);
    EXPECT_EQ(window.fPic2Y, line2Y);
}

} // namespace
} // namespace test
