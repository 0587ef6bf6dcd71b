#pragma once
// A small tmpfs mounted for one test, to run out of room for real. Mounting needs root (as in CI):
// run as root, a mount that fails fails the test; run as another user, the test is skipped.
#include <QByteArray>
#include <QString>
#include <unistd.h>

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

// Fails the test when root could not mount the disk; skips it, saying why, for any other user.
#define INKVANE_REQUIRE_MOUNTED(disk)                                                                                  \
    do {                                                                                                               \
        if (!(disk).Mounted()) {                                                                                       \
            if (::geteuid() == 0)                                                                                      \
                GTEST_FAIL() << "root could not mount a tmpfs: " << (disk).Error().toStdString();                      \
            GTEST_SKIP() << "only root mounts the tmpfs this test needs: " << (disk).Error().toStdString();            \
        }                                                                                                              \
    } while (false)
