#pragma once
// How the wizard's load, save and preview read and set its lists and fields.
#include "platform/files/Num.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstdint>

namespace BasicModeControls {

// Chooses row `row`, or no row when the list has no such row.
inline void SetRow(QComboBox* list, int32_t row)
{
    list->setCurrentIndex(row >= 0 && row < list->count() ? row : -1);
}

// The chosen row; `current` when no row is chosen, so a value the list cannot show is kept rather
// than replaced by -1.
inline int32_t RowOr(const QComboBox* list, int32_t current)
{
    return list->currentIndex() >= 0 ? list->currentIndex() : current;
}

// A level field's leading number, as the setting takes it (no range check).
inline int32_t Level(const QLineEdit* field)
{
    return ToInt32(Val(field->text()));
}

} // namespace BasicModeControls
