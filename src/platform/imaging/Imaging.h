#pragma once
// The imaging kit's in-memory picture operations. Each returns a new picture and leaves its input
// unchanged; a picture that is nothing throws NilObjectException.
#include "platform/imaging/Picture.h"

// Quarter turns counter-clockwise: one, two and three quarters.
PicturePtr Rotate90MBS(const PicturePtr& picture);
PicturePtr Rotate180MBS(const PicturePtr& picture);
PicturePtr Rotate270MBS(const PicturePtr& picture);
// Left and right exchanged (a mirror on the vertical middle line).
PicturePtr MirrorMBS(const PicturePtr& picture);
// Turned `quarters` quarter turns counter-clockwise (1 to 3; any other number turns it none), then
// mirrored when asked; the picture itself when it is not moved at all.
PicturePtr TurnAndMirrorMBS(const PicturePtr& picture, int quarters, bool mirror);
// Turns and mirrors are exact: every pixel is moved, none is computed; a mask moves with its picture.

// A resized copy of exactly width x height, its mask resized with it; a side of 0 or less throws.
PicturePtr ScaleMBS(const PicturePtr& picture, int width, int height, bool antiAlias = true, int yieldTicks = 0);

// Inverted colours; the mask (see-through parts) stays as it was.
PicturePtr InvertMBS(const PicturePtr& picture);

// Every channel moved by `amount` (clamped to 0-255); 0 leaves the pixels exactly as they were. The
// mask stays as it was.
PicturePtr ChangeBrightnessLinearMBS(const PicturePtr& picture, int amount);
