// The form post, against a web server of the test's own on 127.0.0.1.
#include "platform/net/HTTPSocket.h"

#include "common/TestServer.h"

#include <QAbstractSocket>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <gtest/gtest.h>

namespace {

// What the socket reported.
struct Events {
    // Both connections use the socket as their context object, so Qt removes them when the socket
    // is destroyed; each event is recorded for the test to inspect.
    explicit Events(HTTPSocket& socket)
    {
        QObject::connect(&socket, &HTTPSocket::Error, &socket, [this](int code) {
            ++errors;
            lastError = code;
        });
        QObject::connect(
            &socket, &HTTPSocket::PageReceived, &socket,
            [this](const QString& address, int status, const QStringList& headers, const QByteArray& body) {
                pages << Page{address, status, headers, body};
            });
    }
    struct Page {
        QString address;
        int status = 0;
        QStringList headers;
        QByteArray body;
    };
    int errors = 0;
    int lastError = 0;
    QList<Page> pages;
    // Counts every event of either kind; the tests wait on it and then check that no second event
    // arrived.
    int Count() const { return errors + static_cast<int>(pages.size()); }
};

// Set is called once per pair in the order given, which the order test depends on.
FormData Pairs(std::initializer_list<std::pair<QString, QString>> pairs)
{
    FormData data;
    for (const auto& [key, value] : pairs)
        data.Set(key, value);
    return data;
}

TEST(HTTPSocketTest, EscapesTheFormsReservedCharactersAndBlanks)
{
    // Each of the 27 characters maps, in the same order, to the percent code at the same index in
    // codes, with upper-case hexadecimal digits.
    const QString reserved = QStringLiteral("%&=,/\\][{}`~-_()*^$#!+;<>\r\n");
    ASSERT_EQ(reserved.size(), 27);
    const char* codes[] = {"%25", "%26", "%3D", "%2C", "%2F", "%5C", "%5D", "%5B", "%7B",
                           "%7D", "%60", "%7E", "%2D", "%5F", "%28", "%29", "%2A", "%5E",
                           "%24", "%23", "%21", "%2B", "%3B", "%3C", "%3E", "%0D", "%0A"};
    for (qsizetype i = 0; i < reserved.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HTTPSocket::Escape(reserved.mid(i, 1)), QByteArray(codes[i]));
    }
    // Cases: a space becomes '+', while a literal '+', '%', '=' and '&' are escaped, so "%41" is
    // sent as "%2541" and is not decoded; the characters in the second case pass through
    // unchanged; non-ASCII text is sent as raw UTF-8 bytes; two spaces give two pluses; and empty
    // text gives empty output.
    const struct {
        QString text;
        QByteArray sent;
    } cases[] = {
        {"a b+c%41=x&y", "a+b%2Bc%2541%3Dx%26y"},
        {".:?@|\"'\t", ".:?@|\"'\t"},
        {QStringLiteral("é"), "\xC3\xA9"},
        {"3.2.1  Beta 2", "3.2.1++Beta+2"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HTTPSocket::Escape(c.text), c.sent);
    }
}

TEST(HTTPSocketTest, TheRequestHasItsFixedHeadAndCountsBodyBytes)
{
    const QByteArray body = HTTPSocket::EncodeForm(Pairs({{"a", "x"}, {"b", QStringLiteral("é")}}));
    // Pairs are joined by '&' in the order added, and "é" is two UTF-8 bytes, so the body is 6 + 2
    // = 8 bytes, which matches the Content-length in the head.
    EXPECT_EQ(body, "a=x&b=\xC3\xA9");
    const struct {
        const char* address;
        QByteArray requestLine, host;
    } cases[] = {
        {"http://127.0.0.1:8123/ver/update.php", "POST /ver/update.php HTTP/1.0", "127.0.0.1:8123"},
        {"https://updates.example.org/ver/feedback.php", "POST /ver/feedback.php HTTP/1.0", "updates.example.org"},
        {"http://example.org", "POST / HTTP/1.0", "example.org"},
        {"http://example.org:80/a?b=c", "POST /a?b=c HTTP/1.0", "example.org:80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The request line uses HTTP/1.0 with the path and query; an empty path becomes "/". The
        // Host header carries the port only when the address gives one, even port 80.
        EXPECT_EQ(HTTPSocket::Request(QUrl(c.address), body),
                  c.requestLine + "\r\nHost: " + c.host +
                      "\r\nAccept: */*\r\nAccept-Language: en\r\nContent-type: application/x-www-form-urlencoded\r\n"
                      "Content-length: 8\r\n\r\n" +
                      body);
    }
    // Other schemes, an address with no scheme, an address with no host, and an empty address all
    // give an empty request.
    for (const char* address : {"ftp://example.org/x", "file:///etc/passwd", "example.org/x", "http:///x", ""})
        EXPECT_TRUE(HTTPSocket::Request(QUrl(address), body).isEmpty()) << address;
}

TEST(HTTPSocketTest, PostsThePairsInTheOrderAdded)
{
    test::TestServer server;
    server.reply = test::TestServer::Page("<version>1</version>");
    HTTPSocket socket;
    Events events(socket);
    socket.SetFormData(Pairs({{"zeta", "1"}, {"alpha", "a b"}, {"mid", ""}}));
    socket.Post(server.Address() + "/ver/update.php");
    ASSERT_TRUE(test::WaitFor([&] { return events.Count() > 0; }));
    ASSERT_EQ(server.requests.size(), 1);
    // The body keeps the order in which the pairs were added rather than sorting them, and an
    // empty value is still sent as "mid=".
    EXPECT_EQ(test::TestServer::Body(server.requests[0]), "zeta=1&alpha=a+b&mid=");
    ASSERT_EQ(events.pages.size(), 1);
    EXPECT_EQ(events.errors, 0);
    EXPECT_EQ(events.pages[0].address, server.Address() + "/ver/update.php");
    EXPECT_EQ(events.pages[0].status, 200);
    EXPECT_EQ(events.pages[0].body, "<version>1</version>");
    EXPECT_TRUE(events.pages[0].headers.contains("Content-Type: text/html"));
}

TEST(HTTPSocketTest, TheReplyEndsAtItsLengthOrWhenTheConnectionEnds)
{
    // For each case: how the server answers, the raw reply it sends, whether it keeps the
    // connection open, and the page expected, if any.
    const struct {
        const char* label;
        test::TestServer::Answer answer;
        QByteArray reply;
        bool keepOpen;
        int pages; // 0: neither event
        int status;
        QByteArray body;
    } cases[] = {
        // The server keeps the connection open: the announced length ends the reply.
        {"with length", test::TestServer::Answer::Reply, test::TestServer::Page("0123456789", 404), true, 1, 404,
         "0123456789"},
        {"bytes past the length", test::TestServer::Answer::Reply, test::TestServer::Page("abc") + "trailing", false, 1,
         200, "abc"},
        {"without length", test::TestServer::Answer::Reply, test::TestServer::Page("body\r\nmore", 500, false), false,
         1, 500, "body\r\nmore"},
        {"short of its length", test::TestServer::Answer::Reply, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\npart",
         false, 1, 200, "part"},
        {"accept and close", test::TestServer::Answer::AcceptAndClose, {}, false, 1, 0, ""},
        {"ends inside the head", test::TestServer::Answer::Reply, "HTTP/1.0 200 OK\r\nContent-Le", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TestServer server;
        server.answer = c.answer;
        server.reply = c.reply;
        server.keepOpen = c.keepOpen;
        HTTPSocket socket;
        Events events(socket);
        socket.SetFormData(Pairs({{"k", "v"}}));
        socket.Post(server.Address() + "/x");
        // A reply that ends inside the head yields no event at all; the socket must go idle first,
        // and then a short wait checks that nothing arrives late.
        if (c.pages == 0) {
            ASSERT_TRUE(test::WaitFor([&] { return !socket.IsBusy(); }));
            test::WaitFor([&] { return events.Count() > 0; }, 200);
            EXPECT_EQ(events.Count(), 0);
            continue;
        }
        ASSERT_TRUE(test::WaitFor([&] { return events.Count() > 0; }));
        // The short second wait catches a duplicate event, for example a page followed by an error
        // when the connection closes.
        test::WaitFor([&] { return events.Count() > 1; }, 200);
        EXPECT_EQ(events.errors, 0);
        ASSERT_EQ(events.pages.size(), 1);
        EXPECT_EQ(events.pages[0].status, c.status);
        EXPECT_EQ(events.pages[0].body, c.body);
        EXPECT_FALSE(socket.IsBusy());
    }
}

TEST(HTTPSocketTest, FailedConnectionsRaiseError)
{
    // This TLS server's certificate is not among the trusted ones by default, so the handshake
    // must fail.
    test::TestServer tls(true);
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1:%1/x").arg(test::RefusingPort()),
        tls.Address() + "/x", // a certificate nobody vouches for
        QStringLiteral("ftp://127.0.0.1/x"),
        QStringLiteral("not an address"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        HTTPSocket socket;
        Events events(socket);
        socket.Post(address);
        // Post reports nothing synchronously, even for an address it cannot use; every outcome
        // arrives later through the event loop.
        EXPECT_EQ(events.Count(), 0); // never from inside Post
        ASSERT_TRUE(test::WaitFor([&] { return events.Count() > 0; }));
        test::WaitFor([&] { return events.Count() > 1; }, 200);
        EXPECT_EQ(events.errors, 1);
        EXPECT_TRUE(events.pages.isEmpty());
        if (address.startsWith("https")) {
            EXPECT_EQ(events.lastError, int(QAbstractSocket::SslHandshakeFailedError));
        }
    }
    // The handshake failed before any request was sent, so the TLS server recorded none.
    EXPECT_TRUE(tls.requests.isEmpty());
}

TEST(HTTPSocketTest, HttpsReachesAServerWhoseCertificateIsTrusted)
{
    // The same server as above, its certificate now among the trusted ones: the refusal there was
    // the certificate's.
    QFile file(QStringLiteral(INKVANE_SOURCE_DIR "/tests/data/tls/localhost.crt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The default configuration is saved so it can be restored; otherwise later tests would also
    // trust this certificate.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(QSslCertificate(file.readAll()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    test::TestServer tls(true);
    tls.reply = test::TestServer::Page("secret reply");
    HTTPSocket socket;
    Events events(socket);
    socket.SetFormData(Pairs({{"k", "v"}}));
    socket.Post(tls.Address() + "/x");
    // A plain wait, not an ASSERT, so that an early return cannot skip the restore on the next
    // line, which runs before any assertion.
    test::WaitFor([&] { return events.Count() > 0; });
    QSslConfiguration::setDefaultConfiguration(saved);
    ASSERT_EQ(events.pages.size(), 1);
    EXPECT_EQ(events.pages[0].body, "secret reply");
    EXPECT_EQ(test::TestServer::Body(tls.requests.value(0)), "k=v");
}

TEST(HTTPSocketTest, AReplyOverOneMebibyteCountsAsAFailedConnection)
{
    test::TestServer server;
    // The body alone is kMaxReply bytes, so with the head added the whole reply is past the limit
    // and is reported as an error rather than a page.
    server.reply = test::TestServer::Page(QByteArray(HTTPSocket::kMaxReply, 'x'));
    HTTPSocket socket;
    Events events(socket);
    socket.Post(server.Address() + "/x");
    ASSERT_TRUE(test::WaitFor([&] { return events.Count() > 0; }));
    EXPECT_EQ(events.errors, 1);
    EXPECT_TRUE(events.pages.isEmpty());
}

TEST(HTTPSocketTest, ANewPostDropsTheEarlierConnectionAndItsEvents)
{
    test::TestServer held;
    held.answer = test::TestServer::Answer::Hold;
    test::TestServer answering;
    answering.reply = test::TestServer::Page("second");
    HTTPSocket socket;
    Events events(socket);
    socket.Post(held.Address() + "/first");
    // The held server takes the request and never answers, so the first post is still pending when
    // the second one starts.
    ASSERT_TRUE(test::WaitFor([&] { return held.requests.size() == 1; }));
    socket.Post(answering.Address() + "/second");
    // The second Post closes the first connection, which the held server sees as a close by the
    // client.
    ASSERT_TRUE(test::WaitFor([&] { return held.closedByClient == 1; }));
    ASSERT_TRUE(test::WaitFor([&] { return events.Count() > 0; }));
    test::WaitFor([&] { return events.Count() > 1; }, 200);
    // Only the second address's page is reported; the dropped connection produces no event.
    ASSERT_EQ(events.pages.size(), 1);
    EXPECT_EQ(events.pages[0].body, "second");

    // A failure still pending from an address that is no address is dropped too.
    socket.Post("ftp://x/");
    // The ftp post would report its error later; Close drops that pending failure, so no second
    // event arrives.
    socket.Close();
    EXPECT_FALSE(test::WaitFor([&] { return events.Count() > 1; }, 200));
}

} // namespace
