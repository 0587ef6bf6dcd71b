#pragma once
// The program's application object on Qt: documents the desktop hands over arrive as file-open
// events, and an error that escapes an event handler ends at the application's unhandled-error
// path instead of tearing down the event loop.
#include <QApplication>

class Application : public QApplication
{
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    bool event(QEvent* event) override;
};
