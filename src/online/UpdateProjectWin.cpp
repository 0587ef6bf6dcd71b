/*
 * Drives the update window. PushButton1_Action posts a freshly built request through the window's
 * own socket, and the reply or error comes back by signal. ParseUpdateData fills both pages from
 * the reply's tags and decides which Download buttons to enable. The eight text fields keep the
 * last reply's values. Each of the four page buttons hands one of them to OpenAddress, which
 * passes on only http and https addresses with a host, to Opener when one is set and to the
 * desktop otherwise.
 */
#include "online/UpdateProjectWin.h"

#include "engine/AppValues.h"
#include "online/OnlineServer.h"
#include "online/UpdateCheck.h"
#include "platform/files/Messages.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString kNoConnection = QStringLiteral("Unable to connect to the internet. Please connect to the internet first");
const QString kNewRelease = QStringLiteral("A new released version is available");
const QString kNewBeta = QStringLiteral("A new beta version is available");
const QString kUpToDate = QStringLiteral("You are up to date");

} // namespace

// The window is the connections' context, so no socket signal reaches these handlers once the
// window is gone. The status and headers are passed along, but TCPSocket1_PageReceived reads only
// the body.
UpdateProjectWin::UpdateProjectWin() : Forms::Window(UpdateProjectWinForm())
{
    connect(&m_socket, &HTTPSocket::Error, this, [this](int code) { TCPSocket1_Error(code); });
    connect(&m_socket, &HTTPSocket::PageReceived, this,
            [this](const QString& address, int status, const QStringList& headers, const QByteArray& body) {
                TCPSocket1_PageReceived(address, status, headers, body);
            });
}

std::vector<Forms::Binding> UpdateProjectWin::Handlers()
{
    // Each name must match a button's Name_Action in the form. The builder throws on any missing
    // or extra one.
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(DownloadButton_Action), FORMS_HANDLER(GoButton_Action),
            FORMS_HANDLER(bDownloadButton_Action), FORMS_HANDLER(bGoButton_Action)};
}

void UpdateProjectWin::Push()
{
    // The button is hidden, so its handler is called directly. control throws for an unknown name,
    // so this needs the built window.
    PushButton1_Action(control(QStringLiteral("PushButton1")));
}

// The update request, built anew for every check.
void UpdateProjectWin::PushButton1_Action(const Forms::Control&)
{
    // Every check builds its pairs anew, with a fresh reading of the clock.
    m_socket.SetFormData(UpdateCheck::RequestNow(App::XAvailable, App::CurrentVersionTVK));
    m_socket.Post(Online::UpdateEndpoint());
}

void UpdateProjectWin::TCPSocket1_Error(int)
{
    // Every socket error code gets the same message.
    MsgBox(kNoConnection);
}

void UpdateProjectWin::TCPSocket1_PageReceived(const QString&, int, const QStringList&, const QByteArray& body)
{
    // Whatever the status, the body is read as UTF-8 and parsed.
    UpdateData = QString::fromUtf8(body);
    ParseUpdateData();
}

void UpdateProjectWin::ParseUpdateData()
{
    const QString current = App::CurrentVersionTVK;
    // Each tag is read on its own, and a missing one gives an empty text. The pages are filled
    // before any judgement, so a reply without a version still empties them.
    VersionData = UpdateCheck::StripTags(UpdateData, QStringLiteral("version"));
    DownloadURL = UpdateCheck::StripTags(UpdateData, QStringLiteral("OSX"));
    httpURL = UpdateCheck::StripTags(UpdateData, QStringLiteral("URL"));
    ChangesData = UpdateCheck::StripTags(UpdateData, QStringLiteral("changes"));
    bVersionData = UpdateCheck::StripTags(UpdateData, QStringLiteral("beta version"));
    bhttpURL = UpdateCheck::StripTags(UpdateData, QStringLiteral("beta URL"));
    bDownloadURL = UpdateCheck::StripTags(UpdateData, QStringLiteral("beta OSX"));
    bChangesData = UpdateCheck::StripTags(UpdateData, QStringLiteral("beta changes"));

    Forms::SetText(get<QLabel>(QStringLiteral("VersionText")), VersionData);
    Forms::SetText(get<QTextEdit>(QStringLiteral("ChangeField")), ChangesData);
    Forms::SetText(get<QLabel>(QStringLiteral("bVersionText")), bVersionData);
    Forms::SetText(get<QTextEdit>(QStringLiteral("bChangeField")), bChangesData);
    // Without a release version nothing is judged: no message shows, and the window stays open.
    if (VersionData.isEmpty())
        return;

    QString message;
    if (UpdateCheck::IsNewerRelease(VersionData, current)) {
        get<QPushButton>(QStringLiteral("DownloadButton"))->setEnabled(true);
        message = kNewRelease;
    }
    // When both offers are newer, the message reads "A new released version is available", a
    // carriage return, then "and A new beta version is available".
    if (UpdateCheck::IsNewerBeta(bVersionData, current)) {
        get<QPushButton>(QStringLiteral("bDownloadButton"))->setEnabled(true);
        if (!message.isEmpty())
            message += QStringLiteral("\rand ");
        message += kNewBeta;
    }
    // A newer offer keeps the window open so that its Download button can be used.
    if (!message.isEmpty()) {
        MsgBox(message);
        return;
    }
    // Nothing newer: the message shows, then the window closes.
    MsgBox(kUpToDate);
    close();
}

std::optional<QUrl> UpdateProjectWin::WebAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Addresses come from the network: only web pages go to the desktop, never files or other schemes.
void UpdateProjectWin::OpenAddress(const QString& address)
{
    const std::optional<QUrl> url = WebAddress(address);
    if (!url)
        return;
    // A set Opener takes every address instead of the desktop.
    if (Opener)
        Opener(*url);
    else
        QDesktopServices::openUrl(*url);
}

void UpdateProjectWin::DownloadButton_Action(const Forms::Control&)
{
    OpenAddress(DownloadURL);
}

void UpdateProjectWin::GoButton_Action(const Forms::Control&)
{
    OpenAddress(httpURL);
}

void UpdateProjectWin::bDownloadButton_Action(const Forms::Control&)
{
    OpenAddress(bDownloadURL);
}

void UpdateProjectWin::bGoButton_Action(const Forms::Control&)
{
    OpenAddress(bhttpURL);
}
