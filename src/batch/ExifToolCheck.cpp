#include "batch/ExifToolCheck.h"

#include "batch/ExifLayout.h"
#include "batch/ExifToolProcess.h"
#include "batch/JpegMetadata.h"
#include "batch/XmpPictures.h"

#include <QMap>
#include <QSet>

// The check after a copy: the maker notes exiftool wrote are read back against the source's, and
// the EXIF and XMP data are searched for pictures of the photo without its mark.
namespace ExifTool {
namespace {

// The maker-note values as exiftool reads them, of the source and of the destination, those of the
// entries it has no name for too ("-u": an entry it wrote that the camera did not is a change as
// well); without its warnings, which name the file.
const QStringList kReadMakerNotes = {
    QStringLiteral("-fast"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n"), QStringLiteral("-s"),
    QStringLiteral("-u"),    QStringLiteral("-q"), QStringLiteral("-q"),  QStringLiteral("-MakerNotes:all")};
// The XMP values as exiftool reads them, of the source and of a destination it wrote them into.
const QStringList kReadXmp = {QStringLiteral("-fast"), QStringLiteral("-a"), QStringLiteral("-G1"),
                              QStringLiteral("-n"),    QStringLiteral("-s"), QStringLiteral("-q"),
                              QStringLiteral("-q"),    QStringLiteral("-XMP:all")};
const QString kNoMakerNotes = QStringLiteral("-MakerNotes:all=");
const QString kNoExif = QStringLiteral("-EXIF:all=");
const QString kNoXmp = QStringLiteral("-XMP:all=");
// XMP kept in the first directory (ExifLayout::Layout::xmp), which the XMP group does not reach.
const QString kNoXmpTag = QStringLiteral("-IFD0:ApplicationNotes=");
// The IPTC object preview, its format and version (JpegMetadata.h).
const QStringList kNoIptcPreview = {QStringLiteral("-IPTC:ObjectPreviewFileFormat="),
                                    QStringLiteral("-IPTC:ObjectPreviewFileVersion="),
                                    QStringLiteral("-IPTC:ObjectPreviewData=")};

// Why the destination leaves out part of the source's metadata (ExifTool::LeftOut).
const QString kValuesWouldChange = QStringLiteral("exiftool could not keep their values as the camera wrote them");
const QString kPictureInside =
    QStringLiteral("they hold a picture of the photo without its mark that exiftool could not remove");
const QString kPictureStays = QStringLiteral("a picture of the photo without its mark could not be removed");
const QString kXmpValuesNotCopied = QStringLiteral("exiftool could not copy all their values");
const QString kXmpNotCopied = QStringLiteral("exiftool could not copy them");
// Carried XMP data that the tool wrote anew.
const QString kXmpValuesNotKept = QStringLiteral("exiftool could not keep all their values");
const QString kXmpNotKept = QStringLiteral("exiftool could not keep them");

// Maker-note tags that place data rather than describe the photo: where a block of data stands in
// the file (or in the maker notes) and how long it is. exiftool moves them as it writes the file,
// and sets one to 0 where it cannot follow it (a Canon's decision data beyond the file's end), so
// they are not compared. The list holds the maker-note tags that exiftool's own tables mark as an
// offset (IsOffset) or as the start or length of a block it places (OffsetPair, DataTag), the
// maker-note blocks of a DNG's Adobe data aside. Only those belong in it, named one by one: many
// values the camera measured end in "Offset" too (AFVfeHorzOffset, BlackClampOffset,
// ExposureReferenceOffset), and a change in them is a change of the photo's values.
const QSet<QString> kPointers = {
    // A Canon's decision data and its VRD data.
    QStringLiteral("OriginalDecisionDataOffset"),
    QStringLiteral("VRDOffset"),
    // A preview inside maker notes (many makers), an Olympus's zoomed preview, a Sony IDC preview.
    QStringLiteral("PreviewImageStart"),
    QStringLiteral("PreviewImageLength"),
    QStringLiteral("ZoomedPreviewStart"),
    QStringLiteral("ZoomedPreviewLength"),
    QStringLiteral("IDCPreviewStart"),
    QStringLiteral("IDCPreviewLength"),
    // A thumbnail's place (Olympus, Samsung, Sanyo).
    QStringLiteral("ThumbnailOffset"),
};

// Maker-note entries that exiftool leaves out on purpose wherever it writes maker notes anew, as in
// a copy from a raw or TIFF file: blocks its tables mark as too large for a JPEG's EXIF data, or as
// never found in a camera's JPEGs (a Pentax's EV step table only where it is over 200 bytes). Where
// the output lacks one of them, or a value read from inside it, nothing else has changed for that:
// those values are passed over where they are missing, and only there. Each is named with the group
// it is read in (the maker's), after the tables of exiftool 12.57; an entry that is a directory is
// named with the values read from it.
const QSet<QString> kDroppedByTheTool = {
    // Canon: the CRW parameters and the "flavor" block of its raw files.
    QStringLiteral("Canon:CRWParam"),
    QStringLiteral("Canon:Flavor"),
    // Leica (in Panasonic's tables), Olympus, Pentax: blocks of unknown data of their raw files.
    QStringLiteral("Leica:UnknownBlock"),
    QStringLiteral("Olympus:UnknownBlock1"),
    QStringLiteral("Olympus:UnknownBlock2"),
    QStringLiteral("Olympus:UnknownBlock3"),
    QStringLiteral("Olympus:UnknownBlock4"),
    QStringLiteral("Pentax:UnknownBlock"),
    // Pentax: the EV step table, read as two values.
    QStringLiteral("Pentax:EVStepInfo"),
    QStringLiteral("Pentax:EVSteps"),
    QStringLiteral("Pentax:SensitivitySteps"),
    // PhaseOne: the raw data inside the maker notes.
    QStringLiteral("PhaseOne:RawData"),
    // Nikon: the contrast curve, the edit versions of its editing software, and the NRW data of
    // some compact cameras, read as colour balance values.
    QStringLiteral("Nikon:ContrastCurve"),
    QStringLiteral("Nikon:NikonCaptureData"),
    QStringLiteral("Nikon:NikonCaptureEditVersions"),
    QStringLiteral("Nikon:NRWData"),
    QStringLiteral("Nikon:ColorBalanceVersion"),
    QStringLiteral("Nikon:BlackLevel"),
    QStringLiteral("Nikon:WB_RGGBLevels"),
    QStringLiteral("Nikon:WB_RGGBLevelsAuto"),
    QStringLiteral("Nikon:WB_RGGBLevelsCloudy"),
    QStringLiteral("Nikon:WB_RGGBLevelsCustom"),
    QStringLiteral("Nikon:WB_RGGBLevelsDaylight"),
    QStringLiteral("Nikon:WB_RGGBLevelsFlash"),
    QStringLiteral("Nikon:WB_RGGBLevelsFluorescentD"),
    QStringLiteral("Nikon:WB_RGGBLevelsFluorescentN"),
    QStringLiteral("Nikon:WB_RGGBLevelsFluorescentW"),
    QStringLiteral("Nikon:WB_RGGBLevelsHTMercury"),
    QStringLiteral("Nikon:WB_RGGBLevelsShade"),
    QStringLiteral("Nikon:WB_RGGBLevelsTungsten"),
};
// Groups read from inside such an entry alone: a Nikon's editing software's settings, a directory
// of their own.
const QSet<QString> kGroupsDroppedByTheTool = {QStringLiteral("NikonCapture")};

bool DroppedByTheTool(const QString& group, const QString& tag)
{
    return kGroupsDroppedByTheTool.contains(group) || kDroppedByTheTool.contains(group + u':' + tag);
}

// The group and the tag of a line as exiftool prints it ("[Group] Tag : value"); nothing for another
// line.
std::pair<QString, QString> GroupAndTag(const QString& line)
{
    const qsizetype close = line.indexOf(u']');
    if (!line.startsWith(u'[') || close < 0)
        return {};
    return {line.mid(1, close - 1).trimmed(), line.mid(close + 1).trimmed().section(u' ', 0, 0).section(u':', 0, 0)};
}

// The values of one file as exiftool reads them ("-a -G1 -s"), each line counted: "[Group] Tag :
// value", but those of the tags `compared` turns down (given the group and the tag). What else the
// tool prints (an error) is no value.
template <class Compared>
QMap<QString, int> Values(const QByteArray& report, Compared&& compared)
{
    QMap<QString, int> values;
    for (const QByteArray& raw : report.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const auto [group, tag] = GroupAndTag(line);
        if (!tag.isEmpty() && compared(group, tag))
            ++values[line];
    }
    return values;
}

// The maker-note values of one file (kReadMakerNotes). The pointers (kPointers) are not compared,
// nor the preview image and the tags that describe it, which the destination leaves out on purpose.
QMap<QString, int> MakerNoteValues(const QByteArray& report)
{
    return Values(report, [](const QString&, const QString& tag) {
        return !kPointers.contains(tag) && !tag.startsWith(QLatin1String("PreviewImage"));
    });
}

// The XMP values of one file (kReadXmp). The pictures the copy removes on purpose are not compared
// (XMP thumbnails and page pictures, the photo before its blur: XmpPictures.h), nor what the packet
// says of itself: the toolkit that wrote it, and the digest of its extension, which exiftool makes
// anew.
QMap<QString, int> XmpValues(const QByteArray& report)
{
    return Values(report, [](const QString& group, const QString& tag) {
        if (group == QLatin1String("XMP-xmp"))
            return !tag.startsWith(QLatin1String("Thumbnail")) && !tag.startsWith(QLatin1String("PageImage"));
        return !(group == QLatin1String("XMP-GImage") && tag == QLatin1String("ImageData"))
               && !(group == QLatin1String("XMP-tiff") && tag == QLatin1String("Orientation"))
               && !(group == QLatin1String("XMP-x") && tag == QLatin1String("XMPToolkit"))
               && !(group == QLatin1String("XMP-xmpNote") && tag == QLatin1String("HasExtendedXMP"));
    });
}

// Every value of `before` is in `after` as it stands.
bool AllKept(const QMap<QString, int>& before, const QMap<QString, int>& after)
{
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) < it.value())
            return false;
    return true;
}

// Reads the values of the file at `path` that `read` asks for (kReadMakerNotes, kReadXmp) into
// `report`, by a command of its own, so that nothing in a file's name (a line break) can mix one
// file's values with another's. True when the tool read the file, false when it could not, nothing
// when it did not answer.
std::optional<bool> Read(const QString& program, const QStringList& read, const QString& path, QByteArray& report,
                         QString* reason)
{
    return RunCommands(program, {read + QStringList{path}}, reason, &report);
}

// Whether the destination holds the values of the source that `read` asks for and `values` keeps
// (AllKept); false also where the tool could not read one of them, nothing where it did not answer.
template <class ValuesOf>
std::optional<bool> Kept(const QString& program, const QStringList& read, const QString& sourcePath,
                         const QString& destinationPath, ValuesOf&& values, QString* reason)
{
    QByteArray source;
    QByteArray destination;
    const std::optional<bool> sourceRead = Read(program, read, sourcePath, source, reason);
    if (!sourceRead)
        return std::nullopt;
    const std::optional<bool> destinationRead = Read(program, read, destinationPath, destination, reason);
    if (!destinationRead)
        return std::nullopt;
    return *sourceRead && *destinationRead && values(source, destination);
}

// Where pictures of the photo stand in the JPEG file `path` as it is now, read once: in its EXIF
// data (its thumbnail left aside), inside their maker notes or elsewhere, in its XMP data (its XMP
// segments and the packet its EXIF data may keep, told apart in `xmpTag`), and in its IPTC data;
// and the XMP data it holds.
struct PicturesLeft {
    bool inMakerNotes = false;
    bool elsewhere = false;
    bool inXmp = false;
    bool xmpTag = false;
    bool inIptc = false;
    CarriedXmp xmp;   // its XMP segments and the packet in its EXIF data, as they stand

    bool HoldsXmp() const { return !xmp.segments.isEmpty() || xmpTag; }

    explicit PicturesLeft(const QString& path)
    {
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(path);
        if (!segments)
            return;
        const QByteArray tiff = ExifLayout::TiffOf(segments->exif);
        const std::optional<ExifLayout::Layout> layout = ExifLayout::Of(tiff);
        for (const qint64 at : ExifLayout::PicturesIn(tiff)) {
            if (layout && at == layout->jpegThumbnail.at)
                continue;
            (layout && layout->makerNotes.Holds(at) ? inMakerNotes : elsewhere) = true;
        }
        xmpTag = layout && layout->xmp.at >= 0;
        xmp = {segments->xmp, xmpTag ? layout->xmp.In(tiff) : QByteArray()};
        inXmp = XmpPictures::Held(xmp.segments) || (xmpTag && XmpPictures::HeldInPacket(xmp.packet));
        inIptc = segments->iptcPreview;
    }
    bool InExif() const { return inMakerNotes || elsewhere; }
};

} // namespace

bool MakerNotesKept(const QByteArray& source, const QByteArray& destination)
{
    const QMap<QString, int> before = MakerNoteValues(source);
    const QMap<QString, int> after = MakerNoteValues(destination);
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key()) >= it.value())
            continue;
        const auto [group, tag] = GroupAndTag(it.key());
        if (!DroppedByTheTool(group, tag))
            return false;
    }
    // A value that stands otherwise than in the source is a change, the blocks exiftool drops too.
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) < it.value() && !it.key().contains(QLatin1String("(Binary data ")))
            return false;
    return true;
}

XmpKept XmpValuesKept(const QByteArray& source, const QByteArray& destination)
{
    const QMap<QString, int> before = XmpValues(source);
    const QMap<QString, int> after = XmpValues(destination);
    if (AllKept(before, after))
        return XmpKept::All;
    return after.isEmpty() ? XmpKept::None : XmpKept::Some;
}

std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           const std::optional<CarriedXmp>& carried, QList<LeftOut>& leftOut,
                                           QString* reason)
{
    QString why;
    if (compareMakerNotes) {
        const std::optional<bool> kept =
            Kept(program, kReadMakerNotes, sourcePath, destinationPath, MakerNotesKept, reason);
        if (!kept)
            return std::nullopt;
        if (!*kept)
            why = kValuesWouldChange;
    }
    PicturesLeft pictures(destinationPath);
    // The XMP data as the copy left them: copied by the tool, carried as they stood, or carried and
    // written anew.
    const bool xmpCopied = !carried;
    const bool xmpAsCarried =
        carried && pictures.xmp.segments == carried->segments && pictures.xmp.packet == carried->packet;
    if (why.isEmpty() && pictures.inMakerNotes)
        why = kPictureInside;
    const auto leaveOut = [&](const QStringList& tags) {
        return RunCommands(program, {EditInPlace(tags, destinationPath)}, reason);
    };
    // An IPTC preview the copy did not leave out goes as the copy would have left it out.
    if (pictures.inIptc) {
        if (const std::optional<bool> done = leaveOut(kNoIptcPreview); done != true)
            return done;
        pictures = PicturesLeft(destinationPath);
        if (pictures.inIptc) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    if (!why.isEmpty()) {
        if (const std::optional<bool> done = leaveOut({kNoMakerNotes}); done != true)
            return done;
        leftOut.append(LeftOut{kMakerNotesLeftOut, why});
        pictures = PicturesLeft(destinationPath);
    }
    if (pictures.InExif()) {
        if (const std::optional<bool> done = leaveOut({kNoExif}); done != true)
            return done;
        leftOut.append(LeftOut{kExifLeftOut, kPictureInside});
        pictures = PicturesLeft(destinationPath);
        if (pictures.InExif()) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    // A picture the tool did not remove from the XMP data (in a structure it does not know, or in a
    // packet it cannot read) takes them with it.
    if (pictures.inXmp) {
        const QStringList noXmp = pictures.xmpTag ? QStringList{kNoXmp, kNoXmpTag} : QStringList{kNoXmp};
        if (const std::optional<bool> done = leaveOut(noXmp); done != true)
            return done;
        leftOut.append(LeftOut{kXmpLeftOut, kPictureInside});
        if (PicturesLeft(destinationPath).inXmp) {
            SetReason(reason, kPictureStays);
            return false;
        }
    } else if (!xmpCopied && !xmpAsCarried && !pictures.HoldsXmp()) {
        // Carried XMP data the tool could not write anew (a packet it cannot parse) are gone whole,
        // whatever it read of them.
        leftOut.append(LeftOut{kXmpLeftOut, kXmpNotKept});
    } else if (!xmpAsCarried) {
        XmpKept kept = XmpKept::All;
        const std::optional<bool> read =
            Kept(program, kReadXmp, sourcePath, destinationPath,
                 [&](const QByteArray& source, const QByteArray& destination) {
                     kept = XmpValuesKept(source, destination);
                     return true;
                 },
                 reason);
        if (!read)
            return std::nullopt;
        if (kept == XmpKept::None)
            leftOut.append(LeftOut{kXmpLeftOut, xmpCopied ? kXmpNotCopied : kXmpNotKept});
        else if (!*read || kept == XmpKept::Some)
            leftOut.append(LeftOut{kSomeXmpLeftOut, xmpCopied ? kXmpValuesNotCopied : kXmpValuesNotKept});
    }
    return true;
}

} // namespace ExifTool
