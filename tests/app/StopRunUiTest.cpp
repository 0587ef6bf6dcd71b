// The real program stopped in the middle of a folder run as a terminal stops it (Ctrl+C), as a
// service manager does (SIGTERM) and as a closed session does (SIGHUP): the signal goes to the
// program's process group while a photo is in its disk stage. The first signal lets the photos under
// way finish, starts no other, and ends with the summary and 128 + the signal; a second one ends the
// program at once. Either way no hidden, staged or temporary file is left, and every output there is
// whole.
#include "AppUiFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

// The metadata tool of these runs: the real exiftool behind a filter of its commands. A copy into a
// staged output (a hidden ".inkvane-XXXXXX.jpeg") starts the tool's temporary file, as the tool
// does, writes "held" (the staged path and the filter's process id) into the folder
// $INKVANE_TEST_HOLD and waits there until the file "go" appears; then it writes "released-<its
// process id>" there and the real tool makes the copy.
const QByteArray kHoldingTool = R"perl(#!/usr/bin/perl
use strict;
use warnings;
use IO::Handle;
my $hold = $ENV{INKVANE_TEST_HOLD};
sub held {
    my ($staged) = @_;
    open(my $tmp, '>', "${staged}_exiftool_tmp") or die "$!";
    print $tmp "half a copy";
    close $tmp;
    open(my $note, '>', "$hold/held.part") or die "$!";
    print $note "$staged\n$$\n";
    close $note;
    rename("$hold/held.part", "$hold/held") or die "$!";
    select(undef, undef, undef, 0.01) until -e "$hold/go";
    unlink "${staged}_exiftool_tmp";
    open(my $released, '>', "$hold/released-$$") or die "$!";
    close $released;
}
my $stayOpen = grep { $_ eq '-stay_open' } @ARGV;
if (!$stayOpen) {
    my ($staged) = grep { m{/\.inkvane-[^/]*\.jpeg$} } @ARGV;
    held($staged) if $staged;
    exec('exiftool', @ARGV) or die "$!";
}
open(my $tool, '|-', 'exiftool', @ARGV) or die "$!";
$tool->autoflush(1);
my $staged;
while (my $line = <STDIN>) {
    chomp(my $argument = $line);
    $staged = $argument if $argument =~ m{/\.inkvane-[^/]*\.jpeg$};
    if ($argument =~ /^-execute/ && defined $staged) {
        held($staged);
        undef $staged;
    }
    print $tool $line;
}
close $tool;
exit($? >> 8);
)perl";

constexpr int kPhotos = 12;
// The first photo in name order: a "%" in its name makes the tool read it through a link in a
// temporary folder, and its EXIF thumbnail is handed over in a temporary file.
const QString kFirstPhoto = QStringLiteral("a 100% crop.jpg");

struct SignalCase {
    int signal;
    int status;
    const char* name;
};
const SignalCase kSignals[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}, {SIGHUP, 129, "SIGHUP"}};

// A bound for what must happen by itself; never a timing.
constexpr int kBoundMs = 120000;

// Waits until `done` holds, within the bound.
bool Eventually(const std::function<bool()>& done)
{
    for (int waited = 0; waited < kBoundMs; waited += 5) {
        if (done())
            return true;
        QThread::msleep(5);
    }
    return done();
}

// Whether `signal` is still pending for the process `pid`: once it is not, the program has taken
// it. Two signals sent while the first is pending would count as one.
bool Pending(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (signal - 1);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) {
            bool ok = false;
            const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok && (mask & bit) != 0)
                return true;
        }
    }
    return false;
}

// Whether the process `pid` is still running (a zombie has ended).
bool Running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

QString Tag(const QString& file, const QString& tag)
{
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {"-s3", "-" + tag, file});
    tool.waitForFinished(kBoundMs);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class StopRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_NO_FATAL_FAILURE(
            test::MakeSupportFolderWithTool(m_dir.path(), Environment(Path("first-tmp"), Path("first-hold")), kHoldingTool));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    QProcessEnvironment Environment(const QString& temporary, const QString& hold) const
    {
        QDir().mkpath(temporary);
        QDir().mkpath(hold);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", Path("data"));
        // The program's temporary files land here, where the test sees every one of them.
        env.insert("TMPDIR", temporary);
        env.insert("INKVANE_TEST_HOLD", hold);
        return env;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-stop-XXXXXX")};
};

TEST_F(StopRunTest, ASignalFinishesThePhotosUnderWayAndASecondEndsAtOnceLeavingNothingBehind)
{
    int index = 0;
    for (const SignalCase& c : kSignals) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (twice ? " twice" : " once"));
            const QString run = Path(QStringLiteral("run%1").arg(++index));
            const QString in = run + "/in", out = run + "/out", temporary = run + "/tmp", hold = run + "/hold";
            ASSERT_TRUE(QDir().mkpath(out));
            test::CopyPhoto(in + "/" + kFirstPhoto);
            for (int i = 2; i <= kPhotos; ++i)
                test::CopyPhoto(in + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));

            QProcess program;
            program.setProcessEnvironment(Environment(temporary, hold));
            // A process group of its own, as a terminal gives a command it runs (a shell's "&"
            // would start it with SIGINT ignored).
            program.setChildProcessModifier([] { ::setsid(); });
            program.start(QStringLiteral(INKVANE_BINARY), {"-f", in, "-o", out});
            ASSERT_TRUE(program.waitForStarted(kBoundMs));
            const qint64 pid = program.processId();

            // The first photo is in its disk stage: its staged output, the tool's temporary file
            // and the program's temporary folder and file for the tool all exist.
            ASSERT_TRUE(Eventually([&] { return QFileInfo::exists(hold + "/held"); })) << program.readAllStandardError().toStdString();
            const QStringList held = QString::fromUtf8(test::ReadFile(hold + "/held")).split('\n');
            ASSERT_GE(held.size(), 2);
            const QString staged = held[0];
            EXPECT_TRUE(QFileInfo(staged).fileName().startsWith(".inkvane-")) << staged.toStdString();
            EXPECT_EQ(QFileInfo(staged).path(), out);
            EXPECT_TRUE(QFileInfo::exists(staged));
            EXPECT_TRUE(QFileInfo::exists(staged + "_exiftool_tmp"));
            const QStringList scratch = Entries(temporary).filter(QRegularExpression("^inkvane-(exif|thumbnail)-"));
            EXPECT_EQ(scratch.size(), 2) << Entries(temporary).join(' ').toStdString();

            // As a terminal sends it: to the whole process group.
            ASSERT_EQ(::kill(-static_cast<pid_t>(pid), c.signal), 0);
            ASSERT_TRUE(Eventually([&] { return !Pending(pid, c.signal); }));
            if (twice)
                ASSERT_EQ(::kill(-static_cast<pid_t>(pid), c.signal), 0);
            else
                test::WriteFile(hold + "/go", "");

            ASSERT_TRUE(program.waitForFinished(kBoundMs));
            const QString errors = QString::fromUtf8(program.readAllStandardError());
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), c.status) << errors.toStdString();

            // Nothing of the run's own is left: no hidden file, no temporary file of the tool or
            // of the program, and the tool itself has ended.
            const QStringList outputs = Entries(out);
            for (const QString& name : outputs) {
                EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
                EXPECT_FALSE(name.endsWith("_exiftool_tmp")) << name.toStdString();
            }
            EXPECT_TRUE(Entries(temporary).filter(QRegularExpression("^inkvane|^Inkvane")).isEmpty())
                << Entries(temporary).join(' ').toStdString();
            EXPECT_TRUE(Eventually([&] { return !Running(held[1].toLongLong()); }));

            // Every output there is whole: it decodes and its metadata reads.
            for (const QString& name : outputs) {
                SCOPED_TRACE(name.toStdString());
                EXPECT_FALSE(QImage(out + "/" + name).isNull());
                EXPECT_EQ(Tag(out + "/" + name, "Model"), "Canon EOS 40D");
            }

            const QRegularExpression summary(QStringLiteral("^(\\d+) of %1 photos written, 0 failed; stopped$").arg(kPhotos),
                                             QRegularExpression::MultilineOption);
            const QRegularExpressionMatch told = summary.match(errors);
            if (twice) {
                // Ended at once: no photo finished after the signal, nothing more is told.
                EXPECT_FALSE(errors.contains("photos written")) << errors.toStdString();
                EXPECT_TRUE(outputs.isEmpty()) << outputs.join(' ').toStdString();
            } else {
                // The photo in its disk stage was finished, others under way perhaps too, and
                // not every photo was started.
                ASSERT_TRUE(told.hasMatch()) << errors.toStdString();
                const int written = told.captured(1).toInt();
                EXPECT_GE(written, 1);
                EXPECT_LT(written, kPhotos);
                EXPECT_EQ(outputs.size(), written);
                EXPECT_TRUE(outputs.contains(kFirstPhoto));
                // The signal did not reach the tool, which finished the copy it held.
                EXPECT_TRUE(QFileInfo::exists(hold + "/released-" + held[1]));
            }
        }
    }
}

// ---- A metadata tool that never answers ---------------------------------------------------------

// The support folder's tool stands for a broken installation, or one stuck on a network folder: it
// notes each start (its process id) in $INKVANE_TEST_STARTS and never answers.
const QByteArray kSilentTool = "#!/bin/sh\necho $$ >> \"$INKVANE_TEST_STARTS\"\nexec sleep 600\n";

class SilentToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(Path("tmp")));
        ASSERT_NO_FATAL_FAILURE(test::MakeSupportFolderWithTool(m_dir.path(), Environment(), kSilentTool));
        for (int i = 1; i <= kPhotos; ++i)
            test::CopyPhoto(Path(QStringLiteral("in/p%1.jpg").arg(i)));
        ASSERT_TRUE(QDir().mkpath(Path("out")));
    }
    QString Path(const QString& name) const { return m_dir.path() + "/" + name; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", Path("data"));
        env.insert("TMPDIR", Path("tmp"));
        env.insert("INKVANE_TEST_STARTS", Path("starts"));
        return env;
    }
    // The process ids of the tool's starts so far.
    QStringList Starts() const
    {
        QFile starts(Path("starts"));
        if (!starts.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(starts.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Nothing of the run's own is left, and no tool it started runs on.
    void ExpectNothingLeft() const
    {
        for (const QString& name : Entries(Path("out"))) {
            EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
            EXPECT_FALSE(name.endsWith("_exiftool_tmp")) << name.toStdString();
        }
        EXPECT_TRUE(Entries(Path("tmp")).filter(QRegularExpression("^inkvane|^Inkvane")).isEmpty())
            << Entries(Path("tmp")).join(' ').toStdString();
        for (const QString& pid : Starts())
            EXPECT_TRUE(Eventually([&] { return !Running(pid.toLongLong()); })) << pid.toStdString();
    }

    static constexpr int kPhotos = 3;
    static constexpr int kAfterSignalBoundMs = 30000;
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/inkvane-silent-XXXXXX")};
};

// Asked once, named once: after its time limit the run asks the search path's tool, which copies
// the metadata of every photo, instead of waiting the whole limit again for each. The short limit
// is the silent tool's alone: the working one keeps its two minutes, however busy the machine.
TEST_F(SilentToolTest, AToolThatDoesNotAnswerIsAskedOnceInARun)
{
    QProcessEnvironment env = Environment();
    env.insert("INKVANE_EXIFTOOL_TIME_LIMIT", "2:" + Path("data/Inkvane/Support/exiftool"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(INKVANE_BINARY), {"-f", Path("in"), "-o", Path("out")});
    ASSERT_TRUE(program.waitForFinished(kBoundMs));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors, Path("data/Inkvane/Support/exiftool") + " did not answer within 2 s and is not asked again in "
                                                              "this run\n3 of 3 photos written, 0 failed\n");
    EXPECT_EQ(Starts().size(), 1) << Starts().join(' ').toStdString();
    for (int i = 1; i <= kPhotos; ++i)
        EXPECT_EQ(Tag(Path(QStringLiteral("out/p%1.jpg").arg(i)), "Model"), "Canon EOS 40D") << i;
    ExpectNothingLeft();
}

// A first signal while photos wait for the tool (its time limit two minutes): they wait a few
// seconds more at most, fail, and the run ends with its summary, leaving nothing behind.
TEST_F(SilentToolTest, AFirstSignalEndsARunThatWaitsForTheTool)
{
    struct Case {
        const char* name;
        QString source;
        QString output;
        QString summary;
    };
    const QList<Case> cases = {
        {"one photo", Path("in/p1.jpg"), Path("out/p1.jpg"), "^0 of 1 photos written, 1 failed; stopped$"},
        {"a folder", Path("in"), Path("out"), "^0 of 3 photos written, [1-3] failed; stopped$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path("starts"));
        QProcess program;
        program.setProcessEnvironment(Environment());
        program.setChildProcessModifier([] { ::setsid(); });
        program.start(QStringLiteral(INKVANE_BINARY), {"-f", c.source, "-o", c.output});
        ASSERT_TRUE(program.waitForStarted(kBoundMs));
        ASSERT_TRUE(Eventually([&] { return !Starts().isEmpty(); })) << program.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        // Well before the tool's time limit is over (it ends in about four seconds: the wait after
        // the signal, then the second before the program quits); a bound, not a timing.
        ASSERT_TRUE(program.waitForFinished(kAfterSignalBoundMs));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 143) << errors.toStdString();
        EXPECT_TRUE(QRegularExpression(c.summary, QRegularExpression::MultilineOption).match(errors).hasMatch())
            << errors.toStdString();
        EXPECT_TRUE(errors.contains("Problems copying the metadata: " + Path("out/p1.jpg") +
                                    ": the run was stopped before exiftool answered"))
            << errors.toStdString();
        EXPECT_TRUE(Entries(Path("out")).isEmpty()) << Entries(Path("out")).join(' ').toStdString();
        ExpectNothingLeft();
    }
}

} // namespace
