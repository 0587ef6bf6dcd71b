/*
 * Supplies the shared fixture for the interactive window tests. SetUp closes any window an earlier
 * test left behind, returns WaterVars, FrameVars and Prefs to their load values, and points
 * Prefs::appStoreFolder at an Inkvane folder inside the test's temporary directory, creating its
 * watermark subfolder. TearDown closes the window and resets the settings again. OpenAt obtains
 * the shared window and sizes it through Resize, and WritePhoto saves a real JPEG into the same
 * temporary folder.
 */
#include "InteractiveFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace test {

namespace {

void ResetModules()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
}

} // namespace

void CloseInteractiveWindow()
{
    if (InterActiveWin* window = Forms::Existing<InterActiveWin>())
        window->close();
    // Any deletion the close posted is carried out now, before the next test asks for a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void InteractiveTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    CloseInteractiveWindow();
    ResetModules();
    ASSERT_TRUE(QDir().mkpath(Path("Inkvane/watermark")));
    Prefs::appStoreFolder = FolderItem::Make(Path("Inkvane"));
}

void InteractiveTest::TearDown()
{
    CloseInteractiveWindow();
    ResetModules();
}

void InteractiveTest::Resize(InterActiveWin& window, int width, int height)
{
    // Leaves the maximised state that opening applies, so the resize below can take effect.
    window.showNormal();
    window.resize(width, height);
    // Delivers the pending resize before the content size is compared.
    QCoreApplication::processEvents();
    ASSERT_EQ(window.Content()->size(), QSize(width, height));
}

InterActiveWin& InteractiveTest::OpenAt(int width, int height)
{
    InterActiveWin& window = Forms::Instance<InterActiveWin>();
    Resize(window, width, height);
    return window;
}

FolderItemPtr InteractiveTest::WritePhoto(const QString& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 160, 60));
    painter.end();
    EXPECT_TRUE(image.save(Path(name), "JPEG", 90)) << name.toStdString();
    return Item(name);
}

FolderItemPtr InteractiveTest::Item(const QString& name) const
{
    return FolderItem::Make(Path(name));
}

} // namespace test
