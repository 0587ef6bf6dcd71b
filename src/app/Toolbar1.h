#pragma once
// The main window's toolbar: seven buttons and a space, each an action named after its item.
#include <QToolBar>

class QAction;

class Toolbar1 : public QToolBar
{
    Q_OBJECT
  public:
    explicit Toolbar1(QWidget* parent = nullptr);

    // The item of that name (letter case ignored); nothing when there is none.
    QAction* Item(const QString& name) const;
    QList<QAction*> Items() const { return m_items; }

  private:
    QList<QAction*> m_items;
};
