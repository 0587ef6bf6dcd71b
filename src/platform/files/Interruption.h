#pragma once
// Stopping a command-line run cleanly when a terminal, a service manager or a closed session asks
// it to (SIGINT, SIGTERM, SIGHUP).
//
// The first signal only asks: the run starts no new photo, finishes the photos under way, says what
// it did and ends with 128 + the signal. A second one ends the program at once, as a user pressing
// Ctrl+C twice expects; it still removes every file the run made for itself on the way (hidden
// staged outputs, the hidden files of safe writes, the metadata tool's temporary file, temporary
// files and folders) and ends the tool processes it started, so nothing half-made stays behind.
//
// Until the run begins (EndStartUp), the first signal ends the program at once with 128 + the signal,
// as a second one would: nothing has been written yet, and start-up may be waiting on a display
// that does not answer.
//
// No handler runs: from Install on, the signals are blocked in every thread (threads take the mask
// of the thread that starts them), and one thread of this module takes them as they come and does
// the rest, where any call is allowed. A blocked signal that nothing took yet stays pending across
// an exec (StopTaking), so a run that starts itself again hears it at once.
#include <QDeadlineTimer>
#include <QString>

#include <mutex>
#include <utility>
#include <sys/types.h>

namespace Interruption {

// Takes SIGINT, SIGTERM and SIGHUP from now on; a signal the program was started with ignored
// stays ignored (a shell's "&" ignores SIGINT, nohup SIGHUP). Once per process, on the main thread
// before any other thread starts. Start-up begins.
void Install();

// Before the program replaces itself (exec) during start-up: the signals are no longer taken, and
// one that comes from now on stays pending for the program started, which takes it at once. Returns
// once they are no longer taken; where one was taken first, it has ended the program, and this does
// not return. Any thread; nothing where Install was not called.
void StopTaking();

// The environment variable ("NAME=value") to start the replacing program with, which tells it the
// signal mask this one started with; empty where Install was not called.
QByteArray StartMaskVariable();

// In a child process, before it runs a program of its own: the signal mask the program started
// with, not the one Install set, so that the child's signals act on it (its parent-death signal
// among them). Async-signal-safe.
void RestoreStartMask();

// The run begins: from now on a first signal only asks (Requested). Main thread.
void EndStartUp();

// The first of those signals received, 0 while none was. Any thread.
int Requested();

// Once a first signal has asked the run to stop, work under way waits for an outside tool this much
// longer at most, then gives up: the run then ends within seconds whatever the tool does.
inline constexpr qint64 kGraceMs = 3000;

// The deadline of a wait for an outside tool that began at `began` (QDeadlineTimer::current()) and
// may last until `deadline`: once a first signal came, brought forward to kGraceMs after the signal,
// or after `began` for a wait that began later. Any thread.
QDeadlineTimer WithinGrace(const QDeadlineTimer& deadline, const QDeadlineTimer& began);

// The exit status of a program ended by `signal`, as a shell reports one: 128 + the signal.
inline int ExitStatusFor(int signal) { return 128 + signal; }

// While one lives, no second signal removes the run's files: a file made and then given to a
// ScratchPath under it cannot be left out. Any thread; may nest.
class Holding {
public:
    Holding();
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// An entry a second signal acts on, taken off again when its owner lets it go (or is destroyed):
// move-only. Any thread.
class Tracking {
public:
    Tracking(Tracking&& other) noexcept
        : m_id(std::exchange(other.m_id, 0)), m_untrack(other.m_untrack) {}
    Tracking& operator=(Tracking&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_id = std::exchange(other.m_id, 0);
            m_untrack = other.m_untrack;
        }
        return *this;
    }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;
    ~Tracking() { Release(); }

    // Forgets the entry: nothing is removed or ended on its account any more.
    void Release()
    {
        if (m_id != 0)
            m_untrack(m_id);
        m_id = 0;
    }

protected:
    using Untrack = void (*)(quint64 id);
    explicit Tracking(Untrack untrack) : m_untrack(untrack) {}
    quint64 m_id = 0;

private:
    Untrack m_untrack;
};

// A file or folder the run makes for itself and removes (or renames into place) when done with
// it: while the ScratchPath lives, a second signal removes it - a folder with its contents. Letting
// it go removes nothing; the owner has done that or given the file its name.
class ScratchPath : public Tracking {
public:
    enum class Kind { File, Folder };
    ScratchPath();
    explicit ScratchPath(const QString& path, Kind kind = Kind::File);
};

// A process the run started (a metadata tool, a display check), in its own process group so that a terminal's
// signal does not end it in the middle of a write: a second signal ends the group, and waits for
// the process to be gone, before the run's files are removed.
class ChildProcess : public Tracking {
public:
    ChildProcess();
    explicit ChildProcess(pid_t group);
};

} // namespace Interruption
