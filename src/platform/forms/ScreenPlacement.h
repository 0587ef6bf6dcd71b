#pragma once
// Keeping windows on the screen. The window manager places a window where it likes; once it has,
// a window that reaches past the screen's usable area is moved in, and made no larger than it.
#include <QRect>

class QWidget;

// `frame` (a window with its frame) moved to lie wholly inside `available`, and first cut down to
// its size when larger; unchanged when it lies inside already.
QRect KeptInside(const QRect& frame, const QRect& available);

// Whether shown windows are kept on the screen: off on the offscreen platform, whose one screen is
// no screen anybody sees and whose windows tests size at will, unless set on.
bool KeepWindowsOnScreen();
void SetKeepWindowsOnScreen(bool on);

// When KeepWindowsOnScreen() is on: once `window` (a top-level window just shown) has been placed and shown on its screen, moves it
// wholly into the screen's available area. A maximised or full-screen window is left to the window
// manager.
void KeepOnScreenOncePlaced(QWidget* window);

// Moves `window` wholly into its screen's available area now.
void KeepOnScreen(QWidget* window);

// Waits, a short while at most, until `window`, just asked to show maximised, fills its screen's
// available area: a window manager maximises only after the window has shown.
void WaitUntilMaximized(QWidget* window);
