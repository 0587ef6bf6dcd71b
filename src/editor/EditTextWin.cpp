#include "editor/EditTextWin.h"

#include "engine/Tokens.h"
#include "metadata/IPTCpicture.h"
#include "platform/files/CatchAll.h"
#include "settings/GetFolderItemModule.h"
#include "settings/Prefs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

const QString kOpenFailed = QStringLiteral("error in EditTextWin.open");
const QString kLoadingStatus = QStringLiteral("loading exif data ....");

// The file token of each row of the file-token list. The last one has no row of its own.
const QString* const kFileTokens[] = {&Tokens::kFileName,     &Tokens::kFileNameWithoutExtension,
                                      &Tokens::kFileSize,     &Tokens::kImageHeight,
                                      &Tokens::kImageWidth,   &Tokens::kFileType,
                                      &Tokens::kCreationDate, &Tokens::kModifiedDate};

QString FileToken(int row)
{
    return row >= 0 && row < int(std::size(kFileTokens)) ? *kFileTokens[row] : QString();
}

} // namespace

QString EditTextWin::EditLine(const QString& text, QWidget* caller)
{
    Prefs::tmpEditText = text;
    Forms::Instance<EditTextWin>(caller).ShowModal();
    return Prefs::tmpEditText;
}

std::vector<Forms::Binding> EditTextWin::Handlers()
{
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(PushButton2_Action), FORMS_HANDLER(InsertButton_Action),
            FORMS_HANDLER(EXIFinsertButton_Action)};
}

void EditTextWin::Event_Open()
{
    CatchAll(kOpenFailed, [this] {
        // The picture an open interactive window shows is the best sample; the interactive window
        // itself is left alone (a folder run may be waiting on it).
        if (InteractivePictureFile)
            CurrentPicFile = InteractivePictureFile();
        auto* line = get<QLineEdit>("EditField1");
        Forms::SetText(line, Prefs::tmpEditText);
        // What the user types at once goes into the line being edited.
        line->setFocus(Qt::OtherFocusReason);
        const QPointer<EditTextWin> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->IsClosed())
                self->Thread1_Run();
        });
    });
}

void EditTextWin::Thread1_Run()
{
    CatchAll(kOpenFailed, [this] {
        auto* status = get<QLabel>("Label1");
        Forms::SetText(status, kLoadingStatus);
        bool read = CurrentPicFile != nullptr;
        if (!read) {
            CurrentPicFile = GetFolderItemModule::GetFolderItemFromAbsolutePath(Prefs::defaultImagePath);
            read = CurrentPicFile && !Prefs::defaultImagePath.isEmpty();
        }
        if (read) {
            IPTCpicture reader;
            reader.ProcessHeader(CurrentPicFile);
            // The reader's failure message may have run the event loop: the window may be gone.
            if (IsClosed())
                return;
            if (reader.imgEXIF) {
                auto* tags = get<QComboBox>("exifpop");
                for (const QString& key : reader.imgEXIF->Keys())
                    Forms::AddRow(tags, key);
            }
        }
        Forms::SetText(status, QString());
    });
}

void EditTextWin::InsertAtCaret(const QString& token)
{
    auto* field = get<QLineEdit>("EditField1");
    // In front of a selection, which stays: Qt's cursor is the selection's moving end.
    const int at = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    const QString text = field->text();
    Forms::SetText(field, text.left(at) + token + text.mid(at));
    field->setCursorPosition(at + int(token.size()));
    // The button took the focus on the click; the caret goes back to the line.
    field->setFocus();
}

void EditTextWin::PushButton1_Action(const Forms::Control&)
{
    Prefs::tmpEditText = Forms::Text(get<QLineEdit>("EditField1"));
    close();
}

void EditTextWin::PushButton2_Action(const Forms::Control&)
{
    close();
}

void EditTextWin::InsertButton_Action(const Forms::Control&)
{
    InsertAtCaret(FileToken(get<QComboBox>("PopupMenu1")->currentIndex()));
}

void EditTextWin::EXIFinsertButton_Action(const Forms::Control&)
{
    // With no row chosen the name is empty.
    InsertAtCaret(Tokens::MetadataToken(get<QComboBox>("exifpop")->currentText()));
}
