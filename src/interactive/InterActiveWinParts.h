#pragma once
// What the window's ways out share: its buttons that hand the window's placements over to the
// settings, and the link to the metadata overview that start-up installs.
#include "platform/forms/Forms.h"

#include <QWidget>
#include <functional>

class InterActiveWin;

namespace InterActiveParts {

// Whether the window's grid places go into the settings as well.
enum class Places { Keep, Write };

// Writes the window's points, turned from preview pixels into full-image pixels (divided by the
// preview scale), and its three custom flags as the window holds them into the settings; with
// Places::Write also its grid places and the anchor points. While no image is loaded nothing is
// written and the result is false. A scale that cannot turn points (0 or less) is a failure.
bool StoreWindowPoints(const InterActiveWin& window, Places places);

} // namespace InterActiveParts

namespace InterActiveLinks {

// The metadata overview "EXIF / IPTC Data": the shared overview window, built anew (and shown)
// when none is open, with its two-column list "ListBox1". Start-up installs it; while it is empty
// the "Meta Data" button shows no overview and only redraws the preview.
inline std::function<Forms::Window*(QWidget* caller)> MetadataOverview;

} // namespace InterActiveLinks
