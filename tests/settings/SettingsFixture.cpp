/*
 * Shared helpers for the settings tests. ResetSettings puts every WaterVars, FrameVars and Prefs
 * value back to its load value, clears the current setup, allows X, and removes the title hook.
 * SetUp runs it, then makes a private support folder in the temporary folder and points
 * Prefs::appStoreFolder at it. TearDown runs it again so that no test leaves state for the next.
 * ReadBytes, WriteBytes and WritePng fail the running test with the path in the message, and
 * Fixture reads from the folder named by INKVANE_SETTINGS_FIXTURES.
 */
#include "SettingsFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/AppSettings.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace test {

void ResetSettings()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    App::WMName.clear();
    App::WMfilePath.clear();
    App::XAvailable = true;
    App::SetMainWindowTitle = nullptr;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // Only an expectation: a file that will not open is reported, and the test goes on with what
    // readAll returns.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failing ASSERT here only returns from this helper. The calling test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void WritePng(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed colour gives the same picture each time; only the size matters to the tests.
    image.fill(QColor(10, 200, 30));
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

QByteArray Fixture(const QString& name)
{
    return ReadBytes(QStringLiteral(INKVANE_SETTINGS_FIXTURES) + "/" + name);
}

void SettingsTest::SetUp()
{
    // Stops the test when no temporary folder could be made, since every path below depends on it.
    ASSERT_TRUE(m_dir.isValid());
    ResetSettings();
    ASSERT_TRUE(QDir().mkpath(SupportPath()));
    Prefs::appStoreFolder = FolderItem::Make(SupportPath());
}

void SettingsTest::TearDown()
{
    ResetSettings();
}

} // namespace test
