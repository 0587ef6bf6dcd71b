// The real program run from its command line, headless, with a private data folder: it makes its
// support folder, marks, quits by itself, and tells by its exit status whether every file was
// written.
#include "AppUiFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct ProgramOutcome {
    int exitCode = -1;
    bool finished = false;
    QString errors;
};

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    ProgramOutcome Start(const QStringList& arguments)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", Path("data"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(INKVANE_BINARY), arguments);
        ProgramOutcome run;
        // A bound for a program that should quit by itself a second after its run; not a timing.
        run.finished = program.waitForFinished(120000);
        if (!run.finished)
            program.kill();
        run.exitCode = program.exitCode();
        run.errors = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

    // No "-" in its path: the command line ends a value at every "-".
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvaneXXXXXX")};
};

TEST_F(ProgramRunTest, AFolderRunMarksEveryPhotoAndExitsWithZero)
{
    test::CopyPhoto(Path("in/Canon_40D.jpg"));
    test::CopyPhoto(Path("in/Nikon_D70.jpg"), "Nikon_D70.jpg");
    const ProgramOutcome run = Start({"-f", Path("in"), "-o", Path("out")});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/Canon_40D.jpg")).isNull());
    EXPECT_FALSE(QImage(Path("out/Nikon_D70.jpg")).isNull());
    // The first run made the support folder with its default setup.
    EXPECT_TRUE(QFileInfo(Path("data/Inkvane/watermark/DefaultWatermark.ikvss")).isFile());
}

TEST_F(ProgramRunTest, ASinglePhotoReplacesItsExistingOutputFile)
{
    test::CopyPhoto(Path("in/photo.jpg"));
    test::WriteFile(Path("out/result.jpg"), "placeholder");
    const ProgramOutcome run = Start({"-f", Path("in/photo.jpg"), "-w", "DefaultWatermark", "-o", Path("out/result.jpg")});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/result.jpg")).isNull());
}

TEST_F(ProgramRunTest, ABrokenPhotoIsToldOnStandardErrorAndTheExitStatusIsOne)
{
    test::CopyPhoto(Path("in/good.jpg"));
    test::WriteFile(Path("in/broken.jpg"), QByteArray(4000, '\x5a'));
    const ProgramOutcome run = Start({"-f", Path("in"), "-o", Path("out")});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("unable to open picture")) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/good.jpg")).isNull());
}

} // namespace
