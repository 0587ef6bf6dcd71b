#pragma once
// An X server of a test's or benchmark's own (Xvfb on a free display number), ended with it.
// Display() is empty when none could be started. Stop() leaves it as a stopped server or a stalled
// link does: connections are taken into the kernel's backlog, and nothing answers them.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <signal.h>
#include <unistd.h>

namespace test {

class XServer {
public:
    XServer()
    {
        const QString program = QStandardPaths::findExecutable("Xvfb");
        if (program.isEmpty())
            return;
        for (int n = 90 + getpid() % 100; n < 400 && m_display.isEmpty(); n += 7) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            // Without "-noreset" the server starts itself anew each time its last client leaves, and
            // a connection that comes meanwhile (a program's own after its display check, while a
            // test looks at the windows) is refused.
            m_server.start(program, {QStringLiteral(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                     "-noreset"});
            if (!m_server.waitForStarted(5000))
                return;
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 10000 && m_server.state() == QProcess::Running &&
                   !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                QThread::msleep(50);
            if (m_server.state() == QProcess::Running)
                m_display = QStringLiteral(":%1").arg(n);
        }
    }
    ~XServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_server.processId()), SIGCONT);
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }
    const QString& Display() const { return m_display; }
    void Stop() const
    {
        if (m_server.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP);
    }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace test
