// Thumbnails beside the output, the remembered second place and the folder question.
#include "batch/Thumbnails.h"
#include "common/TestSupport.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

namespace {

// Collects every Qt log text while a test runs, so tests can check whether a log line was written.
QStringList g_log;

// The message type and context are ignored, so every level is recorded the same way.
void RecordLog(QtMsgType, const QMessageLogContext&, const QString& text) { g_log << text; }

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        WaterVars::ResetToLoadValues();
        Prefs::ResetToLoadValues();
        WaterVars::IKVThumbsSize = 300;
        // Side 0 with size 300 is the default for tests that do not set their own.
        WaterVars::IKVThumbsSide = 0;
        Prefs::ImageQuality = 85;
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        // "elsewhere" is the folder the scripted folder question answers with.
        ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
        g_log.clear();
        // The previous handler is kept so that TearDown can restore it and later suites log as
        // usual.
        m_previousHandler = qInstallMessageHandler(RecordLog);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        WaterVars::ResetToLoadValues();
        Prefs::ResetToLoadValues();
    }

    QString Path(const QString& relative) const { return m_dir.filePath(relative); }
    FolderItemPtr Item(const QString& relative) const { return FolderItem::Make(Path(relative)); }

    // Puts a plain file where a folder or a file would go, so that writing there fails.
    void Block(const QString& relative) const
    {
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("in the way");
    }

    // Returns an empty size when the file is missing or is not JPEG data, so a comparison with a
    // real size fails in both cases.
    static QSize JpegSize(const QString& path)
    {
        QImageReader reader(path);
        if (reader.format() != "jpeg")
            return {};
        return reader.read().size();
    }

    QTemporaryDir m_dir;
    test::DialogScript m_dialogs;
    test::MessageRecorder m_messages;
    QtMessageHandler m_previousHandler = nullptr;
};

// Side 0 fits the longer edge to the size, side 1 fixes the height and side 2 fixes the width. For
// example, 3000x2000 with side 1 and size 100 gives 150x100, and a very thin 2000x3 picture keeps
// at least one pixel (100x1). Each row writes "thumbnails/t_beach.jpg" beside the output,
// replacing the file from the row before.
TEST_F(ThumbnailTest, WrittenBesideTheOutputAtTheThumbnailSize)
{
    const struct {
        int width, height, side, size;
        QSize expected;
    } cases[] = {
        {3000, 2000, 0, 300, {300, 200}},
        {2000, 3000, 0, 300, {200, 300}},
        {1000, 1000, 0, 300, {300, 300}},
        {3000, 2000, 1, 100, {150, 100}},
        {3000, 2000, 2, 150, {150, 100}},
        {2000, 3, 0, 100, {100, 1}},
        {3, 2000, 0, 100, {1, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " side " << c.side);
        WaterVars::IKVThumbsSide = c.side;
        WaterVars::IKVThumbsSize = c.size;
        WaterVars::CreateThumbnail(test::SolidPicture(c.width, c.height, 0x336699), Item("out/beach.jpg"));
        EXPECT_EQ(JpegSize(Path("out/thumbnails/t_beach.jpg")), c.expected);
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
    // The folder beside the output worked, so no second place is remembered.
    EXPECT_EQ(WaterVars::thumbnailFolder, nullptr);
}

TEST_F(ThumbnailTest, ReplacesAnExistingThumbnail)
{
    ASSERT_TRUE(QDir().mkpath(Path("out/thumbnails")));
    // A plain file already stands at the thumbnail's path and must be replaced without asking.
    Block("out/thumbnails/t_beach.jpg");
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0xff0000), Item("out/beach.jpg"));
    EXPECT_EQ(JpegSize(Path("out/thumbnails/t_beach.jpg")), QSize(300, 200));
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
}

TEST_F(ThumbnailTest, WrittenAtTheOutputsQuality)
{
    // Noise shows the quality in the file size.
    auto picture = Picture::Make(300, 300);
    // The fixed seed gives the same noise on each run. Noise barely compresses, so the quality
    // setting shows in the file size.
    QRandomGenerator random(7);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            picture->Image().setPixel(x, y, 0xff000000 | random.bounded(0x1000000));
    Prefs::ImageQuality = 20;
    WaterVars::CreateThumbnail(picture, Item("out/low.jpg"));
    Prefs::ImageQuality = 95;
    WaterVars::CreateThumbnail(picture, Item("out/high.jpg"));
    const qint64 low = QFileInfo(Path("out/thumbnails/t_low.jpg")).size();
    const qint64 high = QFileInfo(Path("out/thumbnails/t_high.jpg")).size();
    EXPECT_GT(low, 0);
    EXPECT_GT(high, low * 2);
}

TEST_F(ThumbnailTest, FailedWriteAsksOnceThenUsesTheRememberedFolder)
{
    // A plain file named "thumbnails" means the folder cannot be made.
    Block("out/thumbnails");   // the output folder refuses its "thumbnails" folder
    m_dialogs->fileAnswers = {Path("elsewhere")};

    WaterVars::CreateThumbnail(test::SolidPicture(3000, 2000, 0x00ff00), Item("out/one.jpg"));
    ASSERT_EQ(m_dialogs->fileRequests.size(), 1u);
    const Dialogs::FileRequest& request = m_dialogs->fileRequests.front();
    EXPECT_EQ(request.actionCaption, "Select the folder for your thumbnails");
    EXPECT_EQ(request.title, "Thumbnail folder");
    EXPECT_EQ(request.prompt, "Select");
    EXPECT_EQ(request.startFolder, Path("out"));
    EXPECT_EQ(m_dialogs->log, QStringList({"SelectFolder: Thumbnail folder"}));
    // The thumbnail goes into a "thumbnails" folder inside the chosen folder, not into the chosen
    // folder itself.
    EXPECT_EQ(JpegSize(Path("elsewhere/thumbnails/t_one.jpg")), QSize(300, 200));
    ASSERT_NE(WaterVars::thumbnailFolder, nullptr);
    EXPECT_EQ(WaterVars::thumbnailFolder->AbsolutePath(), Path("elsewhere/thumbnails"));

    // The second output uses the remembered folder, so the request count stays at one.
    WaterVars::CreateThumbnail(test::SolidPicture(2000, 3000, 0x00ff00), Item("out/two.jpg"));
    EXPECT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(JpegSize(Path("elsewhere/thumbnails/t_two.jpg")), QSize(200, 300));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    // This log line is written only when the chosen folder fails as well.
    EXPECT_FALSE(g_log.contains("Had to ask for thumbnail location"));
}

TEST_F(ThumbnailTest, RememberedFolderThatKeepsFailingAsksEveryTime)
{
    // The user picked the output's own folder, so the remembered folder is the failing one.
    ASSERT_TRUE(QDir().mkpath(Path("out/thumbnails/t_beach.jpg")));   // a folder where the file would go
    WaterVars::thumbnailFolder = Item("out/thumbnails");
    m_dialogs->fileAnswers = {Path("elsewhere")};
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), Item("out/beach.jpg"));
    EXPECT_EQ(m_dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(JpegSize(Path("elsewhere/thumbnails/t_beach.jpg")), QSize(300, 200));
    // After asking again, the remembered folder moves to the new choice.
    EXPECT_EQ(WaterVars::thumbnailFolder->AbsolutePath(), Path("elsewhere/thumbnails"));
}

TEST_F(ThumbnailTest, CancelledQuestionReportsAndRemembersNothing)
{
    Block("out/thumbnails");
    // No folder answer is scripted, so the question ends without a choice, and the error is
    // reported.
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), Item("out/beach.jpg"));
    EXPECT_EQ(m_messages.Messages(), QStringList({"error in creating thumbnails"}));
    EXPECT_EQ(WaterVars::thumbnailFolder, nullptr);

    // Nothing remembered: the next failed thumbnail asks again.
    m_messages.Clear();
    m_dialogs->fileAnswers = {Path("elsewhere")};
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), Item("out/beach.jpg"));
    // Two requests means both calls asked: the first one, which was cancelled, and this one.
    EXPECT_EQ(m_dialogs->fileRequests.size(), 2u);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    EXPECT_TRUE(QFile::exists(Path("elsewhere/thumbnails/t_beach.jpg")));
}

TEST_F(ThumbnailTest, ChosenFolderThatCannotHoldThumbnailsIsLogged)
{
    Block("out/thumbnails");
    // The chosen folder is also blocked, so writing fails a second time.
    Block("elsewhere/thumbnails");
    m_dialogs->fileAnswers = {Path("elsewhere")};
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), Item("out/beach.jpg"));
    EXPECT_TRUE(g_log.contains("Had to ask for thumbnail location"));
    EXPECT_EQ(m_messages.Messages(), QStringList({"error in creating thumbnails"}));
}

TEST_F(ThumbnailTest, OutputWithoutParentReports)
{
    // Neither the root, which has no parent, nor a null output is asked about; each is reported
    // once.
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), FolderItem::Make("/"));
    WaterVars::CreateThumbnail(test::SolidPicture(600, 400, 0), nullptr);
    EXPECT_EQ(m_messages.Messages(), QStringList({"error in creating thumbnails", "error in creating thumbnails"}));
    EXPECT_TRUE(m_dialogs->fileRequests.empty());
}

} // namespace
