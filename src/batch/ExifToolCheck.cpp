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

// The values of one file as exiftool reads them ("-a -G1 -s"), each line counted: "[Group] Tag :
// value", but those of the tags `compared` turns down (given the group and the tag). What else the
// tool prints (an error) is no value.
template <class Compared>
QMap<QString, int> Values(const QByteArray& report, Compared&& compared)
{
    QMap<QString, int> values;
    for (const QByteArray& raw : report.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype close = line.indexOf(u']');
        if (!line.startsWith(u'[') || close < 0)
            continue;
        const QString tag = line.mid(close + 1).trimmed().section(u' ', 0, 0).section(u':', 0, 0);
        if (!tag.isEmpty() && compared(line.mid(1, close - 1).trimmed(), tag))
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
// segments and the packet its EXIF data may keep, told apart in `xmpTag`), and in its IPTC data.
struct PicturesLeft {
    bool inMakerNotes = false;
    bool elsewhere = false;
    bool inXmp = false;
    bool xmpTag = false;
    bool inIptc = false;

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
        inXmp = XmpPictures::Held(segments->xmp) || (xmpTag && XmpPictures::HeldInPacket(layout->xmp.In(tiff)));
        inIptc = segments->iptcPreview;
    }
    bool InExif() const { return inMakerNotes || elsewhere; }
};

} // namespace

bool MakerNotesKept(const QByteArray& source, const QByteArray& destination)
{
    const QMap<QString, int> before = MakerNoteValues(source);
    const QMap<QString, int> after = MakerNoteValues(destination);
    if (!AllKept(before, after))
        return false;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) < it.value() && !it.key().contains(QLatin1String("(Binary data ")))
            return false;
    return true;
}

bool XmpValuesKept(const QByteArray& source, const QByteArray& destination)
{
    return AllKept(XmpValues(source), XmpValues(destination));
}

std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes, bool compareXmp,
                                           QList<LeftOut>& leftOut, QString* reason)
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
    } else if (compareXmp) {
        const std::optional<bool> kept = Kept(program, kReadXmp, sourcePath, destinationPath, XmpValuesKept, reason);
        if (!kept)
            return std::nullopt;
        if (!*kept)
            leftOut.append(LeftOut{kSomeXmpLeftOut, kXmpValuesNotCopied});
    }
    return true;
}

} // namespace ExifTool
