// The end of one photo's turn: the canvas, Cancel, and WaterMark writing the placements in
// full-image pixels and marking the photo through the single-image flow.
#include "InteractiveFixture.h"

#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "platform/imaging/Imaging.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace test {
namespace {

class MarkTest : public InteractiveTest {
  protected:
    // The base setup runs first, so the watermark values assigned here stand over anything it
    // leaves in WaterVars.
    void SetUp() override
    {
        InteractiveTest::SetUp();
        WaterVars::W1Text = "Proof";
        WaterVars::W1Size = 200;
        WaterVars::W1SizeList = 23; // "200"
        // Pure red at full opacity lets the red-pixel filters below (red over 200, green and blue
        // under 80) find the drawn text.
        WaterVars::W1Color = 0xFF0000;
        WaterVars::W1Transparency = 255; // the colour as it is
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        // As a first run leaves the support folder: the metadata copy finds exiftool there.
        ASSERT_TRUE(QDir().mkpath(Path("Inkvane/Support")));
        // The test stops here when exiftool cannot be found on the search path, because the
        // metadata copy needs the linked executable.
        const QString exiftool = QStandardPaths::findExecutable("exiftool");
        ASSERT_FALSE(exiftool.isEmpty());
        QFile::link(exiftool, Path("Inkvane/Support/exiftool"));
    }
    // Opens the window at 1440x900 and loads the photo with its output item. EXPECT rather than
    // ASSERT lets the calling test go on to report its own checks even if no full picture was
    // built.
    InterActiveWin& Loaded(const FolderItemPtr& photo, const FolderItemPtr& destination)
    {
        InterActiveWin& window = OpenAt(1440, 900);
        window.fLoadImage(photo, destination);
        EXPECT_TRUE(window.FullPic);
        return window;
    }
    // Finds a button by its object name and clicks it, so the window's own click handler runs.
    static void Press(InterActiveWin& window, const char* button) { window.get<QAbstractButton>(button)->click(); }
    // The stored pixels of a JPEG, without the turn its orientation asks for.
    static QImage Stored(const QString& path)
    {
        QImageReader reader(path);
        // Without this, Qt would apply the EXIF turn. Size and position checks must see the pixels
        // as written to disk.
        reader.setAutoTransform(false);
        return reader.read();
    }
};

// A repaint with no photo loaded must raise no message. After loading, a click on the canvas must
// not move the stored drag origin.
TEST_F(MarkTest, APaintBeforeAnyPhotoAndAPressChangeNothing)
{
    InterActiveWin& window = OpenAt(1440, 900);
    window.get<QWidget>("Canvas1")->repaint();
    window.fLoadImage(WritePhoto("photo.jpg", 4000, 3000), nullptr);
    // Sentinel values: if the press recorded a point, oldX and oldY would no longer read 7 and 9.
    window.oldX = 7;
    window.oldY = 9;
    QTest::mouseClick(window.get<QWidget>("Canvas1"), Qt::LeftButton, {}, QPoint(120, 80));
    EXPECT_EQ(window.oldX, 7);
    EXPECT_EQ(window.oldY, 9);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// Changing the size popup writes W1Size at once. Cancel closes without marking, and the value
// written by the control survives the Cancel.
TEST_F(MarkTest, CancelMarksNothingKeepsWhatTheControlsWroteAndTheNextWindowStartsEmpty)
{
    InterActiveWin& window = Loaded(WritePhoto("photo.jpg", 4000, 3000), Item("out/photo.jpg"));
    window.get<QComboBox>("PopupMenu1")->setCurrentText("36");
    EXPECT_EQ(WaterVars::W1Size, 36);
    // A QPointer goes null if the window is deleted, so either a deleted or a closed window passes
    // the check after the press.
    const QPointer<InterActiveWin> first(&window);
    Press(window, "PushButton5");
    EXPECT_TRUE(!first || first->IsClosed());
    EXPECT_FALSE(QFile::exists(Path("out/photo.jpg")));
    EXPECT_EQ(WaterVars::W1Size, 36);
    // Asking Forms for the window again must give a fresh instance with no file loaded, not the
    // cancelled one.
    InterActiveWin& next = Forms::Instance<InterActiveWin>();
    EXPECT_NE(&next, first.data());
    EXPECT_EQ(next.FilePath, nullptr);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(MarkTest, WaterMarkStoresTheWindowsPlacementsInFullImagePixelsAndMarksTheGivenFile)
{
    InterActiveWin& window = Loaded(WritePhoto("photo.jpg", 4000, 3000), Item("out/photo.jpg"));
    // A 4000x3000 photo in a 1440x900 window is previewed at a quarter, 1000x750, so every preview
    // coordinate is multiplied by 4 on the way out.
    ASSERT_DOUBLE_EQ(window.CurrentScale, 0.25);
    // Preview point (300,120) divided by the 0.25 scale gives the stored full-image point
    // (1200,480) checked below.
    window.fPic1X = 300;
    window.fPic1Y = 120;
    window.f1custom = true;
    window.f1POS = 1;
    window.f2POS = 6;
    window.f3POS = 2;
    const QPointer<InterActiveWin> self(&window);
    Press(window, "MarkButton");

    EXPECT_EQ(WaterVars::W1PicX, "1200");
    EXPECT_EQ(WaterVars::W1PicY, "480");
    EXPECT_TRUE(WaterVars::W1Custom);
    EXPECT_EQ(WaterVars::W1Position, 1);
    EXPECT_EQ(WaterVars::W2Position, 6);
    EXPECT_EQ(WaterVars::WIposition, 2);
    EXPECT_TRUE(!self || self->IsClosed());
    // A destination was given to the load, so marking must not ask for a save location.
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
    const QImage marked = Stored(Path("out/photo.jpg"));
    ASSERT_EQ(marked.size(), QSize(4000, 3000));
    // The red text stands centred on the stored point.
    const QRect text = BoundingBox(marked, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; });
    ASSERT_TRUE(text.isValid());
    // Within the width of a few glyph bearings; a point left in preview pixels would lie at 300.
    EXPECT_NEAR(text.center().x(), 1200, 30);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(MarkTest, WaterMarkShowsItsProgressAndWritesEachCustomFlagAsTheWindowHoldsIt)
{
    WaterVars::W2Custom = true;
    WaterVars::WICustom = true;
    InterActiveWin& window = Loaded(WritePhoto("photo.jpg", 400, 300), Item("out/photo.jpg"));
    window.f1custom = true;
    window.f2custom = false;
    window.f3custom = false;
    auto* progress = window.get<QProgressBar>("ProgressBar1");
    // isVisibleTo is used after the press because the window itself may already be closed or
    // hidden once marking ends.
    EXPECT_FALSE(progress->isVisible());
    Press(window, "MarkButton");
    EXPECT_TRUE(progress->isVisibleTo(&window));
    EXPECT_EQ(progress->value(), 100);
    EXPECT_TRUE(WaterVars::W1Custom);
    EXPECT_FALSE(WaterVars::W2Custom);
    EXPECT_FALSE(WaterVars::WICustom);
}

// The orientation-6 photo is marked once per ROTBevel choice. Member 0 stands for rotation code 0
// and member 1 for code 1.
TEST_F(MarkTest, TheTurnShownDecidesTheRotationCode)
{
    const FolderItemPtr photo = FolderItem::Make(CorpusPath("orientation/landscape_6.jpg"));
    // A small size keeps the text from covering the corners compared below.
    WaterVars::W1Size = 10;
    WaterVars::W1SizeList = 4; // "10"
    struct Case {
        int member;
        int rotation;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.member);
        const QString out = Path(QStringLiteral("out/turn%1.jpg").arg(c.member));
        InterActiveWin& window = Loaded(photo, FolderItem::Make(out));
        const QImage upright = window.FullPic->Image();
        window.get<QAbstractButton>("ROTBevel", c.member)->click();
        window.get<QAbstractButton>("MarkButton")->click();
        // The code was this mark's alone: nothing is left for the next one.
        EXPECT_EQ(WaterVars::WRotation, 0);
        if (c.member == 0) {
            // Taken from the file for this photo.
            // Shown as its orientation asks.
            QImageReader shown(out);
            shown.setAutoTransform(true);
            const QImage marked = shown.read();
            // Read with auto-transform, the output must have the upright photo's size.
            ASSERT_EQ(marked.size(), upright.size());
            // Upright: the corners carry the colours of the upright photo.
            const QImage small = marked.scaled(4, 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QImage expected = upright.scaled(4, 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_TRUE(ImagesMatch(expected.convertToFormat(QImage::Format_RGB32),
                                    small.convertToFormat(QImage::Format_RGB32), 60));
        } else {
            // Marked with the code of the turn shown, as the flow marks the photo given that code
            // (the settings are those the window's mark left).
            const QString direct = Path("out/direct.jpg");
            // The direct mark uses code 1 with the settings the window left, then resets WRotation
            // so later cases and tests start from 0.
            WaterVars::WRotation = c.rotation;
            WaterVars::MarkImg(photo, FolderItem::Make(direct));
            WaterVars::WRotation = 0;
            QFile written(out), expected(direct);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
            // Byte equality shows the window's mark ran the same single-image flow as a direct
            // call with that code.
            EXPECT_TRUE(written.readAll() == expected.readAll());
        }
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// Five stored orientations of one scene, four of them mirrored or transposed, must preview upright
// and put the line where the preview showed it.
TEST_F(MarkTest, AMirroredPhotoIsShownUprightAndMarkedWhereThePreviewShowedTheLine)
{
    WaterVars::W1Text = "Proof";
    WaterVars::W1Size = 36;
    WaterVars::W1Color = 0x0000FF;
    // Counts a pixel as part of the blue line when blue is over 150 and exceeds both red and green
    // by more than 80.
    auto blue = [](QRgb p) { return qBlue(p) > 150 && qBlue(p) - std::max(qRed(p), qGreen(p)) > 80; };
    // The output as a viewer shows it.
    auto upright = [](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return reader.read();
    };
    // The same scene, stored as each orientation asks; 1 is stored upright.
    QImage previewOfUpright;
    QRect lineInUpright;
    // Orientation 1 must come first: its preview and line position become the reference for every
    // later case.
    for (const int orientation : {1, 2, 4, 5, 7}) {
        SCOPED_TRACE(orientation);
        const QString out = Path(QStringLiteral("out/landscape_%1.jpg").arg(orientation));
        InterActiveWin& window =
            Loaded(FolderItem::Make(CorpusPath(QStringLiteral("orientation/landscape_%1.jpg").arg(orientation))),
                   FolderItem::Make(out));
        // Compared in the large: each photo carries its own number in the middle.
        const QImage preview = window.InterActivePic->Image().scaled(4, 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The line placed by hand near the top-left corner of the preview.
        window.fPic1X = window.InterActivePic->Width() / 6;
        window.fPic1Y = window.InterActivePic->Height() / 6;
        window.f1custom = true;
        window.get<QAbstractButton>("MarkButton")->click();
        const QImage marked = upright(out);
        // 600x450 is the upright size of the scene as a viewer shows it. The orientation tags are
        // applied by the reader.
        ASSERT_EQ(marked.size(), QSize(600, 450));
        const QRect line = BoundingBox(marked, blue);
        ASSERT_TRUE(line.isValid());
        // With the line placed at a sixth of the preview, its centre must fall inside the top-left
        // third, under 200 by 150 of 600x450.
        EXPECT_LT(line.center().x(), 200);
        EXPECT_LT(line.center().y(), 150);
        if (orientation == 1) {
            previewOfUpright = preview.convertToFormat(QImage::Format_RGB32);
            lineInUpright = line;
        } else {
            // Upright in the preview as the unturned photo is, and marked at the same place.
            EXPECT_TRUE(ImagesMatch(previewOfUpright, preview.convertToFormat(QImage::Format_RGB32), 60));
            // A 3-pixel tolerance allows for rounding between preview and full-image coordinates
            // under each transform.
            EXPECT_NEAR(line.center().x(), lineInUpright.center().x(), 3);
            EXPECT_NEAR(line.center().y(), lineInUpright.center().y(), 3);
        }
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// With no destination, marking must open one save request with the prompt below. The checks that
// follow show nothing written, either in the output folder or beside the source, and the window
// closed.
TEST_F(MarkTest, WithoutADestinationMarkingAsksAndACancelWritesNothingYetCloses)
{
    InterActiveWin& window = Loaded(WritePhoto("photo.jpg", 400, 300), nullptr);
    const QPointer<InterActiveWin> self(&window);
    Press(window, "MarkButton");
    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(m_dialogs->fileRequests[0].prompt, "Choose where to save the JPEG to");
    EXPECT_TRUE(!self || self->IsClosed());
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files), QStringList());
    // Only the source photo remains in the test folder: no output was written next to it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"photo.jpg"}));
}

// A zero scale makes the mark fail with the update-canvas error. The window must stay open with
// its progress bar shown and no output file.
TEST_F(MarkTest, AFailureIsShownAndTheWindowStaysOpenWithItsProgress)
{
    InterActiveWin& window = Loaded(WritePhoto("photo.jpg", 400, 300), Item("out/photo.jpg"));
    window.CurrentScale = 0;
    Press(window, "MarkButton");
    EXPECT_EQ(m_messages.Messages(), QStringList{"Error in watermark updatecanvas"});
    EXPECT_FALSE(window.IsClosed());
    EXPECT_TRUE(window.get<QProgressBar>("ProgressBar1")->isVisibleTo(&window));
    EXPECT_FALSE(QFile::exists(Path("out/photo.jpg")));
}

// A file that is not a picture fails to load. Pressing WaterMark then closes the window without
// writing any output or touching the stored settings.
TEST_F(MarkTest, AWindowWhoseLoadFailedWritesNothingAndClosesOnWaterMark)
{
    WaterVars::W1Position = 5;
    WaterVars::W2Position = 7;
    WaterVars::WIposition = 3;
    // Distinct stored values, so any write-back from the failed window would show up in the checks
    // below.
    WaterVars::W1PicX = "77";
    WaterVars::W1PicY = "66";
    WaterVars::W1Custom = true;
    WaterVars::WICustom = true;
    {
        QFile text(Path("x.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    InterActiveWin& window = OpenAt(1440, 900);
    window.fLoadImage(Item("x.jpg"), Item("out/x.jpg"));
    // Messages raised by the failed load are discarded, so the final check covers only the press.
    m_messages.Clear();
    const QPointer<InterActiveWin> self(&window);
    Press(window, "MarkButton");
    EXPECT_TRUE(!self || self->IsClosed());
    EXPECT_EQ(WaterVars::W1Position, 5);
    EXPECT_EQ(WaterVars::W2Position, 7);
    EXPECT_EQ(WaterVars::WIposition, 3);
    EXPECT_EQ(WaterVars::W1PicX, "77");
    EXPECT_EQ(WaterVars::W1PicY, "66");
    // W2PicX and W2Custom were never set here. They must keep the values the fixture starts with.
    EXPECT_EQ(WaterVars::W2PicX, "");
    EXPECT_TRUE(WaterVars::W1Custom);
    EXPECT_FALSE(WaterVars::W2Custom);
    EXPECT_TRUE(WaterVars::WICustom);
    EXPECT_FALSE(QFile::exists(Path("out/x.jpg")));
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// A folder run through the starter start-up installs: a nudge in the first photo's window is
// where the second window shows line 1, and both photos carry it at the same pixel.
TEST_F(MarkTest, ANudgeInAFolderRunCarriesOverToTheNextPhoto)
{
    ASSERT_TRUE(QDir().mkpath(Path("in")));
    WritePhoto("in/a.jpg", 4000, 3000);
    WritePhoto("in/b.jpg", 4000, 3000);
    // The hooks make the folder run take the interactive path and show each photo's window through
    // InteractiveMarkModal. They are cleared after the run.
    FlowHooks::InteractiveBoxValue = [] { return true; };
    FlowHooks::InteractiveMarkModal = &InteractiveMarkModal;

    struct Seen {
        int x = 0, y = 0;
        double scale = 0;
    };
    std::vector<Seen> seen;
    // The timer is owned by guard and is deleted with it at the end of the test.
    QObject guard;
    auto* timer = new QTimer(&guard);
    // Markfld blocks inside each modal window, so the window is driven from a 5 ms timer. It acts
    // only once the window is visible, application-modal and past its opening.
    QObject::connect(timer, &QTimer::timeout, [&] {
        InterActiveWin* window = Forms::Existing<InterActiveWin>();
        if (!window || !window->isVisible() || window->windowModality() != Qt::ApplicationModal ||
            !window->WindowNotOpening)
            return;
        if (seen.empty()) {
            window->get<QRadioButton>("Text1button")->click();
            for (int i = 0; i < 5; ++i)
                window->get<QAbstractButton>("LeftButton")->click();
            window->get<QAbstractButton>("UpButton")->click();
        }
        // The point and scale are recorded just before Mark, so they are the values the mark uses.
        seen.push_back({window->fPic1X, window->fPic1Y, window->CurrentScale});
        window->get<QPushButton>("MarkButton")->click();
    });
    timer->start(5);

    WaterVars::Markfld(Item("in"), Item("out"));
    timer->stop();
    FlowHooks::InteractiveBoxValue = nullptr;
    FlowHooks::InteractiveMarkModal = nullptr;

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].x, seen[0].x);
    EXPECT_EQ(seen[1].y, seen[0].y);
    // Sorting by name pairs outputs[0] with a.jpg and outputs[1] with b.jpg.
    const QStringList outputs = QDir(Path("out")).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_EQ(outputs.size(), 2) << outputs.join(" ").toStdString();
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    const QRect first = BoundingBox(Stored(Path("out/" + outputs[0])), red);
    const QRect second = BoundingBox(Stored(Path("out/" + outputs[1])), red);
    ASSERT_TRUE(first.isValid());
    EXPECT_NEAR(first.left(), second.left(), 2);
    EXPECT_NEAR(first.top(), second.top(), 2);
    EXPECT_NEAR(first.right(), second.right(), 2);
    EXPECT_NEAR(first.bottom(), second.bottom(), 2);
    // Where the window showed it, in full-image pixels.
    ASSERT_GT(seen[0].scale, 0);
    // The first photo's preview x divided by its scale gives the full-image x. The text centre
    // must lie within 30 pixels of it.
    EXPECT_NEAR(first.center().x(), seen[0].x / seen[0].scale, 30);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

// A photo stored on its side (orientation 6) turns nothing but itself: whichever way its window
// ends, or while it stays open, an upright photo marked next, alone or in a folder run, comes out
// byte for byte as in a fresh start.
TEST_F(MarkTest, APhotosTurnStaysWithIt)
{
    const FolderItemPtr turned = FolderItem::Make(CorpusPath("orientation/landscape_6.jpg"));
    ASSERT_TRUE(QDir().mkpath(Path("in")));
    ASSERT_TRUE(QFile::copy(CorpusPath("orientation/landscape_1.jpg"), Path("in/upright.jpg")));
    // An unreadable file yields an empty array, and the ASSERTs below catch that for the baseline.
    auto bytes = [this](const QString& name) {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The one photo of a folder run's output folder.
    auto runOutput = [&](const QString& folder) {
        const QStringList written = QDir(Path(folder)).entryList(QDir::Files);
        // A folder run here must write exactly one photo, since the input folder holds only
        // upright.jpg.
        EXPECT_EQ(written.size(), 1) << written.join(" ").toStdString();
        return written.isEmpty() ? QByteArray() : bytes(folder + "/" + written.front());
    };
    // Marks the upright photo alone into out/<tag>.jpg and as a folder run into run-<tag>, so both
    // paths are checked after each ending.
    auto markUpright = [&](const QString& tag) {
        WaterVars::MarkImg(Item("in/upright.jpg"), Item("out/" + tag + ".jpg"));
        EXPECT_TRUE(QDir().mkpath(Path("run-" + tag)));
        WaterVars::Markfld(Item("in"), Item("run-" + tag));
    };

    // The baseline is taken before any turned photo has been loaded, so it holds what a fresh
    // start writes.
    markUpright("fresh");
    const QByteArray fresh = bytes("out/fresh.jpg");
    const QByteArray freshRun = runOutput("run-fresh");
    ASSERT_FALSE(fresh.isEmpty());
    ASSERT_FALSE(freshRun.isEmpty());

    enum class End { Cancel, StaysOpen, MarkedWithNinety, MarkedAsStored };
    const struct {
        const char* tag;
        End end;
    } cases[] = {
        {"cancel", End::Cancel},
        {"open", End::StaysOpen},
        {"ninety", End::MarkedWithNinety},
        {"stored", End::MarkedAsStored},
    };
    // Each case loads the turned photo, ends its window one way, then marks the upright photo and
    // compares the bytes with the baseline.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        InterActiveWin& window = Loaded(turned, Item(QStringLiteral("out/turned-%1.jpg").arg(c.tag)));
        ASSERT_EQ(window.FullPic->Image().size(), QSize(600, 450)); // stood upright in the window
        switch (c.end) {
        case End::Cancel:
            Press(window, "PushButton5");
            break;
        case End::StaysOpen:
            break;
        case End::MarkedWithNinety:
            // Member 1 selects rotation code 1 before marking, so one ending writes a turn
            // explicitly.
            window.get<QAbstractButton>("ROTBevel", 1)->click();
            Press(window, "MarkButton");
            break;
        case End::MarkedAsStored:
            Press(window, "MarkButton");
            break;
        }
        // Only the StaysOpen case may leave a window existing. The other three endings close
        // theirs.
        EXPECT_EQ(Forms::Existing<InterActiveWin>() != nullptr, c.end == End::StaysOpen);
        EXPECT_EQ(WaterVars::WRotation, 0);
        markUpright(c.tag);
        EXPECT_TRUE(bytes(QStringLiteral("out/%1.jpg").arg(c.tag)) == fresh);
        EXPECT_TRUE(runOutput("run-" + QString(c.tag)) == freshRun);
        // Closes any window still open before the next case loads one.
        CloseInteractiveWindow();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

} // namespace
} // namespace test
