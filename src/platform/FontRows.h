#pragma once
// Choosing a font in a list of the installed fonts by its name: a row number names another font
// once the installed fonts change, or on another machine.
#include <QString>

class QComboBox;

// Selects the row whose text is fontName when that font is installed; else row `row` when the list
// has it; else leaves the list as it is.
void SelectFontRow(QComboBox* list, const QString& fontName, int row);
