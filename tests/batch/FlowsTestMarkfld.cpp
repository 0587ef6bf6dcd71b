// The whole-folder flow over real folders: the corpus photos with broken ones among them, hidden
// items, files that are no pictures, subfolders, the same-folder question, copies of the sources,
// numbering, the interactive hand-over and the progress window it drives.
#include "FlowsTestSupport.h"

#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QDirIterator>
#include <QFileInfo>
#include <stdexcept>

namespace {

using namespace flows;

// A pixel counts as red when its red channel is above 200 and green and blue are both below 70;
// loose bounds are used because the checked pictures are decoded from JPEG, which does not keep
// exact colours.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70; }

QStringList Entries(const QString& folder)
{
    // Hidden and system entries are included so hidden leftovers are caught, and "." and ".." are
    // left out; QDir::Name without IgnoreCase sorts case-sensitively, so "B.JPEG" lists before
    // "a.jpg".
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class FlowsMarkfld : public FlowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the watermark and folders below are set on a fresh test
        // folder; preview is turned off so no preview is asked for after each write.
        FlowTest::SetUp();
        SetUpWatermark();
        Prefs::PreviewAfterCreation = false;
        // ASSERT_TRUE here stops the test if "photos" (the source) or "out" (the usual target)
        // cannot be made.
        ASSERT_TRUE(QDir().mkpath(Path("photos")));
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }

    // The Text1 lines the progress window was given, in order.
    QStringList ShownNames() const
    {
        QStringList names;
        // Keeps only the calls that start with the six-character prefix "Text1 " and strips it, so
        // "Text1 a.jpg" becomes "a.jpg".
        for (const QString& call : m_progress.calls)
            if (call.startsWith("Text1 "))
                names << call.mid(6);
        return names;
    }
};

TEST_F(FlowsMarkfld, CorpusFolderIsMarkedInOneRunAndBrokenFilesDoNotStopIt)
{
    // Every corpus photo, the broken ones included, in one folder.
    QStringList photos;
    // Walks the corpus subfolders too, so the orientation photos are included.
    QDirIterator it(test::CorpusPath(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Flattens the relative path into one name, so "orientation/landscape_8.jpg" becomes
        // "orientation_landscape_8.jpg", the name checked for the turned photo below.
        const QString name = QDir(test::CorpusPath()).relativeFilePath(path).replace('/', '_');
        ASSERT_FALSE(CopyCorpus(QDir(test::CorpusPath()).relativeFilePath(path), "photos/" + name).isEmpty());
        photos << name;
    }
    // Guards that the corpus was actually found and copied, rather than passing on an almost empty
    // folder.
    ASSERT_GE(photos.size(), 30);
    WriteAll(Path("photos/notes.txt"), "shopping list");
    // A readable photo whose name starts with a dot, so only its hidden state keeps it from being
    // marked.
    WriteAll(Path("photos/.hidden.jpg"), ReadAll(test::CorpusPath("Canon_40D.jpg")));
    test::SolidPicture(40, 30, 0x00FF00)->Image().save(Path("photos/photo.png"));
    // With originals kept, each accepted item is copied unchanged into "source images" under the
    // output folder.
    Prefs::KeepOrginals = true;
    // Listed before the run, so the expected count holds the source items only.
    const QStringList items = Entries(Path("photos"));

    WaterVars::Markfld(Item("photos"), Item("out"));

    // Progress: every item counted, hidden ones never shown, hidden at the end.
    EXPECT_EQ(m_progress.maximum, items.size());
    EXPECT_FALSE(m_progress.shown);
    EXPECT_EQ(m_progress.calls.first(), QString("Maximum %1").arg(items.size()));
    EXPECT_EQ(m_progress.calls.last(), "Hide");
    EXPECT_FALSE(ShownNames().contains(".hidden.jpg"));
    // Items that are not pictures are still named and typed in the progress window, with the type
    // taken from the extension.
    EXPECT_TRUE(m_progress.calls.contains("Text2 Type = txt"));
    EXPECT_TRUE(m_progress.calls.contains("Text2 Type = png"));

    // Each photo was either marked or reported; the messages are the single-image flow's.
    int reported = 0;
    for (const QString& name : photos) {
        SCOPED_TRACE(name.toStdString());
        // A photo with no output file counts as one reported failure.
        if (!QFileInfo::exists(Path("out/" + name)))
            ++reported;
    }
    EXPECT_LT(reported, 5);
    // Each failure must produce exactly one message, so no photo fails silently and none is
    // reported twice.
    EXPECT_EQ(m_messages.Messages().size(), reported) << m_messages.Messages().join(" | ").toStdString();
    for (const QString& message : m_messages.Messages())
        EXPECT_EQ(message, "unable to open picture");
    for (const char* camera : {"Canon_40D.jpg", "Nikon_D70.jpg", "Sony_HDR-HC3.jpg"}) {
        SCOPED_TRACE(camera);
        // Pixel (10, 2) lies near the top-left corner, where the mark is expected in each camera
        // photo.
        EXPECT_TRUE(IsRed(Decoded(Path("out/") + camera).pixel(10, 2)));
    }
    // Stored turned a quarter clockwise from upright: the upright top is the stored right edge.
    const QImage turned = Decoded(Path("out/orientation_landscape_8.jpg"));
    // The pixel checked sits three pixels in from the right edge at half the height.
    EXPECT_TRUE(IsRed(turned.pixel(turned.width() - 3, turned.height() / 2)));
    // Metadata is copied by default, so the camera model survives marking.
    EXPECT_EQ(ExifTag(Path("out/Canon_40D.jpg"), "Model"), "Canon EOS 40D");
    // A picture that is not JPEG is written as JPEG with ".jpeg" added after its full name.
    EXPECT_TRUE(QFileInfo::exists(Path("out/photo.png.jpeg")));
    EXPECT_FALSE(QFileInfo::exists(Path("out/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("out/notes.txt.jpeg")));
    EXPECT_FALSE(QFileInfo::exists(Path("out/.hidden.jpg")));

    // Copies of the accepted items only.
    QStringList accepted = photos;
    accepted << "photo.png";
    accepted.sort();
    EXPECT_EQ(Entries(Path("out/source images")), accepted);
    EXPECT_EQ(ReadAll(Path("out/source images/Canon_40D.jpg")), ReadAll(test::CorpusPath("Canon_40D.jpg")));
    // The per-file rotation is back to zero once the run ends.
    EXPECT_EQ(WaterVars::WRotation, 0);
}

TEST_F(FlowsMarkfld, EachFileGetsItsOwnOrientation)
{
    CopyCorpus("orientation/landscape_6.jpg", "photos/a.jpg");
    CopyCorpus("orientation/landscape_1.jpg", "photos/b.jpg");
    // Without copied metadata the output carries no orientation tag, so the turn must be applied
    // to the pixels.
    WaterVars::DoNotCopyMetadata = true;   // written upright, so the turn shows in the size
    WaterVars::Markfld(Item("photos"), Item("out"));
    // The turned file and the upright one both come out 600 by 450, showing that each file's turn
    // is found on its own and does not carry over to the next.
    EXPECT_EQ(Decoded(Path("out/a.jpg")).size(), QSize(600, 450));
    const QImage b = Decoded(Path("out/b.jpg"));
    ASSERT_EQ(b.size(), QSize(600, 450));
    EXPECT_TRUE(IsRed(b.pixel(300, 2)));
    EXPECT_EQ(WaterVars::WRotation, 0);
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkfld, SameFolderQuestionCancelledWritesNothing)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    const QStringList before = Entries(Path("photos"));
    const QByteArray bytes = ReadAll(Path("photos/a.jpg"));
    // The folder dialog answers with the source folder itself, and the question is answered with
    // button 1, "Cancel", which is also the cancel button.
    m_dialogs->fileAnswers = {Path("photos")};
    m_dialogs->askAnswers = {1};

    WaterVars::Markfld(Item("photos"), nullptr);

    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(m_dialogs->fileRequests.front().title, "New Folder for watermarked folder");
    EXPECT_EQ(m_dialogs->fileRequests.front().prompt, "Select where to put the output watermarked images folder?");
    ASSERT_EQ(m_dialogs->questions.size(), 1u);
    const Dialogs::Question& q = m_dialogs->questions.front();
    EXPECT_EQ(q.icon, Dialogs::Icon::Caution);
    EXPECT_EQ(q.title, QString());
    EXPECT_EQ(q.text, "You have selected to save the same folder as the original");
    EXPECT_EQ(q.explanation,
              "You have selected to save the same folder as the original and this will replace the original, "
              "Click save if this is ok and Cancel if not. \n\nNote that watermarking is not reversible.");
    EXPECT_EQ(q.buttons, (QStringList{"Save", "Cancel"}));
    EXPECT_EQ(q.cancelButton, 1);

    // Cancelling gives one "User canceled" message, before the progress window is touched and
    // without changing a byte in the source.
    EXPECT_EQ(m_messages.Messages(), QStringList{"User canceled"});
    EXPECT_EQ(m_progress.calls, QStringList());
    EXPECT_EQ(Entries(Path("photos")), before);
    EXPECT_EQ(ReadAll(Path("photos/a.jpg")), bytes);
}

TEST_F(FlowsMarkfld, SameFolderSavedMarksOverTheSourcesAndNothingTwice)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    CopyCorpus("Nikon_D70.jpg", "photos/B.JPEG");
    test::SolidPicture(40, 30, 0x00FF00)->Image().save(Path("photos/c.bmp"));
    Prefs::KeepOrginals = true;
    m_dialogs->fileAnswers = {Path("photos")};
    // Answer 0 picks "Save", so the marked files replace the sources.
    m_dialogs->askAnswers = {0};

    WaterVars::Markfld(Item("photos"), nullptr);

    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(Entries(Path("photos")),
              (QStringList{"B.JPEG", "a.jpg", "c.bmp", "c.bmp.jpeg", "source images"}));
    EXPECT_EQ(ShownNames(), (QStringList{"B.JPEG", "a.jpg", "c.bmp"}));
    EXPECT_EQ(m_progress.maximum, 3);
    EXPECT_TRUE(IsRed(Decoded(Path("photos/a.jpg")).pixel(50, 2)));
    // Marked over itself, the photo keeps its own metadata.
    EXPECT_EQ(ExifTag(Path("photos/a.jpg"), "Model"), "Canon EOS 40D");
    EXPECT_EQ(ExifTag(Path("photos/B.JPEG"), "Make"), "NIKON CORPORATION");
    EXPECT_EQ(ReadAll(Path("photos/source images/a.jpg")), ReadAll(test::CorpusPath("Canon_40D.jpg")));
    EXPECT_EQ(Entries(Path("photos/source images")), (QStringList{"B.JPEG", "a.jpg", "c.bmp"}));
}

TEST_F(FlowsMarkfld, GivenOutputFolderEqualToTheSourceIsUsedWithoutAQuestion)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    // When the caller passes the source as the output folder, neither the folder dialog nor the
    // same-folder question appears.
    WaterVars::Markfld(Item("photos"), Item("photos"));
    EXPECT_TRUE(m_dialogs->questions.empty());
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
    EXPECT_TRUE(IsRed(Decoded(Path("photos/a.jpg")).pixel(50, 2)));
}

TEST_F(FlowsMarkfld, CancelledFolderDialogEndsTheRunQuietly)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    // No folder answer is queued, so the single folder request goes unanswered; the run ends with
    // no message, no progress call and nothing in "out".
    WaterVars::Markfld(Item("photos"), nullptr);
    EXPECT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(m_messages.Messages(), QStringList());
    EXPECT_EQ(m_progress.calls, QStringList());
    EXPECT_EQ(Entries(Path("out")), QStringList());
}

TEST_F(FlowsMarkfld, ChosenFolderInsideTheSourceIsNoSameFolder)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    // The chosen folder sits inside the source, so it differs from the source and no question is
    // asked.
    m_dialogs->fileAnswers = {Path("photos/marked")};
    WaterVars::Markfld(Item("photos"), nullptr);
    EXPECT_TRUE(m_dialogs->questions.empty());
    EXPECT_EQ(Entries(Path("photos/marked")), QStringList{"a.jpg"});
    // "marked" exists before the listing, so it is counted and named as an item, yet produces no
    // message and is not marked.
    EXPECT_EQ(ShownNames(), (QStringList{"a.jpg", "marked"}));
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkfld, EmptyAndHiddenOnlyFolders)
{
    WaterVars::Markfld(Item("photos"), Item("out"));
    // An empty folder still opens and closes the progress window, with a maximum of 0.
    EXPECT_EQ(m_progress.calls, (QStringList{"Maximum 0", "Value 0", "Show", "Hide"}));

    m_progress.calls.clear();
    WriteAll(Path("photos/.DS_Store"), "x");
    WriteAll(Path("photos/.a.jpg"), ReadAll(test::CorpusPath("Canon_40D.jpg")));
    WaterVars::Markfld(Item("photos"), Item("out"));
    // Hidden entries are counted (2) but never named, so the first label stays "Label:" and
    // nothing is written.
    EXPECT_EQ(m_progress.calls, (QStringList{"Maximum 2", "Value 0", "Show", "Hide"}));
    EXPECT_EQ(m_progress.text1, "Label:");
    EXPECT_EQ(Entries(Path("out")), QStringList());
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkfld, ProgressNamesEachItemBeforeItIsWorkedOn)
{
    CopyCorpus("Canon_40D.jpg", "photos/photo.final.JPG");
    WriteAll(Path("photos/IMG"), "no picture");
    WriteAll(Path("photos/notes.txt"), "no picture");
    WriteAll(Path("photos/trailing."), "no picture");
    ASSERT_TRUE(QDir().mkpath(Path("photos/shots.jpg")));   // a folder with a picture's name
    ASSERT_TRUE(QDir().mkpath(Path("photos/sub")));

    WaterVars::Markfld(Item("photos"), Item("out"));

    // Per item the order is name, type, value, refresh. The type is the text after the last dot:
    // "photo.final.JPG" gives "JPG", "trailing." gives an empty type, and a name with no dot such
    // as "IMG" or "sub" gives the whole name. Folders are counted like files.
    EXPECT_EQ(m_progress.calls, (QStringList{
        "Maximum 6", "Value 0", "Show",
        "Text1 IMG", "Text2 Type = IMG", "Value 1", "Refresh",
        "Text1 notes.txt", "Text2 Type = txt", "Value 2", "Refresh",
        "Text1 photo.final.JPG", "Text2 Type = JPG", "Value 3", "Refresh",
        "Text1 shots.jpg", "Text2 Type = jpg", "Value 4", "Refresh",
        "Text1 sub", "Text2 Type = sub", "Value 5", "Refresh",
        "Text1 trailing.", "Text2 Type = ", "Value 6", "Refresh",
        "Hide"}));
    // The folder named like a picture goes to the single-image flow, which cannot open it.
    EXPECT_EQ(m_messages.Messages(), QStringList{"unable to open picture"});
    EXPECT_EQ(Entries(Path("out")), QStringList{"photo.final.JPG"});
}

TEST_F(FlowsMarkfld, NumberedNamesAndTheJpegRule)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    test::SolidPicture(40, 30, 0x00FF00)->Image().save(Path("photos/b.tif"));
    WriteAll(Path("photos/c.txt"), "skipped before it is named");
    // With numbering on, "wm" is the prefix and numbering starts at 7.
    Prefs::renameimage = true;
    Prefs::renameimagenumbering = true;
    Prefs::renameImageBefore = "wm";
    Prefs::renameimagenumber = 7;

    WaterVars::Markfld(Item("photos"), Item("out"));

    // Numbers use four digits; the text file is skipped before naming and takes no number, so
    // a.jpg gets 7 and b.tif gets 8, with ".jpeg" added because it is not JPEG.
    EXPECT_EQ(Entries(Path("out")), (QStringList{"wm-0007.jpg", "wm-0008.tif.jpeg"}));
    // The next free number, 9, is stored back into the preferences.
    EXPECT_EQ(Prefs::renameimagenumber, 9);
    EXPECT_EQ(m_messages.Messages(), QStringList());
}

TEST_F(FlowsMarkfld, CopiesInSourceImagesAreNeverReplaced)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    ASSERT_TRUE(QDir().mkpath(Path("out/source images")));
    // A copy that already exists in "source images" must not be overwritten, even when it differs
    // from the source.
    WriteAll(Path("out/source images/a.jpg"), "the only original");
    Prefs::KeepOrginals = true;
    WaterVars::Markfld(Item("photos"), Item("out"));
    EXPECT_EQ(ReadAll(Path("out/source images/a.jpg")), "the only original");
    EXPECT_TRUE(QFileInfo::exists(Path("out/a.jpg")));
}

TEST_F(FlowsMarkfld, InteractiveRunHandsEachFileOverAndReadsTheBoxOnce)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    CopyCorpus("Nikon_D70.jpg", "photos/b.jpg");
    WriteAll(Path("photos/c.txt"), "no picture");
    m_interactiveBox = true;
    FlowHooks::InteractiveMarkModal = [this](const FolderItemPtr& source, const FolderItemPtr& output) {
        // Records each hand-over as its source path and planned output path.
        m_interactive.emplace_back(source->AbsolutePath(), output->AbsolutePath());
        m_interactiveBox = false;   // clearing the box during the run changes nothing for it
    };

    WaterVars::Markfld(Item("photos"), Item("out"));

    // Only the two photos are handed over; the text file is not, and the flow itself writes
    // nothing to "out".
    ASSERT_EQ(m_interactive.size(), 2u);
    EXPECT_EQ(m_interactive[0], std::make_pair(Path("photos/a.jpg"), Path("out/a.jpg")));
    EXPECT_EQ(m_interactive[1], std::make_pair(Path("photos/b.jpg"), Path("out/b.jpg")));
    EXPECT_EQ(Entries(Path("out")), QStringList());
    EXPECT_EQ(m_progress.calls.last(), "Hide");
}

TEST_F(FlowsMarkfld, FailureOfTheRunItselfLeavesTheProgressWindowShown)
{
    CopyCorpus("Canon_40D.jpg", "photos/a.jpg");
    CopyCorpus("Nikon_D70.jpg", "photos/b.jpg");
    Prefs::renameimage = true;
    Prefs::renameimagenumbering = true;
    Prefs::renameimagenumber = 1;
    m_interactiveBox = true;
    // The hook throws on its first call, so the run fails inside the loop itself rather than for a
    // single picture.
    FlowHooks::InteractiveMarkModal = [this](const FolderItemPtr& source, const FolderItemPtr&) {
        m_interactive.emplace_back(source->AbsolutePath(), QString());
        throw std::runtime_error("the window could not be built");
    };

    WaterVars::Markfld(Item("photos"), Item("out"));

    // The throw is caught once for the whole run: one message, no second hand-over, and the window
    // still shows "a.jpg" because "Hide" is never reached.
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in MarkFLD"});
    EXPECT_EQ(m_interactive.size(), 1u);
    EXPECT_TRUE(m_progress.shown);
    EXPECT_EQ(m_progress.text1, "a.jpg");
    // The number was taken for a.jpg before the hook threw, so it stays advanced to 2.
    EXPECT_EQ(Prefs::renameimagenumber, 2);
}

} // namespace
