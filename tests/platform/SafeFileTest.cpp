// Writing a file complete or not at all, on a disk that runs full for real; links replaced as names;
// settings-sized reads that neither hang nor fill memory.
#include "platform/files/SafeFile.h"

#include "common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare the same.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes with QFile directly, not through the code under test. A failed assertion leaves only this
// helper, not the calling test.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden and system entries are listed too, sorted by name, so a leftover temporary file of any
// name shows in the comparisons.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class SafeFileTest : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(SafeFileTest, AFullDiskLeavesTheOldFileAsItWasAndNoTemporaryFile)
{
    // Paths under "disk" lie on the small disk, so writes there can run out of space.
    const test::SmallDisk disk(Path("disk"));
    INKVANE_REQUIRE_MOUNTED(disk);
    Write(Path("disk/options"), "old text");
    // Fill leaves a file named "filler", as the entry lists below show, and the 200000-byte write
    // then cannot fit.
    disk.Fill();

    QString error;
    EXPECT_FALSE(WriteFileSafely(Path("disk/options"), QByteArray(200000, 'n'), &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(Read(Path("disk/options")), "old text");
    // Only the filler and the old file remain: the failed write left no temporary file behind.
    EXPECT_EQ(Entries(Path("disk")), QStringList({"filler", "options"}));

    // A write that fits once there is room again.
    disk.Unfill();
    EXPECT_TRUE(WriteFileSafely(Path("disk/options"), "new text", &error));
    EXPECT_EQ(Read(Path("disk/options")), "new text");
    // Unfill removed the filler, and the replaced file is now the only entry.
    EXPECT_EQ(Entries(Path("disk")), QStringList({"options"}));
}

TEST_F(SafeFileTest, ABufferedWriteThatFailsIsNeverCommitted)
{
    // The disk holds 64 KiB, while the loop's 64 writes of 4096 bytes add up to 256 KiB, so one of
    // them fails before the loop ends.
    const test::SmallDisk disk(Path("disk"), 64 * 1024);
    INKVANE_REQUIRE_MOUNTED(disk);
    Write(Path("disk/photo.jpg"), "original");
    SafeFile file(Path("disk/photo.jpg"));
    ASSERT_TRUE(file.Open());
    bool written = true;
    for (int i = 0; i < 64 && written; ++i)
        written = file.Write(QByteArray(4096, 'p'));
    EXPECT_FALSE(written);
    // Commit after a failed Write still returns false and reports the write's error.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.ErrorString(), "No space left on device");
    EXPECT_EQ(Read(Path("disk/photo.jpg")), "original");
    EXPECT_EQ(Entries(Path("disk")), QStringList({"photo.jpg"}));
}

TEST_F(SafeFileTest, ALinkIsReplacedAsANameAndItsTargetIsNeverWritten)
{
    Write(Path("source.jpg"), "the source photo");
    ASSERT_TRUE(QFile::link(Path("source.jpg"), Path("out.jpg")));
    // The link is replaced by a plain file, so its target keeps its bytes.
    EXPECT_TRUE(WriteFileSafely(Path("out.jpg"), "marked"));
    EXPECT_EQ(Read(Path("source.jpg")), "the source photo");
    EXPECT_FALSE(QFileInfo(Path("out.jpg")).isSymLink());
    EXPECT_EQ(Read(Path("out.jpg")), "marked");

    // A dangling link too.
    ASSERT_TRUE(QFile::link(Path("nowhere/x"), Path("dangling.jpg")));
    EXPECT_TRUE(WriteFileSafely(Path("dangling.jpg"), "marked"));
    // The link's missing target folder is never created.
    EXPECT_FALSE(QFileInfo::exists(Path("nowhere")));
    EXPECT_EQ(Read(Path("dangling.jpg")), "marked");
}

TEST_F(SafeFileTest, AnExistingFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes)
{
    Write(Path("kept"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("kept")).constData(), 0440), 0);
    EXPECT_TRUE(WriteFileSafely(Path("kept"), "y"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("kept")).constData(), &info), 0);
    // The mode 0440 becomes 0640: the group and other bits are kept, and the owner gains write
    // permission.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The mask is set for the new file and restored at once. A new file must have at least one
    // read bit.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(WriteFileSafely(Path("new"), "z"));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(Path("new")).constData(), &info), 0);
    EXPECT_NE(info.st_mode & 0444, 0u);
}

TEST_F(SafeFileTest, ACopyNeverReplacesAnEarlierOne)
{
    Write(Path("a.jpg"), "first");
    EXPECT_TRUE(CopyFileSafely(Path("a.jpg"), Path("copy.jpg")));
    Write(Path("a.jpg"), "second");
    EXPECT_FALSE(CopyFileSafely(Path("a.jpg"), Path("copy.jpg")));
    EXPECT_EQ(Read(Path("copy.jpg")), "first");
    EXPECT_EQ(Entries(m_dir.path()), QStringList({"a.jpg", "copy.jpg"}));
}

TEST_F(SafeFileTest, OnlyASmallRegularFileIsRead)
{
    Write(Path("small"), "<a>1</a>");
    // A named pipe, a link to /dev/zero, a file one byte over 1 MiB, a folder and a link to
    // itself. Reading the pipe could block, reading /dev/zero would never end, and the big file
    // exceeds the limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", Path("zero")));
    Write(Path("large"), QByteArray(1024 * 1024 + 1, 'x'));
    ASSERT_TRUE(QDir().mkpath(Path("folder")));
    ASSERT_TRUE(QFile::link(Path("loop"), Path("loop")));

    QByteArray bytes;
    QString error;
    // 1024 * 1024 = 1048576 is the limit that the "large" message names.
    EXPECT_TRUE(ReadSmallFile(Path("small"), 1024 * 1024, &bytes, &error));
    EXPECT_EQ(bytes, "<a>1</a>");
    struct Case {
        const char* name;
        const char* reason;
    };
    // Each case expects its exact error text. The "zero" link is no plain file because its target
    // is a device.
    for (const Case& c :
         {Case{"fifo", "it is not a plain file"}, Case{"zero", "it is not a plain file"},
          Case{"large", "it is larger than 1048576 bytes"}, Case{"folder", "it is a folder"},
          Case{"loop", "Too many levels of symbolic links"}, Case{"missing", "No such file or directory"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadSmallFile(Path(c.name), 1024 * 1024, &bytes, &error));
        EXPECT_EQ(error, c.reason);
    }
}

} // namespace
