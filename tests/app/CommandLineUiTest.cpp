// The command line: its grammar as a pure function, and the run it starts inside the program.
#include "AppUiFixture.h"

#include "app/App.h"
#include "app/AppEvents.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "batch/Flows.h"
#include "engine/WaterVars.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTimer>

namespace {

// One command line and the fields ParseCommandLine must give for it.
struct LineCase {
    QStringList arguments; // after the program's name
    bool ignored;
    bool run;
    const char* f;
    const char* w;
    const char* o;
    // An empty text means the line is accepted.
    const char* refused = "";   // why the run line is refused
};

const LineCase kLines[] = {
    // The worked example.
    {{"-f", "/Volumes/Photos/Trip", "-w", "Proof", "-o", "/Volumes/Photos/Out"}, false, true, "/Volumes/Photos/Trip",
     "Proof", "/Volumes/Photos/Out"},
    // Any order after "-f".
    {{"-f", "/src", "-o", "/out", "-w", "Proof"}, false, true, "/src", "Proof", "/out"},
    // Options before the first "-f" are not read, and the line is refused.
    {{"-o", "/out", "-f", "/src"}, false, true, "/src", "", "", "the option -o comes before -f: options follow -f"},
    {{"-w", "Proof", "-f", "/src", "-o", "/out"}, false, true, "/src", "", "/out",
     "the option -w comes before -f: options follow -f"},
    {{"x.jpg", "-f", "/src", "-o", "/out"}, false, true, "/src", "", "/out", "argument \"x.jpg\" before -f not understood"},
    // An option given twice is refused: which of its values would the run take?
    {{"-f", "/src", "-w", "One", "-w", "Two", "-o", "/out"}, false, true, "/src", "Two", "/out",
     "-w is given more than once: a run marks with one setup"},
    {{"-f", "/src", "-o", "/out", "-O", "/out2"}, false, true, "/src", "", "/out2",
     "-o is given more than once: a run has one output"},
    // A second "-f" ends what is read, and the line is refused.
    {{"-f", "/src", "-o", "/out", "-f", "/other", "-o", "/elsewhere"}, false, true, "/src", "", "/out",
     "-f is given more than once: a run marks one photo or folder"},
    // An option without its value: at the end, before another option, or empty.
    {{"-f", "/src", "-w", "", "-o", "/out"}, false, true, "/src", "", "/out", "no setup name given after -w"},
    {{"-f", "/src", "-o", "/out", "-w"}, false, true, "/src", "", "/out", "no setup name given after -w"},
    {{"-f", "/src", "-w", "-o", "/out"}, false, true, "/src", "", "/out", "no setup name given after -w"},
    {{"-f", "/src", "-o"}, false, true, "/src", "", "", "no output given after -o"},
    // Each value is the whole next argument: dashes, blanks and " -f " stay in it.
    {{"-f", "/photos/2024-trip", "-o", "/photos/Out-2"}, false, true, "/photos/2024-trip", "", "/photos/Out-2"},
    {{"-f", "/photos", "-o", "/photos-watermarked"}, false, true, "/photos", "", "/photos-watermarked"},
    {{"-f", "/a -f b/x -psn.jpg ", "-o", " /out "}, false, true, "/a -f b/x -psn.jpg ", "", " /out "},
    // Keys in any letter case; the setup name without blanks around it.
    {{"-f", "/src", "-O", "/out", "-W", " Proof "}, false, true, "/src", "Proof", "/out"},
    {{"-F", "/src", "-O", "/out"}, false, true, "/src", "", "/out"},
    {{"-O", "/out", "-F", "/src"}, false, true, "/src", "", "", "the option -O comes before -f: options follow -f"},
    {{"-F", "/src", "-o", "/out", "-f", "/other"}, false, true, "/src", "", "/out",
     "-f is given more than once: a run marks one photo or folder"},
    // An argument that is none of the options refuses the line.
    {{"-f", "/src", "-ox", "/x", "-o", "/out"}, false, true, "/src", "", "/out", "unknown option \"-ox\""},
    {{"-f", "/src", "-o", "/out", "later"}, false, true, "/src", "", "/out", "argument \"later\" not understood"},
    // A "-psn" argument in an option's place, in any letter case: nothing is read.
    {{"-psn_0_4711", "-f", "/src", "-o", "/out"}, true, false, "", "", ""},
    {{"-f", "/src", "-o", "/out", "-PSN"}, true, false, "", "", ""},
    // No "-f": no run. A "-f" without a value: a run with no source.
    {{"/photos/a.jpg"}, false, false, "", "", ""},
    {{"-f"}, false, true, "", "", "", "no photo or folder given after -f"},
};

TEST(CommandLineGrammar, ReadsTheOptionsAfterTheFirstF)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The program's name is put back as the first argument, as the program receives its
        // command line.
        const App::CommandLineOptions options = App::ParseCommandLine(QStringList{"inkvane"} + c.arguments);
        EXPECT_EQ(options.ignored, c.ignored);
        EXPECT_EQ(options.run, c.run);
        EXPECT_EQ(options.f, QString::fromUtf8(c.f));
        EXPECT_EQ(options.w, QString::fromUtf8(c.w));
        EXPECT_EQ(options.o, QString::fromUtf8(c.o));
        EXPECT_EQ(options.refused, QString::fromUtf8(c.refused));
    }
}

TEST(CommandLineGrammar, YieldsAfterEachPart)
{
    int yields = 0;
    // Three parts, -f, -w and -o with their values, so the callback runs three times.
    App::ParseCommandLine({"inkvane", "-f", "/a", "-w", "b", "-o", "/c"}, [&] { ++yields; });
    EXPECT_EQ(yields, 3);
}

TEST(CommandLineGrammar, OpenedDocumentsAreTheArgumentsOfALineWithoutARun)
{
    EXPECT_EQ(App::OpenedDocumentPaths({"inkvane", "/photos/a.jpg", "/photos/b folder"}),
              QStringList({"/photos/a.jpg", "/photos/b folder"}));
    EXPECT_TRUE(App::OpenedDocumentPaths({"inkvane"}).isEmpty());
    // A line with -f starts a run, so none of its arguments count as documents to open.
    EXPECT_TRUE(App::OpenedDocumentPaths({"inkvane", "-f", "/a", "-o", "/b"}).isEmpty());
    EXPECT_TRUE(App::OpenedDocumentPaths({"inkvane", "-F", "/a", "-O", "/b"}).isEmpty());
    EXPECT_TRUE(App::OpenedDocumentPaths({"inkvane", "-psn_0_1", "/a.jpg"}).isEmpty());
}

TEST(CommandLineGrammar, PathsAreUsedAsPaths)
{
    // Shell characters stay as written: the path is never given to a shell.
    EXPECT_EQ(App::ResolveShellPath("/photos/a b/$(rm -rf x);.jpg"), "/photos/a b/$(rm -rf x);.jpg");
    // A relative path is resolved against the current folder with ".." collapsed, so
    // "photos/../out" becomes the current folder's "out".
    EXPECT_EQ(App::ResolveShellPath("photos/../out"), QDir::current().absoluteFilePath("out"));
    EXPECT_TRUE(App::ResolveShellPath("").isEmpty());
    // A path containing a NUL character gives an empty result.
    EXPECT_TRUE(App::ResolveShellPath(QStringLiteral("/a") + QChar(0) + "b").isEmpty());
}

// The run inside the program: marks, then arms the quit timer.
class CommandLineRunTest : public test::AppUiTest {
protected:
    void SetUp() override
    {
        AppUiTest::SetUp();
        UseExistingSupportFolder();
        // Loading the setting XML on open needs the support folder made just above.
        App::CreateLoadSettingXMLonOpen();
        // The default setup, which a run without -w loads, and its mark as a start leaves it.
        test::WriteFile(SupportPath() + "/watermark/DefaultWatermark.ikvss", "<W1Text>Proof</W1Text>\r");
        // Set to match the default setup, so a test can tell when a different setup has been
        // loaded.
        WaterVars::W1Text = "Proof";
        ASSERT_TRUE(QDir().mkpath(TempPath("in")));
        ASSERT_TRUE(QDir().mkpath(TempPath("out")));
    }
    void Run(const QStringList& arguments)
    {
        // ProcessCommandLine reads its line from App::CommandLineArguments, so that is set first.
        App::CommandLineArguments = QStringList{"inkvane"} + arguments;
        App::ProcessCommandLine();
    }
    bool QuitArmed()
    {
        MainWindow* main = Forms::Existing<MainWindow>();
        // Armed means the main window exists and its quit timer is running.
        return main && main->QuitTimer()->isActive();
    }
};

TEST_F(CommandLineRunTest, AFolderRunMarksEveryPhotoAndArmsTheQuitTimer)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    test::CopyPhoto(TempPath("in/b.jpg"), "Nikon_D70.jpg");
    Run({"-f", TempPath("in"), "-o", TempPath("out")});

    EXPECT_FALSE(QImage(TempPath("out/a.jpg")).isNull());
    EXPECT_FALSE(QImage(TempPath("out/b.jpg")).isNull());
    ASSERT_TRUE(QuitArmed());
    QTimer* quit = Forms::Existing<MainWindow>()->QuitTimer();
    // The quit comes once, one second after the run.
    EXPECT_EQ(quit->interval(), 1000);
    EXPECT_TRUE(quit->isSingleShot());
    EXPECT_EQ(App::ExitStatus, 0);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join('|').toStdString();
    EXPECT_TRUE(m_dialogs->log.isEmpty());
}

TEST_F(CommandLineRunTest, ASinglePhotoReplacesTheOutputFile)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    test::WriteFile(TempPath("out/result.jpg"), "old");
    Run({"-f", TempPath("in/a.jpg"), "-o", TempPath("out/result.jpg")});

    EXPECT_FALSE(QImage(TempPath("out/result.jpg")).isNull());
    EXPECT_TRUE(QuitArmed());
    EXPECT_EQ(App::ExitStatus, 0);
}

TEST_F(CommandLineRunTest, AFileThatCannotBeMarkedMakesTheExitStatusOne)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    // 3000 bytes of 'x' under a .jpg name: listed as a photo but opened by no reader.
    test::WriteFile(TempPath("in/broken.jpg"), QByteArray(3000, 'x'));
    Run({"-f", TempPath("in"), "-o", TempPath("out")});

    EXPECT_FALSE(QImage(TempPath("out/a.jpg")).isNull());
    EXPECT_FALSE(m_messages.Messages().isEmpty());
    // One file failing to mark gives status 1, while the other photo is still marked.
    EXPECT_EQ(App::ExitStatus, 1);
    // The program still quits by itself.
    EXPECT_TRUE(QuitArmed());
}

TEST_F(CommandLineRunTest, WithoutASourceOrOutputNothingRunsAndTheProgramQuitsWithTwo)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    // In order: a missing source, a missing output folder, no -o, and a setup name with no file.
    // Each must give status 2 and write nothing.
    const QList<QStringList> lines = {
        {"-f", TempPath("missing"), "-o", TempPath("out")},
        {"-f", TempPath("in"), "-o", TempPath("missing")},
        {"-f", TempPath("in")},
        {"-f", TempPath("in"), "-w", "missing", "-o", TempPath("out")},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        App::ExitStatus = 0;
        // The timer is stopped so each case has to arm it again.
        if (MainWindow* main = Forms::Existing<MainWindow>())
            main->QuitTimer()->stop();
        Run(line);
        // Without a display no window could be closed: the program quits by itself.
        EXPECT_TRUE(QuitArmed());
        EXPECT_EQ(App::ExitStatus, 2);
        EXPECT_TRUE(m_messages.Messages().isEmpty());
        EXPECT_TRUE(QDir(TempPath("out")).isEmpty());
    }
    // No run asked for: nothing happens and nothing quits.
    for (const QStringList& line : QList<QStringList>{{"-o", TempPath("out")}, {"-psn_0_1", "-f", TempPath("in"), "-o", TempPath("out")}}) {
        SCOPED_TRACE(line.join(' ').toStdString());
        App::ExitStatus = 0;
        if (MainWindow* main = Forms::Existing<MainWindow>())
            main->QuitTimer()->stop();
        Run(line);
        EXPECT_FALSE(QuitArmed());
        EXPECT_EQ(App::ExitStatus, 0);
    }
}

TEST_F(CommandLineRunTest, OnePhotoMayGoToANewFile)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    Run({"-f", TempPath("in/a.jpg"), "-o", TempPath("out/new-name.jpg")});
    EXPECT_FALSE(QImage(TempPath("out/new-name.jpg")).isNull());
    EXPECT_TRUE(QuitArmed());
    EXPECT_EQ(App::ExitStatus, 0);
}

TEST_F(CommandLineRunTest, APathThatNamesNothingIsReported)
{
    // A NUL character in the path resolves to nothing, which is reported with the single message
    // checked below.
    Run({"-f", QStringLiteral("/a") + QChar(0) + "b", "-o", TempPath("out")});
    EXPECT_EQ(m_messages.Messages(), QStringList({"Error in process command line"}));
    EXPECT_FALSE(QuitArmed());
}

TEST_F(CommandLineRunTest, TheNamedSetupIsLoadedAndAMissingOneStopsTheRun)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    test::CopyPhoto(TempPath("out/result.jpg"));
    test::WriteFile(SupportPath() + "/watermark/Proof.ikvss", "<W1Text>From the setup</W1Text>\r");

    // Looked up as "Proof.ikvss.ikvss", which is not there: nothing is marked with another setup.
    const QByteArray before = test::ReadFile(TempPath("out/result.jpg"));
    Run({"-f", TempPath("in/a.jpg"), "-w", "Proof.ikvss", "-o", TempPath("out/result.jpg")});
    // The earlier value is still there: no other setup replaced the default.
    EXPECT_EQ(WaterVars::W1Text, "Proof");
    EXPECT_EQ(App::ExitStatus, 2);
    EXPECT_EQ(test::ReadFile(TempPath("out/result.jpg")), before);
    // Reset so the second run's status is not confused with the first run's 2.
    App::ExitStatus = 0;

    Run({"-f", TempPath("in/a.jpg"), "-w", "Proof", "-o", TempPath("out/result.jpg")});
    EXPECT_EQ(WaterVars::W1Text, "From the setup");
    // The setup's name is kept with its extension.
    EXPECT_EQ(App::WMName, "Proof.ikvss");
}

TEST_F(CommandLineRunTest, TheRunIsNeverInteractiveAndStoresThat)
{
    test::CopyPhoto(TempPath("in/a.jpg"));
    // Interactive mode is switched on first, so the test can see the run turn it off.
    Prefs::InteractiveMode = true;
    Run({"-f", TempPath("in"), "-o", TempPath("out")});

    ASSERT_TRUE(Forms::Existing<MainWindow>());
    EXPECT_FALSE(Forms::Existing<MainWindow>()->InteractiveBox()->isChecked());
    EXPECT_FALSE(Prefs::InteractiveMode);
    // The change is written to the options file as well as to memory.
    EXPECT_TRUE(test::ReadFile(SupportPath() + "/ikv_options").contains("<interactivemode>false</interactivemode>"));
    EXPECT_FALSE(QImage(TempPath("out/a.jpg")).isNull());
}

TEST_F(CommandLineRunTest, AFolderRunEndsWithTheSameStatusOnOneThreadOrMany)
{
    struct Case {
        const char* name;
        // The broken file's name, c.jpg, falls between the good ones, so the failure comes
        // mid-folder.
        bool broken;   // a file named as a photo that no reader opens
        int status;
    };
    for (const Case& c : {Case{"every photo marked", false, 0}, Case{"one file cannot be marked", true, 1}}) {
        SCOPED_TRACE(c.name);
        QDir(TempPath("in")).removeRecursively();
        test::CopyPhoto(TempPath("in/a.jpg"));
        test::CopyPhoto(TempPath("in/b.jpg"), "Nikon_D70.jpg");
        test::CopyPhoto(TempPath("in/d.jpg"), "Sony_HDR-HC3.jpg");
        if (c.broken)
            test::WriteFile(TempPath("in/c.jpg"), QByteArray(3000, 'x'));
        // Each folder is marked by one worker and then by four, and both must end with the same
        // status, files and messages.
        for (const int workers : {1, 4}) {
            SCOPED_TRACE(workers);
            QDir(TempPath("out")).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(TempPath("out")));
            m_messages.Clear();
            App::ExitStatus = 0;
            if (MainWindow* main = Forms::Existing<MainWindow>())
                main->QuitTimer()->stop();
            WaterVars::FolderRunWorkers = workers;
            Run({"-f", TempPath("in"), "-o", TempPath("out")});
            // Reset to 0 so later runs and tests do not inherit the worker count.
            WaterVars::FolderRunWorkers = 0;

            EXPECT_EQ(App::ExitStatus, c.status);
            EXPECT_TRUE(QuitArmed());
            // Only the three real photos appear in the output; c.jpg never does.
            EXPECT_EQ(QDir(TempPath("out")).entryList(QDir::Files), QStringList({"a.jpg", "b.jpg", "d.jpg"}));
            // Even with four workers, the broken file produces exactly one message.
            EXPECT_EQ(m_messages.Messages(), c.broken ? QStringList{"unable to open picture"} : QStringList());
        }
    }
}

} // namespace
