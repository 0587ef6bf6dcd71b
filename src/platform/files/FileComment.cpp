// The file comment: the extended attribute user.xdg.comment, where Linux file managers keep it.
#include "platform/files/FileComment.h"

#include <QFile>
#include <cerrno>
#include <sys/xattr.h>

namespace {
constexpr char kCommentAttribute[] = "user.xdg.comment";
}

QString CommentMBS(const FolderItemPtr& file)
{
    if (!file)
        return {};
    const QByteArray path = QFile::encodeName(file->AbsolutePath());
    QByteArray value(256, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = ::getxattr(path.constData(), kCommentAttribute, value.data(), size_t(value.size()));
        if (n >= 0)
            return QString::fromUtf8(value.constData(), static_cast<qsizetype>(n));
        if (errno != ERANGE)
            return {};
        // The value grew or is longer than the guess: ask for its size and try again.
        const ssize_t size = ::getxattr(path.constData(), kCommentAttribute, nullptr, 0);
        if (size < 0)
            return {};
        value.resize(static_cast<qsizetype>(size) + 1);
    }
    return {};
}

bool SetCommentMBS(const FolderItemPtr& file, const QString& comment)
{
    if (!file)
        return false;
    const QByteArray path = QFile::encodeName(file->AbsolutePath());
    if (comment.isEmpty())
        return ::removexattr(path.constData(), kCommentAttribute) == 0 || errno == ENODATA;
    const QByteArray value = comment.toUtf8();
    return ::setxattr(path.constData(), kCommentAttribute, value.constData(), size_t(value.size()), 0) == 0;
}
