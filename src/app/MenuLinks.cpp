/*
 * Builds the product's web and mail addresses from build settings and opens them through a
 * replaceable Opener.
 */
#include "app/MenuLinks.h"

#include <QDesktopServices>

namespace Links
{

QUrl SiteHome()
{
    return QUrl(QStringLiteral(INKVANE_WEB_URL))
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QUrl SitePage(const QString& path)
{
    QUrl page = SiteHome();
    page.setPath(path);
    return page;
}

QUrl SupportPage()
{
    return SitePage(QStringLiteral("/support.html"));
}

QUrl DownloadsPage()
{
    return SitePage(QStringLiteral("/index.html"));
}

QString SupportMail()
{
    return QStringLiteral(INKVANE_SUPPORT_MAIL);
}

QUrl SupportMailUrl()
{
    // Yields "mailto:" followed by the address.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(SupportMail());
    return mail;
}

QUrl VendletPage()
{
    return QUrl(QStringLiteral(INKVANE_VENDLET_URL));
}

QUrl ZippetPage()
{
    return QUrl(QStringLiteral(INKVANE_ZIPPET_URL));
}

void Open(const QUrl& url)
{
    if (Opener) {
        Opener(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace Links
