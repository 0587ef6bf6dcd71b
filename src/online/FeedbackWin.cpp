#include "online/FeedbackWin.h"

#include "engine/AppValues.h"
#include "online/Feedback.h"
#include "online/OnlineServer.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/files/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

const QString kNoEmail = QStringLiteral("Please enter your  email address so that we can get back to you");
const QString kReceived = QStringLiteral("The feedback was recieved. Thanks");
const QString kNotSent = QStringLiteral("The feedback could not be sent. Please try again later");

} // namespace

FeedbackWin::FeedbackWin() : Forms::Window(FeedbackWinForm())
{
    connect(&m_socket, &HTTPSocket::Error, this, [this](int) { HTTPSocket1_Error(); });
    connect(&m_socket, &HTTPSocket::PageReceived, this,
            [this](const QString&, int status, const QStringList&, const QByteArray&) {
                HTTPSocket1_PageReceived(status);
            });
}

std::vector<Forms::Binding> FeedbackWin::Handlers()
{
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(PushButton2_Action)};
}

void FeedbackWin::Event_Open()
{
    // Tab moves on from the comment rather than typing a tab into it.
    get<QTextEdit>(QStringLiteral("CommentField"))->setTabChangesFocus(true);
    // The form is filled from the top: typing starts in the name.
    get<QLineEdit>(QStringLiteral("nameField"))->setFocus(Qt::OtherFocusReason);
}

void FeedbackWin::SetType(int row)
{
    get<QComboBox>(QStringLiteral("TypePop"))->setCurrentIndex(row);
}

// Close: the form goes, and a request still under way goes with it.
void FeedbackWin::PushButton1_Action(const Forms::Control&)
{
    m_socket.Close();
    close();
}

// Submit.
void FeedbackWin::PushButton2_Action(const Forms::Control&)
{
    const QString email = Forms::Text(get<QLineEdit>(QStringLiteral("EmailField")));
    if (email.trimmed().isEmpty()) {
        MsgBox(kNoEmail);
        return;
    }
    const Feedback::Message message{
        .name = Forms::Text(get<QLineEdit>(QStringLiteral("nameField"))),
        .email = email,
        .country = Forms::Text(get<QLineEdit>(QStringLiteral("Countryfield"))),
        .typeRow = get<QComboBox>(QStringLiteral("TypePop"))->currentIndex(),
        .comment = Forms::Text(get<QTextEdit>(QStringLiteral("CommentField"))),
    };
    m_socket.SetFormData(Feedback::Request(message, App::XAvailable, QuickTimePresentMBS(), Feedback::SharedKey,
                                           App::CurrentVersionTVK));
    m_socket.Post(Online::FeedbackEndpoint());
}

// Only a success status is a receipt; an error page or a reply cut short is a failed send.
void FeedbackWin::HTTPSocket1_PageReceived(int status)
{
    if (status < 200 || status > 299) {
        MsgBox(kNotSent);
        return;
    }
    MsgBox(kReceived);
    close();
}

void FeedbackWin::HTTPSocket1_Error()
{
    MsgBox(kNotSent);
}
