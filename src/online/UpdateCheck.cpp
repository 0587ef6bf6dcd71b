/*
 * Builds the update request's pairs and reads the server's reply. StripTags pulls one tagged value
 * out of the reply text, and ParseVersion turns a version text into digit strings. IsNewerRelease
 * and IsNewerBeta compare those strings. Numbers stay text throughout and are compared by length,
 * then digit by digit, so no field can overflow an integer however long it is.
 */
#include "online/UpdateCheck.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// "007" gives "7", and "000" gives "", which stands for 0 everywhere below.
QString WithoutLeadingZeros(const QString& digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

// Compares two whole numbers written as digits without leading zeros, of any length.
int CompareNumbers(const QString& a, const QString& b)
{
    // Without leading zeros, the longer text is the larger number: "9" is less than "10". At equal
    // length the digits compare in order, and only the sign of the result is used.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int CompareNumberLists(const QStringList& a, const QStringList& b)
{
    // A field one list lacks counts as "", that is 0. So "3.2" equals "3.2.0", and "3.2" is less
    // than "3.2.1".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int order = CompareNumbers(i < a.size() ? a[i] : QString(), i < b.size() ? b[i] : QString());
        if (order != 0)
            return order;
    }
    return 0;
}

} // namespace

namespace UpdateCheck {

FormData Request(const QString& longDate, const QString& longTime, bool xAvailable, const QString& version)
{
    FormData data;
    // The pairs are set in this order, and date and time are joined by one space.
    data.Set(QStringLiteral("sProNum"), QStringLiteral("6"));
    data.Set(QStringLiteral("sUTime"), longDate + u' ' + longTime);
    data.Set(QStringLiteral("sUMs1"), xAvailable ? QStringLiteral("mac X") : QStringLiteral("mac classic"));
    data.Set(QStringLiteral("sUMs2"), version);
    data.Set(QStringLiteral("sUMs3"), QStringLiteral("empty"));
    return data;
}

FormData RequestNow(bool xAvailable, const QString& version)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return Request(locale.toString(now.date(), QLocale::LongFormat), locale.toString(now.time(), QLocale::LongFormat),
                   xAvailable, version);
}

QString StripTags(const QString& reply, const QString& tag)
{
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    // The search includes "<", so the tag "version" never matches inside "<beta version>". The
    // reply "<Version> 3.4 </version>" gives "3.4", and "<version>3.4<version>3.5" also gives
    // "3.4".
    const qsizetype start = reply.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    QString value = reply.mid(start + open.size());
    const qsizetype nextOpen = value.indexOf(open, 0, Qt::CaseInsensitive);
    if (nextOpen >= 0)
        value.truncate(nextOpen);
    const qsizetype end = value.indexOf(close, 0, Qt::CaseInsensitive);
    if (end >= 0)
        value.truncate(end);
    return value.trimmed();
}

// "v3" has no leading run, so its numbers are empty and compare as 0. "3..1" gives "3", "", "1".
// "3.4 beta" has no number after it, so hasBeta stays false. "Beta 007" gives beta "7".
Version ParseVersion(const QString& text)
{
    static const QRegularExpression leadingRun(QStringLiteral("^[0-9.]*"));
    static const QRegularExpression betaNumber(QStringLiteral("^\\s*([0-9]+)"));
    const QString trimmed = text.trimmed();
    Version version;
    const QString run = leadingRun.match(trimmed).captured(0);
    if (!run.isEmpty()) {
        for (const QString& field : run.split(u'.'))
            version.numbers << WithoutLeadingZeros(field);
    }
    const qsizetype beta = trimmed.indexOf(QStringLiteral("beta"), 0, Qt::CaseInsensitive);
    if (beta >= 0) {
        const QRegularExpressionMatch number = betaNumber.match(trimmed.mid(beta + 4));
        if (number.hasMatch()) {
            version.hasBeta = true;
            version.beta = WithoutLeadingZeros(number.captured(1));
        }
    }
    return version;
}

bool IsNewerRelease(const QString& offered, const QString& running)
{
    // Beta parts are ignored here: an offer "3.4 beta 2" against a running "3.4" is equal, not
    // newer.
    return CompareNumberLists(ParseVersion(offered).numbers, ParseVersion(running).numbers) > 0;
}

bool IsNewerBeta(const QString& offered, const QString& running)
{
    const Version offer = ParseVersion(offered);
    if (!offer.hasBeta)
        return false;
    const Version own = ParseVersion(running);
    const int order = CompareNumberLists(offer.numbers, own.numbers);
    // The offer "3.4 beta 3" against a running "3.4 beta 2" is newer by the beta. Against a
    // running "3.5" it is older, and its beta is never looked at.
    return order > 0 || (order == 0 && CompareNumbers(offer.beta, own.beta) > 0);
}

} // namespace UpdateCheck
