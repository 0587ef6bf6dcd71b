/*
 * Routes every message and note through Tell, which keeps it in the thread's innermost
 * HeldMessages or else runs the thread's BeforeMessages hook, counts it and hands it to the
 * installed sink or to standard error. The thread-local guards each save the previous value when
 * built and put it back when destroyed, so on one thread they must end in reverse order of
 * creation. The sinks, the per-text note counts and the reason a sink sees are handled under one
 * recursive lock, while the two message counters are atomics read without it.
 */
#include "platform/files/Messages.h"

#include <QHash>
#include <QTextStream>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(ProgramLog, "inkvane")

namespace {
// Recursive, so a sink that itself shows a message on the same thread does not deadlock on this
// lock.
std::recursive_mutex g_mutex;
MessageSink g_sink;
MessageSink g_noteSink;
std::atomic<qint64> g_shown{0};
std::atomic<qint64> g_apart{0};
QHash<QString, qint64> g_notesByText;   // under g_mutex
// A thread with no MessagesCounted alive counts its messages as failures.
thread_local MessageCount t_count = MessageCount::Failure;
thread_local QString t_subject;
thread_local QString t_reason;
thread_local HeldMessages* t_held = nullptr;
thread_local std::function<void()>* t_before = nullptr;
thread_local bool t_inBefore = false;
}

void MsgBox(const QString& text)
{
    MsgBox(text, QString());
}

void MsgBox(const QString& text, const QString& reason)
{
    Tell(text, reason, false);
}

void TellNote(const QString& text, const QString& reason)
{
    Tell(text, reason, true);
}

MessageSink SetNoteSink(MessageSink sink)
{
    std::lock_guard lock(g_mutex);
    return std::exchange(g_noteSink, std::move(sink));
}

// A message or a note, kept while this thread holds them, else shown in its place.
void Tell(const QString& text, const QString& reason, bool note)
{
    // A kept message takes the subject and count in force now, so ShowHeld can show it later as if
    // told here; it is not counted until then.
    if (t_held) {
        t_held->m_messages.append({text, reason, t_subject, note, t_count});
        return;
    }
    // t_inBefore stops the hook from running again for messages the hook itself shows; the Done
    // guard clears it even if the hook throws. The hook runs before the lock is taken.
    if (t_before && *t_before && !t_inBefore) {
        t_inBefore = true;
        struct Done {
            ~Done() { t_inBefore = false; }
        } done;
        (*t_before)();
    }
    std::lock_guard lock(g_mutex);
    // t_reason holds the reason only while the message is shown, so MessageReason and MessageLine
    // inside a sink see it; the outer value is put back afterwards.
    const QString outer = t_reason;
    t_reason = reason;
    if (note) {
        struct Restore {
            QString value;
            ~Restore() { t_reason = value; }
        } restore{outer};
        // Notes are counted per text and never in the failure or apart counters.
        ++g_notesByText[text];
        if (g_noteSink)
            g_noteSink(text);
        else
            QTextStream(stderr) << MessageLine(text) << Qt::endl;
        return;
    }
    // MessageCount::None adds to neither counter.
    if (t_count == MessageCount::Failure)
        ++g_shown;
    else if (t_count == MessageCount::Apart)
        ++g_apart;
    if (g_sink) {
        // The reason is cleared again whatever the sink does.
        struct Restore {
            QString value;
            ~Restore() { t_reason = value; }
        } restore{outer};
        g_sink(text);
        return;
    }
    QTextStream err(stderr);
    err << MessageLine(text) << Qt::endl;
    t_reason = outer;
}

qint64 MessagesShown()
{
    return g_shown;
}

qint64 MessagesApart()
{
    return g_apart;
}

qint64 NotesShown(const QString& text)
{
    std::lock_guard lock(g_mutex);
    return g_notesByText.value(text);
}

MessagesCounted::MessagesCounted(MessageCount count) : m_outer(t_count)
{
    t_count = count;
}

MessagesCounted::~MessagesCounted()
{
    t_count = m_outer;
}

MessageSink SetMessageSink(MessageSink sink)
{
    std::lock_guard lock(g_mutex);
    MessageSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

HeldMessages::HeldMessages() : m_outer(t_held)
{
    t_held = this;
}

HeldMessages::~HeldMessages()
{
    t_held = m_outer;
}

QList<HeldMessage> HeldMessages::Take()
{
    return std::exchange(m_messages, {});
}

void ShowHeld(const QList<HeldMessage>& messages)
{
    for (const HeldMessage& message : messages) {
        // Each held message's own subject and count are restored around Tell, so it is named and
        // counted as on the thread that kept it.
        const MessageSubject about(message.subject);
        const MessagesCounted counted(message.count);
        Tell(message.text, message.reason, message.note);
    }
}

BeforeMessages::BeforeMessages(std::function<void()> before) : m_before(std::move(before)), m_outer(t_before)
{
    t_before = &m_before;
}

BeforeMessages::~BeforeMessages()
{
    // The outer one, when there was one, is still alive further up this thread's stack.
    t_before = m_outer;
}

MessageSubject::MessageSubject(const QString& path) : m_previous(t_subject)
{
    t_subject = path;
}

MessageSubject::~MessageSubject()
{
    t_subject = m_previous;
}

QString MessageFile()
{
    return t_subject;
}

QString MessageReason()
{
    return t_reason;
}

MessageCount MessageCounting()
{
    return t_count;
}

QString EscapedName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // Other control characters and DEL become two hex digits, so character 0x1b gives "\x1b".
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString MessageLine(const QString& text)
{
    QString line = text;
    // Each part is added only when it is not empty: with no file and no reason the line is the
    // text alone.
    if (!t_subject.isEmpty())
        line += QStringLiteral(": ") + EscapedName(t_subject);
    if (!t_reason.isEmpty())
        line += QStringLiteral(": ") + t_reason;
    return line;
}
