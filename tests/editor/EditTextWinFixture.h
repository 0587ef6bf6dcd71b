#pragma once
// A known state for the token editor and the metadata overview: module values at their load
// values, scripted dialogs, recorded messages, no window left open from an earlier test, and
// helpers that act inside a window's modal showing.
#include "common/TestSupport.h"
#include "editor/EXIFOverviewWin.h"
#include "editor/EditTextWin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>

namespace test {

// Runs `act` on the shared window of class W once it shows, from inside its modal showing, after
// the events queued by its opening (the token editor's tag list) have run. A window still open
// after `act` is closed with a failure, so a test never hangs.
template <class W> void WhenShown(std::function<void(W&)> act);

// The rows of a pop-up menu.
QStringList Rows(const QComboBox* menu);
// The metadata names of a photo in the reader's order; empty when it has none.
QStringList MetadataNames(const QString& path);

class TokenEditorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of a photo of the test data in the test's own folder.
    QString CopyPhoto(const QString& name);
    static void Click(EditTextWin& window, const char* button);

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DialogScript m_dialogs;
};

void WhenShownRaw(std::function<QWidget*()> find, std::function<void(QWidget*)> act);

template <class W> void WhenShown(std::function<void(W&)> act)
{
    WhenShownRaw([] { return static_cast<QWidget*>(Forms::Existing<W>()); },
                 [act](QWidget* window) { act(static_cast<W&>(*window)); });
}

} // namespace test
