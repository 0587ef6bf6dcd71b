// JPEG decoding and writing of a 24-megapixel photo, each beside the same work done by libjpeg-turbo's
// own command-line tools (djpeg and cjpeg from libjpeg-turbo-progs), so the cost of our way between
// libjpeg and the picture's rows shows directly: the "ratio" column is our median over the tool's.
#include "BenchSupport.h"
#include "platform/imaging/ImageCodecs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kQuality = 85;

// The files every benchmark here works on, made once.
struct Files {
    QTemporaryDir dir;
    PicturePtr picture = PhotoLikePicture(kWidth, kHeight, 42);
    QString jpeg = dir.filePath("photo.jpg");
    QString ppm = dir.filePath("photo.ppm");
    QString out = dir.filePath("out.jpg");

    Files()
    {
        SaveAsJPEGMBS(FolderItem::Make(jpeg), picture, kQuality);
        // cjpeg reads PPM: the same pixels as 8-bit RGB.
        QFile file(ppm);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray("P6\n") + QByteArray::number(kWidth) + " " + QByteArray::number(kHeight) + "\n255\n");
            const QImage rgb = picture->Image().convertToFormat(QImage::Format_RGB888);
            for (int y = 0; y < kHeight; ++y)
                file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), qint64(kWidth) * 3);
        }
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Median wall time in milliseconds of running a tool; 0 when it is not installed or fails.
double ToolMedianMs(const QString& tool, const QStringList& arguments, int runs)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return 0;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(tool, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return 0;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

void Report(benchmark::State& state, const std::vector<double>& ours, double toolMs, const char* tool)
{
    const double median = Median(ours);
    state.counters["median_ms"] = median;
    if (toolMs > 0) {
        state.counters[std::string(tool) + "_ms"] = toolMs;
        state.counters["ratio"] = median / toolMs;
    } else {
        state.SetLabel(std::string(tool) + " not installed (libjpeg-turbo-progs)");
    }
}

void BM_JpegDecode24MP(benchmark::State& state)
{
    Files& files = TheFiles();
    const FolderItemPtr file = FolderItem::Make(files.jpeg);
    std::vector<double> ours;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PicturePtr picture = OpenAsJPEGMBS(file, true);
        benchmark::DoNotOptimize(picture);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (!picture)
            state.SkipWithError("decoding failed");
    }
    Report(state, ours, ToolMedianMs("djpeg", {"-outfile", "/dev/null", files.jpeg}, 7), "djpeg");
}
BENCHMARK(BM_JpegDecode24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_JpegEncode24MP(benchmark::State& state)
{
    Files& files = TheFiles();
    const FolderItemPtr out = FolderItem::Make(files.out);
    std::vector<double> ours;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool written = SaveAsJPEGMBS(out, files.picture, kQuality);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (!written)
            state.SkipWithError("writing failed");
    }
    Report(state, ours,
           ToolMedianMs("cjpeg", {"-quality", QString::number(kQuality), "-outfile", files.out, files.ppm}, 7),
           "cjpeg");
}
BENCHMARK(BM_JpegEncode24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace
