#include "platform/forms/QtDialogs.h"

#include "platform/files/Messages.h"

#include "common/TestSupport.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace
{

// Everything written to standard error while alive.
class StderrCapture
{
  public:
    StderrCapture() : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        Restore();
        std::fclose(m_file);
    }
    QString Text()
    {
        Restore();
        std::rewind(m_file);
        QFile in;
        in.open(m_file, QIODevice::ReadOnly);
        return QString::fromUtf8(in.readAll());
    }

  private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    FILE* m_file;
    int m_saved = -1;
};

// The test platform has no display: nothing may wait for a click nobody can give.
TEST(QtDialogs, WithoutADisplayQuestionsGoToStandardErrorAndAreCancelled)
{
    ASSERT_FALSE(Dialogs::HasDisplay());
    Dialogs::QtService service;
    StderrCapture err;
    Dialogs::Question question;
    question.text = "Replace the file?";
    question.buttons = {"Replace", "Cancel"};
    question.cancelButton = 1;
    EXPECT_EQ(service.Ask(question), 1);
    EXPECT_EQ(service.OpenFile({}), QString());
    EXPECT_EQ(service.SelectFolder({}), QString());
    EXPECT_EQ(service.ChooseColor(Qt::red, "Colour", nullptr), std::nullopt);
    EXPECT_EQ(service.AskText("t", "p", "x", nullptr), std::nullopt);
    EXPECT_EQ(err.Text(), "Replace the file?\n");
}

TEST(QtDialogs, TheMessageSinkWritesToStandardErrorWithoutADisplay)
{
    test::DialogScript script;
    const MessageSink previous = SetMessageSink({});
    Dialogs::InstallMessageBoxSink();
    StderrCapture err;
    MsgBox("error in timer1");
    EXPECT_EQ(err.Text(), "error in timer1\n");
    EXPECT_TRUE(script->questions.empty()); // no box asked for
    SetMessageSink(previous);
}

} // namespace
