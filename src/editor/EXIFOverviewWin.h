#pragma once
// "EXIF / IPTC Data": the metadata of the interactive window's picture as a list of names and
// values, and an "Edit" button for each watermark text line (through the token editor).
//
// The interactive window's "Meta Data" button uses one call once it has read the picture:
//
//     EXIFOverviewWin::ShowMetadata(*reader.imgEXIF, this);
//
// The list's cells can be edited, but nothing reads them back: an edit changes no setting and no
// file and is gone when the window closes.
#include "platform/files/Dictionary.h"
#include "platform/forms/Forms.h"

#include <QString>

const Forms::FormDef& EXIFOverviewWinForm();

class EXIFOverviewWin : public Forms::Window {
  public:
    EXIFOverviewWin() : Forms::Window(EXIFOverviewWinForm()) {}

    // Lists `metadata`, one row per entry in the dictionary's index order (name, display text),
    // in the shared window (built anew when none is open, owned by `caller`'s window when one is
    // given), makes the cells editable and shows the window modally; returns once it has closed.
    static void ShowMetadata(const Dictionary& metadata, QWidget* caller = nullptr);

    // Appends one row: the metadata name and its display text, both shown as plain text.
    void AddRow(const QString& name, const QString& value);
    // Lets the user edit the text of every cell (list and rows added later alike).
    void SetCellsEditable();

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void PushButton1_Action(const Forms::Control&);
    void PushButton2_Action(const Forms::Control&);
    void PushButton3_Action(const Forms::Control&);

    bool m_editable = false;
};
