#pragma once
// A small tmpfs mounted for one test, to run out of room for real. Mounting needs root (as in CI);
// where it is not permitted the test is skipped.
#include <QByteArray>
#include <QString>

namespace test {

class SmallDisk {
  public:
    // Mounts a tmpfs of `bytes` at `path` (made when missing).
    explicit SmallDisk(QString path, qint64 bytes = 1 << 20);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // Why mounting failed.
    const QString& Error() const { return m_error; }
    // Fills every byte left with a file "filler" (left in place).
    void Fill() const;
    // Makes room again by removing the filler.
    void Unfill() const;

  private:
    QString m_path;
    bool m_mounted = false;
    QString m_error;
};

// The SHA-256 of a file's bytes, hex; empty when it cannot be read.
QByteArray Sha256(const QString& path);

} // namespace test

// Skips the test when the disk could not be mounted.
#define INKVANE_REQUIRE_MOUNTED(disk)                                                                                  \
    do {                                                                                                               \
        if (!(disk).Mounted())                                                                                         \
            GTEST_SKIP() << "no tmpfs could be mounted here: " << (disk).Error().toStdString();                        \
    } while (false)
