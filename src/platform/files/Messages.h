#pragma once
// One sink through which every fixed message text of the program is shown: a modal box in the
// program, a recorder in tests, standard error on a headless command-line run.
//
// A message box shows its fixed text; the line on standard error also names the file the message
// is about and, when there is one, the system's reason: "unable to open picture: /photos/x.jpg" or
// "Problems watermarking the image: /out/x.jpg: No space left on device".
#include <QString>
#include <functional>

using MessageSink = std::function<void(const QString&)>;

// Shows a message. Safe to call from any thread: the sink is called under a lock.
void MsgBox(const QString& text);
// Shows a message with the reason behind it (for standard error and the box's smaller text).
void MsgBox(const QString& text, const QString& reason);

// How many messages have been shown since the program started.
qint64 MessagesShown();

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

// Inside a sink: the file the message being shown is about, and its reason (both may be empty).
QString MessageFile();
QString MessageReason();
// The standard-error line of the message being shown: the text, the file, the reason.
QString MessageLine(const QString& text);
