#pragma once

// The string grid for small editable tables: per-cell events in data coordinates (cell types,
// editors with an ellipsis button or a pick list, edit permission, display formats, change
// notification), check-box cells, numeric key filtering, titles in the caption markup or
// vertical, a row-indicator column and highlighted headers under the mouse.

#include "CaptionMarkup.h"
#include "ComboBoxEx.h"

#include <QPolygon>
#include <QTableWidget>

#include <functional>

namespace controls {

enum TEditStyle { esSimple = 0, esEllipsis = 1, esPickList = 2 };
enum TCellType { ctString = 0, ctInteger = 1, ctWord = 2, ctFloat = 3, ctPositiveFloat = 4, ctBoolean = 5, ctValueText = 6 };

/// The grid's acceptance test for a typed character in a cell of Type.
bool GridAcceptChar(TCellType type, QChar c, const QString& text, int caret, int selStart, int selLength);
/// The check box of a cell: side = the font's character height, at most the cell height - 2, centred.
QRect CellCheckBoxRect(const QRect& cell, int fontHeight);
/// The indicator column's triangle for the current row.
QPolygon IndicatorTriangle(const QRect& cell);
/// "Wahr" true, "Falsch" false (without regard to case), blank false; raises std::invalid_argument
/// "<text> is not a valid bool-value" otherwise.
bool TextToBool(const QString& text);
/// A number in a display format pattern ("0.00", "#,##0.0"): its decimals and thousands groups.
QString FormatFloatPattern(const QString& pattern, double value);

class TStringGridEx : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGridEx(QWidget* parent = nullptr);

    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int n);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int n);
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    QFont TitleFont;
    QFont FixedFont;
    /// The height of the rows; row 0 keeps TitleHeight while there are fixed rows.
    void SetDefaultRowHeight(int height);
    int TitleHeight() const { return FTitleHeight; }
    void SetTitleHeight(int height);
    int TitleLinesCount() const { return FTitleLinesCount; }
    void SetTitleLinesCount(int n);
    bool TitleVertical = false;
    TAlignment TitleAlignment = taLeftJustify;
    bool AlwaysShowSelection = true;
    bool AdvancedMouseMove = false;
    bool WithIndicatorColumn() const { return FWithIndicator; }
    void SetWithIndicatorColumn(bool on);
    /// Editing is allowed at all (the grid's editing option).
    bool Editing = true;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    TColor FixedColor = clBtnFace;
    TColor TitleFontColor = clWindowText;

    std::function<void(int, int, TEditStyle&)> OnGetEditStyle;
    std::function<void(int, int)> OnEditButtonClick;
    std::function<void(int, int, QStringList&)> OnGetPickList;
    std::function<void(int, int, TCellType&)> OnGetCellType;
    std::function<void(int, int, bool&)> OnCanEdit;
    std::function<void(int, int)> OnChange;
    std::function<void(int, int, QString&)> OnGetDisplayFormat;

    QString GetCellText(int dataCol, int dataRow) const;
    bool GetCellBool(int dataCol, int dataRow) const;
    void SetCellBool(int dataCol, int dataRow, bool value);
    /// Grid coordinates; nothing while a check box is active or for a value-text cell unless forced.
    void SetCellValue(int col, int row, bool forced, const QString& value);
    TCellType CellType(int col, int row) const;
    TEditStyle EditStyle(int col, int row) const;
    bool CanEdit(int col, int row) const;
    bool CheckBoxActive() const { return FCheckBoxActive; }
    int HotCol() const { return FHotCol; }
    int HotRow() const { return FHotRow; }
    /// The text the editor starts with: a value-text cell's value part.
    QString EditText(int col, int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class TStringGridDelegate;
    void Toggle(int col, int row);
    void UpdateFixedFlags();
    int FFixedRows = 1;
    int FFixedCols = 1;
    int FTitleHeight = 0;
    int FTitleLinesCount = 1;
    bool FWithIndicator = false;
    bool FCheckBoxActive = false;
    QPoint FMouseDown;
    int FHotCol = -1;
    int FHotRow = -1;
};

} // namespace controls
