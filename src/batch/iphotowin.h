#pragma once
// "iphoto / Batch image importing": lists every picture file of the photo library ("iPhoto Library"
// in the user's Pictures folder) with a check box and a preview, and marks the checked ones one
// after the other. The library's own catalogue is not read: the folder tree is walked as it is.
#include "platform/files/FolderItem.h"
#include "platform/forms/Forms.h"

#include <QPoint>
#include <functional>
#include <optional>

const Forms::FormDef& iphotowinForm();

// The library folder; nothing when the user's Pictures folder cannot be told.
FolderItemPtr PhotoLibraryLocation();

class iphotowin : public Forms::Window
{
  public:
    iphotowin() : Forms::Window(iphotowinForm()) {}

    // The main window's top-left corner, which this window takes as its own when it opens;
    // installed by the application. Empty, or giving nothing: the window keeps its own place.
    static inline std::function<std::optional<QPoint>()> MainWindowTopLeft;

    // Walks the tree below `start` and fills the list, the count and the first preview. Rows come
    // file by file as the walk leaves them: a folder's files, then its folders' files a level
    // deeper. Links are followed, hidden items skipped, and no folder is walked twice.
    QString GetListofFiles(const FolderItemPtr& start);
    // Previews row `lb`.
    void getinfo();
    // The item's absolute path, built from its names up to the root.
    QString GetFullPath(const FolderItemPtr& item);

    int32_t lb = 0; // the row the preview shows

  protected:
    std::vector<Forms::Binding> Handlers() override;
    void Event_Open() override;

  private:
    void iphotobutton_Action(const Forms::Control&);
    void BevelPrevious_Action(const Forms::Control&);
    void BevelNext_Action(const Forms::Control&);
    void AddButton_Action(const Forms::Control&);
    void CancelButton_Action(const Forms::Control&);
    void BevelCheckAll_Action(const Forms::Control&);
    void ListBox1_Change(const Forms::Control&);

    int SelectedIndex() const;
    void SelectRow(int row);
    int RowCount() const;
};
