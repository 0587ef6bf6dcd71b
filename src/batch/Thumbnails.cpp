#include "batch/Thumbnails.h"

#include "engine/PictureOps.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace WaterVars {
namespace {

const QString kThumbnailPrefix = QStringLiteral("t_");
const QString kThumbnailFailed = QStringLiteral("error in creating thumbnails");
const QString kAskedForPlace = QStringLiteral("Had to ask for thumbnail location");
const QString kFolderDialogAction = QStringLiteral("Select the folder for your thumbnails");
const QString kFolderDialogTitle = QStringLiteral("Thumbnail folder");
const QString kFolderDialogPrompt = QStringLiteral("Select");

// The "thumbnails" folder inside `parent`, created when missing. Whether that worked shows in
// FileIn; `why`, when given, gets the reason it did not.
FolderItemPtr ThumbnailFolderIn(const FolderItem& parent, QString* why = nullptr)
{
    FolderItemPtr folder = parent.Child(kThumbnailsFolderName);
    if (!folder->Exists() && !QFileInfo(folder->AbsolutePath()).isSymLink() &&
        ::mkdir(QFile::encodeName(folder->AbsolutePath()).constData(), 0777) != 0 && why)
        *why = folder->AbsolutePath() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (why && why->isEmpty() && !folder->Directory())
        *why = folder->AbsolutePath() + QStringLiteral(": not a folder");
    return folder;
}

// A file inside `folder`; nothing when the folder is not there to hold it (it could not be made,
// or something else has its name).
FolderItemPtr FileIn(const FolderItemPtr& folder, const QString& name)
{
    if (!folder || !folder->Directory())
        return nullptr;
    return folder->Child(name);
}

FolderItemPtr AskForThumbnailFolder(const FolderItem& output, const QString& failedBeside)
{
    Dialogs::FileRequest request;
    request.actionCaption = kFolderDialogAction;
    request.title = kFolderDialogTitle;
    request.prompt = kFolderDialogPrompt;
    request.startFolder = Deref(output.Parent()).AbsolutePath();
    const QString chosen = Dialogs::Instance().SelectFolder(request);
    // No folder chosen (or no one there to choose one): the thumbnail fails for the reason its
    // first place did.
    if (chosen.isEmpty())
        throw RuntimeError(failedBeside.isEmpty() ? std::string("no thumbnail folder chosen") : failedBeside.toStdString());
    return ThumbnailFolderIn(FolderItem(chosen));
}

} // namespace

ThumbnailJob ThumbnailJobFor(const FolderItemPtr& output)
{
    ThumbnailJob job;
    job.output = output;
    job.size = IKVThumbsSize;
    job.side = IKVThumbsSide;
    job.quality = Prefs::ImageQuality;
    return job;
}

void ScaleThumbnail(const PicturePtr& picture, ThumbnailJob& job)
{
    // ScaleImg tells its own failure and gives nothing.
    job.thumbnail = ScaleImg(picture, job.size, job.side);
    job.scaleFailed = !job.thumbnail;
}

bool WriteThumbnailBesideOutput(ThumbnailJob& job)
{
    bool done = true;
    CatchAll(kThumbnailFailed, [&] {
        const FolderItem& out = Deref(job.output);
        // Linux file managers show names with their extensions, so the display name is the name.
        const QString name = kThumbnailPrefix + out.Name();
        // A thumbnail that could not be made is not written anywhere: no folder is made for it,
        // and none asked for.
        if (job.scaleFailed) {
            const QString place = Deref(out.Parent()).Child(kThumbnailsFolderName)->Child(name)->AbsolutePath();
            throw RuntimeError((place + QStringLiteral(": the thumbnail could not be made")).toStdString());
        }
        job.besideOutput = ThumbnailFolderIn(Deref(out.Parent()), &job.besideError);
        const FolderItemPtr file = FileIn(job.besideOutput, name);
        if (!file) {
            done = false;
            return;
        }
        JPEGExporterMBS exporter;
        exporter.File = file;
        exporter.Picture = job.thumbnail;
        exporter.Quality = job.quality;
        done = exporter.Export();
        if (!done)
            job.besideError = file->AbsolutePath() + QStringLiteral(": ") +
                              (job.thumbnail ? exporter.ErrorMessage : QStringLiteral("the thumbnail could not be made"));
    });
    return done;
}

void WriteThumbnailElsewhere(const ThumbnailJob& job)
{
    CatchAll(kThumbnailFailed, [&] {
        const FolderItem& out = Deref(job.output);
        const QString name = kThumbnailPrefix + out.Name();
        FolderItemPtr file;
        // A remembered folder takes every later failed thumbnail without a question, unless it is
        // the very folder that has just failed.
        if (thumbnailFolder &&
            thumbnailFolder->AbsolutePath().compare(Deref(job.besideOutput).AbsolutePath(), Qt::CaseInsensitive) != 0) {
            file = FileIn(thumbnailFolder, name);
        } else {
            const FolderItemPtr chosen = AskForThumbnailFolder(out, job.besideError);
            file = FileIn(chosen, name);
            thumbnailFolder = chosen;
        }
        if (!file) {
            qDebug().noquote() << kAskedForPlace;
            throw NilObjectException();
        }
        // Its outcome is not checked: there is no third place to try.
        SaveAsJPEGMBS(file, job.thumbnail, job.quality);
    });
}

void CreateThumbnail(const PicturePtr& picture, const FolderItemPtr& output)
{
    ThumbnailJob job = ThumbnailJobFor(output);
    ScaleThumbnail(picture, job);
    if (!WriteThumbnailBesideOutput(job))
        WriteThumbnailElsewhere(job);
}

} // namespace WaterVars
