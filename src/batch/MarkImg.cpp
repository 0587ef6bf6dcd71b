// The single-image flow: decode, stand upright, stamp, resize, name, export, then the file's dates,
// comment, metadata, preview and thumbnail.
#include "batch/Flows.h"

#include "batch/CameraRaw.h"
#include "batch/FlowHooks.h"
#include "batch/MetadataCopy.h"
#include "batch/OutputNames.h"
#include "batch/PhotoOrientation.h"
#include "batch/Thumbnails.h"
#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileComment.h"
#include "platform/files/FileType.h"
#include "platform/files/Messages.h"
#include "platform/files/SharedTexts.h"
#include "platform/files/SqlDateTime.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"
#include "settings/Prefs.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace WaterVars {

namespace {

const QString kMarkImgFailed = QStringLiteral("Error in MarkImg");
const QString kSetUpWatermark = QStringLiteral("Please setup your watermark");
const QString& kUnableToOpen = SharedTexts::kUnableToOpenPicture;
const QString kNothingRendered = QStringLiteral("Problems watermarking the image P1 = nil for replace");
const QString kNotWritten = QStringLiteral("Problems watermarking the image");
const QString& kReadDenied = SharedTexts::kReadPermissionDenied;

const QString kSavePrompt = QStringLiteral("Choose where to save the JPEG to");
const QString kSaveTitle = QStringLiteral("Watermark and save as New JPEG");
const QString kJpegTypeName = QStringLiteral("image/jpeg");

// Some writers name a JPEG "xjpg.jfif"; the written file gets the plain ".jpg" back.
const QString kJfifMisnaming = QStringLiteral("jpg.jfif");
const QString kJfifMended = QStringLiteral(".jpg");

// Large sources are passed once through this file, already resized, when the platform can.
const QString kReducedCopyName = QStringLiteral("small.jpeg");
constexpr qint64 kLargeSourceBytes = 3500000;
constexpr int32_t kReducedCopyQuality = 80;

constexpr int32_t kLowestQuality = 25;
constexpr int32_t kFallbackQuality = 85;
constexpr int32_t kScreenDpi = 72;
constexpr int32_t kReadableWithProfile = kColorSyncImageReadable | kColorSyncImageHasProfile;

// ---- Scoped module values ----------------------------------------------------------------------

// The picture being marked lives only during a call: whatever way the call ends, it lets it go.
class PictureOfThisCall {
public:
    PictureOfThisCall() { p1 = nullptr; }
    ~PictureOfThisCall() { p1 = nullptr; }
    PictureOfThisCall(const PictureOfThisCall&) = delete;
    PictureOfThisCall& operator=(const PictureOfThisCall&) = delete;
};

// A rotation code read from the file holds for this file only, so that the next file of a run gets
// its own; a code set by the caller (the interactive window's buttons) is left as it was. A mirrored
// orientation adds a mirror, which the flow itself makes before the render and undoes after it.
class OrientationOfThisFile {
public:
    explicit OrientationOfThisFile(const FolderItemPtr& source) : m_read(WRotation == 0)
    {
        if (m_read) {
            const UprightTransform upright = ReadUprightTransform(source);
            m_mirror = upright.mirror;
            WRotation = upright.turn;
        }
    }
    ~OrientationOfThisFile()
    {
        if (m_read)
            WRotation = 0;
    }
    OrientationOfThisFile(const OrientationOfThisFile&) = delete;
    OrientationOfThisFile& operator=(const OrientationOfThisFile&) = delete;

    bool Mirror() const { return m_mirror; }
    // How the written picture stands upright: the turn in effect for this file and the mirror.
    UprightTransform Transform() const { return {WRotation, m_mirror}; }

private:
    bool m_read;
    bool m_mirror = false;
};

// The text lines hold this file's expanded texts only around the render; the templates are back in
// place on every way out, failures included.
class ExpandedTexts {
public:
    ExpandedTexts() : m_line1(W1Text), m_line2(W2Text) {}
    ~ExpandedTexts() { Restore(); }
    ExpandedTexts(const ExpandedTexts&) = delete;
    ExpandedTexts& operator=(const ExpandedTexts&) = delete;

    void Expand(const FolderItemPtr& source)
    {
        W1Text = Prefs::CreateNewDesc(source, m_line1);
        W2Text = Prefs::CreateNewDesc(source, m_line2);
    }
    void Restore()
    {
        W1Text = m_line1;
        W2Text = m_line2;
    }

private:
    const QString m_line1;
    const QString m_line2;
};

// ---- Steps -------------------------------------------------------------------------------------

// The kit's readers in turn; camera raw goes straight to the general decoder, which develops the
// sensor data instead of the embedded preview. Nothing when no decoder reads the file.
PicturePtr DecodeAsIs(const FolderItemPtr& source)
{
    if (!IsCameraRawName(Deref(source).Name())) {
        if (PicturePtr jpeg = OpenAsJPEGMBS(source, true))
            return jpeg;
        if (TiffPictureMBSPtr tiff = OpenAsTiffMBS(source, false); tiff && tiff->Pict)
            return tiff->Pict;
        if (PNGPictureMBSPtr png = OpenAsPNGMBS(source, 0.0f, false); png && png->Pict)
            return png->Pict;
    }
    return CIImageMBS(source).RenderPicture(0, 0, false);
}

// The photo to mark: see-through parts of a PNG or TIFF photo become white, as the JPEG written
// from it must show them.
PicturePtr Decode(const FolderItemPtr& source)
{
    return Picture::Flattened(DecodeAsIs(source));
}

// Resizes a large source to the output size and reads it back through a JPEG file, so that the
// render and the export work on the small picture. True when the picture read back is in p1.
// Only where QuickTime is present; never on this platform.
bool ReduceLargeSource(const FolderItemPtr& source)
{
    if (!QuickTimePresentMBS() || Deref(source).Length() <= kLargeSourceBytes || !IKVScale)
        return false;
    p1 = ScaleImg(p1, IKVscaleSize, IKVScaleSide);
    const FolderItemPtr reduced = Deref(Prefs::appStoreFolder).Child(kReducedCopyName);
    SaveAsJPEGMBS(reduced, p1, kReducedCopyQuality);
    if (!reduced->Exists())
        return false;
    p1 = OpenAsJPEGMBS(reduced, true);
    return true;
}

// "image/jpeg (*.jpg *.jfif *.jpe *.jpeg)" from the registered type; no filter when it is not
// registered.
QStringList JpegFilter()
{
    const FileTypePtr type = FileType::ByName(kJpegTypeName);
    if (!type)
        return {};
    QStringList patterns;
    for (const QString& extension : type->Extensions.split(';', Qt::SkipEmptyParts))
        patterns << "*" + extension;
    return {type->Name + " (" + patterns.join(' ') + ")"};
}

// The output file: the destination given, else the one the user picks; nothing when cancelled.
FolderItemPtr ChooseOutput(const FolderItemPtr& source, const FolderItemPtr& destination)
{
    if (destination)
        return destination;
    Dialogs::FileRequest request;
    request.title = kSaveTitle;
    request.prompt = kSavePrompt;
    request.defaultName = OutputNames::OutputName(Deref(source).Name());
    request.filters = JpegFilter();
    const QString chosen = Dialogs::Instance().SaveFile(request);
    if (chosen.isEmpty())
        return nullptr;
    return FolderItem::Make(chosen);
}

// The editor's date check reads the same texts (platform/files/SqlDateTime.h).
QDateTime ReadSqlDateTime(const QString& text)
{
    const QDateTime when = FromSqlDateTime(text);
    if (!when.isValid())
        throw RuntimeError("not a date and time: " + text.toStdString());
    return when;
}

// The setup's modification date and comment. Linux keeps no settable creation date, so the created
// date of the setup is not applied.
void SetFileProperties(const FolderItemPtr& output)
{
    const FolderItem& file = Deref(output);
    if (nonvisual_modifiedbox && !file.SetModificationDate(ReadSqlDateTime(nonvisual_modified)))
        throw IOException("the modification date could not be set");
    if (nonvisual_commentbox && !SetCommentMBS(output, nonvisual_comment))
        throw IOException("the comment could not be set");
}

// "scanjpg.jfif.jpeg" becomes "scan.jpg.jpeg" on disk. A file already standing under the new name
// is never replaced: the output then keeps the name it was written under.
FolderItemPtr MendJfifName(const FolderItemPtr& output)
{
    const FolderItem& file = Deref(output);
    QString name = file.Name();
    const qsizetype at = name.indexOf(kJfifMisnaming, 0, Qt::CaseInsensitive);
    if (at < 0)
        return output;
    name.replace(at, kJfifMisnaming.size(), kJfifMended);
    const FolderItemPtr renamed = Deref(file.Parent()).Child(name);
    if (renamed->Exists() || !QFile::rename(file.AbsolutePath(), renamed->AbsolutePath()))
        return output;
    return renamed;
}

// An output written over its own source replaces the file the metadata is to be copied from. The
// original stays reachable under a second name (a hard link, a copy where links are refused) in a
// hidden folder beside it until the copy is done.
class OriginalKeptAside {
public:
    OriginalKeptAside(const FolderItemPtr& source, const FolderItemPtr& output) : m_source(source)
    {
        if (DoNotCopyMetadata || !OutputNames::SameFile(Deref(output), Deref(source)))
            return;
        const FolderItemPtr folder = Deref(source).Parent();
        if (!folder)
            return;
        m_folder = std::make_unique<QTemporaryDir>(folder->AbsolutePath() + QStringLiteral("/.inkvane-XXXXXX"));
        if (!m_folder->isValid())
            return;
        const QString aside = m_folder->filePath(source->Name());
        // A source reached through a symbolic link is kept as the file the link names.
        if (::linkat(AT_FDCWD, QFile::encodeName(source->AbsolutePath()).constData(), AT_FDCWD,
                     QFile::encodeName(aside).constData(), AT_SYMLINK_FOLLOW) == 0 ||
            QFile::copy(source->AbsolutePath(), aside))
            m_source = FolderItem::Make(aside);
    }
    OriginalKeptAside(const OriginalKeptAside&) = delete;
    OriginalKeptAside& operator=(const OriginalKeptAside&) = delete;

    // Where the source's metadata is read from.
    const FolderItemPtr& Source() const { return m_source; }

private:
    FolderItemPtr m_source;
    std::unique_ptr<QTemporaryDir> m_folder;
};

struct TailOptions {
    bool markedPicture = false;   // the main mode: a picture was exported
    bool setProperties = false;   // dates and comment go onto the output
    bool exportFailed = false;    // the export wrote nothing
    UprightTransform upright;     // how the exported picture stands upright, for its thumbnail
};

// What every output gets after its pixels: the metadata copy, then dates and comment (the copy
// replaces the file, which would drop both), the check that it exists, the preview and the
// thumbnail.
void FinishOutput(const FolderItemPtr& source, const FolderItemPtr& output, const TailOptions& options)
{
    // An older file that a failed export left standing is not this call's to change.
    if (!DoNotCopyMetadata && !(options.exportFailed && Deref(output).Exists()))
        copyMetaData(source, output);
    if (options.setProperties && Deref(output).Exists())
        SetFileProperties(output);

    const FolderItemPtr written = FolderItem::Make(Deref(output).AbsolutePath());
    if (!written->Exists() || options.exportFailed) {
        MsgBox(kNotWritten);
    } else if (Prefs::PreviewAfterCreation) {
        if (Prefs::markingFolder)
            Prefs::folderPreviewItems.append(written);
        else if (FlowHooks::Launch)
            FlowHooks::Launch(written);
    }

    // A thumbnail carries no orientation tag: it is made from the picture standing upright.
    if (IKVThumbs && options.markedPicture)
        CreateThumbnail(StandUpright(p1, options.upright), output);
}

void MarkPicture(const FolderItemPtr& source, const FolderItemPtr& destination)
{
    ColorSyncProfileMBSPtr profile;
    if (ColorSyncValidImageMBS(source) == kReadableWithProfile)
        profile = ColorSyncGetImageProfileMBS(source, 1);

    if (Prefs::ImageQuality < kLowestQuality)
        Prefs::ImageQuality = kFallbackQuality;

    if (W1Text.isEmpty() && W2Text.isEmpty() && WiPath.isEmpty()) {
        MsgBox(kSetUpWatermark);
        if (FlowHooks::ShowEditor)
            FlowHooks::ShowEditor();
        return;
    }

    p1 = Decode(source);
    if (!p1) {
        MsgBox(kUnableToOpen);
        return;
    }

    const bool reducedEarly = ReduceLargeSource(source);

    if (Prefs::OrginalDPI && p1) {
        Prefs::OrginalDPIHorz = HorizontalResolution(p1);
        Prefs::OrginalDPIVert = VerticalResolution(p1);
    } else {
        Prefs::OrginalDPIHorz = kScreenDpi;
        Prefs::OrginalDPIVert = kScreenDpi;
    }

    const OrientationOfThisFile orientation(source);
    {
        ExpandedTexts texts;
        texts.Expand(source);
        if (!p1)
            return;
        // Each stage replaces p1, so no more than the picture in hand and the one being made live.
        // The renderer turns the photo upright and back; a mirror is the flow's before and after.
        if (orientation.Mirror())
            p1 = MirrorMBS(p1);
        p1 = WaterMarkImg(p1, nullptr);
        if (p1 && orientation.Mirror() && !DoNotCopyMetadata)
            p1 = MirrorMBS(p1);
        if (IKVScale && !reducedEarly)
            p1 = ScaleImg(p1, IKVscaleSize, IKVScaleSide);
    }
    if (!p1) {
        MsgBox(kNothingRendered);
        return;
    }

    FolderItemPtr output = ChooseOutput(source, destination);
    if (!output)
        return;
    if (Prefs::MarkSingleImage && !OutputNames::ConfirmSameFile(output, source))
        return;
    output = OutputNames::JpegOutputFile(output);
    const OriginalKeptAside original(source, output);

    JPEGExporterMBS exporter;
    exporter.VerticalResolution = Prefs::OrginalDPIVert;
    exporter.HorizontalResolution = Prefs::OrginalDPIHorz;
    exporter.ResolutionUnit = 1;
    exporter.File = output;
    exporter.Picture = p1;
    exporter.Quality = Prefs::ImageQuality;
    TailOptions options;
    options.markedPicture = true;
    // Written upright when the orientation tag is not copied.
    if (!DoNotCopyMetadata)
        options.upright = orientation.Transform();
    options.exportFailed = !exporter.Export();
    if (options.exportFailed) {
        qWarning().noquote() << output->AbsolutePath() << "was not written:" << exporter.ErrorMessage;
    } else {
        // Mac type and creator codes have no place on Linux.
        if (profile)
            ColorSyncEmbedImageMBS(output, output, true, profile);
        if (output->Exists()) {
            if (output->IsReadable()) {
                output = MendJfifName(output);
                options.setProperties = true;
            } else {
                qWarning().noquote() << output->Name() + kReadDenied;
            }
        }
    }
    FinishOutput(original.Source(), output, options);
}

// Only the destination's dates, comment and metadata: nothing is decoded or written.
void MarkFileProperties(const FolderItemPtr& source, const FolderItemPtr& destination)
{
    const FolderItemPtr output = ChooseOutput(source, destination);
    if (!output)
        return;
    if (Prefs::MarkSingleImage && !OutputNames::ConfirmSameFile(output, source))
        return;
    TailOptions options;
    options.setProperties = true;
    FinishOutput(source, output, options);
}

} // namespace

void MarkImg(const FolderItemPtr& source, const FolderItemPtr& destination, bool)
{
    CatchAll(kMarkImgFailed, [&] {
        const PictureOfThisCall picture;
        if (nonvisual_only)
            MarkFileProperties(source, destination);
        else
            MarkPicture(source, destination);
    });
}

} // namespace WaterVars
