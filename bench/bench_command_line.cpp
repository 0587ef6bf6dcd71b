// A command-line run with a display beside the same run without one: with a display nothing may wait
// for a person (no message box, no folder question, no update offer), so both take about as long.
// "ratio" is the run with a display over the run without; the folder holds camera photos, a file
// that does not open, and a thumbnails folder that cannot be made.
#include "common/XServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// Seconds the whole command took; negative when it did not end by itself with status 1.
double TimedRun(const QString& folder, const QString& output, const QProcessEnvironment& env)
{
    QDir(output).removeRecursively();
    QDir().mkpath(output);
    QFile blocker(output + QStringLiteral("/thumbnails"));
    blocker.open(QIODevice::WriteOnly);
    blocker.write("not a folder");
    blocker.close();
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(INKVANE_BINARY), {QStringLiteral("-f"), folder, QStringLiteral("-o"), output});
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 1 ? seconds : -1;
}

void BM_CommandLineRunWithADisplay(benchmark::State& state)
{
    const test::XServer x;
    if (x.Display().isEmpty()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("in"));
    const QString output = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    const QDir photos(QStringLiteral(INKVANE_TEST_PHOTOS));
    for (const QString& name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name).mid(0, 8))
        QFile::copy(photos.filePath(name), folder + QLatin1Char('/') + name);
    QFile broken(folder + QStringLiteral("/broken.jpg"));
    broken.open(QIODevice::WriteOnly);
    broken.write(QByteArray(4000, '\x5a'));
    broken.close();

    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        headless.remove(QString::fromLatin1(name));
    headless.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QDir().mkpath(dir.filePath(QStringLiteral("data/Inkvane")));
    QFile options(dir.filePath(QStringLiteral("data/Inkvane/ikv_options")));
    options.open(QIODevice::WriteOnly);
    options.write("<WaterVars.IKVThumbs>true</WaterVars.IKVThumbs>\r");
    options.close();
    QProcessEnvironment shown = headless;
    shown.insert(QStringLiteral("DISPLAY"), x.Display());

    double without = 0, with = 0;
    TimedRun(folder, output, headless); // makes the support folder
    for (auto _ : state) {
        without = TimedRun(folder, output, headless);
        with = TimedRun(folder, output, shown);
        if (without < 0 || with < 0) {
            state.SkipWithError("a run did not end by itself with status 1");
            return;
        }
    }
    state.counters["without_display_s"] = without;
    state.counters["with_display_s"] = with;
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_CommandLineRunWithADisplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
