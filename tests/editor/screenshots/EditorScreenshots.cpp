// Pictures of the editor and its small windows for a person to look at: the filled editor on each
// of its tabs, the token editor, the metadata overview and the month calendar.
#include "EditTextWinFixture.h"
#include "EditorFixture.h"
#include "common/Screenshots.h"

#include "editor/CalendarPopWin.h"
#include "editor/watermark.h"
#include "engine/WaterVars.h"
#include "metadata/IPTCpicture.h"
#include "platform/forms/FormWidgets.h"
#include "settings/Prefs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The window raised and made active, then saved with its frame as the screen shows it.
void Save(QWidget* window, const QString& name)
{
    window->raise();
    window->activateWindow();
    test::GrabWindow(window, name, 800);
}

using EditorScreenshots = test::EditorTest;

TEST_F(EditorScreenshots, FilledEditorOnEveryTab)
{
    // The globals are set before the editor is first fetched, so its load fills the fields from
    // them.
    WaterVars::W1Text = "\u00A9 Inkvane 2026";
    WaterVars::W1Size = 24;
    WaterVars::W1SizeList = 11;
    WaterVars::W1Color = 0xFFFFFF;
    WaterVars::W1Position = 4;
    WaterVars::W2Text = "Second line";
    WaterVars::W2Size = 14;
    WaterVars::W2SizeList = 6;
    WaterVars::W2Position = 8;
    WaterVars::W2Color = 0xFFFF00;
    auto& editor = Forms::Instance<watermark>();
    editor.move(40, 40);
    test::GrabScreen("editor", 600);
    auto* tabs = editor.get<Forms::TabPanel>("TabPanel1");
    // One screen picture is taken per tab, numbered from 1 in the file name.
    for (int page = 0; page < tabs->Count(); ++page) {
        tabs->SetValue(page);
        test::GrabScreen(QStringLiteral("editor-tab%1").arg(page + 1), 400);
    }
    // The editor is grabbed again at a larger size on the first tab to show how its layout
    // stretches.
    editor.resize(1000, 700);
    tabs->SetValue(0);
    test::GrabScreen("editor-1000x700", 600);
}

class TokenEditorScreenshots : public test::TokenEditorTest {
  protected:
    // Parses the photo's header and copies out its EXIF dictionary. It returns an empty dictionary
    // when the header has none.
    static Dictionary Read(const QString& path)
    {
        IPTCpicture reader;
        reader.ProcessHeader(FolderItem::Make(path));
        return reader.imgEXIF ? *reader.imgEXIF : Dictionary();
    }
};

TEST_F(TokenEditorScreenshots, TokenEditor)
{
    Prefs::defaultImagePath = CopyPhoto("Canon_40D.jpg");
    QWidget caller;
    caller.resize(700, 300);
    caller.show();
    // The callback is registered before EditLine is called, so it acts on the window once it
    // shows. It inserts the Model tag at cursor 10, takes pictures with the tag list closed and
    // open, and then clicks PushButton2.
    test::WhenShown<EditTextWin>([](EditTextWin& window) {
        auto* field = window.get<QLineEdit>("EditField1");
        field->setCursorPosition(10);
        window.get<QComboBox>("exifpop")->setCurrentIndex(window.get<QComboBox>("exifpop")->findText("Model"));
        window.get<QPushButton>("EXIFinsertButton")->click();
        Save(&window, "token-editor");
        window.get<QComboBox>("exifpop")->showPopup();
        Save(&window, "token-editor-tags");
        window.get<QComboBox>("exifpop")->hidePopup();
        Click(window, "PushButton2");
    });
    EditTextWin::EditLine("© 2026 by <!--ZippetFileName-->", &caller);
}

TEST_F(TokenEditorScreenshots, MetadataOverview)
{
    const Dictionary metadata = Read(CopyPhoto("Canon_40D.jpg"));
    // The window is saved at its opening size and again 200 by 150 larger, then closed through
    // PushButton1.
    test::WhenShown<EXIFOverviewWin>([](EXIFOverviewWin& window) {
        Save(&window, "metadata-overview");
        window.resize(window.width() + 200, window.height() + 150);
        Save(&window, "metadata-overview-enlarged");
        window.get<QPushButton>("PushButton1")->click();
    });
    EXIFOverviewWin::ShowMetadata(metadata);
}

class CalendarScreenshots : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fixed clock makes the calendar open on the same month on every run.
        CalendarPopWin::Clock = [] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); };
    }
    void TearDown() override
    {
        // The clock is reset and deferred deletions are flushed, so no calendar window or fake
        // time carries into the next test.
        CalendarPopWin::Clock = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    test::MessageRecorder m_messages;
};

TEST_F(CalendarScreenshots, MonthCalendar)
{
    QWidget window;
    window.resize(400, 300);
    auto* button = new QPushButton("Calendar", &window);
    button->setGeometry(20, 20, 90, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool shown = false;
    // The zero-delay timer is queued before PickDateText, so it fires from the event loop while
    // the calendar is up. It looks among the top-level windows for the visible calendar.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* calendar = dynamic_cast<CalendarPopWin*>(top); calendar && calendar->isVisible()) {
                shown = true;
                Save(calendar, "calendar-march");
                // Two clicks on NextButton move the view on two months before the second picture.
                // PushButton3 then ends the calendar.
                calendar->get<QPushButton>("NextButton")->click();
                calendar->get<QPushButton>("NextButton")->click();
                Save(calendar, "calendar-six-weeks");
                calendar->get<QPushButton>("PushButton3")->click();
            }
        }
    });
    CalendarPopWin::PickDateText(button);
    // The test fails if the timer never found a visible calendar.
    EXPECT_TRUE(shown);
}

} // namespace
