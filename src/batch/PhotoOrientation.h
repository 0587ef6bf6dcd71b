#pragma once
// How a photo stands upright by its EXIF orientation, mirrored orientations included: the renderer
// turns by quarter turns only (WaterVars::WRotation), so the flow mirrors a mirrored photo before
// the render and mirrors it back after the turn back.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Picture.h"

#include <cstdint>

namespace WaterVars {

struct UprightTransform {
    int32_t turn = 0;      // quarter turns counter-clockwise after the mirror, as WRotation counts them
    bool mirror = false;   // left and right exchanged first

    // Whether the picture is moved at all.
    bool Moves() const { return (turn >= 1 && turn <= 3) || mirror; }
    // Whether its sides are exchanged.
    bool ExchangesSides() const { return turn == 1 || turn == 3; }
    // The quarter turns counter-clockwise (0 to 3) that turn the upright picture back.
    int32_t TurnBackQuarters() const { return (4 - turn % 4) % 4; }
};

// The transform that stands the photo in `file` upright; for an orientation without a mirror, the
// turn is GetOrientation's rotation code. The file's header is read once.
UprightTransform ReadUprightTransform(const FolderItemPtr& file);

// The stored picture stood upright: mirrored when asked, then turned.
PicturePtr StandUpright(const PicturePtr& picture, const UprightTransform& transform);
// The upright picture put back as it was stored: turned back as the renderer turns it back, then
// mirrored. Undoes StandUpright pixel for pixel.
PicturePtr TurnBack(const PicturePtr& picture, const UprightTransform& transform);

// StandUpright and TurnBack for the threads of a folder run: one photo is moved at a time, so that
// the run holds no more than one picture beside those it counts, however many threads move photos.
PicturePtr StandUprightOneAtATime(const PicturePtr& picture, const UprightTransform& transform);
PicturePtr TurnBackOneAtATime(const PicturePtr& picture, const UprightTransform& transform);

} // namespace WaterVars
