#include "app/DisplayCheck.h"

#include "platform/files/Interruption.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace App {

namespace {

const QString kOffscreen = QStringLiteral("offscreen");
const QString kX11 = QStringLiteral("xcb");
const QString kWayland = QStringLiteral("wayland");

// The platforms of QT_QPA_PLATFORM as named, options included ("xcb:option=1").
QStringList NamedPlatforms()
{
    QStringList platforms;
    for (const QString& platform : qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts)) {
        if (!platform.trimmed().isEmpty())
            platforms << platform.trimmed();
    }
    return platforms;
}

// A platform's name without its options ("xcb:option=1" is "xcb").
QString BaseName(const QString& platform)
{
    return platform.section(u':', 0, 0).trimmed();
}

bool IsX11(const QString& platform)
{
    return BaseName(platform) == kX11;
}

bool IsWayland(const QString& platform)
{
    // "wayland", "wayland-egl" and the other Wayland plug-ins.
    return BaseName(platform).startsWith(kWayland);
}

// A yes-or-no check run in a child process, answered through a pipe. The child is killed once the
// time is up: a connection that blocks in the kernel or in libxcb cannot be given up from inside,
// and a child leaves no thread or open socket behind in the program that goes on.
class Probe {
public:
    explicit Probe(const std::function<bool()>& check)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        const pid_t parent = ::getpid();
        m_child = ::fork();
        if (m_child < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            return;
        }
        if (m_child == 0) {
            // In a process group of its own, as any process the program starts: a signal to the
            // program ends it (Interruption), and so does the program's own end, even one that came
            // before the child could ask for it. The signals a run blocks act here again, as on
            // the program that was started.
            ::setpgid(0, 0);
            Interruption::RestoreStartMask();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            ::close(ends[0]);
            const char answer = check() ? 1 : 0;
            [[maybe_unused]] const ssize_t written = ::write(ends[1], &answer, 1);
            ::_exit(0);
        }
        // Set here too, so that the group stands before it is tracked.
        ::setpgid(m_child, m_child);
        m_tracked = Interruption::ChildProcess(m_child);
        ::close(ends[1]);
        m_fd = ends[0];
    }
    ~Probe()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            m_tracked.Release();
            while (::waitpid(m_child, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    int Fd() const { return m_answer ? -1 : m_fd; }
    // The answer, once given; a child that could not be started, or ended without one, says no.
    std::optional<bool> Answer() const { return m_fd < 0 ? std::optional<bool>(false) : m_answer; }
    void ReadAnswer()
    {
        char answer = 0;
        m_answer = ::read(m_fd, &answer, 1) == 1 && answer == 1;
    }

private:
    pid_t m_child = -1;
    int m_fd = -1;
    std::optional<bool> m_answer;
    // A signal during start-up ends the child with the program.
    Interruption::ChildProcess m_tracked;
};

// Whether the X server DISPLAY names lets the program in and answers, as Qt's X11 platform would
// connect: libxcb reads the display name and the authorization as Qt does, and the server's setup
// reply is waited for, since a stopped server still takes the connection into its backlog.
bool XOpens()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

QString WaylandName()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? QStringLiteral("wayland-0") : name;
}

// The socket of the Wayland compositor WAYLAND_DISPLAY names; empty where none can be named.
QByteArray WaylandSocket()
{
    const QString name = WaylandName();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!name.startsWith(u'/') && runtime.isEmpty())
        return {};
    const QByteArray path = QFile::encodeName(name.startsWith(u'/') ? name : runtime + u'/' + name);
    return path.size() < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)) ? path : QByteArray();
}

// Whether the compositor on `path` answers: it is asked for a sync (wl_display.sync, a new callback
// object 2), which it answers at once when it runs.
bool WaylandOpens(const QByteArray& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The message in the host's byte order: object 1 (the display), size 12 and opcode 0, new id 2.
    const std::uint32_t sync[] = {1, 12u << 16, 2};
    char reply[8];
    const bool opens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       ::send(fd, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync) &&
                       ::recv(fd, reply, sizeof reply, MSG_WAITALL) == static_cast<ssize_t>(sizeof reply);
    ::close(fd);
    return opens;
}

QString XName()
{
    const QString name = qEnvironmentVariable("DISPLAY");
    return name.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : name;
}

// The platforms to try before "offscreen", as the user named them or as Qt would choose them.
QStringList WantedPlatforms()
{
    QStringList platforms = NamedPlatforms();
    if (!platforms.isEmpty())
        return platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << kWayland;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << kX11;
    return platforms;
}

// How the line names the display of `platform`.
QString DisplayOf(const QString& platform)
{
    if (IsX11(platform))
        return XName();
    if (IsWayland(platform))
        return WaylandName();
    return QStringLiteral("(QT_QPA_PLATFORM=%1)").arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
}

} // namespace

bool ShowsNothing(const QString& platform)
{
    const QString name = BaseName(platform);
    return name == kOffscreen || name == QLatin1String("minimal");
}

bool HasNoDisplay()
{
    const QStringList platforms = NamedPlatforms();
    if (platforms.isEmpty())
        return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return std::all_of(platforms.begin(), platforms.end(), ShowsNothing);
}

StartPlatforms ChoosePlatforms(bool run, DisplayDeadline deadline)
{
    QStringList wanted = WantedPlatforms();
    if (!run)
        wanted.removeIf(ShowsNothing);
    const bool x = std::any_of(wanted.begin(), wanted.end(), IsX11);
    const bool wayland = std::any_of(wanted.begin(), wanted.end(), IsWayland);

    // Both displays are checked at once, within the one limit.
    std::unique_ptr<Probe> xProbe;
    if (x && !qEnvironmentVariableIsEmpty("DISPLAY"))
        xProbe = std::make_unique<Probe>(XOpens);
    std::unique_ptr<Probe> waylandProbe;
    if (const QByteArray path = WaylandSocket(); wayland && !path.isEmpty())
        waylandProbe = std::make_unique<Probe>([path] { return WaylandOpens(path); });
    auto answer = [](const std::unique_ptr<Probe>& probe) { return probe ? probe->Answer() : std::optional<bool>(false); };
    auto opens = [&](const QString& platform) -> std::optional<bool> {
        if (IsX11(platform))
            return answer(xProbe);
        if (IsWayland(platform))
            return answer(waylandProbe);
        return true;
    };
    // Waiting ends once the first platform Qt would start on has answered, and those before it.
    auto decided = [&] {
        for (const QString& platform : wanted) {
            const std::optional<bool> answered = opens(platform);
            if (!answered)
                return false;
            if (*answered && (IsX11(platform) || IsWayland(platform)))
                return true;
        }
        return true;
    };
    while (!decided()) {
        QList<pollfd> waits;
        QList<Probe*> waiting;
        for (Probe* probe : {xProbe.get(), waylandProbe.get()}) {
            if (probe && probe->Fd() >= 0) {
                waits.append(pollfd{probe->Fd(), POLLIN, 0});
                waiting.append(probe);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (waits.isEmpty() || left.count() <= 0)
            break;
        const int ready = ::poll(waits.data(), static_cast<nfds_t>(waits.size()), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        for (qsizetype i = 0; i < waits.size(); ++i) {
            if (waits[i].revents != 0)
                waiting[i]->ReadAnswer();
        }
    }

    StartPlatforms start;
    QStringList tried;
    for (const QString& platform : wanted) {
        if (opens(platform).value_or(false))
            tried << platform;
    }
    // The line names the display Qt would try first, or the one that did not answer.
    const auto shown = std::find_if_not(tried.begin(), tried.end(), ShowsNothing);
    start.showsWindows = shown != tried.end();
    if (start.showsWindows)
        start.display = DisplayOf(*shown);
    else if (x)
        start.display = XName();
    else if (wayland)
        start.display = WaylandName();
    else
        start.display = QStringLiteral("(neither DISPLAY nor WAYLAND_DISPLAY is set)");
    tried << kOffscreen;
    start.platforms = tried.join(u';').toLocal8Bit();
    return start;
}

} // namespace App
