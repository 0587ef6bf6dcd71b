// The whole command line over photos stored turned beside the same photos stored upright, with a
// text mark at the bottom centre, as users mark a day's photos.
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// One text line of 160 points, white, at the bottom centre, at its own size.
const char kMarkSetup[] = "<W1Text>© 2024 Inkvane Photography</W1Text>\r<w1size>160</w1size>\r"
                          "<WaterVars.w1scale>false</WaterVars.w1scale>\r<W1Color>FFFFFF</W1Color>\r"
                          "<W1Position>5</W1Position>\r";

// `inkvane -f folder -w Mark -o out` (start-up and the quit after the run included) over 48 photos
// of 24 MP (a gradient with noise, quality 92, 4:2:0) stored upright (landscape), and over the same
// photos stored turned (orientation 6, as cameras store portraits), the two runs taking turns in
// each iteration. "ratio" is the turned run's median over the upright one's, and should stay under
// 1.15; "cpu_ratio" is the same for their processor time; "*_peak_MB" is each run's peak resident
// memory. The photos are made in a temporary folder at the start and removed at the end (some 1.5 GB).
void BM_CommandPortraitBesideLandscape48x24MP(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString landscape = dir.filePath(QStringLiteral("landscape"));
    const QString portrait = dir.filePath(QStringLiteral("portrait"));
    const QString output = dir.filePath(QStringLiteral("out"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    if (!dir.isValid() || !QDir().mkpath(empty) || !MakeTurnedRunFolders(landscape, portrait, false, 6000, 4000)) {
        state.SkipWithError("the photos could not be made (is exiftool installed?)");
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/bin/time"))) {
        state.SkipWithError("needs /usr/bin/time");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto command = [&](const QString& folder, const QStringList& setup, double* peakMB, double* cpu) {
        QDir(output).removeRecursively();
        QDir().mkpath(output);
        return TimedRun(QStringLiteral(INKVANE_BINARY), QStringList{"-f", folder} + setup + QStringList{"-o", output},
                        env, peakMB, cpu);
    };
    // A first run makes the support folder, where the setup then goes.
    if (command(empty, {}, nullptr, nullptr) < 0) {
        state.SkipWithError("the command failed");
        return;
    }
    QFile setup(dir.filePath(QStringLiteral("data/Inkvane/watermark/Mark.ikvss")));
    if (!setup.open(QIODevice::WriteOnly) || setup.write(kMarkSetup) < 0) {
        state.SkipWithError("cannot write the setup");
        return;
    }
    setup.close();
    const QStringList mark{"-w", "Mark"};
    std::vector<double> landscapeS, portraitS, landscapeCpu, portraitCpu;
    double landscapePeakMB = 0, portraitPeakMB = 0;
    for (auto _ : state) {
        double peak = 0, cpu = 0;
        const double upright = command(landscape, mark, &peak, &cpu);
        landscapePeakMB = std::max(landscapePeakMB, peak);
        landscapeCpu.push_back(cpu);
        const double turned = command(portrait, mark, &peak, &cpu);
        portraitPeakMB = std::max(portraitPeakMB, peak);
        portraitCpu.push_back(cpu);
        if (upright < 0 || turned < 0) {
            state.SkipWithError("the command failed");
            return;
        }
        landscapeS.push_back(upright);
        portraitS.push_back(turned);
    }
    const double landscapeMedian = Median(landscapeS);
    const double portraitMedian = Median(portraitS);
    const double landscapeCpuMedian = Median(landscapeCpu);
    state.counters["landscape_s"] = landscapeMedian;
    state.counters["portrait_s"] = portraitMedian;
    state.counters["ratio"] = landscapeMedian > 0 ? portraitMedian / landscapeMedian : 0;
    state.counters["cpu_ratio"] = landscapeCpuMedian > 0 ? Median(portraitCpu) / landscapeCpuMedian : 0;
    state.counters["landscape_peak_MB"] = landscapePeakMB;
    state.counters["portrait_peak_MB"] = portraitPeakMB;
}
BENCHMARK(BM_CommandPortraitBesideLandscape48x24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
