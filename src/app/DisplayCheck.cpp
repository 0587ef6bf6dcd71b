#include "app/DisplayCheck.h"

#include <QFile>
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
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>

namespace App {

namespace {

const QString kOffscreen = QStringLiteral("offscreen");
const QString kX11 = QStringLiteral("xcb");
const QString kWayland = QStringLiteral("wayland");

// The platform names of QT_QPA_PLATFORM, without their options ("xcb:option=1" is "xcb").
QStringList NamedPlatforms()
{
    QStringList names;
    for (const QString& platform : qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// How long a display is given to answer. A server that accepts the connection and never answers
// (stopped, or behind a stalled link) would otherwise keep the program waiting for ever, in this
// check as in Qt's own connection.
constexpr std::chrono::milliseconds kAnswerTime{5000};

// Whether `check` says yes within kAnswerTime. It runs in a child process, killed once the time is
// up: a connection that blocks in the kernel or in libxcb cannot be given up from inside, and a
// child leaves no thread or open socket behind in the program that goes on.
bool AnswersInTime(const std::function<bool()>& check)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (child == 0) {
        // Ctrl+C during the check ends the child at once, and so does the program's own end.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            ::signal(signal, SIG_DFL);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(ends[0]);
        const char answer = check() ? 1 : 0;
        [[maybe_unused]] const ssize_t written = ::write(ends[1], &answer, 1);
        ::_exit(0);
    }
    ::close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    char answer = 0;
    bool answered = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{ends[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0)
            answered = ::read(ends[0], &answer, 1) == 1;
        break;
    }
    ::close(ends[0]);
    if (!answered)
        ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return answered && answer == 1;
}

// Whether the X server DISPLAY names lets the program in and answers, as Qt's X11 platform would
// connect: libxcb reads the display name and the authorization as Qt does, and the server's setup
// reply is waited for, since a stopped server still takes the connection into its backlog.
bool XOpens()
{
    return AnswersInTime([] {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool opens = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return opens;
    });
}

QString WaylandName()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return name.isEmpty() ? QStringLiteral("wayland-0") : name;
}

// Whether the Wayland compositor WAYLAND_DISPLAY names answers on its socket: it is asked for a
// sync (wl_display.sync, a new callback object 2), which it answers at once when it runs.
bool WaylandOpens()
{
    const QString name = WaylandName();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!name.startsWith(u'/') && runtime.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(name.startsWith(u'/') ? name : runtime + u'/' + name);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return AnswersInTime([&address] {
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
    });
}

// Platforms Qt starts without any display, where windows are seen by no one.
bool ShowsNothing(const QString& platform)
{
    return platform == kOffscreen || platform == QLatin1String("minimal");
}

QString XName()
{
    const QString name = qEnvironmentVariable("DISPLAY");
    return name.isEmpty() ? QStringLiteral("(DISPLAY is not set)") : name;
}

} // namespace

bool HasNoDisplay()
{
    const QStringList platforms = NamedPlatforms();
    if (platforms.isEmpty())
        return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    for (const QString& name : platforms) {
        if (!ShowsNothing(name))
            return false;
    }
    return true;
}

QString UnopenedDisplay()
{
    const QStringList platforms = NamedPlatforms();
    bool x = false;
    bool wayland = false;
    if (platforms.isEmpty()) {
        // Qt chooses among the displays named.
        x = !qEnvironmentVariableIsEmpty("DISPLAY");
        wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    } else {
        for (const QString& name : platforms) {
            if (name == kX11)
                x = true;
            else if (name.startsWith(kWayland))
                wayland = true;
            else if (!ShowsNothing(name))
                return {};
        }
    }
    if ((x && XOpens()) || (wayland && WaylandOpens()))
        return {};
    if (x)
        return XName();
    if (wayland)
        return WaylandName();
    return QStringLiteral("(neither DISPLAY nor WAYLAND_DISPLAY is set)");
}

QByteArray RunPlatforms()
{
    const QByteArray own = qgetenv("QT_QPA_PLATFORM").trimmed();
    if (HasNoDisplay())
        return own.isEmpty() ? kOffscreen.toLatin1() : own;
    // Qt would wait on a display that does not answer as the check did: the user's platforms are
    // then left untried.
    if (!UnopenedDisplay().isEmpty())
        return kOffscreen.toLatin1();
    return own.isEmpty() ? QByteArray() : own + ';' + kOffscreen.toLatin1();
}

} // namespace App
