// A full render of a 24-megapixel photo with two text lines, beside a plain copy of the same
// picture: the render without tiling should cost no more than about three copies. The counter
// "copies" gives each render's time in plain copies of the picture. A line of text size 2 tiled
// over the photo (hundreds of thousands of copies) should cost less than two renders of it untiled:
// the counter "untiled" gives its time in untiled renders.
#include "engine/FrameVars.h"
#include "engine/Renderer.h"
#include "engine/WaterVars.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

PicturePtr Photo()
{
    static PicturePtr picture = [] {
        auto p = Picture::Make(6000, 4000);
        // A gradient, so that nothing is a uniform fill that a copy could shortcut.
        QImage& image = p->Image();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
        }
        return p;
    }();
    return picture;
}

double SecondsPerCopy()
{
    static const double seconds = [] {
        constexpr int kCopies = 5;
        const auto start = Clock::now();
        for (int i = 0; i < kCopies; ++i)
            benchmark::DoNotOptimize(Photo()->Copy());
        return std::chrono::duration<double>(Clock::now() - start).count() / kCopies;
    }();
    return seconds;
}

// Line 1 with a shadow at the bottom right, line 2 in the middle, tiled or not.
void SetTwoLines(bool tileLine2)
{
    using namespace WaterVars;
    ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    W1Text = QStringLiteral("© 2024 Inkvane Photography");
    W1Size = 48;
    W1Position = 8;
    W1Color = RGB(255, 255, 255);
    W1Transparency = 235;
    W1ScalePop = 3;
    w1Shadow = true;
    W2Text = QStringLiteral("PROOF");
    W2Size = 120;
    W2Position = 4;
    W2Rotation = 30;
    W2Color = RGB(0, 0, 0);
    W2Transparency = 200;
    w2tile = tileLine2;
}

void RunRender(benchmark::State& state, bool tileLine2, bool seeThrough = false)
{
    SetTwoLines(tileLine2);
    WaterVars::W1Type = seeThrough;
    const double copy = SecondsPerCopy();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PicturePtr out = WaterVars::WaterMarkImg(Photo());
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!out)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["copies"] = benchmark::Counter(total / copy, benchmark::Counter::kAvgIterations);
    WaterVars::ResetToLoadValues();
}

// One line of text size 2 in the middle, white, tiled or not.
void SetSmallLine(bool tiled)
{
    using namespace WaterVars;
    ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    W1Text = QStringLiteral("© 2024 Inkvane Photography");
    W1Size = 2;
    W1Position = 4;
    W1Color = RGB(255, 255, 255);
    W1Transparency = 255;
    w1tile = tiled;
}

double SecondsPerUntiledSmallLine()
{
    static const double seconds = [] {
        constexpr int kRenders = 5;
        SetSmallLine(false);
        const auto start = Clock::now();
        for (int i = 0; i < kRenders; ++i)
            benchmark::DoNotOptimize(WaterVars::WaterMarkImg(Photo()));
        WaterVars::ResetToLoadValues();
        return std::chrono::duration<double>(Clock::now() - start).count() / kRenders;
    }();
    return seconds;
}

void BM_RenderSize2LineTiled24MP(benchmark::State& state)
{
    const double untiled = SecondsPerUntiledSmallLine();
    SetSmallLine(true);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PicturePtr out = WaterVars::WaterMarkImg(Photo());
        total += std::chrono::duration<double>(Clock::now() - start).count();
        if (!out)
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(out);
    }
    state.counters["untiled"] = benchmark::Counter(total / untiled, benchmark::Counter::kAvgIterations);
    state.counters["untiled_ms"] = untiled * 1000;
    WaterVars::ResetToLoadValues();
}

void BM_PlainCopy24MP(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Photo()->Copy());
}

void BM_RenderTwoLines24MP(benchmark::State& state) { RunRender(state, false); }
void BM_RenderTwoLinesTiled24MP(benchmark::State& state) { RunRender(state, true); }
void BM_RenderTwoLinesSeeThrough24MP(benchmark::State& state) { RunRender(state, false, true); }

} // namespace

BENCHMARK(BM_PlainCopy24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTwoLines24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTwoLinesTiled24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTwoLinesSeeThrough24MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSize2LineTiled24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
