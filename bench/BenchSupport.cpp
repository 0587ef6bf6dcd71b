/*
 * Builds the shared inputs and measurements of the benchmarks: synthetic photo-like pictures,
 * medians, the number of usable cores, child processes timed under /usr/bin/time, and folders of
 * tagged JPEGs. MakeTurnedRunFolders ties these together. It fills the landscape folder on one
 * thread per usable core, tags those files in place with exiftool, then has exiftool write copies
 * marked orientation 6 into the portrait folder.
 */
#include "BenchSupport.h"

#include "platform/imaging/ImageCodecs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

#include <sched.h>

PicturePtr PhotoLikePicture(int width, int height, unsigned seed)
{
    auto picture = Picture::Make(width, height);
    QImage& image = picture->Image();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A sawtooth from -11 to 11 repeating every 23 steps along a diagonal, added to red
            // and taken from blue; for x=5, y=2 it gives (35+6)%23-11 = 7.
            const int texture = ((x * 7 + y * 3) % 23) - 11;
            // Each channel is a gradient across the picture plus texture and noise, clamped below
            // to 0..255; the red gradient alone spans 0..199 across the width.
            const int r = x * 200 / width + 30 + texture + noise(random);
            const int g = y * 180 / height + 40 + noise(random);
            const int b = (x + y) * 150 / (width + height) + 60 - texture + noise(random);
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // For {4,1,3,2}, sorting gives 1,2,3,4 and mid=2; the count is even, so the result is (2+3)/2
    // = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The cores this process may run on (what `nproc` says, `taskset` included).
int CoresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Falls back to 1 when the affinity cannot be read, and never returns 0.
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? std::max(1, CPU_COUNT(&set)) : 1;
}

// Runs `program` with `arguments` under /usr/bin/time: the seconds taken, and its peak resident
// memory in megabytes in `peakMB`; a negative number when it failed.
double TimedRun(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                double* peakMB, double* processorSeconds)
{
    QTemporaryDir dir;
    const QString peakFile = dir.filePath(QStringLiteral("measured"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    // /usr/bin/time writes peak resident kilobytes, user seconds and system seconds to its own
    // file through -o, apart from the program's error output; the wall time measured here includes
    // starting /usr/bin/time.
    process.start(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%M %U %S", "-o", peakFile, program} + arguments);
    // Waits up to ten minutes.
    const bool done = process.waitForFinished(600000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return -1;
    }
    QFile file(peakFile);
    // When the file cannot be read, the list is empty, value() yields empty arrays and both
    // outputs become 0.
    const QList<QByteArray> measured = file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ') : QList<QByteArray>();
    if (peakMB)
        *peakMB = measured.value(0).toDouble() / 1024;
    if (processorSeconds)
        *processorSeconds = measured.value(1).toDouble() + measured.value(2).toDouble();
    return seconds;
}

bool MakeTurnedRunFolders(const QString& landscape, const QString& portrait, bool fromCamera, int width, int height)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty() || !QDir().mkpath(landscape) || !QDir().mkpath(portrait))
        return false;
    QStringList cameraPhotos;
    if (fromCamera) {
        const QDir photos(QStringLiteral(INKVANE_TEST_PHOTOS "/exif-org"));
        for (const QString& name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            cameraPhotos << photos.filePath(name);
        if (cameraPhotos.isEmpty())
            return false;
    }
    // Made on every core: a 24-megapixel picture takes about a second to make and encode.
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto make = [&] {
        // Each thread claims the next unclaimed index atomically, so every photo is made once; a
        // failure in any thread stops the others at their next claim.
        for (int i = next++; i < kTurnedRunPhotos && !failed; i = next++) {
            PicturePtr picture;
            if (fromCamera) {
                // Cycles through the camera photos when there are fewer than kTurnedRunPhotos.
                const QImage camera(cameraPhotos.at(i % cameraPhotos.size()));
                picture = Picture::FromImage(
                    camera.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            } else {
                picture = PhotoLikePicture(width, height, 200 + i);
            }
            // Two-digit zero padding (photo07.jpg) keeps name order the same as index order.
            const QString photo = landscape + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            if (picture->Image().isNull() || !SaveAsJPEGMBS(FolderItem::Make(photo), picture, 92))
                failed = true;
        }
    };
    std::vector<std::thread> makers;
    for (int t = 0; t < std::max(1, CoresToRunOn()); ++t)
        makers.emplace_back(make);
    for (std::thread& maker : makers)
        maker.join();
    // The thumbnail goes in the parent folder, so it is not among the landscape photos that are
    // tagged and copied.
    const QString thumbnail = QFileInfo(landscape).path() + QStringLiteral("/thumbnail.jpg");
    if (failed || !SaveAsJPEGMBS(FolderItem::Make(thumbnail), PhotoLikePicture(160, 120, 200), 85))
        return false;
    // One exiftool for each folder: the camera's tags, then the copies stored turned.
    QProcess tag;
    // -overwrite_original tags in place without leaving backup copies beside the photos.
    tag.start(exiftool, {"-q", "-overwrite_original", "-Make=Inkvane", "-Model=Bench Camera",
                         "-DateTimeOriginal=2024:05:06 07:08:09", "-Orientation#=1", "-Artist=Bench",
                         "-ThumbnailImage<=" + thumbnail, landscape});
    if (!tag.waitForFinished(300000) || tag.exitStatus() != QProcess::NormalExit || tag.exitCode() != 0)
        return false;
    QProcess turn;
    // Must follow the tagging: -o writes the copies into portrait with the tags already set, and
    // leaves landscape as it is.
    turn.start(exiftool, {"-q", "-Orientation#=6", "-o", portrait + QLatin1Char('/'), landscape});
    if (!turn.waitForFinished(300000) || turn.exitStatus() != QProcess::NormalExit || turn.exitCode() != 0)
        return false;
    // Succeeds only when exactly kTurnedRunPhotos copies reached the portrait folder.
    return QDir(portrait).entryList(QDir::Files).size() == kTurnedRunPhotos;
}
