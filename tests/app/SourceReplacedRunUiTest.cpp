// The built program run from its command line on a photo that another file replaces while it is
// marked, as a sync tool does with an atomic rename: the metadata come only from the file whose
// picture was decoded, or the photo fails and nothing mixed is written.
#include "AppUiFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class SourceReplacedRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("out")));
        ASSERT_TRUE(QDir().mkpath(Path("in")));
        ASSERT_FALSE(QStandardPaths::findExecutable("exiftool").isEmpty()) << "exiftool is not installed";
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    // The program with no display, its support folder in the temp folder; its exit status and
    // standard error.
    std::pair<int, QString> Run(const QStringList& arguments) const
    {
        const test::ProgramRun run = test::RunProgram(arguments, test::Headless(Path("data")));
        return run.finished ? std::pair{run.exitCode, run.errors} : std::pair{-1, QStringLiteral("did not finish")};
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-replaced-XXXXXX")};
};

TEST_F(SourceReplacedRunTest, APhotoReplacedWhileMarkedFailsAndNothingMixedIsWritten)
{
    // A first run makes the support folder, whose exiftool the program prefers.
    test::CopyPhoto(Path("first.jpg"));
    ASSERT_EQ(Run({"-f", Path("first.jpg"), "-o", Path("first-out.jpg")}).first, 0);
    const QString tool = Path("data/Inkvane/Support/exiftool");
    ASSERT_TRUE(QFileInfo(tool).exists());

    test::CopyPhoto(Path("in/a.jpg"), "Canon_40D.jpg");
    test::CopyPhoto(Path("in/.a.jpg.sync"), "Nikon_D70.jpg");
    // The tool that runs after the picture was decoded first puts the new version in place.
    QFile::remove(tool);
    test::WriteFile(tool, "#!/bin/sh\n[ -e '" + QFile::encodeName(Path("in/.a.jpg.sync")) + "' ] && mv '" +
                              QFile::encodeName(Path("in/.a.jpg.sync")) + "' '" + QFile::encodeName(Path("in/a.jpg")) +
                              "'\nexec exiftool \"$@\"\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const auto [status, errors] = Run({"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")});
    EXPECT_FALSE(QFileInfo::exists(Path("in/.a.jpg.sync")));   // the replacement happened
    EXPECT_EQ(status, 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("the photo was replaced by another file while it was marked")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("0 of 1 photos written, 1 failed")) << errors.toStdString();
    // Nothing was written, not even a hidden staged file.
    EXPECT_TRUE(QDir(Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // Marked again, the photo now there is written with its own metadata.
    const auto [again, againErrors] = Run({"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg")});
    EXPECT_EQ(again, 0) << againErrors.toStdString();
    QProcess exiftool;
    exiftool.start("exiftool", {"-s3", "-Model", Path("out/a.jpg")});
    exiftool.waitForFinished(60000);
    EXPECT_EQ(exiftool.readAllStandardOutput().trimmed(), "NIKON D70");
}

} // namespace
