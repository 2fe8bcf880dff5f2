// The string-grid routines of the heat-pump choice's list.

#include "StringGridRoutines.h"

#include <QFontMetrics>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace renovation;

// Alignment 0 is left, 1 right and 2 centred. In the last case the text is wider than the cell;
// rounding down would give -10 and a left edge of 1, not 2.
TEST(CatalogueStringGrid, TextLeftByAlignment)
{
    const QRect cell(10, 0, 101, 20); // left 10, right 110
    EXPECT_EQ(CellTextLeft(cell, 0, 40), 12);
    EXPECT_EQ(CellTextLeft(cell, 1, 40), 69);   // right edge 111 (exclusive) - 2 - 40
    EXPECT_EQ(CellTextLeft(cell, 2, 40), 41);   // 10 + 61 / 2 + 1 = 10 + 30 + 1
    EXPECT_EQ(CellTextLeft(cell, 2, 120), 2);   // 10 + (-19) / 2 + 1, the division towards zero: -9
}

TEST(CatalogueStringGrid, ColumnsFitTheirTextsAndOneTakesTheRest)
{
    QTableWidget grid(2, 3);
    grid.resize(600, 200);
    // Shown so that the layout gives the viewport its real width, which the stretched column is
    // computed from.
    grid.show();
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
    const QString longText = QStringLiteral("Luft/Wasser-Wärmepumpe mit langer Bezeichnung");
    grid.setItem(1, 1, new QTableWidgetItem(longText));
    const int longWidth = QFontMetrics(grid.font()).horizontalAdvance(longText);
    // The text must exceed the minimum of 80, or the width expected for column 1 would be wrong.
    ASSERT_GT(longWidth, 80);
    FitColumnToText(&grid, 0);
    EXPECT_EQ(grid.columnWidth(0), 85); // at least 80, plus 5
    FitColumnToText(&grid, 1);
    EXPECT_EQ(grid.columnWidth(1), longWidth + 5);
    // Each other column costs its width plus 1, and 5 more are left free.
    FitGridColumns(&grid, 2);
    EXPECT_EQ(grid.columnWidth(2), grid.viewport()->width() - (85 + 1) - (longWidth + 5 + 1) - 5);
    // Never narrower than it is.
    grid.setColumnWidth(2, 2000);
    StretchColumn(&grid, 2);
    EXPECT_EQ(grid.columnWidth(2), 2000);
}
