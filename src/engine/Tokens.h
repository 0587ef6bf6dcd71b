#pragma once
// Token expansion of the watermark texts: file tokens ("<!--ZippetFileName-->" ...) and metadata
// tokens ("<!--EXIF..." + key + "-->") are replaced by facts of one image file, then up to seven
// leftover tokens are removed. Also the picture reader cascade, the order of readers in which the
// program opens a picture file wherever it opens one.
#include "platform/files/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/files/Messages.h"
#include "platform/imaging/Picture.h"

#include <QString>

// The tokens as a text holds them.
namespace Tokens {

inline const QString kFileName = QStringLiteral("<!--ZippetFileName-->");
inline const QString kFileNameWithoutExtension = QStringLiteral("<!--ZippetFileNameWOextension-->");
inline const QString kFileSize = QStringLiteral("<!--ZippetFileSize-->");
inline const QString kFileType = QStringLiteral("<!--ZippetFileType-->");
inline const QString kCreationDate = QStringLiteral("<!--ZippetCreationDate-->");
inline const QString kModifiedDate = QStringLiteral("<!--ZippetModifiedDate-->");
inline const QString kImageWidth = QStringLiteral("<!--ZippetImgWidth-->");
inline const QString kImageHeight = QStringLiteral("<!--ZippetImgHeight-->");
// A metadata token is the prefix, the metadata name, then the suffix: "<!--EXIF...Make-->".
inline const QString kMetadataPrefix = QStringLiteral("<!--EXIF...");
inline const QString kMetadataSuffix = QStringLiteral("-->");

// The metadata token of one metadata name.
inline QString MetadataToken(const QString& name)
{
    return kMetadataPrefix + name + kMetadataSuffix;
}

// What expansion reads from inside a file (its picture's size, its metadata), read beforehand on
// any thread for a file that a folder run marks next. Only what some text asks for is read.
struct FileFacts {
    QString path;
    bool sizeRead = false;
    bool hasPicture = false;
    int32_t width = 0;
    int32_t height = 0;
    QList<HeldMessage> sizeMessages;   // what reading the picture had to tell
    bool metadataRead = false;
    DictionaryPtr metadata;
    QList<HeldMessage> metadataMessages;
};

// Reads the facts of `file` that the templates `texts` ask for. A part whose reading fails is left
// unread, to be read again where it is needed.
FileFacts ReadFileFacts(const FolderItemPtr& file, const QStringList& texts);

// While one lives, expansion on this thread takes what `facts` holds for its file instead of
// reading the file again, and tells what the reading had to tell at the same place.
class UsingFileFacts {
public:
    explicit UsingFileFacts(const FileFacts* facts);
    ~UsingFileFacts();
    UsingFileFacts(const UsingFileFacts&) = delete;
    UsingFileFacts& operator=(const UsingFileFacts&) = delete;

private:
    const FileFacts* m_outer;
};

} // namespace Tokens

namespace Prefs {

// The template with its tokens expanded for `file`; empty text after a failure (which it reports).
QString CreateNewDesc(const FolderItemPtr& file, const QString& text);

} // namespace Prefs

namespace WaterVars {

// The name without its last extension: "photo.final.jpg" gives "photo.final", a name without "."
// comes back unchanged, ".hidden" gives empty text.
QString GetFileNameNoExtension(const QString& name);

} // namespace WaterVars

// The picture reader cascade: the framework's opener, then the kit's JPEG reader (damaged data
// allowed), TIFF reader and PNG reader (no gamma correction); the first picture obtained, nothing
// when no reader opens the file. A file that is nothing fails.
PicturePtr OpenPictureCascade(const FolderItemPtr& file);
