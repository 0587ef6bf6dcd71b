// Output names from the renaming options, the ".jpeg" rule and the question before an output
// would replace its source.
#include "batch/OutputNames.h"
#include "common/TestSupport.h"
#include "platform/files/Errors.h"
#include "settings/Prefs.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <unistd.h>

namespace {

// One row of the renaming table: the renaming preferences to set, the source name, the name
// OutputName must return, and the value the shared counter must hold afterwards.
struct NameCase {
    const char* label;
    bool renaming;
    const char* before;
    const char* after;
    bool numbering;
    int32_t counter;
    const char* source;
    const char* expected;
    int32_t counterAfter;
};

class OutputNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    // The tests write global Prefs values, so resetting both before and after keeps one row from
    // leaking into the next row or into other suites.
    void SetUp() override { Prefs::ResetToLoadValues(); }
    void TearDown() override { Prefs::ResetToLoadValues(); }
};

TEST_P(OutputNameTest, FollowsTheRenamingOptions)
{
    const NameCase& c = GetParam();
    Prefs::renameimage = c.renaming;
    Prefs::renameImageBefore = QString::fromUtf8(c.before);
    Prefs::renameimageafter = QString::fromUtf8(c.after);
    Prefs::renameimagenumbering = c.numbering;
    Prefs::renameimagenumber = c.counter;

    // OutputName reads the renaming options from the Prefs globals set above rather than from
    // arguments.
    EXPECT_EQ(OutputNames::OutputName(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected));
    // The counter moves by one only when renaming and numbering are both on: "Numbered" goes from
    // 7 to 8, while "RenamingOff" keeps 7 although numbering is set.
    EXPECT_EQ(Prefs::renameimagenumber, c.counterAfter);
}

// Numbering writes the counter after a hyphen, padded to four digits and never cut ("wm" with 7
// gives "wm-0007.jpg", and 12345 gives "wm-12345.jpg"). A dotless name doubles ("IMG" gives
// "IMG.IMG") because its extension is the whole name. Each label becomes the test's name, so
// labels must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    ::testing::Values(
        NameCase{"RenamingOff", false, "wm_", "_final", true, 7, "scan.tif", "scan.tif", 7},
        NameCase{"BeforeAndAfter", true, "wm_", "_final", false, 7, "beach.jpg", "wm_beach_final.jpg", 7},
        NameCase{"Numbered", true, "wm", "", true, 7, "beach.jpg", "wm-0007.jpg", 8},
        NameCase{"NumberedBeyondFourDigits", true, "wm", "", true, 12345, "beach.jpg", "wm-12345.jpg", 12346},
        NameCase{"NumberedKeepsAfterText", true, "", "_x", true, 0, "a.JPG", "-0000_x.JPG", 1},
        NameCase{"DotsInBaseName", true, "", "", false, 0, "a.b.jpg", "a.b.jpg", 0},
        NameCase{"NoDot", true, "", "", false, 0, "IMG", "IMG.IMG", 0},
        // The base name ends at the last dot, so these two sources never share an output name
        // with "x.jpg" and "a.jpg".
        NameCase{"ExtensionRepeated", true, "wm_", "", false, 0, "x.jpg.jpg", "wm_x.jpg.jpg", 0},
        NameCase{"ExtensionInsideBase", true, "wm_", "", false, 0, "a.jpgx.jpg", "wm_a.jpgx.jpg", 0},
        NameCase{"CounterWraps", true, "wm", "", true, INT32_MAX, "a.jpg", "wm-2147483647.jpg", INT32_MIN}),
    [](const auto& info) { return std::string(info.param.label); });

// Names split at the last dot. A name with no dot is both its own base and its own extension, and
// a trailing dot leaves an empty extension.
TEST(NameParts, ExtensionAndBase)
{
    EXPECT_EQ(OutputNames::NameExtension("a.b.jpg"), "jpg");
    EXPECT_EQ(OutputNames::NameBase("a.b.jpg"), "a.b");
    EXPECT_EQ(OutputNames::NameExtension("IMG"), "IMG");
    EXPECT_EQ(OutputNames::NameBase("IMG"), "IMG");
    EXPECT_EQ(OutputNames::NameExtension("trailing."), "");
    EXPECT_EQ(OutputNames::NameBase("trailing."), "trailing");
}

// Only a last extension of "jpg" or "jpeg", in any letter case, is kept. "jpe", "jfif" and a
// "jpeg" that is not last all get ".jpeg" appended.
TEST(JpegOutputFile, AppendsJpegUnlessTheExtensionIsJpegOrJpg)
{
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"Photo.JPG", "Photo.JPG"},           {"Photo.jpeg", "Photo.jpeg"},
        {"Photo.JpEg", "Photo.JpEg"},         {"Photo.jpe", "Photo.jpe.jpeg"},
        {"Photo", "Photo.jpeg"},              {"a.jpeg.png", "a.jpeg.png.jpeg"},
        {"scan.tif", "scan.tif.jpeg"},        {"scanjpg.jfif", "scanjpg.jfif.jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No file is made here; only the path JpegOutputFile returns is compared.
        const FolderItemPtr output = FolderItem::Make(QStringLiteral("/photos/out/") + c.name);
        const FolderItemPtr written = OutputNames::JpegOutputFile(output);
        EXPECT_EQ(written->AbsolutePath(), QStringLiteral("/photos/out/") + c.written);
    }
}

TEST(JpegOutputFile, OutputWithoutParentFails)
{
    // The root has no parent folder, and the null item is nothing at all, so both must throw
    // rather than return a path.
    EXPECT_THROW(OutputNames::JpegOutputFile(FolderItem::Make("/")), NilObjectException);
    EXPECT_THROW(OutputNames::JpegOutputFile(nullptr), NilObjectException);
}

// Claim returns the output as given unless it names another source of the run or an output already
// claimed, and in that case it adds "-1" before the extension. The rows share one RunOutputs, so
// later rows depend on what earlier rows claimed.
TEST(RunOutputs, AnOutputTakesNoOtherPhotoOfTheRunButMayReplaceItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"y", "y.jpeg", "a.jpg", "b.jpg"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The symbolic link "link" points at the folder itself, so "link/b.jpg" and "b.jpg" are the
    // same file under two paths.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("link")));
    const FolderItem folder(dir.path());
    OutputNames::RunOutputs outputs;
    // Sources are given by name inside the folder; Claim compares outputs against these files.
    outputs.KeepSources(folder, {"a.jpg", "b.jpg", "link", "y", "y.jpeg"});
    struct Case {
        const char* source;
        const char* output;   // in the folder, or through the link to it
        const char* claimed;
    };
    // In the third row the suffix goes onto the path as written ("link/b-1.jpg"), not onto the
    // resolved one. The last row gets "new-1.jpg" only because the row before it claimed
    // "new.jpg".
    const Case cases[] = {
        {"y", "y.jpeg", "y-1.jpeg"},          // another photo of the run, not yet marked
        {"y.jpeg", "y.jpeg", "y.jpeg"},       // its own source
        {"a.jpg", "link/b.jpg", "link/b-1.jpg"},   // another photo, through another spelling of its folder
        {"b.jpg", "link/b.jpg", "link/b.jpg"},
        {"a.jpg", "new.jpg", "new.jpg"},
        {"b.jpg", "new.jpg", "new-1.jpg"},    // an output of the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.output);
        const FolderItemPtr claimed = outputs.Claim(FolderItem::Make(dir.filePath(c.output)), folder.Child(c.source));
        EXPECT_EQ(claimed->AbsolutePath(), dir.filePath(c.claimed));
    }
}

// ConfirmSameFile asks only while MarkSingleImage is set, so SetUp turns it on. It also writes
// real bytes at the source so that the links made later have a file to point to.
class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prefs::ResetToLoadValues();
        Prefs::MarkSingleImage = true;
        ASSERT_TRUE(m_dir.isValid());
        m_source = File("beach.jpg");
        QFile f(m_source->AbsolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("source bytes");
    }
    void TearDown() override { Prefs::ResetToLoadValues(); }

    // This builds an item in the temporary folder without creating a file.
    FolderItemPtr File(const QString& name) const { return FolderItem::Make(m_dir.filePath(name)); }

    QTemporaryDir m_dir;
    FolderItemPtr m_source;
    // The tests fill askAnswers with the answers to give and read back each question asked from
    // questions.
    test::DialogScript m_dialogs;
    test::MessageRecorder m_messages;
};

TEST_F(SameFileTest, AsksWithItsExactTextsAndSaveGoesOn)
{
    // Answer 0 is the first button, "Save", which lets the save go on.
    m_dialogs->askAnswers = {0};
    EXPECT_TRUE(OutputNames::ConfirmSameFile(File("beach.jpg"), m_source));

    ASSERT_EQ(m_dialogs->questions.size(), 1u);
    const Dialogs::Question& q = m_dialogs->questions.front();
    EXPECT_EQ(q.text, "You have selected to save the same file as the original");
    EXPECT_EQ(q.explanation,
              "You have selected to save the same file as the original and this will replace the original, "
              "Click save if this is ok and Cancel if not. \n\nNote that watermarking is not reversible.");
    EXPECT_EQ(q.buttons, QStringList({"Save", "Cancel"}));
    // Index 1 is "Cancel" in the button list checked above.
    EXPECT_EQ(q.cancelButton, 1);
    EXPECT_EQ(q.icon, Dialogs::Icon::Caution);
    EXPECT_TRUE(q.title.isEmpty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SameFileTest, CancelReportsUserCanceled)
{
    // Both 1 and -1 must return false and leave exactly one "User canceled" message.
    for (const int answer : {1, -1}) {
        SCOPED_TRACE(answer);
        // The recorder is cleared so that each answer is checked against its own message alone.
        m_messages.Clear();
        m_dialogs->askAnswers = {answer};
        EXPECT_FALSE(OutputNames::ConfirmSameFile(File("beach.jpg"), m_source));
        EXPECT_EQ(m_messages.Messages(), QStringList({"User canceled"}));
    }
}

TEST_F(SameFileTest, DifferentFileIsNotAsked)
{
    EXPECT_TRUE(OutputNames::ConfirmSameFile(File("wm_beach.jpg"), m_source));
    EXPECT_TRUE(m_dialogs->questions.empty());
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(SameFileTest, NothingIsAskedWhileTheFlagIsClear)
{
    Prefs::MarkSingleImage = false;
    EXPECT_TRUE(OutputNames::ConfirmSameFile(File("beach.jpg"), m_source));
    EXPECT_TRUE(m_dialogs->questions.empty());
}

// Each of these names reaches the source's bytes another way, so each must be asked about. This
// includes "BEACH.JPG", which on a case-sensitive file system is a different path.
TEST_F(SameFileTest, OtherSpellingsOfTheSourceAreAsked)
{
    ASSERT_TRUE(QFile::link(m_source->AbsolutePath(), m_dir.filePath("link.jpg")));
    ASSERT_TRUE(QFile::link(m_dir.path(), m_dir.filePath("linkdir")));
    const QString hardLink = m_dir.filePath("hard.jpg");
    // QFile::link makes only symbolic links, so the hard link comes from the POSIX call, which
    // takes names in the file system's encoding.
    ASSERT_EQ(::link(QFile::encodeName(m_source->AbsolutePath()).constData(), QFile::encodeName(hardLink).constData()), 0);

    const char* outputs[] = {
        "BEACH.JPG",         // differs only in letter case
        "link.jpg",          // a symbolic link to the source
        "linkdir/beach.jpg", // the source through a linked folder
        "hard.jpg",          // a hard link
    };
    for (const char* name : outputs) {
        SCOPED_TRACE(name);
        // Questions are cleared so the count of one applies to each name on its own.
        m_dialogs->questions.clear();
        m_dialogs->askAnswers = {0};
        EXPECT_TRUE(OutputNames::ConfirmSameFile(File(name), m_source));
        EXPECT_EQ(m_dialogs->questions.size(), 1u);
    }
}

TEST_F(SameFileTest, AskedAboutTheFileTheJpegRuleWouldWrite)
{
    // "scan" is written as "scan.jpeg", which is the source.
    const FolderItemPtr source = File("scan.jpeg");
    // The source must exist on disk for it to match the file the JPEG rule would write.
    QFile(source->AbsolutePath()).open(QIODevice::WriteOnly);
    m_dialogs->askAnswers = {1};
    // Answer 1 is "Cancel", so the call returns false.
    EXPECT_FALSE(OutputNames::ConfirmSameFile(File("scan"), source));
    EXPECT_EQ(m_dialogs->questions.size(), 1u);

    // A source chosen as its own output is asked about, although "scan.tif.jpeg" is what gets written.
    m_dialogs->questions.clear();
    m_dialogs->askAnswers = {0};
    EXPECT_TRUE(OutputNames::ConfirmSameFile(File("scan.tif"), File("scan.tif")));
    EXPECT_EQ(m_dialogs->questions.size(), 1u);
}

} // namespace
