/*
 * Expands a watermark template for one file by replacing each token found, in any letter case,
 * with a fact of that file, then strips leftover tokens. File facts come from the file item
 * directly. Picture size and metadata come from a FileFacts record installed on the current thread
 * by UsingFileFacts when its path matches; otherwise they are read on the spot. ReadFileFacts
 * fills that record ahead of time, reading only what the templates ask for and holding any
 * messages so ShowHeld replays them at expansion. The same reader cascade serves both the early
 * read and the on-the-spot read.
 */
#include "engine/Tokens.h"

#include "engine/MetadataReaders.h"
#include "platform/files/CatchAll.h"
#include "platform/files/Errors.h"
#include "platform/files/FileType.h"
#include "platform/files/Messages.h"
#include "platform/files/Num.h"
#include "platform/files/SharedTexts.h"
#include "platform/imaging/ImageCodecs.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

using namespace Tokens;

namespace {

// Matches from "<!--" to the first ">", so any token left unexpanded is caught, including a
// metadata token whose name the file lacks.
const QString kLeftoverPattern = QStringLiteral("<!--[^>]*>");
const QString kSizePattern = QStringLiteral("#.##");
const QString kSizeUnit = QStringLiteral(" kb");
constexpr int kLeftoverPasses = 7;

const QString kCreateNewDescFailed = QStringLiteral("Error in CreateNewDesc");
const QString kNoExtensionFailed = QStringLiteral("Error in the GetPreviousFileNoextension");
const QString& kUnableToOpen = SharedTexts::kUnableToOpenPicture;

bool Has(const QString& text, const QString& token)
{
    // Case-insensitive, so "<!--zippetfilename-->" counts as the file-name token.
    return text.contains(token, Qt::CaseInsensitive);
}

void ReplaceAll(QString& text, const QString& token, const QString& value)
{
    text.replace(token, value, Qt::CaseInsensitive);
}

// The long date form of the user's system settings.
QString LongDate(const QDateTime& when)
{
    // The throw ends the whole expansion inside CreateNewDesc's CatchAll, not just this token.
    if (!when.isValid())
        throw RuntimeError("the file has no such date");
    return QLocale::system().toString(when.date(), QLocale::LongFormat);
}

// Thread-local so facts installed on one thread never feed an expansion running on another; set
// and restored only by UsingFileFacts.
thread_local const FileFacts* t_facts = nullptr;

// The facts read beforehand for `file`, when there are any on this thread.
const FileFacts* FactsFor(const FolderItemPtr& file)
{
    // Facts for a different path are ignored, and the caller reads the file itself.
    return t_facts && file && t_facts->path == file->AbsolutePath() ? t_facts : nullptr;
}

// The picture's width and height, as the reader cascade gives them.
struct PictureSize {
    bool hasPicture = false;
    int32_t width = 0;
    int32_t height = 0;
};

PictureSize ReadPictureSize(const FolderItemPtr& file)
{
    const PicturePtr picture = OpenPictureCascade(file);
    if (!picture)
        return {};
    return {true, picture->Width(), picture->Height()};
}

// A fresh reader per call; the dictionary it hands back may be null when the file has no readable
// metadata.
DictionaryPtr ReadMetadata(const FolderItemPtr& file)
{
    const std::unique_ptr<IPTCpicture> reader = NewMetadataReader();
    reader->ProcessHeader(file);
    return reader->imgEXIF;
}

} // namespace

FileFacts Tokens::ReadFileFacts(const FolderItemPtr& file, const QStringList& texts)
{
    FileFacts facts;
    if (!file)
        return facts;
    facts.path = file->AbsolutePath();
    const auto asked = [&](const QString& token) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return Has(text, token); });
    };
    // Either size token triggers one read that fills both width and height.
    if (asked(kImageWidth) || asked(kImageHeight)) {
        // sizeRead takes RunHolding's result; when it is false, CreateNewDesc reads the picture
        // again rather than trusting these fields.
        facts.sizeRead = RunHolding(facts.sizeMessages, [&] {
            const PictureSize size = ReadPictureSize(file);
            facts.hasPicture = size.hasPicture;
            facts.width = size.width;
            facts.height = size.height;
        });
    }
    if (asked(kMetadataPrefix))
        facts.metadataRead = RunHolding(facts.metadataMessages, [&] { facts.metadata = ReadMetadata(file); });
    return facts;
}

// Saves the pointer already installed so that nested scopes restore it.
Tokens::UsingFileFacts::UsingFileFacts(const FileFacts* facts) : m_outer(t_facts)
{
    t_facts = facts;
}

Tokens::UsingFileFacts::~UsingFileFacts()
{
    // Restoring the saved pointer means scopes must end in reverse order of creation.
    t_facts = m_outer;
}

QString Prefs::CreateNewDesc(const FolderItemPtr& file, const QString& text)
{
    return CatchAll(kCreateNewDescFailed, [&]() -> QString {
        QString result = text;
        if (Has(result, kFileName))
            ReplaceAll(result, kFileName, Deref(file).Name());
        // The plain file-name token cannot eat this one, because "<!--ZippetFileName-->" is not a
        // substring of "<!--ZippetFileNameWOextension-->".
        if (Has(result, kFileNameWithoutExtension))
            ReplaceAll(result, kFileNameWithoutExtension, WaterVars::GetFileNameNoExtension(Deref(file).Name()));
        // Bytes to kilobytes before formatting: 1536 bytes gives 1.5, then " kb" is appended.
        if (Has(result, kFileSize))
            ReplaceAll(result, kFileSize, Format(static_cast<double>(Deref(file).Length()) / 1024.0, kSizePattern) + kSizeUnit);
        if (Has(result, kFileType))
            ReplaceAll(result, kFileType, FileTypeName(file));
        if (Has(result, kCreationDate))
            ReplaceAll(result, kCreationDate, LongDate(Deref(file).CreationDate()));
        if (Has(result, kModifiedDate))
            ReplaceAll(result, kModifiedDate, LongDate(Deref(file).ModificationDate()));

        const FileFacts* facts = FactsFor(file);
        if (Has(result, kImageWidth) || Has(result, kImageHeight)) {
            PictureSize picture;
            if (facts && facts->sizeRead) {
                // Replays the messages the early read held, so they appear here as if the file had
                // just been read.
                ShowHeld(facts->sizeMessages);
                picture = {facts->hasPicture, facts->width, facts->height};
            } else {
                picture = ReadPictureSize(file);
            }
            // With no picture, one message is shown and both size tokens are blanked.
            if (!picture.hasPicture) {
                MsgBox(kUnableToOpen);
                ReplaceAll(result, kImageWidth, QString());
                ReplaceAll(result, kImageHeight, QString());
            } else {
                if (Has(result, kImageWidth))
                    ReplaceAll(result, kImageWidth, Str(picture.width));
                if (Has(result, kImageHeight))
                    ReplaceAll(result, kImageHeight, Str(picture.height));
            }
        }

        if (Has(result, kMetadataPrefix) && file) {
            DictionaryPtr read;
            if (facts && facts->metadataRead) {
                ShowHeld(facts->metadataMessages);
                read = facts->metadata;
            } else {
                read = ReadMetadata(file);
            }
            // A null dictionary leaves every metadata token for the leftover pass to strip.
            if (const DictionaryPtr metadata = read) {
                const QStringList keys = metadata->Keys();
                for (const QString& key : keys) {
                    // Tokens are built from the file's own keys, so a key missing from the file
                    // leaves its token in the text.
                    const QString token = kMetadataPrefix + key + kMetadataSuffix;
                    if (Has(result, token))
                        ReplaceAll(result, token, metadata->Value(key).toString());
                }
            }
        }

        // Each pass removes the first leftover token still in the text; an eighth one stays.
        static const QRegularExpression leftover(kLeftoverPattern);
        for (int pass = 0; pass < kLeftoverPasses; ++pass) {
            const QRegularExpressionMatch match = leftover.match(result);
            if (!match.hasMatch())
                break;
            result.remove(match.capturedStart(), match.capturedLength());
        }
        return result;
    });
}

QString WaterVars::GetFileNameNoExtension(const QString& name)
{
    return CatchAll(kNoExtensionFailed, [&]() -> QString {
        const int dot = static_cast<int>(name.lastIndexOf('.'));
        if (dot < 0)
            return name;
        // "photo.final.jpg": dot is 11 and lastField "jpg" has length 3, so left(15 - 3 - 1 = 11)
        // gives "photo.final".
        const QString lastField = name.mid(dot + 1);
        return name.left(name.size() - lastField.size() - 1);
    });
}

PicturePtr OpenPictureCascade(const FolderItemPtr& file)
{
    Deref(file);
    if (PicturePtr picture = PictureOpen(file))
        return picture;
    if (PicturePtr picture = OpenAsJPEGMBS(file, true))
        return picture;
    // The TIFF and PNG readers return wrappers; only a wrapper that holds a picture ends the
    // cascade.
    if (TiffPictureMBSPtr tiff = OpenAsTiffMBS(file, false); tiff && tiff->Pict)
        return tiff->Pict;
    if (PNGPictureMBSPtr png = OpenAsPNGMBS(file, 0.0f, false); png && png->Pict)
        return png->Pict;
    return nullptr;
}
