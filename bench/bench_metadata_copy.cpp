// Copying metadata onto the 20 outputs of a folder run: one exiftool process per file against the
// one kept running for the whole run. The difference is Perl's start-up, paid once per process.
#include "BenchSupport.h"
#include "batch/ExifThumbnail.h"
#include "batch/ExifTool.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kFiles = 20;

struct Fixture {
    QTemporaryDir dir;
    QString source;
    QStringList destinations;

    Fixture()
    {
        QImage plain(640, 480, QImage::Format_RGB32);
        plain.fill(Qt::darkCyan);
        source = dir.filePath("source.jpg");
        plain.save(source, "JPEG");
        QProcess::execute("exiftool", {"-q", "-overwrite_original", "-Make=Bench", "-Model=Twenty",
                                       "-DateTimeOriginal=2020:01:02 03:04:05", source});
        for (int i = 0; i < kFiles; ++i) {
            destinations << dir.filePath(QStringLiteral("out %1.jpg").arg(i));
            plain.save(destinations.back(), "JPEG");
        }
    }
};

void CopyAll(benchmark::State& state, bool keptRunning)
{
    Fixture fixture;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        std::unique_ptr<ExifTool::KeptRunning> kept;
        if (keptRunning)
            kept = std::make_unique<ExifTool::KeptRunning>();
        for (const QString& destination : fixture.destinations)
            if (!ExifTool::CopyTags("exiftool", fixture.source, destination))
                state.SkipWithError("exiftool failed");
    }
    state.counters["ms_per_file"] =
        static_cast<double>(clock.elapsed()) / (static_cast<double>(kFiles) * static_cast<double>(state.iterations()));
}

void BM_MetadataCopyProcessPerFile(benchmark::State& state) { CopyAll(state, false); }
void BM_MetadataCopyKeptRunning(benchmark::State& state) { CopyAll(state, true); }

} // namespace

BENCHMARK(BM_MetadataCopyProcessPerFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MetadataCopyKeptRunning)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Making an output's EXIF thumbnail from a marked 24-megapixel picture: the work the flow adds for
// a source that carries one.
void BM_ExifThumbnailOf24MP(benchmark::State& state)
{
    const PicturePtr picture = PhotoLikePicture(6000, 4000, 11);
    for (auto _ : state)
        benchmark::DoNotOptimize(WaterVars::ExifThumbnailOf(picture));
}
BENCHMARK(BM_ExifThumbnailOf24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
