// The source chooser: real photos marked through the single-image and whole-folder flows, the run
// flags around them, and the outputs opened after a folder run.
#include "BatchWindowFixture.h"

#include "batch/FlowHooks.h"
#include "batch/SelectWindow.h"
#include "platform/forms/Forms.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace
{

using test::BatchWindowTest;

// Fixture for the chooser window. File dialog answers queued in m_dialogs are taken in turn, and
// the tests below rely on that order.
class SelectWindowTest : public BatchWindowTest
{
  protected:
    // Returns the chooser and creates it when none is open. While a window exists, every call
    // returns that same window, so a test that needs a fresh one deletes closed windows first.
    SelectWindow& Open() { return Forms::Instance<SelectWindow>(); }
    void Push(const char* button) { Open().get<QPushButton>(button)->click(); }

    // A path counts as a JPEG only when the product's own opener returns a picture for it, so an
    // output must decode, not merely exist.
    static bool IsJpeg(const QString& path) { return OpenAsJPEGMBS(FolderItem::Make(path), false) != nullptr; }

    // Two photos in a folder of their own, and an empty output folder beside it.
    void MakeFolders()
    {
        ASSERT_TRUE(QDir().mkpath(TempPath("photos")));
        ASSERT_TRUE(QDir().mkpath(TempPath("out")));
        CopyPhoto("Canon_40D.jpg", TempPath("photos/one.jpg"));
        CopyPhoto("Nikon_D70.jpg", TempPath("photos/two.jpg"));
    }

    // Every launched file, with the folder-run flag as it stood at the launch.
    void RecordLaunches()
    {
        // Replaces the launch hook so that nothing is really opened. Each launch appends its path
        // and the folder-run flag as read at that moment, which keeps the two lists index-aligned.
        FlowHooks::Launch = [this](const FolderItemPtr& file) {
            m_launched << file->AbsolutePath();
            m_markingAtLaunch.push_back(Prefs::markingFolder);
        };
    }

    // Paths in launch order; m_markingAtLaunch holds the matching flag for each entry.
    QStringList m_launched;
    std::vector<bool> m_markingAtLaunch;
};

TEST_F(SelectWindowTest, TheFormIsTheChooser)
{
    auto& window = Open();
    EXPECT_EQ(window.windowTitle(), "Select the Image or Folder");
    EXPECT_EQ(Forms::Text(window.get<QPushButton>("ImageButton")), "Single Image");
    EXPECT_EQ(Forms::Text(window.get<QPushButton>("FolderButton")), "Folder of Images");
    EXPECT_EQ(Forms::Text(window.get<QLabel>("StaticText1")), "Select the Image or Folder of Images to Watermark.");
    // The single-image button is the default, so pressing Return in the chooser starts the
    // single-image flow.
    EXPECT_TRUE(window.get<QPushButton>("ImageButton")->isDefault());
}

TEST_F(SelectWindowTest, SingleImageMarksTheChosenPhotoAndCloses)
{
    CopyPhoto("Canon_40D.jpg", TempPath("source.jpg"));
    // The first answer picks the source in the open dialog; the second names the output in the
    // save dialog.
    m_dialogs->fileAnswers = {TempPath("source.jpg"), TempPath("marked.jpg")};
    auto& window = Open();
    window.get<QPushButton>("ImageButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(IsJpeg(TempPath("marked.jpg")));
    EXPECT_FALSE(Prefs::MarkSingleImage);
    ASSERT_GE(m_dialogs->fileRequests.size(), 2u);
    EXPECT_EQ(m_dialogs->fileRequests[0].title, "Select the image to watermark");
    EXPECT_EQ(m_dialogs->fileRequests[0].prompt, "Choose the source image");
    // No filters are passed, so the open dialog does not restrict file types.
    EXPECT_TRUE(m_dialogs->fileRequests[0].filters.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SelectWindowTest, SingleImageAsksBeforeReplacingItsSource)
{
    CopyPhoto("Canon_40D.jpg", TempPath("source.jpg"));
    const QByteArray before = [&] {
        QFile f(TempPath("source.jpg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_dialogs->fileAnswers = {TempPath("source.jpg"), TempPath("source.jpg")};
    // Answer index 1 picks Cancel, so the run stops at the question and nothing is written over
    // the source.
    m_dialogs->askAnswers = {1}; // Cancel
    Push("ImageButton");
    ASSERT_EQ(m_dialogs->questions.size(), 1u);
    EXPECT_EQ(m_dialogs->questions[0].text, "You have selected to save the same file as the original");
    EXPECT_EQ(m_messages.Messages(), QStringList{"User canceled"});
    QFile after(TempPath("source.jpg"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Comparing against the bytes read before the run shows that the source was not rewritten.
    EXPECT_EQ(after.readAll(), before);
    EXPECT_FALSE(Prefs::MarkSingleImage);
}

TEST_F(SelectWindowTest, ACancelledChooserClosesAndEndsTheConfirmingOfAnImportRun)
{
    // Each button gets a fresh window with the flag raised, as an import run leaves it. No file
    // answers are queued, so both choosers come back empty.
    for (const char* button : {"ImageButton", "FolderButton", "CancelButton"}) {
        SCOPED_TRACE(button);
        Prefs::MarkSingleImage = true; // left on by an import run
        auto& window = Open();
        window.get<QPushButton>(button)->click();
        EXPECT_TRUE(window.IsClosed());
        // Deletes the closed window so that the next Open builds a new one instead of returning
        // the closed one.
        test::DeleteClosedWindows();
    }
    // Only "Single Image" lowers the flag.
    EXPECT_TRUE(Prefs::MarkSingleImage);
    // Single Image lowers the flag even though its chooser is cancelled.
    Open().get<QPushButton>("ImageButton")->click();
    EXPECT_FALSE(Prefs::MarkSingleImage);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SelectWindowTest, AFileThatDoesNotExistMarksNothing)
{
    // A path that does not exist stops the flow after the open dialog. Only one file request is
    // recorded, and no chooser is left open.
    m_dialogs->fileAnswers = {TempPath("gone.jpg")};
    Push("ImageButton");
    EXPECT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(Forms::Existing<SelectWindow>(), nullptr);
}

TEST_F(SelectWindowTest, SingleImageInInteractiveModeHandsTheFileOver)
{
    CopyPhoto("Canon_40D.jpg", TempPath("source.jpg"));
    m_dialogs->fileAnswers = {TempPath("source.jpg")};
    // Forces interactive mode. The chosen file then goes to InteractiveOpen instead of being
    // marked and saved.
    FlowHooks::InteractiveBoxValue = [] { return true; };
    QStringList handedOver;
    bool flagDuringHandOver = false;
    FlowHooks::InteractiveOpen = [&](const FolderItemPtr& file) {
        handedOver << file->AbsolutePath();
        // The flag is read inside the hook. This shows it is still on while the interactive window
        // takes the file and is lowered only afterwards.
        flagDuringHandOver = Prefs::MarkSingleImage;
    };
    // A stale second item is planted so that the hand-over can be seen to clear it.
    Prefs::interactiveItem2 = FolderItem::Make(TempPath("stale.jpg"));
    auto& window = Open();
    window.get<QPushButton>("ImageButton")->click();
    EXPECT_EQ(handedOver, QStringList{TempPath("source.jpg")});
    EXPECT_TRUE(flagDuringHandOver);
    EXPECT_FALSE(Prefs::MarkSingleImage);
    ASSERT_TRUE(Prefs::interactiveItem1);
    EXPECT_EQ(Prefs::interactiveItem1->AbsolutePath(), TempPath("source.jpg"));
    EXPECT_FALSE(Prefs::interactiveItem2);
    EXPECT_TRUE(window.IsClosed());
    // Nothing was marked here: no save dialog was shown.
    EXPECT_EQ(m_dialogs->fileRequests.size(), 1u);
}

TEST_F(SelectWindowTest, AFolderRunMarksEveryPhotoThenOpensTheOutputsOneAfterTheOther)
{
    MakeFolders();
    // With preview on, each output written by the folder run is launched once the run is over.
    Prefs::PreviewAfterCreation = true;
    RecordLaunches();
    // The first answer is the source folder; the second is the output folder.
    m_dialogs->fileAnswers = {TempPath("photos"), TempPath("out")};
    auto& window = Open();
    window.get<QPushButton>("FolderButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_FALSE(Prefs::markingFolder);

    // Sorted by name. The launches must come in this same order.
    const QStringList written = QDir(TempPath("out")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 2) << written.join(", ").toStdString();
    QStringList expected;
    for (const QString& name : written) {
        EXPECT_TRUE(IsJpeg(TempPath("out/" + name))) << name.toStdString();
        expected << TempPath("out/" + name);
    }
    EXPECT_EQ(m_launched, expected);
    // Opened after the run, not while it wrote.
    EXPECT_EQ(m_markingAtLaunch, std::vector<bool>(2, false));
    // Both outputs remain in the preview list after the run.
    EXPECT_EQ(Prefs::folderPreviewItems.size(), 2);

    const Dialogs::FileRequest& request = m_dialogs->fileRequests.front();
    EXPECT_EQ(request.title, "Select folder");
    EXPECT_EQ(request.prompt, "Select the folder that has your images in it");
    EXPECT_EQ(request.actionCaption, "Select");
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(SelectWindowTest, AFolderRunWithoutPreviewOpensNothing)
{
    MakeFolders();
    RecordLaunches();
    m_dialogs->fileAnswers = {TempPath("photos"), TempPath("out")};
    Push("FolderButton");
    EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(m_launched.isEmpty());
    EXPECT_FALSE(Prefs::markingFolder);
}

TEST_F(SelectWindowTest, AFolderRunThatWritesNothingOpensNothing)
{
    ASSERT_TRUE(QDir().mkpath(TempPath("notes")));
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    QFile text(TempPath("notes/readme.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    Prefs::PreviewAfterCreation = true;
    // An entry left by an earlier run. It must be dropped even though this run writes nothing.
    Prefs::folderPreviewItems = {FolderItem::Make(TempPath("earlier.jpg"))};
    RecordLaunches();
    m_dialogs->fileAnswers = {TempPath("notes"), TempPath("out")};
    Push("FolderButton");
    // The folder holds only a text file, so no output is written and nothing is launched.
    EXPECT_TRUE(m_launched.isEmpty());
    EXPECT_TRUE(Prefs::folderPreviewItems.isEmpty());
}

TEST_F(SelectWindowTest, AfterAFolderRunASingleImageOpensItsOutputAtOnce)
{
    MakeFolders();
    Prefs::PreviewAfterCreation = true;
    RecordLaunches();
    m_dialogs->fileAnswers = {TempPath("photos"), TempPath("out")};
    Push("FolderButton");
    // Clears the closed chooser and the recorded launches, so only the single-image run's launch
    // is checked below.
    test::DeleteClosedWindows();
    m_launched.clear();
    m_markingAtLaunch.clear();

    m_dialogs->fileAnswers = {TempPath("photos/one.jpg"), TempPath("single.jpg")};
    Push("ImageButton");
    // After a folder run, with preview still on, the single image's output is launched at once
    // rather than collected for later.
    EXPECT_EQ(m_launched, QStringList{TempPath("single.jpg")});
}

} // namespace
