#pragma once
// Writing a file so that it is complete or not there at all.
//
// The bytes go to a new hidden file beside the target; every write, the flush to disk and the close
// are checked, and only then is the new file renamed to the target's name. A failed write removes
// the new file and leaves whatever stood under the name as it was. The name is replaced as a name:
// when it is a symbolic link, the link itself is replaced and the file it points to is never
// written through.
#include "platform/files/Interruption.h"

#include <QByteArray>
#include <QString>
#include <functional>

class SafeFile {
  public:
    // What to do when the name is taken at the moment of the commit.
    enum class Existing { Replace, Keep };
    // Whether the commit waits for the bytes to reach the disk: not for a file that is about to be
    // rewritten anyway (the metadata tool writes the output anew).
    enum class Flush { ToDisk, No };

    explicit SafeFile(QString path, Existing existing = Existing::Replace, Flush flush = Flush::ToDisk);
    ~SafeFile(); // an uncommitted file is removed
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Makes the hidden file beside the target. False (with the reason) when it cannot be made.
    bool Open();
    // Writes all bytes or fails; after one failure every later write fails too.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Flushes to disk, closes and renames into place. False when anything on the way failed; the
    // hidden file is then gone and the target untouched.
    bool Commit();
    // Drops the hidden file.
    void Cancel();

    // The system's reason for the first failure ("No space left on device"), empty when none.
    const QString& ErrorString() const { return m_error; }

  private:
    bool Fail(int error);

    QString m_path;
    Existing m_existing;
    Flush m_flush;
    QByteArray m_temporary; // the hidden file's path, encoded
    Interruption::ScratchPath m_scratch;
    int m_fd = -1;
    QString m_error;
};

// The permissions a file written under `target`'s name gets: those of the plain file standing there
// (writable by its owner), else those of a new file (0666 less the umask).
unsigned int PermissionsFor(const QString& target);

// Writes the whole of `bytes` as the file `path` through a SafeFile. On failure `error` (when
// given) gets the system's reason.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                     SafeFile::Flush flush = SafeFile::Flush::ToDisk);

// Copies the file `from` to `to` through a SafeFile; an existing `to` is kept, never replaced.
bool CopyFileSafely(const QString& from, const QString& to, QString* error = nullptr);

// Whether the files `a` and `b` hold the same bytes; false when either cannot be read whole.
bool SameBytes(const QString& a, const QString& b);

// A file that replaces another is synced to the disk before its name moves, and its folder after,
// so that a power cut leaves the old file or the new one under the name, never a name pointing to
// data that never reached the disk. A file taking a new name replaces nothing and needs neither.
// Both give false with the system's reason when the sync failed; a file system that cannot sync
// (read-only, or one that keeps nothing on a disk) counts as synced.
bool SyncFileToDisk(const QString& path, QString* error = nullptr);
bool SyncFolderToDisk(const QString& folder, QString* error = nullptr);
// Told the path of every file and folder synced by the two above and by a SafeFile's commit (its
// hidden file, before the rename), on the thread that synced it. The program sets nothing; the
// tests follow the order of syncs and renames with it.
inline std::function<void(const QString& path)> SyncedToDisk;

// Reads a settings-sized file: only a regular file (links followed) of at most `limit` bytes is
// read, so a FIFO, a device or a huge file neither hangs nor fills memory. False with the reason
// otherwise.
bool ReadSmallFile(const QString& path, qint64 limit, QByteArray* bytes, QString* error);
