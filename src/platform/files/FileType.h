#pragma once
// File types as the program registers them: a name text ("image/jpeg"), file-name extensions, and
// the Mac type and creator codes kept as data only (Linux has no such codes). A type registers itself
// the first time it is turned into its name text, once per object; from then on files are named
// after it and dialogs and drops can ask for it by name.
#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>
#include <memory>

class FileType;
using FileTypePtr = std::shared_ptr<FileType>;

class FileType : public std::enable_shared_from_this<FileType> {
public:
    static FileTypePtr Make() { return std::make_shared<FileType>(); }

    QString Name;
    // Extensions with their leading dot, separated by ";" (".jpg;.jpeg"), or a wildcard pattern
    // ("*.*"), which serves dialog filters only and names no file's type.
    QString Extensions;
    QString MacType;
    QString MacCreator;

    // The name text; the first call registers the type.
    QString ToString();
    operator QString() { return ToString(); }
    bool IsRegistered() const;

    // Whether `extension` (without the dot) is one of the type's, letter case ignored.
    bool HasExtension(const QString& extension) const;

    // The registered types in registration order. A type registered under the name of an earlier
    // one takes that one's place.
    static QList<FileTypePtr> Registered();
    // The registered type of that name (letter case ignored); nothing when none is.
    static FileTypePtr ByName(const QString& name);
    // The registered type a file belongs to: the first whose extensions list the file's extension;
    // for a folder the type named "special/folder". Nothing when none matches.
    static FileTypePtr ForFile(const FolderItem& file);
};

// The type name of a file (FolderItem.Type): the name of its registered type, empty when none
// matches.
QString FileTypeName(const FolderItemPtr& file);
