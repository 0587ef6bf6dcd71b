#include "app/PlatformStart.h"

#include "platform/files/Interruption.h"

#include <QGuiApplication>
#include <QtCore/qlogging.h>

#include <cstring>
#include <unistd.h>

extern char** environ;

namespace App {

namespace {

// A note Qt gave while its platforms started, held until it is known whether the first one did.
struct HeldNote {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::mutex g_heldMutex;
std::vector<HeldNote> g_held;
QtMessageHandler g_next = nullptr;
// The start under way, which a fatal note of Qt's gives up in place of an abort: a platform that
// loaded failed to start (eglfs without a GPU), and Qt tries no other after it.
PlatformStart* g_start = nullptr;

void HoldNote(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        g_start->GiveUp();
    const std::lock_guard lock(g_heldMutex);
    g_held.push_back({type, QByteArray(context.category), text});
}

QString FirstPlatform(const QByteArray& platforms)
{
    return QString::fromLocal8Bit(platforms).section(u';', 0, 0).section(u':', 0, 0).trimmed();
}

void WriteLine(const QByteArray& line)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

} // namespace

PlatformStart::PlatformStart(const StartPlatforms& platforms, bool run, int argc, char** argv, DisplayDeadline deadline)
    : m_run(run),
      m_platforms(platforms.platforms),
      m_line("Inkvane: cannot open the display " + platforms.display.toUtf8() + "\n"),
      m_deadline(deadline),
      m_argv(argv)
{
    // Qt takes "-platform" and its value off the arguments it gives the program.
    m_qtArgv.push_back(argv[0]);
    m_qtArguments = {QByteArrayLiteral("-platform"), m_platforms};
    for (QByteArray& argument : m_qtArguments)
        m_qtArgv.push_back(argument.data());
    for (int i = 1; i < argc; ++i)
        m_qtArgv.push_back(argv[i]);
    m_qtArgc = static_cast<int>(m_qtArgv.size());
    m_qtArgv.push_back(nullptr);

    g_start = this;
    g_next = qInstallMessageHandler(HoldNote);

    if (!platforms.showsWindows)
        return;
    // Made now: past the deadline the watch may only exec.
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0)
            m_offscreenEnvironment.emplace_back(*variable);
    }
    m_offscreenEnvironment.emplace_back("QT_QPA_PLATFORM=offscreen");
    if (const QByteArray mask = Interruption::StartMaskVariable(); !mask.isEmpty())
        m_offscreenEnvironment.push_back(mask);
    for (QByteArray& variable : m_offscreenEnvironment)
        m_offscreenEnv.push_back(variable.data());
    m_offscreenEnv.push_back(nullptr);
    // The watch takes this thread's signal mask, which the program started again keeps.
    m_watch = std::thread(&PlatformStart::Watch, this);
}

PlatformStart::~PlatformStart()
{
    EndWatch();
    if (g_next) {
        qInstallMessageHandler(g_next);
        g_next = nullptr;
    }
    g_start = nullptr;
}

void PlatformStart::GiveUp()
{
    // Or waited for, where it is giving up itself.
    EndWatch();
    Replace();
}

void PlatformStart::Replace()
{
    if (m_run && !m_offscreenEnv.empty()) {
        // From here on a signal waits, blocked, for the program started in this one's place, which
        // takes it at once; one taken before has ended the run.
        Interruption::StopTaking();
        ::execve("/proc/self/exe", m_argv, m_offscreenEnv.data());
    }
    WriteLine(m_line);
    ::_exit(m_run ? 2 : 1);
}

void PlatformStart::Watch()
{
    std::unique_lock lock(m_mutex);
    if (m_changed.wait_until(lock, m_deadline, [this] { return m_stood; }))
        return;
    // The lock stays taken: the main thread, should Qt's connection stand now, waits in Stood()
    // until the program is replaced or ends.
    Replace();
}

void PlatformStart::EndWatch()
{
    if (m_watch.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stood = true;
        }
        m_changed.notify_all();
        m_watch.join();
    }
}

bool PlatformStart::Stood()
{
    EndWatch();
    qInstallMessageHandler(g_next);
    g_next = nullptr;
    std::vector<HeldNote> held;
    {
        const std::lock_guard lock(g_heldMutex);
        held.swap(g_held);
    }
    // A plug-in that loads without a screen shows nothing, and Qt would abort at the first window.
    if (!QGuiApplication::primaryScreen()) {
        if (m_run)
            GiveUp();
        WriteLine(m_line);
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == FirstPlatform(m_platforms)) {
        for (const HeldNote& note : held)
            qt_message_output(note.type,
                              QMessageLogContext(nullptr, 0, nullptr,
                                                 note.category.isEmpty() ? nullptr : note.category.constData()),
                              note.text);
    }
    if (!m_run && ShowsNothing(platform)) {
        WriteLine(m_line);
        return false;
    }
    return true;
}

} // namespace App
