/*
 * Joins the server address to each script path, reading ServerAddress on every call so that a
 * changed address counts at once.
 */
#include "online/OnlineServer.h"

namespace Online {

QString Endpoint(const QString& path)
{
    QString base = ServerAddress.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + path;
}

QString UpdateEndpoint()
{
    return Endpoint(QStringLiteral("/ver/update.php"));
}

QString FeedbackEndpoint()
{
    return Endpoint(QStringLiteral("/ver/feedback.php"));
}

} // namespace Online
