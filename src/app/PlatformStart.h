#pragma once
// Qt's own start on the platforms chosen (ChoosePlatforms): its connection to the display is given
// the time the display check had left, and its notes on platforms that fail to start are kept off
// standard error where another platform starts in their place.
#include "app/DisplayCheck.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace App {

class PlatformStart {
public:
    // `argc` and `argv` as main has them; they stay unchanged.
    PlatformStart(const StartPlatforms& platforms, bool run, int argc, char** argv, DisplayDeadline deadline);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The arguments to start Qt with: the program's, with the platforms to try.
    int& QtArgc() { return m_qtArgc; }
    char** QtArgv() { return m_qtArgv.data(); }

    // Once the application object stands. Qt's notes of its start go on to standard error (as the
    // message handler installed before lets them) where the first platform started, and are dropped
    // where it failed. A platform with no screen (linuxfb without a frame buffer) failed too: a run
    // starts itself again offscreen (GiveUp). False, after the line that says the display cannot be
    // opened, for the window start that ended on a platform that shows nothing or has no screen.
    bool Stood();

    // Qt's start failed: a run starts itself again, offscreen (the same process, with the same
    // arguments, signals and standard streams); the window start ends with its line and status 1.
    // Any thread but the watch's.
    [[noreturn]] void GiveUp();

private:
    // Past the deadline, with Qt's connection still waiting: the same as GiveUp.
    void Watch();
    [[noreturn]] void Replace();
    // Qt's connection stands, or start-up ended: the watch is told so and ended, where it runs.
    void EndWatch();

    bool m_run;
    QByteArray m_platforms;
    QByteArray m_line;
    DisplayDeadline m_deadline;
    char** m_argv;
    std::vector<QByteArray> m_qtArguments;
    int m_qtArgc = 0;
    std::vector<char*> m_qtArgv;
    std::vector<QByteArray> m_offscreenEnvironment;
    std::vector<char*> m_offscreenEnv;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stood = false;
    std::thread m_watch;
};

} // namespace App
