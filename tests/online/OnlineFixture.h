#pragma once
// A known state for the update prompt, the update window and the feedback form: a private support
// folder, the web server address pointed at a server of the test's own on 127.0.0.1, the running
// version 3.2.1, addresses handed to the desktop recorded instead of opened, scripted dialogs,
// recorded messages, and no window left open from an earlier test.
#include "common/TestServer.h"
#include "common/TestSupport.h"
#include "platform/forms/Forms.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

class OnlineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString SupportPath() const { return m_dir.path() + "/Inkvane"; }
    QString FlagPath() const { return SupportPath() + "/AutoUpdate"; }
    // Points the program at `server`.
    static void UseServer(const test::TestServer& server);
    static void CloseWindows();

    template <class W> static W* Open() { return Forms::Existing<W>(); }

    QTemporaryDir m_dir;
    test::TestServer server;
    test::MessageRecorder messages;
    test::DialogScript dialogs;
    QList<QUrl> opened;
};
