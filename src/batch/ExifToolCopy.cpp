#include "batch/ExifTool.h"

#include "batch/ExifLayout.h"
#include "batch/ExifToolCheck.h"
#include "batch/ExifToolProcess.h"
#include "batch/JpegMetadata.h"
#include "batch/XmpPictures.h"
#include "platform/files/Interruption.h"
#include "platform/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>
#include <optional>

// The copy of a source's metadata into its output: the commands that carry or copy the tags and
// write the output's own over them. Every tag a command writes a value into is named with its group:
// the kept process reads a bare tag name by what its earlier commands named (once one has named
// XMP-xmp:Thumbnails, a bare ThumbnailImage is written into the XMP data too), so a bare name would
// make a photo's output depend on the photos copied before it. Only removals that are meant for
// every group stay bare, and every process meets them with all of its tag tables loaded
// (ExifToolProcess.cpp), so that they reach the same places whatever was copied before.
namespace ExifTool {
namespace {

const QString kTagsFromFile = QStringLiteral("-tagsFromFile");
// A JPEG's metadata segments are carried over byte for byte (JpegMetadata.h). Other files (TIFF,
// camera raw, a JPEG whose segments break off) hold no segments to carry: their tags are copied one
// by one, each into the group it came from, with its raw value; their XMP packet whole (kXmpWhole).
// exiftool leaves out of a group copy the tags it calls unsafe, though a camera's values are kept
// as they stand: those of the EXIF and Interop directories are named one by one. IFD0's YCbCr
// tags and transfer function describe a TIFF's or raw file's own pixels, not the JPEG's, and stay
// behind.
const QStringList kTagByTag = {QStringLiteral("-all:all"),
                               QStringLiteral("-ExifIFD:ComponentsConfiguration"),
                               QStringLiteral("-ExifIFD:CompressedBitsPerPixel"),
                               QStringLiteral("-InteropIFD:InteropIndex"),
                               QStringLiteral("-InteropIFD:InteropVersion"),
                               QStringLiteral("-InteropIFD:RelatedImageWidth"),
                               QStringLiteral("-InteropIFD:RelatedImageHeight"),
                               // The thumbnail's directory is the output's own, and the pictures
                               // of the source show it unmarked.
                               QStringLiteral("--IFD1:all"),
                               QStringLiteral("--ThumbnailImage"),
                               QStringLiteral("--PreviewImage"),
                               QStringLiteral("--JpgFromRaw"),
                               QStringLiteral("--OtherImage"),
                               QStringLiteral("--IPTC:ObjectPreviewFileFormat"),
                               QStringLiteral("--IPTC:ObjectPreviewFileVersion"),
                               QStringLiteral("--IPTC:ObjectPreviewData")};
// The XMP packet is copied as a block, as it stands: exiftool writes XMP values one by one only
// where it knows them, so those of a namespace it does not know (an editor's, a company's) would be
// lost.
// The pictures the packet holds are removed afterwards, as from a carried packet (kNoXmpPictures).
const QStringList kXmpWhole = {QStringLiteral("--XMP:all"), QStringLiteral("-XMP:XMP")};
// A packet too large for one JPEG segment, which exiftool writes as a block no more than it splits
// it, goes value by value, without its pictures; the values exiftool cannot write are then missing
// (told by the check after the copy).
const QStringList kXmpByValue = {QStringLiteral("--XMP-xmp:Thumbnails"), QStringLiteral("--XMP-xmp:PageInfo"),
                                 QStringLiteral("--XMP-GImage:ImageData")};
// A carried EXIF segment that exiftool refuses to edit (a damaged directory) is replaced by its
// tags, each into its own directory, the tags exiftool calls unsafe included (a JPEG's own YCbCr
// tags among them, which describe the same kind of pixels in the output), the maker notes as a
// block, and the XMP packet the first directory may keep (kXmpTag) as it stands.
// An XMP packet kept in the first directory (ExifLayout::Layout::xmp), which the tool calls
// ApplicationNotes.
const QString kXmpTag = QStringLiteral("-IFD0:ApplicationNotes");
const QStringList kExifTagByTag = {QStringLiteral("-IFD0:all"),
                                   QStringLiteral("-ExifIFD:all"),
                                   QStringLiteral("-GPS:all"),
                                   QStringLiteral("-InteropIFD:all"),
                                   QStringLiteral("-unsafe"),
                                   // IFD0 tags the unsafe ones leave out, which some cameras write.
                                   QStringLiteral("-IFD0:YCbCrSubSampling"),
                                   QStringLiteral("-IFD0:RelatedImageWidth"),
                                   QStringLiteral("-IFD0:RelatedImageHeight"),
                                   QStringLiteral("-ExifIFD:MakerNotes"),
                                   QStringLiteral("--ThumbnailImage"),
                                   QStringLiteral("--PreviewImage"),
                                   QStringLiteral("--JpgFromRaw"),
                                   QStringLiteral("--OtherImage")};
// The destination's own tags are written only where the copied data holds them, so that nothing is
// added that the source did not have: named one by one where the carried EXIF data shows which it
// has, else left to the tool ("-wm w"). The resolution is the JFIF header's, which the export wrote
// (72 dpi unless the source's was asked for).
const QString kFromItself = QStringLiteral("@");
const QString kXResolution = QStringLiteral("-IFD0:XResolution<JFIF:XResolution");
const QString kYResolution = QStringLiteral("-IFD0:YResolution<JFIF:YResolution");
const QString kResolutionUnit = QStringLiteral("-IFD0:ResolutionUnit=2");
// The thumbnail's directory is made anew: whatever form the source's took (a JPEG, or strips of
// pixels), nothing of it stays.
const QString kNoSecondDirectory = QStringLiteral("-IFD1:all=");
// Pictures that show the photo unmarked: preview images (in maker notes too) and the larger
// pictures raw files hold.
const QStringList kNoPictures = {QStringLiteral("-PreviewImage="), QStringLiteral("-JpgFromRaw="),
                                 QStringLiteral("-OtherImage=")};
// The pictures an XMP packet may hold (XmpPictures.h), removed where the packet has them: the
// tool finds each by its namespace, and writes the packet anew without it, with the digest of the
// extended packet that phones keep their depth maps in made anew, or no extended packet where the
// picture was all it held. The packet's toolkit stays the source's, or none, not the tool's own.
const QStringList kNoXmpPictures = {QStringLiteral("-XMP-xmp:Thumbnails="),
                                    QStringLiteral("-XMP-xmp:PageInfo="),
                                    QStringLiteral("-XMP-GImage:ImageData="),
                                    QStringLiteral("-XMP-x:XMPToolkit="),
                                    kTagsFromFile,
                                    kFromItself,
                                    QStringLiteral("-XMP-x:XMPToolkit")};
// The tool writes a copy into this file beside the destination, then renames it over the destination.
const QString kToolTemporarySuffix = QStringLiteral("_exiftool_tmp");

// The source's thumbnail shows the photo unmarked: it is never kept, only given anew.
const QString kThumbnail = QStringLiteral("IFD1:ThumbnailImage");

enum class Copy { Carried, TagByTag, XmpByValue, ExifTagByTag };

// The tags the destination holds of its own, written over the copied ones. `layout` is that of the
// carried EXIF data, when it reads: the tags are then named where it has them; else the tool keeps
// to the tags it finds.
QStringList OwnTagsCommand(const OwnTags& own, const QString& thumbnailPath, const ExifLayout::Layout* layout,
                           bool xmpPictures, const QString& destinationPath)
{
    QStringList command{kOverwriteOriginal, kPassOverMinorFaults, QStringLiteral("-n")};
    const auto inIfd0 = [&](quint16 tag) { return !layout || layout->ifd0.contains(tag); };
    const auto inExif = [&](quint16 tag) { return !layout || layout->exif.contains(tag); };
    if (!layout)
        command << QStringLiteral("-wm") << QStringLiteral("w");
    if (inIfd0(ExifLayout::kXResolution) || inIfd0(ExifLayout::kYResolution))
        command << kTagsFromFile << kFromItself;
    if (inIfd0(ExifLayout::kXResolution))
        command << kXResolution;
    if (inIfd0(ExifLayout::kYResolution))
        command << kYResolution;
    if (inIfd0(ExifLayout::kResolutionUnit))
        command << kResolutionUnit;
    command << kNoPictures;
    if (!layout)
        command << (thumbnailPath.isEmpty() ? "-" + kThumbnail + "=" : "-" + kThumbnail + "<=" + thumbnailPath);
    else {
        if (layout->secondDirectory)
            command << kNoSecondDirectory;
        if (layout->HasThumbnail() && !thumbnailPath.isEmpty())
            command << "-" + kThumbnail + "<=" + thumbnailPath;
    }
    if (own.imageSize.isValid()) {
        if (inExif(ExifLayout::kExifImageWidth))
            command << QStringLiteral("-ExifIFD:ExifImageWidth=%1").arg(own.imageSize.width());
        if (inExif(ExifLayout::kExifImageHeight))
            command << QStringLiteral("-ExifIFD:ExifImageHeight=%1").arg(own.imageSize.height());
    }
    if (own.dropOrientation)
        command << QStringLiteral("-Orientation=");
    if (xmpPictures)
        command << kNoXmpPictures;
    return command << destinationPath;
}

// The copy of the source's tags (none where the segments were carried), then the destination's own
// tags over them; `xmpPictures`: the carried XMP data hold pictures (XmpPictures.h). Where the EXIF
// tags are copied one by one, the XMP packet of their first directory goes too: from
// `clearedXmpTag`, the packet without its pictures, where there is one.
QList<QStringList> CopyCommands(Copy kind, const QString& sourcePath, const QString& destinationPath,
                                const OwnTags& own, const QString& thumbnailPath, bool xmpPictures,
                                const ExifLayout::Layout* layout, const QString& clearedXmpTag = {})
{
    // Copied tag by tag, the thumbnail's directory is made anew with the marked picture's.
    const QStringList newThumbnail =
        thumbnailPath.isEmpty() ? QStringList() : QStringList{"-" + kThumbnail + "<=" + thumbnailPath};
    QList<QStringList> commands;
    if (kind == Copy::TagByTag || kind == Copy::XmpByValue)
        commands << QStringList{kOverwriteOriginal, QStringLiteral("-n"), kTagsFromFile, sourcePath} + kTagByTag
                        + (kind == Copy::TagByTag ? kXmpWhole : kXmpByValue) + newThumbnail
                        + QStringList{destinationPath};
    else if (kind == Copy::ExifTagByTag)
        commands << QStringList{kOverwriteOriginal, QStringLiteral("-EXIF="), kPassOverMinorFaults,
                                QStringLiteral("-n"), kTagsFromFile, sourcePath}
                        + kExifTagByTag
                        + QStringList{clearedXmpTag.isEmpty() ? kXmpTag : kXmpTag + "<=" + clearedXmpTag}
                        + newThumbnail + QStringList{destinationPath};
    // Copied tag by tag, the EXIF data is the tool's own making, not the carried segment.
    return commands << OwnTagsCommand(own, thumbnailPath, kind == Copy::Carried ? layout : nullptr, xmpPictures,
                                      destinationPath);
}

// exiftool expands %d, %f and %e in the -tagsFromFile file name and has no escape for "%" ("%%f"
// expands all the same), so a source whose path holds a "%" is handed over through a link with a
// plain name in a private temporary folder.
class PlainSourcePath {
public:
    explicit PlainSourcePath(const QString& path)
    {
        if (!path.contains('%')) {
            m_path = path;
            return;
        }
        QString base = QDir::tempPath();
        if (base.contains('%'))
            base = QStringLiteral("/tmp");
        {
            const Interruption::Holding holding;
            m_folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/inkvane-exif-XXXXXX"));
            if (!m_folder->isValid())
                return;
            m_scratch = Interruption::ScratchPath(m_folder->path(), Interruption::ScratchPath::Kind::Folder);
        }
        // The extension is kept when it is plain, as it helps the tool tell the file's type.
        static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
        const QString extension = QFileInfo(path).suffix();
        const QString link = m_folder->filePath(QStringLiteral("source") +
                                                (plainExtension.match(extension).hasMatch() ? "." + extension : QString()));
        if (QFile::link(path, link))
            m_path = link;
    }
    // Empty when no plain path could be made.
    QString Path() const { return m_path; }

private:
    Interruption::ScratchPath m_scratch;   // let go after the folder is removed
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
};

// Bytes in a private temporary file for the tool, named "inkvane-`kind`-XXXXXX.`extension`", a plain
// name (the tool expands "%" in it as in the source's): the thumbnail it reads, an XMP packet it
// edits. Without bytes, or when the file cannot be written, no path: the output then gets no
// thumbnail, or the packet stays as it was.
class ScratchFile {
public:
    ScratchFile(const QByteArray& bytes, const QString& kind, const QString& extension)
    {
        if (bytes.isEmpty())
            return;
        QString base = QDir::tempPath();
        if (base.contains('%'))
            base = QStringLiteral("/tmp");
        m_file = std::make_unique<QTemporaryFile>(base + "/inkvane-" + kind + "-XXXXXX." + extension);
        bool opened = false;
        {
            const Interruption::Holding holding;
            opened = m_file->open();
            if (opened)
                m_scratch = Interruption::ScratchPath(m_file->fileName());
        }
        if (opened && m_file->write(bytes) == bytes.size() && m_file->flush())
            m_path = m_file->fileName();
        m_file->close();
    }
    QString Path() const { return m_path; }

private:
    Interruption::ScratchPath m_scratch;   // let go after the file is removed
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_path;
};

} // namespace

bool CopyTags(const QString& program, const QString& sourcePath, const QString& destinationPath, const OwnTags& own,
              QString* reason, QList<LeftOut>* leftOut)
{
    if (leftOut)
        leftOut->clear();
    if (!sourcePath.startsWith('/') || !destinationPath.startsWith('/')) {
        SetReason(reason, QStringLiteral("not an absolute path"));
        return false;
    }
    if (Refused(program, reason))
        return false;
    const PlainSourcePath source(sourcePath);
    if (source.Path().isEmpty()) {
        SetReason(reason, QStringLiteral("no plain path could be made for the source"));
        return false;
    }
    const std::optional<JpegMetadata::Segments> carried =
        own.carried ? own.carried : JpegMetadata::SegmentsOf(source.Path());
    QByteArray before;
    if (!own.carried && carried && !carried->IsEmpty()
        && !JpegMetadata::PutSegments(destinationPath, *carried, &before, reason))
        return false;
    const QByteArray tiff = carried ? ExifLayout::TiffOf(carried->exif) : QByteArray();
    const std::optional<ExifLayout::Layout> layout = carried ? ExifLayout::Of(tiff) : std::nullopt;
    const bool xmpPictures = carried && XmpPictures::Held(carried->xmp);
    const ScratchFile thumbnailFile(own.thumbnail, QStringLiteral("thumbnail"), QStringLiteral("jpg"));
    // XMP kept in the carried EXIF data's first directory: the tool reads it, but edits it only in a
    // command that writes the EXIF data anew, and then with whatever that command names for the XMP
    // segments. Where it holds pictures, the tool removes them from a copy of the packet, as from
    // the XMP segments, and the copy takes its place. Where the tool cannot, the check after the
    // copy finds them.
    const QByteArray xmpTag = layout ? layout->xmp.In(tiff) : QByteArray();
    const ScratchFile xmpTagFile(XmpPictures::HeldInPacket(xmpTag) ? xmpTag : QByteArray(), QStringLiteral("xmp"),
                                 QStringLiteral("xmp"));
    const bool xmpTagCleared =
        !xmpTagFile.Path().isEmpty()
        && RunCommands(program, {EditInPlace(kNoXmpPictures, xmpTagFile.Path())}, nullptr) == true;
    // The tool's own temporary file is left behind when its write is cut short (the time limit, the
    // tool killed): it goes with the copy that failed, and with a run ended by a second signal.
    const QString toolTemporary = destinationPath + kToolTemporarySuffix;
    const Interruption::ScratchPath toolScratch(toolTemporary);
    Copy kind = carried ? Copy::Carried : Copy::TagByTag;
    QList<QStringList> commands;
    // Before the destination's own tags, which reach that packet too (the orientation).
    if (xmpTagCleared)
        commands << EditInPlace({kXmpTag + "<=" + xmpTagFile.Path()}, destinationPath);
    commands << CopyCommands(kind, source.Path(), destinationPath, own, thumbnailFile.Path(), xmpPictures,
                             layout ? &*layout : nullptr);
    std::optional<bool> copied = RunCommands(program, commands, reason);
    // An XMP packet the tool will not write whole: its values one by one.
    if (kind == Copy::TagByTag && copied == false) {
        kind = Copy::XmpByValue;
        copied = RunCommands(
            program,
            CopyCommands(kind, source.Path(), destinationPath, own, thumbnailFile.Path(), xmpPictures, nullptr),
            reason);
    }
    // The pictures of a packet copied whole, now that it stands in the destination.
    if (kind == Copy::TagByTag && copied == true) {
        const std::optional<JpegMetadata::Segments> written = JpegMetadata::SegmentsOf(destinationPath);
        if (written && XmpPictures::Held(written->xmp))
            copied = RunCommands(program, {EditInPlace(kNoXmpPictures, destinationPath)}, reason);
    }
    // A carried EXIF segment the tool cannot edit (a damaged directory): its tags one by one, into
    // the destination without it.
    if (carried && !carried->exif.isEmpty() && copied == false) {
        kind = Copy::ExifTagByTag;
        copied = RunCommands(program,
                             CopyCommands(kind, source.Path(), destinationPath, own, thumbnailFile.Path(), xmpPictures,
                                          nullptr, xmpTagCleared ? xmpTagFile.Path() : QString()),
                             reason);
    }
    // Maker notes are compared wherever the tool wrote them: all but a carried EXIF segment that
    // reads and has none; XMP values wherever it wrote the XMP data: copied, or carried and then
    // written anew (without their pictures, or where the EXIF data went tag by tag).
    QList<LeftOut> left;
    if (copied == true) {
        const bool makerNotes = kind != Copy::Carried || (!carried->exif.isEmpty() && (!layout || layout->makerNotes.at >= 0));
        std::optional<CarriedXmp> carriedXmp;
        if (kind != Copy::TagByTag && kind != Copy::XmpByValue)
            carriedXmp = CarriedXmp{carried->xmp, xmpTag};
        copied = LeaveOutWhatWasNotKept(program, source.Path(), destinationPath, makerNotes, carriedXmp, left, reason);
    }
    // A copy that failed leaves the destination as it was, without the source's thumbnail among
    // the carried segments.
    if (copied != true)
        QFile::remove(toolTemporary);
    if (copied != true && !before.isEmpty())
        WriteFileSafely(destinationPath, before, nullptr, SafeFile::Flush::No);
    if (copied == true && leftOut)
        *leftOut = left;
    return copied.value_or(false);
}

} // namespace ExifTool
