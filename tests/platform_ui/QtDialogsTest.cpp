/*
 * Checks that the Qt dialog service and the message-box sink never block when no display exists.
 * Questions are printed to standard error and answered with their cancel button, pickers come back
 * empty or with no value, and messages fall back to standard error.
 */
#include "platform/forms/QtDialogs.h"

#include "platform/files/Messages.h"

#include "common/StderrCapture.h"
#include "common/TestSupport.h"

namespace
{

using test::StderrCapture;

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
    // The answer is the index in cancelButton, 1 here, which is the "Cancel" entry.
    EXPECT_EQ(service.Ask(question), 1);
    EXPECT_EQ(service.OpenFile({}), QString());
    EXPECT_EQ(service.SelectFolder({}), QString());
    EXPECT_EQ(service.ChooseColor(Qt::red, "Colour", nullptr), std::nullopt);
    EXPECT_EQ(service.AskText("t", "p", "x", nullptr), std::nullopt);
    // Only the question's text reaches standard error; the file, folder, colour and text pickers
    // print nothing.
    EXPECT_EQ(err.Text(), "Replace the file?\n");
}

TEST(QtDialogs, TheMessageSinkWritesToStandardErrorWithoutADisplay)
{
    test::DialogScript script;
    // The sink is cleared first and the previous one put back at the end, so this test's sink does
    // not carry into later tests.
    const MessageSink previous = SetMessageSink({});
    Dialogs::InstallMessageBoxSink();
    StderrCapture err;
    MsgBox("error in timer1");
    EXPECT_EQ(err.Text(), "error in timer1\n");
    EXPECT_TRUE(script->questions.empty()); // no box asked for
    SetMessageSink(previous);
}

} // namespace
