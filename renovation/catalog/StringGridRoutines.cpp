/*
 * Places, draws and measures cell text for a table widget. Drawing takes its x position from
 * CellTextLeft, while fitting sets each column from its own texts first and then hands the
 * remaining width to one column. Stretching has to come last, because it subtracts the widths that
 * the other columns have by then.
 */
#include "StringGridRoutines.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTableWidget>

#include <algorithm>

namespace renovation {

int CellTextLeft(const QRect& rect, int alignment, int textWidth)
{
    switch (alignment) {
    // QRect::right() is left + width - 1, so the + 1 restores the outer edge: 30 px of text in a
    // 100 px cell at 0 start at 68.
    case 1: return rect.right() + 1 - 2 - textWidth;
    case 2: return rect.left() + (rect.width() - textWidth) / 2 + 1;
    default: return rect.left() + 2;
    }
}

void DrawCellText(QPainter& painter, const QRect& rect, int alignment, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(CellTextLeft(rect, alignment, metrics.horizontalAdvance(text)), rect.top() + 2 + metrics.ascent(), text);
    painter.restore();
}

void FitColumnToText(QTableWidget* grid, int column)
{
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem* item = grid->item(row, column))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    grid->setColumnWidth(column, std::max(widest, 80) + 5);
}

void StretchColumn(QTableWidget* grid, int column)
{
    int others = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (c != column)
            others += grid->columnWidth(c) + 1;
    const int width = grid->viewport()->width() - others - 5;
    grid->setColumnWidth(column, std::max(width, grid->columnWidth(column)));
}

void FitGridColumns(QTableWidget* grid, int column)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        FitColumnToText(grid, c);
    StretchColumn(grid, column);
}

} // namespace renovation
