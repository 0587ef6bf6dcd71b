#pragma once
// Form posts over HTTP/1.0: the update check and the feedback form send their pairs this way.
//
// One request per connection, with a fixed head (Host, Accept, Accept-Language, Content-type,
// Content-length, nothing else) and a form-encoded body, made on a plain TCP socket or, for https
// addresses, a TLS socket that verifies the server's certificate. Qt's network access manager
// speaks HTTP/1.1 and adds headers of its own, so it is not used here.
//
// Events come later from the event loop:
//   Error          the connection could not be made (refused, unknown host, TLS failure, an
//                  address that is not http or https), or the reply grew past kMaxReply;
//   PageReceived   the reply is in: the body has the length its Content-length announces, or the
//                  connection ended after the header block (the body received so far), or the
//                  connection ended before anything came (status 0, no headers, empty body).
// A connection that ends inside the header block raises neither. A new Post, Close and the
// socket's destruction drop the earlier connection; its events never arrive.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <utility>

class QTcpSocket;

// Pairs of a form, in the order they travel. Setting a key that is already there replaces its value
// in place.
class FormData {
  public:
    void Set(const QString& key, const QString& value);
    QString Value(const QString& key) const;
    const QList<std::pair<QString, QString>>& Pairs() const { return m_pairs; }

  private:
    QList<std::pair<QString, QString>> m_pairs;
};

class HTTPSocket : public QObject {
    Q_OBJECT

  public:
    // A reply longer than this (head and body) is treated as a failed connection.
    static constexpr qint64 kMaxReply = 1024 * 1024;

    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    void SetFormData(const FormData& data);
    // Starts the request and returns at once. Drops any connection still open.
    void Post(const QString& address);
    // Drops the connection, if any; no event of it arrives afterwards.
    void Close();
    // True while a request is connecting, sending or receiving.
    bool IsBusy() const;

    // One key or value as it travels: the form's reserved characters as "%" and two upper-case
    // hex digits, blanks as "+", everything else unchanged, non-ASCII as UTF-8 bytes.
    static QByteArray Escape(const QString& text);
    // The body: escaped pairs joined by "=", pairs joined by "&".
    static QByteArray EncodeForm(const FormData& data);
    // The whole request for an address, head and body; empty when the address is not an http or
    // https address with a host.
    static QByteArray Request(const QUrl& address, const QByteArray& body);

  Q_SIGNALS:
    void Error(int code);
    void PageReceived(const QString& address, int status, const QStringList& headers, const QByteArray& body);

  private:
    void Connected();
    void ReadReply();
    void Ended();
    void Failed(int code);
    void Finish(bool complete);
    void Drop();

    FormData m_form;
    QPointer<QTcpSocket> m_socket;
    QString m_address;
    QByteArray m_request;
    QByteArray m_reply;
    bool m_connected = false;
    quint64 m_post = 0; // counts dropped connections, so a late event of one is recognised
};
