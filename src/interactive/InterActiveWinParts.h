#pragma once
// What the window's files share: the grid's size, the pixel rules of the preview, the size popups'
// reading, the buttons that hand the window's placements over to the settings, and the way to the
// metadata overview.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class EXIFOverviewWin;
class InterActiveWin;
class QComboBox;

namespace InterActiveParts {

// The places of the position grid.
constexpr int kGridSize = 9;

// A computed pixel value: rounded to the nearest whole pixel.
int32_t Pixels(double value);

// A stored custom point (full-image pixels) as a point on the preview.
int32_t PreviewPoint(const QString& stored, double scale);

// A size popup's size and row into the settings; a popup left without a row (a stored row out of
// range) keeps the stored size and row, so the line is not drawn at size 0.
// The size a popup shows: while it shows the row the stored size chose, that size stays (one no row
// has included).
void TakeSize(const QComboBox* popup, int32_t& size, int32_t& row);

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
