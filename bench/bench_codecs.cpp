// JPEG decoding and writing of a 24-megapixel photo, each beside the same work done by libjpeg-turbo's
// own command-line tools (djpeg and cjpeg from libjpeg-turbo-progs), so the cost of our way between
// libjpeg and the picture's rows shows directly: the "ratio" column is our median over the tool's.
#include "BenchSupport.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <sched.h>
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

// What the fixed restart bands cost a machine with one core: the 24-megapixel photo written by the
// program on one processor (one encoder writing the bands' restart markers), and by cjpeg without
// restart markers and with the program's (a restart every 16 MCU rows, as the program cuts a photo
// of this size): "restart_cost" is cjpeg's time with them over its time without, "extra_bytes"
// what they add to the file.
// The first of the processors this process may run on, alone.
cpu_set_t FirstProcessor(const cpu_set_t& all)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    return one;
}

void BM_JpegEncodeOnOneCore24MP(benchmark::State& state)
{
    Files& files = TheFiles();
    cpu_set_t all;
    ::sched_getaffinity(0, sizeof(all), &all);
    const cpu_set_t one = FirstProcessor(all);
    std::vector<double> ours;
    qint64 oursBytes = 0;
    for (auto _ : state) {
        ::sched_setaffinity(0, sizeof(one), &one);
        QElapsedTimer timer;
        timer.start();
        JPEGExporterMBS exporter;
        exporter.Picture = files.picture;
        exporter.Quality = kQuality;
        const QByteArray bytes = exporter.ExportToBytes();
        ours.push_back(timer.nsecsElapsed() / 1e6);
        ::sched_setaffinity(0, sizeof(all), &all);
        oursBytes = bytes.size();
        if (bytes.isEmpty())
            state.SkipWithError("writing failed");
    }
    state.counters["median_ms"] = Median(ours);
    state.counters["bytes"] = double(oursBytes);

    const QString plain = files.dir.filePath("plain.jpg");
    const QString banded = files.dir.filePath("banded.jpg");
    const QString quality = QString::number(kQuality);
    const double plainMs = ToolMedianMs("taskset", {"-c", "0", "cjpeg", "-quality", quality, "-outfile", plain, files.ppm}, 7);
    const double bandedMs = ToolMedianMs(
        "taskset", {"-c", "0", "cjpeg", "-quality", quality, "-restart", "16", "-outfile", banded, files.ppm}, 7);
    if (plainMs <= 0 || bandedMs <= 0) {
        state.SetLabel("cjpeg not installed (libjpeg-turbo-progs)");
        return;
    }
    state.counters["cjpeg_plain_ms"] = plainMs;
    state.counters["cjpeg_restarts_ms"] = bandedMs;
    state.counters["restart_cost"] = bandedMs / plainMs;
    state.counters["extra_bytes"] = double(QFile(banded).size() - QFile(plain).size());
}
BENCHMARK(BM_JpegEncodeOnOneCore24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// What a photo stored turned costs beside one stored upright, on one processor: the 24-megapixel
// photo decoded as it stands and encoded from its picture (argument 0), or decoded turned a quarter
// and encoded turned back from the turned picture (1), as a folder run does with a photo stored
// turned. "decode_ms" and "encode_ms" are the medians.
void BM_JpegTurnedOnOneCore24MP(benchmark::State& state)
{
    Files& files = TheFiles();
    const bool turned = state.range(0) == 1;
    const FolderItemPtr file = FolderItem::Make(files.jpeg);
    const PicturePtr upright = turned ? Rotate270MBS(files.picture) : files.picture;
    cpu_set_t all;
    ::sched_getaffinity(0, sizeof(all), &all);
    const cpu_set_t one = FirstProcessor(all);
    std::vector<double> decodeMs, encodeMs;
    for (auto _ : state) {
        ::sched_setaffinity(0, sizeof(one), &one);
        QElapsedTimer timer;
        timer.start();
        bool decodedTurned = false;
        PicturePtr decoded = OpenAsJPEGTurnedMBS(file, true, turned ? 1 : 0, &decodedTurned);
        decodeMs.push_back(timer.nsecsElapsed() / 1e6);
        decoded.reset();
        timer.restart();
        JPEGExporterMBS exporter;
        exporter.Picture = upright;
        exporter.Quality = kQuality;
        exporter.Quarters = turned ? 1 : 0;
        const QByteArray bytes = exporter.ExportToBytes();
        encodeMs.push_back(timer.nsecsElapsed() / 1e6);
        ::sched_setaffinity(0, sizeof(all), &all);
        if (bytes.isEmpty() || decodedTurned != turned)
            state.SkipWithError("decoding or writing failed");
    }
    state.counters["decode_ms"] = Median(decodeMs);
    state.counters["encode_ms"] = Median(encodeMs);
}
BENCHMARK(BM_JpegTurnedOnOneCore24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

} // namespace
