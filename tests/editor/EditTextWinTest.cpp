// The token editor driven by control name: the form, inserting tokens at the caret, the tag list
// of the sample picture, and the hand-over of the line in and out.
#include "EditTextWinFixture.h"
#include "EditorFixture.h"

#include "app/WindowLinks.h"
#include "batch/FlowHooks.h"
#include "editor/watermark.h"
#include "interactive/InterActiveWin.h"

#include "engine/Tokens.h"
#include "settings/Prefs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

using test::TokenEditorTest;
using test::WhenShown;

TEST_F(TokenEditorTest, FormShowsTheTitleSizeAndTheSevenFileTokenRows)
{
    // A shown parent, so the editor can be modal to that window alone; the checks below compare
    // the parent and the modality.
    QWidget caller;
    caller.show();
    // tmpEditText is the text the field starts with, as the check on EditField1 confirms.
    Prefs::tmpEditText = "abc";
    auto& window = Forms::Instance<EditTextWin>(&caller);
    EXPECT_EQ(window.windowTitle(), "Edit Text Window");
    EXPECT_EQ(window.Content()->size(), QSize(571, 124));
    EXPECT_EQ(test::Rows(window.get<QComboBox>("PopupMenu1")),
              QStringList({"File Name", "File Name no extension", "File Size", "Image Height ", "Image Width",
                           "File Type", "Creation Date"}));
    EXPECT_EQ(window.get<QComboBox>("PopupMenu1")->currentIndex(), 0);
    // Qt shows "&&" as one ampersand.
    EXPECT_EQ(window.get<QPushButton>("PushButton1")->text(), "Save && Close");
    EXPECT_EQ(window.get<QLineEdit>("EditField1")->text(), "abc");
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Modal to the window that asked for it, not to the whole program.
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    EXPECT_EQ(window.parentWidget(), &caller);
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(TokenEditorTest, InsertPutsTheFileTokenAtTheCaretAndTheCaretBehindIt)
{
    // The expected caret is the insert point plus the token's length: 2 + 21 for
    // <!--ZippetFileName--> gives 23, and 0 + 32 for the no-extension token gives 32.
    const struct {
        QString text;
        int selectionStart, selectionLength, cursor; // selectionLength 0: the caret alone at `cursor`
        int row;
        QString expected;
        int caret;
    } cases[] = {
        // A selection stays; the token goes in front of it, whichever end the caret is at.
        {"abcdef", 2, 2, 0, 0, "ab<!--ZippetFileName-->cdef", 23},
        {"abcdef", 4, -2, 0, 0, "ab<!--ZippetFileName-->cdef", 23},
        {"abcdef", 0, 0, 0, 1, "<!--ZippetFileNameWOextension-->abcdef", 32},
        {"abcdef", 0, 0, 6, 2, "abcdef<!--ZippetFileSize-->", 27},
        {"", 0, 0, 0, 3, "<!--ZippetImgHeight-->", 22},
        {"ab", 0, 0, 1, 4, "a<!--ZippetImgWidth-->b", 22},
        {"ab", 0, 0, 1, 5, "a<!--ZippetFileType-->b", 22},
        {"Taken ", 0, 0, 6, 6, "Taken <!--ZippetCreationDate-->", 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Prefs::tmpEditText = c.text;
        // Each pass closes its window at the end, so the window used here starts from this pass's
        // tmpEditText.
        auto& window = Forms::Instance<EditTextWin>();
        auto* field = window.get<QLineEdit>("EditField1");
        if (c.selectionLength != 0)
            field->setSelection(c.selectionStart, c.selectionLength);
        else
            field->setCursorPosition(c.cursor);
        window.get<QComboBox>("PopupMenu1")->setCurrentIndex(c.row);
        Click(window, "InsertButton");
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(field->cursorPosition(), c.caret);
        EXPECT_FALSE(field->hasSelectedText());
        window.close();
    }
}

TEST_F(TokenEditorTest, MetadataInsertUsesTheChosenNameAndNothingWithoutOne)
{
    Prefs::defaultImagePath = CopyPhoto("Canon_40D.jpg");
    auto& window = Forms::Instance<EditTextWin>();
    // The tag list is filled by events queued at opening, so they are run before the list is read.
    QCoreApplication::processEvents();
    auto* field = window.get<QLineEdit>("EditField1");
    auto* tags = window.get<QComboBox>("exifpop");
    // No row is chosen at first: the token has an empty name.
    ASSERT_EQ(tags->currentIndex(), -1);
    Click(window, "EXIFinsertButton");
    // With no row chosen the name after the dots is empty.
    EXPECT_EQ(field->text(), "<!--EXIF...-->");

    tags->setCurrentIndex(tags->findText("Make"));
    ASSERT_EQ(tags->currentText(), "Make");
    Click(window, "EXIFinsertButton");
    EXPECT_EQ(field->text(), "<!--EXIF...--><!--EXIF...Make-->");
    // 14 characters for <!--EXIF...--> plus 18 for <!--EXIF...Make--> put the caret at 32.
    EXPECT_EQ(field->cursorPosition(), 32);
    // The token expands to the photo's maker.
    EXPECT_EQ(Prefs::CreateNewDesc(FolderItem::Make(Prefs::defaultImagePath), Tokens::MetadataToken("Make")), "Canon");
    // A readable photo must raise no message; the recorder collects any that would have been
    // shown.
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(TokenEditorTest, TheTagListHoldsTheDefaultPicturesNamesInTheReadersOrder)
{
    Prefs::defaultImagePath = CopyPhoto("Canon_40D.jpg");
    const QStringList names = test::MetadataNames(Prefs::defaultImagePath);
    ASSERT_TRUE(names.contains("Model"));
    bool looked = false;
    // Armed before EditLine, whose modal showing blocks until the window closes; the callback runs
    // inside that showing.
    WhenShown<EditTextWin>([&](EditTextWin& window) {
        looked = true;
        EXPECT_EQ(test::Rows(window.get<QComboBox>("exifpop")), names);
        EXPECT_EQ(window.get<QComboBox>("exifpop")->currentIndex(), -1);
        EXPECT_EQ(window.get<QLabel>("Label1")->text(), "");
        ASSERT_NE(window.CurrentPicFile, nullptr);
        EXPECT_EQ(window.CurrentPicFile->AbsolutePath(), Prefs::defaultImagePath);
        // PushButton2 closes without handing the edit back, which lets EditLine return.
        Click(window, "PushButton2");
    });
    EditTextWin::EditLine("line", nullptr);
    // Shows that the callback ran at all, so the expectations inside it were really checked.
    EXPECT_TRUE(looked);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(TokenEditorTest, APictureShownInTheInteractiveWindowIsTheSampleAndStaysOpen)
{
    Prefs::defaultImagePath = CopyPhoto("Canon_40D.jpg");
    const QString shown = CopyPhoto("Nikon_D70.jpg");
    // Stands in for the interactive window showing a photo of a folder run.
    QWidget interactive;
    interactive.show();
    int asked = 0;
    // The hook supplies the sample picture in place of the default one; `asked` counts how often
    // the editor consults it.
    EditTextWin::InteractivePictureFile = [&] {
        ++asked;
        return FolderItem::Make(shown);
    };
    const QStringList names = test::MetadataNames(shown);
    ASSERT_FALSE(names.isEmpty());
    // The two photos must give different names, or the row check could not tell which file was
    // read.
    ASSERT_NE(names, test::MetadataNames(Prefs::defaultImagePath));
    WhenShown<EditTextWin>([&](EditTextWin& window) {
        EXPECT_EQ(test::Rows(window.get<QComboBox>("exifpop")), names);
        EXPECT_EQ(window.get<QLabel>("Label1")->text(), "");
        Click(window, "PushButton2");
    });
    EditTextWin::EditLine("line", &interactive);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(interactive.isVisible());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(TokenEditorTest, WithoutASamplePictureTheTagListStaysEmptyWithoutAMessage)
{
    // An empty path, a relative name and a file in a folder that does not exist.
    for (const QString& path :
         {QString(), QStringLiteral("relative/name.jpg"), QStringLiteral("/no/such/folder/a.jpg")}) {
        SCOPED_TRACE(path.toStdString());
        Prefs::defaultImagePath = path;
        auto& window = Forms::Instance<EditTextWin>();
        QCoreApplication::processEvents();
        // None of these is read, so there are no rows and Label1 stays blank.
        EXPECT_EQ(window.get<QComboBox>("exifpop")->count(), 0);
        EXPECT_EQ(window.get<QLabel>("Label1")->text(), "");
        window.close();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(TokenEditorTest, AnUnreadableSampleLeavesTheListEmptyWithoutAMessage)
{
    // The reader takes a file it cannot read for a file without metadata.
    const QString broken = m_dir.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no photo");
    file.close();
    // A file that is not a photo, a file never written and a folder: each is treated as a picture
    // without metadata.
    for (const QString& path : {broken, m_dir.filePath("missing.jpg"), m_dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        Prefs::defaultImagePath = path;
        auto& window = Forms::Instance<EditTextWin>();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.get<QComboBox>("exifpop")->count(), 0);
        EXPECT_EQ(window.get<QLabel>("Label1")->text(), "");
        window.close();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(TokenEditorTest, TheTagListIsNotReadOnceTheWindowHasClosed)
{
    Prefs::defaultImagePath = CopyPhoto("Canon_40D.jpg");
    QPointer<EditTextWin> window = &Forms::Instance<EditTextWin>();
    auto* tags = window->get<QComboBox>("exifpop");
    // A row added after the close would change the current text and fail here.
    QObject::connect(tags, &QComboBox::currentTextChanged, [] { ADD_FAILURE() << "the list was filled"; });
    const QPointer<QComboBox> list = tags;
    window->close();
    QCoreApplication::processEvents();
    // The combo box may already have been deleted; only one that still exists is checked for rows.
    if (list) {
        EXPECT_EQ(list->count(), 0);
    }
    // Running the deferred deletions must destroy the window, which the QPointer then reports as
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(TokenEditorTest, SaveAndCloseHandsTheEditBackAndCloseLeavesTheLine)
{
    const struct {
        const char* button; // nullptr: closed by the window manager
        QString expected;
    } cases[] = {
        {"PushButton1", "Sunset <!--ZippetFileName-->"},
        {"PushButton2", "Sunset "},
        {nullptr, "Sunset "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        WhenShown<EditTextWin>([&](EditTextWin& window) {
            auto* field = window.get<QLineEdit>("EditField1");
            EXPECT_EQ(field->text(), "Sunset ");
            // Position 7 is the end of "Sunset ", so the token is appended.
            field->setCursorPosition(7);
            Click(window, "InsertButton");
            if (c.button)
                Click(window, c.button);
            else
                window.close();
        });
        // EditLine returns the line handed back and also leaves it in tmpEditText; the two agree
        // for each way of closing.
        EXPECT_EQ(EditTextWin::EditLine("Sunset ", nullptr), c.expected);
        EXPECT_EQ(Prefs::tmpEditText, c.expected);
        // No editor survives EditLine, however it was closed.
        EXPECT_EQ(Forms::Existing<EditTextWin>(), nullptr);
    }
}

TEST_F(TokenEditorTest, SaveAndCloseWithoutAnEditGivesTheLineBack)
{
    WhenShown<EditTextWin>([](EditTextWin& window) { Click(window, "PushButton1"); });
    // Save & Close with no change returns the line exactly as given, including a non-ASCII sign
    // and an EXIF token.
    EXPECT_EQ(EditTextWin::EditLine("© <!--EXIF...Model-->", nullptr), "© <!--EXIF...Model-->");
}

TEST_F(TokenEditorTest, ReturnAndEscapePressNothing)
{
    WhenShown<EditTextWin>([](EditTextWin& window) {
        auto* field = window.get<QLineEdit>("EditField1");
        field->setFocus();
        field->setText("typed");
        // Return and Escape go to the field and then to the window; neither acts as a default or
        // cancel button.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        // Both the widget's visibility and the window's own closed flag must show it still open.
        EXPECT_FALSE(window.IsClosed());
        Click(window, "PushButton2");
    });
    // The typed text is thrown away because PushButton2 closes without saving, so the line comes
    // back as given.
    EXPECT_EQ(EditTextWin::EditLine("kept", nullptr), "kept");
}

// The editor's "..." buttons, as the program opens the editor.
class EditorDotButtons : public test::EditorTest {
  protected:
    // Clears the hooks that the window links may have installed, so a later test starts with none
    // set.
    void TearDown() override
    {
        if (InterActiveWin* interactive = Forms::Existing<InterActiveWin>())
            interactive->close();
        FlowHooks::ShowEditor = nullptr;
        EditTextWin::InteractivePictureFile = nullptr;
        test::EditorTest::TearDown();
    }
};

TEST_F(EditorDotButtons, SaveAndCloseReturnsTheEditAndCloseLeavesTheLine)
{
    // Each "..." button opens the token editor on its own line: PushButton6 on WaterField and
    // PushButton7 on WaterField2.
    auto& editor = Forms::Instance<watermark>();
    auto* line1 = editor.get<QLineEdit>("WaterField");
    auto* line2 = editor.get<QLineEdit>("WaterField2");
    line1->setText("First ");
    line2->setText("Second");

    // Armed before the click, because the click blocks in the token editor's modal showing until
    // the callback closes it.
    WhenShown<EditTextWin>([&](EditTextWin& window) {
        EXPECT_EQ(window.parentWidget(), &editor);
        EXPECT_EQ(window.windowModality(), Qt::WindowModal);
        EXPECT_EQ(window.get<QLineEdit>("EditField1")->text(), "First ");
        window.get<QComboBox>("PopupMenu1")->setCurrentIndex(0);
        window.get<QPushButton>("InsertButton")->click();
        window.get<QPushButton>("PushButton1")->click();
    });
    editor.get<QPushButton>("PushButton6")->click();
    // Save & Close writes the edit back into the first line.
    EXPECT_EQ(line1->text(), "First <!--ZippetFileName-->");

    WhenShown<EditTextWin>([](EditTextWin& window) {
        EXPECT_EQ(window.get<QLineEdit>("EditField1")->text(), "Second");
        window.get<QPushButton>("InsertButton")->click();
        window.get<QPushButton>("PushButton2")->click();
    });
    editor.get<QPushButton>("PushButton7")->click();
    // Close leaves the second line as it was and does not touch the first line or the editor.
    EXPECT_EQ(line2->text(), "Second");
    EXPECT_EQ(line1->text(), "First <!--ZippetFileName-->");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

TEST_F(EditorDotButtons, TheSampleIsThePictureOfTheOpenInteractiveWindowThroughTheInstalledLink)
{
    // The links are installed so the token editor can reach the interactive window's photo, which
    // the row check below relies on.
    App::InstallWindowLinks();
    const QString shown = m_dir.filePath("shown.jpg");
    const QString sample = m_dir.filePath("sample.jpg");
    ASSERT_TRUE(QFile::copy(test::CorpusPath("Nikon_D70.jpg"), shown));
    ASSERT_TRUE(QFile::copy(test::CorpusPath("Canon_40D.jpg"), sample));
    Prefs::defaultImagePath = sample;

    auto& interactive = Forms::Instance<InterActiveWin>();
    // The interactive window shows the Nikon copy while the preferences name the Canon copy, so
    // the rows show which one was used as the sample.
    interactive.fLoadImage(FolderItem::Make(shown), nullptr);
    WhenShown<EditTextWin>([&](EditTextWin& window) {
        EXPECT_EQ(test::Rows(window.get<QComboBox>("exifpop")), test::MetadataNames(shown));
        window.get<QPushButton>("PushButton2")->click();
    });
    EditTextWin::EditLine("line", &interactive);
    // The window showing the photo is left as it was.
    ASSERT_EQ(Forms::Existing<InterActiveWin>(), &interactive);
    EXPECT_EQ(interactive.FilePath->AbsolutePath(), shown);
    interactive.close();
    // Deletes the closed interactive window, so Existing reports none in the second half.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without an interactive window the options' default picture is the sample, and none is built.
    WhenShown<EditTextWin>([&](EditTextWin& window) {
        EXPECT_EQ(test::Rows(window.get<QComboBox>("exifpop")), test::MetadataNames(sample));
        window.get<QPushButton>("PushButton2")->click();
    });
    EditTextWin::EditLine("line", nullptr);
    EXPECT_EQ(Forms::Existing<InterActiveWin>(), nullptr);
    EXPECT_TRUE(m_messages.Messages().isEmpty()) << m_messages.Messages().join(" | ").toStdString();
}

} // namespace
