#pragma once
// Where the program's windows would go, looked at before Qt starts: Qt ends a program whose
// platforms all fail to start with an abort and a core file, and a program that shows its windows
// where no one sees them waits for ever.
#include <QByteArray>
#include <QString>

namespace App {

// Whether the windows would be seen by no one: no platform and no display named, or only platforms
// that show nothing (offscreen, minimal, as scripts on servers set).
bool HasNoDisplay();

// The display the windows would go to when it cannot be opened or does not answer within a few
// seconds, as the environment names it (":99", "wayland-1", or what is missing); empty when it
// opens, and when it cannot be told (a platform other than X11 and Wayland, which Qt is left to
// try). Platforms that show nothing are passed over: "xcb;offscreen" with an X server that is gone
// would leave the windows unseen.
QString UnopenedDisplay();

// The platforms a command-line run starts Qt with: a run never needs a display, so one that is
// gone or does not answer (an ended ssh session, a cron job that kept DISPLAY, a stopped server)
// leaves it drawing offscreen, as with none, and the user's own QT_QPA_PLATFORM is then not tried,
// since Qt would wait on that display for ever. Where the display opens, the user's own platforms
// are tried first, then "offscreen"; without any named, nothing (Qt's own choice).
QByteArray RunPlatforms();

} // namespace App
