// Pictures of the wizard's four pages, for a person to look at (scripts/screenshots.sh).
#include "WizardFixture.h"
#include "common/Screenshots.h"

#include "engine/WaterVars.h"

#include <QPushButton>
#include <QSlider>

namespace {

// Combines the wizard tests' starting state with ScreenshotFixture's setup for taking screenshots.
class WizardScreenshot : public test::ScreenshotFixture<test::WizardTest> {
  protected:
    // The window with its frame, as the screen shows it.
    static void Save(QWidget* window, const QString& name) { test::GrabWindow(window, name, 400); }
};

// Fills page 1 with two lines of text, colours, a position and a font, adds a picture, and grabs
// each page in turn. The last grab, after a resize, shows how page 4 looks in a larger window.
TEST_F(WizardScreenshot, FourPages)
{
    WaterVars::W1Text = "© Jane Doe Photography";
    WaterVars::W2Text = "www.example.org";
    WaterVars::W1Color = 0xFFFFFF;
    WaterVars::W2Color = 0xFFFF00;
    WaterVars::W2Position = 8;
    WaterVars::W1FontName = "Liberation Serif";
    BasicModeWindow& window = Open();
    window.move(40, 40);
    // The scripted answer is the file that the picture button's dialog returns, so a 300x120
    // picture shows on page 1.
    m_dialogs->fileAnswers.push_back(WritePicture("logo.png", 300, 120, qRgb(30, 90, 200)));
    Press(window, "SelectImageButton");
    Save(&window, "wizard-page1");
    Press(window, "NextButton");
    // Set on page 2 before the grab, so the picture level shows a value other than 0.
    window.get<QSlider>("ImgTranSlider")->setValue(60);
    Save(&window, "wizard-page2");
    Press(window, "NextButton");
    Save(&window, "wizard-page3");
    Press(window, "NextButton");
    Save(&window, "wizard-page4");
    window.resize(window.width() + 200, window.height() + 120);
    Save(&window, "wizard-page4-larger");
}

} // namespace
