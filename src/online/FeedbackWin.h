#pragma once
// "User Feedback": the user's name, e-mail address, country, a feedback type and a comment, sent to
// the web server with "Submit". Only a reply of success thanks the user and closes the form; any
// failure says so and keeps every text, so nothing typed is lost.
#include "platform/forms/Forms.h"
#include "platform/net/HTTPSocket.h"

const Forms::FormDef& FeedbackWinForm();

class FeedbackWin : public Forms::Window {
  public:
    FeedbackWin();

    HTTPSocket* HTTPSocket1() { return &m_socket; }
    // Chooses a row of the type menu: 1 "Bug Report", 2 "Comment".
    void SetType(int row);

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void PushButton1_Action(const Forms::Control&);
    void PushButton2_Action(const Forms::Control&);
    void HTTPSocket1_PageReceived(int status);
    void HTTPSocket1_Error();

    HTTPSocket m_socket;
};
