// The real program started where the display it is given is gone, does not answer, answers with
// nonsense, answers the check and then fails Qt, or names a platform that does not load, has no
// screen or ends the program as it starts: a command-line run does its work offscreen, the window
// start ends with one line and status 1, never an abort and never a wait. A display that does not
// answer is passed over for one that does. Until the run begins, through its restart offscreen too,
// a signal ends the program at once; the tool it starts gets the signal mask it started with.
#include "AppUiFixture.h"
#include "common/XServer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A Unix socket listening on `path` (a stale file there is replaced); -1 when it cannot be made.
int Listen(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    ::unlink(name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectTo(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::min(sizeof address.sun_path - 1, static_cast<size_t>(name.size())));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A display number no X server answers on (as after an ssh session that ended, or for a cron job
// that kept DISPLAY).
int FreeDisplayNumber()
{
    for (int n = 90 + ::getpid() % 100;; n += 11) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    }
}

// An X server behind a link that stalls: of the connections it takes, the first, third and so on
// go through to a real server, the others are never answered. Each program's display check is then
// let through, and Qt's own connection after it waits for ever.
class EveryOtherConnectionStalls {
public:
    explicit EveryOtherConnectionStalls(const QString& server)
        : m_server(QStringLiteral("/tmp/.X11-unix/X") + server.mid(1)), m_number(FreeDisplayNumber())
    {
        m_listener = Listen(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number));
        if (m_listener >= 0 && ::pipe2(m_stop, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { Serve(); });
    }
    ~EveryOtherConnectionStalls()
    {
        if (m_thread.joinable()) {
            [[maybe_unused]] const ssize_t written = ::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        for (const int fd : {m_listener, m_stop[0], m_stop[1]})
            if (fd >= 0)
                ::close(fd);
        ::unlink(QFile::encodeName(QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number)).constData());
    }
    QString Display() const { return m_thread.joinable() ? QStringLiteral(":%1").arg(m_number) : QString(); }

private:
    void Serve()
    {
        std::vector<std::pair<int, int>> links;   // the client's end, the server's end
        std::vector<int> stalled;
        int taken = 0;
        for (;;) {
            std::vector<pollfd> waits = {{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            for (const auto& [client, server] : links) {
                waits.push_back({client, POLLIN, 0});
                waits.push_back({server, POLLIN, 0});
            }
            if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
                break;
            if (waits[0].revents != 0)
                break;
            if (waits[1].revents & POLLIN) {
                const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (client >= 0 && taken++ % 2 == 0)
                    links.emplace_back(client, ConnectTo(m_server));
                else if (client >= 0)
                    stalled.push_back(client);
            }
            std::vector<std::pair<int, int>> open;
            for (std::size_t i = 0; i < links.size(); ++i) {
                const auto [client, server] = links[i];
                bool ends = server < 0;
                for (const auto& [from, to, wait] : {std::tuple{client, server, waits[2 + 2 * i]},
                                                      std::tuple{server, client, waits[3 + 2 * i]}}) {
                    if (ends || wait.revents == 0)
                        continue;
                    char bytes[65536];
                    const ssize_t n = ::read(from, bytes, sizeof bytes);
                    ends = n <= 0 || ::send(to, bytes, static_cast<size_t>(n), MSG_NOSIGNAL) != n;
                }
                if (!ends) {
                    open.emplace_back(client, server);
                    continue;
                }
                ::close(client);
                if (server >= 0)
                    ::close(server);
            }
            links = open;
        }
        for (const auto& [client, server] : links) {
            ::close(client);
            ::close(server);
        }
        for (const int fd : stalled)
            ::close(fd);
    }

    QString m_server;
    int m_number;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

// What a compositor answers to the first requests of a client (wl_display.get_registry, then
// wl_display.sync), read from `client`: one global, then the callback's done. Nothing where the
// client asked for anything else.
void AnswerRegistry(int client)
{
    // In the host's byte order: the object, the size and the opcode, the new object.
    std::uint32_t requests[6] = {};
    if (::recv(client, requests, sizeof requests, MSG_WAITALL) != sizeof requests || requests[0] != 1 ||
        requests[1] != (12u << 16 | 1) || requests[3] != 1 || requests[4] != (12u << 16 | 0))
        return;
    // wl_registry.global: name 1, "wl_compositor" (14 bytes with its zero, padded to 16), version
    // 4; then wl_callback.done, serial 1.
    std::uint32_t answer[12] = {requests[2], 36u << 16 | 0, 1, 14, 0, 0, 0, 0, 4, requests[5], 12u << 16 | 0, 1};
    std::memcpy(&answer[4], "wl_compositor", 14);
    [[maybe_unused]] const ssize_t sent = ::send(client, answer, sizeof answer, MSG_NOSIGNAL);
}

// A Wayland compositor that answers one display check and is gone before Qt connects: its socket
// stays, and nothing listens on it any more. Open() makes it answer the next check.
class CompositorThatGoes {
public:
    explicit CompositorThatGoes(const QString& path) : m_path(path) {}
    ~CompositorThatGoes() { Close(); }
    void Open()
    {
        Close();
        const int listener = Listen(m_path);
        m_thread = std::thread([listener] {
            const int client = listener >= 0 ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
            if (listener >= 0)
                ::close(listener);
            if (client >= 0) {
                AnswerRegistry(client);
                ::close(client);
            }
        });
    }

private:
    void Close()
    {
        if (!m_thread.joinable())
            return;
        // A check that never came: one connection lets the thread end.
        const int fd = ConnectTo(m_path);
        if (fd >= 0)
            ::close(fd);
        m_thread.join();
    }
    QString m_path;
    std::thread m_thread;
};

// A Wayland socket whose every connection is answered at once with eight bytes no compositor sends
// (event 12 of the registry, which has two), as a stand-in for one that has gone wrong.
class CompositorThatAnswersNonsense {
public:
    explicit CompositorThatAnswersNonsense(const QString& path) : m_path(path), m_listener(Listen(path))
    {
        if (m_listener >= 0)
            m_thread = std::thread([this] { Serve(); });
    }
    ~CompositorThatAnswersNonsense()
    {
        if (m_thread.joinable()) {
            m_stopping = true;
            const int fd = ConnectTo(m_path);
            if (fd >= 0)
                ::close(fd);
            m_thread.join();
        }
        for (const int fd : m_clients)
            ::close(fd);
        if (m_listener >= 0)
            ::close(m_listener);
    }

private:
    void Serve()
    {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0 || m_stopping) {
                if (client >= 0)
                    ::close(client);
                return;
            }
            const std::uint32_t nonsense[2] = {2, 8u << 16 | 12};
            [[maybe_unused]] const ssize_t sent = ::send(client, nonsense, sizeof nonsense, MSG_NOSIGNAL);
            m_clients.push_back(client);
        }
    }
    QString m_path;
    int m_listener;
    std::atomic<bool> m_stopping{false};
    std::vector<int> m_clients;
    std::thread m_thread;
};

using Outcome = test::ProgramRun;

// Where a run and the window start are sent, and the display the windows start names; `before`,
// where set, is done before each program starts.
struct DisplayCase {
    const char* name;
    QProcessEnvironment env;
    QString display;
    std::function<void()> before = {};
};

class DisplayCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        test::CopyPhoto(Path("in/a.jpg"));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    // No display at all, and nothing Qt would need for one.
    QProcessEnvironment Headless(const QString& display = {}) const
    {
        QProcessEnvironment env = test::Headless(Path("data"));
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        return env;
    }
    static QProcessEnvironment With(QProcessEnvironment env, const QString& name, const QString& value)
    {
        env.insert(name, value);
        return env;
    }

    Outcome Run(const QStringList& arguments, const QProcessEnvironment& env) const
    {
        return test::RunProgram(arguments, env);
    }

    // A command-line run does its work offscreen; the windows never go offscreen: one line, status
    // 1, no abort.
    void ExpectRunOffscreenAndNoWindows(const QList<DisplayCase>& cases)
    {
        for (const DisplayCase& c : cases) {
            SCOPED_TRACE(c.name);
            QFile::remove(Path("out/a.jpg"));
            if (c.before)
                c.before();
            const Outcome run = Run({"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")}, c.env);
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
            EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
            EXPECT_FALSE(QImage(Path("out/a.jpg")).isNull());
            if (c.before)
                c.before();
            const Outcome windows = Run({}, c.env);
            ASSERT_TRUE(windows.finished);
            EXPECT_EQ(windows.exitCode, 1) << windows.errors.toStdString();
            EXPECT_EQ(windows.errors, "Inkvane: cannot open the display " + c.display + "\n");
        }
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-display-XXXXXX")};
};

TEST_F(DisplayCheckTest, ADisplayThatIsGoneLeavesARunOffscreenAndTheWindowsEndWithALine)
{
    const QString dead = QStringLiteral(":%1").arg(FreeDisplayNumber());
    const QProcessEnvironment x11 = With(Headless(dead), "QT_QPA_PLATFORM", "xcb");
    // Offscreen after X11 would take the windows where no one sees them.
    const QProcessEnvironment thenOffscreen = With(Headless(dead), "QT_QPA_PLATFORM", "xcb;offscreen");
    CompositorThatGoes compositor(Path("wayland-test"));
    const CompositorThatAnswersNonsense nonsense(Path("wayland-nonsense"));
    const QProcessEnvironment withNonsense = With(Headless(), "WAYLAND_DISPLAY", Path("wayland-nonsense"));
    // A frame buffer that is not there on any machine; and a DRM device for eglfs that is not there
    // either, on a machine with a graphics card too.
    const QString linuxfb = "linuxfb:fb=" + Path("no-fb0");
    QProcessEnvironment eglfs = With(Headless(), "QT_QPA_PLATFORM", "eglfs");
    test::WriteFile(Path("kms.json"), "{\"device\": \"" + Path("no-card0").toUtf8() + "\"}");
    eglfs.insert("QT_QPA_EGLFS_INTEGRATION", "eglfs_kms");
    eglfs.insert("QT_QPA_EGLFS_KMS_CONFIG", Path("kms.json"));
    ExpectRunOffscreenAndNoWindows({
        {"DISPLAY naming no server", Headless(dead), dead},
        {"the X11 platform without DISPLAY", With(Headless(), "QT_QPA_PLATFORM", "xcb"), "(DISPLAY is not set)"},
        {"the X11 platform and DISPLAY naming no server", x11, dead},
        {"the X11 platform, then offscreen, and DISPLAY naming no server", thenOffscreen, dead},
        // Qt's Wayland platform then fails to start, after the check.
        {"a Wayland compositor that answers the check and is gone", With(Headless(), "WAYLAND_DISPLAY", Path("wayland-test")),
         Path("wayland-test"), [&] { compositor.Open(); }},
        // Qt does not find it: the platforms after it are tried.
        {"a platform that does not load", With(Headless(), "QT_QPA_PLATFORM", "nosuch"), "(QT_QPA_PLATFORM=nosuch)"},
        // libwayland would end the program at the first event it cannot read, from Qt's own thread,
        // where nothing can fall back on another platform: the check counts it as failed.
        {"a Wayland socket that answers nonsense", withNonsense, Path("wayland-nonsense")},
        {"a Wayland socket that answers nonsense, and DISPLAY naming no server", With(withNonsense, "DISPLAY", dead),
         Path("wayland-nonsense") + " or " + dead},
        // A platform that loads and has no screen, where Qt would abort at the first window.
        {"the linuxfb platform without a frame buffer", With(Headless(), "QT_QPA_PLATFORM", linuxfb),
         "(QT_QPA_PLATFORM=" + linuxfb + ")"},
        // A platform that ends the program as it starts, where Qt tries no other platform after it.
        {"the eglfs platform without a graphics card", eglfs, "(QT_QPA_PLATFORM=eglfs)"},
    });
}

// A server that takes the connection and never answers, as a stopped one or one behind a stalled
// link: the program gives it a few seconds, then goes on as without a display.
TEST_F(DisplayCheckTest, ADisplayThatDoesNotAnswerLeavesARunOffscreenAndTheWindowsEndWithALine)
{
    const test::XServer stopped;
    const test::XServer x;
    if (stopped.Display().isEmpty() || x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    stopped.Stop();
    const EveryOtherConnectionStalls stalling(x.Display());
    ASSERT_FALSE(stalling.Display().isEmpty());
    ExpectRunOffscreenAndNoWindows({
        {"DISPLAY naming the server", Headless(stopped.Display()), stopped.Display()},
        {"the X11 platform", With(Headless(stopped.Display()), "QT_QPA_PLATFORM", "xcb"), stopped.Display()},
        {"the X11 platform, then offscreen", With(Headless(stopped.Display()), "QT_QPA_PLATFORM", "xcb;offscreen"),
         stopped.Display()},
        // Qt's own connection waits: past the limit the run starts itself again, offscreen.
        {"a server that answers the check and not Qt", Headless(stalling.Display()), stalling.Display()},
    });
}

// Whether a window titled `title` is shown on the X server `display` (no window manager: the
// program's windows are the root's children).
bool WindowShown(const QString& display, const QByteArray& title)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool shown = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        const int count = tree ? xcb_query_tree_children_length(tree) : 0;
        for (int i = 0; i < count && !shown; ++i) {
            const xcb_window_t window = xcb_query_tree_children(tree)[i];
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
            shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && name &&
                    QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                               xcb_get_property_value_length(name)) == title;
            std::free(attributes);
            std::free(name);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return shown;
}

// A Wayland socket that takes connections and never answers (a compositor that hung, a socket left
// behind) beside an X server that works: the check passes it over in time for Qt's own connection
// to the X server, where the windows open.
TEST_F(DisplayCheckTest, AWaylandSocketThatDoesNotAnswerLeavesTheWindowsToTheXServer)
{
    const test::XServer x;
    if (x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    // Connections wait in its backlog.
    const int silent = Listen(Path("wayland-silent"));
    ASSERT_GE(silent, 0);
    const QProcessEnvironment env = With(Headless(x.Display()), "WAYLAND_DISPLAY", Path("wayland-silent"));

    const Outcome run = Run({"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
    EXPECT_FALSE(QImage(Path("out/a.jpg")).isNull());

    QProcess windows;
    windows.setProcessEnvironment(env);
    windows.start(QStringLiteral(INKVANE_BINARY), {});
    ASSERT_TRUE(windows.waitForStarted());
    QElapsedTimer since;
    since.start();
    // A bound for a window that opens by itself, not a timing.
    bool shown = false;
    while (!shown && !windows.waitForFinished(100) && since.elapsed() < 60000)
        shown = WindowShown(x.Display(), "Inkvane by Tavrik Design");
    EXPECT_TRUE(shown) << windows.readAllStandardError().toStdString();
    // Past the display's limit it stays.
    EXPECT_FALSE(windows.waitForFinished(static_cast<int>(std::max<qint64>(1, 6000 - since.elapsed()))))
        << windows.readAllStandardError().toStdString();
    windows.kill();
    windows.waitForFinished();
    ::close(silent);
}

// Whether a process still runs with `text` in its environment: the program, or a process it started.
bool ProcessWithEnvironmentLeft(const QString& text)
{
    QDirIterator processes("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        QFile environment(folder + "/environ");
        QFile stat(folder + "/stat");
        if (!environment.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray state = stat.readAll();
        const qsizetype close = state.lastIndexOf(')');
        if (environment.readAll().contains(text.toUtf8()) && close >= 0 && state.mid(close + 2, 1) != "Z")
            return true;
    }
    return false;
}

// While the display is checked, before anything is written: a signal ends the run at once, with
// the status a shell gives a program it ended; one the run was started with ignored stays ignored.
TEST_F(DisplayCheckTest, ASignalWhileTheDisplayIsCheckedEndsTheRunAtOnce)
{
    const test::XServer x;
    if (x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    x.Stop();
    struct Case {
        const char* name;
        QList<int> sent;
        int status;
        bool hangUpIgnored = false;
    };
    const QList<Case> cases = {
        {"SIGTERM", {SIGTERM}, 143},
        {"SIGINT", {SIGINT}, 130},
        {"SIGHUP ignored from the start, then SIGTERM", {SIGHUP, SIGTERM}, 143, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess program;
        program.setProcessEnvironment(Headless(x.Display()));
        if (c.hangUpIgnored)
            program.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        program.start(QStringLiteral(INKVANE_BINARY), {"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")});
        ASSERT_TRUE(program.waitForStarted());
        QThread::msleep(1000);
        for (const int signal : c.sent) {
            ASSERT_EQ(program.state(), QProcess::Running);
            ::kill(static_cast<pid_t>(program.processId()), signal);
            QThread::msleep(200);
        }
        // Well within the four seconds the check had left.
        ASSERT_TRUE(program.waitForFinished(2500));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(Path("out/a.jpg")));
        // The check's own process ended with the program.
        EXPECT_FALSE(ProcessWithEnvironmentLeft(Path("data")));
    }
}

// A run against a server that answers the check and not Qt starts itself again offscreen at the
// limit. A signal that comes at any time around that restart is heard: the run ends with the status
// a shell gives a program it ended (not ended by the signal itself), writes nothing and leaves no
// process behind.
TEST_F(DisplayCheckTest, ASignalAroundTheRestartOffscreenIsNeverLost)
{
    const test::XServer x;
    if (x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    // The metadata tool never answers: a run that began before the signal came waits for it a few
    // seconds more, then fails its photo, so that nothing is written whenever the signal comes.
    ASSERT_NO_FATAL_FAILURE(test::MakeSupportFolderWithTool(m_dir.path(), Headless(), "#!/bin/sh\nexec sleep 600\n"));

    // Spread over the restart, five seconds after each program's start (which comes a little after
    // the start seen here); the runs at once, each through a link of its own.
    const QList<int> signalAtMs = {4900, 5000, 5100, 5200, 5300, 5400};
    struct Started {
        std::unique_ptr<EveryOtherConnectionStalls> link;
        std::unique_ptr<QProcess> program;
        QElapsedTimer since;
        QString output;
    };
    std::vector<Started> runs(static_cast<std::size_t>(signalAtMs.size()));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Started& run = runs[i];
        run.link = std::make_unique<EveryOtherConnectionStalls>(x.Display());
        ASSERT_FALSE(run.link->Display().isEmpty());
        run.output = Path(QStringLiteral("out/a%1.jpg").arg(i));
        run.program = std::make_unique<QProcess>();
        run.program->setProcessEnvironment(Headless(run.link->Display()));
        run.program->start(QStringLiteral(INKVANE_BINARY), {"-f", Path("in/a.jpg"), "-o", run.output});
        ASSERT_TRUE(run.program->waitForStarted());
        run.since.start();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, signalAtMs[i] - runs[i].since.elapsed())));
        ASSERT_EQ(::kill(static_cast<pid_t>(runs[i].program->processId()), SIGTERM), 0);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(signalAtMs[i]);
        QProcess& program = *runs[i].program;
        // A bound, not a timing: past the three seconds a stopped run waits for the tool.
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 143) << errors.toStdString();
        EXPECT_TRUE(errors.isEmpty() || errors.endsWith("; stopped\n")) << errors.toStdString();
    }
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_FALSE(ProcessWithEnvironmentLeft(Path("data")));
}

// The metadata tool gets the signal mask the program was started with, not the one a run sets for
// itself: with SIGTERM blocked, the signal the kernel sends the tool when the program ends would
// wait for ever. What was blocked at the start stays blocked, in a run started again offscreen too.
TEST_F(DisplayCheckTest, TheMetadataToolGetsTheSignalMaskTheProgramStartedWith)
{
    const test::XServer x;
    if (x.Display().isEmpty())
        GTEST_SKIP() << "no Xvfb to give the program a display";
    // The tool notes its mask, then is the real exiftool (a shell would clear the mask first).
    const QByteArray tool = R"perl(#!/usr/bin/perl
open(my $status, '<', '/proc/self/status') or die "$!";
my ($blocked) = grep { /^SigBlk:/ } <$status>;
open(my $masks, '>>', $ENV{INKVANE_TEST_MASKS}) or die "$!";
print $masks $blocked;
close $masks;
exec('exiftool', @ARGV) or die "$!";
)perl";
    ASSERT_NO_FATAL_FAILURE(test::MakeSupportFolderWithTool(m_dir.path(), Headless(), tool));
    const EveryOtherConnectionStalls stalling(x.Display());
    ASSERT_FALSE(stalling.Display().isEmpty());
    const QString started = QStringLiteral("SigBlk: %1").arg((1ull << (SIGHUP - 1)) | (1ull << (SIGUSR1 - 1)), 16, 16, QLatin1Char('0'));
    for (const auto& [name, env] : {std::pair{"offscreen", Headless()}, std::pair{"started again offscreen", Headless(stalling.Display())}}) {
        SCOPED_TRACE(name);
        QFile::remove(Path("masks"));
        QFile::remove(Path("out/a.jpg"));
        QProcess program;
        program.setProcessEnvironment(With(env, "INKVANE_TEST_MASKS", Path("masks")));
        // Blocked, not ignored: SIGHUP, which a run takes, and SIGUSR1, which it leaves alone.
        program.setChildProcessModifier([] {
            sigset_t mask;
            ::sigemptyset(&mask);
            ::sigaddset(&mask, SIGHUP);
            ::sigaddset(&mask, SIGUSR1);
            ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        });
        program.start(QStringLiteral(INKVANE_BINARY), {"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")});
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_FALSE(QImage(Path("out/a.jpg")).isNull());
        const QStringList masks = QString::fromUtf8(test::ReadFile(Path("masks"))).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(masks.isEmpty());
        for (const QString& mask : masks)
            EXPECT_EQ(mask.simplified(), started);
    }
}

} // namespace
