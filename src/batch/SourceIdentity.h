#pragma once
// Which file stands under a path. A photo replaced under its name while it is marked (a sync tool
// renames a new file over it) is another file: another inode, most often another size and time.
#include <QFile>
#include <QString>
#include <sys/stat.h>

struct FileIdentity {
    bool known = false;   // the file could be looked at
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    // The file `path` names now, links followed as a reader follows them; not known when there is
    // none.
    static FileIdentity Of(const QString& path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }

    bool operator==(const FileIdentity&) const = default;
};
