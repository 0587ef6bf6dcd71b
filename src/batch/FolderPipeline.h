#pragma once
// A folder run with its photos overlapping: while the main thread renders one photo, helper threads
// read and decode the next ones and encode and write the ones before. Writes reach the disk one
// after the other in photo order, exactly as a run of one photo after the other makes them, so
// outputs, copies and thumbnails, a full disk included, come out the same. Whatever a helper has to
// tell is kept and shown on the main thread in its place: every message of a photo comes after
// those of the photos before it.
#include "batch/FolderRun.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace WaterVars {

// What a run may hold at once, so that its memory stays bounded whatever the disk's speed and the
// pictures' size. Photo-sized pictures - read ahead, in the render, waiting for the encoder or
// being encoded - take no more than a bound together (512 MB, less on a machine whose memory
// allows a single picture less); one may always be held, as marking one photo at a time does.
// Encoded photos waiting for the disk are counted as well: the render waits behind them.
qint64 PipelineMemoryBound();
// How many pictures of `pictureBytes` each the run may hold: as many as fit in the bound, at least
// one, at most `most`.
int PicturesHeldAtOnce(qint64 pictureBytes, int most);
// How many encoded photos of pictures of `pictureBytes` may wait for the disk: two, one for pictures
// so large that two of them do not fit in the bound.
int EncodedWaitingAtOnce(qint64 pictureBytes);

class FolderPipeline {
public:
    // `workers` (two or more) is the machine's share the run may use.
    FolderPipeline(int workers, const AheadSettings& settings);
    // Waits for every write handed over; shows what is left to tell.
    ~FolderPipeline();
    FolderPipeline(const FolderPipeline&) = delete;
    FolderPipeline& operator=(const FolderPipeline&) = delete;

    // How many photos are read ahead at most.
    int Lookahead() const { return m_lookahead; }

    // Main thread. Starts reading `source` ahead under the key `index` (increasing).
    void ReadAhead(int index, const FolderItemPtr& source, bool checkOpens);
    // What was read of `index`, once it is read; showing, while it waits, what earlier photos tell.
    PhotoAhead& Ahead(int index);
    // Forgets what was read of `index` and everything before it; a picture not handed over with a
    // write makes room for the next one read.
    void Drop(int index);

    // Queues work on the disk in photo order (the copy of a source, say) that writes the file
    // `writes`; it tells nothing.
    void OnDisk(const QString& writes, std::function<void()> work);
    // Main thread. Runs `tell` here once everything handed over before it has been told (at once
    // when nothing is waiting): the progress of a photo comes after the messages of those before.
    void TellInOrder(std::function<void()> tell);
    // Queues a photo's write, which takes over the photo's picture; waits while the write before it
    // has not been encoded yet, and while as many encoded photos as may wait for the disk do. The
    // photo counts in the run tally when its write is finished, as failed when `failedBefore` (it
    // told something before its write) or when the write tells something.
    void HandOver(int index, PhotoWrite&& write, bool failedBefore);

    // Waits until every write handed over is on disk and told.
    void WaitForWrites();
    // How many messages the main thread has shown for earlier photos so far.
    qint64 MessagesShownForEarlier() const { return m_shownForEarlier; }

private:
    struct Job;
    struct Read;

    void AheadThread();
    void EncodeThread();
    void DiskThread();
    // With the lock held: finishes on the main thread the jobs that are on disk, in order.
    void FinishReady(std::unique_lock<std::mutex>& lock);
    void WaitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);
    // With the lock held: whether one more picture of `bytes` may be held, and holding it or letting
    // it go.
    bool RoomFor(qint64 bytes) const;
    void Hold(qint64 bytes);
    void LetGo(qint64 bytes);
    void TellHeld() const;
    // With the lock held: encoded photos the disk has not taken yet.
    int EncodedWaiting() const;

    const AheadSettings m_settings;
    const bool m_copiesMetadata;
    int m_lookahead = 1;
    // The rows of every photo-sized picture the run holds at once are used again for the next.
    std::optional<SparePictureRows> m_spareRows;
    int m_pictures = 2;          // photo-sized pictures the run holds at most, however small
    std::multiset<qint64> m_held; // the size of each picture held
    qint64 m_largestRead = 0;    // the largest picture read so far

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_finishing = false;   // the main thread is finishing a job
    std::deque<std::shared_ptr<Read>> m_reads;          // in index order
    std::deque<std::shared_ptr<Job>> m_jobs;            // handed over, not yet finished, in order
    qint64 m_shownForEarlier = 0;

    std::vector<std::thread> m_threads;
};

} // namespace WaterVars
