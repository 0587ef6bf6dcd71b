#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"
#include "platform/imaging/Imaging.h"

#include <benchmark/benchmark.h>

// A 24-megapixel photo-sized picture.
static PicturePtr BigPicture()
{
    static PicturePtr picture = Picture::Make(6000, 4000);
    return picture;
}

static void BM_Copy24MP(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BigPicture()->Copy());
}
BENCHMARK(BM_Copy24MP)->Unit(benchmark::kMillisecond);

static void BM_Rotate90_24MP(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Rotate90MBS(BigPicture()));
}
BENCHMARK(BM_Rotate90_24MP)->Unit(benchmark::kMillisecond);

static void BM_ScaleImg24MPTo1600(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WaterVars::ScaleImg(BigPicture(), 1600, 0));
}
BENCHMARK(BM_ScaleImg24MPTo1600)->Unit(benchmark::kMillisecond);
