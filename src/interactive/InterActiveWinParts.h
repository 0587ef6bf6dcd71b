#pragma once
// What the window's ways out share: its buttons that hand the window's placements over to the
// settings, and the way to the metadata overview.
#include <QWidget>
#include <functional>

class EXIFOverviewWin;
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

// The metadata overview "EXIF / IPTC Data" the "Meta Data" button fills: the shared overview,
// built anew (and shown) when none is open, belonging to `caller`'s window.
extern std::function<EXIFOverviewWin*(QWidget* caller)> MetadataOverview;

} // namespace InterActiveLinks
