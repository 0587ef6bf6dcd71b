// The stored-path resolver: POSIX paths and the colon form of files made elsewhere.
#include "SettingsFixture.h"

#include "settings/GetFolderItemModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using GetFolderItemModule::GetFolderItemFromAbsolutePath;

class ResolverTest : public test::SettingsTest {};

// Turns a POSIX path into the colon form on this volume name. For example, "/tmp/q/dir" becomes
// "Macintosh HD:tmp:q:dir": each slash becomes a colon, including the leading one after the volume
// name.
QString ColonForm(QString posix)
{
    return "Macintosh HD" + posix.replace('/', ':');
}

TEST_F(ResolverTest, Cases)
{
    QDir().mkpath(TempPath("dir/sub"));
    test::WriteBytes(TempPath("dir/file.txt"), "x");
    // Makes one link to a folder and one to a file. With these, a path that passes through a
    // linked folder still resolves, and a final link keeps its own path instead of its target's.
    QFile::link(TempPath("dir/sub"), TempPath("dir/link"));
    QFile::link(TempPath("dir/file.txt"), TempPath("dir/filelink"));

    // Each case gives the input text and the absolute path the resolver should return, or empty
    // when no item should come back. It also says whether that item exists; this is checked only
    // when an item is expected.
    struct Case {
        const char* name;
        QString path;
        QString expected; // empty: nothing
        bool exists;
    };
    const std::vector<Case> cases = {
        {"existing file", TempPath("dir/file.txt"), TempPath("dir/file.txt"), true},
        {"existing folder", TempPath("dir/sub"), TempPath("dir/sub"), true},
        {"missing child of an existing folder", TempPath("dir/new.ikvss"), TempPath("dir/new.ikvss"), false},
        {"missing folder", TempPath("dir/gone/file.txt"), "", false},
        {"file in place of the folder", TempPath("dir/file.txt/x"), "", false},
        {"colon form", ColonForm(TempPath("dir/file.txt")), TempPath("dir/file.txt"), true},
        {"colon form, missing child", ColonForm(TempPath("dir/new")), TempPath("dir/new"), false},
        {"colon form, last name led by a slash", ColonForm(TempPath("dir")) + ":/file.txt", TempPath("dir/file.txt"), true},
        {"final link not followed", TempPath("dir/filelink"), TempPath("dir/filelink"), true},
        {"folder reached through a link", TempPath("dir/link/x"), TempPath("dir/link/x"), false},
        {"top level of the volume", "/tmp", "/tmp", true},
        {"empty", "", "", false},
        {"relative", "dir/file.txt", "", false},
        {"volume name only", "Macintosh HD", "", false},
        {"volume root", "Macintosh HD:", "", false},
        {"ends in a separator", TempPath("dir/sub/"), "", false},
        {"ends in a colon", ColonForm(TempPath("dir/sub")) + ":", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderItemPtr item = GetFolderItemFromAbsolutePath(c.path);
        if (c.expected.isEmpty()) {
            // The streamed path is built only when the check fails, that is, only when an item
            // came back, so a null item is never dereferenced here.
            EXPECT_FALSE(item) << item->AbsolutePath().toStdString();
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->AbsolutePath(), c.expected);
        EXPECT_EQ(item->Exists(), c.exists);
    }
    // The file link resolves to the link itself, not its target, and the item reports itself as an
    // alias.
    const FolderItemPtr link = GetFolderItemFromAbsolutePath(TempPath("dir/filelink"));
    EXPECT_TRUE(link->IsAlias());
}

TEST_F(ResolverTest, AFileMadeThroughAMissingChildLandsInItsFolder)
{
    QDir().mkpath(TempPath("dir"));
    // The colon form of a file that is not there yet still resolves to a POSIX path inside its
    // existing folder. Writing through that path makes the file in that folder.
    const FolderItemPtr item = GetFolderItemFromAbsolutePath(ColonForm(TempPath("dir/new.txt")));
    ASSERT_TRUE(item);
    test::WriteBytes(item->AbsolutePath(), "made");
    EXPECT_TRUE(QFileInfo(TempPath("dir/new.txt")).isFile());
}

} // namespace
