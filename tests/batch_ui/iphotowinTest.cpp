// The photo-library import window: the walk over a real folder tree (order, hidden items, links),
// the preview sizes, stepping through the rows, and marking the checked rows.
#include "BatchWindowFixture.h"

#include "batch/FlowHooks.h"
#include "batch/iphotowin.h"
#include "platform/forms/FormWidgets.h"
#include "platform/forms/Forms.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

using test::BatchWindowTest;

// Fixture that points the import window at a real folder tree. The library location the product
// reports is emptied before each test and removed after it, so each test builds exactly the files
// it expects to see listed.
class ImportWindowTest : public BatchWindowTest
{
  protected:
    void SetUp() override
    {
        BatchWindowTest::SetUp();
        m_library = PhotoLibraryLocation()->AbsolutePath();
        // Removing the folder first drops anything left by an earlier test before the fresh, empty
        // folder is made.
        QDir(m_library).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_library));
    }
    void TearDown() override
    {
        // The base teardown runs first; then the library folder is removed so that nothing carries
        // over.
        BatchWindowTest::TearDown();
        QDir(m_library).removeRecursively();
    }

    QString Lib(const QString& relative) const { return m_library + "/" + relative; }

    // A small picture of the given size, in the format its extension names.
    void Picture(const QString& relative, int width = 8, int height = 6)
    {
        // Parent folders are made first because QImage::save does not create them.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Lib(relative)).absolutePath()));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 200));
        // The extension picks the format, so .png, .tif and .jpg names produce files of those
        // types. A failed save fails the test and reports the name.
        ASSERT_TRUE(image.save(Lib(relative))) << relative.toStdString();
    }
    void Photo(const QString& relative, const QString& corpusName = "Canon_40D.jpg")
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Lib(relative)).absolutePath()));
        // Copies a real camera photo from the test corpus, for tests that need true JPEG content
        // rather than a flat fill.
        CopyPhoto(corpusName, Lib(relative));
    }
    void Link(const QString& target, const QString& relative)
    {
        // Creates a link at the library-relative path that points at target, which may lie inside
        // or outside the library.
        ASSERT_TRUE(QFile::link(target, Lib(relative))) << relative.toStdString();
    }

    static iphotowin& Open() { return Forms::Instance<iphotowin>(); }
    // Column 0 holds the check box, column 1 the file name and column 2 the full path, as the
    // helpers and tests read them.
    static QTreeWidget* List(iphotowin& w) { return w.get<QTreeWidget>("ListBox1"); }
    // Row names from top to bottom, in the order the walk added them.
    static QStringList Names(iphotowin& w)
    {
        QStringList names;
        for (int i = 0; i < List(w)->topLevelItemCount(); ++i)
            names << List(w)->topLevelItem(i)->text(1);
        return names;
    }
    static QString Label(iphotowin& w, const char* name) { return Forms::Text(w.get<QLabel>(name)); }
    // Sets a row's check state directly, as a click on its box would.
    static void Check(iphotowin& w, int row) { List(w)->topLevelItem(row)->setCheckState(0, Qt::Checked); }

    QString m_library;
};

TEST_F(ImportWindowTest, RowsComeFileByFileAsTheWalkLeavesThem)
{
    // Names sort as the folder lists them: a_f1, b_D1, c_f2, d_D2.
    Picture("a_f1.jpg");
    Picture("b_D1/x1.jpg");
    Picture("b_D1/x2.png");
    Picture("c_f2.tif");
    Picture("d_D2/y1.jpeg");
    auto& window = Open();
    // Files lying directly in the library come before any file in a subfolder, and each
    // subfolder's files stay together.
    EXPECT_EQ(Names(window), QStringList({"a_f1.jpg", "c_f2.tif", "x1.jpg", "x2.png", "y1.jpeg"}));
    EXPECT_EQ(Label(window, "TotalImagesText"), "5");
    // The path column leads back to the file.
    EXPECT_EQ(List(window)->topLevelItem(2)->text(2), Lib("b_D1/x1.jpg"));
    // Rows start unchecked.
    EXPECT_EQ(List(window)->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ImportWindowTest, TheSecondFolderOfAPassIsEnteredFirst)
{
    Picture("D1/a.jpg");
    Picture("D2/b.jpg");
    // With two subfolders and no loose files, the later name is walked first, so b.jpg comes
    // before a.jpg.
    EXPECT_EQ(Names(Open()), QStringList({"b.jpg", "a.jpg"}));
}

TEST_F(ImportWindowTest, HiddenItemsAndOtherFilesAreLeftOut)
{
    Picture("shown.jpg");
    // A hidden file, a hidden folder with contents three levels deep, a hidden file in a visible
    // folder, a text file and a hidden link: none of these may be listed.
    Picture(".hidden.jpg");
    Picture(".cache/deep/er/inside.jpg");
    Picture("album/.thumb.png");
    QFile notes(Lib("album/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    Link(Lib("shown.jpg"), ".link.jpg");
    EXPECT_EQ(Names(Open()), QStringList{"shown.jpg"});
}

TEST_F(ImportWindowTest, LinksAreFollowedAndALoopIsWalkedOnce)
{
    Picture("album/pic.jpg");
    ASSERT_TRUE(QDir().mkpath(TempPath("elsewhere")));
    QImage(4, 4, QImage::Format_RGB32).save(TempPath("elsewhere/far.png"));
    QImage(4, 4, QImage::Format_RGB32).save(TempPath("target.jpg"));
    Link(m_library, "album/back to the top");     // a loop
    Link(Lib("album"), "again");                  // the same folder by another road
    Link(TempPath("elsewhere"), "outside");       // a folder outside the library
    Link(TempPath("target.jpg"), "shortcut.jpg"); // a file: listed as its target
    Link(TempPath("missing.jpg"), "broken.jpg");  // leads nowhere
    auto& window = Open();
    QStringList names = Names(window);
    // pic.jpg can be reached through album, through "again" and through the loop, yet it appears
    // only once.
    EXPECT_EQ(names.count("pic.jpg"), 1);
    EXPECT_TRUE(names.contains("far.png"));
    EXPECT_TRUE(names.contains("target.jpg"));
    EXPECT_FALSE(names.contains("shortcut.jpg"));
    EXPECT_FALSE(names.contains("broken.jpg"));
    // Exactly three rows: pic.jpg, far.png and target.jpg.
    EXPECT_EQ(names.size(), 3) << names.join(", ").toStdString();
    const int row = static_cast<int>(names.indexOf("target.jpg"));
    // The link's row points at its target outside the library, not at the link itself.
    EXPECT_EQ(List(window)->topLevelItem(row)->text(2), TempPath("target.jpg"));
}

TEST_F(ImportWindowTest, AMissingLibraryIsReported)
{
    // Removes the library folder made in SetUp, so opening finds nothing.
    QDir(m_library).removeRecursively();
    auto& window = Open();
    EXPECT_EQ(m_messages.Messages(), QStringList{"unable to open iPhoto library @ " + m_library});
    EXPECT_EQ(List(window)->topLevelItemCount(), 0);
    // A missing library leaves the count blank and the window open, unlike an empty library, which
    // shows 0.
    EXPECT_TRUE(Label(window, "TotalImagesText").isEmpty());
    EXPECT_FALSE(window.IsClosed());
}

TEST_F(ImportWindowTest, ALibraryWithoutPicturesListsNothing)
{
    ASSERT_TRUE(QDir().mkpath(Lib("empty album")));
    auto& window = Open();
    EXPECT_EQ(List(window)->topLevelItemCount(), 0);
    // The count reads 0 and no preview is drawn, in contrast to the missing-library case.
    EXPECT_EQ(Label(window, "TotalImagesText"), "0");
    EXPECT_TRUE(Label(window, "heightText").isEmpty());
    EXPECT_EQ(window.get<Forms::Canvas>("Pcanvas")->Backdrop(), nullptr);
    // Stepping an empty list selects nothing and fails nowhere.
    window.get<QToolButton>("BevelNext")->click();
    window.get<QToolButton>("BevelPrevious")->click();
    EXPECT_TRUE(List(window)->selectedItems().isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ImportWindowTest, ThePreviewFitsTheBoxAsTheRulesSay)
{
    const struct {
        int w, h, previewW, previewH;
    } cases[] = {
        {1000, 200, 400, 80}, {300, 200, 300, 200},   {4000, 3000, 333, 250},
        {600, 250, 600, 250}, {2000, 400, 1250, 250}, {401, 249, 400, 248},
    };
    // p0 to p5 sort in table order, so row i holds case i.
    for (int i = 0; i < 6; ++i)
        Picture(QString("p%1.png").arg(i), cases[i].w, cases[i].h);
    auto& window = Open();
    ASSERT_EQ(List(window)->topLevelItemCount(), 6);
    auto* canvas = window.get<Forms::Canvas>("Pcanvas");
    for (int i = 0; i < 6; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(QString("%1x%2").arg(c.w).arg(c.h).toStdString());
        // Selecting a row is enough to redraw the preview, and lb follows the selected row.
        List(window)->setCurrentItem(List(window)->topLevelItem(i));
        EXPECT_EQ(window.lb, i);
        EXPECT_EQ(canvas->size(), QSize(c.previewW, c.previewH));
        ASSERT_TRUE(canvas->Backdrop());
        EXPECT_EQ(canvas->Backdrop()->Width(), c.previewW);
        EXPECT_EQ(canvas->Backdrop()->Height(), c.previewH);
        // The labels give the source's own size, not the preview's.
        EXPECT_EQ(Label(window, "heightText"), QString::number(c.h) + " pixels");
        EXPECT_EQ(Label(window, "widthText"), QString::number(c.w) + " pixels");
    }
}

TEST_F(ImportWindowTest, RowZeroIsPreviewedWhenTheWindowOpens)
{
    Photo("photo.jpg");
    auto& window = Open();
    // The first row is current and previewed as soon as the window opens, with no selection made
    // by the test.
    EXPECT_EQ(List(window)->indexOfTopLevelItem(List(window)->currentItem()), 0);
    // The size of the copied corpus photo.
    EXPECT_EQ(Label(window, "widthText"), "100 pixels");
    EXPECT_EQ(Label(window, "heightText"), "68 pixels");
    ASSERT_TRUE(window.get<Forms::Canvas>("Pcanvas")->Backdrop());
    // The copy box starts unchecked.
    EXPECT_FALSE(window.get<QCheckBox>("CopyBox")->isChecked());
}

TEST_F(ImportWindowTest, APreviewThatCannotBeMadeKeepsTheLastOne)
{
    Picture("a.jpg", 20, 10);
    Picture("b/c.jpg", 30, 10);
    QFile broken(Lib("b/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a jpeg");
    broken.close();
    auto& window = Open();
    // broken.jpg and c.jpg come from the subfolder and sort by name after the loose a.jpg.
    ASSERT_EQ(Names(window), QStringList({"a.jpg", "broken.jpg", "c.jpg"}));
    // An undecodable row shows no message and keeps the previous row's labels, here a.jpg's width
    // of 20.
    List(window)->setCurrentItem(List(window)->topLevelItem(1)); // does not decode: silent
    EXPECT_EQ(Label(window, "widthText"), "20 pixels");
    EXPECT_TRUE(m_messages.Messages().isEmpty());

    // Once the folder is gone, selecting c.jpg reports an error and still keeps a.jpg's labels.
    QDir(Lib("b")).removeRecursively(); // the path no longer resolves
    List(window)->setCurrentItem(List(window)->topLevelItem(2));
    EXPECT_EQ(m_messages.Messages(), QStringList{"An error occured GetInfo"});
    EXPECT_EQ(Label(window, "widthText"), "20 pixels");
}

TEST_F(ImportWindowTest, PreviousAndNextWrapAround)
{
    Picture("a.png");
    Picture("b.png");
    Picture("c.png");
    auto& window = Open();
    // Index of the first selected row, or -1 when nothing is selected.
    auto selected = [&] { return List(window)->indexOfTopLevelItem(List(window)->selectedItems().value(0)); };
    ASSERT_EQ(selected(), 0);
    // Previous on the first row wraps to the last row, and lb follows.
    window.get<QToolButton>("BevelPrevious")->click();
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(window.lb, 2);
    // Next on the last row wraps to the first row.
    window.get<QToolButton>("BevelNext")->click();
    EXPECT_EQ(selected(), 0);
    window.get<QToolButton>("BevelNext")->click();
    EXPECT_EQ(selected(), 1);
    window.get<QToolButton>("BevelPrevious")->click();
    EXPECT_EQ(selected(), 0);
}

TEST_F(ImportWindowTest, CheckAllChecksEveryRowAndNeverUnchecks)
{
    Picture("a.png");
    Picture("b.png");
    auto& window = Open();
    // Pressing the button twice shows it does not toggle: after the second press every row is
    // still checked.
    for (int pass = 0; pass < 2; ++pass) {
        window.get<QToolButton>("BevelCheckAll")->click();
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(List(window)->topLevelItem(row)->checkState(0), Qt::Checked);
    }
}

TEST_F(ImportWindowTest, WatermarkWithNothingCheckedSaysSo)
{
    Picture("a.png");
    auto& window = Open();
    // Nothing is checked, so the window stays open and no save dialog is shown.
    window.get<QPushButton>("AddButton")->click();
    EXPECT_EQ(m_messages.Messages(), QStringList{"No images checked. Please check the items that you wish to add"});
    EXPECT_FALSE(window.IsClosed());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
}

TEST_F(ImportWindowTest, WatermarkMarksEveryCheckedRowWithItsOwnSaveDialogThenCloses)
{
    Photo("one.jpg", "Canon_40D.jpg");
    Photo("three.jpg", "Kodak_CX7530.jpg");
    Photo("two.jpg", "Nikon_D70.jpg");
    auto& window = Open();
    // Rows sort by name, so checking rows 0 and 2 picks one.jpg and two.jpg.
    ASSERT_EQ(Names(window), QStringList({"one.jpg", "three.jpg", "two.jpg"}));
    Check(window, 0);
    Check(window, 2);
    // One save answer per checked row, taken in row order.
    m_dialogs->fileAnswers = {TempPath("out-one.jpg"), TempPath("out-two.jpg")};
    window.get<QPushButton>("AddButton")->click();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(QFile::exists(TempPath("out-one.jpg")));
    EXPECT_TRUE(QFile::exists(TempPath("out-two.jpg")));
    EXPECT_EQ(m_dialogs->fileRequests.size(), 2u);
    // Left on for the runs that follow.
    EXPECT_TRUE(Prefs::MarkSingleImage);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(ImportWindowTest, InInteractiveModeEachCheckedFileGoesToTheInteractiveWindowInTurn)
{
    Picture("a.png");
    Picture("b.png");
    Picture("c.png");
    // Interactive mode sends each checked file to the modal hook with no output, instead of
    // showing a save dialog.
    FlowHooks::InteractiveBoxValue = [] { return true; };
    QStringList handed;
    std::vector<bool> visibleDuring;
    FlowHooks::InteractiveMarkModal = [&](const FolderItemPtr& source, const FolderItemPtr& output) {
        handed << source->Name();
        EXPECT_EQ(output, nullptr);
        EXPECT_EQ(Prefs::interactiveItem1, source);
        EXPECT_EQ(Prefs::interactiveItem2, nullptr);
        // Records whether the import window is visible during each call; it is expected to be
        // hidden every time.
        visibleDuring.push_back(Forms::Existing<iphotowin>()->isVisible());
    };
    auto& window = Open();
    window.get<QToolButton>("BevelCheckAll")->click();
    window.get<QPushButton>("AddButton")->click();
    EXPECT_EQ(handed, QStringList({"a.png", "b.png", "c.png"}));
    EXPECT_EQ(visibleDuring, std::vector<bool>(3, false));
    EXPECT_TRUE(window.IsClosed());
    EXPECT_TRUE(Prefs::MarkSingleImage);
}

TEST_F(ImportWindowTest, ASecondRequestAddsNoRowsAndANewWindowWalksAfresh)
{
    Picture("a.png");
    auto& window = Open();
    Picture("b.png");
    // A second request returns the open window without walking again, so b.png, added after
    // opening, is not listed.
    EXPECT_EQ(&Open(), &window);
    EXPECT_EQ(List(window)->topLevelItemCount(), 1);
    window.get<QPushButton>("CancelButton")->click();
    EXPECT_TRUE(window.IsClosed());
    test::DeleteClosedWindows();
    // A fresh window, made after the old one is deleted, walks the folder again and sees both
    // files.
    EXPECT_EQ(Names(Open()), QStringList({"a.png", "b.png"}));
}

TEST_F(ImportWindowTest, AWindowClosedDuringTheWalkIsLeftAlone)
{
    for (int i = 0; i < 5; ++i)
        Picture(QString("album%1/p.png").arg(i));
    // A zero-delay timer fires only when events are processed. The window is closed and empty once
    // Open returns, so the walk is expected to process events and to add no rows after its window
    // closes.
    QTimer::singleShot(0, [] {
        if (iphotowin* open = Forms::Existing<iphotowin>())
            open->close();
    });
    iphotowin& window = Open();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_EQ(List(window)->topLevelItemCount(), 0);
    test::DeleteClosedWindows();
    // Deleting closed windows removes it, so no import window remains.
    EXPECT_EQ(Forms::Existing<iphotowin>(), nullptr);
}

TEST_F(ImportWindowTest, TheWindowOpensOnTheMainWindowsCorner)
{
    // The hook supplies the main window's corner, and the import window opens with its top-left
    // there.
    iphotowin::MainWindowTopLeft = [] { return std::optional<QPoint>(QPoint(120, 90)); };
    auto& window = Open();
    EXPECT_EQ(window.geometry().topLeft(), QPoint(120, 90));
    EXPECT_EQ(window.windowTitle(), "iphoto / Batch image importing");
}

} // namespace
