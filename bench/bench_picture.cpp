#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"
#include "platform/imaging/Imaging.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>

// A 24-megapixel photo-sized picture.
static PicturePtr BigPicture()
{
    static PicturePtr picture = PhotoLikePicture(6000, 4000, 3);
    return picture;
}

static void BM_Copy24MP(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BigPicture()->Copy());
}
BENCHMARK(BM_Copy24MP)->Unit(benchmark::kMillisecond);

// The turns and the mirror of a 24-megapixel picture beside a plain copy of it: each should cost
// less than two copies (the counter "copies").
static double SecondsPerCopy()
{
    static const double seconds = [] {
        constexpr int kCopies = 5;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCopies; ++i)
            benchmark::DoNotOptimize(BigPicture()->Copy());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCopies;
    }();
    return seconds;
}

static void BM_Turn24MP(benchmark::State& state)
{
    PicturePtr (*const moves[])(const PicturePtr&) = {Rotate90MBS, Rotate180MBS, Rotate270MBS, MirrorMBS};
    const auto move = moves[state.range(0)];
    const double copy = SecondsPerCopy();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(move(BigPicture()));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["copies"] = benchmark::Counter(total / copy, benchmark::Counter::kAvgIterations);
}
// 0: a quarter, 1: a half, 2: three quarters counter-clockwise, 3: the mirror.
BENCHMARK(BM_Turn24MP)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ScaleImg24MPTo1600(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WaterVars::ScaleImg(BigPicture(), 1600, 0));
}
BENCHMARK(BM_ScaleImg24MPTo1600)->Unit(benchmark::kMillisecond);
