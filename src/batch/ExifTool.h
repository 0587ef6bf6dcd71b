#pragma once
// Runs the outside metadata tool exiftool. Always with an argument list, never through a command
// shell, so no character of a file name can change what runs; paths are absolute, so none of them
// can be read as an option.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ExifTool {

// How long one copy may take before the tool is ended and the copy counts as failed.
inline int TimeLimitMs = 120000;

// Copies every tag of `sourcePath` into `destinationPath` in place with the exiftool `program` (an
// absolute path, or a bare name looked up on the search path): the arguments "-overwrite_original",
// "-tagsFromFile", the source, the three resolution tags and the thumbnail left out of the copy,
// and the destination. True when the tool ran to its end with exit status 0; a tool that does not
// start or does not end in time gives false. Both paths must be absolute, else false without a run.
// `leftOut` names further tags to leave out of the copy. On a failure `reason` (when given) gets the
// tool's error lines, or why it did not run. `thumbnail`, JPEG bytes, becomes the destination's
// EXIF thumbnail in the same run; without it the destination gets none from the source.
bool CopyTags(const QString& program, const QString& sourcePath, const QString& destinationPath,
              const QStringList& leftOut = {}, QString* reason = nullptr, const QByteArray& thumbnail = {});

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
