#pragma once
// The maker's web server, which answers the update check and takes the feedback form. Its base
// address is the build setting INKVANE_SERVER_URL (https by default); tests point it at a server of
// their own on the loopback address.
#include <QString>

namespace Online {

inline QString ServerAddress = QStringLiteral(INKVANE_SERVER_URL);

// The base address without a trailing "/", followed by `path`.
QString Endpoint(const QString& path);
QString UpdateEndpoint();   // ".../ver/update.php"
QString FeedbackEndpoint(); // ".../ver/feedback.php"

} // namespace Online
