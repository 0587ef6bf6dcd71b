#pragma once
// A known state for the setup and options windows: module values at their load values, a private
// support folder with its setup folder, scripted dialogs, recorded messages, and no window left
// open from an earlier test.
#include "common/TestSupport.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <QTemporaryDir>

namespace test
{

void ResetModules();

// Closes the shared window of a class if one is open and lets Qt delete it.
template <class W> void CloseShared()
{
    if (W* window = Forms::Existing<W>())
        window->close();
}
void DeleteClosedWindows();

class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    QString SupportPath() const { return m_dir.path() + "/Inkvane"; }
    QString SetupFolderPath() const { return SupportPath() + "/watermark"; }
    QString SetupPath(const QString& name) const { return SetupFolderPath() + "/" + name + ".ikvss"; }
    // A setup file holding `text` as its first line's text.
    void WriteSetup(const QString& name, const QString& text);

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

} // namespace test
