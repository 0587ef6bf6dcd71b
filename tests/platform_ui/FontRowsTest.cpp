// Choosing a stored font in a font list: by its name when it is installed, else by its row.
#include "platform/forms/FontRows.h"

#include <QComboBox>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

TEST(FontRowsTest, TheNameOfAnInstalledFontWinsOverTheRow)
{
    ASSERT_TRUE(QFontDatabase::families().contains("Liberation Serif"));
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    const QStringList rows = {"DejaVu Sans", "Liberation Serif", "No Such Font Family", "Liberation Sans"};
    const struct {
        const char* what;
        QString name;
        int row;
        int start;
        int chosen;
    } cases[] = {
        {"installed and listed", "Liberation Serif", 0, 3, 1},
        {"installed and listed, row out of range", "Liberation Serif", 99, 3, 1},
        {"listed but not installed", "No Such Font Family", 3, 0, 3},
        {"name in other letter case", "liberation serif", 0, 3, 0},
        {"installed but not listed", "DejaVu Serif", 3, 0, 3},
        {"empty name", "", 1, 0, 1},
        {"no name, row out of range", "Nothing", 4, 2, 2},
        {"no name, negative row", "Nothing", -1, 2, 2},
        {"no name, no row, none chosen", "Nothing", 7, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox list;
        list.addItems(rows);
        list.setCurrentIndex(c.start);
        SelectFontRow(&list, c.name, c.row);
        EXPECT_EQ(list.currentIndex(), c.chosen);
    }
    SelectFontRow(nullptr, "Liberation Serif", 0);
}

} // namespace
