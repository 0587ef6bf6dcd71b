#pragma once
// The rotation code of a photo: the quarter turns counter-clockwise (WaterVars::WRotation) that
// stand it upright, from its EXIF orientation.
#include "platform/files/FolderItem.h"

#include <QString>
#include <cstdint>

namespace WaterVars {

// 1 for "90 deg CW", 2 for "Upsidedown", 3 for "90 deg CCW", 0 for anything else or no file; with
// `swapQuarterTurns` the codes 1 and 3 trade places. Reports its own failures and gives 0.
int32_t GetOrientation(const FolderItemPtr& file, bool swapQuarterTurns);

// The same code for an orientation text as the metadata reader gives it.
int32_t RotationCodeOfText(const QString& text, bool swapQuarterTurns);

} // namespace WaterVars
