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

// Whether the set-up reply `setup` (as libxcb keeps it: its 8 bytes of header, then `length` words)
// is whole, each list within the reply, and holds the screen the display name asks for.
bool SetupIsWhole(const xcb_setup_t* setup, int screen)
{
    const std::size_t size = 8 + 4 * std::size_t(setup->length);
    if (size < sizeof(xcb_setup_t) || setup->protocol_major_version != 11 || screen < 0 || screen >= setup->roots_len)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(setup);
    std::size_t at = sizeof(xcb_setup_t) + (std::size_t(setup->vendor_len) + 3) / 4 * 4 +
                     std::size_t(setup->pixmap_formats_len) * sizeof(xcb_format_t);
    for (int i = 0; i < setup->roots_len; ++i) {
        if (at + sizeof(xcb_screen_t) > size)
            return false;
        const auto* root = reinterpret_cast<const xcb_screen_t*>(bytes + at);
        at += sizeof(xcb_screen_t);
        for (int d = 0; d < root->allowed_depths_len; ++d) {
            if (at + sizeof(xcb_depth_t) > size)
                return false;
            const auto* depth = reinterpret_cast<const xcb_depth_t*>(bytes + at);
            at += sizeof(xcb_depth_t) + std::size_t(depth->visuals_len) * sizeof(xcb_visualtype_t);
        }
    }
    return at <= size;
}

// Whether the X server DISPLAY names lets the program in and answers what Qt's X11 platform asks
// first, the connection's set-up: libxcb reads the display name and the authorization as Qt does
// and waits for the server's reply (a stopped server still takes the connection into its backlog),
// which must be a set-up Qt can read.
bool XOpens()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const bool opens = xcb_connection_has_error(connection) == 0 && SetupIsWhole(xcb_get_setup(connection), screen);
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

// What the check makes of one event the compositor sent.
enum class WaylandEvent { Wrong, Fine, Done };

std::uint32_t Word(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The event `opcode` of `object`, its arguments `size` bytes, read as libwayland reads it.
WaylandEvent ReadWaylandEvent(std::uint32_t object, std::uint32_t opcode, const char* arguments, std::size_t size)
{
    // wl_display.delete_id, wl_registry.global_remove and wl_callback.done: one number.
    if ((object == 1 && opcode == 1) || (object == 2 && opcode == 1))
        return size == 4 ? WaylandEvent::Fine : WaylandEvent::Wrong;
    if (object == 3 && opcode == 0)
        return size == 4 ? WaylandEvent::Done : WaylandEvent::Wrong;
    // wl_registry.global: its number, its interface's name (a length with the closing zero, the
    // bytes, padded to a word) and version.
    if (object == 2 && opcode == 0 && size >= 12) {
        const std::uint64_t length = Word(arguments + 4);
        if (length == 0 || 12 + (length + 3) / 4 * 4 != size || arguments[8 + length - 1] != '\0')
            return WaylandEvent::Wrong;
        return WaylandEvent::Fine;
    }
    // wl_display.error, or what no compositor sends.
    return WaylandEvent::Wrong;
}

// Whether the compositor on `path` answers what Qt's Wayland platform asks first: its globals, in
// one round trip (wl_display.get_registry, a new registry object 2, then wl_display.sync, a new
// callback object 3), every event until the callback's done one libwayland reads without error.
bool WaylandOpens(const QByteArray& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // In the host's byte order: the object, the size and the opcode, the arguments.
    const std::uint32_t requests[] = {1, 12u << 16 | 1, 2, 1, 12u << 16 | 0, 3};
    bool opens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::send(fd, requests, sizeof requests, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof requests);
    // The longest message libwayland reads.
    constexpr std::size_t kLongest = 4096;
    QByteArray received;
    for (bool done = false; opens && !done;) {
        char bytes[kLongest];
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR)
            continue;
        opens = n > 0;
        received.append(bytes, opens ? n : 0);
        qsizetype at = 0;
        while (opens && !done && received.size() - at >= 8) {
            const std::uint32_t size = Word(received.constData() + at + 4) >> 16;
            if (size < 8 || size % 4 != 0 || size > kLongest) {
                opens = false;
                break;
            }
            if (received.size() - at < size)
                break;
            const WaylandEvent event = ReadWaylandEvent(Word(received.constData() + at),
                                                        Word(received.constData() + at + 4) & 0xffff,
                                                        received.constData() + at + 8, size - 8);
            opens = event != WaylandEvent::Wrong;
            done = event == WaylandEvent::Done;
            at += size;
        }
        received.remove(0, at);
    }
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

// Once a display has answered, those Qt would try before it are waited for this much longer at
// most: a display that works answers at once, and Qt's own connection to the one that answered
// keeps the rest of the limit.
constexpr std::chrono::milliseconds kEarlierDisplaysWait{1000};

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
    DisplayDeadline waitEnds = deadline;
    while (!decided()) {
        QList<pollfd> waits;
        QList<Probe*> waiting;
        for (Probe* probe : {xProbe.get(), waylandProbe.get()}) {
            if (probe && probe->Fd() >= 0) {
                waits.append(pollfd{probe->Fd(), POLLIN, 0});
                waiting.append(probe);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(waitEnds - std::chrono::steady_clock::now());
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
        // A display that does not answer is passed over for one that did.
        if (waitEnds == deadline && (answer(xProbe).value_or(false) || answer(waylandProbe).value_or(false)))
            waitEnds = std::min(deadline, std::chrono::steady_clock::now() + kEarlierDisplaysWait);
    }

    StartPlatforms start;
    QStringList tried;
    QStringList displays;
    for (const QString& platform : wanted) {
        if (opens(platform).value_or(false))
            tried << platform;
        if (!ShowsNothing(platform) && !displays.contains(DisplayOf(platform)))
            displays << DisplayOf(platform);
    }
    start.showsWindows = std::any_of(tried.begin(), tried.end(), [](const QString& platform) { return !ShowsNothing(platform); });
    // Where none opens, each display was found wanting, by the check or by Qt.
    start.display = displays.isEmpty() ? QStringLiteral("(neither DISPLAY nor WAYLAND_DISPLAY is set)")
                                       : displays.join(QStringLiteral(" or "));
    tried << kOffscreen;
    start.platforms = tried.join(u';').toLocal8Bit();
    return start;
}

} // namespace App
