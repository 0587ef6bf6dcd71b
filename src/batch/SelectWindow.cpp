#include "batch/SelectWindow.h"

#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "platform/files/CatchAll.h"
#include "platform/files/FileType.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Icons.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>

namespace
{

const QString kButtonFailed = QStringLiteral("Error in Replace image button");
const QString kPaintFailed = QStringLiteral("error in SelectWindow.alerticon");

const QString kImagePrompt = QStringLiteral("Choose the source image");
const QString kImageTitle = QStringLiteral("Select the image to watermark");
const QString kFolderCaption = QStringLiteral("Select");
const QString kFolderTitle = QStringLiteral("Select folder");
const QString kFolderPrompt = QStringLiteral("Select the folder that has your images in it");

const QString kCautionType = QStringLiteral("caut");
const QString kCautionCreator = QStringLiteral("macs");

// Raises a run flag for as long as it lives, and lowers it however the run ends: the flag means
// "this run is under way", and a run that failed is over too.
class RunFlag
{
  public:
    explicit RunFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunFlag() { m_flag = false; }
    RunFlag(const RunFlag&) = delete;
    RunFlag& operator=(const RunFlag&) = delete;

  private:
    bool& m_flag;
};

bool InteractiveBoxTicked()
{
    return FlowHooks::InteractiveBoxValue && FlowHooks::InteractiveBoxValue();
}

} // namespace

std::vector<Forms::Binding> SelectWindow::Handlers()
{
    return {FORMS_HANDLER(ImageButton_Action), FORMS_HANDLER(FolderButton_Action), FORMS_HANDLER(CancelButton_Action),
            FORMS_HANDLER(Canvas1_Paint)};
}

void SelectWindow::ImageButton_Action(const Forms::Control&)
{
    const QPointer<SelectWindow> self(this);
    const bool done = CatchAll(kButtonFailed, [&] {
        Dialogs::FileRequest request;
        request.title = kImageTitle;
        request.prompt = kImagePrompt;
        // "special/any" has no extensions: every file may be chosen.
        request.parent = this;
        const QString chosen = Dialogs::Instance().OpenFile(request);
        const FolderItemPtr file = chosen.isEmpty() ? nullptr : FolderItem::Make(chosen);
        if (file && file->Exists()) {
            // Asks before an output would replace this very file, for this run only.
            const RunFlag single(Prefs::MarkSingleImage);
            setVisible(false);
            if (InteractiveBoxTicked() && FlowHooks::InteractiveOpen) {
                Prefs::interactiveItem1 = file;
                Prefs::interactiveItem2 = nullptr;
                hide();
                // Returns at once; the interactive window stays open on its own and marks the file
                // later, with the flag down.
                FlowHooks::InteractiveOpen(file);
            } else {
                WaterVars::MarkImg(file, nullptr, false);
            }
        }
        return true;
    });
    // Lowered however the handler ended, a cancelled dialog included: this also ends the confirming
    // that an import run left switched on.
    Prefs::MarkSingleImage = false;
    if (!self)
        return;
    if (done)
        close();
    else
        AfterFailure();
}

void SelectWindow::FolderButton_Action(const Forms::Control&)
{
    const QPointer<SelectWindow> self(this);
    const bool done = CatchAll(kButtonFailed, [&] {
        Dialogs::FileRequest request;
        request.title = kFolderTitle;
        request.prompt = kFolderPrompt;
        request.actionCaption = kFolderCaption;
        request.startFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        request.parent = this;
        const QString chosen = Dialogs::Instance().SelectFolder(request);
        const FolderItemPtr folder = chosen.isEmpty() ? nullptr : FolderItem::Make(chosen);
        if (!folder || !folder->Exists())
            return true;
        setVisible(false);
        {
            // The single-image flow collects its outputs while this is set, instead of opening each
            // one as it is written.
            const RunFlag marking(Prefs::markingFolder);
            Prefs::folderPreviewItems.clear();
            WaterVars::Markfld(folder, nullptr);
        }
        if (Prefs::PreviewAfterCreation) {
            // The list is read afresh at every step: the launcher may yield.
            for (qsizetype i = 0; i < Prefs::folderPreviewItems.size(); ++i) {
                const FolderItemPtr item = Prefs::folderPreviewItems.at(i);
                if (item && item->Exists() && FlowHooks::Launch)
                    FlowHooks::Launch(item);
                QCoreApplication::processEvents();
            }
        }
        return true;
    });
    if (!self)
        return;
    if (done)
        close();
    else
        AfterFailure();
}

void SelectWindow::CancelButton_Action(const Forms::Control&)
{
    close();
}

void SelectWindow::AfterFailure()
{
    if (!isVisible())
        close();
}

void SelectWindow::Canvas1_Paint(const Forms::Control& control, Graphics& g, const QRect&)
{
    CatchAll(kPaintFailed, [&] {
        const IconMBS caution(kCautionType, kCautionCreator);
        const QWidget* canvas = control.widget();
        if (caution.Valid())
            caution.DrawIcon(g, 0, 0, canvas->width(), canvas->height());
        // The program's own icon as a badge on the lower right quarter of the caution sign.
        const FolderItemPtr self = ApplicationFileMBS();
        if (self && self->Exists())
            IconMBS(self).DrawIcon(g, 32, 32, 32, 32);
    });
}
