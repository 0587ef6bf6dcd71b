#include "app/CommandLine.h"

#include <QDir>

namespace App {

namespace {
const QString kRunOption = QStringLiteral("-f");
const QString kSetupOption = QStringLiteral("-w");
const QString kOutputOption = QStringLiteral("-o");
const QString kIgnoreMarker = QStringLiteral("-psn");

bool IsOption(const QString& argument, const QString& option)
{
    return argument.compare(option, Qt::CaseInsensitive) == 0;
}

qsizetype RunStart(const QStringList& arguments)
{
    return arguments.indexOf(kRunOption, 1);
}

// A "-psn" argument where an option could stand: before the run, or in an option's place in it.
bool HoldsIgnoreMarker(const QStringList& arguments)
{
    const qsizetype start = RunStart(arguments);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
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
    if (HoldsIgnoreMarker(arguments)) {
        options.ignored = true;
        return options;
    }
    const qsizetype start = RunStart(arguments);
    if (start < 0)
        return options;
    options.run = true;
    for (qsizetype i = start; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A second "-f" ends what is read.
        if (i > start && argument == kRunOption)
            break;
        const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (IsOption(argument, kRunOption))
            options.f = value;
        else if (IsOption(argument, kSetupOption))
            options.w = value.trimmed();
        else if (IsOption(argument, kOutputOption))
            options.o = value;
        else
            continue;
        ++i;
        if (afterEachPart)
            afterEachPart();
    }
    return options;
}

bool AsksForRun(const QStringList& arguments)
{
    const CommandLineOptions options = ParseCommandLine(arguments);
    return options.run && !options.ignored;
}

InfoRequest AskedForInfo(const QStringList& arguments)
{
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
        "Usage: inkvane -f <photo or folder> -w <saved setup name> -o <output folder>\n"
        "Marks a photo or every photo of a folder with a saved setup, without asking anything.\n"
        "For one photo, -o names the output file: an existing one that the result replaces, or a new\n"
        "one in an existing folder. Each value is the whole next argument.\n"
        "  -h, --help   show this text\n"
        "  --version    show the version\n"
        "Exit status:\n"
        "  0  every photo was written with its metadata\n"
        "  1  some photos failed (each failure is on standard error)\n"
        "  2  nothing was run (a bad command line, no such photo, folder or output folder, a folder\n"
        "     that cannot be listed, or a named setup that cannot be loaded)\n"
        "  130, 143, 129  stopped by SIGINT (Ctrl+C), SIGTERM or SIGHUP\n");
}

QStringList OpenedDocumentPaths(const QStringList& arguments)
{
    if (HoldsIgnoreMarker(arguments) || RunStart(arguments) >= 0)
        return {};
    return arguments.mid(1);
}

QString ResolveShellPath(const QString& text)
{
    if (text.isEmpty() || text.contains(QChar(0)))
        return {};
    return QDir::cleanPath(QDir::current().absoluteFilePath(text));
}

} // namespace App
