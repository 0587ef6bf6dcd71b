#pragma once
// Font and size lists: the installed fonts one row each, the rule by which a stored font or size is
// chosen in them, and what a list gives back when it is saved.
#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;

// The installed font families, each once by its plain name ("C059", not "C059 [UKWN]"), private
// families left out, in the font database's order.
QStringList FontFamilies();

// A family name without the "[foundry]" tag the font database adds when two foundries share it.
QString PlainFamily(const QString& family);

// Chooses the row of the family `fontName` names: its own row when it is listed (a "[foundry]" tag
// aside); else the row of the family the system draws it with ("Arial" is drawn, and so listed, as
// another family on a system without it); else the row `row` when the list has it; else leaves the
// list as it is. A stored row number names another font once fonts are added or removed, or on
// another machine, so the name goes first. The row chosen is remembered as the stored one.
void SelectFontRow(QComboBox* list, const QString& fontName, int row);

// Chooses the row whose text is the number `size`; else the row `row` when the list has it; else
// no row. The row chosen is remembered as the stored one.
void SelectSizeRow(QComboBox* list, int32_t size, int row);

// Whether the list shows another row than the one its stored value chose (a list never loaded
// counts as changed).
bool RowChanged(const QComboBox* list);

// What a font list saves: the stored name as it was while the list shows the row that name chose,
// so "Arial" stays "Arial" and not the family that draws it; else (and for an empty stored name) the
// chosen family; `stored` when no row is chosen.
QString ChosenFontName(const QComboBox* list, const QString& stored);

// What a size list saves: the stored size while the list shows the row it chose (a size no row has
// is kept); else (and for a stored size of 0, which is none) the chosen row's number; `stored` when
// no row is chosen.
int32_t ChosenSize(const QComboBox* list, int32_t stored);
