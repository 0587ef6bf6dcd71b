// Interactive runs through the wiring start-up installs: every starter reaches the real
// interactive window, a folder run waits for one modal window per photo, a drop does not wait.
#include "AppUiFixture.h"

#include "app/AppEvents.h"
#include "app/MainWindow.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "batch/SelectWindow.h"
#include "batch/iphotowin.h"
#include "engine/WaterVars.h"
#include "interactive/InterActiveWin.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// What one interactive window showed before it was closed.
struct Shown {
    QString source;
    QString destination; // empty: marking asks for one
    bool modal = false;
    bool preview = false;
    bool fresh = false; // a window no earlier record saw
};

class InteractiveRunTest : public test::AppUiTest {
  protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        UseExistingSupportFolder();
        WaterVars::W1Text = "Proof";
        Prefs::PreviewAfterCreation = false;
        OpenMainWindow().InteractiveBox()->setChecked(true);
    }
    void TearDown() override
    {
        if (InterActiveWin* window = Forms::Existing<InterActiveWin>())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppUiTest::TearDown();
    }
    FolderItemPtr Item(const QString& name) { return FolderItem::Make(TempPath(name)); }

    // Closes every interactive window that waits modally with its photo loaded, as a user who
    // looked at it and went on, recording what it showed.
    void CloseModalWindowsAsTheyShow()
    {
        auto* timer = new QTimer(&m_guard);
        QObject::connect(timer, &QTimer::timeout, [this] {
            InterActiveWin* window = Forms::Existing<InterActiveWin>();
            // Modal from its first show; waited for once its photo is loaded.
            if (!window || !window->isVisible() || window->windowModality() != Qt::ApplicationModal ||
                !window->WindowNotOpening)
                return;
            m_shown.push_back(Record(*window));
            window->close();
        });
        timer->start(5);
    }
    static Shown Record(InterActiveWin& window)
    {
        const char* const seen = "inkvaneTestSeen";
        Shown shown{window.FilePath ? window.FilePath->AbsolutePath() : QString(),
                    window.fExportFile ? window.fExportFile->AbsolutePath() : QString(),
                    window.windowModality() == Qt::ApplicationModal, bool(window.InterActivePic2),
                    !window.property(seen).toBool()};
        window.setProperty(seen, true);
        return shown;
    }

    QObject m_guard;
    std::vector<Shown> m_shown;
};

TEST_F(InteractiveRunTest, AFolderRunShowsOneModalWindowPerPhotoAndGoesOnWhenItCloses)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    test::CopyPhoto(TempPath("in/b.jpg"), "Nikon_D70.jpg");
    test::WriteFile(TempPath("in/notes.txt"), "not a picture");
    ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    CloseModalWindowsAsTheyShow();

    WaterVars::Markfld(Item("in"), Item("out"));

    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[0].source, TempPath("in/a.jpg"));
    EXPECT_EQ(m_shown[1].source, TempPath("in/b.jpg"));
    for (const Shown& shown : m_shown) {
        EXPECT_TRUE(shown.modal);
        EXPECT_TRUE(shown.preview);
        // The file WaterMark writes: in the output folder, named as a plain run names it.
        EXPECT_EQ(QFileInfo(shown.destination).absolutePath(), TempPath("out"));
    }
    EXPECT_NE(m_shown[0].destination, m_shown[1].destination);
    // A fresh window for each photo.
    EXPECT_TRUE(m_shown[0].fresh);
    EXPECT_TRUE(m_shown[1].fresh);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(InteractiveRunTest, ADropAndAnOpenedDocumentShowTheWindowWithoutWaiting)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    test::CopyPhoto(TempPath("in/b.jpg"), "Nikon_D70.jpg");
    App::ProcessDrop(Item("in/a.jpg"));
    InterActiveWin* window = Forms::Existing<InterActiveWin>();
    ASSERT_NE(window, nullptr);
    Shown shown = Record(*window);
    EXPECT_EQ(shown.source, TempPath("in/a.jpg"));
    EXPECT_EQ(shown.destination, "");
    EXPECT_FALSE(shown.modal);
    EXPECT_TRUE(shown.preview);
    EXPECT_TRUE(window->isVisible());

    // The open window takes the next photo.
    App::Event_OpenDocument(Item("in/b.jpg"));
    EXPECT_EQ(Forms::Existing<InterActiveWin>(), window);
    EXPECT_EQ(window->FilePath->AbsolutePath(), TempPath("in/b.jpg"));
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(InteractiveRunTest, TheSourceChooserHandsItsPhotoToTheWindow)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    m_dialogs->fileAnswers = {TempPath("in/a.jpg")};
    Forms::Instance<SelectWindow>().get<QPushButton>("ImageButton")->click();
    InterActiveWin* window = Forms::Existing<InterActiveWin>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FilePath->AbsolutePath(), TempPath("in/a.jpg"));
    EXPECT_EQ(window->fExportFile, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->windowModality(), Qt::ApplicationModal);
}

TEST_F(InteractiveRunTest, TheImportWindowWaitsForTheWindowOfEachTickedPhoto)
{
    // A photo library of this test's own.
    const QString config = TempPath("config");
    test::WriteFile(config + "/user-dirs.dirs", ("XDG_PICTURES_DIR=\"" + TempPath("Pictures") + "\"\n").toUtf8());
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    ASSERT_EQ(PhotoLibraryLocation()->AbsolutePath(), TempPath("Pictures/iPhoto Library"));
    test::CopyPhoto(TempPath("Pictures/iPhoto Library/one.jpg"));
    test::CopyPhoto(TempPath("Pictures/iPhoto Library/two.jpg"), "Nikon_D70.jpg");

    CloseModalWindowsAsTheyShow();
    iphotowin& import = Forms::Instance<iphotowin>();
    import.get<QToolButton>("BevelCheckAll")->click();
    import.get<QPushButton>("AddButton")->click();
    qputenv("XDG_CONFIG_HOME", savedConfig);

    ASSERT_EQ(m_shown.size(), 2u);
    QStringList sources;
    for (const Shown& shown : m_shown) {
        sources << QFileInfo(shown.source).fileName();
        EXPECT_TRUE(shown.modal);
        EXPECT_EQ(shown.destination, "");
    }
    sources.sort();
    EXPECT_EQ(sources, QStringList({"one.jpg", "two.jpg"}));
}

} // namespace
