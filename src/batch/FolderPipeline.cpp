#include "batch/FolderPipeline.h"

#include "batch/ExifTool.h"
#include "batch/Flows.h"
#include "batch/MetadataCopy.h"
#include "engine/WaterVars.h"
#include "platform/files/Errors.h"
#include "platform/imaging/ImageCodecs.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace WaterVars {

namespace {

// A decoded picture takes four bytes a pixel.
constexpr qint64 kBytesPerPixel = 4;

// The memory the decoded picture of `source` will take, as its file's header states its size; 0
// when the header does not tell or the source is no regular file.
qint64 PictureBytesOnFile(const FolderItemPtr& source)
{
    const QSize size = PictureSizeOnFile(source);
    return size.isValid() ? qint64(size.width()) * size.height() * kBytesPerPixel : 0;
}

} // namespace

qint64 PipelineMemoryBound()
{
    return std::min<qint64>(qint64(512) << 20, LargestPictureBytes());
}

int PicturesHeldAtOnce(qint64 pictureBytes, int most)
{
    return static_cast<int>(std::clamp<qint64>(PipelineMemoryBound() / std::max<qint64>(pictureBytes, 1), 1, most));
}

int EncodedWaitingAtOnce(qint64 pictureBytes)
{
    return PicturesHeldAtOnce(pictureBytes, 2);
}

// A photo read ahead.
struct FolderPipeline::Read {
    int index = 0;
    PhotoAhead ahead;
    bool started = false;
    bool done = false;
    qint64 expectedBytes = 0;    // what its picture will take, as its file says; 0 when unknown
    bool holdsPicture = false;   // counts in the pictures held until its write is encoded
    qint64 bytes = 0;            // what it is counted as holding
};

// Work handed over: a photo's write, or other work on the disk in its place.
struct FolderPipeline::Job {
    std::optional<PhotoWrite> write;
    std::function<void()> diskWork;
    QString writes;              // the file the disk work writes
    std::function<void()> tell;   // run on the main thread in its turn
    bool failedBefore = false;   // the photo had told something before its write
    bool holdsPicture = false;
    qint64 bytes = 0;            // the photo's picture, until it is encoded
    bool encodeTaken = false;
    bool encoded = false;
    bool diskTaken = false;
    bool onDisk = false;
    bool finished = false;       // done on the main thread too
};

FolderPipeline::FolderPipeline(int workers, const AheadSettings& settings)
    : m_settings(settings), m_copiesMetadata(!DoNotCopyMetadata)
{
    // A photo holds its decoded picture from the start of its reading until its write is encoded.
    // Decoding a photo takes about twice as long as encoding it in bands on every core, so half the
    // workers read at once, up to four: no more than five pictures are held, fewer when they are
    // large.
    m_lookahead = std::clamp(workers / 2, 1, 4);
    m_pictures = m_lookahead + 1;
    m_spareRows.emplace(m_pictures);
    for (int i = 0; i < m_lookahead; ++i)
        m_threads.emplace_back([this] { AheadThread(); });
    m_threads.emplace_back([this] { EncodeThread(); });
    m_threads.emplace_back([this] { DiskThread(); });
}

FolderPipeline::~FolderPipeline()
{
    try {
        WaitForWrites();
    } catch (...) {
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void FolderPipeline::ReadAhead(int index, const FolderItemPtr& source, bool checkOpens)
{
    auto read = std::make_shared<Read>();
    read->index = index;
    read->ahead.source = source;
    read->ahead.checkOpens = checkOpens;
    if (m_settings.readPhoto)
        read->expectedBytes = PictureBytesOnFile(source);
    {
        const std::lock_guard lock(m_mutex);
        m_reads.push_back(std::move(read));
    }
    m_changed.notify_all();
}

PhotoAhead& FolderPipeline::Ahead(int index)
{
    std::unique_lock lock(m_mutex);
    const auto found = std::find_if(m_reads.begin(), m_reads.end(), [&](const auto& read) { return read->index == index; });
    if (found == m_reads.end())
        throw std::logic_error("a photo was not read ahead");
    const std::shared_ptr<Read> read = *found;
    WaitUntil(lock, [&] { return read->done; });
    return read->ahead;
}

void FolderPipeline::Drop(int index)
{
    std::deque<std::shared_ptr<Read>> dropped;
    const std::lock_guard lock(m_mutex);
    while (!m_reads.empty() && m_reads.front()->index <= index && m_reads.front()->done) {
        if (m_reads.front()->holdsPicture)
            LetGo(m_reads.front()->bytes);
        dropped.push_back(std::move(m_reads.front()));
        m_reads.pop_front();
    }
    m_changed.notify_all();
}

void FolderPipeline::OnDisk(const QString& writes, std::function<void()> work)
{
    auto job = std::make_shared<Job>();
    job->diskWork = std::move(work);
    job->writes = writes;
    job->encodeTaken = job->encoded = true;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
    if (FolderRunDiskStage.queued)
        FolderRunDiskStage.queued(writes);
}

void FolderPipeline::TellInOrder(std::function<void()> tell)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_jobs.empty()) {
            auto job = std::make_shared<Job>();
            job->tell = std::move(tell);
            job->encodeTaken = job->encoded = job->onDisk = true;
            m_jobs.push_back(std::move(job));
            return;
        }
    }
    tell();
}

void FolderPipeline::HandOver(int index, PhotoWrite&& write, bool failedBefore)
{
    auto job = std::make_shared<Job>();
    job->write.emplace(std::move(write));
    job->writes = Deref(job->write->output).AbsolutePath();
    job->failedBefore = failedBefore;
    {
        std::unique_lock lock(m_mutex);
        // The photo's picture is now the write's.
        const auto read = std::find_if(m_reads.begin(), m_reads.end(),
                                       [&](const auto& r) { return r->index == index && r->holdsPicture; });
        if (read != m_reads.end()) {
            (*read)->holdsPicture = false;
            job->holdsPicture = true;
            job->bytes = (*read)->bytes;
        }
        // At most a few encoded photos wait for the disk, however slow it is.
        const int waiting = EncodedWaitingAtOnce(job->holdsPicture ? job->bytes : m_largestRead);
        WaitUntil(lock, [&] {
            return std::all_of(m_jobs.begin(), m_jobs.end(), [](const auto& j) { return j->encoded; }) &&
                   EncodedWaiting() < waiting;
        });
        m_jobs.push_back(job);
    }
    m_changed.notify_all();
    if (FolderRunDiskStage.queued)
        FolderRunDiskStage.queued(job->writes);
}

void FolderPipeline::WaitForWrites()
{
    std::unique_lock lock(m_mutex);
    // A message shown while finishing an earlier photo is already in its place.
    if (m_finishing)
        return;
    WaitUntil(lock, [&] { return m_jobs.empty(); });
}

void FolderPipeline::WaitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done)
{
    while (true) {
        FinishReady(lock);
        if (done())
            return;
        m_changed.wait(lock);
    }
}

bool FolderPipeline::RoomFor(qint64 bytes) const
{
    const int held = static_cast<int>(m_held.size());
    if (held == 0)
        return true;
    return held < PicturesHeldAtOnce(std::max(bytes, *m_held.rbegin()), m_pictures);
}

void FolderPipeline::Hold(qint64 bytes)
{
    m_held.insert(bytes);
    TellHeld();
}

void FolderPipeline::LetGo(qint64 bytes)
{
    const auto found = m_held.find(bytes);
    if (found != m_held.end())
        m_held.erase(found);
    TellHeld();
}

void FolderPipeline::TellHeld() const
{
    if (FolderRunPicturesHeld)
        FolderRunPicturesHeld(static_cast<int>(m_held.size()), std::accumulate(m_held.begin(), m_held.end(), qint64(0)));
}

int FolderPipeline::EncodedWaiting() const
{
    return static_cast<int>(
        std::count_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return job->write && job->encoded && !job->diskTaken; }));
}

void FolderPipeline::FinishReady(std::unique_lock<std::mutex>& lock)
{
    if (m_finishing)
        return;
    while (!m_jobs.empty() && m_jobs.front()->onDisk) {
        const std::shared_ptr<Job> job = m_jobs.front();
        m_finishing = true;
        lock.unlock();
        if (job->write) {
            const qint64 before = MessagesShown();
            const qint64 apartBefore = MessagesApart();
            const NotesTold notesBefore = NotesTold::Now();
            try {
                FinishWrite(*job->write);
            } catch (...) {
            }
            const qint64 shown = MessagesShown() - before;
            m_shownForEarlier += shown;
            CountPhoto(job->failedBefore || shown > 0, job->write->damaged, MessagesApart() != apartBefore,
                       NotesTold::Now().Since(notesBefore));
        } else if (job->tell) {
            try {
                job->tell();
            } catch (...) {
            }
        }
        lock.lock();
        m_finishing = false;
        job->finished = true;
        m_jobs.pop_front();
        m_changed.notify_all();
    }
}

void FolderPipeline::AheadThread()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // A run that ends early leaves what it has not taken unread.
        if (m_stopping)
            return;
        const auto next = std::find_if(m_reads.begin(), m_reads.end(), [](const auto& read) { return !read->started; });
        // A picture whose size its file does not tell counts as large as the largest read so far,
        // the first of them as large as everything the run may hold.
        const qint64 bytes = next == m_reads.end() ? 0
                             : (*next)->expectedBytes > 0 ? (*next)->expectedBytes
                             : m_largestRead > 0          ? m_largestRead
                                                          : PipelineMemoryBound();
        const bool room = !m_settings.readPhoto || RoomFor(bytes);
        if (next == m_reads.end() || !room) {
            m_changed.wait(lock);
            continue;
        }
        const std::shared_ptr<Read> read = *next;
        read->started = true;
        if (m_settings.readPhoto) {
            read->holdsPicture = true;
            read->bytes = bytes;
            Hold(bytes);
        }
        lock.unlock();
        try {
            WaterVars::ReadAhead(m_settings, read->ahead);
        } catch (...) {
            // Whatever was not read is read by the flow itself.
        }
        lock.lock();
        // Counted from now on as what the picture takes.
        if (read->holdsPicture && read->ahead.decoded) {
            const qint64 decoded = read->ahead.decoded->Image().sizeInBytes();
            LetGo(read->bytes);
            read->bytes = decoded;
            Hold(decoded);
            m_largestRead = std::max(m_largestRead, decoded);
        }
        read->done = true;
        m_changed.notify_all();
    }
}

void FolderPipeline::EncodeThread()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        const auto next = std::find_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return !job->encodeTaken; });
        if (next == m_jobs.end()) {
            if (m_stopping)
                return;
            m_changed.wait(lock);
            continue;
        }
        const std::shared_ptr<Job> job = *next;
        job->encodeTaken = true;
        lock.unlock();
        try {
            Encode(*job->write);
        } catch (const std::exception& e) {
            job->write->bytes.clear();
            job->write->encodeError = QString::fromLocal8Bit(e.what());
        }
        lock.lock();
        job->encoded = true;
        if (job->holdsPicture) {
            job->holdsPicture = false;
            LetGo(job->bytes);
        }
        m_changed.notify_all();
    }
}

void FolderPipeline::DiskThread()
{
    // This thread's own exiftool serves every copy of the run.
    const ExifTool::KeptRunning keepExifTool;
    if (m_copiesMetadata)
        StartMetadataTool();
    std::unique_lock lock(m_mutex);
    while (true) {
        const auto next = std::find_if(m_jobs.begin(), m_jobs.end(), [](const auto& job) { return !job->onDisk; });
        if (next == m_jobs.end() || !(*next)->encoded) {
            if (m_stopping && next == m_jobs.end())
                return;
            m_changed.wait(lock);
            continue;
        }
        const std::shared_ptr<Job> job = *next;
        job->diskTaken = true;
        lock.unlock();
        const auto work = [&] {
            if (job->write)
                WriteToDisk(*job->write, true);
            else if (job->diskWork)
                job->diskWork();
        };
        try {
            if (FolderRunDiskStage.run)
                FolderRunDiskStage.run(job->writes, work);
            else
                work();
        } catch (...) {
        }
        lock.lock();
        job->onDisk = true;
        m_changed.notify_all();
        // A thumbnail that has to go elsewhere may ask the user where: nothing more reaches the disk
        // until the main thread has put it there.
        if (job->write && job->write->thumbnailElsewhere)
            m_changed.wait(lock, [&] { return job->finished; });
    }
}

} // namespace WaterVars
