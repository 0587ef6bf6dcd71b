// The progress window "Current Progress": its form, and what it shows during a real folder run.
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/CPwin.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

// Passes every call on to the real window and notes what the window shows at each step.
class WatchedProgress : public FlowHooks::Progress {
public:
    // The step is noted after the window's own Show, so it records what the shown window holds.
    void Show() override
    {
        Window().Show();
        steps << "show: " + Shown();
    }
    void SetMaximum(int maximum) override { Window().SetMaximum(maximum); }
    void SetValue(int value) override { Window().SetValue(value); }
    void SetText1(const QString& text) override { Window().SetText1(text); }
    void SetText2(const QString& text) override { Window().SetText2(text); }
    // Only Show, Refresh and Hide are noted; the setters pass through unnoted, so each step shows
    // what the window held at that refresh.
    void Refresh() override
    {
        Window().Refresh();
        steps << "refresh: " + Shown();
    }
    void Hide() override
    {
        Window().Hide();
        steps << "hide";
    }

    QStringList steps;

private:
    // Fetched again on each call, so no pointer to the window is kept in this object.
    static CPwin& Window() { return Forms::Instance<CPwin>(); }
    // For example "notes.txt | Type = txt | 2/3": the two message texts, then the bar's value and
    // maximum.
    static QString Shown()
    {
        CPwin& w = Window();
        const auto* bar = w.get<QProgressBar>("ProgressBar1");
        return QStringLiteral("%1 | %2 | %3/%4")
            .arg(w.get<QLabel>("TextMsg1")->text(), w.get<QLabel>("TextMsg2")->text())
            .arg(bar->value())
            .arg(bar->maximum());
    }
};

class ProgressTest : public test::AppUiTest {
protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        // The flow runs with loaded settings, no preview after each photo, the watched progress
        // object in place of the window, and an interactive box that always says no.
        UseExistingSupportFolder();
        App::CreateLoadSettingXMLonOpen();
        WaterVars::W1Text = "Proof";
        Prefs::PreviewAfterCreation = false;
        FlowHooks::ProgressWindow = [this]() -> FlowHooks::Progress* { return &m_watched; };
        FlowHooks::InteractiveBoxValue = [] { return false; };
        ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    }
    void TearDown() override
    {
        // SetUp replaced the program's hooks, so the program's own are installed again before the
        // next test.
        App::InstallWindowHooks();
        AppUiTest::TearDown();
    }
    void RunFolder(const QString& name)
    {
        WaterVars::Markfld(FolderItem::Make(TempPath(name)), FolderItem::Make(TempPath("out")));
    }
    WatchedProgress m_watched;
};

TEST_F(ProgressTest, ShowsItsFormAsDesigned)
{
    CPwin& window = Forms::Instance<CPwin>();
    EXPECT_EQ(window.windowTitle(), "Current Progress");
    EXPECT_EQ(window.Content()->size(), QSize(471, 107));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.isVisible());

    const QString dump = window.DumpText();
    EXPECT_TRUE(dump.contains("StaticText1 Label 20,14 206x48 visible enabled text=\"Inkvane\"")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("StaticText2 Label 72,68 154x19")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("ProgressBar1 ProgressBar 238,76 216x12")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("TextMsg1 Label 238,14 213x20 visible enabled text=\"Label:\"")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("TextMsg2 Label 238,38 213x20 visible enabled text=\"Label:\"")) << dump.toStdString();
    EXPECT_EQ(window.get<QProgressBar>("ProgressBar1")->maximum(), 100);
    EXPECT_EQ(window.get<QProgressBar>("ProgressBar1")->value(), 0);
}

// The hidden photo is never shown but is counted: the maximum is 3 and notes.txt refreshes at 2,
// and even a file that is not a picture gets a refresh.
TEST_F(ProgressTest, AFolderRunShowsEachVisibleItemBeforeItIsMarkedAndHidesAtTheEnd)
{
    test::CopyPhoto(TempPath("trip/photo.final.JPG"));
    test::WriteFile(TempPath("trip/notes.txt"), "no picture");
    test::CopyPhoto(TempPath("trip/.hidden.jpg"));
    RunFolder("trip");

    // Items in name order: .hidden.jpg (never shown), notes.txt, photo.final.JPG.
    EXPECT_EQ(m_watched.steps, QStringList({"show: Label: | Label: | 0/3",
                                            "refresh: notes.txt | Type = txt | 2/3",
                                            "refresh: photo.final.JPG | Type = JPG | 3/3", "hide"}));
    EXPECT_TRUE(QFileInfo(TempPath("out/photo.final.JPG")).isFile());
    // Existing gives back the window that is already made and does not make a new one.
    CPwin* window = Forms::Existing<CPwin>();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());

    // The next run starts with the texts the last one left.
    m_watched.steps.clear();
    // A file with no extension; its type shows as its whole name.
    test::CopyPhoto(TempPath("second/IMG"));
    RunFolder("second");
    EXPECT_EQ(m_watched.steps, QStringList({"show: photo.final.JPG | Type = JPG | 0/1",
                                            "refresh: IMG | Type = IMG | 1/1", "hide"}));
    EXPECT_EQ(Forms::Existing<CPwin>(), window);
}

// With no items the window is shown at 0/0 and hidden again, with no refresh between.
TEST_F(ProgressTest, AnEmptyFolderShowsAndHidesTheWindow)
{
    ASSERT_TRUE(QDir().mkpath(TempPath("empty")));
    RunFolder("empty");
    EXPECT_EQ(m_watched.steps, QStringList({"show: Label: | Label: | 0/0", "hide"}));
}

// After Hide the hook still gives the same object, and that object is the program's one progress
// window.
TEST_F(ProgressTest, TheProgramsHookGivesTheOneProgressWindow)
{
    App::InstallWindowHooks();
    FlowHooks::Progress* first = FlowHooks::ProgressWindow();
    first->Hide();
    EXPECT_EQ(FlowHooks::ProgressWindow(), first);
    EXPECT_EQ(dynamic_cast<CPwin*>(first), Forms::Existing<CPwin>());
}

} // namespace
