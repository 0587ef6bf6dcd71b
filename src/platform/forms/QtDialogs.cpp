/*
 * Puts the dialog service on Qt's own dialogs, each run through Forms::RunModal, so a dialog that
 * never appears counts as cancelled. Every entry checks CanAsk first. Without a display, or in an
 * unattended run, a question goes to standard error and returns its cancel index, and file, colour
 * and text requests return empty. The sink set by InstallMessageBoxSink turns each text into a
 * one-button Question. It asks that question at once on the main thread, or queues it to the main
 * thread from any other thread. g_unattended is written only by that installer and is read through
 * CanAsk.
 */
#include "platform/forms/QtDialogs.h"

#include "platform/files/Messages.h"
#include "platform/forms/ModalWait.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QThread>

namespace Dialogs
{
namespace
{

bool g_unattended = false;

// qobject_cast turns a parent that is not a widget into null, and the dialog then has no parent.
QWidget* ParentWidget(QObject* parent)
{
    return qobject_cast<QWidget*>(parent);
}

void ToStderr(const QString& text)
{
    QTextStream err(stderr);
    err << text << Qt::endl;
}

QMessageBox::Icon BoxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Note:
        return QMessageBox::Information;
    case Icon::Caution:
        return QMessageBox::Warning;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    // Any other icon shows none.
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt's own file dialog rather than the desktop's, so the prompt and the button caption show.
QStringList RunFileDialog(const FileRequest& request, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    if (!CanAsk())
        return {};
    QFileDialog dialog(ParentWidget(request.parent), request.title, request.startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // Directory mode alone still lists files; ShowDirsOnly hides them.
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    // The prompt takes the place of the "Look in" label.
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, request.prompt);
    if (!request.actionCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (Forms::RunModal(dialog) != QDialog::Accepted)
        return {};
    QStringList chosen;
    // Made absolute, so callers get full paths.
    for (const QString& path : dialog.selectedFiles())
        chosen << QFileInfo(path).absoluteFilePath();
    return chosen;
}

} // namespace

bool HasDisplay()
{
    // A core application without widgets cannot show boxes.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms have no screen a person sees.
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int QtService::Ask(const Question& question)
{
    if (!CanAsk()) {
        // The explanation follows on its own line; a text "Save?" with an explanation "Unsaved"
        // prints two lines.
        ToStderr(question.explanation.isEmpty() ? question.text : question.text + '\n' + question.explanation);
        // The cancel index is returned as it stands, whether or not it names one of the buttons.
        return question.cancelButton;
    }
    QMessageBox box(ParentWidget(question.parent));
    if (!question.title.isEmpty())
        box.setWindowTitle(question.title);
    box.setText(question.text);
    box.setInformativeText(question.explanation);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(BoxIcon(question.icon));
    // No buttons given means a single OK, so `made` below is never empty.
    const QStringList buttons = question.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : question.buttons;
    std::vector<QPushButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button =
            box.addButton(buttons[i], i == question.cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        made.push_back(button);
    }
    // The first button is always the default.
    box.setDefaultButton(made.front());
    if (question.cancelButton >= 0 && question.cancelButton < static_cast<int>(made.size()))
        box.setEscapeButton(made[static_cast<size_t>(question.cancelButton)]);
    // The result is not used; the answer comes from which button was clicked.
    Forms::RunModal(box);
    for (size_t i = 0; i < made.size(); ++i) {
        if (box.clickedButton() == made[i])
            return static_cast<int>(i);
    }
    // -1 when the clicked button is none of those made here.
    return -1;
}

QString QtService::OpenFile(const FileRequest& request)
{
    const QStringList chosen = RunFileDialog(request, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    // The first path only; empty when cancelled or when nothing could be asked.
    return chosen.isEmpty() ? QString() : chosen.front();
}

QStringList QtService::OpenFiles(const FileRequest& request)
{
    return RunFileDialog(request, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString QtService::SaveFile(const FileRequest& request)
{
    const QStringList chosen = RunFileDialog(request, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    return chosen.isEmpty() ? QString() : chosen.front();
}

QString QtService::SelectFolder(const FileRequest& request)
{
    const QStringList chosen = RunFileDialog(request, QFileDialog::Directory, QFileDialog::AcceptOpen);
    return chosen.isEmpty() ? QString() : chosen.front();
}

std::optional<QColor> QtService::ChooseColor(const QColor& initial, const QString& prompt, QObject* parent)
{
    if (!CanAsk())
        return std::nullopt;
    QColorDialog dialog(initial, ParentWidget(parent));
    if (!prompt.isEmpty())
        dialog.setWindowTitle(prompt);
    // An accepted dialog that leaves an invalid colour still counts as no choice.
    if (Forms::RunModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QString> QtService::AskText(const QString& title, const QString& prompt, const QString& initial,
                                          QObject* parent)
{
    if (!CanAsk())
        return std::nullopt;
    QInputDialog dialog(ParentWidget(parent));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(initial);
    if (Forms::RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty text comes back as an empty string; only cancelling gives nullopt.
    return dialog.textValue();
}

void InstallQtService()
{
    Install(std::make_shared<QtService>());
}

bool CanAsk()
{
    return HasDisplay() && !g_unattended;
}

void InstallMessageBoxSink(bool unattended)
{
    // Set before the sink is installed, since the sink reads it through CanAsk for every text.
    g_unattended = unattended;
    SetMessageSink([](const QString& text) {
        if (!CanAsk()) {
            ToStderr(MessageLine(text));
            return;
        }
        // The box keeps its fixed text; the reason, when there is one, stands under it.
        Question question;
        question.text = text;
        question.explanation = MessageReason();
        question.buttons = {QStringLiteral("OK")};
        QCoreApplication* app = QCoreApplication::instance();
        // On the main thread the box is shown here and waited for.
        if (QThread::currentThread() == app->thread()) {
            Dialogs::Instance().Ask(question);
            return;
        }
        // Waiting here for the main thread could deadlock with a box it is showing: hand the text
        // over and go on.
        QMetaObject::invokeMethod(
            app, [question] { Dialogs::Instance().Ask(question); }, Qt::QueuedConnection);
    });
}

} // namespace Dialogs
