#pragma once
// The file comment a file manager shows for a file.
#include "platform/files/FolderItem.h"

#include <QString>


// The comment a file manager shows for the file: the extended attribute user.xdg.comment. Empty
// when the file has none.
QString CommentMBS(const FolderItemPtr& file);
// Sets it; an empty text removes it. False when the file system refuses.
bool SetCommentMBS(const FolderItemPtr& file, const QString& comment);
