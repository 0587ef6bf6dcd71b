#pragma once
// Runs the outside metadata tool exiftool. Always with an argument list, never through a command
// shell, so no character of a file name can change what runs; paths are absolute, so none of them
// can be read as an option.
#include "batch/JpegMetadata.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace ExifTool {

// How long one copy may take before the tool is ended and the copy counts as failed. A tool that
// did not answer in that time is named once on standard error and not asked again in this run: a
// copy with it fails at once, until a KeptRunning is made while none lives on any thread (a new
// folder run). After a signal asked the run to stop, a copy waits a few seconds at most
// (Interruption::kGraceMs); one that then fails ends every copy of the run: the later ones fail at
// once.
inline int TimeLimitMs = 120000;
// A limit of one program's own, in place of TimeLimitMs (the program as CopyTags is given it): the
// tests give a tool that never answers a short one, and the working tool keeps its time.
inline std::map<QString, int> ProgramTimeLimitMs;
int TimeLimitFor(const QString& program);

// What the copy writes itself over the source's tags, in the same run.
struct OwnTags {
    // JPEG bytes: the destination's EXIF thumbnail (where the copied EXIF data has a thumbnail
    // directory). Without them the destination gets no EXIF thumbnail.
    QByteArray thumbnail;
    // The picture was turned upright when decoded: the destination gets no orientation tag.
    bool dropOrientation = false;
    // The destination's pixel size, when it differs from the source's: the copied EXIF image size
    // is set to it. Empty: the copied size stays.
    QSize imageSize;
    // The source's metadata segments, already in the destination (put there when it was written,
    // see JpegMetadata::WithSegments); without them the copy reads and puts them itself.
    std::optional<JpegMetadata::Segments> carried;
};

// What the destination was written without, told to the user: the maker notes where exiftool
// could not keep their values or could not remove a picture inside them, the EXIF data where such
// a picture stands elsewhere in them, the XMP data where one stands in them, and the XMP values
// exiftool could not copy where it copied them one by one.
struct LeftOut {
    QString what;   // kMakerNotesLeftOut, kExifLeftOut, kXmpLeftOut or kSomeXmpLeftOut
    QString why;
};
inline const QString kMakerNotesLeftOut = QStringLiteral("the maker notes were left out");
inline const QString kExifLeftOut = QStringLiteral("the EXIF data were left out");
inline const QString kXmpLeftOut = QStringLiteral("the XMP data were left out");
inline const QString kSomeXmpLeftOut = QStringLiteral("some of the XMP data were left out");

// Copies the metadata of `sourcePath` into `destinationPath` in place, then has the exiftool
// `program` (an absolute path, or a bare name looked up on the search path) write the
// destination's own tags over them. From a JPEG the metadata segments are carried over byte for
// byte (JpegMetadata.h), so every value keeps its bytes and its place; from other files (TIFF,
// camera raw) the tool copies them tag by tag, each into the group it came from, with its raw
// value, and the XMP packet whole. Then, where the copied data holds them: the resolution of the
// destination's JFIF header, the thumbnail and image size of `own`. The source's thumbnail
// (whatever its form) and every other picture of the photo are removed, those its XMP data hold too
// (XmpPictures.h). Minor faults exiftool finds in the carried data (maker notes it does not trust)
// do not stop the edit; but the maker notes it wrote are read back, and where a value changed, or a
// picture inside them stayed, the destination is written without them (told in `leftOut`), as are
// the XMP values it copied, of which those it could not write are told. True when the tool ran to
// its end with exit status 0; a tool that does not start or does not end in time gives false, and a
// copy that fails leaves the destination as it was. Both paths must be absolute, else false without
// a run. On a failure `reason` (when given) gets the tool's error lines, or why it did not run.
bool CopyTags(const QString& program, const QString& sourcePath, const QString& destinationPath,
              const OwnTags& own = {}, QString* reason = nullptr, QList<LeftOut>* leftOut = nullptr);

// While one of these is alive, CopyTags keeps one exiftool process per program running and hands
// it each copy, instead of paying the tool's start-up for every file of a folder run. It holds for
// the copies of the thread it lives on; scopes may nest, and the processes end with the outermost.
// Starts the kept process of `program` now, while a KeptRunning lives on this thread, so that the
// first copy does not wait for the tool to start.
void StartKept(const QString& program);

class KeptRunning {
public:
    KeptRunning();
    ~KeptRunning();
    KeptRunning(const KeptRunning&) = delete;
    KeptRunning& operator=(const KeptRunning&) = delete;
};

} // namespace ExifTool
