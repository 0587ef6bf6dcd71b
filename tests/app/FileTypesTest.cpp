// The program's file types: what is registered, and the type names files get from it.
#include "app/FileTypes.h"

#include "common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override { FileTypes::_Initialize(); }
    QTemporaryDir dir;
};

struct Member {
    FileTypePtr* member;
    const char* name;
    const char* extensions;
    const char* macType;
    const char* macCreator;
};

} // namespace

TEST_F(FileTypesTest, SevenTypesAreRegisteredInOrderWithTheirValues)
{
    const Member members[] = {
        {&FileTypes::pAnytype, "anytype", "*.*", "????", "????"},
        {&FileTypes::pImageJpeg, "image/jpeg", ".jpg;.jfif;.jpe;.jpeg", "JPEG", "prvw"},
        {&FileTypes::pImageGif, "image/gif", ".gif", "GIFf", "prvw"},
        {&FileTypes::pImagePng, "image/png", ".png", "PNGf", "prvw"},
        {&FileTypes::pSpecialFolder, "special/folder", "", "fold", "MACS"},
        {&FileTypes::pImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"},
        {&FileTypes::pAny, "special/any", "", "????", "????"},
    };
    const QList<FileTypePtr> registered = FileType::Registered();
    ASSERT_EQ(registered.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(members[i].name);
        const FileTypePtr& type = *members[i].member;
        ASSERT_TRUE(type);
        EXPECT_EQ(registered[i], type);
        EXPECT_EQ(type->Name, QString(members[i].name));
        EXPECT_EQ(type->Extensions, QString(members[i].extensions));
        EXPECT_EQ(type->MacType, QString(members[i].macType));
        EXPECT_EQ(type->MacCreator, QString(members[i].macCreator));
        EXPECT_TRUE(type->IsRegistered());
        EXPECT_EQ(FileType::ByName(type->Name), type);
    }
}

TEST_F(FileTypesTest, AnyIsTheSameObjectAndTurningItIntoTextRegistersNothingMore)
{
    const FileTypePtr any = FileTypes::Any();
    ASSERT_TRUE(any);
    EXPECT_EQ(FileTypes::Any(), any);
    EXPECT_EQ(QString(*any), QString("special/any"));
    EXPECT_EQ(any->ToString(), QString("special/any"));
    EXPECT_EQ(FileType::Registered().size(), 7);
    // Starting again registers new objects in the old ones' places.
    FileTypes::_Initialize();
    EXPECT_EQ(FileType::Registered().size(), 7);
    EXPECT_EQ(FileType::ByName("special/any"), FileTypes::Any());
}

TEST_F(FileTypesTest, FilesAreNamedByTheirExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", "image/jpeg"},  {"photo.JPG", "image/jpeg"},   {"photo.jpe", "image/jpeg"},
        {"photo.jfif", "image/jpeg"}, {"photo.Jpeg", "image/jpeg"},  {"scan.jfx", "image/tiff"},
        {"scan.tif", "image/tiff"},   {"scan.tiff", "image/tiff"},   {"anim.gif", "image/gif"},
        {"shot.png", "image/png"},    {"notes.txt", ""},              {"photo.nef", ""},
        {"noextension", ""},          {"trailing.", ""},              {"archive.jpg.zip", ""},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        // Whether the file exists does not matter; its name does.
        EXPECT_EQ(FileTypeName(FolderItem::Make(dir.filePath(name))), QString(type));
    }
    EXPECT_EQ(FileTypeName(FolderItem::Make(dir.path())), QString("special/folder"));
}

// The desktop offers the program for the picture types it takes as drops, and for nothing else: a
// folder or any other file opened with it from the file manager would start a marking run.
TEST(DesktopEntry, OffersTheProgramForPicturesOnly)
{
    QFile entry(QStringLiteral(INKVANE_DESKTOP_FILE));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList types;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n')) {
        if (line.startsWith("MimeType="))
            types = line.mid(9).split(';', Qt::SkipEmptyParts);
    }
    types.sort();
    EXPECT_EQ(types, QStringList({"image/gif", "image/jpeg", "image/png", "image/tiff"}));
}
