#pragma once
// "Edit Text Window": edits one watermark text line and inserts tokens at the caret, a file token
// chosen from a list of seven, or the metadata token of a tag read from a sample picture.
//
// Callers (the editor's "..." buttons, the metadata overview's "Edit" buttons) use one call:
//
//     line = EditTextWin::EditLine(line, this);
//
// It hands the line over through Prefs::tmpEditText, shows a new token editor modal to the
// caller's window and returns once it has closed: the edited line after "Save && Close", the line
// it was given after "Close" (or a close by the window manager).
#include "platform/files/FolderItem.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <functional>

const Forms::FormDef& EditTextWinForm();

class EditTextWin : public Forms::Window {
  public:
    EditTextWin() : Forms::Window(EditTextWinForm()) {}

    // The opening contract in one call: Prefs::tmpEditText := text, the shared window (built anew,
    // owned by `caller`'s window when one is given), ShowModal, then Prefs::tmpEditText.
    static QString EditLine(const QString& text, QWidget* caller);

    // The picture the interactive window shows; nothing when no interactive window is open or it
    // shows none. The application wires it to that window; until then the sample picture is the
    // options' default picture. Asking never builds or closes the interactive window.
    static inline std::function<FolderItemPtr()> InteractivePictureFile;

    // The sample picture whose metadata names fill `exifpop`; nothing until one is chosen.
    FolderItemPtr CurrentPicFile;

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    // Fills the tag list from the sample picture. Runs once per opening, queued on the event loop
    // by Event_Open, so it runs once the window shows (at the latest in the caller's ShowModal);
    // it does nothing once the window has closed.
    void Thread1_Run();
    void InsertAtCaret(const QString& token);

    void PushButton1_Action(const Forms::Control&);
    void PushButton2_Action(const Forms::Control&);
    void InsertButton_Action(const Forms::Control&);
    void EXIFinsertButton_Action(const Forms::Control&);
};
