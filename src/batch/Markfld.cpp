// The whole-folder flow: every picture file lying directly in a folder, marked into an output folder
// with the progress window showing the file at hand - one after the other, or, when the run asks
// nothing, overlapping on several threads with the same result.
#include "batch/CameraRaw.h"
#include "batch/ExifTool.h"
#include "batch/FlowHooks.h"
#include "batch/Flows.h"
#include "batch/FolderPipeline.h"
#include "batch/OutputNames.h"
#include "batch/Thumbnails.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Interruption.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SharedTexts.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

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

// Taken by their extension alone, as are camera-raw files: a file named as a photo the program
// reads is a photo of the run, and one that does not open fails as it would alone. Any other file
// is taken only when it opens as a picture.
const QStringList kAcceptedExtensions = {
    QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("jfif"), QStringLiteral("jpe"),
    QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("jfx"),
    QStringLiteral("pict"), QStringLiteral("bmp"),  QStringLiteral("psd"),  QStringLiteral("png"),
    QStringLiteral("webp"),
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

// The progress window names the item at hand.
void ShowProgress(FlowHooks::Progress* progress, int value, const QString& displayName, const QString& extension)
{
    if (!progress)
        return;
    // Linux file managers show the whole name.
    progress->SetText1(displayName);
    progress->SetText2(kTypePrefix + extension);
    progress->SetValue(value);
    progress->Refresh();
}

bool IsPhotoName(const QString& name)
{
    return kAcceptedExtensions.contains(OutputNames::NameExtension(name), Qt::CaseInsensitive) ||
           IsCameraRawName(name);
}

// A copy of the source photo in "source images" of the output folder: why it could not be made,
// nothing when the copy is there. A file already there is never replaced: after a second run into
// the source folder it may be the only unmarked photo left. It counts as the copy only when it
// holds the photo's very bytes (an earlier run's copy); a copy cut short, or another photo of the
// same name (cameras count their names anew), is left be, and the copy takes the next free name
// ("A-1.jpg").
QString KeepSourceCopy(const FolderItemPtr& item, const QString& displayName, const FolderItemPtr& outputFolder)
{
    const FolderItemPtr copies = Deref(outputFolder).Child(kSourceCopiesFolder);
    if (::mkdir(QFile::encodeName(copies->AbsolutePath()).constData(), 0777) != 0 && errno != EEXIST)
        return copies->AbsolutePath() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!copies->Directory())
        return copies->AbsolutePath() + QStringLiteral(": not a folder");
    const QString source = Deref(item).AbsolutePath();
    for (int n = 0;;) {
        const QString copy =
            copies->Child(n == 0 ? displayName : OutputNames::NumberedName(displayName, n))->AbsolutePath();
        struct stat standing {};
        if (::lstat(QFile::encodeName(copy).constData(), &standing) == 0) {
            if (S_ISREG(standing.st_mode) && SameBytes(source, copy))
                return {};
            ++n;
            continue;
        }
        // Complete or not at all: a half copy under the photo's name would pass for the photo.
        QString why;
        if (CopyFileSafely(source, copy, &why))
            return {};
        // A file that took the name meanwhile is looked at as any other.
        if (::lstat(QFile::encodeName(copy).constData(), &standing) != 0)
            return copy + QStringLiteral(": ") + why;
    }
}

// Whether a signal asked the run to stop: it then starts no new photo, and counts the photos from
// `index` on that it would have marked as not started. Told without opening them as pictures: a
// file the run takes only when it opens is counted when its header names a picture format.
bool StopsBefore(const FolderItem& sourceFolder, const QStringList& names, int index)
{
    if (!Interruption::Requested())
        return false;
    for (int i = index; Tally && i <= static_cast<int>(names.size()); ++i) {
        const FolderItemPtr item = sourceFolder.Child(names.at(i - 1));
        if (!item->Visible())
            continue;
        const QFileInfo file(item->AbsolutePath());
        // Only a plain file is opened: a FIFO would wait for a writer.
        if (IsPhotoName(item->Name()) ||
            (file.isFile() && QImageReader(file.absoluteFilePath()).canRead()))
            ++Tally->notStarted;
    }
    return true;
}

// The threads a run may keep busy; fewer than two means one photo after the other.
int RunWorkers()
{
    return FolderRunWorkers > 0 ? FolderRunWorkers : QThread::idealThreadCount();
}

// Whether a run that overlaps its photos reads only what it does not write: no output, copy or
// thumbnail lands in the source folder, and no source is a link into a folder the run writes. Only
// then may a photo be read before the one ahead of it is written.
bool ReadsNothingItWrites(const FolderItem& sourceFolder, const FolderItem& output, const QStringList& names)
{
    const QString sources = QFileInfo(sourceFolder.AbsolutePath()).canonicalFilePath();
    QStringList written = {output.AbsolutePath(), output.Child(kSourceCopiesFolder)->AbsolutePath(),
                           output.Child(kThumbnailsFolderName)->AbsolutePath()};
    if (thumbnailFolder)
        written << thumbnailFolder->AbsolutePath();
    for (QString& folder : written) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        folder = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
        if (folder == sources)
            return false;
    }
    for (const QString& name : names) {
        const QFileInfo file(sourceFolder.AbsolutePath() + QLatin1Char('/') + name);
        if (file.isSymLink() && written.contains(QFileInfo(file.canonicalFilePath()).path()))
            return false;
    }
    return true;
}

// One photo after the other: each goes through the single-image flow, or the interactive window.
void MarkEachInTurn(const FolderItem& sourceFolder, const QStringList& names, const FolderItemPtr& output,
                    FlowHooks::Progress* progress, bool interactive)
{
    const int count = static_cast<int>(names.size());
    for (int i = 1; i <= count; ++i) {
        if (StopsBefore(sourceFolder, names, i))
            break;
        const FolderItemPtr item = sourceFolder.Child(names.at(i - 1));
        const MessageSubject about(item->AbsolutePath());
        if (!item->Visible())
            continue;
        const QString displayName = item->Name();
        const QString extension = OutputNames::NameExtension(displayName);
        ShowProgress(progress, i, displayName, extension);

        if (!IsPhotoName(displayName) && !PictureOpen(item))
            continue;

        // Without its copy the photo is left as it is: the user asked for a copy of each source photo.
        if (Prefs::KeepOrginals) {
            if (const QString why = KeepSourceCopy(item, displayName, output); !why.isEmpty()) {
                MsgBox(kCopyNotKept, why);
                CountPhoto(true, false, false);
                continue;
            }
        }

        const FolderItemPtr outputFile = output->Child(OutputNames::OutputName(displayName));
        if (interactive) {
            if (FlowHooks::InteractiveMarkModal)
                FlowHooks::InteractiveMarkModal(item, outputFile);
        } else {
            MarkImg(item, outputFile, false);
        }
    }
}

// The photos overlapping: the next ones are read ahead, earlier ones encoded and written, while this
// thread renders one; everything is done and told in the same order as one photo after the other.
void MarkOverlapping(const FolderItem& sourceFolder, const QStringList& names, const FolderItemPtr& output,
                     FlowHooks::Progress* progress, int workers)
{
    FolderPipeline pipeline(workers, CurrentAheadSettings());
    // A message of this thread first lets the photos before it tell theirs.
    const BeforeMessages earlierFirst([&] { pipeline.WaitForWrites(); });

    const int count = static_cast<int>(names.size());
    int nextToRead = 1;
    int readsWaiting = 0;
    // Starts reading the visible items after the last one started, until `limit` are read or being
    // read and not yet taken.
    const auto readAhead = [&](int limit) {
        for (; readsWaiting < limit && nextToRead <= count; ++nextToRead) {
            const FolderItemPtr item = sourceFolder.Child(names.at(nextToRead - 1));
            if (!item->Visible())
                continue;
            pipeline.ReadAhead(nextToRead, item, !IsPhotoName(item->Name()));
            ++readsWaiting;
        }
    };

    for (int i = 1; i <= count; ++i) {
        // The photos handed to the disk are written before the run ends (the pipeline waits for
        // them); those read ahead are let go.
        if (StopsBefore(sourceFolder, names, i))
            break;
        const FolderItemPtr item = sourceFolder.Child(names.at(i - 1));
        const MessageSubject about(item->AbsolutePath());
        if (!item->Visible())
            continue;
        const QString displayName = item->Name();
        const QString extension = OutputNames::NameExtension(displayName);
        // Told after what the photos before it have to tell, as one photo after the other tells it.
        pipeline.TellInOrder([=] { ShowProgress(progress, i, displayName, extension); });

        readAhead(1);
        PhotoAhead& ahead = pipeline.Ahead(i);
        --readsWaiting;
        readAhead(pipeline.Lookahead());

        bool opens = IsPhotoName(displayName);
        if (!opens && ahead.opensRead) {
            ShowHeld(std::exchange(ahead.opensMessages, {}));
            opens = ahead.opens;
        } else if (!opens) {
            opens = PictureOpen(item) != nullptr;
        }
        if (!opens) {
            pipeline.Drop(i);
            continue;
        }

        // The copy is made on the disk before the photo's write, which looks at its outcome there.
        std::shared_ptr<QString> copyNotKept;
        if (Prefs::KeepOrginals) {
            copyNotKept = std::make_shared<QString>();
            pipeline.OnDisk(output->Child(kSourceCopiesFolder)->AbsolutePath() + QLatin1Char('/') + displayName,
                            [item, displayName, output, copyNotKept] {
                                *copyNotKept = KeepSourceCopy(item, displayName, output);
                            });
        }

        const FolderItemPtr outputFile = output->Child(OutputNames::OutputName(displayName));
        // What this photo tells before its write: the messages shown meanwhile less those of the
        // photos before it.
        const qint64 shownBefore = MessagesShown();
        const qint64 earlierBefore = pipeline.MessagesShownForEarlier();
        const auto toldSoFar = [&] {
            return MessagesShown() - shownBefore - (pipeline.MessagesShownForEarlier() - earlierBefore);
        };
        // A damaged photo is told as it is decoded, before its write; what earlier photos were
        // written without may be told meanwhile.
        const NotesTold notesBefore = NotesTold::Now();
        bool handedOver = false;
        FolderRunHooks hooks;
        hooks.handOver = [&](PhotoWrite&& write) {
            handedOver = true;
            write.copyNotKept = copyNotKept;
            write.damaged = NotesTold::Now().Since(notesBefore).Damaged();
            pipeline.HandOver(i, std::move(write), toldSoFar() > 0);
        };
        hooks.waitForWrites = [&] { pipeline.WaitForWrites(); };
        MarkImgAhead(item, outputFile, ahead, hooks);
        if (!handedOver)
            CountPhoto(toldSoFar() > 0, NotesTold::Now().Since(notesBefore).Damaged(), false);
        pipeline.Drop(i);
    }
}

} // namespace

void Markfld(const FolderItemPtr& sourceFolder, const FolderItemPtr& outputFolder)
{
    CatchAll(kMarkfldFailed, [&] {
        const bool interactive = FlowHooks::InteractiveBoxValue && FlowHooks::InteractiveBoxValue();

        const FolderItemPtr output = ChooseOutputFolder(sourceFolder, outputFolder);
        if (!output)
            return;

        // A folder that cannot be listed is told, not taken for an empty one.
        if (const QString why = Deref(sourceFolder).ListingError(); !why.isEmpty()) {
            const MessageSubject about(sourceFolder->AbsolutePath());
            MsgBox(kMarkfldFailed, why);
            return;
        }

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
            OutputNames::RunOutputs* previousOutputs = FolderRunOutputs;
            OutputNames::RunOutputs outputs;
            Underway()
            {
                FolderRunUnderway = true;
                FolderRunOutputs = &outputs;
            }
            ~Underway()
            {
                FolderRunUnderway = previous;
                FolderRunOutputs = previousOutputs;
            }
        } underway;
        // A listed photo is read after earlier outputs are written: none of them may take its place.
        underway.outputs.KeepSources(Deref(sourceFolder), names);

        const int workers = RunWorkers();
        if (!interactive && workers >= 2 && !nonvisual_only && CurrentAheadSettings().readPhoto &&
            ReadsNothingItWrites(Deref(sourceFolder), *output, names))
            MarkOverlapping(Deref(sourceFolder), names, output, progress, workers);
        else
            MarkEachInTurn(Deref(sourceFolder), names, output, progress, interactive);

        if (progress)
            progress->Hide();
    });
}

} // namespace WaterVars
