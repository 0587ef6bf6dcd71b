#include "platform/forms/FontRows.h"

#include <QComboBox>
#include <QFontDatabase>

void SelectFontRow(QComboBox* list, const QString& fontName, int row)
{
    if (!list)
        return;
    if (!fontName.isEmpty() && QFontDatabase::families().contains(fontName)) {
        const int named = list->findText(fontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (named >= 0) {
            list->setCurrentIndex(named);
            return;
        }
    }
    if (row >= 0 && row < list->count())
        list->setCurrentIndex(row);
}
