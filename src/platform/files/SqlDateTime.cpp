/*
 * Converts between QDateTime and SQL date-time text: reading tries the trimmed text against the
 * full form and then the date-only one, which gives that day's midnight; writing always gives the
 * full form.
 */
#include "platform/files/SqlDateTime.h"

#include <QStringList>

namespace {
// With and without the time of day.
const QStringList kSqlDateTimeForms = {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")};
} // namespace

QDateTime FromSqlDateTime(const QString& text)
{
    for (const QString& form : kSqlDateTimeForms) {
        const QDateTime when = QDateTime::fromString(text.trimmed(), form);
        if (when.isValid())
            return when;
    }
    return {};
}

QString ToSqlDateTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
