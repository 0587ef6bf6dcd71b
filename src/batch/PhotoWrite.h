#pragma once
// Writing one marked photo: the JPEG, its colour profile, the source's metadata, the file's dates and
// comment, the thumbnail, and the preview. The single-image flow runs the steps one after the other;
// a folder run runs the first two on helper threads while later photos are read and rendered, and
// the last on the main thread.
//
// Everything a step needs is copied into the PhotoWrite when it is made, so no step reads a module
// value that the main thread may change meanwhile.
#include "batch/JpegMetadata.h"
#include "batch/PhotoOrientation.h"
#include "batch/SourceIdentity.h"
#include "batch/Thumbnails.h"
#include "platform/files/FolderItem.h"
#include "platform/files/Messages.h"
#include "platform/imaging/ImageCodecs.h"
#include "platform/imaging/Picture.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <optional>
#include <QString>
#include <memory>

namespace WaterVars {

// What the single-image flow tells when it fails as a whole, and when an output was not written.
inline const QString kMarkImgFailed = QStringLiteral("Error in MarkImg");
inline const QString kNotWritten = QStringLiteral("Problems watermarking the image");
// What a folder run tells when it could not copy a source photo into "source images", which it then
// leaves alone.
inline const QString kCopyNotKept = QStringLiteral("could not keep a copy of the photo");
// The note on an output written without its source's colour profile, with the reason: "the colour
// profile was left out: /photos/marked/x.jpg: it is a profile for CMYK pixels, the output's are RGB".
inline const QString kProfileLeftOut = QStringLiteral("the colour profile was left out");

// The output as it now stands on disk; nothing, after telling so, when it is not there.
FolderItemPtr WrittenOutput(const FolderItemPtr& output);
// Opens a written output with the desktop's program when the preference asks, or collects it for
// the end of a folder run of the source chooser.
void PreviewWritten(const FolderItemPtr& written);

// The setup's modification date and comment for an output.
struct FileProperties {
    bool modifiedBox = false;
    QString modified;   // a "YYYY-MM-DD HH:MM:SS" text
    bool commentBox = false;
    QString comment;
};
// The values in effect now.
FileProperties CurrentFileProperties();
// Sets them on `file`; throws when one cannot be set.
void SetFileProperties(const FolderItemPtr& file, const FileProperties& properties);

// The source as its picture was decoded.
struct SourceAsDecoded {
    FileIdentity identity;   // the file that was read
    bool upright = false;    // the decoder stood it upright (camera raw): it keeps no orientation tag
    QSize size;              // the decoded picture's pixel size
    QString unreadable;      // why nothing was decoded, where the decoder tells
};

struct PhotoWrite {
    // Made by PhotoWriteFor on the main thread.
    FolderItemPtr source;
    SourceAsDecoded decoded;
    FolderItemPtr output;
    PicturePtr picture;   // released once encoded
    QSize outputSize;     // the picture's, as it is written
    UprightTransform turnBack;   // the picture stands upright and is turned back so before it is encoded
    ColorSyncProfileMBSPtr profile;
    // Why the source's colour profile is not in the output: one that could not be read, or (set by
    // Encode) one the output cannot hold. Told once the output is written (kProfileLeftOut).
    QString profileLeftOut;
    double horizontalDpi = 72;
    double verticalDpi = 72;
    int32_t quality = 85;
    bool copyMetadata = true;
    FileProperties properties;
    bool exifThumbnail = false;   // the source carries an EXIF thumbnail: the output gets its own
    bool thumbnail = false;
    UprightTransform thumbnailUpright;   // how the thumbnail stands upright from the picture
    ThumbnailJob thumbnailJob;
    // Set by a folder run that copies each source photo into "source images": why the copy, made on the disk
    // before this write, could not be made (empty when it was kept). The output is then not written.
    std::shared_ptr<const QString> copyNotKept;
    bool damaged = false;   // the photo was marked as far as it could be read (the run's tally)

    // Encode: the file's bytes, or why there are none.
    QByteArray bytes;
    QByteArray exifThumbnailBytes;   // made from the marked picture as written
    // The source's metadata segments, carried into `bytes` (a JPEG source's, when its metadata are
    // copied): the metadata copy then has only the output's own tags to write.
    std::optional<JpegMetadata::Segments> carried;
    QString encodeError;
    bool uprightFailed = false;   // the picture could not be stood upright for the thumbnail
    QList<HeldMessage> thumbnailPictureMessages;   // what making the thumbnail's picture told

    // WriteToDisk: what it had to tell, up to the preview and after it, and what is left to the
    // main thread.
    QList<HeldMessage> writeMessages;
    QList<HeldMessage> thumbnailMessages;
    FolderItemPtr written;        // the output, for the preview
    bool thumbnailElsewhere = false;
};

// A write of `picture` to `output` with the settings in effect now.
PhotoWrite PhotoWriteFor(const FolderItemPtr& source, const SourceAsDecoded& decoded, const FolderItemPtr& output,
                         const PicturePtr& picture, const ImageColorProfile& profile, const UprightTransform& upright);

// The JPEG's bytes with the profile (or why it is left out), and the thumbnail's picture; the
// picture is then let go. A picture handed over upright is turned back first, its thumbnail made
// from it as it stands. Any thread.
void Encode(PhotoWrite& write);

// The output made complete under a hidden name and given its name, then the thumbnail beside it.
// Any thread; with `hold`, what it has to tell is kept in the write for FinishWrite, otherwise shown:
// a colour profile left out is told once the output stands under its name. What the thumbnail tells
// is counted apart (CountedApart): the photo is written all the same.
void WriteToDisk(PhotoWrite& write, bool hold);

// The preview and a thumbnail that had to go elsewhere: main thread, after WriteToDisk. Shows what
// WriteToDisk kept, each message in its place.
void FinishWrite(PhotoWrite& write);

} // namespace WaterVars
