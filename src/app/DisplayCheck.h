#pragma once
// Where the program's windows would go, looked at before Qt starts: Qt ends a program whose
// platforms all fail to start with an abort and a core file, a program that shows its windows where
// no one sees them waits for ever, and so does one whose display takes the connection and never
// answers it.
#include <QByteArray>
#include <QString>

#include <chrono>

namespace App {

// How long the display is given, from the program's start: to answer the check and for Qt's own
// connection to stand. A server that accepts a connection and never answers (stopped, or behind a
// stalled link) would otherwise keep the program waiting for ever.
inline constexpr std::chrono::milliseconds kDisplayAnswerTime{5000};
using DisplayDeadline = std::chrono::steady_clock::time_point;

// Whether the windows would be seen by no one: no platform and no display named, or only platforms
// that show nothing (offscreen, minimal, as scripts on servers set).
bool HasNoDisplay();

// Platforms Qt starts without any display, where windows are seen by no one.
bool ShowsNothing(const QString& platform);

// The platforms Qt is started with, in the order it tries them, the last always "offscreen": for a
// run the platform it draws on when no other starts, for the window start the sign that none did.
struct StartPlatforms {
    QByteArray platforms;
    // The displays the windows would go to, as the environment names them (":99", "wayland-1",
    // "(DISPLAY is not set)", "(QT_QPA_PLATFORM=eglfs)"; "wayland-1 or :99"), for the line that says
    // none can be opened.
    QString display;
    // Whether a platform that shows windows is left to try before "offscreen".
    bool showsWindows = false;
};

// The user's platforms (QT_QPA_PLATFORM), or without any those Qt would choose for the displays
// named (Wayland, then X11), without the X11 and Wayland displays that cannot be opened or do not
// answer what Qt asks them first by `deadline`, and "offscreen" last. The displays are checked at
// once, each in a child process; once one has answered, those before it are given a short while
// more, so that Qt's connection to it has time left. For the window start, platforms that show
// nothing are left out too.
StartPlatforms ChoosePlatforms(bool run, DisplayDeadline deadline);

} // namespace App
