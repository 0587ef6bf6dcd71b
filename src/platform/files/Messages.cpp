#include "platform/files/Messages.h"

#include <QTextStream>
#include <mutex>

namespace {
std::recursive_mutex g_mutex;
MessageSink g_sink;
}

void MsgBox(const QString& text)
{
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(text);
        return;
    }
    QTextStream err(stderr);
    err << text << Qt::endl;
}

MessageSink SetMessageSink(MessageSink sink)
{
    std::lock_guard lock(g_mutex);
    MessageSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}
