// The real program run from its command line, headless, with a private data folder: it makes its
// support folder, marks, quits by itself, and tells by its exit status whether every file was
// written.
#include "AppUiFixture.h"
#include "common/SmallDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// What one run of the program left behind: its exit status, whether it ended within the bound, and
// all it wrote to standard error.
struct ProgramOutcome {
    int exitCode = -1;
    bool finished = false;
    QString errors;
};

// Each test gets its own temporary folder with "out" already in it, and the program's data folder
// is pointed at "data" inside it, so every test starts with no support folder of its own.
class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below lies in this folder, so a folder that could not be made ends the test
        // here.
        ASSERT_TRUE(m_dir.isValid());
        // Folder runs need an output folder that already stands, since a missing one is refused
        // with exit status 2.
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }
    // The name is joined with a "/" and not normalized, so outputs such as "trip/" or "trip/new/."
    // reach the program exactly as written.
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    // The usual start: the system environment with Qt drawing to the offscreen platform, so no
    // display is needed.
    ProgramOutcome Start(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return Start(arguments, env);
    }

    // XDG_DATA_HOME is set here on every start, also over a caller's environment, so the program's
    // support folder is always the test's "data".
    ProgramOutcome Start(const QStringList& arguments, QProcessEnvironment env)
    {
        QProcess program;
        env.insert("XDG_DATA_HOME", Path("data"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(INKVANE_BINARY), arguments);
        ProgramOutcome run;
        // A bound for a program that should quit by itself a second after its run; not a timing.
        run.finished = program.waitForFinished(120000);
        // A run past the bound is killed so that no process outlives the test; "finished" stays
        // false, and tests assert on it before anything else.
        if (!run.finished)
            program.kill();
        // Read even after a kill, so the tests check "finished" before they trust this value.
        run.exitCode = program.exitCode();
        // Only standard error is kept, because the program writes its closing line and each reason
        // there; standard output is not read.
        run.errors = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

    // A "-" and a blank in every path: each option's value is the whole next argument.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane run-XXXXXX")};
};

// Two photos in one folder, the second copied from a named sample, written to an existing output
// folder; this is also the first run on an empty data folder.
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

// The output path already holds a text file, so a readable image there shows that the program
// replaced it.
TEST_F(ProgramRunTest, ASinglePhotoReplacesItsExistingOutputFile)
{
    test::CopyPhoto(Path("in/photo.jpg"));
    test::WriteFile(Path("out/result.jpg"), "placeholder");
    const ProgramOutcome run = Start({"-f", Path("in/photo.jpg"), "-w", "DefaultWatermark", "-o", Path("out/result.jpg")});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/result.jpg")).isNull());
}

// Upper-case letters for all three options; with one photo and no terminal, the closing line is
// all that standard error holds.
TEST_F(ProgramRunTest, TheOptionsAreReadInAnyLetterCaseTheFirstToo)
{
    test::CopyPhoto(Path("in/photo.jpg"));
    const ProgramOutcome run = Start({"-F", Path("in/photo.jpg"), "-W", "DefaultWatermark", "-O", Path("out/result.jpg")});

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "1 of 1 photos written, 0 failed\n");
    EXPECT_FALSE(QImage(Path("out/result.jpg")).isNull());
}

// Four thousand copies of one byte make no picture; the good photo is still written, so one
// failure does not stop the folder, but the exit status turns to 1.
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

// ---- Nothing lost, nothing silent ----------------------------------------------------------

// Every entry under a folder, hidden ones included, with the SHA-256 of each file.
QStringList Snapshot(const QString& folder)
{
    // Each line is "relative path hash", and the sort makes two snapshots equal only when names
    // and contents match, whatever order the iterator takes; hidden and system entries are counted
    // so that a file left behind shows.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + " " + QString::fromLatin1(test::Sha256(path));
    }
    entries.sort();
    return entries;
}

// The photos and an earlier output are put on the small disk before it is filled, and the snapshot
// is taken after filling, so any change a run makes shows against it.
TEST_F(ProgramRunTest, AFullDiskChangesNoFileAndTellsWhy)
{
    const test::SmallDisk disk(Path("disk"));
    INKVANE_REQUIRE_MOUNTED(disk);
    test::CopyPhoto(Path("disk/in/a.jpg"));
    test::CopyPhoto(Path("disk/in/b.jpg"), "Nikon_D70.jpg");
    test::WriteFile(Path("disk/out/result.jpg"), "an earlier output");
    disk.Fill();
    const QStringList before = Snapshot(Path("disk"));

    // A photo onto itself, a folder onto itself, and a photo over an existing output; each must
    // fail with status 1 and give a path on the disk and the system's reason.
    const QList<QStringList> runs = {
        {"-f", Path("disk/in/a.jpg"), "-o", Path("disk/in/a.jpg")},
        {"-f", Path("disk/in"), "-o", Path("disk/in")},
        {"-f", Path("disk/in/a.jpg"), "-o", Path("disk/out/result.jpg")},
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProgramOutcome run = Start(arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        // Only the "disk/" prefix of the path is matched, since each run fails on a different
        // file.
        EXPECT_TRUE(run.errors.contains("Problems watermarking the image: " + Path("disk/") ) &&
                    run.errors.contains(": No space left on device"))
            << run.errors.toStdString();
        // No file was added, removed or changed by the failed run: no partial output and no
        // temporary file.
        EXPECT_EQ(Snapshot(Path("disk")), before);
    }
}

// Here the small disk holds the data folder, so it is the saving of the options that finds no
// room, while the output goes to "out" outside the disk.
TEST_F(ProgramRunTest, AFullDiskWhileSavingTheOptionsKeepsThemAsTheyWere)
{
    const test::SmallDisk disk(Path("data"));
    INKVANE_REQUIRE_MOUNTED(disk);
    test::CopyPhoto(Path("in/a.jpg"));
    // The first run makes the support folder; then the stored options ask for interactive mode,
    // which the next run clears and saves.
    ASSERT_EQ(Start({"-f", Path("in/a.jpg"), "-o", Path("out/first.jpg")}).exitCode, 0);
    // The program keeps its options in this file inside the support folder.
    const QString options = Path("data/Inkvane/ikv_options");
    // Entries are separated by "\r"; the exact bytes are read back after the run, so a save that
    // was cut short would show.
    test::WriteFile(options, "<interactivemode>true</interactivemode>\r<renameImageBefore>mine</renameImageBefore>\r");
    // Filled only after the options are written, so the program's own save is the write that finds
    // the disk full.
    disk.Fill();

    const ProgramOutcome run = Start({"-f", Path("in/a.jpg"), "-o", Path("out/second.jpg")});
    ASSERT_TRUE(run.finished);
    // The run's exit status is not checked here; only the reason on standard error, the untouched
    // options and the written photo are.
    EXPECT_TRUE(run.errors.contains("Error in PREFSPrefssaveallxml1")) << run.errors.toStdString();
    EXPECT_EQ(test::ReadFile(options),
              "<interactivemode>true</interactivemode>\r<renameImageBefore>mine</renameImageBefore>\r");
    // A failed save of the options does not stop the photo from being written.
    EXPECT_TRUE(QFileInfo(Path("out/second.jpg")).isFile());
}

// The fake exiftool is put first on PATH, so any lookup of exiftool by name finds it before a real
// one.
TEST_F(ProgramRunTest, AFailedMetadataCopyIsAFailureAndTheOriginalStays)
{
    // Every exiftool the program can find fails, as one without room for its temporary file does.
    test::WriteFile(Path("bin/exiftool"), "#!/bin/sh\necho 'Error: Error writing temporary file' >&2\nexit 1\n");
    // setPermissions sets all the bits at once, and the owner must be able to execute the script
    // for it to run at all.
    QFile::setPermissions(Path("bin/exiftool"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PATH", Path("bin") + ":" + env.value("PATH"));
    test::CopyPhoto(Path("in/a.jpg"));
    // The hash is taken before the run, since the photo is also its own output.
    const QByteArray before = test::Sha256(Path("in/a.jpg"));

    const ProgramOutcome run = Start({"-f", Path("in/a.jpg"), "-o", Path("in/a.jpg")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Problems copying the metadata: " + Path("in/a.jpg") +
                                    ": Error: Error writing temporary file"))
        << run.errors.toStdString();
    // The photo is unchanged and "in" holds no other entry, hidden ones included, so no temporary
    // or half-written file was left beside it.
    EXPECT_EQ(test::Sha256(Path("in/a.jpg")), before);
    EXPECT_EQ(QDir(Path("in")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.jpg"}));
}

// Each path has a neighbour that its part before a "-" would name ("photos/2024" with a decoy,
// "out/Out", "photos"), so a path cut at a dash would land there and show.
TEST_F(ProgramRunTest, PathsWithDashesAndBlanksAreWholeArguments)
{
    test::CopyPhoto(Path("photos/2024-trip/a.jpg"));
    test::CopyPhoto(Path("photos/2024/decoy.jpg"));
    ASSERT_TRUE(QDir().mkpath(Path("out/Out-2")));
    ASSERT_TRUE(QDir().mkpath(Path("out/Out")));
    ASSERT_TRUE(QDir().mkpath(Path("photos-watermarked")));

    ProgramOutcome run = Start({"-f", Path("photos/2024-trip"), "-o", Path("out/Out-2")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Only the photo lands in "Out-2", and "Out" stays empty.
    EXPECT_EQ(QDir(Path("out/Out-2")).entryList(QDir::Files), QStringList({"a.jpg"}));
    EXPECT_TRUE(QDir(Path("out/Out")).isEmpty());
    EXPECT_TRUE(run.errors.contains("1 of 1 photos written, 0 failed")) << run.errors.toStdString();

    const QByteArray source = test::Sha256(Path("photos/2024-trip/a.jpg"));
    // The output folder's name starts with the source folder's parent name; the source must stay
    // unchanged and nothing must appear in "photos/2024".
    run = Start({"-f", Path("photos/2024-trip"), "-o", Path("photos-watermarked")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(Path("photos-watermarked/a.jpg")).isFile());
    EXPECT_EQ(test::Sha256(Path("photos/2024-trip/a.jpg")), source);
    EXPECT_FALSE(QFileInfo::exists(Path("photos/2024/a.jpg")));
}

// A new file name with blanks and "-f" in it is taken whole as the output, in a folder that
// already stands.
TEST_F(ProgramRunTest, OnePhotoMayGoToANewFileInAnExistingFolder)
{
    test::CopyPhoto(Path("in/a.jpg"));
    const ProgramOutcome run = Start({"-f", Path("in/a.jpg"), "-o", Path("out/new name -f x.jpg")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(Path("out/new name -f x.jpg")).isNull());
}

// Every case must fail before any work: exit status 2, "out" left empty and "one.jpg" left as it
// was.
TEST_F(ProgramRunTest, ARunThatCannotStartSaysWhyAndExitsWithTwo)
{
    test::CopyPhoto(Path("in/a.jpg"));
    test::CopyPhoto(Path("in/b.jpg"));
    // A folder named like a setup file, so loading "loop" meets a folder.
    ASSERT_TRUE(QDir().mkpath(Path("data/Inkvane/watermark/loop.ikvss")));
    // An existing file, for the case where a folder run is pointed at a file.
    test::WriteFile(Path("one.jpg"), "an earlier output");
    struct Case {
        QStringList arguments;
        QString says;
    };
    // The cases show these rules: options come after -f; a -w followed by -o, or by a blank,
    // counts as -w with no name; a repeated option is caught in either letter case, as with -f
    // then -F.
    const QList<Case> cases = {
        {{"-f", Path("missing")}, "no such photo or folder: " + Path("missing")},
        {{"-f", Path("in")}, "no output given (-o)"},
        {{"-f", Path("in"), "-o", Path("missing")}, "no such output folder: " + Path("missing")},
        {{"-f", Path("in"), "-o", Path("one.jpg")},
         "for a folder -o names the output folder, not a file: " + Path("one.jpg")},
        {{"-f", Path("in/a.jpg"), "-o", Path("missing/x.jpg")}, "no such folder for the output: " + Path("missing/x.jpg")},
        {{"-f", Path("in"), "-w", "nonexistent", "-o", Path("out")}, "no such setup: " + Path("data/Inkvane/watermark/nonexistent.ikvss")},
        {{"-f", Path("in"), "-w", "loop", "-o", Path("out")}, "cannot load the setup " + Path("data/Inkvane/watermark/loop.ikvss") + ": it is a folder"},
        // A line not understood: nothing of it is run.
        {{"-w", "Proof", "-f", Path("in"), "-o", Path("out")}, "the option -w comes before -f: options follow -f"},
        {{"-o", Path("out"), "-w", "Name", "-f", Path("in")}, "the option -o comes before -f: options follow -f"},
        {{Path("in"), "-f", Path("in"), "-o", Path("out")}, "argument \"" + Path("in") + "\" before -f not understood"},
        {{"-f", Path("in"), "-o", Path("out"), "-w"}, "no setup name given after -w"},
        {{"-f", Path("in"), "-w", "-o", Path("out")}, "no setup name given after -w"},
        {{"-f", Path("in"), "-w", " ", "-o", Path("out")}, "no setup name given after -w"},
        {{"-f", Path("in"), "-o"}, "no output given after -o"},
        {{"-f"}, "no photo or folder given after -f"},
        {{"-f", Path("in"), "-o", Path("out"), "-x", "1"}, "unknown option \"-x\""},
        {{"-f", Path("in"), "-o", Path("out"), "--force"}, "unknown option \"--force\""},
        {{"-f", Path("in"), "-o", Path("out"), "extra"}, "argument \"extra\" not understood"},
        {{"-f", Path("in"), "-o", Path("out"), "-F", Path("in/a.jpg")}, "-f is given more than once"},
        {{"-f", Path("in/a.jpg"), "-o", Path("out/a.jpg"), "-o", Path("out/b.jpg")}, "-o is given more than once"},
        {{"-f", Path("in"), "-w", "DefaultWatermark", "-o", Path("out"), "-w", "DefaultWatermark"},
         "-w is given more than once"},
    };
    // The data folder carries over from case to case, so only the first run may have made the
    // support folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramOutcome run = Start(c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains(c.says)) << run.errors.toStdString();
        EXPECT_TRUE(QDir(Path("out")).isEmpty());
        EXPECT_EQ(test::ReadFile(Path("one.jpg")), "an earlier output");
    }
}

// A folder "trip", a photo "trip.jpeg" beside it and a link to the folder; the checks show that no
// output was written into the folder or beside it with ".jpeg" added to its name.
TEST_F(ProgramRunTest, ForOnePhotoAFolderIsNoOutput)
{
    test::CopyPhoto(Path("in/a.jpg"));
    ASSERT_TRUE(QDir().mkpath(Path("trip")));
    test::CopyPhoto(Path("trip.jpeg"), "Nikon_D70.jpg");
    const QByteArray beside = test::Sha256(Path("trip.jpeg"));
    ASSERT_TRUE(QFile::link(Path("trip"), Path("link to trip")));
    // A path that can only name a folder is refused whether or not the folder stands.
    for (const QString& output : {Path("trip"), Path("trip/"), Path("link to trip"), Path("new/"), Path("trip/new/."),
                                  Path("trip/new/..")}) {
        SCOPED_TRACE(output.toStdString());
        const ProgramOutcome run = Start({"-f", Path("in/a.jpg"), "-o", output});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains("for one photo -o names the output file, not a folder: ")) << run.errors.toStdString();
        EXPECT_EQ(test::Sha256(Path("trip.jpeg")), beside);
        EXPECT_TRUE(QDir(Path("trip")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Path("link to trip.jpeg")));
        EXPECT_FALSE(QFileInfo::exists(Path("new.jpeg")));
    }
}

// script(1) runs the command on a pseudo-terminal, and its standard output carries all the program
// wrote to that terminal.
TEST_F(ProgramRunTest, OnATerminalEachPhotoIsNamedAsItIsMarked)
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    test::CopyPhoto(Path("in/a.jpg"));
    test::CopyPhoto(Path("in/b.jpg"), "Nikon_D70.jpg");
    // Single quotes around each argument, each quote inside turned into '\'' so the shell keeps it
    // whole; for example it's becomes 'it'\''s'.
    auto quoted = [](const QString& text) { return "'" + QString(text).replace("'", "'\\''") + "'"; };
    const QString command = quoted(INKVANE_BINARY) + " -f " + quoted(Path("in")) + " -o " + quoted(Path("out"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", Path("data"));
    program.setProcessEnvironment(env);
    // -q keeps script's own messages out, -e returns the command's exit status, -c gives the
    // command, and /dev/null takes the typescript.
    program.start(script, {"-qec", command, "/dev/null"});
    ASSERT_TRUE(program.waitForFinished(120000));
    const QString terminal = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << terminal.toStdString();
    // On a terminal, each photo gets a line "index/total name" as it is marked.
    EXPECT_TRUE(terminal.contains("1/2 a.jpg")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("2/2 b.jpg")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains("2 of 2 photos written, 0 failed")) << terminal.toStdString();

    // Not on a terminal: only the closing line.
    const ProgramOutcome run = Start({"-f", Path("in"), "-o", Path("out")});
    EXPECT_FALSE(run.errors.contains("1/2 a.jpg")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("2 of 2 photos written, 0 failed")) << run.errors.toStdString();
}

// With no display variables and no platform set, the program must choose offscreen drawing itself,
// both for a run that works and for one it refuses.
TEST_F(ProgramRunTest, WithoutADisplayTheRunDrawsOffscreenByItself)
{
    test::CopyPhoto(Path("in/a.jpg"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    ProgramOutcome run = Start({"-f", Path("in"), "-o", Path("out")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(Path("out/a.jpg")).isFile());

    // A missing photo is refused with exit status 2 even without a display.
    run = Start({"-f", Path("in/missing.jpg"), "-o", Path("out")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains("no such photo or folder")) << run.errors.toStdString();
}

// The setup has a W1Text entry closed by a wrong tag and a logo path that names no picture; the
// run ends with status 1, yet the photo is still written.
TEST_F(ProgramRunTest, WhatASetupCannotGiveIsTold)
{
    test::CopyPhoto(Path("in/a.jpg"));
    // The first run makes the support folder.
    ASSERT_EQ(Start({"-f", Path("in/a.jpg"), "-o", Path("out/first.jpg")}).exitCode, 0);
    test::WriteFile(Path("logo.png"), "not a picture");
    // Entries are separated by "\r", as in the program's own files.
    test::WriteFile(Path("data/Inkvane/watermark/Proof.ikvss"),
                    "<W1Text>Proof</W1Txt>\r<W2Text>two</W2Text>\r<WiPath>" + Path("logo.png").toUtf8() + "</WiPath>\r");

    const ProgramOutcome run = Start({"-f", Path("in"), "-w", "Proof", "-o", Path("out")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("entries without their closing tag were skipped: W1Text")) << run.errors.toStdString();
    // The logo's failure is reported once in this run.
    EXPECT_EQ(run.errors.count("unable to open picture: " + Path("logo.png")), 1) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(Path("out/a.jpg")).isFile());
}

} // namespace
