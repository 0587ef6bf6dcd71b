/*
 * Each FolderItem holds one cleaned absolute path and asks QFileInfo or QDir again on every call,
 * so no answer is cached.
 */
#include "platform/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>

// A relative path is resolved against the current folder, and ".." and trailing slashes are
// dropped: "docs/../a/" from /home/u becomes "/home/u/a".
FolderItem::FolderItem(const QString& path) : m_path(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) {}

QString FolderItem::Name() const { return QFileInfo(m_path).fileName(); }

QString FolderItem::Extension() const
{
    const QString name = Name();
    // The last dot counts: "a.tar.gz" gives "gz", and ".bashrc" gives "bashrc".
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

FolderItemPtr FolderItem::Parent() const
{
    if (m_path == "/")
        return nullptr;
    return Make(QFileInfo(m_path).absolutePath());
}

FolderItemPtr FolderItem::Child(const QString& name) const
{
    // Avoids "//name" under the root.
    return Make(m_path == "/" ? "/" + name : m_path + "/" + name);
}

// QFileInfo::exists follows links, so a dangling link would report false without the link test.
bool FolderItem::Exists() const { return QFileInfo::exists(m_path) || QFileInfo(m_path).isSymLink(); }
bool FolderItem::Directory() const { return QFileInfo(m_path).isDir(); }
bool FolderItem::Visible() const { return !Name().startsWith('.'); }
bool FolderItem::IsReadable() const { return QFileInfo(m_path).isReadable(); }
bool FolderItem::IsWriteable() const
{
    const QFileInfo info(m_path);
    // For a missing path, the answer is whether its folder lets it be made.
    return info.exists() ? info.isWritable() : QFileInfo(info.absolutePath()).isWritable();
}
bool FolderItem::IsAlias() const { return QFileInfo(m_path).isSymLink(); }
qint64 FolderItem::Length() const { return QFileInfo(m_path).size(); }

QDateTime FolderItem::CreationDate() const
{
    const QFileInfo info(m_path);
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

QDateTime FolderItem::ModificationDate() const { return QFileInfo(m_path).lastModified(); }

bool FolderItem::SetModificationDate(const QDateTime& when) const
{
    QFile file(m_path);
    // ExistingOnly keeps this from creating the file.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(when, QFileDevice::FileModificationTime);
}

QStringList FolderItem::ChildNames() const
{
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QString FolderItem::ListingError() const
{
    DIR* dir = ::opendir(QFile::encodeName(m_path).constData());
    if (!dir)
        return QString::fromLocal8Bit(std::strerror(errno));
    // readdir returns null both at the end and on failure; only a changed errno tells them apart.
    errno = 0;
    // A folder that opens may still refuse its entries (search permission only).
    const bool read = ::readdir(dir) != nullptr || errno == 0;
    const int error = errno;
    ::closedir(dir);
    return read ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

bool FolderItem::CreateAsFolder() const { return QDir().mkpath(m_path); }

bool FolderItem::Delete() const
{
    const QFileInfo info(m_path);
    // A link to a folder is removed as a link, leaving its target. rmdir removes only empty
    // folders.
    if (info.isDir() && !info.isSymLink())
        return QDir().rmdir(m_path);
    return QFile::remove(m_path);
}

QString FolderItem::ColonToPosix(const QString& stored)
{
    if (stored.isEmpty() || stored.startsWith('/'))
        return stored;
    // The volume name before the first colon is dropped: "Disk:Users:me:a.txt" becomes
    // "/Users/me/a.txt".
    const int colon = stored.indexOf(':');
    if (colon < 0)
        return stored;
    QString rest = stored.mid(colon + 1);
    rest.replace(':', '/');
    return "/" + rest;
}
