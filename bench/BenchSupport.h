#pragma once
// What the benchmarks share.
#include "platform/imaging/Picture.h"

// A picture that compresses like a photo: smooth gradients, fine texture and sensor-like noise.
PicturePtr PhotoLikePicture(int width, int height, unsigned seed);
