/*
 * Helpers shared by many tests: corpus paths, pixel checks and fixtures that swap a global hook
 * for the life of an object. MessageRecorder and DialogScript each install their own message sink
 * or dialogs and put back what was installed before when they are destroyed. ScriptedDialogs
 * answers every dialog call from queues a test fills in advance, and logs each call.
 * RunAsOrdinaryUser reruns the current test in a child process as user nobody.
 */
#include "TestSupport.h"

#include "engine/FrameVars.h"
#include "engine/WaterVars.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace test {

QString CorpusPath(const QString& relative)
{
    const QString base = QDir::cleanPath(QStringLiteral(INKVANE_CORPUS_DIR));
    // An empty `relative` gives the cleaned corpus folder itself.
    return relative.isEmpty() ? base : base + "/" + relative;
}

MessageRecorder::MessageRecorder()
{
    // Each message is appended under m_mutex, the lock Messages and Clear also take.
    m_previous = SetMessageSink([this](const QString& text) {
        std::lock_guard lock(m_mutex);
        m_messages << text;
    });
}

// Restores the sink found at construction, so nested recorders must be destroyed in reverse order.
MessageRecorder::~MessageRecorder() { SetMessageSink(std::move(m_previous)); }

QStringList MessageRecorder::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

void MessageRecorder::Clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

int ScriptedDialogs::Ask(const Dialogs::Question& q)
{
    questions.push_back(q);
    log << "Ask: " + q.text;
    // With no answer queued, the question is answered as if cancelled.
    if (askAnswers.empty())
        return q.cancelButton;
    const int a = askAnswers.front();
    askAnswers.pop_front();
    return a;
}

namespace {
// OpenFile, SaveFile and SelectFolder all draw from the one fileAnswers queue, in call order. Once
// it is empty they get an empty string.
QString NextFile(std::deque<QString>& answers)
{
    if (answers.empty())
        return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}
} // namespace

QString ScriptedDialogs::OpenFile(const Dialogs::FileRequest& r)
{
    fileRequests.push_back(r);
    log << "OpenFile: " + r.title;
    return NextFile(fileAnswers);
}

QStringList ScriptedDialogs::OpenFiles(const Dialogs::FileRequest& r)
{
    fileRequests.push_back(r);
    log << "OpenFiles: " + r.title;
    if (filesAnswers.empty())
        return {};
    QStringList a = filesAnswers.front();
    filesAnswers.pop_front();
    return a;
}

QString ScriptedDialogs::SaveFile(const Dialogs::FileRequest& r)
{
    fileRequests.push_back(r);
    log << "SaveFile: " + r.title;
    return NextFile(fileAnswers);
}

QString ScriptedDialogs::SelectFolder(const Dialogs::FileRequest& r)
{
    fileRequests.push_back(r);
    log << "SelectFolder: " + r.title;
    return NextFile(fileAnswers);
}

std::optional<QColor> ScriptedDialogs::ChooseColor(const QColor& initial, const QString& prompt, QObject*)
{
    colorStarts.push_back(initial);
    log << "ChooseColor: " + prompt;
    if (colorAnswers.empty())
        return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::AskText(const QString& title, const QString&, const QString&, QObject*)
{
    log << "AskText: " + title;
    if (textAnswers.empty())
        return std::nullopt;
    // An entry may be nullopt to script a cancel. For example, queuing {"a", nullopt} makes the
    // first call return "a" and the second nullopt, and later calls return nullopt because the
    // queue is empty.
    const bool answered = textAnswers.front().has_value();
    const QString text = textAnswers.front().value_or(QString());
    textAnswers.pop_front();
    if (!answered)
        return std::nullopt;
    return text;
}

DialogScript::DialogScript() : m_dialogs(std::make_shared<ScriptedDialogs>())
{
    // Install returns the dialogs it replaced, and the destructor puts those back.
    m_previous = Dialogs::Install(m_dialogs);
}

DialogScript::~DialogScript() { Dialogs::Install(m_previous); }

void LoadValuesTest::SetUp()
{
    // Resetting both before and after each test keeps one test's changed values out of the next.
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
}

void LoadValuesTest::TearDown()
{
    WaterVars::ResetToLoadValues();
    FrameVars::ResetToLoadValues();
}

PicturePtr SolidPicture(int width, int height, QRgb color)
{
    auto p = Picture::Make(width, height);
    p->Image().fill(QColor::fromRgb(color));
    return p;
}

// Masks off alpha, so only RGB is compared; for example, 0xff336699 gives 0x336699.
uint32_t PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xffffffu; }
uint32_t PixelAt(const Picture& picture, int x, int y) { return PixelAt(picture.Image(), x, y); }

::testing::AssertionResult ImagesMatch(const QImage& expected, const QImage& actual, int tolerance)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = expected.pixel(x, y), b = actual.pixel(x, y);
            // The difference is the largest per-channel gap, with alpha ignored. For example,
            // (10,20,30) against (12,17,30) gives 3. Only the first pixel over the tolerance, in
            // row order, is reported.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > tolerance)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << (b & 0xffffff) << ", expected "
                       << (a & 0xffffff) << std::dec << " (difference " << d << " > " << tolerance << ")";
        }
    return ::testing::AssertionSuccess();
}

QRect BoundingBox(const QImage& image, const std::function<bool(QRgb)>& pred)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Scanlines are read as QRgb, so the image must be in a 32-bit-per-pixel format.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (pred(line[x])) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    }
    // A QRect built from two points includes both corners. If only (3,5) matches, the result is
    // 1x1 at (3,5); if nothing matches, it is a null QRect.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void RunAsOrdinaryUser()
{
    // The user and group "nobody" of Debian.
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNogroup = 65534;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    ASSERT_FALSE(setpriv.isEmpty()) << "setpriv (util-linux) is not installed";
    // The current test's full name becomes the child's --gtest_filter, so the child runs only this
    // test.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_NE(info, nullptr);
    const QString name = QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());

    // The build folder may lie where nobody may not go: the program is copied into a folder of
    // nobody's own, which is also its temp folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kNobody, kNogroup), 0);
    const QString program = dir.filePath(QStringLiteral("test-program"));
    // /proc/self/exe links to the running test program.
    ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR and HOME point into the folder nobody owns. XDG_RUNTIME_DIR is dropped, so the child
    // does not use the caller's runtime folder.
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(dir.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv switches real and effective IDs and drops supplementary groups before running the
    // program.
    run.start(setpriv, {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNogroup),
                        QStringLiteral("--clear-groups"), QStringLiteral("--"), program,
                        QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // A skipped test also exits with 0, so the output must show one test passed and nothing
    // skipped.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test.")) && !output.contains(QStringLiteral("SKIPPED")))
        << output.toStdString();
}

} // namespace test
