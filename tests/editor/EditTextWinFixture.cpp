/*
 * Implements the shared helpers of the token-editor tests. One helper acts on a window from inside
 * its modal showing and closes it with a failure if it is left open. Two others read a combo box's
 * rows and a photo's metadata names. SetUp resets the water, frame and preference modules to their
 * load values and clears the interactive-picture hook. TearDown closes any token editor or
 * metadata overview still open, flushes pending deletions so the next test starts without them,
 * and resets the hook and modules again.
 */
#include "EditTextWinFixture.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"
#include "metadata/IPTCpicture.h"
#include "platform/forms/Forms.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace test {

// Must be called before the call that shows the window modally: the timers only fire once that
// blocking call runs its own event loop, and `find` is consulted only then.
void WhenShownRaw(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
{
    // Two turns of the event loop: the first runs once the window is showing, the second after
    // what its opening queued.
    QTimer::singleShot(0, [find, act] {
        QTimer::singleShot(0, [find, act] {
            QWidget* window = find();
            if (!window) {
                ADD_FAILURE() << "the window is not open";
                return;
            }
            act(window);
            // `find` is called again because `act` may have closed and deleted the window; only
            // one that is still visible counts as left open, and closing it lets the modal showing
            // return.
            if (QWidget* still = find(); still && still->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                still->close();
            }
        });
    });
}

QStringList Rows(const QComboBox* menu)
{
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i)
        rows << menu->itemText(i);
    return rows;
}

QStringList MetadataNames(const QString& path)
{
    IPTCpicture reader;
    reader.ProcessHeader(FolderItem::Make(path));
    // A reader that ends up with no imgEXIF gives an empty list instead of being dereferenced.
    return reader.imgEXIF ? reader.imgEXIF->Keys() : QStringList();
}

void TokenEditorTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
    EditTextWin::InteractivePictureFile = nullptr;
}

void TokenEditorTest::TearDown()
{
    for (QWidget* window : {static_cast<QWidget*>(Forms::Existing<EditTextWin>()),
                            static_cast<QWidget*>(Forms::Existing<EXIFOverviewWin>())}) {
        if (window)
            window->close();
    }
    // Any deletions posted by the closes above are carried out now, so Forms::Existing finds
    // nothing from this test when the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EditTextWin::InteractivePictureFile = nullptr;
    WaterVars::ResetToLoadValues();
    Prefs::ResetToLoadValues();
}

QString TokenEditorTest::CopyPhoto(const QString& name)
{
    const QString copy = m_dir.filePath(name);
    EXPECT_TRUE(QFile::copy(CorpusPath(name), copy)) << name.toStdString();
    return copy;
}

void TokenEditorTest::Click(EditTextWin& window, const char* button)
{
    window.get<QPushButton>(button)->click();
}

} // namespace test
