#pragma once

// The data-aware grid: markup titles of one to three lines, Boolean columns as check boxes or
// radio circles, switches against inserting and deleting rows by keyboard, an edit permission
// asked before a cell is edited, title hints, a flat look of the fixed cells, row or cell
// selection by where the user clicks, and drag start from data rows. Tab moves between the cells;
// Ctrl+Tab and Ctrl+Shift+Tab leave the grid. A refused cell text is told in a message box. It
// works on a dataset through IDataSetAdapter.

#include "CaptionMarkup.h"
#include "DataLink.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include <functional>

namespace controls {

enum TBoolStyle { bText, bCheckBox, bRadioBtn };

struct TGridColumn {
    QString FieldName;
    QString Title;
    TAlignment TitleAlignment = taLeftJustify;
    bool ReadOnly = false;
    bool EllipsisButton = false;
    /// A Boolean field's display values «yes-text;no-text»; empty: "Wahr"/"Falsch".
    QString DisplayValues;
    int Width = 64;
};

/// A column showing Field under Title.
inline TGridColumn GridColumn(const QString& field, const QString& title)
{
    TGridColumn c;
    c.FieldName = field;
    c.Title = title;
    return c;
}

/// What the key rules need to know of the grid and its dataset.
struct TGridKeyState {
    bool Active = true;
    bool Empty = false;
    bool AllowInsert = true;
    bool AllowDelete = true;
    bool Armed = false;
    bool AtLastRecord = false;
    /// A later column of the row is a tab stop that the edit permission allows.
    bool LaterTabStop = false;
};

/// Whether the grid takes the key.
bool GridAcceptsKey(int key, Qt::KeyboardModifiers modifiers, const TGridKeyState& state);
/// The text a Boolean cell writes for Value.
QString BoolFieldText(bool value, const QString& displayValues);
/// The box of a Boolean cell (the same centred box as the string grid's check boxes).
QRect BoolBoxRect(const QRect& cell, int fontHeight);

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FSource; }
    IDataSetAdapter* DataSet() const { return FSource ? FSource->DataSet() : nullptr; }
    void SetColumns(const QList<TGridColumn>& columns);
    const QList<TGridColumn>& Columns() const { return FColumns; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool IsBoolColumn(int column) const;
    /// Writes a field's edit text in Row and posts it at once.
    bool WriteText(int row, int column, const QString& text);
    void Reload();
    /// Reloads when the dataset's row count differs from the shown one; true when it did.
    bool SyncRowCount();

    /// Why the last write of a cell was refused; empty after a write that succeeded.
    const QString& LastRefusal() const { return FLastRefusal; }

signals:
    /// The dataset moved to Row.
    void CurrentRowChanged(int row);
    /// The dataset refused the text written into a cell, for Message.
    void WriteRefused(int row, int column, const QString& message);

private:
    void Listen(IDataSetAdapter* dataSet);
    int ShownRowCount() const;
    QPointer<TDataSource> FSource;
    QList<TGridColumn> FColumns;
    // Cells are read by row without moving the dataset: painting must not raise its after-scroll
    // event. The count is kept so that the view hears of every change of it.
    int FRowCount = 0;
    IDataSetAdapter* FListened = nullptr;
    int FListener = 0;
    QString FLastRefusal;
};

class TDBGridQD : public QTableView {
    Q_OBJECT
public:
    explicit TDBGridQD(QWidget* parent = nullptr);

    TDataSetModel* Model() const { return FModel; }
    void SetDataSource(TDataSource* source);
    void SetColumns(const QList<TGridColumn>& columns);

    int TitleHeight() const { return FTitleHeight; }
    void SetTitleHeight(int height);
    int TitleLinesCount() const { return FTitleLinesCount; }
    void SetTitleLinesCount(int n);
    bool AllowDelete = true;
    bool AllowInsert = true;
    TBoolStyle BoolStyle() const { return FBoolStyle; }
    void SetBoolStyle(TBoolStyle style);
    bool FixedFlat = false;
    bool HideEditorOnExit = false;
    bool AutoSelectMode() const { return FAutoSelectMode; }
    void SetAutoSelectMode(bool on);
    bool DisableColMoving() const { return FDisableColMoving; }
    void SetDisableColMoving(bool on);
    int IndicatorColWidth() const;
    TColor Color = clWindow;
    TColor FontColor = clWindowText;
    TColor FixedColor = clBtnFace;
    TColor TitleFontColor = clWindowText;
    void ApplyColors();

    std::function<void(int, const TGridColumn&, bool&)> OnCanEdit;
    /// Whether the cell of Row and Column takes input (typed or chosen), for any row; without it
    /// OnCanEdit, which answers for the current row, decides.
    std::function<bool(int row, int column)> OnCanEditCell;
    std::function<void(int, const TGridColumn&, QString&)> OnGetTitleHint;
    std::function<void(int, const TGridColumn&)> OnEditButtonClick;
    /// Why the current row's cell in a column with a button offers no choice here (its button is
    /// off for the row): a whole sentence, told below the grid when F4, Alt+Down or Enter asks for it.
    std::function<QString(int column)> OnNoChoiceHere;

    bool IsBoolColumn(int dataCol) const;
    int GetCurrentDataColumn() const { return currentIndex().column(); }
    void SetCurrentDataColumn(int index);
    int GetCurrentRow() const { return currentIndex().row(); }
    QRect GetCurrentCellRect() const { return visualRect(currentIndex()); }
    bool Armed() const { return FArmed; }
    bool AtLastRecord() const;
    /// Toggles the current Boolean cell (from the mouse only inside its box).
    void ToggleBoolCell(bool fromMouse);
    TGridKeyState KeyState() const;
    /// The width a text column needs to show its title, the value of every row and each of AlsoFits
    /// (values a row may come to show) uncut; a value keeps CellExtra pixels beside it (a button
    /// drawn in the cell), the title does not.
    int ContentWidth(int column, const QStringList& alsoFits = {}, int cellExtra = 0) const;

signals:
    void ColResized();
    void HorizontalScrolled();
    void DragStarted(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // A commit that reloads the rows (a post the dataset answers with a reset) releases the open
    // editor with the reset; the delegate's commit and close that follow for it are not this view's.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool OpenEditor(const QModelIndex& index, EditTrigger trigger, QEvent* event);
    bool CellTakesInput(int row, int column) const;
    void TabToInputCell(bool forward);
    bool OwnsEditor(QWidget* editor) const;
    bool CanEditColumn(int column) const;
    bool RunDataSetAction(const std::function<bool()>& action);
    TDataSetModel* FModel;
    int FTitleHeight = 18;
    int FTitleLinesCount = 1;
    TBoolStyle FBoolStyle = bText;
    bool FAutoSelectMode = false;
    bool FDisableColMoving = false;
    bool FArmed = false;
    QPoint FMouseDown;
    bool FDragging = false;
    // Set while a key or the mouse of the user moves the current cell: only then does a cell
    // that became current open its editor.
    bool FUserMove = false;
    // Set while an arrow or paging key moves the current cell: the user is passing over the cells,
    // and an editor opened on the way would take the next keys.
    bool FKeyNavigation = false;
    // The refusal of a cell's text waiting to be shown (the latest, when several come at once).
    QString FPendingRefusal;
    QPoint FKeptCell{-1, -1}; // the current cell across a reload of the rows, while the user works in the grid
    int FKeptRows = 0;
    QPointer<QWidget> FEditorLostToReload; // a cell editor a reload closed while the user typed in it
};

} // namespace controls
