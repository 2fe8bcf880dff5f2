#pragma once

// A list as a grid cell's editor. The list opens on arrival, by F4 or by Tab and shows the cell's
// value, or nothing; when it closes it hands in only what the user chose or typed in it, so that
// passing a cell (or the new-entry row) by the keyboard writes nothing and makes no row.

#include <QStyledItemDelegate>

class QComboBox;

namespace controls {

/// Notes on List whether the user chose an entry (by the mouse, the arrow keys or a typed letter) or
/// typed into its text; setting its entry from the program counts as neither.
void TrackUserChoice(QComboBox* list);

/// Whether the user chose or typed something in Editor since it opened (a list that TrackUserChoice
/// watches); false for any other widget.
bool UserChose(const QWidget* editor);

/// The delegate of a cell whose editor is a list: it fills the list, shows the cell's value and
/// writes the entry back only when the user chose or typed one.
class TListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;

protected:
    /// Fills a new list for Index (entries, editable or not).
    virtual void FillList(QComboBox* list, const QModelIndex& index) const = 0;
    /// Writes the chosen entry; by default its text into the cell.
    virtual void WriteChoice(QComboBox* list, QAbstractItemModel* model, const QModelIndex& index) const;
};

} // namespace controls
