#include "app/CommandLine.h"

#include <QDir>

namespace App {

namespace {
const QString kRunMarker = QStringLiteral(" -f ");
const QString kIgnoreMarker = QStringLiteral("-psn");
} // namespace

QString CommandLineText(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' '));
}

CommandLineOptions ParseCommandLine(const QString& line, const std::function<void()>& afterEachPart)
{
    CommandLineOptions options;
    if (line.contains(kIgnoreMarker, Qt::CaseInsensitive)) {
        options.ignored = true;
        return options;
    }
    const qsizetype start = line.indexOf(kRunMarker);
    if (start < 0)
        return options;
    options.run = true;
    const qsizetype from = start + kRunMarker.size();
    const qsizetype next = line.indexOf(kRunMarker, from);
    const QString optionText = QStringLiteral("-f ") + line.mid(from, next < 0 ? -1 : next - from);

    const QStringList parts = optionText.split(QLatin1Char('-'));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString key = parts[i].left(2).trimmed();
        const QString value = parts[i].mid(2).trimmed();
        if (key.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0)
            options.f = value;
        else if (key.compare(QLatin1String("w"), Qt::CaseInsensitive) == 0)
            options.w = value;
        else if (key.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0)
            options.o = value;
        if (afterEachPart)
            afterEachPart();
    }
    return options;
}

QStringList OpenedDocumentPaths(const QStringList& arguments)
{
    const QString line = CommandLineText(arguments);
    if (line.contains(kIgnoreMarker, Qt::CaseInsensitive) || line.contains(kRunMarker))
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
