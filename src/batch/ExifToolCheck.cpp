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
const QString kNoMakerNotes = QStringLiteral("-MakerNotes:all=");
const QString kNoExif = QStringLiteral("-EXIF:all=");
const QString kNoXmp = QStringLiteral("-XMP:all=");

// Why the destination leaves out part of the source's metadata (ExifTool::LeftOut).
const QString kValuesWouldChange = QStringLiteral("exiftool could not keep their values as the camera wrote them");
const QString kPictureInside =
    QStringLiteral("they hold a picture of the photo without its mark that exiftool could not remove");
const QString kPictureStays = QStringLiteral("a picture of the photo without its mark could not be removed");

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

// The maker-note values of one file as exiftool reads them (kReadMakerNotes), each line counted:
// "[Group] Tag : value". What else the tool prints (an error) is no value. The pointers (kPointers)
// are not compared, nor the preview image and the tags that describe it, which the destination
// leaves out on purpose.
QMap<QString, int> MakerNoteValues(const QByteArray& report)
{
    QMap<QString, int> values;
    for (const QByteArray& raw : report.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype close = line.indexOf(u']');
        if (!line.startsWith(u'[') || close < 0)
            continue;
        const QString tag = line.mid(close + 1).trimmed().section(u' ', 0, 0).section(u':', 0, 0);
        if (tag.isEmpty() || kPointers.contains(tag) || tag.startsWith(QLatin1String("PreviewImage")))
            continue;
        ++values[line];
    }
    return values;
}

// Reads the maker-note values of the file at `path` (kReadMakerNotes) into `report`, by a command of
// its own, so that nothing in a file's name (a line break) can mix one file's values with another's.
// True when the tool read the file, false when it could not, nothing when it did not answer.
std::optional<bool> ReadMakerNotes(const QString& program, const QString& path, QByteArray& report, QString* reason)
{
    return RunCommands(program, {kReadMakerNotes + QStringList{path}}, reason, &report);
}

// Where pictures of the photo stand in the JPEG file `path` as it is now, read once: in its EXIF
// data (its thumbnail left aside), inside their maker notes or elsewhere, and in its XMP data.
struct PicturesLeft {
    bool inMakerNotes = false;
    bool elsewhere = false;
    bool inXmp = false;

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
        inXmp = XmpPictures::Held(segments->xmp);
    }
    bool InExif() const { return inMakerNotes || elsewhere; }
};

} // namespace

bool MakerNotesKept(const QByteArray& source, const QByteArray& destination)
{
    const QMap<QString, int> before = MakerNoteValues(source);
    const QMap<QString, int> after = MakerNoteValues(destination);
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) < it.value())
            return false;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) < it.value() && !it.key().contains(QLatin1String("(Binary data ")))
            return false;
    return true;
}

std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           QList<LeftOut>& leftOut, QString* reason)
{
    QString why;
    if (compareMakerNotes) {
        QByteArray source;
        QByteArray destination;
        const std::optional<bool> sourceRead = ReadMakerNotes(program, sourcePath, source, reason);
        if (!sourceRead)
            return std::nullopt;
        const std::optional<bool> destinationRead = ReadMakerNotes(program, destinationPath, destination, reason);
        if (!destinationRead)
            return std::nullopt;
        if (!*sourceRead || !*destinationRead || !MakerNotesKept(source, destination))
            why = kValuesWouldChange;
    }
    PicturesLeft pictures(destinationPath);
    if (why.isEmpty() && pictures.inMakerNotes)
        why = kPictureInside;
    const auto leaveOut = [&](const QString& tags) {
        return RunCommands(program, {{kOverwriteOriginal, kPassOverMinorFaults, tags, destinationPath}}, reason);
    };
    if (!why.isEmpty()) {
        if (const std::optional<bool> done = leaveOut(kNoMakerNotes); done != true)
            return done;
        leftOut.append(LeftOut{kMakerNotesLeftOut, why});
        pictures = PicturesLeft(destinationPath);
    }
    if (pictures.InExif()) {
        if (const std::optional<bool> done = leaveOut(kNoExif); done != true)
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
        if (const std::optional<bool> done = leaveOut(kNoXmp); done != true)
            return done;
        leftOut.append(LeftOut{kXmpLeftOut, kPictureInside});
        if (PicturesLeft(destinationPath).inXmp) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    return true;
}

} // namespace ExifTool
