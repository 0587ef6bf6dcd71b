// Test entry: a private home folder (no test touches the user's files), a headless application
// object (fonts and painting need one), then every test.
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#ifdef INKVANE_TEST_UI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    }
    ::testing::InitGoogleTest(&argc, argv);
    TestApp app(argc, argv);
#ifdef INKVANE_SCREENSHOTS
    // The pictures need a folder to go to and a display that shows the windows.
    if (qEnvironmentVariableIsEmpty("INKVANE_SCREENSHOT_DIR") || TestApp::platformName() == "offscreen") {
        std::fprintf(stderr, "Takes pictures of windows on a real display into INKVANE_SCREENSHOT_DIR: "
                             "run it through scripts/screenshots.sh DIR\n");
        return 2;
    }
#endif
    return RUN_ALL_TESTS();
}
