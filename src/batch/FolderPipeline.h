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
#include <thread>
#include <vector>

namespace WaterVars {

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

    // Queues work on the disk in photo order (the copy of a source, say); it tells nothing.
    void OnDisk(std::function<void()> work);
    // Main thread. Runs `tell` here once everything handed over before it has been told (at once
    // when nothing is waiting): the progress of a photo comes after the messages of those before.
    void TellInOrder(std::function<void()> tell);
    // Queues a photo's write, which takes over the photo's picture; waits while the write before it
    // has not been encoded yet. The photo
    // counts in the run tally when its write is finished, as failed when `failedBefore` (it told
    // something before its write) or when the write tells something.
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

    const AheadSettings m_settings;
    const bool m_copiesMetadata;
    int m_lookahead = 1;
    // The rows of every photo-sized picture the run holds at once are used again for the next.
    std::optional<SparePictureRows> m_spareRows;
    int m_pictures = 2;   // photo-sized pictures the run holds at most
    int m_picturesHeld = 0;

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
