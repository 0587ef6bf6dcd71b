// The whole-folder flow: every picture file lying directly in a folder, marked one after the other
// into an output folder, with the progress window showing the file at hand.
#include "batch/ExifTool.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "batch/OutputNames.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SharedTexts.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QFile>
#include <QFileInfo>
#include <dirent.h>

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
const QString kNotUtf8 = QStringLiteral("the file's name is not valid UTF-8");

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

// Names in the folder that are not valid UTF-8: no text spells them, so they cannot be listed,
// opened or written like the others. Shown as far as they can be, with replacement characters.
QStringList UndecodableNames(const FolderItem& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder.AbsolutePath()).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.'))
            continue;
        const QString name = QString::fromUtf8(raw);
        if (name.toUtf8() != raw)
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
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
    // Complete or not at all: a half copy under the original's name would pass for the original.
    if (copies->Exists())
        CopyFileSafely(Deref(item).AbsolutePath(), copies->Child(displayName)->AbsolutePath());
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

        // A file whose name is not valid UTF-8 is told, not passed over in silence.
        for (const QString& name : UndecodableNames(Deref(sourceFolder))) {
            const MessageSubject about(sourceFolder->AbsolutePath() + QLatin1Char('/') + name);
            MsgBox(SharedTexts::kUnableToOpenPicture, kNotUtf8);
            if (Tally) {
                ++Tally->photos;
                ++Tally->failed;
            }
        }

        // One exiftool process serves every file of the run.
        const ExifTool::KeptRunning keepExifTool;
        ReportUnreadableOverlay();
        struct Underway {
            bool previous = FolderRunUnderway;
            Underway() { FolderRunUnderway = true; }
            ~Underway() { FolderRunUnderway = previous; }
        } underway;

        for (int i = 1; i <= count; ++i) {
            const FolderItemPtr item = Deref(sourceFolder).Child(names.at(i - 1));
            const MessageSubject about(item->AbsolutePath());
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
