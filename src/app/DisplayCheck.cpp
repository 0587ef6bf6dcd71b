#include "app/DisplayCheck.h"

#include <QFile>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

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

// Whether the X server DISPLAY names lets the program in, as Qt's X11 platform would connect.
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

// Whether the Wayland compositor WAYLAND_DISPLAY names answers on its socket.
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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool opens = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return opens;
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
        if (name != kOffscreen && name != QLatin1String("minimal"))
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
            else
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
    if (!own.isEmpty())
        return own + ';' + kOffscreen.toLatin1();
    return UnopenedDisplay().isEmpty() ? QByteArray() : kOffscreen.toLatin1();
}

} // namespace App
