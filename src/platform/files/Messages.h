#pragma once
// One sink through which every fixed message text of the program is shown: a modal box in the
// program, a recorder in tests, standard error on a headless command-line run.
//
// A message box shows its fixed text; the line on standard error also names the file the message
// is about and, when there is one, the system's reason: "unable to open picture: /photos/x.jpg" or
// "Problems watermarking the image: /out/x.jpg: No space left on device".
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <functional>

// The program's own log lines (a setup's skipped entries, a refused archive entry), which a
// command-line run keeps on standard error where it leaves Qt's own notes out.
Q_DECLARE_LOGGING_CATEGORY(ProgramLog)

using MessageSink = std::function<void(const QString&)>;

// Shows a message. Safe to call from any thread: the sink is called under a lock.
void MsgBox(const QString& text);
// Shows a message with the reason behind it (for standard error and the box's smaller text).
void MsgBox(const QString& text, const QString& reason);

// Tells a line about the file at hand that is no failure (a damaged photo marked as far as it could
// be read): held, ordered and named like a message, then given to the note sink (standard error
// when there is none); never a box, and not counted among the messages shown.
void TellNote(const QString& text, const QString& reason);
// MsgBox (`note` false) and TellNote in one.
void Tell(const QString& text, const QString& reason, bool note);
// Installs the note sink and returns the previous one. Inside it, MessageLine gives the line.
MessageSink SetNoteSink(MessageSink sink);

// How many messages have been shown since the program started, those counted apart left out.
qint64 MessagesShown();
// How many messages counted apart (CountedApart) have been shown since the program started.
qint64 MessagesApart();
// How many notes of the fixed text `text` have been told since the program started.
qint64 NotesShown(const QString& text);

// How a message shown counts: as a failure (MessagesShown), apart from those (MessagesApart), or
// not at all.
enum class MessageCount { Failure, Apart, None };

// While one lives, the messages of this thread are shown as usual but counted `count`. A message
// kept meanwhile keeps that count when it is shown.
class MessagesCounted {
public:
    explicit MessagesCounted(MessageCount count);
    ~MessagesCounted();
    MessagesCounted(const MessagesCounted&) = delete;
    MessagesCounted& operator=(const MessagesCounted&) = delete;

private:
    MessageCount m_outer;
};

// Counted apart from MessagesShown: the failure of extra work that leaves the work asked for done
// (the thumbnail of a photo that was written).
class CountedApart : public MessagesCounted {
public:
    CountedApart() : MessagesCounted(MessageCount::Apart) {}
};

// Counted nowhere: a message that only notes something, the work asked for being done all the same
// (the metadata copied by the search path's exiftool where the support folder's copy is missing).
class NotCounted : public MessagesCounted {
public:
    NotCounted() : MessagesCounted(MessageCount::None) {}
};

// Installs the sink and returns the previous one. An empty sink writes to standard error.
MessageSink SetMessageSink(MessageSink sink);

// While one lives, the messages of this thread are about this file (the innermost one counts).
class MessageSubject {
public:
    explicit MessageSubject(const QString& path);
    ~MessageSubject();
    MessageSubject(const MessageSubject&) = delete;
    MessageSubject& operator=(const MessageSubject&) = delete;

private:
    QString m_previous;
};

// A message kept back to be shown later, with the file it is about and its reason.
struct HeldMessage {
    QString text;
    QString reason;
    QString subject;
    bool note = false;
    MessageCount count = MessageCount::Failure;   // how it counts when shown
};

// While one lives, the messages of this thread are kept here instead of shown (and are not counted
// until they are): work done on a helper thread tells its failures later, on the thread that shows
// messages, in their place among the others. The innermost one counts.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // The messages kept so far, which are then no longer kept here.
    QList<HeldMessage> Take();

private:
    friend void Tell(const QString& text, const QString& reason, bool note);
    QList<HeldMessage> m_messages;
    HeldMessages* m_outer;
};

// Shows kept messages on this thread in their order, each about its own file.
void ShowHeld(const QList<HeldMessage>& messages);

// Runs `part` with the messages of this thread kept in `messages`: true when it ran to its end. A
// part that throws gives false and leaves `messages` as they were, to be run again where its
// failure is told.
template <class Part>
bool RunHolding(QList<HeldMessage>& messages, Part&& part)
{
    HeldMessages held;
    try {
        part();
    } catch (...) {
        return false;
    }
    messages = held.Take();
    return true;
}

// While one lives, `before` runs on this thread before any message of the thread is shown (not
// while it runs itself): a folder run first shows what earlier photos have to tell.
class BeforeMessages {
public:
    explicit BeforeMessages(std::function<void()> before);
    ~BeforeMessages();
    BeforeMessages(const BeforeMessages&) = delete;
    BeforeMessages& operator=(const BeforeMessages&) = delete;

private:
    std::function<void()> m_before;
    std::function<void()>* m_outer;
};

// Inside a sink: the file the message being shown is about, and its reason (both may be empty),
// and how it counts.
QString MessageFile();
QString MessageReason();
MessageCount MessageCounting();
// A file name as one line shows it: a line break or another control character in it is written
// escaped ("a\nb.jpg").
QString EscapedName(const QString& name);
// The standard-error line of the message being shown: the text, the file, the reason.
QString MessageLine(const QString& text);
