// The single-image flow on a 24-megapixel JPEG (two text lines, a border strip, the metadata copy
// through the kept-running exiftool, as in a folder run) beside the bare decode and encode of the
// same file in the same run: "ratio" is the flow's median over the bare median. Each output
// replaces the one before it, and is synced to the disk before its rename and its folder after;
// "sync_ms" is what that costs (the syncs and the rename of the same bytes, timed on their own). A second benchmark
// marks a folder of such photos and gives the run's peak memory above what the process held before,
// in megabytes and in decoded pictures, and the whole process's peak. A third marks a folder of
// different such photos on one, two or every worker beside djpeg piped into cjpeg over the same
// files. A fourth runs the whole command line over that folder beside djpeg | cjpeg and the same
// marks made by ImageMagick, both spread over every core. A fifth marks 48 photos stored upright
// beside the same photos stored turned; bench_turned_command.cpp does so with the whole command line.
#include "BenchSupport.h"
#include "batch/ExifTool.h"
#include "batch/Flows.h"
#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kQuality = 85;
constexpr int kFolderPhotos = 4;
constexpr int kEveryCorePhotos = 16;
constexpr double kDecodedPictureMB = kWidth * double(kHeight) * 4 / (1024 * 1024);

// A support folder with its exiftool link, and a camera-like photo with EXIF to copy.
// Tags a photo as a camera would, with the tool at `exiftool`: its tags and a small picture of it
// (`thumbnail`, a JPEG) as the EXIF thumbnail.
bool TagLikeACamera(const QString& exiftool, const QString& photo, const QString& thumbnail)
{
    QProcess tag;
    tag.start(exiftool, {"-overwrite_original", "-Make=Inkvane", "-Model=Bench Camera",
                         "-DateTimeOriginal=2024:05:06 07:08:09", "-Orientation#=1", "-Artist=Bench",
                         "-ThumbnailImage<=" + thumbnail, photo});
    return tag.waitForFinished(60000) && tag.exitStatus() == QProcess::NormalExit && tag.exitCode() == 0;
}

struct FlowFiles {
    QTemporaryDir dir;
    QString source = dir.filePath("photos/photo.jpg");
    QString portrait = dir.filePath("photos/portrait.jpg");   // the same, tagged to be turned upright
    QString out = dir.filePath("out/photo.jpg");
    QString bare = dir.filePath("bare.jpg");
    bool ready = false;

    FlowFiles()
    {
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        if (exiftool.isEmpty() || !QDir().mkpath(dir.filePath("photos")) || !QDir().mkpath(dir.filePath("out")) ||
            !QDir().mkpath(dir.filePath("Inkvane/Support")) ||
            !QFile::link(exiftool, dir.filePath("Inkvane/Support/exiftool")))
            return;
        if (!SaveAsJPEGMBS(FolderItem::Make(source), PhotoLikePicture(kWidth, kHeight, 7), 92))
            return;
        const QString thumbnail = dir.filePath("thumbnail.jpg");
        if (!SaveAsJPEGMBS(FolderItem::Make(thumbnail), PhotoLikePicture(160, 120, 7), 85))
            return;
        if (!TagLikeACamera(exiftool, source, thumbnail))
            return;
        QProcess turn;
        turn.start(exiftool, {"-Orientation#=6", "-o", portrait, source});
        ready = turn.waitForFinished(60000) && turn.exitCode() == 0;
    }
};

FlowFiles& TheFiles()
{
    static FlowFiles files;
    return files;
}

// Two text lines, a strip along the bottom, the metadata copied; nothing opened afterwards.
void SetUpMarking()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::CreateLoadSettingXMLonOpen();
    WaterVars::W1Text = QStringLiteral("© 2024 Inkvane Photography - <!--ZippetFileName-->");
    WaterVars::W1Position = 8;
    WaterVars::W1Color = 0xFFFFFF;
    WaterVars::w1Shadow = true;
    WaterVars::W2Text = QStringLiteral("PROOF");
    WaterVars::W2Position = 4;
    WaterVars::W2Rotation = 30;
    WaterVars::BorderBottom = true;
    WaterVars::BorderBottomHeight = 40;
    Prefs::PreviewAfterCreation = false;
    Prefs::ImageQuality = kQuality;
    Prefs::appStoreFolder = FolderItem::Make(TheFiles().dir.filePath("Inkvane"));
}

// False, with the benchmark skipped, when there is no test photo; otherwise the marking settings
// are set up.
bool ReadyToMark(benchmark::State& state)
{
    if (!TheFiles().ready) {
        state.SkipWithError("no test photo (is exiftool installed?)");
        return false;
    }
    SetUpMarking();
    return true;
}

// Collects the flow's messages while it lives; Finish (and the end of its life) puts the previous
// sink back, and Finish skips the benchmark when the flow said anything, since its figures would
// then not be of a marked photo.
class CollectedMessages {
public:
    CollectedMessages() : m_previous(SetMessageSink([this](const QString& text) { m_messages << text; })) {}
    ~CollectedMessages() { SetMessageSink(m_previous); }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;

    void Finish(benchmark::State& state)
    {
        SetMessageSink(m_previous);
        if (m_messages.isEmpty())
            return;
        // The benchmark's error text must outlive the run.
        static std::string text;
        text = ("the flow reported: " + m_messages.join(" | ")).toStdString();
        state.SkipWithError(text.c_str());
    }

private:
    QStringList m_messages;
    MessageSink m_previous;
};

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_MarkImgBesideDecodeEncode24MP(benchmark::State& state)
{
    if (!ReadyToMark(state))
        return;
    FlowFiles& files = TheFiles();
    CollectedMessages messages;
    const FolderItemPtr source = FolderItem::Make(files.source);
    const FolderItemPtr out = FolderItem::Make(files.out);
    const FolderItemPtr bare = FolderItem::Make(files.bare);

    const ExifTool::KeptRunning keepExifTool;
    WaterVars::MarkImg(source, out, false);   // starts exiftool once, as the first file of a run does

    std::vector<double> bareMs, flowMs, syncMs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            JPEGExporterMBS exporter;
            exporter.File = bare;
            exporter.Picture = OpenAsJPEGMBS(source, true);
            exporter.Quality = kQuality;
            benchmark::DoNotOptimize(exporter.Export());
        }
        bareMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        WaterVars::MarkImg(source, out, false);
        flowMs.push_back(timer.nsecsElapsed() / 1e6);

        // What the flow adds when its output replaces a file: the finished output's bytes, written
        // beside it and not yet on the disk, are synced, renamed over it, and the folder synced.
        const QString hidden = files.dir.filePath("out/.replacing.jpg");
        if (!WriteFileSafely(hidden, ReadWhole(files.out), nullptr, SafeFile::Flush::No)) {
            state.SkipWithError("the output could not be written again");
            break;
        }
        timer.restart();
        const bool synced = SyncFileToDisk(hidden) &&
                            ::rename(QFile::encodeName(hidden).constData(), QFile::encodeName(files.out).constData()) == 0 &&
                            SyncFolderToDisk(files.dir.filePath("out"));
        syncMs.push_back(timer.nsecsElapsed() / 1e6);
        if (!synced) {
            state.SkipWithError("the sync failed");
            break;
        }
    }
    messages.Finish(state);

    const double bareMedian = Median(bareMs);
    const double flowMedian = Median(flowMs);
    state.counters["bare_ms"] = bareMedian;
    state.counters["flow_ms"] = flowMedian;
    state.counters["ratio"] = bareMedian > 0 ? flowMedian / bareMedian : 0;
    state.counters["sync_ms"] = Median(syncMs);
}
BENCHMARK(BM_MarkImgBesideDecodeEncode24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// The same photo tagged upright and tagged to be turned a quarter (orientation 6, as cameras store
// most portraits), marked in turn: "ratio" is the turned photo's median over the upright one's, and
// should stay under 1.15.
void BM_MarkImgPortraitBesideUpright24MP(benchmark::State& state)
{
    if (!ReadyToMark(state))
        return;
    FlowFiles& files = TheFiles();
    CollectedMessages messages;
    const FolderItemPtr upright = FolderItem::Make(files.source);
    const FolderItemPtr portrait = FolderItem::Make(files.portrait);
    const FolderItemPtr out = FolderItem::Make(files.out);

    const ExifTool::KeptRunning keepExifTool;
    WaterVars::MarkImg(upright, out, false);

    std::vector<double> uprightMs, portraitMs;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        WaterVars::MarkImg(upright, out, false);
        uprightMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        WaterVars::MarkImg(portrait, out, false);
        portraitMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    messages.Finish(state);
    const double uprightMedian = Median(uprightMs);
    const double portraitMedian = Median(portraitMs);
    state.counters["upright_ms"] = uprightMedian;
    state.counters["portrait_ms"] = portraitMedian;
    state.counters["ratio"] = uprightMedian > 0 ? portraitMedian / uprightMedian : 0;
}
BENCHMARK(BM_MarkImgPortraitBesideUpright24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// Resident memory of this process in kilobytes, from /proc/self/status ("VmRSS", "VmHWM").
double StatusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// Lets VmHWM start again from the present resident size.
bool ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_FolderRunPeakMemory24MP(benchmark::State& state)
{
    if (!ReadyToMark(state))
        return;
    FlowFiles& files = TheFiles();
    // Upright photos, or photos that are turned upright before the render and back after it.
    const bool turned = state.range(0) == 6;
    const QString folder = files.dir.filePath(QStringLiteral("folder%1").arg(state.range(0)));
    const QString output = folder + QStringLiteral("-out");
    QDir().mkpath(folder);
    QDir().mkpath(output);
    for (int i = 0; i < kFolderPhotos; ++i)
        QFile::link(turned ? files.portrait : files.source, folder + QStringLiteral("/photo%1.jpg").arg(i));

    CollectedMessages messages;
    double peakMB = 0;
    double peakTotalMB = 0;
    std::vector<double> perFileMs;
    for (auto _ : state) {
        const double before = StatusKB("VmRSS:");
        if (!ResetPeakMemory()) {
            state.SkipWithError("/proc/self/clear_refs is not writable");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        WaterVars::Markfld(FolderItem::Make(folder), FolderItem::Make(output));
        perFileMs.push_back(timer.nsecsElapsed() / 1e6 / kFolderPhotos);
        peakMB = std::max(peakMB, (StatusKB("VmHWM:") - before) / 1024);
        peakTotalMB = std::max(peakTotalMB, StatusKB("VmHWM:") / 1024);
    }
    messages.Finish(state);
    state.counters["per_file_ms"] = Median(perFileMs);
    state.counters["peak_MB"] = peakMB;
    state.counters["peak_pictures"] = peakMB / kDecodedPictureMB;
    state.counters["process_peak_MB"] = peakTotalMB;
}
// The argument is the photos' EXIF orientation.
BENCHMARK(BM_FolderRunPeakMemory24MP)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A folder of different 24-megapixel photos tagged like a camera's, made once.
struct EveryCoreFolder {
    QString folder = TheFiles().dir.filePath(QStringLiteral("every-core"));
    QStringList photos;
    bool ready = false;

    EveryCoreFolder()
    {
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        if (exiftool.isEmpty() || !QDir().mkpath(folder))
            return;
        const QString thumbnail = TheFiles().dir.filePath(QStringLiteral("every-core-thumbnail.jpg"));
        if (!SaveAsJPEGMBS(FolderItem::Make(thumbnail), PhotoLikePicture(160, 120, 100), 85))
            return;
        for (int i = 0; i < kEveryCorePhotos; ++i) {
            const QString photo = folder + QStringLiteral("/photo%1.jpg").arg(i);
            if (!SaveAsJPEGMBS(FolderItem::Make(photo), PhotoLikePicture(kWidth, kHeight, 100 + i), 92) ||
                !TagLikeACamera(exiftool, photo, thumbnail))
                return;
            photos << photo;
        }
        ready = true;
    }
};

EveryCoreFolder& EveryCorePhotos()
{
    static EveryCoreFolder photos;
    return photos;
}

// Decodes each photo with djpeg and encodes it again with cjpeg at the flow's quality, one after
// the other, the two tools joined by a pipe. The milliseconds taken, or a negative number when a
// tool failed.
double DecodeEncodeWithTools(const QString& djpeg, const QString& cjpeg, const QStringList& photos,
                             const QString& outFolder)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < photos.size(); ++i) {
        QProcess decode;
        QProcess encode;
        decode.setStandardOutputProcess(&encode);
        encode.setStandardOutputFile(outFolder + QStringLiteral("/tools%1.jpg").arg(i));
        decode.start(djpeg, {photos.at(i)});
        encode.start(cjpeg, {QStringLiteral("-quality"), QString::number(kQuality)});
        const bool done = decode.waitForFinished(120000) && encode.waitForFinished(120000);
        if (!done || decode.exitStatus() != QProcess::NormalExit || decode.exitCode() != 0 ||
            encode.exitStatus() != QProcess::NormalExit || encode.exitCode() != 0)
            return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// A folder of 24-megapixel photos marked with state.range(0) workers (FolderRunWorkers), beside
// djpeg | cjpeg over the same files one after the other: "ratio" is the run's median over the
// tools' median, "peak_MB" the whole process's resident peak during the run.
void BM_FolderRunOnEveryCore24MP(benchmark::State& state)
{
    EveryCoreFolder& photos = EveryCorePhotos();
    if (!photos.ready) {
        state.SkipWithError("no test photos (is exiftool installed?)");
        return;
    }
    if (!ReadyToMark(state))
        return;
    const QString output = photos.folder + QStringLiteral("-out");
    const QString toolsOut = photos.folder + QStringLiteral("-tools");
    QDir().mkpath(output);
    QDir().mkpath(toolsOut);
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
    const bool tools = !djpeg.isEmpty() && !cjpeg.isEmpty();
    if (!tools)
        state.SetLabel("no djpeg/cjpeg (libjpeg-turbo-progs): tools not timed");

    CollectedMessages messages;
    std::vector<double> runMs, toolsMs;
    double peakMB = 0;
    WaterVars::FolderRunWorkers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!ResetPeakMemory()) {
            state.SkipWithError("/proc/self/clear_refs is not writable");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        WaterVars::Markfld(FolderItem::Make(photos.folder), FolderItem::Make(output));
        runMs.push_back(timer.nsecsElapsed() / 1e6);
        peakMB = std::max(peakMB, StatusKB("VmHWM:") / 1024);

        if (tools) {
            const double ms = DecodeEncodeWithTools(djpeg, cjpeg, photos.photos, toolsOut);
            if (ms < 0) {
                state.SkipWithError("djpeg | cjpeg failed");
                break;
            }
            toolsMs.push_back(ms);
        }
    }
    WaterVars::FolderRunWorkers = 0;
    messages.Finish(state);

    const double runMedian = Median(runMs);
    const double toolsMedian = Median(toolsMs);
    state.counters["run_ms"] = runMedian;
    state.counters["tools_ms"] = toolsMedian;
    state.counters["ratio"] = toolsMedian > 0 ? runMedian / toolsMedian : 0;
    state.counters["peak_MB"] = peakMB;
}
// The argument is the number of workers.
BENCHMARK(BM_FolderRunOnEveryCore24MP)->Arg(8)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Runs the shell script `script` once for each of `photos` (its $2), `cores` at once with
// `xargs -P`; $1 is the output folder. The seconds taken, or a negative number when one failed.
double SpreadOverCores(const QString& script, const QStringList& photos, const QString& outFolder, int cores)
{
    QDir(outFolder).removeRecursively();
    QDir().mkpath(outFolder);
    QProcess xargs;
    xargs.setStandardOutputFile(QProcess::nullDevice());
    xargs.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    xargs.start(QStringLiteral("xargs"), {"-0", "-n", "1", "-P", QString::number(cores), "sh", "-c", "set -e; " + script, "sh", outFolder});
    xargs.waitForStarted();
    for (const QString& photo : photos) {
        xargs.write(QFile::encodeName(photo));
        xargs.write("", 1);
    }
    xargs.closeWriteChannel();
    const bool done = xargs.waitForFinished(600000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return done && xargs.exitStatus() == QProcess::NormalExit && xargs.exitCode() == 0 ? seconds : -1;
}

// The marks of the flow benchmarks as a saved setup of the program.
const char kBenchSetup[] = "<W1Text>© 2024 Inkvane Photography - <!--ZippetFileName--></W1Text>\r"
                           "<W1Color>FFFFFF</W1Color>\r<W1Position>8</W1Position>\r<w1Shadow>true</w1Shadow>\r"
                           "<W2Text>PROOF</W2Text>\r<W2Position>4</W2Position>\r<W2Rotation>30</W2Rotation>\r"
                           "<BorderBottom>true</BorderBottom>\r<BorderBottomHeight>40</BorderBottomHeight>\r";

// The whole command line (`inkvane -f folder -w Bench -o out`, start-up and the quit a second after
// the run included) over 16 photos of 24 MP, beside djpeg | cjpeg and the same marks made by
// ImageMagick's convert (its metadata kept), each spread over every core with `xargs -P`, all in
// the same run. "photo_ms" is the command's time less that of the same command on an empty folder,
// per photo; "codecs_photo_ms" the spread-out codecs' time per photo, "photo_ratio" the first over
// the second; "command_ratio" the whole command over the spread-out ImageMagick job; "peak_MB" the
// command's peak resident memory.
void BM_CommandOnEveryCore16x24MP(benchmark::State& state)
{
    EveryCoreFolder& photos = EveryCorePhotos();
    if (!photos.ready) {
        state.SkipWithError("no test photos (is exiftool installed?)");
        return;
    }
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (djpeg.isEmpty() || convert.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
        state.SkipWithError("needs djpeg/cjpeg (libjpeg-turbo-progs), ImageMagick and /usr/bin/time");
        return;
    }
    QDir base(TheFiles().dir.filePath(QStringLiteral("command")));
    base.mkpath(QStringLiteral("empty"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), base.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString out = base.filePath(QStringLiteral("out"));
    const auto command = [&](const QString& folder, const QStringList& setup, double* peakMB) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        return TimedRun(QStringLiteral(INKVANE_BINARY), QStringList{"-f", folder} + setup + QStringList{"-o", out}, env, peakMB);
    };
    // A first run makes the support folder, where the setup then goes.
    if (command(base.filePath(QStringLiteral("empty")), {}, nullptr) < 0) {
        state.SkipWithError("the command failed");
        return;
    }
    QFile setup(base.filePath(QStringLiteral("data/Inkvane/watermark/Bench.ikvss")));
    if (!setup.open(QIODevice::WriteOnly) || setup.write(kBenchSetup) < 0) {
        state.SkipWithError("cannot write the setup");
        return;
    }
    setup.close();
    const QStringList bench{"-w", "Bench"};
    const int cores = CoresToRunOn();
    const QString codecs = QStringLiteral("djpeg \"$2\" | cjpeg -quality %1 > \"$1/${2##*/}\"").arg(kQuality);
    // The flow's marks: the file name with a shadow at the bottom right, a second line turned in the
    // middle, a strip along the bottom.
    const QString magick = QStringLiteral(
        "\"%1\" \"$2\" -gravity southeast -pointsize 90 -fill black -annotate +36+36 \"© 2024 Inkvane Photography - ${2##*/}\" "
        "-fill white -annotate +40+40 \"© 2024 Inkvane Photography - ${2##*/}\" "
        "-gravity center -pointsize 400 -annotate 30x30+0+0 PROOF "
        "-gravity south -background '#BFBFBF' -splice 0x40 -quality %2 \"$1/${2##*/}\"").arg(convert).arg(kQuality);
    const auto spread = [&](const QString& script) {
        return SpreadOverCores(script, photos.photos, base.filePath(QStringLiteral("spread")), cores);
    };
    std::vector<double> emptyS, runS, codecsS, magickS;
    double peakMB = 0;
    for (auto _ : state) {
        double peak = 0;
        const double empty = command(base.filePath(QStringLiteral("empty")), bench, nullptr);
        const double run = command(photos.folder, bench, &peak);
        const double bare = spread(codecs);
        const double marks = spread(magick);
        if (empty < 0 || run < 0 || bare < 0 || marks < 0) {
            state.SkipWithError(empty < 0 || run < 0 ? "the command failed"
                                : bare < 0           ? "djpeg | cjpeg failed"
                                                     : "convert failed");
            return;
        }
        emptyS.push_back(empty);
        runS.push_back(run);
        codecsS.push_back(bare);
        magickS.push_back(marks);
        peakMB = std::max(peakMB, peak);
    }
    const double n = photos.photos.size();
    const double photoMs = (Median(runS) - Median(emptyS)) * 1000 / n;
    const double codecsMs = Median(codecsS) * 1000 / n;
    state.counters["cores"] = cores;
    state.counters["command_s"] = Median(runS);
    state.counters["empty_s"] = Median(emptyS);
    state.counters["photo_ms"] = photoMs;
    state.counters["codecs_photo_ms"] = codecsMs;
    state.counters["photo_ratio"] = codecsMs > 0 ? photoMs / codecsMs : 0;
    state.counters["magick_s"] = Median(magickS);
    state.counters["command_ratio"] = Median(runS) / Median(magickS);
    state.counters["peak_MB"] = peakMB;
}
BENCHMARK(BM_CommandOnEveryCore16x24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---- What a run holds, whatever the disk's speed and the pictures' size -------------------------

// Marks `folder` into an empty `output` with `workers` workers (0: the machine's); the whole process's peak
// resident memory during the run in megabytes, or a negative number when the peak cannot be reset.
double MarkedFolderPeakMB(const QString& folder, const QString& output, int workers, double* seconds)
{
    // Every output under a new name, in every run.
    QDir(output).removeRecursively();
    QDir().mkpath(output);
    if (!ResetPeakMemory())
        return -1;
    WaterVars::FolderRunWorkers = workers;
    QElapsedTimer timer;
    timer.start();
    WaterVars::Markfld(FolderItem::Make(folder), FolderItem::Make(output));
    *seconds = timer.nsecsElapsed() / 1e9;
    WaterVars::FolderRunWorkers = 0;
    return StatusKB("VmHWM:") / 1024;
}

// A support folder whose exiftool hands each copy to the real tool 0.3 s late, as a slow USB stick
// or a network share makes the metadata copy.
QString SlowToolSupport()
{
    const QString support = TheFiles().dir.filePath(QStringLiteral("Slow"));
    const QString tool = support + QStringLiteral("/Support/exiftool");
    if (QFile::exists(tool))
        return support;
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    QDir().mkpath(support + QStringLiteral("/Support"));
    QFile script(tool);
    if (exiftool.isEmpty() || !script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\n"
                 "while IFS= read -r line; do\n"
                 "  case \"$line\" in -execute*) sleep 0.3 ;; esac\n"
                 "  printf '%s\\n' \"$line\"\n"
                 "done | '" + QFile::encodeName(exiftool) + "' \"$@\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return support;
}

// 60 photos of 24 MP on every worker, their metadata copied by the tool as it is and by the tool
// made 0.3 s slower per photo: "ratio" is the slow run's peak over the normal run's. The render
// waits behind the few encoded photos the disk has not taken, so it stays near 1.
void BM_FolderRunSlowDiskMemory24MP(benchmark::State& state)
{
    if (!ReadyToMark(state))
        return;
    FlowFiles& files = TheFiles();
    const QString slow = SlowToolSupport();
    if (slow.isEmpty()) {
        state.SkipWithError("the slowed exiftool could not be made");
        return;
    }
    constexpr int kPhotos = 60;
    const QString folder = files.dir.filePath(QStringLiteral("sixty"));
    const QString output = folder + QStringLiteral("-out");
    QDir().mkpath(folder);
    QDir().mkpath(output);
    for (int i = 0; i < kPhotos; ++i)
        QFile::link(files.source, folder + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));

    CollectedMessages messages;
    double normalMB = 0, slowMB = 0, normalS = 0, slowS = 0;
    for (auto _ : state) {
        normalMB = MarkedFolderPeakMB(folder, output, 0, &normalS);
        Prefs::appStoreFolder = FolderItem::Make(slow);
        slowMB = MarkedFolderPeakMB(folder, output, 0, &slowS);
        Prefs::appStoreFolder = FolderItem::Make(files.dir.filePath("Inkvane"));
        if (normalMB < 0 || slowMB < 0) {
            state.SkipWithError("/proc/self/clear_refs is not writable");
            break;
        }
    }
    messages.Finish(state);
    state.counters["normal_peak_MB"] = normalMB;
    state.counters["slow_peak_MB"] = slowMB;
    state.counters["ratio"] = normalMB > 0 ? slowMB / normalMB : 0;
    state.counters["normal_s"] = normalS;
    state.counters["slow_s"] = slowS;
}
BENCHMARK(BM_FolderRunSlowDiskMemory24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A 100-megapixel photo tagged like a camera's, and the same tagged to be turned upright.
struct LargePhoto {
    QString upright = TheFiles().dir.filePath(QStringLiteral("large.jpg"));
    QString turned = TheFiles().dir.filePath(QStringLiteral("large-turned.jpg"));
    bool ready = false;

    LargePhoto()
    {
        const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
        const QString thumbnail = TheFiles().dir.filePath(QStringLiteral("large-thumbnail.jpg"));
        if (exiftool.isEmpty() || !SaveAsJPEGMBS(FolderItem::Make(thumbnail), PhotoLikePicture(160, 120, 11), 85) ||
            !SaveAsJPEGMBS(FolderItem::Make(upright), PhotoLikePicture(12240, 8160, 11), 92) ||
            !TagLikeACamera(exiftool, upright, thumbnail))
            return;
        QProcess turn;
        turn.start(exiftool, {"-Orientation#=6", "-o", turned, upright});
        ready = turn.waitForFinished(60000) && turn.exitCode() == 0;
    }
};

// Five photos of 100 MP marked on one worker and on every worker: "ratio" is the peak of the
// second run over the first's. A run starts fewer photos ahead the larger they are, so that it
// holds no more than one photo at a time does. The argument is the photos' EXIF orientation.
void BM_FolderRunLargePhotosMemory100MP(benchmark::State& state)
{
    static LargePhoto photo;
    if (!photo.ready) {
        state.SkipWithError("no large test photo (is exiftool installed?)");
        return;
    }
    if (!ReadyToMark(state))
        return;
    const QString folder = TheFiles().dir.filePath(QStringLiteral("large%1").arg(state.range(0)));
    const QString output = folder + QStringLiteral("-out");
    QDir().mkpath(folder);
    QDir().mkpath(output);
    for (int i = 0; i < 5; ++i)
        QFile::link(state.range(0) == 6 ? photo.turned : photo.upright, folder + QStringLiteral("/photo%1.jpg").arg(i));

    CollectedMessages messages;
    double oneMB = 0, everyMB = 0, oneS = 0, everyS = 0;
    for (auto _ : state) {
        oneMB = MarkedFolderPeakMB(folder, output, 1, &oneS);
        everyMB = MarkedFolderPeakMB(folder, output, 0, &everyS);
        if (oneMB < 0 || everyMB < 0) {
            state.SkipWithError("/proc/self/clear_refs is not writable");
            break;
        }
    }
    messages.Finish(state);
    state.counters["one_worker_peak_MB"] = oneMB;
    state.counters["every_worker_peak_MB"] = everyMB;
    state.counters["ratio"] = oneMB > 0 ? everyMB / oneMB : 0;
    state.counters["one_worker_s"] = oneS;
    state.counters["every_worker_s"] = everyS;
}
BENCHMARK(BM_FolderRunLargePhotosMemory100MP)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- Photos stored turned beside the same photos stored upright ----------------------------------

// A folder run on every worker over 48 photos of 24 MP stored upright (landscape), and over the same
// photos stored turned (orientation 6, as cameras store portraits), which are turned upright before
// the render and back after it; the two runs take turns in each iteration. "ratio" is the turned
// run's median over the upright one's, and should stay under 1.15. The argument is the kind of
// picture: 0 a gradient with noise, 1 the test data's camera photos scaled up. The photos are made
// in a temporary folder at the start and removed at the end (some 1.5 GB).
void BM_FolderRunPortraitBesideLandscape48x24MP(benchmark::State& state)
{
    if (!ReadyToMark(state))
        return;
    QTemporaryDir dir;
    const QString landscape = dir.filePath(QStringLiteral("landscape"));
    const QString portrait = dir.filePath(QStringLiteral("portrait"));
    const QString output = dir.filePath(QStringLiteral("out"));
    if (!dir.isValid() || !MakeTurnedRunFolders(landscape, portrait, state.range(0) == 1, kWidth, kHeight)) {
        state.SkipWithError("the photos could not be made (is exiftool installed?)");
        return;
    }
    CollectedMessages messages;
    const auto run = [&](const QString& folder, double* peakMB) {
        QDir(output).removeRecursively();
        QDir().mkpath(output);
        double seconds = 0;
        *peakMB = std::max(*peakMB, MarkedFolderPeakMB(folder, output, 0, &seconds));
        return seconds * 1000;
    };
    std::vector<double> landscapeMs, portraitMs;
    double landscapePeakMB = 0, portraitPeakMB = 0;
    for (auto _ : state) {
        landscapeMs.push_back(run(landscape, &landscapePeakMB));
        portraitMs.push_back(run(portrait, &portraitPeakMB));
    }
    messages.Finish(state);
    const double landscapeMedian = Median(landscapeMs);
    const double portraitMedian = Median(portraitMs);
    state.counters["landscape_ms"] = landscapeMedian;
    state.counters["portrait_ms"] = portraitMedian;
    state.counters["ratio"] = landscapeMedian > 0 ? portraitMedian / landscapeMedian : 0;
    state.counters["landscape_peak_MB"] = landscapePeakMB;
    state.counters["portrait_peak_MB"] = portraitPeakMB;
}
BENCHMARK(BM_FolderRunPortraitBesideLandscape48x24MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
