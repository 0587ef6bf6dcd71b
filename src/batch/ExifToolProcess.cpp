#include "batch/ExifToolProcess.h"

#include "platform/files/Interruption.h"
#include "platform/files/Messages.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// The exiftool process: kept running for a run's copies, or started for one command; its time
// limit, and how a signal cuts a wait for it short.
namespace ExifTool {
namespace {

const QString kNextCommand = QStringLiteral("-execute");
const QStringList kStayOpen = {QStringLiteral("-stay_open"), QStringLiteral("True"), QStringLiteral("-@"),
                               QStringLiteral("-")};
// Printed by the kept process after each command, followed by that command's exit status.
const QByteArray kStatusLine = "inkvane-status ";
const int kQuitWaitMs = 5000;
// A wait for the tool looks this often whether a signal has asked the run to stop.
const qint64 kWaitSliceMs = 100;
const QString kStopped = QStringLiteral("the run was stopped before exiftool answered");
// exiftool loads a module's tag tables the first time a file or a command needs them, and a module
// may add tags to the tables every module shares: FlashPix adds a PreviewImage of its own to the
// composite tags. A tag named without its group is found among the tables so far, so once a photo
// with FlashPix data has been read, a bare "-PreviewImage=" removes more of the next photo's maker
// notes than in a fresh process. So that a photo's output never depends on the photos before it,
// every process that writes starts with the modules loaded that add a tag by a name the copy uses
// without its group; the other tables a name reaches are loaded by the name itself, whatever came
// before. (Loading every table would do too, at a second of one core for each process.)
const QStringList kLoadModules = {QStringLiteral("-use"), QStringLiteral("FlashPix")};

// A kept process left behind by a crash would wait on its closed input for ever; the kernel ends
// every tool process together with the program. In a process group of its own, the tool does not
// get the signal a terminal sends the program (Ctrl+C): the program finishes or abandons the tool's
// write itself, and removes the tool's temporary file when it abandons it. The tool gets the signal
// mask the program started with: with SIGTERM blocked, as a run blocks it, the kernel's signal
// would wait for ever.
void EndWithParent(QProcess& process)
{
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        Interruption::RestoreStartMask();
    });
}

// Whether a command writes a file: each begins with kOverwriteOriginal. One that only reads a file
// reads what the file holds, whatever tables are loaded.
bool Writes(const QStringList& command)
{
    return !command.isEmpty() && command.front() == kOverwriteOriginal;
}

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
    qCWarning(ProgramLog).noquote() << text.arg(program).arg(TimeLimitFor(program) / 1000.0);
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
    const int limitMs = TimeLimitFor(program);
    if (!process.waitForStarted(limitMs)) {
        SetReason(reason, program + QStringLiteral(": ") + process.errorString());
        return std::nullopt;
    }
    const Interruption::ChildProcess running(static_cast<pid_t>(process.processId()));
    const Wait wait = WaitFor(QDeadlineTimer(limitMs), [&](int ms) {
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
        m_process.setArguments(kLoadModules + kStayOpen);
        // The tool's errors come through the same pipe, before the command's "{ready}".
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        EndWithParent(m_process);
        m_process.start();
        m_started = m_process.waitForStarted(TimeLimitFor(program));
        if (!m_started)
            return;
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
        const QDeadlineTimer limit(TimeLimitFor(m_process.program()));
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

} // namespace

int TimeLimitFor(const QString& program)
{
    const auto own = ProgramTimeLimitMs.find(program);
    return own != ProgramTimeLimitMs.end() ? own->second : TimeLimitMs;
}

void SetReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

bool Refused(const QString& program, QString* reason)
{
    // After a signal cut a wait short, nothing more is asked of any tool; a tool that did not answer
    // earlier in the run is not asked again.
    if (g_cutShort) {
        SetReason(reason, kStopped);
        return true;
    }
    if (DidNotAnswer(program)) {
        SetReason(reason, program + QStringLiteral(" did not answer earlier in this run"));
        return true;
    }
    return false;
}

std::optional<bool> RunCommands(const QString& program, const QList<QStringList>& commands, QString* reason,
                                QByteArray* output)
{
    Session& session = KeptSession();
    if (session.depth == 0 || !std::all_of(commands.begin(), commands.end(), FitsOnLines)) {
        // One process runs them all; its status is not 0 when any failed. It writes with the same
        // modules loaded as a kept process.
        QStringList arguments;
        if (std::any_of(commands.begin(), commands.end(), Writes))
            arguments << kLoadModules;
        arguments << commands.front();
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
