#pragma once
// A known state for the interactive window: settings at their load values, a private support
// folder, scripted dialogs, recorded messages, no interactive window left from an earlier test,
// and photos of any size written as real JPEG files.
#include "common/TestSupport.h"
#include "interactive/InterActiveWin.h"

#include <QString>
#include <QTemporaryDir>

namespace test {

class InteractiveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The shared window, its content area sized to width x height.
    InterActiveWin& OpenAt(int width, int height);
    static void Resize(InterActiveWin& window, int width, int height);

    // A JPEG of width x height in flat colour blocks, written into the test's folder.
    FolderItemPtr WritePhoto(const QString& name, int width, int height);
    FolderItemPtr Item(const QString& name) const;
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

void CloseInteractiveWindow();

} // namespace test
