// A folder run gives the same result whether its photos are marked one after the other or overlap
// on several threads: the same files byte for byte, the same dates and comments, the same messages
// in the same order, the same progress, numbering and tally - with a broken file, a picture taken
// only because it opens, a photo to turn upright, a "%" in a name and a photo that finds the disk
// full among them.
#include "FlowsTestSupport.h"
#include "common/SmallDisk.h"

#include "batch/Flows.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/FileComment.h"
#include "platform/files/Messages.h"
#include "platform/files/SqlDateTime.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <utility>

namespace flows {
namespace {

constexpr qint64 kPage = 4096;
const QString kOutPlaceholder = QStringLiteral("<out>");
const QString kModified = QStringLiteral("2021-03-04 05:06:07");
const QString kComment = QStringLiteral("Marked for the overlap comparison");

std::string Lines(const QStringList& lines) { return lines.join('\n').toStdString(); }

qint64 Pages(qint64 bytes) { return (bytes + kPage - 1) / kPage * kPage; }

// Everything one folder run left behind and told.
struct RunResult {
    std::map<QString, QByteArray> files;   // path below the output folder -> bytes
    std::map<QString, QDateTime> modified; // outputs directly in the output folder
    std::map<QString, QString> comments;   // every file's comment
    QStringList messages;                  // standard-error lines, the output folder as kOutPlaceholder
    QStringList progress;
    int nextNumber = 0;
    int photos = 0;
    int failed = 0;
    int thumbnailsNotWritten = 0;
};

// The sources: camera photos, one broken file, a PNG, a photo to turn upright, a "%" in a name, and
// late in name order a large photo of noise with two small photos after it.
struct Source {
    const char* corpus; // nullptr: made by the test
    const char* name;
};
const Source kSources[] = {
    {"Sony_HDR-HC3.jpg", "100%_crop.jpg"},
    {"Canon_40D.jpg", "a_Canon_40D.jpg"},
    {"Nikon_D70.jpg", "b_Nikon_D70.jpg"},
    {"invalid/image00971.jpg", "c_damaged.jpg"},
    {"orientation/landscape_6.jpg", "d_landscape_6.jpg"},
    {nullptr, "e_drawing.png"},
    {"Pentax_K10D.jpg", "f_Pentax_K10D.jpg"},
    {nullptr, "g_no_photo.jpg"},
    {nullptr, "x_noise.jpg"},
    {"Olympus_C8080WZ.jpg", "y_Olympus.jpg"},
    {"Panasonic_DMC-FZ30.jpg", "z_Panasonic.jpg"},
};
const QString kNoPhoto = QStringLiteral("g_no_photo.jpg");
const QString kLarge = QStringLiteral("x_noise.jpg");
// Outputs are numbered in name order: the large photo is the ninth item.
const QString kLargeOutput = QStringLiteral("wm-0009.jpg");
const QStringList kAfterLarge = {QStringLiteral("wm-0010.jpg"), QStringLiteral("wm-0011.jpg")};

PicturePtr Noise(int width, int height)
{
    auto picture = Picture::Make(width, height);
    QImage& image = picture->Image();
    std::mt19937 random(2024);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 bits = random();
            row[x] = qRgb(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
        }
    }
    return picture;
}

class FlowsOverlap : public FlowTest {
  protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetUpWatermark();
        // Texts expanded from the facts read ahead, as from the file itself.
        WaterVars::W1Text = Tokens::kImageWidth + "x" + Tokens::kImageHeight + " " + Tokens::MetadataToken("Model") + " " +
                            Tokens::kFileName;
        WaterVars::W1Size = 12;
        WaterVars::W1Transparency = 255;
        Prefs::PreviewAfterCreation = false;
        Prefs::ImageQuality = 90;
        Prefs::KeepOrginals = true;
        Prefs::renameimage = true;
        Prefs::renameimagenumbering = true;
        Prefs::renameImageBefore = QStringLiteral("wm");
        WaterVars::DoNotCopyMetadata = false;
        WaterVars::IKVThumbs = true;
        WaterVars::IKVThumbsSize = 48;
        WaterVars::IKVThumbsSide = 0;
        WaterVars::nonvisual_modifiedbox = true;
        WaterVars::nonvisual_modified = kModified;
        WaterVars::nonvisual_commentbox = true;
        WaterVars::nonvisual_comment = kComment;
        m_previousSink = SetMessageSink([this](const QString& text) {
            m_lines << MessageLine(text);
            if (m_previousSink)
                m_previousSink(text);
        });
    }
    void TearDown() override
    {
        SetMessageSink(m_previousSink);
        WaterVars::FolderRunWorkers = 0;
        WaterVars::Tally = nullptr;
        WaterVars::FolderRunPicturesHeld = nullptr;
        FlowTest::TearDown();
    }

    // Marks the source folder into `output` with `workers` threads and gathers what it did.
    RunResult Run(const QString& output, int workers)
    {
        m_lines.clear();
        m_progress.calls.clear();
        Prefs::renameimagenumber = 1;
        WaterVars::RunTally tally;
        WaterVars::Tally = &tally;
        WaterVars::FolderRunWorkers = workers;
        WaterVars::Markfld(Item("photos"), FolderItem::Make(output));
        WaterVars::FolderRunWorkers = 0;
        WaterVars::Tally = nullptr;

        RunResult result;
        QDirIterator it(output, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(output).relativeFilePath(path);
            result.files[relative] = ReadAll(path);
            result.comments[relative] = CommentMBS(FolderItem::Make(path));
            if (!relative.contains('/'))
                result.modified[relative] = QFileInfo(path).lastModified();
        }
        for (QString line : m_lines)
            result.messages << line.replace(output, kOutPlaceholder);
        result.progress = m_progress.calls;
        result.nextNumber = Prefs::renameimagenumber;
        result.photos = tally.photos;
        result.failed = tally.failed;
        result.thumbnailsNotWritten = tally.thumbnailsNotWritten;
        return result;
    }

    MessageSink m_previousSink;
    QStringList m_lines;
};

// Both runs wrote the same files with the same dates and comments, and told and counted the same.
void ExpectSameRun(const RunResult& sequential, const RunResult& overlapped)
{
    ASSERT_EQ(sequential.files.size(), overlapped.files.size());
    for (const auto& [path, bytes] : sequential.files) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(overlapped.files.count(path), 1u);
        EXPECT_TRUE(bytes == overlapped.files.at(path)) << "the files differ";
    }
    EXPECT_EQ(sequential.modified, overlapped.modified);
    EXPECT_EQ(sequential.comments, overlapped.comments);
    EXPECT_EQ(Lines(sequential.messages), Lines(overlapped.messages));
    EXPECT_EQ(Lines(sequential.progress), Lines(overlapped.progress));
    EXPECT_EQ(sequential.nextNumber, overlapped.nextNumber);
    EXPECT_EQ(sequential.photos, overlapped.photos);
    EXPECT_EQ(sequential.failed, overlapped.failed);
}

TEST_F(FlowsOverlap, OneThreadOrFourGiveTheSameRun)
{
    // The sources, on the ordinary disk.
    qint64 copies = 0;     // the "source images" copies, in whole pages
    qint64 smallRoom = 0;  // room for each small photo's output, thumbnail and the metadata tool's copy
    for (const Source& source : kSources) {
        const QString name = QString::fromUtf8(source.name);
        const QString path = Path("photos/" + name);
        ASSERT_TRUE(QDir().mkpath(Path("photos")));
        if (source.corpus) {
            ASSERT_FALSE(CopyCorpus(QString::fromUtf8(source.corpus), "photos/" + name).isEmpty()) << source.corpus;
        } else if (name == kLarge) {
            ASSERT_TRUE(SaveAsJPEGMBS(FolderItem::Make(path), Noise(3000, 2000), 92));
        } else if (name == kNoPhoto) {
            WriteAll(path, QByteArray(5000, 'x'));
        } else {
            ASSERT_TRUE(test::SolidPicture(64, 48, 0x3366CC)->Image().save(path, "PNG"));
        }
        const qint64 size = QFileInfo(path).size();
        copies += Pages(size);
        if (name != kLarge)
            smallRoom += 3 * Pages(size) + 16 * kPage;
    }
    // The large photo's output must not fit in what is left once everything else is written, even
    // when it is written before any other output; every other file must fit beside its copy. The
    // disk is full only between the large output's failed write and the removal of what it wrote.
    const qint64 slack = 64 * kPage;
    JPEGExporterMBS estimate;
    estimate.File = Item("estimate.jpg");
    estimate.Picture = OpenAsJPEGMBS(Item("photos/" + kLarge), true);
    estimate.Quality = Prefs::ImageQuality;
    ASSERT_TRUE(estimate.Export());
    const qint64 largeOutput = QFileInfo(Path("estimate.jpg")).size();
    ASSERT_GT(largeOutput, 2 * (smallRoom + slack));
    const qint64 diskSize = copies + smallRoom + slack;

    const test::SmallDisk one(Path("one"), diskSize);
    INKVANE_REQUIRE_MOUNTED(one);
    const test::SmallDisk four(Path("four"), diskSize);
    INKVANE_REQUIRE_MOUNTED(four);

    const RunResult sequential = Run(Path("one"), 1);
    const RunResult overlapped = Run(Path("four"), 4);

    // The run did what it is here to compare: every photo that can be marked was, the broken file
    // and the large photo failed, and the photos after the large one were written.
    const QStringList expectedOutputs = {"wm-0001.jpg",      "wm-0002.jpg", "wm-0003.jpg", "wm-0004.jpg", "wm-0005.jpg",
                                         "wm-0006.png.jpeg", "wm-0007.jpg", "wm-0010.jpg", "wm-0011.jpg"};
    for (const RunResult* run : {&sequential, &overlapped}) {
        SCOPED_TRACE(run == &sequential ? "one thread" : "four threads");
        QStringList outputs;
        for (const auto& [path, when] : run->modified)
            outputs << path;
        EXPECT_EQ(Lines(outputs), Lines(expectedOutputs));
        for (const QString& output : expectedOutputs) {
            SCOPED_TRACE(output.toStdString());
            EXPECT_EQ(run->modified.at(output), FromSqlDateTime(kModified));
            EXPECT_EQ(run->comments.at(output), kComment);
            EXPECT_EQ(run->files.count("thumbnails/t_" + output), 1u);
        }
        for (const QString& output : kAfterLarge)
            EXPECT_FALSE(Decoded(Path(run == &sequential ? "one/" : "four/") + output).isNull());
        EXPECT_EQ(run->files.count("source images/" + kLarge), 1u);
        EXPECT_EQ(Lines(run->messages),
                  Lines({"unable to open picture: " + Path("photos/" + kNoPhoto),
                         "Problems watermarking the image: " + kOutPlaceholder + "/" + kLargeOutput +
                             ": No space left on device"}));
        EXPECT_EQ(run->photos, 11);
        EXPECT_EQ(run->failed, 2);
        EXPECT_EQ(run->nextNumber, 12);
    }
    EXPECT_EQ(sequential.files.at("source images/100%_crop.jpg"), ReadAll(Path("photos/100%_crop.jpg")));

    ExpectSameRun(sequential, overlapped);
}

TEST_F(FlowsOverlap, PhotosPiledUpBehindASlowDiskComeOutInPhotoOrder)
{
    // Photos large enough that encoding one takes longer than the flow takes to reach the next one.
    // Each tells, when its write is finished, that the support folder lacks its metadata tool (the
    // one on the search path copies the metadata), and is opened for preview: the messages and the
    // previews show the order in which writes are finished.
    constexpr int kPhotos = 7;
    constexpr int kRelease = 3;   // the photo whose write, handed to the disk, lets it go on
    ASSERT_TRUE(QDir().mkpath(Path("photos")));
    for (int i = 1; i <= kPhotos; ++i)
        ASSERT_TRUE(SaveAsJPEGMBS(Item(QStringLiteral("photos/p%1.jpg").arg(i)), Noise(1900, 1050), 30));
    // Written at the highest quality, a photo takes the encoder far longer than it takes to read.
    Prefs::ImageQuality = 100;
    ASSERT_TRUE(QFile::remove(Path("Inkvane/Support/exiftool")));
    Prefs::PreviewAfterCreation = true;
    ASSERT_TRUE(QDir().mkpath(Path("one")));
    ASSERT_TRUE(QDir().mkpath(Path("four")));
    const RunResult sequential = Run(Path("one"), 1);
    QStringList previews = std::exchange(m_launched, {});
    for (QString& path : previews)
        path.replace(Path("one"), Path("four"));

    // The disk stage holds the first photo's write until the flow has handed it the write of photo
    // kRelease; the flow then waits there until the disk has written everything handed to it, so
    // that all of it is written but not yet finished when the flow goes on.
    const QString firstWrite = Path("four/wm-0001.jpg");
    const QString lastPiled = Path(QStringLiteral("four/wm-%1.jpg").arg(kRelease, 4, 10, QLatin1Char('0')));
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool heldInTurn = false;
    bool piledUp = false;
    QStringList written;
    WaterVars::FolderRunDiskStage.run = [&](const QString& writes, const std::function<void()>& work) {
        if (writes == firstWrite) {
            std::unique_lock lock(mutex);
            heldInTurn = changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
        }
        work();
        const std::lock_guard lock(mutex);
        written << writes;
        changed.notify_all();
    };
    WaterVars::FolderRunDiskStage.queued = [&](const QString& writes) {
        if (writes != lastPiled)
            return;
        std::unique_lock lock(mutex);
        released = true;
        changed.notify_all();
        piledUp = changed.wait_for(lock, std::chrono::seconds(20), [&] { return written.contains(lastPiled); });
    };
    const RunResult overlapped = Run(Path("four"), 4);
    WaterVars::FolderRunDiskStage = {};

    EXPECT_TRUE(heldInTurn) << "the flow did not hand over photo " << kRelease << " while the disk held the first write";
    EXPECT_TRUE(piledUp) << "the disk did not write the photos piled up behind it: " << Lines(written);
    // The disk wrote in photo order, each photo's copy before its output.
    QStringList inOrder;
    for (int i = 1; i <= kPhotos; ++i)
        inOrder << Path(QStringLiteral("four/source images/p%1.jpg").arg(i))
                << Path(QStringLiteral("four/wm-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(Lines(written), Lines(inOrder));
    EXPECT_EQ(overlapped.messages.size(), kPhotos) << Lines(overlapped.messages);
    // The note fails no photo: each was written with its metadata.
    EXPECT_EQ(overlapped.failed, 0);
    EXPECT_EQ(previews.size(), kPhotos);
    EXPECT_EQ(Lines(m_launched), Lines(previews));
    ExpectSameRun(sequential, overlapped);
}

TEST_F(FlowsOverlap, AThumbnailThatCannotBeMadeIsToldInItsPlace)
{
    // Thumbnails asked for with no size (the options field left empty): each photo's thumbnail
    // fails while its picture is encoded, which a run overlapping its photos does on a helper thread.
    for (const char* name : {"Canon_40D.jpg", "Nikon_D70.jpg", "Pentax_K10D.jpg"})
        ASSERT_FALSE(CopyCorpus(QString::fromUtf8(name), QStringLiteral("photos/") + name).isEmpty());
    WaterVars::IKVThumbsSize = 0;
    Prefs::KeepOrginals = false;
    ASSERT_TRUE(QDir().mkpath(Path("one")));
    ASSERT_TRUE(QDir().mkpath(Path("four")));

    const RunResult sequential = Run(Path("one"), 1);
    const RunResult overlapped = Run(Path("four"), 4);

    // Told about its output, where the thumbnail is written, as when the photo is marked on its own.
    ASSERT_EQ(sequential.messages.size(), 6) << Lines(sequential.messages);
    // Each with its reason: the thumbnail's own place and why it failed there.
    const std::string out = kOutPlaceholder.toStdString();
    EXPECT_EQ(sequential.messages.first().toStdString(),
              "Problems making image in ScaleImg: " + out + "/wm-0001.jpg: no picture of that size");
    EXPECT_EQ(sequential.messages.at(1).toStdString(), "error in creating thumbnails: " + out + "/wm-0001.jpg: " + out +
                                                           "/thumbnails/t_wm-0001.jpg: the thumbnail could not be made");
    EXPECT_EQ(Lines(sequential.messages), Lines(overlapped.messages));
    // Each photo is written: its thumbnail is counted apart, the photo not failed.
    for (const RunResult* run : {&sequential, &overlapped}) {
        EXPECT_EQ(run->photos, 3);
        EXPECT_EQ(run->failed, 0);
        EXPECT_EQ(run->thumbnailsNotWritten, 3);
        EXPECT_EQ(run->files.count("wm-0001.jpg"), 1u);
        EXPECT_EQ(run->files.count("thumbnails/t_wm-0001.jpg"), 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(Path("one/thumbnails")));
}

TEST_F(FlowsOverlap, APipeAmongThePhotosIsToldAsOnOneThread)
{
    // Sizing a photo before it is read ahead opens no pipe: opening one would wait for ever.
    ASSERT_FALSE(CopyCorpus("Canon_40D.jpg", "photos/a.jpg").isEmpty());
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("photos/b_pipe.jpg")).constData(), 0600), 0);
    ASSERT_FALSE(CopyCorpus("Nikon_D70.jpg", "photos/c.jpg").isEmpty());
    Prefs::KeepOrginals = false;
    ASSERT_TRUE(QDir().mkpath(Path("one")));
    ASSERT_TRUE(QDir().mkpath(Path("four")));

    const RunResult sequential = Run(Path("one"), 1);
    const RunResult overlapped = Run(Path("four"), 4);

    EXPECT_EQ(sequential.failed, 1);
    EXPECT_EQ(Lines(sequential.messages), Lines({"unable to open picture: " + Path("photos/b_pipe.jpg")}));
    ExpectSameRun(sequential, overlapped);
}

TEST_F(FlowsOverlap, EightWorkersDecodingFourPhotosAtOnceGiveTheSameRunAsOne)
{
    // On eight workers four photos are decoded at once and finish in any order; what the run writes
    // and tells is still that of one photo after the other, thumbnails included.
    for (const char* name : {"Canon_40D.jpg", "Canon_DIGITAL_IXUS_400.jpg", "Fujifilm_FinePix_E500.jpg",
                             "Kodak_CX7530.jpg", "Nikon_D70.jpg", "Olympus_C8080WZ.jpg", "Panasonic_DMC-FZ30.jpg",
                             "Pentax_K10D.jpg", "Sony_HDR-HC3.jpg"})
        ASSERT_FALSE(CopyCorpus(QString::fromUtf8(name), QStringLiteral("photos/") + name).isEmpty());
    // Photos stored turned and mirrored, which the run stands upright as it reads them and turns back
    // as it encodes them.
    for (int k = 2; k <= 8; ++k)
        ASSERT_FALSE(CopyCorpus(QStringLiteral("orientation/landscape_%1.jpg").arg(k),
                                QStringLiteral("photos/landscape_%1.jpg").arg(k))
                         .isEmpty());
    ASSERT_TRUE(SaveAsJPEGMBS(Item("photos/Noise.jpg"), Noise(3000, 2000), 92));
    QFile notAPhoto(Path("photos/Not_a_photo.jpg"));
    ASSERT_TRUE(notAPhoto.open(QIODevice::WriteOnly) && notAPhoto.write(QByteArray(4000, '\x5a')) == 4000);
    notAPhoto.close();
    ASSERT_TRUE(QDir().mkpath(Path("one")));
    ASSERT_TRUE(QDir().mkpath(Path("eight")));

    const RunResult sequential = Run(Path("one"), 1);
    const RunResult overlapped = Run(Path("eight"), 8);

    EXPECT_EQ(sequential.photos, 18);
    EXPECT_EQ(sequential.failed, 1);
    EXPECT_EQ(Lines(sequential.messages), Lines({"unable to open picture: " + Path("photos/Not_a_photo.jpg")}));
    ExpectSameRun(sequential, overlapped);
}

TEST_F(FlowsOverlap, LargePhotosOnEightWorkersHoldNoMorePicturesThanFitInTheMemoryBound)
{
    // Eight photos of 48 MP: eight workers could read four of them while a fifth is rendered, but the
    // decoded pictures the run holds together - read ahead, in the render, waiting for the encoder or
    // being encoded - must fit in 512 MB (less on a machine that allows a single picture less).
    constexpr int kWidth = 8000;
    constexpr int kHeight = 6000;
    constexpr qint64 kPictureBytes = qint64(kWidth) * kHeight * 4;
    ASSERT_TRUE(QDir().mkpath(Path("photos")));
    ASSERT_TRUE(SaveAsJPEGMBS(Item("photos/p1.jpg"), test::SolidPicture(kWidth, kHeight, qRgb(90, 120, 150)), 80));
    for (int i = 2; i <= 8; ++i)
        ASSERT_TRUE(QFile::copy(Path("photos/p1.jpg"), Path(QStringLiteral("photos/p%1.jpg").arg(i))));
    // Only the pictures matter here.
    Prefs::KeepOrginals = false;
    WaterVars::IKVThumbs = false;
    WaterVars::DoNotCopyMetadata = true;
    ASSERT_TRUE(QDir().mkpath(Path("out")));

    // Told with the run's lock held: one call at a time.
    std::atomic<int> mostPictures = 0;
    std::atomic<qint64> mostBytes = 0;
    WaterVars::FolderRunPicturesHeld = [&](int pictures, qint64 bytes) {
        mostPictures = std::max(mostPictures.load(), pictures);
        if (pictures > 1)
            mostBytes = std::max(mostBytes.load(), bytes);
    };
    const RunResult run = Run(Path("out"), 8);
    WaterVars::FolderRunPicturesHeld = nullptr;

    EXPECT_EQ(run.photos, 8);
    EXPECT_EQ(run.failed, 0) << Lines(run.messages);
    const qint64 bound = std::min<qint64>(qint64(512) << 20, LargestPictureBytes());
    const int fit = static_cast<int>(std::max<qint64>(bound / kPictureBytes, 1));
    EXPECT_LE(mostPictures.load(), fit);
    EXPECT_LE(mostBytes.load(), bound);
    // The run did read ahead while it held a picture, as far as the bound lets it.
    EXPECT_GE(mostPictures.load(), std::min(fit, 2));
}

} // namespace
} // namespace flows
