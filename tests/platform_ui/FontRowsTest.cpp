// Choosing a stored font or size in its list: a font by its name, or by the family the system draws
// it with, else by its row; a size by its number, else by its row; and what an untouched list saves.
#include "platform/forms/FontRows.h"

#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// The family the system draws a name with.
QString DrawnFamily(const QString& name)
{
    return PlainFamily(QFontInfo(QFont(name)).family());
}

TEST(FontRowsTest, TheNameOrTheFamilyThatDrawsItWinsOverTheRow)
{
    ASSERT_TRUE(QFontDatabase::families().contains("Liberation Serif"));
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    // Not installed here: fontconfig draws it with the metric-compatible family.
    ASSERT_FALSE(QFontDatabase::families().contains("Arial"));
    ASSERT_EQ(DrawnFamily("Arial"), "Liberation Sans");
    const QStringList rows = {"DejaVu Sans", "Liberation Serif", "No Such Font Family", "Liberation Sans"};
    const int drawnForUnknown = rows.indexOf(DrawnFamily("No Such Font Family"));
    const struct {
        const char* what;
        QString name;
        int row;
        int start;
        int chosen;
    } cases[] = {
        {"installed and listed", "Liberation Serif", 0, 3, 1},
        {"installed and listed, row out of range", "Liberation Serif", 99, 3, 1},
        {"with a foundry tag", "Liberation Serif [Whoever]", 0, 3, 1},
        {"not installed: the family that draws it", "Arial", 0, 1, 3},
        {"not installed, even when listed: the family that draws it", "No Such Font Family", 2, 0,
         drawnForUnknown >= 0 ? drawnForUnknown : 2},
        {"name in other letter case: the family that draws it", "liberation serif", 0, 3, 1},
        {"installed but not listed", "DejaVu Serif", 3, 0, 3},
        {"empty name", "", 1, 0, 1},
        {"no name, row out of range", "Nothing", 4, 2, drawnForUnknown >= 0 ? drawnForUnknown : 2},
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
    // Nothing the name finds and no such row: the list stays as it is.
    QComboBox list;
    list.addItems({"DejaVu Sans Mono"});
    list.setCurrentIndex(-1);
    SelectFontRow(&list, "", 7);
    EXPECT_EQ(list.currentIndex(), -1);
}

TEST(FontRowsTest, FamiliesAreListedOnceByTheirPlainNames)
{
    const QStringList families = FontFamilies();
    ASSERT_FALSE(families.isEmpty());
    QStringList unique = families;
    EXPECT_EQ(unique.removeDuplicates(), 0);
    for (const QString& family : families)
        EXPECT_FALSE(family.contains('[')) << family.toStdString();
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family)) {
            EXPECT_TRUE(families.contains(PlainFamily(family))) << family.toStdString();
        }
    }
    EXPECT_EQ(PlainFamily("C059 [UKWN]"), "C059");
    EXPECT_EQ(PlainFamily("Liberation Sans"), "Liberation Sans");
}

TEST(FontRowsTest, ASizeIsFoundByItsNumberAndItsRowOnlyWhenNoRowHasIt)
{
    const QStringList sizes = {"8", "10", "12", "14", "36", "72"};
    const struct {
        const char* what;
        int size;
        int row;
        int chosen;
    } cases[] = {
        {"by number", 36, 3, 4},
        {"by number, row out of range", 72, 40, 5},
        {"no row has it: the row", 37, 1, 1},
        {"no row has it, no such row: none", 37, 40, -1},
        {"size 0: the row", 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox list;
        list.addItems(sizes);
        SelectSizeRow(&list, c.size, c.row);
        EXPECT_EQ(list.currentIndex(), c.chosen);
    }
}

TEST(FontRowsTest, AnUntouchedListSavesTheStoredValueAndAChangedOneItsRow)
{
    QComboBox fonts;
    fonts.addItems({"DejaVu Sans", "Liberation Sans", "Liberation Serif"});
    SelectFontRow(&fonts, "Arial", 0);
    ASSERT_EQ(fonts.currentText(), "Liberation Sans");
    EXPECT_FALSE(RowChanged(&fonts));
    EXPECT_EQ(ChosenFontName(&fonts, "Arial"), "Arial");
    fonts.setCurrentIndex(2);
    EXPECT_TRUE(RowChanged(&fonts));
    EXPECT_EQ(ChosenFontName(&fonts, "Arial"), "Liberation Serif");
    // An empty stored name takes the row shown.
    SelectFontRow(&fonts, "", 0);
    EXPECT_EQ(ChosenFontName(&fonts, ""), "DejaVu Sans");

    QComboBox sizes;
    sizes.addItems({"12", "14", "36"});
    SelectSizeRow(&sizes, 37, 1);
    EXPECT_EQ(ChosenSize(&sizes, 37), 37);   // a size no row has is kept
    sizes.setCurrentIndex(2);
    EXPECT_EQ(ChosenSize(&sizes, 37), 36);
    SelectSizeRow(&sizes, 0, 1);
    EXPECT_EQ(ChosenSize(&sizes, 0), 14);    // no size stored: the row's
    // A list never loaded counts as changed.
    QComboBox fresh;
    fresh.addItems({"12", "14"});
    fresh.setCurrentIndex(1);
    EXPECT_EQ(ChosenSize(&fresh, 99), 14);
    fresh.setCurrentIndex(-1);
    EXPECT_EQ(ChosenSize(&fresh, 99), 99);
}

} // namespace
