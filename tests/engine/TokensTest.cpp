// Token expansion of the watermark texts on real files: files made here and camera photos.
#include "engine/MetadataReaders.h"
#include "engine/Tokens.h"

#include "app/FileTypes.h"
#include "common/TestSupport.h"
#include "platform/files/Errors.h"
#include "platform/imaging/ImageCodecs.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// Fixture shared by the token tests. Each test gets its own temporary folder and message recorder.
// SetUp calls FileTypes::_Initialize before every test, and the file type test relies on the types
// it makes known.
class TokensTest : public ::testing::Test {
protected:
    void SetUp() override { FileTypes::_Initialize(); }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // Item only wraps a path inside the temporary folder and writes nothing; Bytes and Jpeg write
    // their file first and then return Item for it.
    FolderItemPtr Item(const QString& name) const { return FolderItem::Make(Path(name)); }
    // A file of exactly `size` bytes.
    FolderItemPtr Bytes(const QString& name, qint64 size) const
    {
        QFile file(Path(name));
        // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
        // returning void, and this one returns an item.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return Item(name);
    }
    // A JPEG without metadata.
    FolderItemPtr Jpeg(const QString& name, int width, int height) const
    {
        // Saves a solid-colour picture at quality 85. The saved file has exactly the asked pixel
        // size, which the size-token tests read back.
        EXPECT_TRUE(SaveAsJPEGMBS(Item(name), test::SolidPicture(width, height, 0x336699), 85));
        return Item(name);
    }
    // Corpus files come from the shared test corpus, not the temporary folder, so they are read
    // and never written.
    FolderItemPtr Corpus(const QString& name) const { return FolderItem::Make(test::CorpusPath(name)); }

    // A fresh QTemporaryDir per test, removed with the fixture, so files from one test never reach
    // another.
    QTemporaryDir dir;
    test::MessageRecorder messages;
};

} // namespace

TEST_F(TokensTest, FileNameAndSizeTokens)
{
    // Size is shown in kb of 1024 bytes: 1536 / 1024 = 1.5. The name keeps "photo.final" because
    // only the last extension goes. Token names match in any letter case, as "zippetfilesize"
    // shows.
    FolderItemPtr file = Bytes("photo.final.jpg", 1536);
    EXPECT_EQ(Prefs::CreateNewDesc(file, "<!--ZippetFileNameWOextension--> <!--zippetfilesize-->"),
              QString("photo.final 1.5 kb"));
    EXPECT_EQ(Prefs::CreateNewDesc(file, "<!--ZippetFileName-->"), QString("photo.final.jpg"));
    // 2048 / 1024 = 2, shown without decimals.
    EXPECT_EQ(Prefs::CreateNewDesc(Bytes("two.jpg", 2048), "<!--ZippetFileSize-->"), QString("2 kb"));
    // 1000 / 1024 = 0.9766, rounded to two decimals and shown without the leading zero as ".98".
    EXPECT_EQ(Prefs::CreateNewDesc(Bytes("odd.jpg", 1000), "<!--ZippetFileSize-->"), QString(".98 kb"));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TokensTest, EveryOccurrenceInAnyLetterCaseIsReplaced)
{
    FolderItemPtr file = Bytes("a.png", 10);
    EXPECT_EQ(Prefs::CreateNewDesc(file, "<!--ZIPPETFILENAME--> and <!--zippetFileName-->!"), QString("a.png and a.png!"));
}

TEST_F(TokensTest, FileTypeTokenNamesTheRegisteredType)
{
    // The extension is matched in any case. ".nef" below has no registered type, so the token
    // becomes empty and the brackets stay.
    EXPECT_EQ(Prefs::CreateNewDesc(Bytes("a.JPE", 10), "[<!--ZippetFileType-->]"), QString("[image/jpeg]"));
    EXPECT_EQ(Prefs::CreateNewDesc(Bytes("a.jfx", 10), "[<!--ZippetFileType-->]"), QString("[image/tiff]"));
    EXPECT_EQ(Prefs::CreateNewDesc(Bytes("a.nef", 10), "[<!--ZippetFileType-->]"), QString("[]"));
}

TEST_F(TokensTest, DateTokensUseTheLongDateForm)
{
    FolderItemPtr file = Bytes("dated.jpg", 10);
    const QDateTime when(QDate(2012, 3, 4), QTime(10, 20));
    ASSERT_TRUE(file->SetModificationDate(when));
    const QString text = Prefs::CreateNewDesc(file, "<!--ZippetModifiedDate-->");
    // The expected text is built from the system locale at run time, so the test holds in any
    // locale; the year check below guards against both sides being empty.
    EXPECT_EQ(text, QLocale::system().toString(QDate(2012, 3, 4), QLocale::LongFormat));
    EXPECT_TRUE(text.contains("2012"));
    // The creation date can't be set here, so the expectation uses whatever the file system
    // reports for this file.
    EXPECT_EQ(Prefs::CreateNewDesc(file, "<!--ZippetCreationDate-->"),
              QLocale::system().toString(file->CreationDate().date(), QLocale::LongFormat));
}

TEST_F(TokensTest, PictureSizeTokensGiveThePixelSize)
{
    FolderItemPtr file = Jpeg("sized.jpg", 123, 45);
    EXPECT_EQ(Prefs::CreateNewDesc(file, "<!--ZippetImgWidth--> x <!--ZippetImgHeight-->"), QString("123 x 45"));
    // The corpus Canon photo is 100 x 68 pixels.
    EXPECT_EQ(Prefs::CreateNewDesc(Corpus("Canon_40D.jpg"), "<!--ZippetImgWidth-->x<!--ZippetImgHeight-->"),
              QString("100x68"));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TokensTest, UnreadablePictureEmptiesBothSizeTokensAfterOneMessage)
{
    // 5000 bytes of 'x' under a raw-photo name: no picture can be opened from it.
    Bytes("IMG_0001.NEF", 5000);
    const QString text = Prefs::CreateNewDesc(
        Item("IMG_0001.NEF"), "<!--ZippetFileName--> <!--ZippetImgWidth-->x<!--ZippetImgHeight--> <!--ZippetFileSize-->");
    // Both size tokens become empty and the open is tried once, giving one message; 5000 / 1024 =
    // 4.88 kb.
    EXPECT_EQ(text, QString("IMG_0001.NEF x 4.88 kb"));
    EXPECT_EQ(messages.Messages(), QStringList{"unable to open picture"});
}

TEST_F(TokensTest, MetadataTokensComeFromTheMetadataReader)
{
    EXPECT_EQ(Prefs::CreateNewDesc(Corpus("Canon_40D.jpg"), "<!--EXIF...Model-->"), QString("Canon EOS 40D"));
    // Metadata keys match in any letter case as well: "exif...MODEL" finds Model.
    EXPECT_EQ(Prefs::CreateNewDesc(Corpus("Canon_40D.jpg"), "<!--exif...MODEL--> by <!--EXIF...Make-->"),
              QString("Canon EOS 40D by Canon"));
    // A file without metadata: the token goes with the leftovers, nothing else changes.
    EXPECT_EQ(Prefs::CreateNewDesc(Jpeg("plain.jpg", 8, 8), "Shot with <!--EXIF...Model-->."), QString("Shot with ."));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST_F(TokensTest, WithoutTheMetadataPrefixTheFileIsNotReadForMetadata)
{
    // The factory is swapped for one that counts how often a metadata reader is made.
    int readers = 0;
    MetadataReaderFactory previous = SetMetadataReaderFactory([&readers] {
        ++readers;
        return std::make_unique<IPTCpicture>();
    });
    Prefs::CreateNewDesc(Corpus("Canon_40D.jpg"), "<!--ZippetFileName--> <!--EXIF-->");
    // "<!--EXIF-->" without the "..." key part is not a metadata token, so no reader is made.
    EXPECT_EQ(readers, 0);
    Prefs::CreateNewDesc(Corpus("Canon_40D.jpg"), "<!--EXIF...Model--> <!--EXIF...Make-->");
    // Two metadata tokens in one text make one reader, so the file is read for metadata once per
    // call.
    EXPECT_EQ(readers, 1);
    // Restores the default factory for later tests; the checks above are EXPECTs, which don't
    // abort, so this line always runs.
    SetMetadataReaderFactory(previous);
}

struct LeftoverCase {
    const char* text;
    const char* expected;
};

class LeftoverTest : public TokensTest, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverTest, UpToSevenLeftoverTokensAreRemoved)
{
    FolderItemPtr file = Bytes("a.jpg", 10);
    EXPECT_EQ(Prefs::CreateNewDesc(file, QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// Cases, in order: ordinary markup stays; a "<!--" run ends at the first ">", so " a comment >"
// goes and two spaces remain; of eight tokens only the first seven go; unknown metadata keys and
// misspelt file tokens go too; a "<!--" with no ">" after it stays; in "<!--a>b>" only "<!--a>" is
// removed.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeftoverTest,
    ::testing::Values(LeftoverCase{"© Anna 2024 <b>", "© Anna 2024 <b>"},
                      LeftoverCase{"before <!-- a comment > after", "before  after"},
                      LeftoverCase{"<!--1--><!--2--><!--3--><!--4--><!--5--><!--6--><!--7--><!--8-->", "<!--8-->"},
                      LeftoverCase{"<!--EXIF...NoSuchKey-->x<!--Zippetmisspelt-->", "x"},
                      LeftoverCase{"a <!--open without end", "a <!--open without end"},
                      LeftoverCase{"<!--a>b>", "b>"}));

// Every token, expanded straight from the file and from the facts a folder run reads ahead: both
// give the same text and the same messages.
struct TokenCase {
    const char* file; // made by the test: "sized.jpg" (123 x 45), "plain.bin" (1536 bytes), "raw.nef"
                      // (no picture); else a camera photo
    const char* text;
    const char* expected;
    const char* message; // nullptr: none
};

// Direct expands straight from the file; ReadAhead first reads the facts a folder run would read
// and expands from them.
enum class Way { Direct, ReadAhead };

class TokenTableTest : public TokensTest, public ::testing::WithParamInterface<std::tuple<TokenCase, Way>> {
  protected:
    FolderItemPtr File(const QString& name) const
    {
        if (name == "sized.jpg")
            return Jpeg(name, 123, 45);
        if (name == "plain.bin")
            return Bytes(name, 1536);
        if (name == "raw.nef")
            return Bytes(name, 5000);
        return Corpus(name);
    }
    static QString Expand(const FolderItemPtr& file, const QString& text, Way way)
    {
        if (way == Way::Direct)
            return Prefs::CreateNewDesc(file, text);
        // The facts are read for the list of texts that will be expanded, here just this one.
        const Tokens::FileFacts facts = Tokens::ReadFileFacts(file, {text});
        // Kept as a named local so the facts stay in use until CreateNewDesc returns; a temporary
        // would end with this statement.
        const Tokens::UsingFileFacts using_(&facts);
        return Prefs::CreateNewDesc(file, text);
    }
};

TEST_P(TokenTableTest, EachTokenGivesItsFact)
{
    const auto& [c, way] = GetParam();
    const FolderItemPtr file = File(QString::fromUtf8(c.file));
    EXPECT_EQ(Expand(file, QString::fromUtf8(c.text), way), QString::fromUtf8(c.expected));
    // Both ways must give the same messages, so reading ahead and then expanding together report
    // the failed open once, not twice.
    EXPECT_EQ(messages.Messages(), c.message ? QStringList{c.message} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTableTest,
    ::testing::Combine(
        ::testing::Values(
            TokenCase{"plain.bin", "<!--ZippetFileName--> <!--ZippetFileNameWOextension--> <!--ZippetFileSize-->",
                      "plain.bin plain 1.5 kb", nullptr},
            TokenCase{"sized.jpg", "[<!--ZippetFileType-->]", "[image/jpeg]", nullptr},
            TokenCase{"sized.jpg", "<!--ZippetImgWidth--> x <!--ZippetImgHeight-->", "123 x 45", nullptr},
            TokenCase{"sized.jpg", "h<!--ZippetImgHeight-->", "h45", nullptr},
            TokenCase{"Canon_40D.jpg", "<!--ZippetImgWidth-->x<!--ZippetImgHeight--> <!--EXIF...Model-->",
                      "100x68 Canon EOS 40D", nullptr},
            TokenCase{"Nikon_D70.jpg", "<!--EXIF...Make--> <!--EXIF...Orientation--> <!--EXIF...NoSuchKey-->",
                      "NIKON CORPORATION Normal (0 deg) ", nullptr},
            TokenCase{"sized.jpg", "Shot with <!--EXIF...Model-->.", "Shot with .", nullptr},
            TokenCase{"raw.nef", "<!--ZippetImgWidth-->x<!--ZippetImgHeight--> <!--ZippetFileSize-->", "x 4.88 kb",
                      "unable to open picture"}),
        ::testing::Values(Way::Direct, Way::ReadAhead)),
    [](const auto& info) {
        // Combine varies the last parameter fastest, so each TokenCase row gives two neighbouring
        // indices; index / 2 is the row. Index 5 gives "2ReadAhead".
        return std::to_string(info.index / 2) + (std::get<1>(info.param) == Way::Direct ? "Direct" : "ReadAhead");
    });

TEST_F(TokensTest, FailureGivesEmptyTextAndItsMessage)
{
    // A null item with a file token fails as a whole: empty text and one message.
    EXPECT_EQ(Prefs::CreateNewDesc(nullptr, "name <!--ZippetFileName-->"), QString());
    EXPECT_EQ(messages.Messages(), QStringList{"Error in CreateNewDesc"});
    // Cleared so the next check starts with no messages.
    messages.Clear();
    // Without file tokens a missing file item is never touched.
    EXPECT_EQ(Prefs::CreateNewDesc(nullptr, "plain <!--EXIF...Model-->text"), QString("plain text"));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(FileNameNoExtensionTest, NameUpToItsLastFullStop)
{
    // The name is cut at its last full stop: ".hidden" has it at the start and gives "", and
    // "trailing." gives "trailing". A name without one stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.final.jpg", "photo.final"}, {"noextension", "noextension"}, {"trailing.", "trailing"},
        {".hidden", ""},                    {"", ""},                       {"a.b", "a"},
        {"Ärger.Über.tiff", "Ärger.Über"},
    };
    for (const auto& [name, expected] : cases) {
        // Labels any failure with the name being checked.
        SCOPED_TRACE(name);
        EXPECT_EQ(WaterVars::GetFileNameNoExtension(QString::fromUtf8(name)), QString::fromUtf8(expected));
    }
}

TEST_F(TokensTest, CascadeTriesEveryReaderInTurn)
{
    // A sound JPEG opens at the first step; one that the framework's opener refuses as damaged
    // opens at the kit's JPEG reader, which allows damaged data.
    Jpeg("a.jpg", 20, 10);
    QByteArray damaged;
    {
        QFile f(Path("a.jpg"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        damaged = f.readAll();
    }
    // Position of the first FF DA byte pair in the saved JPEG.
    const qsizetype scan = damaged.indexOf(QByteArray("\xFF\xDA", 2));
    // Inserts six bytes halfway between that pair and the file's end. With the pair at 600 in a
    // 1000-byte file, they go in at 600 + 400 / 2 = 800.
    damaged.insert(scan + (damaged.size() - scan) / 2, QByteArray("\xFF\x02\x00\x04\x00\x00", 6));
    QFile out(Path("damaged.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();
    // The plain opener must refuse the damaged file, so the loop below shows that a later step of
    // the cascade opens it.
    ASSERT_FALSE(PictureOpen(Item("damaged.jpg")));

    for (const QString name : {"a.jpg", "damaged.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        PicturePtr picture = OpenPictureCascade(Item(name));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 20);
    }
    // 100 bytes of 'x' open at no step and give a null picture; a null item throws instead.
    EXPECT_FALSE(OpenPictureCascade(Bytes("junk.jpg", 100)));
    EXPECT_THROW(OpenPictureCascade(nullptr), NilObjectException);
}
