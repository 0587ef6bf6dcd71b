/*
 * Sends a form as an HTTP/1.0 POST over a plain TCP or TLS socket and reports the reply through
 * signals. FormData keeps ordered key/value pairs; EncodeForm escapes and joins them, Request
 * builds the request text, and Post opens the connection and writes the request once Connected
 * fires. ReadReply gathers at most kMaxReply bytes and finishes as soon as a stated Content-Length
 * is met; otherwise Ended finishes when the server closes. Drop is the shared teardown called by
 * Post, Close, Failed, Finish and the destructor. It raises m_post so that a queued callback from
 * an earlier post is ignored.
 */
#include "platform/net/HTTPSocket.h"

#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace {

// The characters a form key or value never carries as they are, with their codes. Each becomes
// "%" and the code; a blank then becomes "+". Replacing them one after another, "%" first, gives
// the same as this single pass: no code brings in a character of the table.
constexpr std::pair<char16_t, const char*> kEscapes[] = {
    {u'%', "%25"}, {u'&', "%26"}, {u'=', "%3D"}, {u',', "%2C"}, {u'/', "%2F"},  {u'\\', "%5C"}, {u']', "%5D"},
    {u'[', "%5B"}, {u'{', "%7B"}, {u'}', "%7D"}, {u'`', "%60"}, {u'~', "%7E"},  {u'-', "%2D"},  {u'_', "%5F"},
    {u'(', "%28"}, {u')', "%29"}, {u'*', "%2A"}, {u'^', "%5E"}, {u'$', "%24"},  {u'#', "%23"},  {u'!', "%21"},
    {u'+', "%2B"}, {u';', "%3B"}, {u'<', "%3C"}, {u'>', "%3E"}, {u'\r', "%0D"}, {u'\n', "%0A"},
};

constexpr int kBadAddress = -1;
constexpr int kReplyTooLong = -2;

// Where the header block ends and the body starts; -1 while the block is incomplete.
qsizetype BodyStart(const QByteArray& reply)
{
    // The CRLF blank line is searched first, and a bare LF pair is accepted otherwise. For
    // example, "HTTP/1.0 200 OK\r\n\r\nhi" has CRLF at 15, so the body starts at 19.
    const qsizetype crlf = reply.indexOf("\r\n\r\n");
    if (crlf >= 0)
        return crlf + 4;
    const qsizetype lf = reply.indexOf("\n\n");
    return lf >= 0 ? lf + 2 : -1;
}

QList<QByteArray> HeadLines(const QByteArray& reply, qsizetype bodyStart)
{
    // Trimming removes each line's trailing \r, and removeAll drops blank lines, including the
    // empty piece after the final newline.
    QList<QByteArray> lines = reply.left(bodyStart).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    return lines;
}

int StatusOf(const QList<QByteArray>& head)
{
    if (head.isEmpty())
        return 0;
    // For example, "HTTP/1.1 404 Not Found" gives "404", so 404. A first line not starting with
    // HTTP/ gives 0.
    const QList<QByteArray> parts = head.front().simplified().split(' ');
    return parts.size() >= 2 && parts[0].startsWith("HTTP/") ? parts[1].toInt() : 0;
}

// The announced body length, or -1 when the reply announces none.
qint64 ContentLength(const QList<QByteArray>& head)
{
    // Starts at 1 to skip the status line. Names are compared without case, and the first parsable
    // non-negative value wins.
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype colon = head[i].indexOf(':');
        if (colon > 0 && head[i].left(colon).trimmed().toLower() == "content-length") {
            bool ok = false;
            const qint64 length = head[i].mid(colon + 1).trimmed().toLongLong(&ok);
            if (ok && length >= 0)
                return length;
        }
    }
    return -1;
}

bool IsWebAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == u"http" || scheme == u"https") && !address.host().isEmpty();
}

} // namespace

void FormData::Set(const QString& key, const QString& value)
{
    // An existing key keeps its place and takes the new value; a new key goes at the end, so the
    // order of first setting is kept.
    for (auto& pair : m_pairs) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    m_pairs.append({key, value});
}

QString FormData::Value(const QString& key) const
{
    for (const auto& pair : m_pairs) {
        if (pair.first == key)
            return pair.second;
    }
    // A missing key reads the same as a key set to an empty string.
    return {};
}

HTTPSocket::HTTPSocket(QObject* parent) : QObject(parent) {}

HTTPSocket::~HTTPSocket()
{
    Drop();
}

void HTTPSocket::SetFormData(const FormData& data)
{
    m_form = data;
}

QByteArray HTTPSocket::Escape(const QString& text)
{
    QString escaped;
    // Each character becomes at most three.
    escaped.reserve(text.size() * 3);
    // For example, "a b&c" gives "a+b%26c". A literal "+" is escaped as %2B, so it never reads as
    // a blank.
    for (const QChar c : text) {
        const auto it = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                     [c](const auto& e) { return e.first == c.unicode(); });
        if (it != std::end(kEscapes))
            escaped += QLatin1String(it->second);
        else if (c == u' ')
            escaped += u'+';
        else
            escaped += c;
    }
    // Characters outside the table, including non-ASCII ones, are not percent-escaped; they leave
    // as their UTF-8 bytes.
    return escaped.toUtf8();
}

QByteArray HTTPSocket::EncodeForm(const FormData& data)
{
    QList<QByteArray> pairs;
    for (const auto& [key, value] : data.Pairs())
        pairs << Escape(key) + '=' + Escape(value);
    // An empty form gives an empty body with a Content-length of 0.
    return pairs.join('&');
}

QByteArray HTTPSocket::Request(const QUrl& address, const QByteArray& body)
{
    // An empty request is what Post reports as kBadAddress.
    if (!IsWebAddress(address))
        return {};
    QByteArray path = address.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty())
        path = "/";
    if (address.hasQuery())
        path += '?' + address.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = address.host(QUrl::FullyEncoded).toUtf8();
    // An IPv6 literal must be bracketed in the Host header.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (address.port() != -1)
        host += ':' + QByteArray::number(address.port());
    QByteArray request;
    // With HTTP/1.0 the server closes after its reply, which lets Ended finish a reply that has no
    // Content-Length.
    request += "POST " + path + " HTTP/1.0\r\n";
    request += "Host: " + host + "\r\n";
    request += "Accept: */*\r\n";
    request += "Accept-Language: en\r\n";
    request += "Content-type: application/x-www-form-urlencoded\r\n";
    request += "Content-length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    return request;
}

void HTTPSocket::Post(const QString& address)
{
    // Any earlier request is dropped first, so at most one socket is in use.
    Drop();
    m_address = address;
    const QUrl url(address, QUrl::StrictMode);
    m_request = Request(url, EncodeForm(m_form));
    const bool secure = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    // The socket is created even for a bad address, so IsBusy stays true until the queued failure
    // is reported.
    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    if (m_request.isEmpty()) {
        // Reported from the event loop, as every other failure; a later Post drops it with the socket.
        QTimer::singleShot(0, this, [this, post = m_post] {
            if (post == m_post)
                Failed(kBadAddress);
        });
        return;
    }
    socket->setProxy(QNetworkProxy::NoProxy);
    connect(socket, &QTcpSocket::readyRead, this, &HTTPSocket::ReadReply);
    connect(socket, &QTcpSocket::disconnected, this, &HTTPSocket::Ended);
    // m_connected separates an error before the request was sent (reported with the socket's error
    // code) from one after it (the reply ends).
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (m_connected)
            Ended(); // the server ended the connection, or it broke: the reply ends here
        else
            Failed(static_cast<int>(error));
    });
    // An address without a port uses 443 for https and 80 otherwise.
    const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        // Certificate errors are never ignored: the handshake fails and Error follows.
        tls->setPeerVerifyMode(QSslSocket::VerifyPeer);
        connect(tls, &QSslSocket::encrypted, this, &HTTPSocket::Connected);
        tls->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QTcpSocket::connected, this, &HTTPSocket::Connected);
        socket->connectToHost(url.host(), port);
    }
}

void HTTPSocket::Close()
{
    Drop();
}

bool HTTPSocket::IsBusy() const
{
    return !m_socket.isNull();
}

void HTTPSocket::Connected()
{
    if (!m_socket)
        return;
    // The request is written only after the TCP connection or the TLS handshake is complete.
    m_connected = true;
    m_socket->write(m_request);
}

void HTTPSocket::ReadReply()
{
    if (!m_socket)
        return;
    // At most one byte beyond kMaxReply is kept, so a reply that is too long is detected without
    // growing further.
    m_reply += m_socket->read(kMaxReply + 1 - m_reply.size());
    if (m_reply.size() > kMaxReply) {
        Failed(kReplyTooLong);
        return;
    }
    const qsizetype bodyStart = BodyStart(m_reply);
    if (bodyStart < 0)
        return;
    const qint64 length = ContentLength(HeadLines(m_reply, bodyStart));
    // For example, with the body at 19 and Content-Length 2, a reply of 21 bytes finishes here.
    // Without a length, it waits for Ended.
    if (length >= 0 && m_reply.size() - bodyStart >= length)
        Finish(true);
}

void HTTPSocket::Ended()
{
    if (!m_socket)
        return;
    // Pending data is read first. ReadReply may finish or fail and clear m_socket, hence the check
    // after it.
    if (m_socket->bytesAvailable() > 0) {
        ReadReply();
        if (!m_socket)
            return;
    }
    if (!m_connected) {
        // Closed before connecting: reported as an error, never as a page.
        Failed(static_cast<int>(QAbstractSocket::RemoteHostClosedError));
        return;
    }
    // Not complete, so the body is not cut to Content-Length.
    Finish(false);
}

void HTTPSocket::Failed(int code)
{
    Drop();
    Q_EMIT Error(code);
}

// Hands the reply on. The connection goes first, so a handler may post again or delete this socket.
void HTTPSocket::Finish(bool complete)
{
    // Copies are taken because Drop clears m_reply.
    const QByteArray reply = m_reply;
    const QString address = m_address;
    Drop();
    if (reply.isEmpty()) {
        // A connection that closed with no bytes gives status 0, with no headers and no body.
        Q_EMIT PageReceived(address, 0, {}, {});
        return;
    }
    const qsizetype bodyStart = BodyStart(reply);
    // Neither PageReceived nor Error is emitted in this case.
    if (bodyStart < 0)
        return; // ended inside the header block
    const QList<QByteArray> head = HeadLines(reply, bodyStart);
    QByteArray body = reply.mid(bodyStart);
    const qint64 length = ContentLength(head);
    // Bytes past the stated length are cut off.
    if (complete && length >= 0)
        body.truncate(length);
    QStringList headers;
    for (qsizetype i = 1; i < head.size(); ++i)
        headers << QString::fromLatin1(head[i]);
    Q_EMIT PageReceived(address, StatusOf(head), headers, body);
}

void HTTPSocket::Drop()
{
    if (QTcpSocket* socket = m_socket.data()) {
        m_socket = nullptr;
        // Disconnected first, so the signals raised by abort do not reach this object.
        socket->disconnect(this);
        socket->abort();
        // Deleted later because Drop may run inside one of this socket's own signals.
        socket->deleteLater();
    }
    // Raised even when there is no socket, so a failure queued by Post is never reported after a
    // later Post or Close.
    ++m_post;
    m_connected = false;
    m_reply.clear();
}
