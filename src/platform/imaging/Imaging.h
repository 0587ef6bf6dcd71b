#pragma once
// The imaging kit's in-memory picture operations. Each returns a new picture and leaves its input
// unchanged; a picture that is nothing throws NilObjectException.
#include "platform/imaging/Picture.h"

// Quarter turns counter-clockwise: one, two and three quarters.
PicturePtr Rotate90MBS(const PicturePtr& picture);
PicturePtr Rotate180MBS(const PicturePtr& picture);
PicturePtr Rotate270MBS(const PicturePtr& picture);

// A resized copy of exactly width x height; a side of 0 or less throws.
PicturePtr ScaleMBS(const PicturePtr& picture, int width, int height, bool antiAlias = true, int yieldTicks = 0);

// Inverted colours.
PicturePtr InvertMBS(const PicturePtr& picture);

// Every channel moved by `amount` (clamped to 0-255); 0 leaves the pixels exactly as they were.
PicturePtr ChangeBrightnessLinearMBS(const PicturePtr& picture, int amount);
