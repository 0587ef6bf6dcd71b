#include "platform/files/Interruption.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Interruption {

namespace {

struct TrackedPath {
    quint64 id = 0;
    QByteArray path;
    bool folder = false;
};

struct TrackedProcess {
    quint64 id = 0;
    pid_t group = 0;
};

// Everything a second signal has to end or remove. Never destroyed: a signal may come while the
// program's static objects are being torn down.
struct Registry {
    std::recursive_mutex mutex;
    quint64 lastId = 0;
    std::vector<TrackedPath> paths;   // in the order they were made
    std::vector<TrackedProcess> processes;
};

Registry& Tracked()
{
    static Registry* const registry = new Registry;
    return *registry;
}

// Adds `entry` to one of the registry's lists and gives it the id that takes it off again.
template <typename Entry>
quint64 TrackEntry(std::vector<Entry> Registry::*list, Entry entry)
{
    Registry& registry = Tracked();
    const std::lock_guard lock(registry.mutex);
    entry.id = ++registry.lastId;
    (registry.*list).push_back(std::move(entry));
    return registry.lastId;
}

// Takes the entry `id` off the list again, if it is still there.
template <typename Entry>
void ForgetEntry(std::vector<Entry> Registry::*list, quint64 id)
{
    Registry& registry = Tracked();
    const std::lock_guard lock(registry.mutex);
    std::erase_if(registry.*list, [&](const Entry& entry) { return entry.id == id; });
}

// The signals this module takes.
constexpr int kTaken[] = {SIGINT, SIGTERM, SIGHUP};
// Which of them were blocked when the program started, for the program an exec starts in its place.
constexpr char kStartMaskName[] = "INKVANE_SIGNALS_BLOCKED_AT_START";

std::atomic<int> g_first{0};
// When the first signal was taken, in QDeadlineTimer's milliseconds; 0 while none was.
std::atomic<qint64> g_firstAt{0};
std::atomic<bool> g_startingUp{false};
// Set once by Install, before any other thread or child process starts.
std::atomic<bool> g_installed{false};
sigset_t g_startMask;
int g_signals = -1;   // the signals, as a file to read them from
int g_stop[2] = {-1, -1};   // a byte asks the thread that takes them to stop
std::thread* g_taker = nullptr;   // never destroyed, as the registry

// Whether a process of `group` is still running (a zombie has ended: its files are closed).
bool GroupRunning(pid_t group)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool running = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        char path[300];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char stat[512];
        const ssize_t n = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        stat[n] = '\0';
        // "pid (name) state ppid pgrp ...": the name may hold anything, so read after its last ')'.
        const char* after = std::strrchr(stat, ')');
        char state = 0;
        int ppid = 0;
        int pgrp = 0;
        if (after && std::sscanf(after + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 && pgrp == group && state != 'Z' &&
            state != 'X') {
            running = true;
            break;
        }
    }
    ::closedir(proc);
    return running;
}

// Ends the processes the run started, so that none writes a file after it was removed, then
// removes the run's files, the last made first (a file in a temporary folder before the folder).
[[noreturn]] void Abandon(int signal)
{
    Registry& registry = Tracked();
    // Never let go: nothing may make a file the program would not remove.
    registry.mutex.lock();
    for (const TrackedProcess& process : registry.processes)
        ::kill(-process.group, SIGKILL);
    for (const TrackedProcess& process : registry.processes) {
        // A killed process ends at once; a bound all the same for one stuck in the kernel.
        for (int i = 0; i < 5000 && GroupRunning(process.group); ++i)
            ::usleep(1000);
    }
    for (auto path = registry.paths.rbegin(); path != registry.paths.rend(); ++path) {
        if (path->folder)
            QDir(QFile::decodeName(path->path)).removeRecursively();
        else
            ::unlink(path->path.constData());
    }
    ::_exit(ExitStatusFor(signal));
}

// Takes the signals as they come, until StopTaking asks it to end.
void Take()
{
    int received = 0;
    while (true) {
        pollfd waits[] = {{g_signals, POLLIN, 0}, {g_stop[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A signal that came with the request to stop is acted on first.
        if (waits[0].revents != 0) {
            signalfd_siginfo info {};
            const ssize_t n = ::read(g_signals, &info, sizeof info);
            if (n < 0 && errno == EINTR)
                continue;
            if (n != static_cast<ssize_t>(sizeof info))
                return;
            const int signal = static_cast<int>(info.ssi_signo);
            // The first signal is the run's to act on (Requested); a second one ends the program,
            // and so does a first one before the run began.
            if (++received == 1) {
                g_firstAt = QDeadlineTimer::current().deadline();
                g_first = signal;
            }
            if (received >= 2 || g_startingUp.load())
                Abandon(signal);
            continue;
        }
        if (waits[1].revents != 0)
            return;
    }
}

} // namespace

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ::pthread_sigmask(SIG_BLOCK, nullptr, &g_startMask);
        // Started again by a run in its place: the mask it started with is this one's but for the
        // signals the run blocked.
        if (const char* blocked = std::getenv(kStartMaskName)) {
            const QList<QByteArray> numbers = QByteArray(blocked).split(',');
            for (const int signal : kTaken) {
                if (!numbers.contains(QByteArray::number(signal)))
                    ::sigdelset(&g_startMask, signal);
            }
            ::unsetenv(kStartMaskName);
        }
        // Linux queues a blocked signal even where it is ignored: a signal ignored at the start is
        // left alone, and stays ignored.
        sigset_t taken;
        ::sigemptyset(&taken);
        for (const int signal : kTaken) {
            struct sigaction previous {};
            if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
                ::sigaddset(&taken, signal);
        }
        g_signals = ::signalfd(-1, &taken, SFD_CLOEXEC);
        if (g_signals < 0 || ::pipe2(g_stop, O_CLOEXEC) != 0)
            return;
        g_startingUp = true;
        Tracked();
        ::pthread_sigmask(SIG_BLOCK, &taken, nullptr);
        g_installed = true;
        g_taker = new std::thread(Take);
    });
}

void StopTaking()
{
    if (!g_installed)
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        [[maybe_unused]] const ssize_t written = ::write(g_stop[1], "x", 1);
        g_taker->join();
    });
    // Taken outside start-up: the run's files are removed all the same.
    if (const int signal = g_first.load(); signal != 0)
        Abandon(signal);
}

QByteArray StartMaskVariable()
{
    if (!g_installed)
        return {};
    QByteArrayList blocked;
    for (const int signal : kTaken) {
        if (::sigismember(&g_startMask, signal) == 1)
            blocked << QByteArray::number(signal);
    }
    return kStartMaskName + QByteArrayLiteral("=") + blocked.join(',');
}

void RestoreStartMask()
{
    if (g_installed)
        ::sigprocmask(SIG_SETMASK, &g_startMask, nullptr);
}

void EndStartUp()
{
    g_startingUp = false;
}

int Requested()
{
    return g_first.load();
}

QDeadlineTimer WithinGrace(const QDeadlineTimer& deadline, const QDeadlineTimer& began)
{
    const qint64 at = g_firstAt.load();
    if (at == 0)
        return deadline;
    QDeadlineTimer graceEnds;
    graceEnds.setDeadline(std::max(at, began.deadline()) + kGraceMs);
    return graceEnds.deadline() < deadline.deadline() ? graceEnds : deadline;
}

Holding::Holding() : m_lock(Tracked().mutex)
{
}

Holding::~Holding() = default;

ScratchPath::ScratchPath() : Tracking([](quint64 id) { ForgetEntry(&Registry::paths, id); }) {}

ScratchPath::ScratchPath(const QString& path, Kind kind) : ScratchPath()
{
    m_id = TrackEntry(&Registry::paths, TrackedPath{0, QFile::encodeName(path), kind == Kind::Folder});
}

ChildProcess::ChildProcess() : Tracking([](quint64 id) { ForgetEntry(&Registry::processes, id); }) {}

ChildProcess::ChildProcess(pid_t group) : ChildProcess()
{
    if (group > 0)
        m_id = TrackEntry(&Registry::processes, TrackedProcess{0, group});
}

} // namespace Interruption
