#pragma once
// "Check for updates": posts the update request to the web server and shows the newest release and
// the newest beta on two pages, each with its change notes, "Download" (enabled when the offer is
// newer than the running version) and "Go to website". Callers show the window, then Push.
#include "platform/forms/Forms.h"
#include "platform/net/HTTPSocket.h"

#include <QUrl>
#include <functional>
#include <optional>

const Forms::FormDef& UpdateProjectWinForm();

class UpdateProjectWin : public Forms::Window {
  public:
    UpdateProjectWin();

    // Pushes the hidden "Check for updates" button: the request goes out at once.
    void Push();
    HTTPSocket* TCPSocket1() { return &m_socket; }

    // Reads the reply in UpdateData, fills both pages, enables the "Download" buttons of newer
    // offers and tells the outcome; closes the window when nothing is newer.
    void ParseUpdateData();

    // An address from the reply that may be handed to the desktop: http or https with a host.
    static std::optional<QUrl> WebAddress(const QString& text);
    // Hands an address to the desktop's browser; tests replace it to record the address.
    static inline std::function<void(const QUrl&)> Opener;

    QString UpdateData;
    QString httpURL;
    QString DownloadURL;
    QString ChangesData;
    QString bhttpURL;
    QString bDownloadURL;
    QString bChangesData;
    QString VersionData;
    QString bVersionData;

  protected:
    std::vector<Forms::Binding> Handlers() override;

  private:
    void PushButton1_Action(const Forms::Control&);
    void DownloadButton_Action(const Forms::Control&);
    void GoButton_Action(const Forms::Control&);
    void bDownloadButton_Action(const Forms::Control&);
    void bGoButton_Action(const Forms::Control&);
    void TCPSocket1_Error(int code);
    void TCPSocket1_PageReceived(const QString& address, int status, const QStringList& headers,
                                 const QByteArray& body);
    static void OpenAddress(const QString& address);

    HTTPSocket m_socket;
};
