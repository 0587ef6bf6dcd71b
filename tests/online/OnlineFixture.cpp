/*
 * Sets up and undoes the shared state of the online tests. SetUp creates the support folder inside
 * the temporary directory and points the program's globals at it and at the fixture's server.
 * TearDown first closes any open prompt, update window or feedback form, then resets those
 * globals. CloseWindows also flushes deferred deletions, so closed windows are gone before the
 * next step.
 */
#include "OnlineFixture.h"

#include "engine/AppValues.h"
#include "online/CheckUpdateWin.h"
#include "online/FeedbackWin.h"
#include "online/OnlineServer.h"
#include "online/UpdateProjectWin.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>

void OnlineTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir().mkpath(SupportPath()));
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
    App::CurrentVersionTVK = QStringLiteral("3.2.1 ");
    App::XAvailable = true;
    UseServer(server);
    // Capturing this works because TearDown sets Opener back to nullptr before the fixture is
    // destroyed.
    UpdateProjectWin::Opener = [this](const QUrl& url) { opened << url; };
}

void OnlineTest::TearDown()
{
    // Windows close while the globals still hold the test's values.
    CloseWindows();
    UpdateProjectWin::Opener = nullptr;
    Online::ServerAddress = QStringLiteral("http://127.0.0.1:9"); // nothing of a later test reaches out
    App::CurrentVersionTVK.clear();
    Prefs::appStoreFolder = nullptr;
}

void OnlineTest::UseServer(const test::TestServer& server)
{
    Online::ServerAddress = server.Address();
}

void OnlineTest::CloseWindows()
{
    if (auto* prompt = Forms::Existing<CheckUpdateWin>())
        prompt->close();
    if (auto* updates = Forms::Existing<UpdateProjectWin>())
        updates->close();
    if (auto* feedback = Forms::Existing<FeedbackWin>())
        feedback->close();
    // Closing may only queue a deletion; flushing it here lets Existing report no window
    // afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
