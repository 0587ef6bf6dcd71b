#pragma once
// One sink through which every fixed message text of the program is shown: a modal box in the
// program, a recorder in tests, standard error on a headless command-line run.
#include <QString>
#include <functional>

using MessageSink = std::function<void(const QString&)>;

// Shows a message. Safe to call from any thread: the sink is called under a lock.
void MsgBox(const QString& text);

// Installs the sink and returns the previous one. An empty sink writes to standard error.
MessageSink SetMessageSink(MessageSink sink);
