// Pictures of the window's ways out for a person to look at: the setup list, the save sheet over
// the window, and the progress of a marking (scripts/screenshots.sh).
#include "InteractiveFixture.h"
#include "common/Screenshots.h"

#include "editor/EXIFOverviewWin.h"
#include "engine/WaterVars.h"
#include "settings/SavedSetups.h"
#include "setupwindows/SavedSetupSave.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace test {
namespace {

class ScreenshotWaysOut : public ScreenshotFixture<InteractiveTest> {
  protected:
    void TearDown() override
    {
        if (auto* save = Forms::Existing<SavedSetupSave>())
            save->close();
        ScreenshotFixture::TearDown();
    }
    // The whole screen, so that windows over the interactive window show too.
    static void Save(const QString& name) { GrabScreen(name, 500); }
};

TEST_F(ScreenshotWaysOut, SetupListSaveSheetAndProgress)
{
    WaterVars::W1Text = "© Inkvane";
    WaterVars::W1Size = 36;
    WaterVars::W1SizeList = 13;
    for (const char* name : {"Portraits", "Landscapes", "Night"})
        WaterVars::SavedSetupsSave(name);
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    QTest::qWait(500);
    window.fLoadImage(FolderItem::Make(CorpusPath("Canon_40D.jpg")), nullptr);
    window.get<QComboBox>("PopupMenu3SS")->showPopup();
    Save("interactive-setup-list");
    window.get<QComboBox>("PopupMenu3SS")->hidePopup();
    QTimer::singleShot(0, [this] {
        Save("interactive-save-sheet");
        if (auto* save = Forms::Existing<SavedSetupSave>())
            save->close();
    });
    window.get<QAbstractButton>("BevelSave")->click();
    QTimer::singleShot(800, [this] {
        Save("interactive-metadata");

        if (auto* overview = Forms::Existing<EXIFOverviewWin>())
            overview->close();
    });
    window.get<QAbstractButton>("EXIFBevel")->click();
    // A marking that stops half-way leaves its progress showing.
    window.CurrentScale = 0;
    window.get<QAbstractButton>("MarkButton")->click();
    Save("interactive-progress");
}

} // namespace
} // namespace test
