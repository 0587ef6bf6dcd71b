#pragma once
// The web pages and the mail address that the menus, the help window and the about window open in
// the desktop's browser or mail program. The addresses are build settings (CMake cache
// INKVANE_WEB_URL, INKVANE_SUPPORT_MAIL, INKVANE_VENDLET_URL, INKVANE_ZIPPET_URL).
#include <QString>
#include <QUrl>
#include <functional>

namespace Links
{

// The product web site's home: its scheme and host alone, whatever path the setting carries.
QUrl SiteHome();
// A page of the product web site, such as "/support.html".
QUrl SitePage(const QString& path);
// The site's support page and its downloads page.
QUrl SupportPage();
QUrl DownloadsPage();
// The support mail address as shown to the user, and as a "mailto:" address.
QString SupportMail();
QUrl SupportMailUrl();
// The web pages of the maker's two other products.
QUrl VendletPage();
QUrl ZippetPage();

// Hands an address to the desktop (browser or mail program). Tests replace it to record the
// address instead of starting a program.
inline std::function<void(const QUrl&)> Opener;
void Open(const QUrl& url);

} // namespace Links
