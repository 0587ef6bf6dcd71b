// Runs a test program on an X server of its own (Xvfb) with openbox managing its windows, on Qt's
// xcb platform, and answers the program's exit status. A missing Xvfb or openbox fails the run:
// without a window manager the test it carries would pass without proving anything.
//
//   with_window_manager PROGRAM [ARGUMENTS...]
#include "common/XServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: with_window_manager PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        std::fprintf(stderr, "openbox is missing (scripts/deps.sh installs it): the window-manager test cannot run\n");
        return 1;
    }
    test::XServer server;
    if (server.Display().isEmpty()) {
        std::fprintf(stderr, "no X server could be started (Xvfb, which scripts/deps.sh installs)\n");
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), server.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // The window manager keeps its caches and settings in a home of its own, not the user's.
    QTemporaryDir home;
    QProcessEnvironment managerEnv = env;
    if (home.isValid()) {
        managerEnv.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            managerEnv.remove(QString::fromLatin1(name));
    }
    QProcess manager;
    manager.setProcessEnvironment(managerEnv);
    manager.setStandardOutputFile(QProcess::nullDevice());
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(openbox, {QStringLiteral("--sm-disable")});
    if (!manager.waitForStarted(10000)) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(arguments.at(1), arguments.mid(2));
    int status = 1;
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(arguments.at(1)));
    } else {
        program.waitForFinished(-1);
        status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 1;
    }
    manager.terminate();
    if (!manager.waitForFinished(5000))
        manager.kill();
    return status;
}
