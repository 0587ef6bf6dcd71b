/*
 * Mounts a tmpfs of a fixed size at a folder for the life of a SmallDisk, so a test can run out of
 * room on a real filesystem. Fill writes zeros into one file until writes fail, and Unfill deletes
 * that file to free the space again. The destructor detaches the mount only if the constructor
 * mounted it. Sha256 gives a file's bytes as a hex digest, so a test can compare contents before
 * and after.
 */
#include "SmallDisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace test {

SmallDisk::SmallDisk(QString path, qint64 bytes) : m_path(std::move(path))
{
    QDir().mkpath(m_path);
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) ==
        0) {
        m_mounted = true;
    } else {
        // Kept for the failure or skip message, and m_mounted stays false, so the destructor
        // unmounts nothing.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void SmallDisk::Fill() const
{
    const int fd = ::open(QFile::encodeName(m_path + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, '\0');
    // Whole blocks, then single bytes: not one byte is left.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}

void SmallDisk::Unfill() const
{
    QFile::remove(m_path + "/filler");
}

QByteArray Sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace test
