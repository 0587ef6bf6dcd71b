#pragma once
// The update check without its window: the request's pairs, the tagged values of the reply, and the
// judgement whether an offered release or beta is newer than the running version.
#include "platform/net/HTTPSocket.h"

#include <QDateTime>
#include <QString>

namespace UpdateCheck {

// The update request: product number, the moment of the check (date and time as given), the
// system kind and the running version text, unchanged.
FormData Request(const QString& longDate, const QString& longTime, bool xAvailable, const QString& version);
// The same for now: one reading of the clock, date and time in the system locale's long forms.
FormData RequestNow(bool xAvailable, const QString& version);

// The trimmed value of "<tag>value</tag>" in a reply, tag names in any letter case; empty when the
// tag is missing. The value runs to the closing tag, or to the next opening one, or to the end.
QString StripTags(const QString& reply, const QString& tag);

// A version as the comparison sees it: the whole numbers of its leading run of digits and dots
// ("3.2.1" of "3.2.1  Beta 2"), and the whole number after its first "beta" (any letter case).
struct Version {
    QStringList numbers;  // decimal digits without leading zeros ("" for 0)
    QString beta;         // likewise; empty when there is none or it is 0
    bool hasBeta = false; // "beta" followed by a number
};
Version ParseVersion(const QString& text);

// A release offer counts when its numbers are greater than the running version's (a missing field
// counts as 0).
bool IsNewerRelease(const QString& offered, const QString& running);
// A beta offer needs "beta" and a number, and counts when its numbers are greater, or equal with a
// greater beta number (a running release has beta number 0).
bool IsNewerBeta(const QString& offered, const QString& running);

} // namespace UpdateCheck
