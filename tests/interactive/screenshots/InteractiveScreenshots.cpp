// Pictures of the window with a photo loaded, for a person to look at (scripts/screenshots.sh).
#include "InteractiveFixture.h"
#include "common/CodecFixtures.h"
#include "common/Screenshots.h"

#include "engine/WaterVars.h"

#include <QAbstractButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace test {
namespace {

class Screenshot : public ScreenshotFixture<InteractiveTest> {
  protected:
    static void Save(QWidget* window, const QString& name) { GrabWindow(window, name, 500); }
};

TEST_F(Screenshot, InteractiveWindowWithAPhoto)
{
    WaterVars::W1Text = "© <!--ZippetFileName-->";
    WaterVars::W1Size = 36;
    WaterVars::W1SizeList = 13;
    WaterVars::W1Position = 8;
    WaterVars::W2Text = "Inkvane";
    WaterVars::W2Size = 48;
    WaterVars::W2SizeList = 14;
    WaterVars::W2Position = 4;
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    QTest::qWait(500);
    window.fLoadImage(FolderItem::Make(CorpusPath("hdr/canon_hdr_NO.jpg")), nullptr);
    Save(&window, "interactive-maximised");
    window.showNormal();
    window.resize(1020, 650);
    QTest::qWait(300);
    window.fLoadImage(FolderItem::Make(CorpusPath("hdr/canon_hdr_NO.jpg")), nullptr);
    Save(&window, "interactive-1020");
    window.get<QAbstractButton>("ROTBevel", 1)->click();
    window.get<QRadioButton>("RadioTrans")->click();
    Save(&window, "interactive-1020-turned");
}

// A Photoshop file (CMYK, RLE) of the same photo shows as the JPEG does.
TEST_F(Screenshot, APhotoshopFileShowsItsFlattenedPicture)
{
    WaterVars::W1Text = "© <!--ZippetFileName-->";
    WaterVars::W1Size = 36;
    WaterVars::W1SizeList = 13;
    WaterVars::W1Position = 8;
    fixtures::ConvertToPsd(CorpusPath("hdr/canon_hdr_NO.jpg"), Path("canon_hdr_NO.psd"),
                           {"-colorspace", "CMYK", "-compress", "RLE"});
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    window.showNormal();
    window.resize(1020, 650);
    QTest::qWait(300);
    window.fLoadImage(FolderItem::Make(Path("canon_hdr_NO.psd")), nullptr);
    Save(&window, "interactive-photoshop");
}

// Under a window manager the maximize comes after the window shows: the first photo is still
// fitted to the maximised window, at the scale the "0" turn button gives.
TEST_F(Screenshot, TheFirstPhotoFitsTheMaximisedWindow)
{
    const FolderItemPtr photo = WritePhoto("photo.jpg", 3000, 2000);
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    window.fLoadImage(photo, nullptr);
    const QString first = Forms::Text(window.get<QWidget>("ScaleText"));
    Save(&window, "interactive-first-photo");
    window.get<QAbstractButton>("ROTBevel", 0)->click();
    EXPECT_EQ(Forms::Text(window.get<QWidget>("ScaleText")), first);
    EXPECT_EQ(window.frameGeometry().size(), window.screen()->availableGeometry().size());
}

} // namespace
} // namespace test
