/*
 * Writes files so that a reader sees either the old file or the whole new one. SafeFile writes
 * into a hidden temporary file beside the target, can sync it, and then renames it over the target
 * or links it under a name that must still be free. Open, Write and Commit run in that order; the
 * first failure keeps its reason and removes the temporary file. The other functions here build on
 * the same pieces: a one-shot write, a copy, syncs, a byte comparison and a bounded read.
 */
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The permissions a new file gets from this process: 0666 less the umask, read once.
mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and restored at once, a single
    // time per process; a umask of 022 gives 0644.
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// Syncs the open file `fd` (named `path`) to the disk: 0, or the system's reason. A file system that
// cannot sync counts as synced.
int SyncOpenFile(int fd, const QString& path)
{
    // EINVAL and EROFS mean the file system cannot sync and count as done; SyncedToDisk, when set,
    // is told the path in that case too.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    if (SyncedToDisk)
        SyncedToDisk(path);
    return 0;
}

} // namespace

SafeFile::SafeFile(QString path, Existing existing, Flush flush)
    : m_path(std::move(path)), m_existing(existing), m_flush(flush)
{
}

SafeFile::~SafeFile()
{
    Cancel();
}

bool SafeFile::Fail(int error)
{
    // Only the first reason is kept, and an error of 0 with no reason recorded becomes EIO; Cancel
    // then closes the descriptor and removes the hidden file.
    if (m_error.isEmpty())
        m_error = Reason(error != 0 ? error : EIO);
    Cancel();
    return false;
}

bool SafeFile::Open()
{
    Cancel();
    m_error.clear();
    const QFileInfo target(m_path);
    if (target.fileName().isEmpty())
        return Fail(EINVAL);
    // The hidden file sits in the target's folder, so the later rename or link stays on one file
    // system. The base name is cut to 100 characters, and mkostemp fills in the six X's.
    m_temporary = QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName().left(100) +
                                    QStringLiteral(".inkvane-XXXXXX"));
    {
        // A run ended by a second signal removes the hidden file too.
        const Interruption::Holding holding;
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int error = errno;
            m_temporary.clear();
            return Fail(error);
        }
        m_scratch = Interruption::ScratchPath(QFile::decodeName(m_temporary));
    }
    // An existing plain file keeps its permissions; anything else gets those of a new file.
    if (::fchmod(m_fd, static_cast<mode_t>(PermissionsFor(m_path))) != 0)
        return Fail(errno);
    return true;
}

bool SafeFile::Write(const char* data, qint64 size)
{
    // After a failure has closed the descriptor, that failure's reason stays; with no reason
    // recorded, the call fails with EBADF.
    if (m_fd < 0)
        return Fail(m_error.isEmpty() ? EBADF : 0);
    // A write can take fewer bytes than asked for or be interrupted, so the loop runs until every
    // byte is written. A write of nothing counts as a full disk.
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (n == 0)
            return Fail(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool SafeFile::Commit()
{
    if (m_fd < 0)
        return Fail(m_error.isEmpty() ? EBADF : 0);
    if (m_flush == Flush::ToDisk) {
        if (const int error = SyncOpenFile(m_fd, QFile::decodeName(m_temporary)); error != 0)
            return Fail(error);
    }
    // The descriptor is marked closed before close, so Cancel does not close it a second time.
    // close can still report an error from an earlier write.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    const QByteArray name = QFile::encodeName(m_path);
    // With Keep the hidden name stays and Cancel unlinks it, which leaves the file under the
    // target name. With Replace the name is cleared, so Cancel does not remove the file just put
    // in place.
    if (m_existing == Existing::Keep) {
        // link() refuses a name that is taken, whatever it is.
        if (::link(m_temporary.constData(), name.constData()) != 0)
            return Fail(errno);
    } else if (::rename(m_temporary.constData(), name.constData()) != 0) {
        return Fail(errno);
    } else {
        m_temporary.clear();
    }
    Cancel();
    return true;
}

void SafeFile::Cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_scratch.Release();
}

unsigned int PermissionsFor(const QString& target)
{
    // lstat does not follow a symbolic link, so a link counts as no plain file. A 0444 file gives
    // 0644, and the setuid, setgid and sticky bits are kept.
    struct stat old {};
    // The owner may write what was just written, as after any save.
    if (::lstat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode))
        return (old.st_mode & 07777) | S_IWUSR;
    return NewFileMode();
}

namespace {

bool Sync(const QString& path, int flags, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    int failure = fd < 0 ? errno : 0;
    if (fd >= 0) {
        failure = SyncOpenFile(fd, path);
        ::close(fd);
    }
    if (failure != 0) {
        if (error)
            *error = Reason(failure);
        return false;
    }
    return true;
}

} // namespace

bool SyncFileToDisk(const QString& path, QString* error)
{
    return Sync(path, O_RDONLY, error);
}

bool SyncFolderToDisk(const QString& folder, QString* error)
{
    return Sync(folder, O_RDONLY | O_DIRECTORY, error);
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error, SafeFile::Flush flush)
{
    SafeFile file(path, SafeFile::Existing::Replace, flush);
    const bool written = file.Open() && file.Write(bytes) && file.Commit();
    if (!written && error)
        *error = file.ErrorString();
    return written;
}

bool CopyFileSafely(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    // Keep makes the copy fail where `to` already exists; on any failure the SafeFile's destructor
    // removes the hidden file.
    SafeFile out(to, SafeFile::Existing::Keep);
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    if (!out.Open())
        return fail(out.ErrorString());
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return fail(in.errorString());
        if (n == 0)
            break;
        if (!out.Write(block.constData(), n))
            return fail(out.ErrorString());
    }
    if (!out.Commit())
        return fail(out.ErrorString());
    return true;
}

bool SameBytes(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    // Files that cannot both be opened count as different.
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    constexpr qint64 kBlock = 1 << 16;
    QByteArray one(kBlock, Qt::Uninitialized);
    QByteArray two(kBlock, Qt::Uninitialized);
    while (true) {
        const qint64 n = first.read(one.data(), kBlock);
        // Both reads must return the same count. Two empty reads mean both files ended together,
        // so two empty files are the same.
        if (n < 0 || second.read(two.data(), kBlock) != n)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(one.constData(), two.constData(), static_cast<size_t>(n)) != 0)
            return false;
    }
}

bool ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Not blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(Reason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(Reason(errno));
    // The type is checked on the open descriptor, so a FIFO or a device is refused before any
    // read.
    if (S_ISDIR(info.st_mode))
        return fail(QStringLiteral("it is a folder"));
    if (!S_ISREG(info.st_mode))
        return fail(QStringLiteral("it is not a plain file"));
    if (info.st_size > limit)
        return fail(QStringLiteral("it is larger than %1 bytes").arg(limit));
    // The buffer is sized from fstat. A file that shrinks while it is read is cut to what was
    // read, and `bytes` is set only on success.
    QByteArray data(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    // A file that grows while it is read is cut at the limit.
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Reason(errno));
        }
        if (n == 0)
            break;
        done += n;
    }
    data.truncate(done);
    *bytes = std::move(data);
    return true;
}
