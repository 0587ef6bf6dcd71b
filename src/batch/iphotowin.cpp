/*
 * Lists the picture files under the photo library folder in a check-box list, previews one row at
 * a time and marks the checked files. Opening the window clicks its own import button. That button
 * walks the folder tree into a work list, fills the rows and previews row `lb`; the hidden third
 * column keeps each full path, which the preview and the marking read back. The selection and the
 * previous and next buttons all set `lb` and then call getinfo. Long loops let events run after
 * each step and stop as soon as the window has closed, which a QPointer to it reveals even after
 * deletion.
 */
#include "batch/iphotowin.h"

#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "engine/AppValues.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileType.h"
#include "platform/files/Num.h"
#include "platform/forms/FormWidgets.h"
#include "platform/imaging/Graphics.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace
{

const QString kLibraryName = QStringLiteral("iPhoto Library");
const QString kLibraryMissing = QStringLiteral("unable to open iPhoto library @ ");
const QString kImportFailed = QStringLiteral(" error in import from iphoto button");
const QString kGetInfoFailed = QStringLiteral("An error occured GetInfo");
const QString kNoneChecked = QStringLiteral("No images checked. Please check the items that you wish to add");
const QString kMarkingFailed = QStringLiteral("Error in ICButton");
const QString kPixels = QStringLiteral(" pixels");

// The file type names whose files are listed. Of these the program registers only JPEG, GIF, PNG
// and TIFF, so those are the files the walk finds.
const QStringList kAcceptedTypeNames = {
    QStringLiteral("image/jpeg"),        QStringLiteral("image/gif"),        QStringLiteral("image/pict"),
    QStringLiteral("image/png"),         QStringLiteral("image/svg"),        QStringLiteral("image/tiff"),
    QStringLiteral("image/x-bmp"),       QStringLiteral("image/x-macpaint"), QStringLiteral("image/x-photoshop"),
    QStringLiteral("image/x-pict"),      QStringLiteral("image/x-png"),      QStringLiteral("image/x-tiff"),
    QStringLiteral("image/x-targa"),     QStringLiteral("image/x-sgi"),      QStringLiteral("image/x-rgb"),
    QStringLiteral("image/x-quicktime"),
};

// The preview fits a box 400 wide (while the picture is less than 250 high) and 250 high.
constexpr int kPreviewWidth = 400;
constexpr int kPreviewHeight = 250;

// The path column holds the full path that getinfo and AddButton_Action turn back into a file;
// Event_Open hides it.
enum Column { kCheckColumn = 0, kNameColumn = 1, kPathColumn = 2 };
constexpr int kCheckColumnWidth = 40;

// Matched without regard to case, so "IMAGE/JPEG" is taken as well.
bool AcceptedType(const FolderItemPtr& file)
{
    return kAcceptedTypeNames.contains(FileTypeName(file), Qt::CaseInsensitive);
}

// A folder as the file system knows it, whatever path leads there.
using FolderIdentity = std::pair<dev_t, ino_t>;
// stat follows links, so a link and its target give the same pair; a folder that stat cannot read
// gives nothing and is never walked.
std::optional<FolderIdentity> IdentityOf(const FolderItem& folder)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(folder.AbsolutePath()).constData(), &info) != 0)
        return std::nullopt;
    return FolderIdentity{info.st_dev, info.st_ino};
}

// The item a folder entry stands for: a link is followed to its target; a link that leads nowhere
// stands for nothing.
FolderItemPtr ResolvedEntry(const FolderItemPtr& entry)
{
    if (!entry->IsAlias())
        return entry;
    // canonicalFilePath resolves every link in the chain and is empty when the target does not
    // exist.
    const QString target = QFileInfo(entry->AbsolutePath()).canonicalFilePath();
    return target.isEmpty() ? nullptr : FolderItem::Make(target);
}

// Runs pending events so the window stays responsive during long loops; the QPointer is null once
// the window has been deleted, and IsClosed covers a window closed but not yet deleted.
bool StillOpenAfterYield(const QPointer<iphotowin>& window)
{
    QCoreApplication::processEvents();
    return window && !window->IsClosed();
}

// An unset hook counts as an unticked box.
bool InteractiveBoxTicked()
{
    return FlowHooks::InteractiveBoxValue && FlowHooks::InteractiveBoxValue();
}

} // namespace

FolderItemPtr PhotoLibraryLocation()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return nullptr;
    return FolderItem::Make(pictures)->Child(kLibraryName);
}

std::vector<Forms::Binding> iphotowin::Handlers()
{
    return {FORMS_HANDLER(iphotobutton_Action), FORMS_HANDLER(BevelPrevious_Action),
            FORMS_HANDLER(BevelNext_Action),    FORMS_HANDLER(AddButton_Action),
            FORMS_HANDLER(CancelButton_Action), FORMS_HANDLER(BevelCheckAll_Action),
            FORMS_HANDLER(ListBox1_Change)};
}

void iphotowin::Event_Open()
{
    CatchSilently([this] {
        if (MainWindowTopLeft) {
            if (const std::optional<QPoint> corner = MainWindowTopLeft())
                setGeometry(QRect(*corner, size()));
        }
        get<QCheckBox>("CopyBox")->setChecked(false);
        // Two columns in sight: the check box and the name. The path stays out of sight.
        auto* list = get<QTreeWidget>("ListBox1");
        list->header()->setStretchLastSection(false);
        list->header()->resizeSection(kCheckColumn, kCheckColumnWidth);
        list->header()->resizeSection(kNameColumn, list->viewport()->width() - kCheckColumnWidth);
        list->setColumnHidden(kPathColumn, true);
        // Fills the list as soon as the window opens, through the same path as a click by the
        // user.
        get<QPushButton>("iphotobutton")->click();
    });
}

void iphotowin::iphotobutton_Action(const Forms::Control&)
{
    CatchAll(kImportFailed, [this] {
        const FolderItemPtr library = PhotoLibraryLocation();
        if (Deref(library).Exists())
            GetListofFiles(library);
        else
            MsgBox(kLibraryMissing + library->AbsolutePath());
    });
}

QString iphotowin::GetListofFiles(const FolderItemPtr& start)
{
    // The walk yields to events many times; the lambda checks this pointer after each yield to
    // learn whether the window still exists.
    const QPointer<iphotowin> self(this);
    return CatchSilently([&]() -> QString {
        Deref(start);
        QList<FolderItemPtr> work{start};
        // Every folder taken into the work list, so that a link leading back up ends the descent
        // instead of growing the list for ever.
        std::set<FolderIdentity> folders;
        // The start's own folder is recorded first, so a link inside the tree that leads back to
        // it is not walked again.
        if (start->Directory()) {
            if (const auto identity = IdentityOf(*start))
                folders.insert(*identity);
        }
        // A pass that meets no folder ends the walk, so at the end the list holds only files, or
        // the start itself when it is a file. Example: [A], with A holding f1 and folder B, and B
        // holding f2. Expanding A gives [f1, B]; B, now at position 1, gives [f1, f2]; a second
        // pass meets no folder and stops.
        bool expanded = true;
        while (expanded) {
            expanded = false;
            for (qsizetype position = 0; position < work.size(); ++position) {
                const FolderItemPtr entry = work.at(position);
                if (entry->Directory()) {
                    expanded = true;
                    for (const QString& name : entry->ChildNames()) {
                        const FolderItemPtr child = entry->Child(name);
                        // A hidden entry is skipped before its link is followed, and the target is
                        // checked again, so a visible link to a hidden item is skipped too.
                        const FolderItemPtr item = child->Visible() ? ResolvedEntry(child) : nullptr;
                        if (item && item->Visible()) {
                            if (item->Directory()) {
                                const auto identity = IdentityOf(*item);
                                // insert reports false for a folder already taken, so a folder
                                // reached by two paths is walked once.
                                if (identity && folders.insert(*identity).second)
                                    work.append(item);
                            } else if (AcceptedType(item)) {
                                work.append(item);
                            }
                        }
                        // Returning here leaves the list as it was, because rows are added only
                        // once the walk has finished.
                        if (!StillOpenAfterYield(self))
                            return {};
                    }
                    // The entry that moves up into this place waits for the next pass.
                    work.removeAt(position);
                }
                if (!StillOpenAfterYield(self))
                    return {};
            }
            if (!StillOpenAfterYield(self))
                return {};
        }

        // Rows are appended to whatever the list already holds, and each starts unchecked.
        auto* list = get<QTreeWidget>("ListBox1");
        for (const FolderItemPtr& item : work) {
            auto* row = new QTreeWidgetItem(list);
            row->setCheckState(kCheckColumn, Qt::Unchecked);
            row->setTextAlignment(kCheckColumn, Qt::AlignCenter);
            row->setText(kNameColumn, item->Name());
            row->setTextAlignment(kNameColumn, Qt::AlignCenter);
            row->setText(kPathColumn, GetFullPath(item));
            if (!StillOpenAfterYield(self))
                return {};
        }
        Forms::SetText(get<QLabel>("TotalImagesText"), Str(list->topLevelItemCount()));
        // On an empty list SelectRow selects nothing and getinfo returns at once.
        SelectRow(0);
        getinfo();
        return {};
    });
}

// Walks Parent() up to the top, putting each name in front, followed by App::kBreak. With a
// one-character kBreak of "/", the items "a.jpg", "Users" and the root (empty name) give "a.jpg/",
// then "Users/a.jpg/", then "/Users/a.jpg/".
QString iphotowin::GetFullPath(const FolderItemPtr& item)
{
    // The root's name is empty, so the path begins with the separator.
    QString path;
    for (FolderItemPtr at = item; at; at = at->Parent())
        path = at->Name() + App::kBreak + path;
    // Drops the last character, the separator added after the item's own name, so the example ends
    // as "/Users/a.jpg".
    path.chop(1);
    return path;
}

void iphotowin::getinfo()
{
    CatchAll(kGetInfoFailed, [this] {
        auto* list = get<QTreeWidget>("ListBox1");
        // A list with no rows, or one whose first row has no name, leaves the preview untouched.
        if (list->topLevelItemCount() == 0 || list->topLevelItem(0)->text(kNameColumn).isEmpty())
            return;
        // No row chosen (the user cleared the choice): the preview stays as it is.
        if (lb < 0 || lb >= list->topLevelItemCount())
            return;
        const FolderItemPtr file =
            GetFolderItemModule::GetFolderItemFromAbsolutePath(list->topLevelItem(lb)->text(kPathColumn));
        Deref(file);
        // App::quick chooses the opener; a picture that does not open leaves the preview as it is.
        const PicturePtr picture = App::quick != 0 ? PictureOpen(file) : OpenAsJPEGMBS(file, true);
        if (!picture)
            return;
        const int w = picture->Width();
        const int h = picture->Height();
        int previewWidth = w;
        int previewHeight = h;
        // A picture wider than 400 and under 250 high is fitted to 400 wide, e.g. 800 x 200
        // becomes 400 x 100. Any picture 250 or more high is fitted to 250 high whatever its
        // width, e.g. 1000 x 500 becomes 500 x 250. All others keep their size, e.g. 300 x 200.
        if (w > kPreviewWidth && h < kPreviewHeight) {
            previewWidth = kPreviewWidth;
            previewHeight = ToInt32(static_cast<double>(kPreviewWidth) * h / w);
        } else if (h >= kPreviewHeight) {
            previewHeight = kPreviewHeight;
            previewWidth = ToInt32(static_cast<double>(kPreviewHeight) * w / h);
        }
        const PicturePtr preview = Picture::Make(previewWidth, previewHeight);
        Graphics(*preview).DrawPicture(*picture, 0, 0, previewWidth, previewHeight);

        auto* canvas = get<Forms::Canvas>("Pcanvas");
        canvas->resize(canvas->width(), previewHeight);
        canvas->resize(previewWidth, previewHeight);
        canvas->SetBackdrop(preview);
        // The labels give the picture's own size, not the preview's.
        Forms::SetText(get<QLabel>("heightText"), Str(h) + kPixels);
        Forms::SetText(get<QLabel>("widthText"), Str(w) + kPixels);
    });
}

int iphotowin::RowCount() const
{
    return get<QTreeWidget>("ListBox1")->topLevelItemCount();
}

int iphotowin::SelectedIndex() const
{
    auto* list = get<QTreeWidget>("ListBox1");
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Nothing selected gives -1, which getinfo treats as no row.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
}

void iphotowin::SelectRow(int row)
{
    // A row that does not exist (an empty list) selects nothing.
    auto* list = get<QTreeWidget>("ListBox1");
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->setCurrentItem(item);
        item->setSelected(true);
    }
}

void iphotowin::ListBox1_Change(const Forms::Control&)
{
    lb = SelectedIndex();
    getinfo();
}

void iphotowin::BevelPrevious_Action(const Forms::Control&)
{
    // From the first row, or from none (-1), it wraps to the last; otherwise it steps back from
    // the selected row. With 5 rows, lb 0 gives 4, and row 3 selected gives 2.
    lb = lb <= 0 ? RowCount() - 1 : SelectedIndex() - 1;
    getinfo();
    SelectRow(lb);
}

void iphotowin::BevelNext_Action(const Forms::Control&)
{
    // From the last row it wraps to the first; otherwise it steps on from the selected row. With 5
    // rows, lb 4 gives 0, row 1 selected gives 2, and lb -1 with nothing selected gives -1 + 1 =
    // 0.
    lb = lb < RowCount() - 1 ? SelectedIndex() + 1 : 0;
    getinfo();
    SelectRow(lb);
}

void iphotowin::BevelCheckAll_Action(const Forms::Control&)
{
    const QPointer<iphotowin> self(this);
    auto* list = get<QTreeWidget>("ListBox1");
    // Each row is ticked, with events run between rows; closing the window stops the loop part
    // way.
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        list->topLevelItem(row)->setCheckState(kCheckColumn, Qt::Checked);
        if (!StillOpenAfterYield(self))
            return;
    }
}

void iphotowin::AddButton_Action(const Forms::Control&)
{
    const QPointer<iphotowin> self(this);
    CatchAll(kMarkingFailed, [&] {
        auto* list = get<QTreeWidget>("ListBox1");
        auto checked = [list](int row) { return list->topLevelItem(row)->checkState(kCheckColumn) == Qt::Checked; };
        bool any = false;
        // Stops at the first checked row; with none checked the user is told and the window stays
        // open.
        for (int row = 0; row < list->topLevelItemCount() && !any; ++row)
            any = checked(row);
        if (!any) {
            MsgBox(kNoneChecked);
            return;
        }
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            if (checked(row)) {
                const FolderItemPtr file =
                    GetFolderItemModule::GetFolderItemFromAbsolutePath(list->topLevelItem(row)->text(kPathColumn));
                // Left on after the run: later runs ask before replacing a source too, until a
                // single-image run of the source chooser ends.
                Prefs::MarkSingleImage = true;
                // With the interactive box ticked and the hook installed, the file becomes the
                // interactive item and this window hides while the modal marking runs; otherwise
                // the file is marked directly.
                if (InteractiveBoxTicked() && FlowHooks::InteractiveMarkModal) {
                    Prefs::interactiveItem1 = file;
                    Prefs::interactiveItem2 = nullptr;
                    hide();
                    FlowHooks::InteractiveMarkModal(file, nullptr);
                } else {
                    WaterVars::MarkImg(file, nullptr, false);
                }
            }
            // Closed meanwhile (its close box during a save dialog): the run ends with it.
            if (!StillOpenAfterYield(self))
                return;
        }
        close();
    });
}

void iphotowin::CancelButton_Action(const Forms::Control&)
{
    close();
}
