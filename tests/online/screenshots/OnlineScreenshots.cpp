// Pictures of the online windows, for a person to look at (scripts/screenshots.sh).
#include "OnlineFixture.h"
#include "common/Screenshots.h"

#include "online/CheckUpdateWin.h"
#include "online/FeedbackWin.h"
#include "online/UpdateProjectWin.h"
#include "platform/forms/FormWidgets.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {

// Each test reaches the fixture's server and messages members, and saves its window through Save,
// so every picture is taken the same way.
class Screenshot : public test::ScreenshotFixture<OnlineTest> {
  protected:
    // The window shown and brought to the front, with its frame as the screen shows it.
    static void Save(QWidget* window, const QString& name)
    {
        // The window is shown and then activated before the grab, so the saved picture has it on
        // screen and in front rather than hidden or behind another window.
        window->show();
        window->activateWindow();
        test::GrabWindow(window, name, 400);
    }
};

TEST_F(Screenshot, UpdatePrompt)
{
    Save(&Forms::Instance<CheckUpdateWin>(), "update-prompt");
}

TEST_F(Screenshot, UpdateWindowPages)
{
    // The reply fills both the release fields and the beta fields, so the release page and the
    // beta page each have text to show.
    server.reply = test::TestServer::Page(
        "<version>3.3.0</version><changes>Faster export of large folders.\nNew frame styles.</changes>"
        "<OSX>https://example.org/d</OSX><URL>https://example.org/</URL>"
        "<beta version>3.4.0 beta 2</beta version><beta changes>Try the new tiling.</beta changes>");
    UpdateProjectWin& window = Forms::Instance<UpdateProjectWin>();
    Save(&window, "update-window-fresh");
    // Push starts the request; the wait holds the second picture back until the fixture has
    // recorded a message, so the window has reacted to the reply by then.
    window.Push();
    ASSERT_TRUE(test::WaitFor([&] { return !messages.Messages().isEmpty(); }));
    Save(&window, "update-window-release");
    // Index 1 of the tab panel is the page the picture is saved as "update-window-beta".
    window.get<Forms::TabPanel>("TabPanel1")->SetValue(1);
    Save(&window, "update-window-beta");
}

TEST_F(Screenshot, FeedbackForm)
{
    FeedbackWin& form = Forms::Instance<FeedbackWin>();
    form.get<QLineEdit>("nameField")->setText("Ann Lee");
    form.get<QLineEdit>("EmailField")->setText("ann@example.org");
    form.get<QLineEdit>("Countryfield")->setText("Canada");
    // The type is set before the comment text is entered, so the picture shows the form with every
    // field filled.
    form.SetType(1);
    form.get<QTextEdit>("CommentField")->setPlainText("The preview stays blank for TIFF files.\nSteps: open a TIFF.");
    Save(&form, "feedback-form");
}

} // namespace
