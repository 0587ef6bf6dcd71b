#include "batch/MetadataCopy.h"

#include "batch/ExifTool.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/Interruption.h"
#include "platform/files/Messages.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QTemporaryDir>
#include <memory>

namespace WaterVars {
namespace {

const QString kSupportFolderName = QStringLiteral("Support");
const QString kToolName = QStringLiteral("exiftool");
// The tool as the search path finds it.
const QString kSearchPathTool = QStringLiteral("exiftool");

const QString kNoSupportFolderItem = QStringLiteral("Can not copy metadata, missing support folder (f=nil)");
const QString kNoSupportFolder = QStringLiteral("Can not copy metadata, missing support folder (f.exists=false)");
const QString kNoTool = QStringLiteral("Can not copy metadata, missing exiftool");
const QString kCopyFailed = QStringLiteral("Error in copyMetaData");
const QString kCopyProblems = QStringLiteral("Problems copying the metadata");
const QString kSourceReplaced =
    QStringLiteral("the photo was replaced by another file while it was marked; its metadata were not copied");

// The program's own copy of the tool in its support folder; nothing without a support folder.
FolderItemPtr OwnTool()
{
    const FolderItemPtr support = Prefs::appStoreFolder ? Prefs::appStoreFolder->Child(kSupportFolderName) : nullptr;
    return support ? support->Child(kToolName) : nullptr;
}

} // namespace

void StartMetadataTool()
{
    const FolderItemPtr tool = OwnTool();
    const QString program = tool && tool->Exists() ? tool->AbsolutePath() : kSearchPathTool;
    ExifTool::StartKept(program);
    // A first copy between two tiny files of our own makes the tool load everything a copy needs,
    // which takes it longer than the copies of several photos.
    // A run ended by a second signal removes the folder too; let go once it is removed.
    Interruption::ScratchPath tracked;
    std::unique_ptr<QTemporaryDir> scratch;
    {
        const Interruption::Holding holding;
        scratch = std::make_unique<QTemporaryDir>();
        if (scratch->isValid())
            tracked = Interruption::ScratchPath(scratch->path(), Interruption::ScratchPath::Kind::Folder);
    }
    if (!scratch->isValid())
        return;
    const FolderItemPtr from = FolderItem::Make(scratch->filePath(QStringLiteral("from.jpg")));
    const FolderItemPtr to = FolderItem::Make(scratch->filePath(QStringLiteral("to.jpg")));
    const PicturePtr dot = Picture::Make(8, 8);
    if (SaveAsJPEGMBS(from, dot, 50) && SaveAsJPEGMBS(to, dot, 50))
        ExifTool::CopyTags(program, from->AbsolutePath(), to->AbsolutePath());
}

bool copyMetaData(const FolderItemPtr& source, const FolderItemPtr& destination, const ExifTool::OwnTags& own,
                  const FileIdentity& decoded)
{
    return CatchAll(kCopyFailed, [&] {
        const FolderItemPtr support = Prefs::appStoreFolder ? Prefs::appStoreFolder->Child(kSupportFolderName) : nullptr;
        if (!support)
            MsgBox(kNoSupportFolderItem);
        const FolderItemPtr tool = Deref(support).Child(kToolName);
        // Without its own copy the program still tries it, then the search path's. That the copy
        // is missing is only noted: the photo fails when neither tool copies, and says so then.
        const bool ownTool = tool && tool->Exists();
        {
            const NotCounted note;
            if (!support->Exists())
                MsgBox(kNoSupportFolder);
            if (!ownTool)
                MsgBox(kNoTool);
        }

        const QString sourcePath = Deref(source).AbsolutePath();
        const QString destinationPath = Deref(destination).AbsolutePath();
        QString reason;
        QString fallbackReason;
        QList<ExifTool::LeftOut> leftOut;
        const bool copied =
            ExifTool::CopyTags(Deref(tool).AbsolutePath(), sourcePath, destinationPath, own, &reason, &leftOut)
            || ExifTool::CopyTags(kSearchPathTool, sourcePath, destinationPath, own, &fallbackReason, &leftOut);
        if (!copied) {
            // The program's own tool says best what went wrong; without it, the search path's.
            MsgBox(kCopyProblems, ownTool ? reason : fallbackReason);
            return false;
        }
        // The copy reads the source again by its name, long after its picture was decoded: what it
        // read must be the same file, or the output would hold one photo's pixels and another's
        // metadata.
        if (decoded.known && FileIdentity::Of(sourcePath) != decoded) {
            MsgBox(kCopyProblems, kSourceReplaced);
            return false;
        }
        // The photo is written; what it was written without is told, never passed over.
        for (const ExifTool::LeftOut& left : leftOut)
            TellNote(left.what, left.why);
        return true;
    });
}

} // namespace WaterVars
