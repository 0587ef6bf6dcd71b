/*
 * Fills and reads back font and size lists. The select functions pick a row for a stored value and
 * record that row as a property on the list itself; the chosen functions compare the current row
 * with it to decide whether the stored value or the row's text is saved, so selecting must come
 * first.
 */
#include "platform/forms/FontRows.h"

#include "platform/files/Num.h"

#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>

namespace {

// The row a stored value chose, kept on the list itself.
constexpr const char* kStoredRow = "inkvaneStoredRow";

void ChooseStored(QComboBox* list, int row)
{
    list->setCurrentIndex(row);
    // Records what the list shows after the call, not the number asked for, so RowChanged compares
    // like with like.
    list->setProperty(kStoredRow, list->currentIndex());
}

// The row of `family`: its own text, else a row whose family is the same but for a foundry tag.
int ListedRow(const QComboBox* list, const QString& family)
{
    if (family.isEmpty())
        return -1;
    const int exact = list->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        return exact;
    const QString plain = PlainFamily(family);
    for (int row = 0; row < list->count(); ++row) {
        if (PlainFamily(list->itemText(row)) == plain)
            return row;
    }
    return -1;
}

} // namespace

QString PlainFamily(const QString& family)
{
    // Strips only a bracketed tag at the end, with the spaces round it: "C059 [UKWN]" gives
    // "C059", while a bracket in the middle stays.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    return QString(family).remove(foundry);
}

QStringList FontFamilies()
{
    QStringList families;
    QSet<QString> seen;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QString plain = PlainFamily(family);
        // Families that two foundries share collapse to one plain row, placed where the first of
        // them was met.
        if (!seen.contains(plain)) {
            seen.insert(plain);
            families << plain;
        }
    }
    return families;
}

void SelectFontRow(QComboBox* list, const QString& fontName, int row)
{
    if (!list)
        return;
    if (!fontName.isEmpty()) {
        const QString plain = PlainFamily(fontName);
        int named = -1;
        // Only a name the font database knows, exactly or by plain name, is looked up among the
        // rows; any other name goes straight to the family the system draws it with.
        if (QFontDatabase::families().contains(fontName) || FontFamilies().contains(plain))
            named = ListedRow(list, fontName);
        if (named < 0) {
            // The family the system draws the stored name with, as the output will be drawn.
            QFont font(plain);
            named = ListedRow(list, PlainFamily(QFontInfo(font).family()));
        }
        if (named >= 0) {
            ChooseStored(list, named);
            return;
        }
    }
    if (row >= 0 && row < list->count())
        ChooseStored(list, row);
    else
        list->setProperty(kStoredRow, list->currentIndex());
}

void SelectSizeRow(QComboBox* list, int32_t size, int row)
{
    if (!list)
        return;
    const int named = list->findText(QString::number(size), Qt::MatchExactly);
    if (named >= 0)
        ChooseStored(list, named);
    else
        ChooseStored(list, row >= 0 && row < list->count() ? row : -1);
}

bool RowChanged(const QComboBox* list)
{
    const QVariant stored = list->property(kStoredRow);
    return !stored.isValid() || stored.toInt() != list->currentIndex();
}

QString ChosenFontName(const QComboBox* list, const QString& stored)
{
    // Stored "Arial" chose the row of the family that draws it: while that row is shown, "Arial"
    // is saved; once the user picks another row, that row's text is saved.
    if (list->currentIndex() < 0 || (!RowChanged(list) && !stored.isEmpty()))
        return stored;
    return list->currentText();
}

int32_t ChosenSize(const QComboBox* list, int32_t stored)
{
    if (list->currentIndex() < 0 || (!RowChanged(list) && stored > 0))
        return stored;
    return ToInt32(Val(list->currentText()));
}
