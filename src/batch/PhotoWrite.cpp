#include "batch/PhotoWrite.h"

#include "batch/ExifThumbnail.h"
#include "batch/FlowHooks.h"
#include "batch/MetadataCopy.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileComment.h"
#include "platform/files/Interruption.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SqlDateTime.h"
#include "settings/Prefs.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace WaterVars {

namespace {

// The editor's date check reads the same texts (platform/files/SqlDateTime.h).
QDateTime ReadSqlDateTime(const QString& text)
{
    const QDateTime when = FromSqlDateTime(text);
    if (!when.isValid())
        throw RuntimeError("not a date and time: " + text.toStdString());
    return when;
}

// The new output is made complete under a hidden name beside its place - pixels, profile, metadata,
// dates and comment - and only then takes the output's name, replacing the name (a link there
// included) and never what a link points to. Until then whatever stood under the name, the source
// itself when a photo is marked onto itself, stays as it was; a failure on the way removes the
// hidden file.
class StagedOutput {
public:
    explicit StagedOutput(const FolderItemPtr& output)
    {
        const FolderItemPtr folder = Deref(output).Parent();
        if (!folder)
            throw NilObjectException();
        // The extension tells the metadata tool the file's type.
        QTemporaryFile file(folder->AbsolutePath() + QStringLiteral("/.inkvane-XXXXXX.jpeg"));
        file.setAutoRemove(false);
        {
            // A run ended by a second signal removes it too.
            const Interruption::Holding holding;
            if (!file.open()) {
                m_error = file.errorString();
                return;
            }
            m_path = file.fileName();
            m_scratch = Interruption::ScratchPath(m_path);
        }
        file.close();
        m_item = FolderItem::Make(m_path);
    }
    ~StagedOutput()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Nothing when the hidden file could not be made (ErrorString says why).
    const FolderItemPtr& Item() const { return m_item; }
    const QString& ErrorString() const { return m_error; }

    // Gives the finished file the output's name. A file that stands under the name (the source
    // itself, an earlier output) is replaced only by bytes that are on the disk, and the folder is
    // synced after the name has moved; a new name needs neither.
    bool Commit(const FolderItem& output)
    {
        const QByteArray target = QFile::encodeName(output.AbsolutePath());
        struct stat standing {};
        const bool replaces = ::lstat(target.constData(), &standing) == 0;
        // The permissions of the file it replaces, or those of a new file.
        ::chmod(QFile::encodeName(m_path).constData(), static_cast<mode_t>(PermissionsFor(output.AbsolutePath())));
        if (replaces && !SyncFileToDisk(m_path, &m_error))
            return false;
        if (::rename(QFile::encodeName(m_path).constData(), target.constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_path.clear();
        m_scratch.Release();
        return !replaces || SyncFolderToDisk(Deref(output.Parent()).AbsolutePath(), &m_error);
    }

private:
    QString m_path;
    Interruption::ScratchPath m_scratch;
    FolderItemPtr m_item;
    QString m_error;
};

// What the output holds of its own over the source's metadata.
ExifTool::OwnTags OwnTagsOf(const PhotoWrite& write)
{
    ExifTool::OwnTags own;
    own.thumbnail = write.exifThumbnailBytes;
    own.carried = write.carried;
    own.dropOrientation = write.decoded.upright;
    if (write.decoded.size.isValid() && write.outputSize != write.decoded.size)
        own.imageSize = write.outputSize;
    return own;
}

// Copies the source's metadata into the hidden file; what the copy tells names the output, never
// the hidden file (the tool's reasons name the file it wrote).
bool CopyMetadataNamingOutput(const PhotoWrite& write, const FolderItem& hidden)
{
    const QString output = Deref(write.output).AbsolutePath();
    std::optional<HeldMessages> held(std::in_place);
    const auto tell = [&] {
        QList<HeldMessage> told = held->Take();
        held.reset();
        for (HeldMessage& message : told) {
            message.reason.replace(hidden.AbsolutePath(), output);
            message.subject.replace(hidden.AbsolutePath(), output);
        }
        ShowHeld(told);
    };
    bool copied = false;
    try {
        copied = copyMetaData(write.source, FolderItem::Make(hidden.AbsolutePath()), OwnTagsOf(write),
                              write.decoded.identity);
    } catch (...) {
        tell();
        throw;
    }
    tell();
    return copied;
}

// Writes the output, complete or not at all. False after the failure has been told.
bool WriteOutput(PhotoWrite& write)
{
    StagedOutput staged(write.output);
    if (!staged.Item()) {
        MsgBox(kNotWritten, staged.ErrorString());
        return false;
    }
    if (write.bytes.isEmpty()) {
        MsgBox(kNotWritten, write.encodeError);
        return false;
    }
    QString error;
    // The hidden file is synced, when it has to be, once it is complete (see Commit).
    if (!WriteFileSafely(staged.Item()->AbsolutePath(), write.bytes, &error, SafeFile::Flush::No)) {
        MsgBox(kNotWritten, error);
        return false;
    }
    write.bytes = QByteArray();
    // Mac type and creator codes have no place on Linux. A metadata copy that failed has told why;
    // the output is then not written, and an original under its name stays.
    if (write.copyMetadata && !CopyMetadataNamingOutput(write, *staged.Item()))
        return false;
    // After the metadata copy, which replaces the file and would drop both.
    SetFileProperties(staged.Item(), write.properties);
    if (!staged.Commit(*write.output)) {
        MsgBox(kNotWritten, staged.ErrorString());
        return false;
    }
    // The profile is embedded with the pixels, whether or not the metadata are copied: one left
    // out is told of the output, now that it is written.
    if (!write.profileLeftOut.isEmpty())
        TellNote(kProfileLeftOut, write.profileLeftOut);
    return true;
}

} // namespace

FolderItemPtr WrittenOutput(const FolderItemPtr& output)
{
    const FolderItemPtr written = FolderItem::Make(Deref(output).AbsolutePath());
    if (written->Exists())
        return written;
    MsgBox(kNotWritten);
    return nullptr;
}

void PreviewWritten(const FolderItemPtr& written)
{
    if (!Prefs::PreviewAfterCreation)
        return;
    // The outputs of a folder run of the source chooser are opened when the run is over.
    if (Prefs::markingFolder)
        Prefs::folderPreviewItems.append(written);
    else if (FlowHooks::Launch)
        FlowHooks::Launch(written);
}

FileProperties CurrentFileProperties()
{
    return {nonvisual_modifiedbox, nonvisual_modified, nonvisual_commentbox, nonvisual_comment};
}

// Linux keeps no settable creation date, so the created date of the setup is not applied.
void SetFileProperties(const FolderItemPtr& output, const FileProperties& properties)
{
    const FolderItem& file = Deref(output);
    if (properties.modifiedBox && !file.SetModificationDate(ReadSqlDateTime(properties.modified)))
        throw IOException("the modification date could not be set");
    if (properties.commentBox && !SetCommentMBS(output, properties.comment))
        throw IOException("the comment could not be set");
}

PhotoWrite PhotoWriteFor(const FolderItemPtr& source, const SourceAsDecoded& decoded, const FolderItemPtr& output,
                         const PicturePtr& picture, const ImageColorProfile& profile, const UprightTransform& upright)
{
    PhotoWrite write;
    write.source = source;
    write.decoded = decoded;
    write.output = output;
    write.picture = picture;
    if (picture)
        write.outputSize = QSize(picture->Width(), picture->Height());
    write.profile = profile.profile;
    write.profileLeftOut = profile.unreadable;
    write.horizontalDpi = Prefs::OrginalDPIHorz;
    write.verticalDpi = Prefs::OrginalDPIVert;
    write.quality = Prefs::ImageQuality;
    write.copyMetadata = !DoNotCopyMetadata;
    write.properties = CurrentFileProperties();
    write.exifThumbnail = write.copyMetadata && source && HasExifThumbnail(source->AbsolutePath());
    write.thumbnail = IKVThumbs;
    // A thumbnail carries no orientation tag: it is made from the picture standing upright, which
    // the output is not when its orientation tag is copied with the metadata.
    write.thumbnailUpright = DoNotCopyMetadata ? UprightTransform{} : upright;
    if (write.thumbnail)
        write.thumbnailJob = ThumbnailJobFor(output);
    return write;
}

namespace {

// The thumbnail's picture, made from the picture standing upright.
void MakeThumbnailPicture(PhotoWrite& write, const std::function<PicturePtr()>& upright)
{
    // Told where the thumbnail is written, and only when it is: about the output. Counted apart
    // like everything the thumbnail tells, as the photo is written all the same.
    const MessageSubject about(Deref(write.output).AbsolutePath());
    const CountedApart thumbnailApart;
    HeldMessages held;
    PicturePtr picture;
    try {
        picture = upright();
    } catch (...) {
        write.uprightFailed = true;
    }
    if (picture)
        ScaleThumbnail(picture, write.thumbnailJob);
    write.thumbnailPictureMessages = held.Take();
}

} // namespace

void Encode(PhotoWrite& write)
{
    bool thumbnailMade = false;
    // How the encoder turns the picture back as it writes it.
    UprightTransform turnedAsWritten;
    if (write.turnBack.Moves() && write.picture) {
        if (write.thumbnail) {
            MakeThumbnailPicture(write, [&] { return write.picture; });
            thumbnailMade = true;
        }
        // A plain picture is turned back band by band as it is encoded, without a turned picture;
        // any other is turned back first, one photo at a time.
        if (JPEGExporterMBS::TurnsAsEncoded(*write.picture))
            turnedAsWritten = write.turnBack;
        else
            write.picture = TurnBackOneAtATime(std::move(write.picture), write.turnBack);
    }
    JPEGExporterMBS exporter;
    exporter.VerticalResolution = write.verticalDpi;
    exporter.HorizontalResolution = write.horizontalDpi;
    exporter.ResolutionUnit = 1;
    exporter.Picture = write.picture;
    exporter.Quality = write.quality;
    exporter.Quarters = turnedAsWritten.TurnBackQuarters();
    exporter.Mirror = turnedAsWritten.mirror;
    write.bytes = exporter.ExportToBytes();
    write.encodeError = exporter.ErrorMessage;
    if (!write.bytes.isEmpty() && write.profile) {
        const QByteArray withProfile = ColorSyncEmbedInJpeg(write.bytes, true, write.profile, &write.profileLeftOut);
        if (!withProfile.isEmpty())
            write.bytes = withProfile;
    }
    // The source's metadata segments go in now, so that the written file needs no rewrite for them.
    if (write.copyMetadata && !write.bytes.isEmpty() && write.source) {
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(write.source->AbsolutePath());
        std::optional<QByteArray> withSegments;
        if (segments && !segments->IsEmpty())
            withSegments = JpegMetadata::WithSegments(write.bytes, *segments);
        if (segments && (segments->IsEmpty() || withSegments)) {
            if (withSegments)
                write.bytes = std::move(*withSegments);
            write.carried = segments;
        }
    }
    if (write.exifThumbnail)
        write.exifThumbnailBytes = ExifThumbnailOf(write.picture, turnedAsWritten);
    if (write.thumbnail && !thumbnailMade)
        MakeThumbnailPicture(write, [&] { return StandUpright(write.picture, write.thumbnailUpright); });
    write.picture.reset();
}

void WriteToDisk(PhotoWrite& write, bool hold)
{
    // Messages are about the source until the output is known, as in the single-image flow.
    const MessageSubject aboutSource(Deref(write.source).AbsolutePath());
    std::optional<HeldMessages> held;
    if (hold)
        held.emplace();
    bool outputWritten = false;
    CatchAll(kMarkImgFailed, [&] {
        // The user asked for a copy of each source photo: without one, nothing may replace the photo.
        if (write.copyNotKept && !write.copyNotKept->isEmpty()) {
            MsgBox(kCopyNotKept, *write.copyNotKept);
            return;
        }
        const MessageSubject aboutOutput(write.output->AbsolutePath());
        if (!WriteOutput(write))
            return;
        write.written = WrittenOutput(write.output);
        outputWritten = true;
    });
    if (held)
        write.writeMessages += held->Take();
    if (!outputWritten || !write.thumbnail)
        return;
    const CountedApart thumbnailApart;
    CatchAll(kMarkImgFailed, [&] {
        const MessageSubject aboutOutput(write.output->AbsolutePath());
        ShowHeld(std::exchange(write.thumbnailPictureMessages, {}));
        if (write.uprightFailed)
            throw RuntimeError("the picture could not be stood upright for its thumbnail");
        write.thumbnailElsewhere = !WriteThumbnailBesideOutput(write.thumbnailJob);
    });
    if (held)
        write.thumbnailMessages += held->Take();
}

void FinishWrite(PhotoWrite& write)
{
    const MessageSubject aboutSource(Deref(write.source).AbsolutePath());
    const MessageSubject aboutOutput(write.output->AbsolutePath());
    ShowHeld(std::exchange(write.writeMessages, {}));
    if (write.written)
        PreviewWritten(write.written);
    ShowHeld(std::exchange(write.thumbnailMessages, {}));
    if (write.thumbnailElsewhere) {
        const CountedApart thumbnailApart;
        WriteThumbnailElsewhere(write.thumbnailJob);
    }
}

} // namespace WaterVars
