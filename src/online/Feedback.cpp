/*
 * Turns what the feedback form holds into the request's pairs. SupportType names the chosen type
 * row, and Request puts the system kind, the QuickTime state, the key, the product and its version
 * around the user's own texts.
 */
#include "online/Feedback.h"

#include "engine/TextForms.h"

namespace Feedback {

QString SupportType(int typeRow)
{
    // Rows outside 0 to 2, negative ones included, all fall to "Other".
    switch (typeRow) {
    case 0:
        return QStringLiteral("Feature Request");
    case 1:
        return QStringLiteral("Bug Report");
    case 2:
        return QStringLiteral("Comment");
    default:
        return QStringLiteral("Other");
    }
}

FormData Request(const Message& message, bool xAvailable, bool quickTime, const QString& key, const QString& version)
{
    FormData data;
    data.Set(QStringLiteral("User_name"), message.name);
    data.Set(QStringLiteral("User_email"), message.email);
    data.Set(QStringLiteral("User_country"), message.country);
    data.Set(QStringLiteral("Support_Type"), SupportType(message.typeRow));
    // The two system flags become fixed words. The store field is always the text for false.
    data.Set(QStringLiteral("User_OS"), xAvailable ? QStringLiteral("MacOSX") : QStringLiteral("MacOS"));
    data.Set(QStringLiteral("User_QuickTime"),
             quickTime ? QStringLiteral("Installed") : QStringLiteral("Not Installed"));
    data.Set(QStringLiteral("Aut"), key);
    data.Set(QStringLiteral("App_main"), QStringLiteral("IKV"));
    data.Set(QStringLiteral("App_version"), version);
    data.Set(QStringLiteral("App_Store"), Prefs::BooltoString(false));
    data.Set(QStringLiteral("User_comment"), message.comment);
    return data;
}

} // namespace Feedback
