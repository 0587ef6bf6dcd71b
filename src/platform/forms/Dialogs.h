#pragma once
// Every modal question of the program goes through this one service. The program installs the Qt
// implementation at start-up; tests install a scripted one that answers and records, so no test
// ever waits on a real dialog. A question is a modal dialog window over the window it belongs to.
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QObject;

namespace Dialogs {

// The graphic beside a question's text.
enum class Icon { None, Note, Caution, Stop, Question };

// A message box with buttons. The answer is the index into `buttons` of the button pressed, or -1
// when the box was closed without one (Escape).
struct Question {
    QString title;
    QString text;          // main text
    QString explanation;   // smaller text under it, may be empty
    QStringList buttons;   // in reading order; the first is the default
    int cancelButton = -1; // the button Escape presses, -1 none
    Icon icon = Icon::None;
    QObject* parent = nullptr; // window the question belongs to (the dialog opens over it), may be null
};

// Open, save and folder choosers. Answers are POSIX absolute paths; an empty answer is a cancel.
struct FileRequest {
    QString title;
    QString startFolder;   // may be empty
    QString defaultName;   // save dialogs: the suggested file name
    QStringList filters;   // name filters like "Images (*.jpg *.png)"; empty means every file
    QString prompt;        // text shown in the dialog above its list, may be empty
    QString actionCaption; // caption of the accepting button; empty keeps the dialog's own
    QObject* parent = nullptr;
};

class Service {
public:
    virtual ~Service() = default;
    virtual int Ask(const Question& question) = 0;
    virtual QString OpenFile(const FileRequest& request) = 0;
    virtual QStringList OpenFiles(const FileRequest& request) = 0;
    virtual QString SaveFile(const FileRequest& request) = 0;
    virtual QString SelectFolder(const FileRequest& request) = 0;
    // A colour chooser; nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial, const QString& prompt, QObject* parent) = 0;
    // A line of text; nothing when cancelled.
    virtual std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& initial,
                                           QObject* parent) = 0;
};

// The installed service. Without one installed, every question is answered as cancelled.
Service& Instance();
// Installs a service (the program's or a test's) and returns the previous one.
std::shared_ptr<Service> Install(std::shared_ptr<Service> service);

// Convenience: a question with one OK button.
int Ask(const QString& text, const QStringList& buttons = {"OK"}, int cancelButton = -1);

} // namespace Dialogs
