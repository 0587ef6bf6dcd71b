/*
 * Reads the process's arguments for the unattended run and for a start without windows. Parsing
 * begins at the first "-f". From there, each option takes the whole next argument as its value
 * unless that argument is another option, and only the first complaint is kept as the refusal. An
 * argument starting with "-psn" where an option could stand makes the line ignored: it is then
 * neither a run nor a list of documents. The other helpers answer help and version requests, say
 * what a windowless start cannot do, and turn typed paths into absolute ones.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <utility>

namespace App {

namespace {
// IsOption matches these whole but in any letter case, so "-F" counts and "-fx" does not.
const QString kRunOption = QStringLiteral("-f");
const QString kSetupOption = QStringLiteral("-w");
const QString kOutputOption = QStringLiteral("-o");
// Only a prefix: "-psn" followed by anything counts, in any letter case.
const QString kIgnoreMarker = QStringLiteral("-psn");

bool IsOption(const QString& argument, const QString& option)
{
    return argument.compare(option, Qt::CaseInsensitive) == 0;
}

// Where the run starts: the first "-f", in any letter case as every option.
qsizetype RunStart(const QStringList& arguments)
{
    // Index 0 is the program and is skipped; -1 means there is no "-f" and so no run.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (IsOption(arguments[i], kRunOption))
            return i;
    }
    return -1;
}

// A "-psn" argument where an option could stand: before the run, or in an option's place in it.
bool HoldsIgnoreMarker(const QStringList& arguments)
{
    const qsizetype start = RunStart(arguments);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // Before "-f" no value is skipped, so ["p", "-w", "-psn_1"] is ignored, while ["p", "-f",
        // "-psn_1"] reads "-psn_1" as the photo and is not.
        if (arguments[i].startsWith(kIgnoreMarker, Qt::CaseInsensitive))
            return true;
        // An option's value is never read as a marker.
        if (start >= 0 && i >= start &&
            (IsOption(arguments[i], kRunOption) || IsOption(arguments[i], kSetupOption) ||
             IsOption(arguments[i], kOutputOption)))
            ++i;
    }
    return false;
}

} // namespace

CommandLineOptions ParseCommandLine(const QStringList& arguments, const std::function<void()>& afterEachPart)
{
    CommandLineOptions options;
    // Returns before run is set or anything is refused.
    if (HoldsIgnoreMarker(arguments)) {
        options.ignored = true;
        return options;
    }
    const qsizetype start = RunStart(arguments);
    // Without "-f" the options come back exactly as default-constructed.
    if (start < 0)
        return options;
    options.run = true;
    // Only the earliest problem in argument order is kept as the message.
    const auto refuse = [&](const QString& why) {
        if (options.refused.isEmpty())
            options.refused = why;
    };
    const auto isAnyOption = [](const QString& argument) {
        return IsOption(argument, kRunOption) || IsOption(argument, kSetupOption) || IsOption(argument, kOutputOption);
    };
    // Options before "-f" were never read: the run would go on without them.
    for (qsizetype i = 1; i < start; ++i) {
        if (isAnyOption(arguments[i]))
            refuse(QStringLiteral("the option %1 comes before -f: options follow -f").arg(arguments[i]));
        else
            refuse(QStringLiteral("argument \"%1\" before -f not understood").arg(arguments[i]));
    }
    bool setupSeen = false;
    bool outputSeen = false;
    for (qsizetype i = start; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A word not taken as a value: "-f a b" refuses with "argument "b" not understood" but
        // keeps parsing.
        if (!isAnyOption(argument)) {
            refuse(argument.startsWith(u'-') ? QStringLiteral("unknown option \"%1\"").arg(argument)
                                             : QStringLiteral("argument \"%1\" not understood").arg(argument));
            continue;
        }
        // Parsing stops here, so nothing after a second "-f" is read, and afterEachPart is not
        // called for it.
        if (i > start && IsOption(argument, kRunOption)) {
            refuse(QStringLiteral("-f is given more than once: a run marks one photo or folder"));
            break;
        }
        // std::exchange returns the old flag, so only a second or later "-w" refuses; the later
        // value still replaces the earlier one.
        if (IsOption(argument, kSetupOption) && std::exchange(setupSeen, true))
            refuse(QStringLiteral("-w is given more than once: a run marks with one setup"));
        if (IsOption(argument, kOutputOption) && std::exchange(outputSeen, true))
            refuse(QStringLiteral("-o is given more than once: a run has one output"));
        // An option's value is the next argument; another option there means the value is missing.
        const bool hasValue = i + 1 < arguments.size() && !isAnyOption(arguments[i + 1]);
        // With "-f -w Mine" the "-f" value is empty, and "-w" is then read as its own option
        // rather than skipped.
        const QString value = hasValue ? arguments[i + 1] : QString();
        if (IsOption(argument, kRunOption)) {
            options.f = value;
            if (value.isEmpty())
                refuse(QStringLiteral("no photo or folder given after -f"));
        } else if (IsOption(argument, kSetupOption)) {
            // Only the setup name is trimmed: "  Mine " becomes "Mine", and blank text counts as
            // missing; "-f" and "-o" values are kept as typed.
            options.w = value.trimmed();
            if (options.w.isEmpty())
                refuse(QStringLiteral("no setup name given after -w"));
        } else {
            options.o = value;
            if (value.isEmpty())
                refuse(QStringLiteral("no output given after -o"));
        }
        if (hasValue)
            ++i;
        // Called once per option handled, including options that refused, but never for stray
        // words.
        if (afterEachPart)
            afterEachPart();
    }
    return options;
}

bool AsksForRun(const QStringList& arguments)
{
    // Parses the whole line again without a callback.
    const CommandLineOptions options = ParseCommandLine(arguments);
    return options.Runs();
}

InfoRequest AskedForInfo(const QStringList& arguments)
{
    // Matches are exact and case-sensitive, unlike the options, and the first request met wins:
    // "--version -h" asks for the version.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return InfoRequest::Help;
        if (argument == QLatin1String("--version"))
            return InfoRequest::Version;
        // An option's value is a path or a name, never a request.
        if (IsOption(argument, kRunOption) || IsOption(argument, kSetupOption) || IsOption(argument, kOutputOption))
            ++i;
    }
    return InfoRequest::None;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: inkvane -f <photo or folder> -w <saved setup name> -o <a folder, or for one photo a file>\n"
        "Marks a photo or every photo of a folder with a saved setup, without asking anything.\n"
        "For one photo, -o names the output file, never a folder: an existing file that the result\n"
        "replaces, or a new one in an existing folder; a name that does not end in \".jpg\" or\n"
        "\".jpeg\" gets \".jpeg\" added (-o out.png writes out.png.jpeg). Options come after -f, in\n"
        "any order, each once; each value is the whole next argument. -w may be left out to mark\n"
        "with the default setup, as -w DefaultWatermark does.\n"
        "  -h, --help   show this text\n"
        "  --version    show the version\n"
        "Exit status:\n"
        "  0  every photo and every thumbnail asked for was written (photos written damaged, or\n"
        "     without their maker notes, EXIF data, (some of) their XMP data or their colour\n"
        "     profile, count as written; each is named on standard error)\n"
        "  1  some photos failed, some thumbnails were not written, or the overlay picture could not\n"
        "     be read (each failure is on standard error)\n"
        "  2  nothing was run (a command line not understood, a command line that asks for no run\n"
        "     where there is no display, no such photo, folder or output folder, a folder given as\n"
        "     one photo's output, a file given as a folder's output, a folder that cannot be listed,\n"
        "     or a setup that cannot be loaded or holds no setting: the one -w names, or without -w\n"
        "     the default setup)\n"
        "  130, 143, 129  stopped by SIGINT (Ctrl+C), SIGTERM or SIGHUP\n");
}

QString NotUnderstoodWithoutWindows(const QStringList& arguments)
{
    // Nothing to report without arguments, or when a "-psn" marker makes the line ignored.
    if (arguments.size() < 2 || HoldsIgnoreMarker(arguments))
        return {};
    // Only the first argument is judged, whatever follows it.
    const QString& first = arguments[1];
    if (IsOption(first, kSetupOption) || IsOption(first, kOutputOption))
        return QStringLiteral("the option %1 is given without -f: a run starts with -f").arg(first);
    if (first.startsWith(u'-'))
        return QStringLiteral("unknown option \"%1\"").arg(first);
    // Without "-f" the arguments are documents for the windows, as a desktop passes them.
    return QStringLiteral("\"%1\" would be opened in the windows, which need a display; a run starts with -f")
        .arg(first);
}

QStringList OpenedDocumentPaths(const QStringList& arguments)
{
    // A "-f" anywhere makes the line a run, so none of its arguments are documents; otherwise
    // every argument after the program is returned unchecked.
    if (HoldsIgnoreMarker(arguments) || RunStart(arguments) >= 0)
        return {};
    return arguments.mid(1);
}

QString ResolveShellPath(const QString& text)
{
    // Empty text and text holding a NUL character both resolve to an empty string.
    if (text.isEmpty() || text.contains(QChar(0)))
        return {};
    // Relative text is resolved from the process's current directory and then cleaned: with
    // "/home/u" current, "../pics/./a.jpg" gives "/home/pics/a.jpg". Absolute text is only
    // cleaned.
    return QDir::cleanPath(QDir::current().absoluteFilePath(text));
}

bool NamesAFolder(const QString& text)
{
    // Judged from the text alone, never the disk: "out/" and "out/.." name folders, while "out"
    // and "out/x.jpg" do not.
    const QString last = text.section(QLatin1Char('/'), -1);
    return last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
}

} // namespace App
