#pragma once
// Pictures of windows for a person to look at, taken by the screenshot programs (never by CTest)
// into the folder INKVANE_SCREENSHOT_DIR names, on a real display: scripts/screenshots.sh DIR.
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

// The folder INKVANE_SCREENSHOT_DIR names, made when missing.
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
    EXPECT_EQ(QProcess::execute("import", {"-window", "root", ScreenshotFolder() + "/" + name + ".png"}), 0)
        << "ImageMagick's import did not save " << name.toStdString();
}

// A screenshot case over a window fixture, with the folder the pictures go to.
template <class Fixture> class ScreenshotFixture : public Fixture {
  protected:
    const QString m_folder = ScreenshotFolder();
};

} // namespace test
