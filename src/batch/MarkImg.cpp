// The single-image flow: decode, stand upright, stamp, resize, name, export, then the file's dates,
// comment, metadata, preview and thumbnail.
#include "batch/Flows.h"

#include "batch/CameraRaw.h"
#include "batch/FlowHooks.h"
#include "batch/MetadataCopy.h"
#include "batch/OutputNames.h"
#include "batch/Thumbnails.h"
#include "engine/Orientation.h"
#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileComment.h"
#include "platform/files/FileType.h"
#include "platform/files/Messages.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SharedTexts.h"
#include "platform/files/SqlDateTime.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "settings/Prefs.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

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
// its own; a code set by the caller (the interactive window's buttons) is left as it was.
class OrientationOfThisFile {
public:
    explicit OrientationOfThisFile(const FolderItemPtr& source) : m_read(WRotation == 0)
    {
        if (m_read)
            WRotation = GetOrientation(source, false);
    }
    ~OrientationOfThisFile()
    {
        if (m_read)
            WRotation = 0;
    }
    OrientationOfThisFile(const OrientationOfThisFile&) = delete;
    OrientationOfThisFile& operator=(const OrientationOfThisFile&) = delete;

private:
    bool m_read;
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
PicturePtr Decode(const FolderItemPtr& source)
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

// "scanjpg.jfif.jpeg" is written as "scan.jpg.jpeg". A file already standing under the mended
// name is never replaced: the output then keeps the name it was given.
FolderItemPtr MendJfifName(const FolderItemPtr& output)
{
    const FolderItem& file = Deref(output);
    QString name = file.Name();
    const qsizetype at = name.indexOf(kJfifMisnaming, 0, Qt::CaseInsensitive);
    if (at < 0)
        return output;
    name.replace(at, kJfifMisnaming.size(), kJfifMended);
    const FolderItemPtr renamed = Deref(file.Parent()).Child(name);
    return renamed->Exists() ? output : renamed;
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
        if (!file.open()) {
            m_error = file.errorString();
            return;
        }
        m_path = file.fileName();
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

    // Gives the finished file the output's name.
    bool Commit(const FolderItem& output)
    {
        // The permissions of the file it replaces, or those of a new file.
        ::chmod(QFile::encodeName(m_path).constData(), static_cast<mode_t>(PermissionsFor(output.AbsolutePath())));
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(output.AbsolutePath()).constData()) !=
            0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_path.clear();
        return true;
    }

private:
    QString m_path;
    FolderItemPtr m_item;
    QString m_error;
};

// Opens the written output, or collects it for the end of a folder run, when the preference asks.
void PreviewOutput(const FolderItemPtr& output)
{
    const FolderItemPtr written = FolderItem::Make(Deref(output).AbsolutePath());
    if (!written->Exists()) {
        MsgBox(kNotWritten);
    } else if (Prefs::PreviewAfterCreation) {
        if (Prefs::markingFolder)
            Prefs::folderPreviewItems.append(written);
        else if (FlowHooks::Launch)
            FlowHooks::Launch(written);
    }
}

// Writes p1 as the output, complete or not at all. False after the failure has been told.
bool WriteOutput(const FolderItemPtr& source, const FolderItemPtr& output, const ColorSyncProfileMBSPtr& profile)
{
    StagedOutput staged(output);
    if (!staged.Item()) {
        MsgBox(kNotWritten, staged.ErrorString());
        return false;
    }
    JPEGExporterMBS exporter;
    exporter.VerticalResolution = Prefs::OrginalDPIVert;
    exporter.HorizontalResolution = Prefs::OrginalDPIHorz;
    exporter.ResolutionUnit = 1;
    exporter.File = staged.Item();
    exporter.Picture = p1;
    exporter.Quality = Prefs::ImageQuality;
    if (!exporter.Export()) {
        MsgBox(kNotWritten, exporter.ErrorMessage);
        return false;
    }
    // Mac type and creator codes have no place on Linux.
    if (profile)
        ColorSyncEmbedImageMBS(staged.Item(), staged.Item(), true, profile);
    // A metadata copy that failed has told why; the output is then not written, and an original
    // under its name stays.
    if (!DoNotCopyMetadata && !copyMetaData(source, staged.Item()))
        return false;
    // After the metadata copy, which replaces the file and would drop both.
    SetFileProperties(staged.Item());
    if (!staged.Commit(*output)) {
        MsgBox(kNotWritten, staged.ErrorString());
        return false;
    }
    return true;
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
        p1 = WaterMarkImg(p1, nullptr);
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
    output = MendJfifName(OutputNames::JpegOutputFile(output));
    const MessageSubject about(output->AbsolutePath());
    if (!WriteOutput(source, output, profile))
        return;
    PreviewOutput(output);
    if (IKVThumbs)
        CreateThumbnail(p1, output);
}

// Only the destination's dates, comment and metadata: nothing is decoded or written.
void MarkFileProperties(const FolderItemPtr& source, const FolderItemPtr& destination)
{
    const FolderItemPtr output = ChooseOutput(source, destination);
    if (!output)
        return;
    if (Prefs::MarkSingleImage && !OutputNames::ConfirmSameFile(output, source))
        return;
    const MessageSubject about(Deref(output).AbsolutePath());
    // The tool replaces the file in place, complete or not at all.
    if (!DoNotCopyMetadata)
        copyMetaData(source, output);
    if (output->Exists())
        SetFileProperties(output);
    PreviewOutput(output);
}

} // namespace

void ReportUnreadableOverlay()
{
    if (WiPath.isEmpty() || WIpicture)
        return;
    const MessageSubject about(WiPath);
    MsgBox(kUnableToOpen);
}

void MarkImg(const FolderItemPtr& source, const FolderItemPtr& destination, bool)
{
    // Every message of the call is about its source, until the output is known.
    const MessageSubject about(source ? source->AbsolutePath() : QString());
    if (!nonvisual_only && !FolderRunUnderway)
        ReportUnreadableOverlay();
    const qint64 messagesBefore = MessagesShown();
    CatchAll(kMarkImgFailed, [&] {
        const PictureOfThisCall picture;
        if (nonvisual_only)
            MarkFileProperties(source, destination);
        else
            MarkPicture(source, destination);
    });
    if (Tally) {
        ++Tally->photos;
        if (MessagesShown() != messagesBefore)
            ++Tally->failed;
    }
}

} // namespace WaterVars
