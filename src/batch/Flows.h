#pragma once
// The two marking flows every window and the command line end in: one picture file, or every
// picture file lying directly in a folder.
//
// Both read the watermark settings (WaterVars) and the preferences (Prefs) as they stand when they
// run, report every failure themselves through MsgBox and return nothing. Windows they need (the
// progress window, the editor, the interactive window, the desktop's opener) are reached through
// FlowHooks.
#include "platform/files/FolderItem.h"

#include <QString>
#include <functional>

namespace OutputNames {
class RunOutputs;
}

namespace WaterVars {

// Marks `source` into `destination` (the output file itself; nothing asks the user for one).
// `unused` is passed by every caller and read by none. With nonvisual_only set, only the output's
// dates, comment and metadata are changed and no picture is written.
void MarkImg(const FolderItemPtr& source, const FolderItemPtr& destination, bool unused = false);

// Marks every picture file directly in `sourceFolder` into `outputFolder` (nothing asks the user
// for one), driving the progress window, or hands each file to the interactive window when the
// main window's interactive box is ticked.
void Markfld(const FolderItemPtr& sourceFolder, const FolderItemPtr& outputFolder);

// An overlay picture named by the setup that no reader could open is told once per run, with its
// path: the outputs would otherwise look marked while they lack it. Both flows call it as a run
// starts; a single image marked by the folder flow does not tell it again.
void ReportUnreadableOverlay();
// Set while the folder flow runs.
inline bool FolderRunUnderway = false;

// How many threads a folder run that asks no questions may keep busy: 0 follows the machine
// (QThread::idealThreadCount()), 1 marks one photo after the other. The program never sets it; the
// benchmarks and the tests that compare both ways do.
inline int FolderRunWorkers = 0;

// The disk stage of a run whose photos overlap, for tests: `queued` is told on the main thread
// each time a piece of work - a photo's write, the copy of a source - is handed to the disk, with
// the file it writes; `run` runs each piece on the disk thread (`work` is the piece itself). Empty,
// the work is simply done. The program never sets them; the tests hold the disk back with them so
// that photos pile up behind a write.
struct DiskStageSeam {
    std::function<void(const QString& writes)> queued;
    std::function<void(const QString& writes, const std::function<void()>& work)> run;
};
inline DiskStageSeam FolderRunDiskStage;

// Told, for tests, each time a run whose photos overlap starts or stops holding a photo-sized
// picture, with how many it then holds and their bytes together; on the thread that holds or lets
// go, with the run's lock held. The program never sets it; the tests keep the most held at once.
inline std::function<void(int pictures, qint64 bytes)> FolderRunPicturesHeld;

// Counts photos handed to the single-image flow, and those of them that failed (a message was shown
// while they were marked), while a caller has one installed: the command line's closing line. A
// thumbnail that could not be written leaves its photo written; it is counted apart.
struct RunTally {
    int photos = 0;
    int failed = 0;
    int damaged = 0;                  // written photos marked as far as they could be read
    int withoutMakerNotes = 0;        // written photos whose maker notes were left out, not their EXIF data
    int withoutExif = 0;              // written photos whose EXIF data (and maker notes) were left out
    int withoutXmp = 0;               // written photos whose XMP data were left out
    int withoutSomeXmp = 0;           // written photos some of whose XMP values were left out
    int withoutProfile = 0;           // written photos whose colour profile was left out
    int thumbnailsNotWritten = 0;
    int notStarted = 0;   // photos a run stopped by a signal left as they were
    bool overlayUnreadable = false;   // the run marked without its overlay picture
};
// The notes told so far (TellNote), each kind counted by its text: that a picture was damaged, and
// what photos were written without: their maker notes, their EXIF data, their XMP data or some of
// them (ExifTool::LeftOut), their colour profile (kProfileLeftOut). Taken before a photo's flow and
// after it, the difference is the photo's.
struct NotesTold {
    qint64 damaged = 0;
    qint64 makerNotes = 0;
    qint64 exif = 0;
    qint64 xmp = 0;
    qint64 someXmp = 0;
    qint64 profile = 0;

    static NotesTold Now();
    NotesTold Since(const NotesTold& before) const
    {
        return {damaged - before.damaged, makerNotes - before.makerNotes, exif - before.exif, xmp - before.xmp,
                someXmp - before.someXmp, profile - before.profile};
    }
    bool Damaged() const { return damaged > 0; }
};
// Counts one photo whose flow ended: failed when `failed`, else damaged when `damaged`, and written
// without its EXIF data, or else without its maker notes, and without its XMP data, or else without
// some of them, and without its colour profile, as `told` says; its thumbnail not written when
// `thumbnailFailed`. Nothing without a tally.
void CountPhoto(bool failed, bool damaged, bool thumbnailFailed, const NotesTold& told = {});
inline RunTally* Tally = nullptr;

// The outputs the folder run under way has taken and the photos it marks (main thread): no output
// of a run replaces another photo of it or that photo's output.
inline OutputNames::RunOutputs* FolderRunOutputs = nullptr;

} // namespace WaterVars
