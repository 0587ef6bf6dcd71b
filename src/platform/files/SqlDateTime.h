#pragma once
// The date type's SQL date-time text: "2026-03-07 14:05:09" (a date alone is read too).
#include <QDateTime>
#include <QString>

// The moment a text names; an invalid QDateTime when it names none.
QDateTime FromSqlDateTime(const QString& text);
// The text of a moment, seconds included.
QString ToSqlDateTime(const QDateTime& moment);
