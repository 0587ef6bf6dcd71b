#pragma once
// Font lists that show the installed fonts, one row each, and the rule by which a stored font is
// chosen in them.
#include <QString>

class QComboBox;

// Chooses the row whose text is `fontName` when that font is installed; otherwise the row `row`
// when the list has it; otherwise leaves the list as it is. A stored row number names another font
// once fonts are added or removed, or on another machine, so the name goes first.
void SelectFontRow(QComboBox* list, const QString& fontName, int row);
