#pragma once
// A file or folder, named by a POSIX absolute path. Stored paths of files made elsewhere may come in
// the colon form "Volume:dir:name"; ColonToPosix turns them into "/dir/name" in this one place.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

class FolderItem {
public:
    explicit FolderItem(const QString& path);
    static FolderItemPtr Make(const QString& path) { return std::make_shared<FolderItem>(path); }

    // The absolute POSIX path.
    QString AbsolutePath() const { return m_path; }
    QString Name() const;
    // The last "."-field of the name, without the dot; empty when the name has none.
    QString Extension() const;
    FolderItemPtr Parent() const;          // nothing for the root
    FolderItemPtr Child(const QString& name) const;

    bool Exists() const;
    bool Directory() const;
    bool Visible() const;                  // false for hidden names (leading ".")
    bool IsReadable() const;
    bool IsWriteable() const;
    bool IsAlias() const;                  // a symbolic link
    qint64 Length() const;                 // bytes; 0 when missing
    QDateTime CreationDate() const;        // birth time where the file system keeps one, else change time
    QDateTime ModificationDate() const;
    bool SetModificationDate(const QDateTime& when) const;

    // Visible and hidden entries of a folder, sorted by name.
    QStringList ChildNames() const;
    // Why the entries of this folder cannot be listed ("Permission denied"); empty when they can.
    QString ListingError() const;
    bool CreateAsFolder() const;
    bool Delete() const;

    // "Volume:dir:name" -> "/dir/name"; a text that already starts with "/" is returned unchanged.
    static QString ColonToPosix(const QString& stored);

private:
    QString m_path;
};
