#pragma once
// A known state for the Simple Setup wizard: the start-up values of the settings, the default
// setup current, a private support folder with its setup folder, scripted dialogs, recorded
// messages, and no wizard or save window left from an earlier test.
#include "common/TestSupport.h"
#include "wizard/BasicModeWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>

namespace test {

class WizardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The wizard as the "Easy Setup" button opens it.
    BasicModeWindow& Open();
    // The open wizard, or nothing.
    static BasicModeWindow* Current();

    QString SupportPath() const { return m_dir.path() + "/Inkvane"; }
    QString SetupFolderPath() const { return SupportPath() + "/watermark"; }
    QString SetupPath(const QString& fileName) const { return SetupFolderPath() + "/" + fileName; }
    // A picture file of that size written into the temporary folder; its path.
    QString WritePicture(const QString& name, int width, int height, QRgb color = qRgb(20, 40, 200));
    // A file no picture reader decodes; its path.
    QString WriteNonPicture(const QString& name);
    // The names in the setup folder.
    QStringList SetupFiles() const;

    static void Press(BasicModeWindow& window, const char* button);
    static void Choose(QComboBox* list, int row);
    static void LoseFocus(QWidget* widget);
    // Closes windows Qt deletes later and lets it delete them.
    static void DeleteClosedWindows();

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

} // namespace test
