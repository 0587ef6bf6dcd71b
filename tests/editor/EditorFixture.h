#pragma once
// A known state for the editor's tests: settings at their load values, a private support folder
// with its setup folder, scripted dialogs, recorded messages, and no editor left open.
#include "common/TestSupport.h"

#include <QString>
#include <QTemporaryDir>

namespace test {

void ResetEditorModules();
void CloseEditorWindows();

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString SupportPath() const { return m_dir.path() + "/Inkvane"; }
    QString SetupFolderPath() const { return SupportPath() + "/watermark"; }
    QString SetupPath(const QString& name) const { return SetupFolderPath() + "/" + name + ".ikvss"; }

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

} // namespace test
