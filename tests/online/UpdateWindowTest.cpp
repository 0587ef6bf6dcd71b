// The update-check prompt and the update window, driven by their controls, with a web server of
// the test's own.
#include "OnlineFixture.h"

#include "engine/AppValues.h"
#include "online/CheckUpdateWin.h"
#include "online/OnlineServer.h"
#include "online/UpdateCheck.h"
#include "online/UpdateProjectWin.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

namespace {

// A file that cannot be opened reads as "(missing)", so a check for "0\n" fails visibly instead of
// matching an empty read.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class UpdateTest : public OnlineTest {
  protected:
    CheckUpdateWin& Prompt() { return Forms::Instance<CheckUpdateWin>(); }
    // QPushButton::click does nothing while the button is disabled.
    void Click(Forms::Window& window, const char* name) { window.get<QPushButton>(name)->click(); }

    // The update window as the Help menu opens it, with its request sent.
    UpdateProjectWin& StartCheck()
    {
        // Instance gives the window already open if there is one, so a second StartCheck reuses it
        // and its socket (see ASecondCheckClosesTheFirstConnection).
        UpdateProjectWin& window = Forms::Instance<UpdateProjectWin>();
        window.Show();
        // Push sends the request to the update address.
        window.Push();
        return window;
    }
    // Starts a check answered with `body` and waits until the reply has been read.
    UpdateProjectWin* CheckWithReply(const QByteArray& body, int status = 200)
    {
        // The window may close itself once it judges the reply, as "You are up to date" does, so a
        // QPointer watches it. The result is nullptr when it is deleted or closed, else the
        // window.
        server.reply = test::TestServer::Page(body, status);
        const qsizetype before = server.requests.size();
        UpdateProjectWin* window = &StartCheck();
        QPointer<UpdateProjectWin> guard = window;
        // First waits for the server to record the new request, then for the socket to stop being
        // busy, meaning the reply was read or the connection ended.
        EXPECT_TRUE(test::WaitFor([&] { return server.requests.size() > before; }));
        EXPECT_TRUE(test::WaitFor([&] { return !guard || !guard->TCPSocket1()->IsBusy(); }));
        // Lets queued handlers for the reply run before the caller reads labels and messages.
        QCoreApplication::processEvents();
        return guard && !guard->IsClosed() ? guard.data() : nullptr;
    }
    // Read through Forms::Text, so labels and text areas are read alike.
    static QString Text(UpdateProjectWin& window, const char* name) { return Forms::Text(window.get<QWidget>(name)); }
};

TEST_F(UpdateTest, ThePromptsForm)
{
    CheckUpdateWin& prompt = Prompt();
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.windowTitle(), "Auto Update");
    EXPECT_EQ(prompt.Content()->size(), QSize(440, 95));
    EXPECT_EQ(prompt.minimumSize(), prompt.maximumSize()); // not resizable
    EXPECT_EQ(
        prompt.DumpText(),
        "SkipButton PushButton 270,63 69x20 visible enabled text=\"Skip\" help=\"\"\n"
        "CheckButton PushButton 351,63 69x20 visible enabled text=\"Check\" help=\"\"\n"
        "StaticText1 Label 20,14 400x24 visible enabled text=\"Inkvane would like to check for updates\" help=\"\"\n"
        "CheckBox1 CheckBox 20,39 276x18 visible enabled text=\"Do not show this again\" help=\"\"");
    // The box starts clear, and Check is the default button, so Return checks (see
    // CheckOpensTheUpdateWindowWithItsRequestSent).
    EXPECT_FALSE(prompt.get<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_TRUE(prompt.get<QPushButton>("CheckButton")->isDefault());
    EXPECT_FALSE(prompt.get<QPushButton>("SkipButton")->isDefault());
}

TEST_F(UpdateTest, SkipWritesTheFlagOnlyWhenTicked)
{
    // An unticked Skip closes the prompt and writes no flag file.
    Click(Prompt(), "SkipButton");
    EXPECT_EQ(Open<CheckUpdateWin>(), nullptr);
    EXPECT_FALSE(QFile::exists(FlagPath()));

    // A longer old file shows that a ticked Skip replaces the whole content with "0\n" instead of
    // writing over its start.
    QFile old(FlagPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("1\nmore\n");
    old.close();
    CloseWindows();
    Prompt().get<QCheckBox>("CheckBox1")->setChecked(true);
    Click(Prompt(), "SkipButton");
    EXPECT_EQ(Open<CheckUpdateWin>(), nullptr);
    EXPECT_EQ(ReadAll(FlagPath()), "0\n");
    // Skip never opens the update window nor contacts the server.
    EXPECT_EQ(Open<UpdateProjectWin>(), nullptr);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UpdateTest, CheckOpensTheUpdateWindowWithItsRequestSent)
{
    // Held so the update window stays open with its request pending.
    server.answer = test::TestServer::Answer::Hold;
    CheckUpdateWin& prompt = Prompt();
    prompt.get<QCheckBox>("CheckBox1")->setChecked(true);
    QTest::keyClick(&prompt, Qt::Key_Return); // the default button
    // A ticked box writes the flag; the prompt then closes and the update window opens.
    EXPECT_EQ(ReadAll(FlagPath()), "0\n");
    ASSERT_NE(Open<UpdateProjectWin>(), nullptr);
    EXPECT_TRUE(Open<UpdateProjectWin>()->isVisible());
    EXPECT_EQ(Open<CheckUpdateWin>(), nullptr);
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    EXPECT_TRUE(server.requests[0].startsWith("POST /ver/update.php HTTP/1.0\r\n"));

    // Unticked, nothing is written.
    CloseWindows();
    // Removed so an unticked Check can be shown to write nothing.
    QFile::remove(FlagPath());
    Click(Prompt(), "CheckButton");
    EXPECT_NE(Open<UpdateProjectWin>(), nullptr);
    EXPECT_FALSE(QFile::exists(FlagPath()));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(UpdateTest, AFlagThatCannotBeWrittenKeepsThePromptOpen)
{
    // A directory at the flag's path makes writing the flag fail.
    ASSERT_TRUE(QDir().mkpath(FlagPath()));
    const struct {
        const char* button;
        const char* message;
    } cases[] = {{"SkipButton", "Error in update.skipbutton"}, {"CheckButton", "Error in update.CheckButton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        messages.Clear();
        CheckUpdateWin& prompt = Prompt();
        prompt.get<QCheckBox>("CheckBox1")->setChecked(true);
        Click(prompt, c.button);
        EXPECT_EQ(messages.Messages(), QStringList{c.message});
        // On failure the prompt stays open and the update window never opens, so no check starts.
        EXPECT_EQ(Open<CheckUpdateWin>(), &prompt);
        EXPECT_EQ(Open<UpdateProjectWin>(), nullptr);
    }
    QTest::qWait(50);
    // A late connection would be counted after the wait; the directory is left as it was.
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(QFileInfo(FlagPath()).isDir());
}

TEST_F(UpdateTest, TheCloseBoxWritesNothing)
{
    CheckUpdateWin& prompt = Prompt();
    prompt.get<QCheckBox>("CheckBox1")->setChecked(true);
    // The close box is not Skip: even with the box ticked, nothing is written.
    prompt.close();
    EXPECT_EQ(Open<CheckUpdateWin>(), nullptr);
    EXPECT_FALSE(QFile::exists(FlagPath()));
    // The next request builds it anew, unticked.
    EXPECT_FALSE(Prompt().get<QCheckBox>("CheckBox1")->isChecked());
}

TEST_F(UpdateTest, TheUpdateWindowsForm)
{
    // Instance alone, without Push, so the window is seen before any request.
    UpdateProjectWin& window = Forms::Instance<UpdateProjectWin>();
    EXPECT_EQ(window.windowTitle(), "Check for updates");
    EXPECT_EQ(window.Content()->size(), QSize(554, 295));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QString dump = window.DumpText();
    // Matched by substring, so each dump line may carry more fields after these. The "b" controls
    // start hidden, and both Download buttons stay disabled until a reply.
    for (const char* line : {
             "TabPanel1 TabPanel 20,39 511x237 visible enabled",
             "StaticText1 Label 25,84 210x20 visible enabled text=\"Current Downloadable Version:\"",
             "PushButton1 PushButton 274,238 112x20 hidden enabled text=\"Check for updates\"",
             "VersionText Label 236,84 270x20 visible enabled text=\"NA\"",
             "ChangeField TextArea 30,145 481x72 visible enabled text=\"\"",
             "DownloadButton PushButton 430,238 81x20 visible disabled text=\"Download\"",
             "GoButton PushButton 30,238 126x20 visible enabled text=\"Go to website\"",
             "bVersionText Label 236,84 270x20 hidden enabled text=\"NA\"",
             "bDownloadButton PushButton 430,238 81x20 hidden disabled text=\"Download\"",
             "StaticText4 Label 20,5 526x31 visible enabled text=\"The first step is to click the check for updates "
             "button. Then if there is an update you can download it.\"",
         })
        EXPECT_TRUE(dump.contains(QString::fromUtf8(line))) << line << "\n" << dump.toStdString();
}

TEST_F(UpdateTest, TheRequestOnTheWire)
{
    // Fixed texts through the socket, as the window sends them.
    HTTPSocket socket;
    // The window's own request reads the clock, so only these fixed values can be compared byte
    // for byte.
    socket.SetFormData(UpdateCheck::Request("Saturday, December 12, 2026", "3:21:07 AM", true, "3.2.1 "));
    socket.Post(Online::UpdateEndpoint());
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    // Worked length: "sProNum=6&" is 10, the time pair 50, "sUMs1=mac+X&" 12, "sUMs2=3.2.1+&" 13
    // and "sUMs3=empty" 11, which makes the 96 that Content-length must say.
    const QByteArray body =
        "sProNum=6&sUTime=Saturday%2C+December+12%2C+2026+3:21:07+AM&sUMs1=mac+X&sUMs2=3.2.1+&sUMs3=empty";
    EXPECT_EQ(server.requests[0], "POST /ver/update.php HTTP/1.0\r\n"
                                  "Host: 127.0.0.1:" +
                                      QByteArray::number(server.Port()) +
                                      "\r\n"
                                      "Accept: */*\r\n"
                                      "Accept-Language: en\r\n"
                                      "Content-type: application/x-www-form-urlencoded\r\n"
                                      "Content-length: 96\r\n"
                                      "\r\n" +
                                      body);
    EXPECT_EQ(body.count('&'), 4);

    // The window's own request: the clock now, the system kind and the running version.
    App::XAvailable = false;
    App::CurrentVersionTVK = "3.2.1  Beta 2";
    StartCheck();
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 2; }));
    const QString sent = QString::fromUtf8(test::TestServer::Body(server.requests[1]));
    // The time pair holds the clock at sending time, so only its shape is matched.
    EXPECT_TRUE(
        QRegularExpression("^sProNum=6&sUTime=[^&=]+&sUMs1=mac\\+classic&sUMs2=3\\.2\\.1\\+\\+Beta\\+2&sUMs3=empty$")
            .match(sent)
            .hasMatch())
        << sent.toStdString();
    // The time makes the body's length vary, so Content-length is checked against the body
    // actually sent.
    EXPECT_TRUE(test::TestServer::Head(server.requests[1])
                    .contains("Content-length: " +
                              QByteArray::number(test::TestServer::Body(server.requests[1]).size()) + "\r\n"));
}

TEST_F(UpdateTest, NoConnectionIsReportedOncePerAttempt)
{
    // A port that refuses connections, so each attempt fails at once.
    Online::ServerAddress = QStringLiteral("http://127.0.0.1:%1").arg(test::RefusingPort());
    UpdateProjectWin& window = StartCheck();
    const QString message = "Unable to connect to the internet. Please connect to the internet first";
    // One message per attempt: two starts give two messages and no more after the wait.
    ASSERT_TRUE(test::WaitFor([&] { return messages.Messages().size() == 1; }));
    StartCheck();
    ASSERT_TRUE(test::WaitFor([&] { return messages.Messages().size() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(messages.Messages(), QStringList({message, message}));
    // The window stays open, still showing "NA" in both version labels, with Download disabled.
    EXPECT_EQ(Open<UpdateProjectWin>(), &window);
    EXPECT_EQ(Text(window, "VersionText"), "NA");
    EXPECT_EQ(Text(window, "bVersionText"), "NA");
    EXPECT_FALSE(window.get<QPushButton>("DownloadButton")->isEnabled());
    Click(window, "GoButton"); // its address is empty
    EXPECT_TRUE(opened.isEmpty());

    // An https server whose certificate nobody vouches for is no connection either.
    test::TestServer tls(true);
    // The failed handshake counts as no connection: the same message appears, and no request
    // reaches the server.
    UseServer(tls);
    messages.Clear();
    StartCheck();
    ASSERT_TRUE(test::WaitFor([&] { return messages.Messages().size() == 1; }));
    EXPECT_EQ(messages.Messages(), QStringList{message});
    EXPECT_TRUE(tls.requests.isEmpty());
}

TEST_F(UpdateTest, ASecondCheckClosesTheFirstConnection)
{
    server.answer = test::TestServer::Answer::Hold;
    UpdateProjectWin& window = StartCheck();
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    test::TestServer answering;
    answering.reply = test::TestServer::Page("<version>3.2.2</version>");
    UseServer(answering);
    // Instance returns the same window, and starting again closes the held connection before
    // posting to the new address.
    EXPECT_EQ(&StartCheck(), &window);
    ASSERT_TRUE(test::WaitFor([&] { return server.closedByClient == 1; }));
    ASSERT_TRUE(test::WaitFor([&] { return !messages.Messages().isEmpty(); }));
    QTest::qWait(50);
    // 3.2.2 against the fixture's running 3.2.1 is a newer release.
    EXPECT_EQ(messages.Messages(), QStringList{"A new released version is available"});
    EXPECT_EQ(Text(window, "VersionText"), "3.2.2");
}

TEST_F(UpdateTest, TheReplyIsJudgedAgainstTheRunningVersion)
{
    const QString release = "A new released version is available";
    const QString beta = "A new beta version is available";
    // Each running version and reply, with which Download buttons end enabled, the messages shown
    // and whether the window stays open. "You are up to date" closes the window, while a reply
    // without a version tag says nothing and keeps it open. When both a release and a beta are
    // newer, one message joins them with "\rand ". "3.2.2b1" offered as a beta is not a newer
    // beta.
    const struct {
        const char* running;
        QByteArray reply;
        bool download, bDownload;
        QStringList messages;
        bool open;
    } cases[] = {
        {"3.2.1 ", "<version>3.2.2</version>", true, false, {release}, true},
        {"3.2.1 ", "<version>3.2.1</version>", false, false, {"You are up to date"}, false},
        {"3.2.1 ", "<version>4.0.0</version>", true, false, {release}, true},
        {"3.2.1 ", "<version>3.3.0</version>", true, false, {release}, true},
        {"3.2.1 ", "<version>3.2.10</version>", true, false, {release}, true},
        {"3.10.0 ", "<version>3.9.0</version>", false, false, {"You are up to date"}, false},
        {"3.2.1 ", "<version>3.2.1</version><beta version>3.2.1 beta 3</beta version>", false, true, {beta}, true},
        {"3.2.1 ",
         "<version>3.2.2</version><beta version>3.2.2 beta 1</beta version>",
         true,
         true,
         {release + "\rand " + beta},
         true},
        {"3.2.1  Beta 2",
         "<version>3.2.1</version><beta version>3.2.1 beta 3</beta version>",
         false,
         true,
         {beta},
         true},
        {"3.2.1  Beta 2",
         "<version>3.2.1</version><beta version>3.2.1 beta 10</beta version>",
         false,
         true,
         {beta},
         true},
        {"3.2.1 ",
         "<version>3.2.1</version><beta version>3.2.2b1</beta version>",
         false,
         false,
         {"You are up to date"},
         false},
        {"3.2.1 ", "<p>Header</p><VERSION> 3.2.2 </VERSION> text", true, false, {release}, true},
        {"3.2.1 ", "", false, false, {}, true},
        {"3.2.1 ", "<html>Not Found</html>", false, false, {}, true},
    };
    // Each case gets a new window, since some cases close theirs and others leave one open.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.running) + " / " + c.reply.toStdString());
        CloseWindows();
        messages.Clear();
        App::CurrentVersionTVK = c.running;
        // nullptr when the reply closed the window, which the open column expects.
        UpdateProjectWin* window = CheckWithReply(c.reply);
        EXPECT_EQ(messages.Messages(), c.messages);
        EXPECT_EQ(window != nullptr, c.open);
        if (!window)
            continue;
        EXPECT_EQ(window->get<QPushButton>("DownloadButton")->isEnabled(), c.download);
        EXPECT_EQ(window->get<QPushButton>("bDownloadButton")->isEnabled(), c.bDownload);
    }
}

TEST_F(UpdateTest, EveryReplyReplacesThePagesAndKeepsEnabledButtons)
{
    UpdateProjectWin* window =
        CheckWithReply("<version>3.2.2</version><changes>\n<b>Faster</b> export\n</changes><OSX>https://example.org/d"
                       "</OSX><URL>https://example.org/</URL><beta version>3.3.0 beta 1</beta version>"
                       "<beta changes>Try it</beta changes><beta URL>https://example.org/b</beta URL>"
                       "<beta OSX>https://example.org/bd</beta OSX>");
    ASSERT_NE(window, nullptr);
    // Values lose surrounding whitespace, so the changes text has no leading or trailing newline.
    EXPECT_EQ(Text(*window, "VersionText"), "3.2.2");
    EXPECT_EQ(Text(*window, "ChangeField"), "<b>Faster</b> export"); // as plain text
    EXPECT_EQ(Text(*window, "bVersionText"), "3.3.0 beta 1");
    EXPECT_EQ(Text(*window, "bChangeField"), "Try it");
    EXPECT_EQ(window->DownloadURL, "https://example.org/d");
    EXPECT_EQ(window->httpURL, "https://example.org/");
    EXPECT_EQ(window->bhttpURL, "https://example.org/b");
    EXPECT_EQ(window->bDownloadURL, "https://example.org/bd");

    // An error page empties the labels, says nothing and keeps the buttons as they are.
    messages.Clear();
    // A 404 page holds no tags, so the same window reads every value as empty and shows no
    // message, as no version was found.
    ASSERT_EQ(CheckWithReply("<html>missing</html>", 404), window);
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(Text(*window, "VersionText"), "");
    EXPECT_EQ(Text(*window, "ChangeField"), "");
    EXPECT_EQ(window->DownloadURL, "");
    // Buttons enabled by the first reply stay enabled, and the empty DownloadURL keeps a click
    // from opening anything.
    EXPECT_TRUE(window->get<QPushButton>("DownloadButton")->isEnabled());
    EXPECT_TRUE(window->get<QPushButton>("bDownloadButton")->isEnabled());
    Click(*window, "DownloadButton"); // an empty address does nothing
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdateTest, AddressButtonsOpenOnlyWebAddresses)
{
    // Only http and https addresses with a host are handed to the desktop, with the scheme in any
    // case.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.org/d", true},
        {"http://example.org/page?x=1", true},
        {"HTTPS://Example.org/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:x", false},
        {"", false},
        {"https:///nohost", false},
        {"mailto:a@example.org", false},
        {"ssh://example.org", false},
    };
    UpdateProjectWin& window = Forms::Instance<UpdateProjectWin>();
    // Both Download buttons start disabled, and a disabled button ignores click(), so they are
    // enabled to test their addresses.
    window.get<QPushButton>("DownloadButton")->setEnabled(true);
    window.get<QPushButton>("bDownloadButton")->setEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        for (const char* button : {"DownloadButton", "GoButton", "bDownloadButton", "bGoButton"}) {
            opened.clear();
            // All four fields get the same address, so each button is tested on it whichever field
            // it reads.
            window.httpURL = window.DownloadURL = window.bhttpURL = window.bDownloadURL = c.address;
            Click(window, button);
            if (c.opens) {
                ASSERT_EQ(opened.size(), 1);
                // The recorded address equals the parsed one, so it goes out unchanged.
                EXPECT_EQ(opened[0], QUrl(c.address));
            } else {
                EXPECT_TRUE(opened.isEmpty());
            }
        }
    }
    // Each button opens its own address.
    window.httpURL = "https://example.org/1";
    window.DownloadURL = "https://example.org/2";
    window.bhttpURL = "https://example.org/3";
    window.bDownloadURL = "https://example.org/4";
    opened.clear();
    // Distinct addresses show the pairing: Go with httpURL and Download with DownloadURL, and the
    // same for the "b" buttons.
    for (const char* button : {"GoButton", "DownloadButton", "bGoButton", "bDownloadButton"})
        Click(window, button);
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.org/1"), QUrl("https://example.org/2"),
                                   QUrl("https://example.org/3"), QUrl("https://example.org/4")}));
}

} // namespace
