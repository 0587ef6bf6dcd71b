#pragma once
// The program's dialog service on Qt's own dialogs, and the message sink that shows MsgBox texts
// in modal boxes. Where there is no display to show a box on (the offscreen and minimal
// platforms), nothing waits for a click nobody can give: texts and questions go to standard
// error and every question is answered as cancelled.
#include "platform/forms/Dialogs.h"

namespace Dialogs
{

class QtService : public Service
{
  public:
    int Ask(const Question& question) override;
    QString OpenFile(const FileRequest& request) override;
    QStringList OpenFiles(const FileRequest& request) override;
    QString SaveFile(const FileRequest& request) override;
    QString SelectFolder(const FileRequest& request) override;
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& prompt, QObject* parent) override;
    std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& initial,
                                   QObject* parent) override;
};

// Whether boxes can be shown: an application object on a platform with a screen to show them.
bool HasDisplay();

// Installs QtService as the dialog service.
void InstallQtService();

// Makes MsgBox show each text in a modal box through the dialog service (standard error only
// without a display). A text shown from another thread is handed to the main thread without
// waiting. `unattended` (a command-line run): no person is there to answer, with a display or
// without; every text goes to standard error only and every question of the service is answered
// as cancelled, as without a display.
void InstallMessageBoxSink(bool unattended = false);

// Whether the service may show a window that waits for an answer: a display, and no command-line
// run.
bool CanAsk();

} // namespace Dialogs
