#pragma once
// The program's home window: the large drop button, the interactive-mode box, the toolbar, the
// Configure and Easy Setup buttons, links to the options and to the saved setups, the version, the
// update-offer timer and the quit timer of a command-line run. Closing it quits the program.
#include "platform/forms/Forms.h"

#include <QStringList>

class QCheckBox;
class QMimeData;
class QTimer;

const Forms::FormDef& MainWindowForm();

class MainWindow : public Forms::Window
{
  public:
    MainWindow();

    QCheckBox* InteractiveBox() const;
    QTimer* QuitTimer() const;

    // The drop types the window declares: folders and JPEG, GIF, PNG and TIFF files.
    static bool AcceptsDrop(const QString& path);

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;
    void Event_Close() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_DropObject(const QStringList& paths) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool StaticTextx_MouseDown(const Forms::Control&, int x, int y);
    void StaticTextx_MouseUp(const Forms::Control&, int x, int y);
    void BevelButton2_DropObject(const Forms::Control&, const QStringList& paths);
    void BevelButton2_Action(const Forms::Control&);
    void Timer1_Action(const Forms::Control&);
    void ConfigButton_Action(const Forms::Control&);
    void InteractiveBox_Action(const Forms::Control&);
    void QuitTimer_Action(const Forms::Control&);
    void Toolbar11_Action(const QString& item);
    bool Label1_MouseDown(const Forms::Control&, int x, int y);
    void PushButton1_Action(const Forms::Control&);

    void DropLoop(const QStringList& paths);
    // Whether a drag holds a folder or a file of a type the window takes.
    static bool HoldsDropToMark(const QMimeData* mime);
    void EnableLinkedControls();

    bool windowopening = true;
    QWidget* m_dropButton = nullptr;
};
