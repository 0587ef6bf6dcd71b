#include "batch/ExifToolCheck.h"

#include "batch/ExifLayout.h"
#include "batch/ExifToolProcess.h"
#include "batch/JpegMetadata.h"
#include "batch/XmpPictures.h"

#include <QMap>
#include <QRegularExpression>

// The check after a copy: the maker notes exiftool wrote are read back against the source's, and
// the EXIF and XMP data are searched for pictures of the photo without its mark.
namespace ExifTool {
namespace {

// The maker-note values as exiftool reads them, of the source and of the destination.
const QStringList kReadMakerNotes = {QStringLiteral("-fast"), QStringLiteral("-a"), QStringLiteral("-G1"),
                                     QStringLiteral("-n"), QStringLiteral("-s"), QStringLiteral("-MakerNotes:all")};
const QString kNoMakerNotes = QStringLiteral("-MakerNotes:all=");
const QString kNoExif = QStringLiteral("-EXIF:all=");
const QString kNoXmp = QStringLiteral("-XMP:all=");

// What the destination leaves out of the source's metadata, and why.
const QString kMakerNotesLeftOut = QStringLiteral("the maker notes were left out");
const QString kExifLeftOut = QStringLiteral("the EXIF data were left out");
const QString kXmpLeftOut = QStringLiteral("the XMP data were left out");
const QString kValuesWouldChange = QStringLiteral("exiftool could not keep their values as the camera wrote them");
const QString kPictureInside =
    QStringLiteral("they hold a picture of the photo without its mark that exiftool could not remove");
const QString kPictureStays = QStringLiteral("a picture of the photo without its mark could not be removed");

// A read of two files' maker notes (kReadMakerNotes): whether every value of the first is in the
// second as it stands, and the second adds nothing but blocks of data (which exiftool shows in a
// file whose maker-note offsets it has mended, where it hid them in the source). The preview
// images, which the destination leaves out on purpose, are not compared.
bool MakerNotesKept(const QByteArray& report)
{
    static const QRegularExpression summary(QStringLiteral("^\\s*\\d+ (image )?files? "));
    QList<QMap<QString, int>> files;
    for (const QByteArray& raw : report.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1String("======== "))) {
            files.append(QMap<QString, int>());
            continue;
        }
        if (files.isEmpty() || line.trimmed().isEmpty() || summary.match(line).hasMatch()
            || line.startsWith(QLatin1String("Warning:")) || line.startsWith(QLatin1String("Error:")))
            continue;
        const qsizetype close = line.indexOf(u']');
        if (line.startsWith(u'[') && close > 0 && line.mid(close + 1).trimmed().startsWith(QLatin1String("PreviewImage")))
            continue;
        ++files.last()[line];
    }
    if (files.size() != 2)
        return false;
    const QMap<QString, int>& source = files[0];
    const QMap<QString, int>& destination = files[1];
    for (auto it = source.begin(); it != source.end(); ++it)
        if (destination.value(it.key()) < it.value())
            return false;
    for (auto it = destination.begin(); it != destination.end(); ++it)
        if (source.value(it.key()) < it.value() && !it.key().contains(QLatin1String("(Binary data ")))
            return false;
    return true;
}

// Where pictures stand in the EXIF data of the JPEG file `path`, its thumbnail left aside.
struct PicturesLeft {
    bool inMakerNotes = false;
    bool elsewhere = false;

    explicit PicturesLeft(const QString& path)
    {
        const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(path);
        const QByteArray tiff = segments ? ExifLayout::TiffOf(segments->exif) : QByteArray();
        const std::optional<ExifLayout::Layout> layout = ExifLayout::Of(tiff);
        for (const qint64 at : ExifLayout::PicturesIn(tiff)) {
            if (layout && at == layout->jpegThumbnail.at)
                continue;
            (layout && layout->makerNotes.Holds(at) ? inMakerNotes : elsewhere) = true;
        }
    }
};

// Whether a picture of the photo stands in the XMP data of the JPEG file `path`.
bool XmpPicturesLeft(const QString& path)
{
    const std::optional<JpegMetadata::Segments> segments = JpegMetadata::SegmentsOf(path);
    return segments && XmpPictures::Held(segments->xmp);
}

} // namespace

std::optional<bool> LeaveOutWhatWasNotKept(const QString& program, const QString& sourcePath,
                                           const QString& destinationPath, bool compareMakerNotes,
                                           QList<LeftOut>& leftOut, QString* reason)
{
    QString why;
    if (compareMakerNotes) {
        QByteArray report;
        const std::optional<bool> read =
            RunCommands(program, {kReadMakerNotes + QStringList{sourcePath, destinationPath}}, reason, &report);
        if (!read)
            return std::nullopt;
        if (!*read || !MakerNotesKept(report))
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
    if (pictures.inMakerNotes || pictures.elsewhere) {
        if (const std::optional<bool> done = leaveOut(kNoExif); done != true)
            return done;
        leftOut.append(LeftOut{kExifLeftOut, kPictureInside});
        const PicturesLeft after(destinationPath);
        if (after.inMakerNotes || after.elsewhere) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    // A picture the tool did not remove from the XMP data (in a structure it does not know, or in a
    // packet it cannot read) takes them with it.
    if (XmpPicturesLeft(destinationPath)) {
        if (const std::optional<bool> done = leaveOut(kNoXmp); done != true)
            return done;
        leftOut.append(LeftOut{kXmpLeftOut, kPictureInside});
        if (XmpPicturesLeft(destinationPath)) {
            SetReason(reason, kPictureStays);
            return false;
        }
    }
    return true;
}

} // namespace ExifTool
