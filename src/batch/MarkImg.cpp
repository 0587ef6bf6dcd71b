// The single-image flow: decode, stand upright, stamp, resize, name, export, then the file's dates,
// comment, metadata, preview and thumbnail.
#include "batch/Flows.h"

#include "batch/CameraRaw.h"
#include "batch/FlowHooks.h"
#include "batch/FolderRun.h"
#include "batch/MetadataCopy.h"
#include "batch/OutputNames.h"
#include "batch/PhotoOrientation.h"
#include "engine/PictureOps.h"
#include "engine/Renderer.h"
#include "engine/Tokens.h"
#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileType.h"
#include "platform/files/Messages.h"
#include "platform/files/SharedTexts.h"
#include "platform/forms/Dialogs.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Imaging.h"
#include "settings/Prefs.h"

#include <QDebug>
#include <QFile>
#include <QScopeGuard>

#include <utility>

namespace WaterVars {

namespace {

const QString kSetUpWatermark = QStringLiteral("Please setup your watermark");
const QString kDamaged = QStringLiteral("the picture is damaged, marked as far as it could be read");
const QString& kUnableToOpen = SharedTexts::kUnableToOpenPicture;
const QString kNothingRendered = QStringLiteral("Problems watermarking the image P1 = nil for replace");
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
    explicit OrientationOfThisFile(const FolderItemPtr& source, PhotoAhead* ahead) : m_read(WRotation == 0)
    {
        if (m_read) {
            UprightTransform upright;
            if (ahead && ahead->uprightRead) {
                ShowHeld(ahead->uprightMessages);
                upright = ahead->upright;
            } else {
                upright = ReadUprightTransform(source);
            }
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
// sensor data instead of the embedded preview. Nothing when no decoder reads the file. `upright`
// tells whether the picture was developed from camera-raw data, and so stands upright already.
PicturePtr DecodeAsIs(const FolderItemPtr& source, bool& upright, int32_t turn, bool& turned)
{
    upright = false;
    turned = false;
    if (!IsCameraRawName(Deref(source).Name())) {
        if (PicturePtr jpeg = OpenAsJPEGTurnedMBS(source, true, turn, &turned))
            return jpeg;
        if (TiffPictureMBSPtr tiff = OpenAsTiffMBS(source, false); tiff && tiff->Pict)
            return tiff->Pict;
        if (PNGPictureMBSPtr png = OpenAsPNGMBS(source, 0.0f, false); png && png->Pict)
            return png->Pict;
    }
    CIImageMBS general(source);
    PicturePtr picture = general.RenderPicture(0, 0, false);
    upright = general.DevelopedFromRaw();
    return picture;
}

// The photo to mark: see-through parts of a PNG or TIFF photo become white, as the JPEG written
// from it must show them. `decoded` gets the file that was read, as it was before it was read (a
// file put in its place meanwhile is then another one), and how it was decoded (or why it could not
// be, where the decoder tells: a Photoshop file saved without its flattened picture). A JPEG is
// decoded turned by `turn` (1 or 3, as WRotation counts) where it can be, and `turned` then tells
// so.
PicturePtr Decode(const FolderItemPtr& source, SourceAsDecoded& decoded, int32_t turn = 0, bool* turned = nullptr)
{
    decoded = {};
    decoded.identity = FileIdentity::Of(Deref(source).AbsolutePath());
    bool decodedTurned = false;
    PicturePtr picture = DecodeAsIs(source, decoded.upright, turn, decodedTurned);
    if (turned)
        *turned = decodedTurned;
    // A damaged picture is marked with what could be read of it, and named.
    const QString damage = LastDecodeDamage();
    if (picture && !damage.isEmpty()) {
        const MessageSubject about(Deref(source).AbsolutePath());
        TellNote(kDamaged, damage);
    }
    if (picture) {
        decoded.size = QSize(picture->Width(), picture->Height());
        if (decodedTurned)
            decoded.size.transpose();
    } else {
        decoded.unreadable = LastDecodeRefusal();
    }
    return Picture::Flattened(std::move(picture));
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

bool MarksSetUp()
{
    return !(W1Text.isEmpty() && W2Text.isEmpty() && WiPath.isEmpty());
}

// A part read ahead, with what its reading had to tell told now; else read now.
template <class Value, class Read>
Value AheadOrNow(bool wasRead, QList<HeldMessage>& messages, Value& readAhead, Read&& readNow)
{
    if (!wasRead)
        return readNow();
    ShowHeld(std::exchange(messages, {}));
    return std::move(readAhead);
}

// Writes the picture in p1 as `output`: on the spot, or handed to the folder run. A picture still
// standing upright is turned back by `turnBack` before it is encoded.
void WritePicture(const FolderItemPtr& source, const SourceAsDecoded& decoded, const FolderItemPtr& output,
                  const ImageColorProfile& profile, const UprightTransform& upright, const UprightTransform& turnBack,
                  const FolderRunHooks* hooks)
{
    PhotoWrite write = PhotoWriteFor(source, decoded, output, p1, profile, upright);
    if (turnBack.Moves()) {
        write.turnBack = turnBack;
        if (turnBack.ExchangesSides())
            write.outputSize.transpose();
    }
    if (hooks) {
        p1 = nullptr;
        hooks->handOver(std::move(write));
        return;
    }
    Encode(write);
    WriteToDisk(write, false);
    FinishWrite(write);
}

// The flow for a picture; `ahead` holds what a folder run read of it beforehand, and `hooks` take
// its write.
void MarkPicture(const FolderItemPtr& source, const FolderItemPtr& destination, PhotoAhead* ahead,
                 const FolderRunHooks* hooks)
{
    PhotoAhead none;
    PhotoAhead& read = ahead ? *ahead : none;
    // The colour profile to embed: the source's own, or why the one it holds is left out.
    const ImageColorProfile profile = AheadOrNow(read.profileRead, read.profileMessages, read.profile,
                                                 [&] { return ReadImageColorProfile(source); });

    if (Prefs::ImageQuality < kLowestQuality)
        Prefs::ImageQuality = kFallbackQuality;

    if (!MarksSetUp()) {
        MsgBox(kSetUpWatermark);
        if (FlowHooks::ShowEditor)
            FlowHooks::ShowEditor();
        return;
    }

    SourceAsDecoded decoded = read.decodedFrom;
    p1 = AheadOrNow(read.decodeRead, read.decodeMessages, read.decoded, [&] { return Decode(source, decoded); });
    if (!p1) {
        MsgBox(kUnableToOpen, decoded.unreadable);
        return;
    }

    const bool reducedEarly = ReduceLargeSource(source);

    // A picture stood upright while it was read ahead has the resolution it was decoded with.
    const bool decodedUpright = read.decodeRead && read.decodedUpright;
    if (Prefs::OrginalDPI && p1 && decodedUpright) {
        Prefs::OrginalDPIHorz = read.decodedHorizontalDpi;
        Prefs::OrginalDPIVert = read.decodedVerticalDpi;
    } else if (Prefs::OrginalDPI && p1) {
        Prefs::OrginalDPIHorz = HorizontalResolution(p1);
        Prefs::OrginalDPIVert = VerticalResolution(p1);
    } else {
        Prefs::OrginalDPIHorz = kScreenDpi;
        Prefs::OrginalDPIVert = kScreenDpi;
    }

    const OrientationOfThisFile orientation(source, ahead);
    UprightTransform turnBack;   // what the written picture still needs
    {
        ExpandedTexts texts;
        {
            const Tokens::UsingFileFacts facts(ahead ? &ahead->facts : nullptr);
            texts.Expand(source);
        }
        if (!p1)
            return;
        // Each stage replaces p1, so no more than the picture in hand and the one being made live;
        // the render draws straight onto the decoded photo, which nothing else holds.
        if (decodedUpright) {
            // Stood upright already: the render turns nothing, and the picture is turned back as it
            // is written (by the folder run's encoder, unless it is resized first).
            {
                const int32_t turn = std::exchange(WRotation, 0);
                const auto restore = qScopeGuard([&] { WRotation = turn; });
                p1 = WaterMarkImg(std::move(p1), nullptr);
            }
            if (p1 && !DoNotCopyMetadata) {
                if (hooks && !(IKVScale && !reducedEarly))
                    turnBack = orientation.Transform();
                else
                    p1 = TurnBack(p1, orientation.Transform());
            }
        } else {
            // The renderer turns the photo upright and back; a mirror is the flow's before and after.
            if (orientation.Mirror())
                p1 = MirrorMBS(p1);
            p1 = WaterMarkImg(std::move(p1), nullptr);
            if (p1 && orientation.Mirror() && !DoNotCopyMetadata)
                p1 = MirrorMBS(p1);
        }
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
    if (Prefs::MarkSingleImage) {
        // The question comes after everything the earlier photos of a run had to tell.
        if (hooks && OutputNames::WouldReplace(output, source))
            hooks->waitForWrites();
        if (!OutputNames::ConfirmSameFile(output, source))
            return;
    }
    output = OutputNames::JpegOutputFile(output);
    // The mended name is looked for on disk, where an earlier photo of the run may be putting it.
    if (hooks && output->Name().contains(kJfifMisnaming, Qt::CaseInsensitive))
        hooks->waitForWrites();
    output = MendJfifName(output);
    if (FolderRunOutputs)
        output = FolderRunOutputs->Claim(output, source);
    WritePicture(source, decoded, output, profile, orientation.Transform(), turnBack, hooks);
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
    if (!DoNotCopyMetadata) {
        // Nothing is decoded here: a camera-raw photo is taken to be marked upright, as its outputs are.
        ExifTool::OwnTags own;
        own.dropOrientation = IsCameraRawName(Deref(source).Name());
        copyMetaData(source, output, own);
    }
    if (output->Exists())
        SetFileProperties(output, CurrentFileProperties());
    if (const FolderItemPtr written = WrittenOutput(output))
        PreviewWritten(written);
}

} // namespace

void ReportUnreadableOverlay()
{
    if (WiPath.isEmpty() || WIpicture)
        return;
    const MessageSubject about(WiPath);
    MsgBox(kUnableToOpen);
    if (Tally)
        Tally->overlayUnreadable = true;
}

void MarkImg(const FolderItemPtr& source, const FolderItemPtr& destination, bool)
{
    // Every message of the call is about its source, until the output is known.
    const MessageSubject about(source ? source->AbsolutePath() : QString());
    if (!nonvisual_only && !FolderRunUnderway)
        ReportUnreadableOverlay();
    const qint64 messagesBefore = MessagesShown();
    const NotesTold notesBefore = NotesTold::Now();
    const qint64 apartBefore = MessagesApart();
    CatchAll(kMarkImgFailed, [&] {
        const PictureOfThisCall picture;
        if (nonvisual_only)
            MarkFileProperties(source, destination);
        else
            MarkPicture(source, destination, nullptr, nullptr);
    });
    const NotesTold told = NotesTold::Now().Since(notesBefore);
    CountPhoto(MessagesShown() != messagesBefore, told.Damaged(), MessagesApart() != apartBefore, told);
}

NotesTold NotesTold::Now()
{
    return {NotesShown(kDamaged),
            NotesShown(ExifTool::kMakerNotesLeftOut),
            NotesShown(ExifTool::kExifLeftOut),
            NotesShown(ExifTool::kXmpLeftOut),
            NotesShown(ExifTool::kSomeXmpLeftOut),
            NotesShown(kProfileLeftOut)};
}

void CountPhoto(bool failed, bool damaged, bool thumbnailFailed, const NotesTold& told)
{
    if (!Tally)
        return;
    ++Tally->photos;
    if (failed)
        ++Tally->failed;
    else if (damaged)
        ++Tally->damaged;
    if (!failed && told.exif > 0)
        ++Tally->withoutExif;
    else if (!failed && told.makerNotes > 0)
        ++Tally->withoutMakerNotes;
    if (!failed && told.xmp > 0)
        ++Tally->withoutXmp;
    else if (!failed && told.someXmp > 0)
        ++Tally->withoutSomeXmp;
    if (!failed && told.profile > 0)
        ++Tally->withoutProfile;
    if (thumbnailFailed)
        ++Tally->thumbnailsNotWritten;
}

void MarkImgAhead(const FolderItemPtr& source, const FolderItemPtr& destination, PhotoAhead& ahead,
                  const FolderRunHooks& hooks)
{
    const MessageSubject about(source ? source->AbsolutePath() : QString());
    CatchAll(kMarkImgFailed, [&] {
        const PictureOfThisCall picture;
        MarkPicture(source, destination, &ahead, &hooks);
    });
}

AheadSettings CurrentAheadSettings()
{
    return {MarksSetUp() && !nonvisual_only, WRotation == 0, {W1Text, W2Text}};
}

void ReadAhead(const AheadSettings& settings, PhotoAhead& ahead)
{
    const FolderItemPtr& source = ahead.source;
    // Each part on its own: one that throws is read again by the flow, which then fails as it
    // would have.
    if (ahead.checkOpens) {
        ahead.opensRead = RunHolding(ahead.opensMessages, [&] { ahead.opens = PictureOpen(source) != nullptr; });
        if (!ahead.opensRead || !ahead.opens)
            return;
    }
    if (!settings.readPhoto)
        return;
    ahead.profileRead = RunHolding(ahead.profileMessages, [&] { ahead.profile = ReadImageColorProfile(source); });
    // A photo stored turned or mirrored is stood upright here rather than by the render, which then
    // draws on it as it stands: a JPEG turned a quarter as it is decoded, any other picture once it
    // is decoded, the decoded picture going as soon as the upright one is made. A picture that
    // cannot be stood upright here is by the render, as when nothing is read ahead.
    if (settings.readUpright)
        ahead.uprightRead = RunHolding(ahead.uprightMessages, [&] { ahead.upright = ReadUprightTransform(source); });
    const bool standUpright = ahead.uprightRead && ahead.upright.Moves() && !QuickTimePresentMBS();
    const int32_t turnWhileDecoding = standUpright && !ahead.upright.mirror ? ahead.upright.turn : 0;
    bool turned = false;
    ahead.decodeRead = RunHolding(ahead.decodeMessages, [&] {
        ahead.decoded = Decode(source, ahead.decodedFrom, turnWhileDecoding, &turned);
    });
    if (!ahead.decodeRead || !ahead.decoded)
        return;
    if (turned) {
        ahead.decodedHorizontalDpi = VerticalResolution(ahead.decoded);
        ahead.decodedVerticalDpi = HorizontalResolution(ahead.decoded);
        ahead.decodedUpright = true;
    } else if (standUpright && !ahead.decoded->HasMask()) {
        try {
            const int32_t horizontalDpi = HorizontalResolution(ahead.decoded);
            const int32_t verticalDpi = VerticalResolution(ahead.decoded);
            ahead.decoded = StandUprightOneAtATime(ahead.decoded, ahead.upright);
            ahead.decodedHorizontalDpi = horizontalDpi;
            ahead.decodedVerticalDpi = verticalDpi;
            ahead.decodedUpright = true;
        } catch (...) {
        }
    }
    ahead.facts = Tokens::ReadFileFacts(source, settings.texts);
}

} // namespace WaterVars
