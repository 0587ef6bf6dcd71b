#pragma once
// A known state for the application-shell tests: module values at their load values, a private
// data folder as XDG_DATA_HOME (so the support folder is made there), scripted dialogs, recorded
// messages, the program's file types and window hooks, and no main or progress window left over
// from an earlier test.
#include "common/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class MainWindow;

namespace test {

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);
// A real JPEG photo of the corpus copied to `path`.
void CopyPhoto(const QString& path, const QString& corpusName = QStringLiteral("Canon_40D.jpg"));
// A first run in `folder` (with `env`, whose XDG_DATA_HOME is `folder`/data) makes the support
// folder with its default setup; the exiftool in it is then replaced by the script `tool`.
void MakeSupportFolderWithTool(const QString& folder, const QProcessEnvironment& env, const QByteArray& tool);
// Runs the event loop until `done` holds or a generous limit passes; returns `done()`.
bool RunUntil(const std::function<bool()>& done);
// Drops the shared main and progress windows, so the next request builds them anew.
void CloseSharedWindows();

// The environment of the built program with no display at all, and nothing Qt would need for one;
// its support folder is made in `dataHome`.
QProcessEnvironment Headless(const QString& dataHome);
// The built program run to its end: whether it ended by itself within a generous bound (not a
// timing), its exit status (128 + the signal when one ended it), standard output and standard error.
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString errors;
};
// `before` (a program and its arguments, such as taskset) runs the program when given.
ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& env, const QStringList& before = {},
                      const QString& binary = QStringLiteral(INKVANE_BINARY));

class AppUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString DataPath() const { return m_dir.path() + "/data"; }
    QString SupportPath() const { return DataPath() + "/Inkvane"; }
    QString TempPath(const QString& name) const { return m_dir.path() + "/" + name; }

    // The support folder as a second run finds it (nothing unpacked), set as the preferences' one.
    void UseExistingSupportFolder();
    MainWindow& OpenMainWindow();

    // No "-" in its path: the command line ends a value at every "-".
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvaneXXXXXX")};
    MessageRecorder m_messages;
    DialogScript m_dialogs;

private:
    QByteArray m_savedDataHome;
};

} // namespace test
