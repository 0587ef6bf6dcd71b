#pragma once
// Pictures of windows for a person to look at, taken only when INKVANE_SCREENSHOT_DIR names a
// folder and a real display is there, e.g. (one command line):
//   INKVANE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       sh -c 'openbox & sleep 1; ./test_<folder> --gtest_filter="*Screenshot*"'
// Header only: it needs Qt Widgets, which only the window tests link.
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace test {

// The folder INKVANE_SCREENSHOT_DIR names, made when missing; empty when the variable is not set.
inline QString ScreenshotFolder()
{
    const QString folder = qEnvironmentVariable("INKVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// After waiting `settleMs` for the window to paint, saves the window with its frame as the screen
// shows it, as <folder>/<name>.png.
inline void GrabWindow(QWidget* window, const QString& name, int settleMs)
{
    QTest::qWait(settleMs);
    const QRect frame = window->frameGeometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(shot.save(ScreenshotFolder() + "/" + name + ".png"));
}

// After waiting `settleMs`, saves the whole screen as <folder>/<name>.png (ImageMagick's import),
// so that windows over others show too.
inline void GrabScreen(const QString& name, int settleMs)
{
    QTest::qWait(settleMs);
    QProcess::execute("import", {"-window", "root", ScreenshotFolder() + "/" + name + ".png"});
}

// A screenshot test over a window fixture: skipped, the fixture neither set up nor torn down,
// when INKVANE_SCREENSHOT_DIR is not set.
template <class Fixture> class ScreenshotFixture : public Fixture {
  protected:
    void SetUp() override
    {
        m_folder = ScreenshotFolder();
        if (m_folder.isEmpty())
            GTEST_SKIP() << "INKVANE_SCREENSHOT_DIR is not set";
        Fixture::SetUp();
    }
    void TearDown() override
    {
        if (!m_folder.isEmpty())
            Fixture::TearDown();
    }

    QString m_folder;
};

} // namespace test
