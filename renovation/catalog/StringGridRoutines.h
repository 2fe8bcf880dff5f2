#pragma once

// Small string-grid routines of the catalogue unit that the heat-pump choice uses for its list:
// cell text drawn with an alignment code, and column widths fitted to their texts.

#include <QRect>
#include <QString>

class QPainter;
class QTableWidget;

namespace renovation {

/// The left edge of a text of TextWidth pixels in Rect: alignment 0 left (2 px in), 1 right (its
/// end 2 px left of the right edge), 2 centred (left + (width - text width) / 2 + 1, towards zero).
int CellTextLeft(const QRect& rect, int alignment, int textWidth);
/// Draws the text clipped to the rectangle, 2 px below its top, at CellTextLeft.
void DrawCellText(QPainter& painter, const QRect& rect, int alignment, const QString& text);
/// The column becomes as wide as its widest cell text in the grid's font, at least 80 px, plus 5.
void FitColumnToText(QTableWidget* grid, int column);
/// The column takes the grid's width less (width + 1) of every other column less 5, but never
/// gets narrower than it is.
void StretchColumn(QTableWidget* grid, int column);
/// FitColumnToText for every column in order, then StretchColumn for the given one.
void FitGridColumns(QTableWidget* grid, int column);

} // namespace renovation
