// The whole-folder flow: every picture file lying directly in a folder, marked one after the other
// into an output folder, with the progress window showing the file at hand.
#include "batch/ExifTool.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "batch/OutputNames.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Messages.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QFile>

namespace WaterVars {

namespace {

const QString kMarkfldFailed = QStringLiteral("Error in MarkFLD");

const QString kFolderTitle = QStringLiteral("New Folder for watermarked folder");
const QString kFolderPrompt = QStringLiteral("Select where to put the output watermarked images folder?");

const QString kSameFolderMessage = QStringLiteral("You have selected to save the same folder as the original");
const QString kSameFolderExplanation = QStringLiteral(
    "You have selected to save the same folder as the original and this will replace the original, "
    "Click save if this is ok and Cancel if not. ");

const QString kTypePrefix = QStringLiteral("Type = ");
const QString kSourceCopiesFolder = QStringLiteral("source images");

// Taken by their extension alone; any other file only when it opens as a picture.
const QStringList kAcceptedExtensions = {
    QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("jfif"), QStringLiteral("jpe"),
    QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("jfx"),
    QStringLiteral("pict"), QStringLiteral("bmp"),  QStringLiteral("psd"),
};

// The output folder: the one given, else the one the user picks (nothing when cancelled, or when
// the user will not mark into the source folder itself).
FolderItemPtr ChooseOutputFolder(const FolderItemPtr& sourceFolder, const FolderItemPtr& outputFolder)
{
    if (outputFolder)
        return outputFolder;

    Dialogs::FileRequest request;
    request.title = kFolderTitle;
    request.prompt = kFolderPrompt;
    const QString chosen = Dialogs::Instance().SelectFolder(request);
    if (chosen.isEmpty())
        return nullptr;
    const FolderItemPtr folder = FolderItem::Make(chosen);
    folder->CreateAsFolder();
    if (!OutputNames::SameFile(*folder, Deref(sourceFolder)))
        return folder;

    return OutputNames::ConfirmReplace(kSameFolderMessage, kSameFolderExplanation) ? folder : nullptr;
}

bool IsAcceptedExtension(const QString& extension)
{
    return kAcceptedExtensions.contains(extension, Qt::CaseInsensitive);
}

// A copy of the source in "source images" of the output folder. An earlier copy there is never
// replaced: after a second run it may be the only original left.
void KeepOriginal(const FolderItemPtr& item, const QString& displayName, const FolderItemPtr& outputFolder)
{
    const FolderItemPtr copies = Deref(outputFolder).Child(kSourceCopiesFolder);
    if (!copies->Exists())
        copies->CreateAsFolder();
    if (copies->Exists())
        QFile::copy(Deref(item).AbsolutePath(), copies->Child(displayName)->AbsolutePath());
}

} // namespace

void Markfld(const FolderItemPtr& sourceFolder, const FolderItemPtr& outputFolder)
{
    CatchAll(kMarkfldFailed, [&] {
        const bool interactive = FlowHooks::InteractiveBoxValue && FlowHooks::InteractiveBoxValue();

        const FolderItemPtr output = ChooseOutputFolder(sourceFolder, outputFolder);
        if (!output)
            return;

        // The items as they stand now, in name order: outputs written into the folder during the
        // run are neither marked again nor allowed to push a source out of reach.
        const QStringList names = Deref(sourceFolder).ChildNames();
        const int count = static_cast<int>(names.size());

        FlowHooks::Progress* progress = FlowHooks::ProgressWindow ? FlowHooks::ProgressWindow() : nullptr;
        if (progress) {
            progress->SetMaximum(count);
            progress->SetValue(0);
            progress->Show();
        }

        // One exiftool process serves every file of the run.
        const ExifTool::KeptRunning keepExifTool;

        for (int i = 1; i <= count; ++i) {
            const FolderItemPtr item = Deref(sourceFolder).Child(names.at(i - 1));
            if (!item->Visible())
                continue;
            // Linux file managers show the whole name.
            const QString displayName = item->Name();
            const QString extension = OutputNames::NameExtension(displayName);
            if (progress) {
                progress->SetText1(displayName);
                progress->SetText2(kTypePrefix + extension);
                progress->SetValue(i);
                progress->Refresh();
            }

            if (!IsAcceptedExtension(extension) && !PictureOpen(item))
                continue;

            if (Prefs::KeepOrginals)
                KeepOriginal(item, displayName, output);

            const FolderItemPtr outputFile = output->Child(OutputNames::OutputName(displayName));
            if (interactive) {
                if (FlowHooks::InteractiveMarkModal)
                    FlowHooks::InteractiveMarkModal(item, outputFile);
            } else {
                MarkImg(item, outputFile, false);
            }
        }

        if (progress)
            progress->Hide();
    });
}

} // namespace WaterVars
