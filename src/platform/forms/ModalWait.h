#pragma once
// Waiting for a modal window to appear. A window manager may never map a window that Qt believes
// shown; a modal loop waiting for it would leave every window of the program deaf to the user.
// So a modal call waits a bounded while for its window to be exposed, and otherwise gives up as
// if the user had cancelled, saying so on standard error.
#include <chrono>

class QDialog;
class QWidget;

namespace Forms {

// How long a modal window is given to be exposed on the screen after it is shown.
std::chrono::milliseconds ExposeLimit();
// Tests shorten the wait; a zero or negative limit puts back the usual five seconds.
void SetExposeLimit(std::chrono::milliseconds limit);

// Waits until the top-level `window`, just shown, is exposed on its screen, ExposeLimit() at most.
// False when it was not; also when it closed or hid meanwhile.
bool WaitUntilExposed(QWidget* window);

// The line on standard error for a modal window that never appeared.
void ReportNeverShown(const QWidget* window);

// Runs a dialog modally as QDialog::exec does, the modality given before its first show, but
// bounded by the exposure wait: a dialog that never appears is rejected and said on standard error.
// Answers the dialog's result (QDialog::Rejected when it never appeared).
int RunModal(QDialog& dialog);

} // namespace Forms
