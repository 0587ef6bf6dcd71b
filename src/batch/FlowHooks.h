#pragma once
// How the marking flows reach windows that live above them. The flows are core code and never
// include a window; the application installs these at start-up, and tests install recording fakes.
// An empty hook means "no such window": the flows then behave as if it were absent.
#include "platform/files/FolderItem.h"

#include <QString>
#include <functional>

namespace FlowHooks {

// The progress window "Current Progress", driven by the whole-folder flow alone.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void Show() = 0;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetText1(const QString& text) = 0;   // the item's name
    virtual void SetText2(const QString& text) = 0;   // "Type = " and its extension
    virtual void Refresh() = 0;                       // repaint at once, without the event loop
    virtual void Hide() = 0;                          // hidden, not closed
};

// The shared progress window (built on first use); nothing when there is none.
inline std::function<Progress*()> ProgressWindow;

// The main window's "Enable Interactive Mode" box.
inline std::function<bool()> InteractiveBoxValue;
// Clears the box (a command-line run); the box's own handler stores the change.
inline std::function<void()> ClearInteractiveBox;

// Shows the watermark editor, not modal ("Please setup your watermark").
inline std::function<void()> ShowEditor;

// The interactive window: Show, fLoadImage(source, output), ShowModal - returns when the window has
// marked or skipped the file.
inline std::function<void(const FolderItemPtr& source, const FolderItemPtr& output)> InteractiveMarkModal;
// The interactive window for one file, left open on its own: fLoadImage(source, nothing).
inline std::function<void(const FolderItemPtr& source)> InteractiveOpen;

// Opens a file with the desktop's default program.
inline std::function<void(const FolderItemPtr& file)> Launch;

} // namespace FlowHooks
