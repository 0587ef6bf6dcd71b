#pragma once
// Shared helpers for the tests: temp folders, fixtures, picture comparison, a message recorder and
// a scripted dialog service.
#include "platform/files/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/Picture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

namespace test {

// The folder of real camera photos.
QString CorpusPath(const QString& relative = {});

// Records every MsgBox text while alive; restores the previous sink afterwards.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList Messages() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    QStringList m_messages;
    MessageSink m_previous;
};

// A dialog service that answers from queues and records every question. An unanswered question is
// answered as cancelled and recorded, so a test never blocks.
class ScriptedDialogs : public Dialogs::Service {
public:
    std::deque<int> askAnswers;                  // button indexes
    std::deque<QString> fileAnswers;             // OpenFile / SaveFile / SelectFolder answers
    std::deque<QStringList> filesAnswers;        // OpenFiles answers
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<QString>> textAnswers;

    std::vector<Dialogs::Question> questions;    // every Ask, in order
    std::vector<Dialogs::FileRequest> fileRequests;
    std::vector<QColor> colorStarts;             // the colour each chooser opened on
    QStringList log;                             // "Ask: text", "SaveFile: title", ...

    int Ask(const Dialogs::Question& q) override;
    QString OpenFile(const Dialogs::FileRequest& r) override;
    QStringList OpenFiles(const Dialogs::FileRequest& r) override;
    QString SaveFile(const Dialogs::FileRequest& r) override;
    QString SelectFolder(const Dialogs::FileRequest& r) override;
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& prompt, QObject* parent) override;
    std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& initial,
                                   QObject* parent) override;
};

// Installs a ScriptedDialogs for the scope of a test and restores the previous service afterwards.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    ScriptedDialogs& operator*() { return *m_dialogs; }
    ScriptedDialogs* operator->() { return m_dialogs.get(); }

private:
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<Dialogs::Service> m_previous;
};

// A test that starts and ends with the watermark and frame settings at their load values, and
// records every message shown meanwhile.
class LoadValuesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    MessageRecorder messages;
};

// A picture filled with one colour.
PicturePtr SolidPicture(int width, int height, QRgb color);

// The pixel at (x, y) as 0xRRGGBB.
uint32_t PixelAt(const Picture& picture, int x, int y);
uint32_t PixelAt(const QImage& image, int x, int y);

// Compares two images: size first, then the largest channel difference against a tolerance.
// Gives a failure naming the first pixel that differs by more.
::testing::AssertionResult ImagesMatch(const QImage& expected, const QImage& actual, int tolerance = 0);

// The bounding box of pixels for which `pred` holds; an invalid QRect when none does.
QRect BoundingBox(const QImage& image, const std::function<bool(QRgb)>& pred);

// For a case that needs a user whom file permissions hold back (root reads and writes every
// file): runs the current test again, in a copy of this test program, as the ordinary user
// "nobody" (setpriv), and fails unless it passed there. Call it where geteuid() is 0, then return.
void RunAsOrdinaryUser();

} // namespace test
