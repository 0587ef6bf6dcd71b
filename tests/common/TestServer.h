#pragma once
// A web server on 127.0.0.1 for the tests of the form posts: it records every request it reads and
// answers as the test says. Port 0 is asked for, so parallel tests never collide.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace test {

// Runs the event loop until `done` holds or `limitMs` passes; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int limitMs = 10000);

class TestServer : public QObject {
  public:
    enum class Answer {
        Reply,          // once the request is in: writes `reply`, then closes unless `keepOpen`
        AcceptAndClose, // closes each connection as soon as it is accepted
        Hold,           // reads the request and never answers
    };
    // tls: presents the self-signed certificate of tests/data/tls.
    explicit TestServer(bool tls = false);
    ~TestServer() override;

    // "http://127.0.0.1:<port>" ("https://..." for a TLS server).
    QString Address() const;
    quint16 Port() const;

    Answer answer = Answer::Reply;
    QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    bool keepOpen = false;

    QList<QByteArray> requests; // every complete request, head and body
    int connections = 0;        // accepted connections
    int closedByClient = 0;     // connections the client ended before an answer

    // A reply with a status and a body, with or without a Content-length header.
    static QByteArray Page(const QByteArray& body, int status = 200, bool withLength = true);
    // The head and the body of a recorded request.
    static QByteArray Head(const QByteArray& request);
    static QByteArray Body(const QByteArray& request);

  private:
    void Accept(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
};

// A port on 127.0.0.1 that refuses connections (it was free a moment ago).
quint16 RefusingPort();

} // namespace test
