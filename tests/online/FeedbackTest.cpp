// The feedback form, driven by its controls, with a web server of the test's own.
#include "OnlineFixture.h"

#include "engine/AppValues.h"
#include "online/Feedback.h"
#include "online/FeedbackWin.h"
#include "online/OnlineServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// A distinctive shared key installed for every test, so its text can be searched for in the
// request body, the logs, stderr, the dump and the shown messages.
const QString kKey = QStringLiteral("TESTKEY1234567890");
const QString kNotSent = QStringLiteral("The feedback could not be sent. Please try again later");

class FeedbackTest : public OnlineTest {
  protected:
    void SetUp() override
    {
        // The base set-up runs first, so the version written below replaces the fixture's "3.2.1
        // "; its trailing space is kept and reaches the wire as "App%5Fversion=1.0.2+".
        OnlineTest::SetUp();
        // SharedKey is a static that outlives the fixture, so it is saved here and restored in
        // TearDown.
        m_key = Feedback::SharedKey;
        Feedback::SharedKey = kKey;
        App::CurrentVersionTVK = QStringLiteral("1.0.2 ");
    }
    void TearDown() override
    {
        // The base tear-down closes any open form, abandoning a held request, before the key is
        // restored.
        OnlineTest::TearDown();
        Feedback::SharedKey = m_key;
    }

    FeedbackWin& Form() { return Forms::Instance<FeedbackWin>(); }
    // Controls are fetched by the object names that the dump in TheFormAsDesigned lists.
    static QLineEdit* Field(FeedbackWin& form, const char* name) { return form.get<QLineEdit>(name); }
    static QTextEdit* Comment(FeedbackWin& form) { return form.get<QTextEdit>("CommentField"); }
    static QComboBox* Type(FeedbackWin& form) { return form.get<QComboBox>("TypePop"); }

    // The form filled as a user fills it.
    FeedbackWin& Filled()
    {
        FeedbackWin& form = Form();
        Field(form, "nameField")->setText("Ann Lee");
        Field(form, "EmailField")->setText(" ann@example.org ");
        Field(form, "Countryfield")->setText("Canada");
        // Row 3 is "other", which the request spells "Support%5FType=Other".
        Type(form)->setCurrentIndex(3);
        // The newline and the ampersand show the escaping: they arrive as %0A and %26, and "!"
        // arrives as %21.
        Comment(form)->setPlainText("Great app!\nThanks & bye");
        return form;
    }
    // "PushButton2" is the button labelled Submit in the dump.
    void Submit(FeedbackWin& form) { form.get<QPushButton>("PushButton2")->click(); }
    // Every text and the type as the form shows them.
    static QStringList State(FeedbackWin& form)
    {
        // Taken before and after a refused or failed send to prove that the form keeps every typed
        // value, in the order name, email, country, comment, type.
        return {Field(form, "nameField")->text(), Field(form, "EmailField")->text(),
                Field(form, "Countryfield")->text(), Comment(form)->toPlainText(), Type(form)->currentText()};
    }

    // The shared key in force before SetUp.
    QString m_key;
};

TEST_F(FeedbackTest, TheFormAsDesigned)
{
    FeedbackWin& form = Form();
    // Instance shows the form as well as giving it.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "User Feedback");
    EXPECT_EQ(form.Content()->size(), QSize(618, 518));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    // Each dump line gives name, kind, position, size, visibility, enabled state, text and help.
    // The popup is listed after the buttons because it is created last, which also puts it last in
    // the tab order tested next.
    EXPECT_EQ(form.DumpText(),
              "StaticText1 Label 15,48 100x20 visible enabled text=\"Name\" help=\"\"\n"
              "nameField TextField 127,48 300x22 visible enabled text=\"\" help=\"\"\n"
              "StaticText2 Label 15,85 100x20 visible enabled text=\"Email   *required\" help=\"\"\n"
              "EmailField TextField 127,85 300x22 visible enabled text=\"\" help=\"\"\n"
              "StaticText3 Label 15,117 100x20 visible enabled text=\"Country\" help=\"\"\n"
              "Countryfield TextField 127,117 300x22 visible enabled text=\"\" help=\"\"\n"
              "StaticText6 Label 15,149 100x20 visible enabled text=\"Type\" help=\"\"\n"
              "StaticText7 Label 15,182 100x20 visible enabled text=\"Comment\" help=\"\"\n"
              "CommentField TextArea 127,182 471x279 visible enabled text=\"\" help=\"\"\n"
              "PushButton1 PushButton 20,473 69x22 visible enabled text=\"Close\" help=\"\"\n"
              "PushButton2 PushButton 529,473 69x22 visible enabled text=\"Submit\" help=\"\"\n"
              "TypePop PopupMenu 127,151 217x20 visible enabled text=\"Feature Request\" help=\"\"\n"
              "StaticText4 Label 15,6 551x30 visible enabled text=\"Please send us feedback on what you think. Please "
              "specify if this is a bug report or a feature report.\" help=\"\"");
    QStringList rows;
    for (int i = 0; i < Type(form)->count(); ++i)
        rows << Type(form)->itemText(i);
    EXPECT_EQ(rows, QStringList({"Feature Request", "Bug Report", "Comment", "other"}));
    // Neither button is the default, so Return in a text field submits nothing, as the next test
    // checks.
    EXPECT_FALSE(form.get<QPushButton>("PushButton1")->isDefault());
    EXPECT_FALSE(form.get<QPushButton>("PushButton2")->isDefault());
}

TEST_F(FeedbackTest, TabOrderFollowsCreationAndReturnAndEscapePressNothing)
{
    FeedbackWin& form = Filled();
    // Key clicks need a really active window; otherwise the focus widget could be null and Tab
    // would go nowhere.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The popup comes last although it sits above the comment, since focus follows creation order;
    // labels take no focus.
    const QStringList focusable = {"nameField",   "EmailField",  "Countryfield", "CommentField",
                                   "PushButton1", "PushButton2", "TypePop"};
    Field(form, "nameField")->setFocus();
    QStringList visited;
    // The loop runs one step more than the list holds, so the last visit shows Tab wrapping back
    // to the name field.
    for (qsizetype i = 0; i <= focusable.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, focusable + QStringList{"nameField"});
    // Tab in the comment moves on and types nothing.
    Comment(form)->setFocus();
    // The comment area treats Tab as a focus move, so its text stays exactly as filled.
    QTest::keyClick(Comment(form), Qt::Key_Tab);
    EXPECT_EQ(Comment(form)->toPlainText(), "Great app!\nThanks & bye");
    EXPECT_NE(QApplication::focusWidget(), Comment(form));

    Field(form, "Countryfield")->setFocus();
    QTest::keyClick(Field(form, "Countryfield"), Qt::Key_Return);
    QTest::keyClick(Field(form, "Countryfield"), Qt::Key_Escape);
    // Gives any send or close set off by Return or Escape time to happen before checking that none
    // did.
    QTest::qWait(50);
    EXPECT_EQ(Forms::Existing<FeedbackWin>(), &form);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(FeedbackTest, AnEmptyEmailAddressIsAskedForAndNothingIsSent)
{
    // Empty, spaces only, and tab plus space all count as a missing address, so whitespace is
    // ignored by the check.
    for (const char* email : {"", "   ", "\t "}) {
        SCOPED_TRACE(email);
        // Cleared each round so every case must show the prompt exactly once.
        messages.Clear();
        FeedbackWin& form = Filled();
        Field(form, "EmailField")->setText(email);
        const QStringList before = State(form);
        Submit(form);
        EXPECT_EQ(messages.Messages(), QStringList{"Please enter your  email address so that we can get back to you"});
        // The refusal leaves every field, the blank email included, as it was.
        EXPECT_EQ(State(form), before);
    }
    // A connection would be made asynchronously, so the test waits before counting.
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 0);

    // No "@" is needed.
    FeedbackWin& form = Form();
    // Any non-blank text passes; "ann", with no "@", is sent.
    Field(form, "EmailField")->setText("ann");
    Submit(form);
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    // Body() separates the body from the headers; the trailing "&" proves that the value ends at
    // "ann".
    EXPECT_TRUE(test::TestServer::Body(server.requests[0]).contains("User%5Femail=ann&"));
}

TEST_F(FeedbackTest, TheRequestOnTheWire)
{
    // Hold keeps the connection open without answering, so the form neither thanks nor closes
    // while the request is checked.
    server.answer = test::TestServer::Answer::Hold;
    Submit(Filled());
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    // Eleven pairs in a fixed order. Underscores in key names are escaped as %5F and spaces as
    // "+", while "@" and the key pass unchanged.
    const QByteArray body =
        "User%5Fname=Ann+Lee&User%5Femail=+ann@example.org+&User%5Fcountry=Canada&Support%5FType=Other&"
        "User%5FOS=MacOSX&User%5FQuickTime=Not+Installed&Aut=TESTKEY1234567890&App%5Fmain=IKV&"
        "App%5Fversion=1.0.2+&App%5FStore=false&User%5Fcomment=Great+app%21%0AThanks+%26+bye";
    // 262 bytes with 10 separators make 11 pairs, and the Content-length header below must carry
    // the same 262.
    EXPECT_EQ(body.size(), 262);
    EXPECT_EQ(body.count('&'), 10);
    // An HTTP/1.0 POST to /ver/feedback.php on the test server, with Host naming its port and the
    // body sent as application/x-www-form-urlencoded.
    EXPECT_EQ(server.requests[0], "POST /ver/feedback.php HTTP/1.0\r\n"
                                  "Host: 127.0.0.1:" +
                                      QByteArray::number(server.Port()) +
                                      "\r\n"
                                      "Accept: */*\r\n"
                                      "Accept-Language: en\r\n"
                                      "Content-type: application/x-www-form-urlencoded\r\n"
                                      "Content-length: 262\r\n"
                                      "\r\n" +
                                      body);
    // Closes the form that holds the first request, so Filled() builds a new one for the second
    // send.
    CloseWindows();

    // Bytes, not characters, are counted.
    FeedbackWin& form = Filled();
    // The escaped name shrinks from 7 bytes ("Ann+Lee") to 4 ("Zo" plus the two UTF-8 bytes of
    // "ë"), so the body is 262 − 3 = 259 bytes.
    Field(form, "nameField")->setText(QStringLiteral("Zoë"));
    Submit(form);
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 2; }));
    const QByteArray sent = test::TestServer::Body(server.requests[1]);
    EXPECT_EQ(sent.size(), 259);
    // The same body is 258 characters, since "ë" is one character in two bytes; Content-length
    // follows the 259 bytes.
    EXPECT_EQ(QString::fromUtf8(sent).size(), 258);
    EXPECT_TRUE(server.requests[1].contains("Content-length: 259\r\n"));
    // Non-ASCII bytes go out raw, not percent-escaped.
    EXPECT_TRUE(sent.startsWith("User%5Fname=Zo\xC3\xAB&"));
}

TEST_F(FeedbackTest, TheRequestCarriesElevenKeysWhateverIsTyped)
{
    // Each row of the type popup, plus -1 for no selection, against the word the request carries;
    // rows 3 and -1 both give "Other".
    const struct {
        int row;
        const char* type;
    } types[] = {{0, "Feature+Request"}, {1, "Bug+Report"}, {2, "Comment"}, {3, "Other"}, {-1, "Other"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.row);
        // Only the email and the row are set; the empty fields still produce their keys.
        Feedback::Message message{.email = "a@b", .typeRow = t.row};
        // Request builds the pairs without any form, and EncodeForm escapes them as they go on the
        // wire.
        const QByteArray body = HTTPSocket::EncodeForm(Feedback::Request(message, false, false, "k", "2.0.0 "));
        QStringList keys;
        // Each pair's key is the text before its "="; an empty value still leaves "key=".
        for (const QByteArray& pair : body.split('&'))
            keys << QString::fromUtf8(pair.left(pair.indexOf('=')));
        EXPECT_EQ(keys, QStringList({"User%5Fname", "User%5Femail", "User%5Fcountry", "Support%5FType", "User%5FOS",
                                     "User%5FQuickTime", "Aut", "App%5Fmain", "App%5Fversion", "App%5FStore",
                                     "User%5Fcomment"}));
        // With both flags false the system value is "MacOS", whereas the form's request in
        // TheRequestOnTheWire carries "MacOSX".
        EXPECT_TRUE(body.startsWith("User%5Fname=&User%5Femail=a@b&User%5Fcountry=&Support%5FType=" +
                                    QByteArray(t.type) + "&User%5FOS=MacOS&"));
        EXPECT_TRUE(body.endsWith("&User%5Fcomment="));
    }
    // Value reads by the unescaped key with "_". With both flags true, QuickTime reads
    // "Installed", where the form's request carried "Not Installed".
    EXPECT_TRUE(Feedback::Request({}, true, true, "k", "v").Value("User_QuickTime") == "Installed");
}

TEST_F(FeedbackTest, OnlyASuccessfulReplyThanksAndCloses)
{
    // Each way a send can end. Only the 200 reply and the 204 reply without a Content-length count
    // as received.
    const struct {
        const char* label;
        test::TestServer::Answer answer;
        QByteArray reply;
        bool refused;
        bool received;
    } cases[] = {
        {"200", test::TestServer::Answer::Reply, test::TestServer::Page("ok"), false, true},
        {"204 without length", test::TestServer::Answer::Reply, "HTTP/1.1 204 No Content\r\n\r\n", false, true},
        {"404", test::TestServer::Answer::Reply, test::TestServer::Page("missing", 404), false, false},
        {"500", test::TestServer::Answer::Reply, test::TestServer::Page("broken", 500), false, false},
        {"accept and close", test::TestServer::Answer::AcceptAndClose, {}, false, false},
        {"refused", test::TestServer::Answer::Reply, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        messages.Clear();
        // Set on the fixture's own server, so each case reuses it with its own answer.
        server.answer = c.answer;
        server.reply = c.reply;
        // The refused case points at a port nothing listens on. The other cases point back at the
        // fixture server, since an earlier case may have changed the address.
        if (c.refused)
            Online::ServerAddress = QStringLiteral("http://127.0.0.1:%1").arg(test::RefusingPort());
        else
            UseServer(server);
        FeedbackWin& form = Filled();
        const QStringList before = State(form);
        Submit(form);
        // Waits for the first message, then a little longer, so that a second message or a late
        // close would be seen.
        ASSERT_TRUE(test::WaitFor([&] { return !messages.Messages().isEmpty(); }));
        QTest::qWait(30);
        if (c.received) {
            EXPECT_EQ(messages.Messages(), QStringList{"The feedback was recieved. Thanks"});
            EXPECT_EQ(Forms::Existing<FeedbackWin>(), nullptr);
        } else {
            EXPECT_EQ(messages.Messages(), QStringList{kNotSent});
            // On failure the form stays open with everything still typed, so the user can send
            // again.
            ASSERT_EQ(Forms::Existing<FeedbackWin>(), &form);
            EXPECT_EQ(State(form), before);
        }
    }
}

TEST_F(FeedbackTest, ASecondSubmitClosesTheFirstConnection)
{
    // The first request is held unanswered, so it is still open when the second submit starts.
    server.answer = test::TestServer::Answer::Hold;
    FeedbackWin& form = Filled();
    Submit(form);
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    // A second server, reached by the second submit, answers at once.
    test::TestServer answering;
    answering.reply = test::TestServer::Page("ok");
    UseServer(answering);
    Submit(form);
    // The program closes the held connection rather than leaving it open beside the new one.
    ASSERT_TRUE(test::WaitFor([&] { return server.closedByClient == 1; }));
    ASSERT_TRUE(test::WaitFor([&] { return !messages.Messages().isEmpty(); }));
    QTest::qWait(50);
    // Exactly one thanks, from the answering server; the abandoned first request adds no failure
    // message.
    EXPECT_EQ(messages.Messages(), QStringList{"The feedback was recieved. Thanks"});
    EXPECT_EQ(answering.requests.size(), 1);
}

TEST_F(FeedbackTest, ClosingAbandonsTheRequest)
{
    // Held so the request is still open when the form is closed.
    server.answer = test::TestServer::Answer::Hold;
    FeedbackWin& form = Filled();
    Submit(form);
    ASSERT_TRUE(test::WaitFor([&] { return server.requests.size() == 1; }));
    form.get<QPushButton>("PushButton1")->click();
    // The form is gone right after the click, without waiting for the request.
    EXPECT_EQ(Forms::Existing<FeedbackWin>(), nullptr);
    ASSERT_TRUE(test::WaitFor([&] { return server.closedByClient == 1; }));
    QTest::qWait(50);
    // Once the form is gone, the abandoned request reports nothing.
    EXPECT_TRUE(messages.Messages().isEmpty());
    // The next form starts empty.
    EXPECT_EQ(State(Form()), QStringList({"", "", "", "", "Feature Request"}));
}

TEST_F(FeedbackTest, TheKeyReachesNoLogAndNoDump)
{
    QStringList logged;
    // Installing nullptr restores Qt's default handler and returns the current one, which is
    // reinstalled afterwards.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // QtMessageHandler is a plain function pointer, so the lambda may capture nothing and reaches
    // the list through this static.
    static QStringList* sink = nullptr;
    sink = &logged;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { *sink << text; });
    // Captures stderr for the whole send, so a key printed straight there is caught as well.
    testing::internal::CaptureStderr();
    FeedbackWin& form = Filled();
    Submit(form);
    // The dump is taken right after Submit, while the request is in flight.
    const QString dump = form.DumpText();
    ASSERT_TRUE(test::WaitFor([&] { return !messages.Messages().isEmpty(); }));
    const std::string err = testing::internal::GetCapturedStderr();
    qInstallMessageHandler(previous);
    // value(0) gives an empty array when no request arrived, so a missing request fails here
    // without an out-of-range index; the key's presence shows it was really in use.
    EXPECT_TRUE(test::TestServer::Body(server.requests.value(0)).contains("Aut=TESTKEY1234567890&"));
    EXPECT_FALSE(QString::fromStdString(err).contains(kKey));
    EXPECT_FALSE(logged.join('\n').contains(kKey));
    EXPECT_FALSE(dump.contains(kKey));
    EXPECT_FALSE(messages.Messages().join('\n').contains(kKey));
}

} // namespace
