#pragma once
// The feedback request without its window: the eleven pairs the feedback form sends, and the shared
// key the server expects with them.
#include "platform/net/HTTPSocket.h"

#include <QString>

namespace Feedback {

// The key the server checks (build setting INKVANE_SHARED_KEY). It travels only in the request's
// body: it is never logged, shown or written anywhere else.
inline QString SharedKey = QStringLiteral(INKVANE_SHARED_KEY);

// What the user typed and chose; `typeRow` is the type menu's row (0 "Feature Request",
// 1 "Bug Report", 2 "Comment", anything else "Other").
struct Message {
    QString name = {};
    QString email = {};
    QString country = {};
    int typeRow = 0;
    QString comment = {};
};

// The pairs in the order they travel; every text as typed, nothing trimmed.
FormData Request(const Message& message, bool xAvailable, bool quickTime, const QString& key, const QString& version);

// The name of a type row as the server knows it.
QString SupportType(int typeRow);

} // namespace Feedback
