/*
 * Routes Qt events into the program: file-open events become handed-over documents, and exceptions
 * thrown during event delivery go to Forms::ReportUnhandled.
 */
#include "app/Application.h"

#include "app/AppEvents.h"
#include "platform/forms/Forms.h"

#include <QFileOpenEvent>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Forms::ReportUnhandled(std::current_exception());
    }
    return false;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        if (!path.isEmpty())
            App::Event_OpenDocument(FolderItem::Make(path));
        // Handled even when the path is empty, so the base class never sees a file-open event.
        return true;
    }
    return QApplication::event(event);
}
