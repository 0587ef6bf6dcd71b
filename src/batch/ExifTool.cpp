#include "batch/ExifTool.h"

#include "batch/ExifLayout.h"
#include "batch/JpegMetadata.h"
#include "platform/files/Interruption.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ExifTool {
namespace {

const QString kOverwriteOriginal = QStringLiteral("-overwrite_original");
const QString kTagsFromFile = QStringLiteral("-tagsFromFile");
const QString kNextCommand = QStringLiteral("-execute");
// A JPEG's metadata segments are carried over byte for byte (JpegMetadata.h). Other files (TIFF,
// camera raw) hold no segments to carry: their tags are copied one by one, each into the group it
// came from, with its raw value.
// exiftool leaves out of a group copy the tags it calls unsafe, though a camera's values are kept
// as they stand: those of the EXIF and Interop directories are named one by one. IFD0's YCbCr
// tags and transfer function describe a TIFF's or raw file's own pixels, not the JPEG's, and stay
// behind.
const QStringList kTagByTag = {QStringLiteral("-all:all"),
                               QStringLiteral("-ExifIFD:ComponentsConfiguration"),
                               QStringLiteral("-ExifIFD:CompressedBitsPerPixel"),
                               QStringLiteral("-InteropIFD:InteropIndex"),
                               QStringLiteral("-InteropIFD:InteropVersion"),
                               QStringLiteral("-InteropIFD:RelatedImageWidth"),
                               QStringLiteral("-InteropIFD:RelatedImageHeight"),
                               // The thumbnail's directory is the output's own, and the pictures
                               // of the source show it unmarked.
                               QStringLiteral("--IFD1:all"),
                               QStringLiteral("--ThumbnailImage"),
                               QStringLiteral("--PreviewImage"),
                               QStringLiteral("--JpgFromRaw"),
                               QStringLiteral("--OtherImage"),
                               QStringLiteral("--XMP-xmp:Thumbnails")};
// A carried EXIF segment that exiftool refuses to edit (a damaged directory) is replaced by its
// tags, each into its own directory, the tags exiftool calls unsafe included (a JPEG's own YCbCr
// tags among them, which describe the same kind of pixels in the output), and the maker notes as
// a block.
const QStringList kExifTagByTag = {QStringLiteral("-IFD0:all"),
                                   QStringLiteral("-ExifIFD:all"),
                                   QStringLiteral("-GPS:all"),
                                   QStringLiteral("-InteropIFD:all"),
                                   QStringLiteral("-unsafe"),
                                   // IFD0 tags the unsafe ones leave out, which some cameras write.
                                   QStringLiteral("-IFD0:YCbCrSubSampling"),
                                   QStringLiteral("-IFD0:RelatedImageWidth"),
                                   QStringLiteral("-IFD0:RelatedImageHeight"),
                                   QStringLiteral("-MakerNotes"),
                                   QStringLiteral("--ThumbnailImage"),
                                   QStringLiteral("--PreviewImage"),
                                   QStringLiteral("--JpgFromRaw"),
                                   QStringLiteral("--OtherImage")};
// Cameras often write maker notes that exiftool finds slightly off (an entry of an unknown format,
// an offset it does not trust); it then refuses to edit the file at all unless told to pass over
// such minor faults. The data is carried as the camera wrote it; a real fault still fails the edit.
const QString kPassOverMinorFaults = QStringLiteral("-m");
// The destination's own tags are written only where the copied data holds them, so that nothing is
// added that the source did not have: named one by one where the carried EXIF data shows which it
// has, else left to the tool ("-wm w"). The resolution is the JFIF header's, which the export wrote
// (72 dpi unless the source's was asked for).
const QString kFromItself = QStringLiteral("@");
const QString kXResolution = QStringLiteral("-IFD0:XResolution<JFIF:XResolution");
const QString kYResolution = QStringLiteral("-IFD0:YResolution<JFIF:YResolution");
const QString kResolutionUnit = QStringLiteral("-IFD0:ResolutionUnit=2");
// The thumbnail's directory is made anew: whatever form the source's took (a JPEG, or strips of
// pixels), nothing of it stays.
const QString kNoSecondDirectory = QStringLiteral("-IFD1:all=");
// Pictures that show the photo unmarked: preview images (in maker notes too) and the larger
// pictures raw files hold.
const QStringList kNoPictures = {QStringLiteral("-PreviewImage="), QStringLiteral("-JpgFromRaw="),
                                 QStringLiteral("-OtherImage=")};
// The thumbnails an XMP packet may hold (as Base64 text), dropped where the packet has them.
const QString kXmpThumbnails = QStringLiteral("-XMP-xmp:Thumbnails=");
const QByteArray kXmpThumbnailField = "xmpGImg:image";
// The maker-note values as exiftool reads them, of the source and of the destination.
const QStringList kReadMakerNotes = {QStringLiteral("-fast"), QStringLiteral("-a"), QStringLiteral("-G1"),
                                     QStringLiteral("-n"), QStringLiteral("-s"), QStringLiteral("-MakerNotes:all")};
const QString kNoMakerNotes = QStringLiteral("-MakerNotes:all=");
const QString kNoExif = QStringLiteral("-EXIF:all=");
const QStringList kStayOpen = {QStringLiteral("-stay_open"), QStringLiteral("True"), QStringLiteral("-@"),
                               QStringLiteral("-")};
// The tool writes a copy into this file beside the destination, then renames it over the destination.
const QString kToolTemporarySuffix = QStringLiteral("_exiftool_tmp");
// Printed by the kept process after each command, followed by that command's exit status.
const QByteArray kStatusLine = "inkvane-status ";
const int kQuitWaitMs = 5000;
// A wait for the tool looks this often whether a signal has asked the run to stop.
const qint64 kWaitSliceMs = 100;
const QString kStopped = QStringLiteral("the run was stopped before exiftool answered");

// The source's thumbnail shows the photo unmarked: it is never kept, only given anew.
const QString kThumbnail = QStringLiteral("ThumbnailImage");

enum class Copy { Carried, TagByTag, ExifTagByTag };

// The tags the destination holds of its own, written over the copied ones. `layout` is that of the
// carried EXIF data, when it reads: the tags are then named where it has them; else the tool keeps
// to the tags it finds.
QStringList OwnTagsCommand(const OwnTags& own, const QString& thumbnailPath, const ExifLayout::Layout* layout,
                           bool xmpThumbnails, const QString& destinationPath)
{
    QStringList command{kOverwriteOriginal, kPassOverMinorFaults, QStringLiteral("-n")};
    const auto inIfd0 = [&](quint16 tag) { return !layout || layout->ifd0.contains(tag); };
    const auto inExif = [&](quint16 tag) { return !layout || layout->exif.contains(tag); };
    if (!layout)
        command << QStringLiteral("-wm") << QStringLiteral("w");
    if (inIfd0(ExifLayout::kXResolution) || inIfd0(ExifLayout::kYResolution))
        command << kTagsFromFile << kFromItself;
    if (inIfd0(ExifLayout::kXResolution))
        command << kXResolution;
    if (inIfd0(ExifLayout::kYResolution))
        command << kYResolution;
    if (inIfd0(ExifLayout::kResolutionUnit))
        command << kResolutionUnit;
    command << kNoPictures;
    if (!layout)
        command << (thumbnailPath.isEmpty() ? "-" + kThumbnail + "=" : "-" + kThumbnail + "<=" + thumbnailPath);
    else {
        if (layout->secondDirectory)
            command << kNoSecondDirectory;
        if (layout->HasThumbnail() && !thumbnailPath.isEmpty())
            command << "-" + kThumbnail + "<=" + thumbnailPath;
    }
    if (own.imageSize.isValid()) {
        if (inExif(ExifLayout::kExifImageWidth))
            command << QStringLiteral("-ExifIFD:ExifImageWidth=%1").arg(own.imageSize.width());
        if (inExif(ExifLayout::kExifImageHeight))
            command << QStringLiteral("-ExifIFD:ExifImageHeight=%1").arg(own.imageSize.height());
    }
    if (own.dropOrientation)
        command << QStringLiteral("-Orientation=");
    if (xmpThumbnails)
        command << kXmpThumbnails;
    return command << destinationPath;
}

// The copy of the source's tags (none where the segments were carried), then the destination's own
// tags over them.
QList<QStringList> CopyCommands(Copy kind, const QString& sourcePath, const QString& destinationPath,
                                const OwnTags& own, const QString& thumbnailPath,
                                const std::optional<JpegMetadata::Segments>& carried,
                                const ExifLayout::Layout* layout)
{
    // Copied tag by tag, the thumbnail's directory is made anew with the marked picture's.
    const QStringList newThumbnail =
        thumbnailPath.isEmpty() ? QStringList() : QStringList{"-" + kThumbnail + "<=" + thumbnailPath};
    QList<QStringList> commands;
    if (kind == Copy::TagByTag)
        commands << QStringList{kOverwriteOriginal, QStringLiteral("-n"), kTagsFromFile, sourcePath} + kTagByTag
                        + newThumbnail + QStringList{destinationPath};
    else if (kind == Copy::ExifTagByTag)
        commands << QStringList{kOverwriteOriginal, QStringLiteral("-EXIF="), kPassOverMinorFaults,
                                QStringLiteral("-n"), kTagsFromFile, sourcePath}
                        + kExifTagByTag + newThumbnail + QStringList{destinationPath};
    // Copied tag by tag, the EXIF data is the tool's own making, not the carried segment.
    return commands << OwnTagsCommand(own, thumbnailPath, kind == Copy::Carried ? layout : nullptr,
                                      carried && carried->xmp.contains(kXmpThumbnailField), destinationPath);
}

// A kept process left behind by a crash would wait on its closed input for ever; the kernel ends
// every tool process together with the program. In a process group of its own, the tool does not
// get the signal a terminal sends the program (Ctrl+C): the program finishes or abandons the tool's
// write itself, and removes the tool's temporary file when it abandons it.
void EndWithParent(QProcess& process)
{
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
}

// exiftool expands %d, %f and %e in the -tagsFromFile file name and has no escape for "%" ("%%f"
// expands all the same), so a source whose path holds a "%" is handed over through a link with a
// plain name in a private temporary folder.
class PlainSourcePath {
public:
    explicit PlainSourcePath(const QString& path)
    {
        if (!path.contains('%')) {
            m_path = path;
            return;
        }
        QString base = QDir::tempPath();
        if (base.contains('%'))
            base = QStringLiteral("/tmp");
        {
            const Interruption::Holding holding;
            m_folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/inkvane-exif-XXXXXX"));
            if (!m_folder->isValid())
                return;
            m_scratch = Interruption::ScratchPath(m_folder->path(), Interruption::ScratchPath::Kind::Folder);
        }
        // The extension is kept when it is plain, as it helps the tool tell the file's type.
        static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
        const QString extension = QFileInfo(path).suffix();
        const QString link = m_folder->filePath(QStringLiteral("source") +
                                                (plainExtension.match(extension).hasMatch() ? "." + extension : QString()));
        if (QFile::link(path, link))
            m_path = link;
    }
    // Empty when no plain path could be made.
    QString Path() const { return m_path; }

private:
    Interruption::ScratchPath m_scratch;   // let go after the folder is removed
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

// The thumbnail's bytes in a private temporary file for the tool to read, under a plain name (the
// tool expands "%" in it as in the source's). Without bytes, or when the file cannot be written, no
// path: the output then gets no thumbnail.
class ThumbnailFile {
public:
    explicit ThumbnailFile(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        QString base = QDir::tempPath();
        if (base.contains('%'))
            base = QStringLiteral("/tmp");
        m_file = std::make_unique<QTemporaryFile>(base + QStringLiteral("/inkvane-thumbnail-XXXXXX.jpg"));
        bool opened = false;
        {
            const Interruption::Holding holding;
            opened = m_file->open();
            if (opened)
                m_scratch = Interruption::ScratchPath(m_file->fileName());
        }
        if (opened && m_file->write(bytes) == bytes.size() && m_file->flush())
            m_path = m_file->fileName();
        m_file->close();
    }
    QString Path() const { return m_path; }

private:
    Interruption::ScratchPath m_scratch;   // let go after the file is removed
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_path;
};

// The tool's own words for a failed copy: its "Error:" lines, else its last line, else the status.
QString FailureReason(const QByteArray& errors, const QString& fallback)
{
    QStringList lines;
    QString last;
    for (const QByteArray& raw : errors.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        last = line;
        if (line.startsWith(QLatin1String("Error")))
            lines << line;
    }
    if (!lines.isEmpty())
        return lines.join(QLatin1String("; "));
    return last.isEmpty() ? fallback : last;
}

void SetReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// The tools that did not answer within the time limit in this run. Each is named once and not
// started again until the run is over: every photo would otherwise wait the whole limit for it.
struct Unanswered {
    std::mutex mutex;
    QSet<QString> programs;
    int runs = 0;   // KeptRunning scopes alive on any thread
};

Unanswered& UnansweredTools()
{
    static Unanswered unanswered;
    return unanswered;
}

bool DidNotAnswer(const QString& program)
{
    Unanswered& unanswered = UnansweredTools();
    const std::lock_guard lock(unanswered.mutex);
    return unanswered.programs.contains(program);
}

void NoteDidNotAnswer(const QString& program)
{
    Unanswered& unanswered = UnansweredTools();
    const std::lock_guard lock(unanswered.mutex);
    if (unanswered.programs.contains(program))
        return;
    unanswered.programs.insert(program);
    const QString text = QStringLiteral("%1 did not answer within %2 s and is not asked again in this run");
    qCWarning(ProgramLog).noquote() << text.arg(program).arg(TimeLimitMs / 1000.0);
}

// How a wait for the tool ended.
enum class Wait { Done, TimeLimit, Stopped };

// Once a wait for a tool was cut short by a signal, the run asks no tool for anything any more: the
// photos still to be written fail at once.
std::atomic<bool> g_cutShort{false};

// Waits by slices for `answered` (which waits at most the milliseconds it is given and tells
// whether the tool has answered or is gone) until `limit` is over, or until a few seconds after a
// signal asked the run to stop.
template <class Answered>
Wait WaitFor(const QDeadlineTimer& limit, Answered&& answered)
{
    const QDeadlineTimer began = QDeadlineTimer::current();
    while (true) {
        const QDeadlineTimer deadline = Interruption::WithinGrace(limit, began);
        if (deadline.hasExpired())
            return limit.hasExpired() ? Wait::TimeLimit : Wait::Stopped;
        if (answered(static_cast<int>(std::min(deadline.remainingTime(), kWaitSliceMs))))
            return Wait::Done;
    }
}

// Ends the tool and whatever it started: it runs in a process group of its own (EndWithParent).
void EndGroup(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (const qint64 pid = process.processId(); pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    process.kill();
    process.waitForFinished(kQuitWaitMs);
}

// The reason for a tool that did not answer in time, noted for the rest of the run, or that a
// signal cut short.
QString NotAnswered(Wait wait, const QString& program)
{
    if (wait == Wait::Stopped) {
        g_cutShort = true;
        return kStopped;
    }
    NoteDidNotAnswer(program);
    return QStringLiteral("exiftool did not answer within the time limit");
}

// The tool's status was 0 (true) or not (false); nothing when it did not start or did not end in
// time. `output` (when given) gets what it printed, its errors among it.
std::optional<bool> RunOnce(const QString& program, const QStringList& arguments, QString* reason,
                            QByteArray* output)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Unless what it prints is asked for, only the tool's errors are read, to tell why a copy failed.
    if (output)
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    EndWithParent(process);
    process.start();
    if (!process.waitForStarted(TimeLimitMs)) {
        SetReason(reason, program + QStringLiteral(": ") + process.errorString());
        return std::nullopt;
    }
    const Interruption::ChildProcess running(static_cast<pid_t>(process.processId()));
    const Wait wait = WaitFor(QDeadlineTimer(TimeLimitMs), [&](int ms) {
        return process.waitForFinished(ms) || process.state() == QProcess::NotRunning;
    });
    if (wait != Wait::Done) {
        EndGroup(process);
        SetReason(reason, NotAnswered(wait, program));
        return std::nullopt;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    SetReason(reason, FailureReason(output ? *output : process.readAllStandardError(),
                                    QStringLiteral("exiftool ended with status %1").arg(process.exitCode())));
    return false;
}

// One exiftool process reading commands from its input ("-stay_open True -@ -"): one argument per
// line, each command closed by a numbered "-execute", after which the tool prints "{readyN}". The
// command's exit status is printed just before that through "-echo3".
class KeptProcess {
public:
    explicit KeptProcess(const QString& program)
    {
        m_process.setProgram(program);
        m_process.setArguments(kStayOpen);
        // The tool's errors come through the same pipe, before the command's "{ready}".
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        EndWithParent(m_process);
        m_process.start();
        m_started = m_process.waitForStarted(TimeLimitMs);
        if (m_started)
            m_running = Interruption::ChildProcess(static_cast<pid_t>(m_process.processId()));
    }

    ~KeptProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("-stay_open\nFalse\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kQuitWaitMs))
            EndGroup(m_process);
    }

    // The command's exit status was 0 (true) or not (false); nothing when the process did not
    // start, died or did not answer in time - it is then of no further use. `output` (when given)
    // gets what the command printed, its errors among it.
    std::optional<bool> Run(const QStringList& arguments, QString* reason, QByteArray* output)
    {
        if (!m_started) {
            SetReason(reason, m_process.program() + QStringLiteral(": ") + m_process.errorString());
            return std::nullopt;
        }
        const QByteArray number = QByteArray::number(++m_commands);
        QByteArray command;
        for (const QString& argument : arguments)
            command += QFile::encodeName(argument) + '\n';
        command += "-echo3\n" + kStatusLine + "${status}\n";
        command += "-execute" + number + '\n';
        m_process.write(command);

        const QByteArray ready = "{ready" + number + "}\n";
        const QDeadlineTimer limit(TimeLimitMs);
        Wait wait = Wait::Done;
        while (true) {
            m_output += m_process.readAllStandardOutput();
            const qsizetype at = m_output.indexOf(ready);
            if (at >= 0 && (at == 0 || m_output.at(at - 1) == '\n')) {
                const QByteArray report = m_output.left(at);
                m_output.remove(0, at + ready.size());
                const qsizetype status = report.lastIndexOf(kStatusLine);
                const qsizetype statusEnd = status < 0 ? -1 : report.indexOf('\n', status);
                const QByteArray code =
                    status < 0 ? QByteArray("?")
                               : report.mid(status + kStatusLine.size(), statusEnd < 0 ? -1 : statusEnd - status - kStatusLine.size())
                                     .trimmed();
                // The tool's own lines, without the status line.
                const QByteArray errors = status < 0 ? report : report.left(status) + report.mid(statusEnd < 0 ? report.size() : statusEnd);
                if (output)
                    *output = errors;
                if (code == "0")
                    return true;
                SetReason(reason, FailureReason(errors, QStringLiteral("exiftool ended with status %1")
                                                            .arg(QString::fromLatin1(code))));
                return false;
            }
            if (m_process.state() != QProcess::Running)
                break;
            // Output or a slice of the wait, whichever comes first; then the output is looked at.
            wait = WaitFor(limit, [&](int ms) {
                return m_process.waitForReadyRead(ms) || m_process.state() != QProcess::Running;
            });
            if (wait != Wait::Done)
                break;
        }
        SetReason(reason, wait == Wait::Done ? QStringLiteral("exiftool stopped answering")
                                             : NotAnswered(wait, m_process.program()));
        EndGroup(m_process);
        return std::nullopt;
    }

private:
    QProcess m_process;
    Interruption::ChildProcess m_running;   // let go after the process has ended
    bool m_started = false;
    qint64 m_commands = 0;
    QByteArray m_output;
};

struct Session {
    int depth = 0;
    std::map<QString, std::unique_ptr<KeptProcess>> processes;
};

// Each thread keeps its own processes: a process is only ever driven by the thread that started it.
Session& KeptSession()
{
    thread_local Session session;
    return session;
}

// The kept process reads one argument per line, so a path with a line break goes to a process of
// its own.
bool FitsOnLines(const QStringList& arguments)
{
    for (const QString& argument : arguments)
        if (argument.contains('\n') || argument.contains('\r'))
            return false;
    return true;
}

// Runs the commands one after the other with `program`, kept running when a KeptRunning lives on
// this thread: true when each ended with status 0, false after the first that did not, nothing
// when the tool did not run or answer. `output` (when given) gets what the last one printed.
std::optional<bool> RunCommands(const QString& program, const QList<QStringList>& commands, QString* reason,
                                QByteArray* output = nullptr)
{
    Session& session = KeptSession();
    if (session.depth == 0 || !std::all_of(commands.begin(), commands.end(), FitsOnLines)) {
        // One process runs them all; its status is not 0 when any failed.
        QStringList arguments = commands.front();
        for (qsizetype i = 1; i < commands.size(); ++i)
            arguments << kNextCommand << commands[i];
        return RunOnce(program, arguments, reason, output);
    }
    for (const QStringList& command : commands) {
        std::unique_ptr<KeptProcess>& process = session.processes[program];
        if (!process)
            process = std::make_unique<KeptProcess>(program);
        const std::optional<bool> result = process->Run(command, reason, output);
        if (!result) {
            session.processes.erase(program);
            return std::nullopt;
        }
        if (!*result)
            return false;
    }
    return true;
}

// What the destination leaves out of the source's metadata, and why.
const QString kMakerNotesLeftOut = QStringLiteral("the maker notes were left out");
const QString kExifLeftOut = QStringLiteral("the EXIF data were left out");
const QString kValuesWouldChange = QStringLiteral("exiftool could not keep their values as the camera wrote them");
const QString kPictureInside =
    QStringLiteral("they hold a picture of the photo without its mark that exiftool could not remove");
const QString kPictureStays = QStringLiteral("a picture of the photo without its mark could not be removed");

// A read of two files' maker notes (kReadMakerNotes): whether every value of the first is in the
// second as it stands, and the second adds nothing but blocks of data (which exiftool shows in a
// file whose maker-note offsets it has mended, where it hid them in the source). The preview
// images, which the destination leaves out on purpose, are not compared.
bool MakerNotesKept(const QByteArray& report)
{
    static const QRegularExpression summary(QStringLiteral("^\\s*\\d+ (image )?files? "));
    QList<QMap<QString, int>> files;
    for (const QByteArray& raw : report.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("======== "))) {
            files.append(QMap<QString, int>());
            continue;
        }
        if (files.isEmpty() || line.trimmed().isEmpty() || summary.match(line).hasMatch()
            || line.startsWith(QLatin1String("Warning:")) || line.startsWith(QLatin1String("Error:")))
            continue;
        const qsizetype close = line.indexOf(u']');
        if (line.startsWith(u'[') && close > 0 && line.mid(close + 1).trimmed().startsWith(QLatin1String("PreviewImage")))
            continue;
        ++files.last()[line];
    }
    if (files.size() != 2)
        return false;
    const QMap<QString, int>& source = files[0];
    const QMap<QString, int>& destination = files[1];
    for (auto it = source.begin(); it != source.end(); ++it)
        if (destination.value(it.key()) < it.value())
            return false;
    for (auto it = destination.begin(); it != destination.end(); ++it)
        if (source.value(it.key()) < it.value() && !it.key().contains(QLatin1String("(Binary data ")))
            return false;
    return true;
}

// Where pictures stand in the EXIF data of the JPEG file `path`, its thumbnail left aside.
struct PicturesLeft {
    bool inMakerNotes = false;
    bool elsewhere = false;

    explicit PicturesLeft(const QString& path)
    {
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(path);
        const QByteArray tiff = segments ? ExifLayout::TiffOf(segments->exif) : QByteArray();
        const std::optional<ExifLayout::Layout> layout = ExifLayout::Of(tiff);
        for (const qint64 at : ExifLayout::PicturesIn(tiff)) {
            if (layout && at == layout->jpegThumbnail.at)
                continue;
            (layout && layout->makerNotes.Holds(at) ? inMakerNotes : elsewhere) = true;
        }
    }
};

// After the copy, the destination's maker notes hold the source's values, and its EXIF data no
// picture of the photo but the thumbnail made from the marked one. Where exiftool could not keep
// to that, the maker notes are left out, and should a picture stand elsewhere, the EXIF data; each
// is told in `leftOut`. True when the destination is then as it should be; false, or nothing when
// the tool did not answer, where it is not.
std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           QList<LeftOut>& leftOut, QString* reason)
{
    QString why;
    if (compareMakerNotes) {
        QByteArray report;
        const std::optional<bool> read =
            RunCommands(program, {kReadMakerNotes + QStringList{sourcePath, destinationPath}}, reason, &report);
        if (!read)
            return std::nullopt;
        if (!*read || !MakerNotesKept(report))
            why = kValuesWouldChange;
    }
    PicturesLeft pictures(destinationPath);
    if (why.isEmpty() && pictures.inMakerNotes)
        why = kPictureInside;
    const auto leaveOut = [&](const QString& tags) {
        return RunCommands(program, {{kOverwriteOriginal, kPassOverMinorFaults, tags, destinationPath}}, reason);
    };
    if (!why.isEmpty()) {
        if (const std::optional<bool> done = leaveOut(kNoMakerNotes); done != true)
            return done;
        leftOut.append(LeftOut{kMakerNotesLeftOut, why});
        pictures = PicturesLeft(destinationPath);
    }
    if (pictures.inMakerNotes || pictures.elsewhere) {
        if (const std::optional<bool> done = leaveOut(kNoExif); done != true)
            return done;
        leftOut.append(LeftOut{kExifLeftOut, kPictureInside});
        const PicturesLeft after(destinationPath);
        if (after.inMakerNotes || after.elsewhere) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    return true;
}

} // namespace

bool CopyTags(const QString& program, const QString& sourcePath, const QString& destinationPath, const OwnTags& own,
              QString* reason, QList<LeftOut>* leftOut)
{
    if (leftOut)
        leftOut->clear();
    if (!sourcePath.startsWith('/') || !destinationPath.startsWith('/')) {
        SetReason(reason, QStringLiteral("not an absolute path"));
        return false;
    }
    // After a signal cut a wait short, nothing more is asked of any tool; a tool that did not answer
    // earlier in the run is not asked again.
    if (g_cutShort) {
        SetReason(reason, kStopped);
        return false;
    }
    if (DidNotAnswer(program)) {
        SetReason(reason, program + QStringLiteral(" did not answer earlier in this run"));
        return false;
    }
    const PlainSourcePath source(sourcePath);
    if (source.Path().isEmpty()) {
        SetReason(reason, QStringLiteral("no plain path could be made for the source"));
        return false;
    }
    const std::optional<JpegMetadata::Segments> carried =
        own.carried ? own.carried : JpegMetadata::SegmentsOf(source.Path());
    QByteArray before;
    if (!own.carried && carried && !carried->IsEmpty()
        && !JpegMetadata::PutSegments(destinationPath, *carried, &before, reason))
        return false;
    const std::optional<ExifLayout::Layout> layout =
        carried ? ExifLayout::Of(ExifLayout::TiffOf(carried->exif)) : std::nullopt;
    const ThumbnailFile thumbnailFile(own.thumbnail);
    // The tool's own temporary file is left behind when its write is cut short (the time limit, the
    // tool killed): it goes with the copy that failed, and with a run ended by a second signal.
    const QString toolTemporary = destinationPath + kToolTemporarySuffix;
    const Interruption::ScratchPath toolScratch(toolTemporary);
    Copy kind = carried ? Copy::Carried : Copy::TagByTag;
    std::optional<bool> copied = RunCommands(
        program,
        CopyCommands(kind, source.Path(), destinationPath, own, thumbnailFile.Path(), carried, layout ? &*layout : nullptr),
        reason);
    // A carried EXIF segment the tool cannot edit (a damaged directory): its tags one by one, into
    // the destination without it.
    if (carried && !carried->exif.isEmpty() && copied == false) {
        kind = Copy::ExifTagByTag;
        copied = RunCommands(
            program, CopyCommands(kind, source.Path(), destinationPath, own, thumbnailFile.Path(), carried, nullptr),
            reason);
    }
    // Maker notes are compared wherever the tool wrote them: all but a carried EXIF segment that
    // reads and has none.
    QList<LeftOut> left;
    if (copied == true) {
        const bool makerNotes = kind != Copy::Carried || (!carried->exif.isEmpty() && (!layout || layout->makerNotes.at >= 0));
        copied = LeaveOutWhatWasNotKept(program, source.Path(), destinationPath, makerNotes, left, reason);
    }
    // A copy that failed leaves the destination as it was, without the source's thumbnail among
    // the carried segments.
    if (copied != true)
        QFile::remove(toolTemporary);
    if (copied != true && !before.isEmpty())
        WriteFileSafely(destinationPath, before, nullptr, SafeFile::Flush::No);
    if (copied == true && leftOut)
        *leftOut = left;
    return copied.value_or(false);
}

void StartKept(const QString& program)
{
    Session& session = KeptSession();
    if (session.depth == 0 || program.isEmpty() || DidNotAnswer(program))
        return;
    std::unique_ptr<KeptProcess>& process = session.processes[program];
    if (!process)
        process = std::make_unique<KeptProcess>(program);
}

KeptRunning::KeptRunning()
{
    if (++KeptSession().depth > 1)
        return;
    // A new run asks every tool again.
    Unanswered& unanswered = UnansweredTools();
    const std::lock_guard lock(unanswered.mutex);
    if (unanswered.runs++ == 0)
        unanswered.programs.clear();
}

KeptRunning::~KeptRunning()
{
    Session& session = KeptSession();
    if (--session.depth > 0)
        return;
    session.processes.clear();
    Unanswered& unanswered = UnansweredTools();
    const std::lock_guard lock(unanswered.mutex);
    --unanswered.runs;
}

} // namespace ExifTool
