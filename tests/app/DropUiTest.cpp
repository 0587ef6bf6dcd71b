// The roads of a dropped or opened file: ProcessDrop, the drops on the main window and on its drop
// button, and documents handed over by the desktop.
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/MainWindow.h"
#include "batch/FlowHooks.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

const QString kConfigureFirst = "please Configure your Watermark First";
const QString kSaveTitle = "SaveFile: Watermark and save as New JPEG";
const QString kFolderTitle = "SelectFolder: New Folder for watermarked folder";

class DropTest : public test::AppUiTest {
protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        UseExistingSupportFolder();
        // Loads the settings as the program does at start; the lines after it then set the values
        // these tests depend on.
        App::CreateLoadSettingXMLonOpen();
        WaterVars::W1Text = "Proof";
        Prefs::PreviewAfterCreation = false;
        test::CopyPhoto(TempPath("in/a.jpg"));
        // b.jpg comes from a different sample photo, so the two JPEGs are not the same picture.
        test::CopyPhoto(TempPath("in/b.jpg"), "Nikon_D70.jpg");
        test::CopyPhoto(TempPath("in/c.png"));
        ASSERT_TRUE(QDir().mkpath(TempPath("in/folder")));
        test::WriteFile(TempPath("in/notes.txt"), "not a picture");
        ASSERT_TRUE(QDir().mkpath(TempPath("out")));
        // The two hooks record paths in place of the real interactive window: InteractiveOpen
        // catches the non-modal opens of drops and opened documents, InteractiveMarkModal the
        // per-file opens of the folder flow; its second argument is ignored here.
        FlowHooks::InteractiveOpen = [this](const FolderItemPtr& file) { m_interactive << file->AbsolutePath(); };
        FlowHooks::InteractiveMarkModal = [this](const FolderItemPtr& file, const FolderItemPtr&) {
            m_interactiveModal << file->AbsolutePath();
        };
    }
    // A FolderItem for a path under the test's temporary folder; the path need not exist.
    FolderItemPtr Item(const QString& name) { return FolderItem::Make(TempPath(name)); }

    // A drag of local files: entered, then dropped, on `target`; returns whether the drag was
    // accepted when it entered.
    bool Drop(QWidget* target, const QStringList& names)
    {
        // Both events below keep a pointer to this mime data, so it has to live until the drop has
        // been sent, which it does inside this function.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << QUrl::fromLocalFile(TempPath(name));
        mime.setUrls(urls);
        // The target decides on the enter event, as with a real drag; a refused enter returns
        // false at once and no drop is sent.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // The drop is handled once the drop event has returned.
        EXPECT_TRUE(drop.isAccepted());
        // RunUntil calls the predicate until it returns true; this one counts its calls and is
        // true on the 21st, so the event loop turns a fixed number of times and work the drop
        // posted can run before the test looks.
        int handled = 0;
        test::RunUntil([&] { return ++handled > 20; });
        return true;
    }

    // Absolute paths handed to InteractiveOpen, in the order they came.
    QStringList m_interactive;
    // Absolute paths handed to InteractiveMarkModal, in the order they came.
    QStringList m_interactiveModal;
};

TEST_F(DropTest, NothingConfiguredOnlySaysSo)
{
    WaterVars::W1Text.clear();
    WaterVars::W2Text.clear();
    WaterVars::WiPath.clear();
    // A file and a folder each get the message once, and neither opens a dialog or the interactive
    // window.
    App::ProcessDrop(Item("in/a.jpg"));
    App::ProcessDrop(Item("in/folder"));
    EXPECT_EQ(m_messages.Messages(), QStringList({kConfigureFirst, kConfigureFirst}));
    EXPECT_TRUE(m_dialogs->log.isEmpty());
    EXPECT_TRUE(m_interactive.isEmpty());

    // Any one of the three counts as a watermark; the start-up defaults' blank line 2 does too.
    m_messages.Clear();
    WaterVars::W2Text = " ";
    App::ProcessDrop(Item("in/a.jpg"));
    // No file answer is queued, so the save dialog is only logged and then cancelled.
    EXPECT_EQ(m_dialogs->log, QStringList({kSaveTitle}));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(DropTest, AFileIsMarkedWhereTheUserSaysWhenTheBoxIsCleared)
{
    OpenMainWindow().InteractiveBox()->setChecked(false);
    // The stubbed save dialog returns this path as its answer.
    m_dialogs->fileAnswers.push_back(TempPath("out/marked.jpg"));
    App::ProcessDrop(Item("in/a.jpg"));

    EXPECT_EQ(m_dialogs->log, QStringList({kSaveTitle}));
    EXPECT_FALSE(QImage(TempPath("out/marked.jpg")).isNull());
    EXPECT_TRUE(m_interactive.isEmpty());
}

TEST_F(DropTest, AFileGoesToTheInteractiveWindowWhenTheBoxIsTicked)
{
    OpenMainWindow().InteractiveBox()->setChecked(true);
    // A stale second item is set first; the drop must clear it, as the check below shows.
    Prefs::interactiveItem2 = Item("in/b.jpg");
    App::ProcessDrop(Item("in/a.jpg"));

    EXPECT_EQ(m_interactive, QStringList({TempPath("in/a.jpg")}));
    ASSERT_TRUE(Prefs::interactiveItem1);
    EXPECT_EQ(Prefs::interactiveItem1->AbsolutePath(), TempPath("in/a.jpg"));
    EXPECT_FALSE(Prefs::interactiveItem2);
    EXPECT_TRUE(m_dialogs->log.isEmpty());
}

TEST_F(DropTest, AFolderGoesToTheFolderFlowWhichAsksForTheOutputFolder)
{
    OpenMainWindow().InteractiveBox()->setChecked(true);
    // One photo in its own folder, so the folder flow opens exactly one modal window, seen through
    // the hook.
    test::CopyPhoto(TempPath("photos/one.jpg"));
    m_dialogs->fileAnswers.push_back(TempPath("out"));
    App::ProcessDrop(Item("photos"));

    EXPECT_EQ(m_dialogs->log, QStringList({kFolderTitle}));
    // The folder flow decides about interactive mode file by file, not ProcessDrop.
    EXPECT_TRUE(m_interactive.isEmpty());
    EXPECT_EQ(m_interactiveModal, QStringList({TempPath("photos/one.jpg")}));
}

TEST_F(DropTest, NothingToRouteIsReported)
{
    // A null item routes nowhere and gives only the error message.
    App::ProcessDrop(nullptr);
    EXPECT_EQ(m_messages.Messages(), QStringList({"Error in app.processDrop"}));
}

TEST_F(DropTest, AnOpenedDocumentTakesTheSameRoadWithoutATypeTest)
{
    OpenMainWindow().InteractiveBox()->setChecked(true);
    // A text file still reaches the interactive window, although a drag of it is refused (see
    // ADragOfOtherFilesIsNotTaken).
    App::Event_OpenDocument(Item("in/notes.txt"));
    EXPECT_EQ(m_interactive, QStringList({TempPath("in/notes.txt")}));
}

TEST_F(DropTest, TheWindowTakesFoldersAndPicturesInTheDragsOrder)
{
    MainWindow& main = OpenMainWindow();
    main.InteractiveBox()->setChecked(true);
    // The drag mixes pictures, a text file and a folder in this order.
    ASSERT_TRUE(Drop(&main, {"in/b.jpg", "in/notes.txt", "in/a.jpg", "in/folder", "in/c.png"}));

    // Only the three pictures, in the drag's order; notes.txt is skipped without a message.
    EXPECT_EQ(m_interactive, QStringList({TempPath("in/b.jpg"), TempPath("in/a.jpg"), TempPath("in/c.png")}));
    // The folder went to the folder flow, whose output dialog was cancelled.
    EXPECT_EQ(m_dialogs->log, QStringList({kFolderTitle}));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(DropTest, ADragOfOtherFilesIsNotTaken)
{
    MainWindow& main = OpenMainWindow();
    main.InteractiveBox()->setChecked(true);
    // A drag holding only a non-picture file is refused on enter, so Drop returns false.
    EXPECT_FALSE(Drop(&main, {"in/notes.txt"}));
    EXPECT_TRUE(m_interactive.isEmpty());
}

TEST_F(DropTest, TheDropButtonTakesDropsToo)
{
    MainWindow& main = OpenMainWindow();
    main.InteractiveBox()->setChecked(true);
    // BevelButton2 is the large drop button on the form.
    QWidget* button = main.control("BevelButton2").widget();
    ASSERT_TRUE(Drop(button, {"in/a.jpg", "in/notes.txt", "in/b.jpg"}));
    EXPECT_EQ(m_interactive, QStringList({TempPath("in/a.jpg"), TempPath("in/b.jpg")}));
}

TEST_F(DropTest, TheDropButtonRefusesADragOfOtherFiles)
{
    MainWindow& main = OpenMainWindow();
    main.InteractiveBox()->setChecked(true);
    QWidget* button = main.control("BevelButton2").widget();
    EXPECT_FALSE(Drop(button, {"in/notes.txt"}));
    // Moving over it, the drag is still refused: the pointer shows no drop.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(TempPath("in/notes.txt"))});
    QDragMoveEvent move(QPoint(8, 8), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &move);
    EXPECT_FALSE(move.isAccepted());
    // The same mime data now carries the folder; only the enter is sent, so nothing is dropped and
    // nothing opens.
    mime.setUrls({QUrl::fromLocalFile(TempPath("in/folder"))});
    QDragEnterEvent folder(QPoint(8, 8), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &folder);
    EXPECT_TRUE(folder.isAccepted()) << "a folder is taken";
    EXPECT_TRUE(m_interactive.isEmpty());
}

TEST_F(DropTest, OneFileThatCannotBeMarkedDoesNotStopTheOthers)
{
    MainWindow& main = OpenMainWindow();
    main.InteractiveBox()->setChecked(false);
    // 3000 bytes of 'x' under a .jpg name: the name passes the type test, but the content is no
    // picture.
    test::WriteFile(TempPath("in/broken.jpg"), QByteArray(3000, 'x'));
    // The stub hands out the answers in the order the save dialogs ask.
    m_dialogs->fileAnswers = {TempPath("out/1.jpg"), TempPath("out/2.jpg"), TempPath("out/3.jpg")};
    ASSERT_TRUE(Drop(&main, {"in/a.jpg", "in/broken.jpg", "in/b.jpg"}));

    EXPECT_FALSE(QImage(TempPath("out/1.jpg")).isNull());
    // The broken file leaves a message, yet the run goes on to b.jpg.
    EXPECT_FALSE(m_messages.Messages().isEmpty());
    // The broken file asked for no destination, so the third file got the second answer.
    EXPECT_FALSE(QImage(TempPath("out/2.jpg")).isNull());
}

} // namespace
