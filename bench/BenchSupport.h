#pragma once
// What the benchmarks share.
#include "platform/imaging/Picture.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

// A picture that compresses like a photo: smooth gradients, fine texture and sensor-like noise.
PicturePtr PhotoLikePicture(int width, int height, unsigned seed);

// The middle value of `values` (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// The cores this process may run on (what `nproc` says, `taskset` included).
int CoresToRunOn();

// Runs `program` with `arguments` under /usr/bin/time: the seconds taken, its peak resident memory
// in megabytes in `peakMB` and the processor time it took (user and system) in `processorSeconds`;
// a negative number when it failed.
double TimedRun(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                double* peakMB, double* processorSeconds = nullptr);

// How many photos the runs of photos stored turned beside the same photos stored upright mark.
inline constexpr int kTurnedRunPhotos = 48;

// Makes `kTurnedRunPhotos` photos of `width` x `height` in `landscape`, tagged like a camera's (an
// EXIF thumbnail included), and the same files tagged to be turned a quarter (orientation 6) in
// `portrait`. Their pictures are a gradient with noise, or (`fromCamera`) the camera photos of the
// test data scaled up, one after the other.
bool MakeTurnedRunFolders(const QString& landscape, const QString& portrait, bool fromCamera, int width, int height);
