/*
 * Serves HTTP, or HTTPS with the certificate in tests/data/tls, on a loopback port the system
 * picks. Each accepted socket collects bytes until RequestLength sees a whole request. That
 * request is recorded once, and the socket then writes `reply` and closes unless keepOpen, or
 * stays silent under Hold; AcceptAndClose drops a socket as soon as it is accepted. WaitFor pumps
 * the event loop, so these socket handlers only run while a test waits in it.
 */
#include "common/TestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace test {

bool WaitFor(const std::function<bool()>& done, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        // done is checked once more after the deadline, so a condition met during the last pass
        // still counts.
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

namespace {

QByteArray ReadData(const QString& name)
{
    QFile file(QStringLiteral(INKVANE_SOURCE_DIR "/tests/data/tls/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The length of a complete request in `data`, or -1 while it is incomplete.
qsizetype RequestLength(const QByteArray& data)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    qsizetype length = 0;
    for (const QByteArray& line : data.left(end).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            length = trimmed.mid(15).trimmed().toLongLong();
    }
    // For example, if the blank line starts at index 40 and Content-Length is 5, the request is
    // complete once 49 bytes (40 + 4 + 5) are in. Without a Content-Length header, the head alone
    // is the whole request.
    return data.size() >= end + 4 + length ? end + 4 + length : -1;
}

} // namespace

TestServer::TestServer(bool tls) : m_tls(tls)
{
    if (tls) {
        auto* server = new QSslServer();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(ReadData(QStringLiteral("localhost.crt"))));
        config.setPrivateKey(QSslKey(ReadData(QStringLiteral("localhost.key")), QSsl::Rsa));
        // The server does not ask the client for a certificate.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        m_server.reset(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            Accept(socket);
    });
}

TestServer::~TestServer() = default;

QString TestServer::Address() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(Port());
}

quint16 TestServer::Port() const
{
    return m_server->serverPort();
}

void TestServer::Accept(QTcpSocket* socket)
{
    // Parented to the server, so sockets still open are deleted with it.
    socket->setParent(this);
    ++connections;
    if (answer == Answer::AcceptAndClose) {
        socket->disconnectFromHost();
        return;
    }
    // Shared pointers let every readyRead call on this socket use the same buffer and flag. With
    // `answered`, only the first complete request on a connection is recorded and answered, and
    // later bytes are only gathered.
    auto data = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, data, answered] {
        *data += socket->readAll();
        const qsizetype length = RequestLength(*data);
        if (length < 0 || *answered)
            return;
        *answered = true;
        requests << data->left(length);
        if (answer == Answer::Hold)
            return;
        socket->write(reply);
        if (!keepOpen)
            socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, answered] {
        if (!*answered)
            ++closedByClient;
        else if (answer == Answer::Hold)
            ++closedByClient;
        // deleteLater, because the socket is still emitting this signal.
        socket->deleteLater();
    });
}

QByteArray TestServer::Page(const QByteArray& body, int status, bool withLength)
{
    QByteArray page = "HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") + "\r\n";
    page += "Content-Type: text/html\r\n";
    // Without Content-Length, the body of an HTTP/1.0 reply ends only when the server closes the
    // connection.
    if (withLength)
        page += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return page + "\r\n" + body;
}

QByteArray TestServer::Head(const QByteArray& request)
{
    const qsizetype end = request.indexOf("\r\n\r\n");
    return end < 0 ? request : request.left(end + 4);
}

QByteArray TestServer::Body(const QByteArray& request)
{
    const qsizetype end = request.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : request.mid(end + 4);
}

quint16 RefusingPort()
{
    // Listening on port 0 finds a port that is free right now. After close, nothing listens there,
    // so connections are refused unless another process takes the port meanwhile.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace test
