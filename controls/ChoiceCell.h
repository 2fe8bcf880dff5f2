#pragma once

// A list as a grid cell's editor. The list opens on arrival, by F4 or by Tab and shows the cell's
// value, or nothing; when it closes it hands in only what the user chose or typed in it, so that
// passing a cell (or the new-entry row) by the keyboard writes nothing and makes no row.

#include <QStyledItemDelegate>

#include <functional>

class QComboBox;

namespace controls {

/// Notes on List whether its entry or text changed since it opened, other than by ShowInList.
void TrackUserChoice(QComboBox* list);

/// Runs Show, which sets the list's entry to the cell's value; no choice of the user.
void ShowInList(QComboBox* list, const std::function<void()>& show);

/// Whether the user chose or typed something in Editor since it opened (a list that TrackUserChoice
/// watches); false for any other widget.
bool UserChose(const QWidget* editor);

/// The delegate of a cell whose editor is a list: it fills the list, shows the cell's value and
/// writes the entry back only when the user chose or typed one.
class TListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    void setEditorData(QWidget* editor, const QModelIndex& index) const final;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const final;

protected:
    /// Fills a new list for Index (entries, editable or not).
    virtual void FillList(QComboBox* list, const QModelIndex& index) const = 0;
    /// Sets the list's entry to the cell's value; by default as the list's text.
    virtual void ShowValue(QComboBox* list, const QModelIndex& index) const;
    /// Writes the chosen entry; by default its text into the cell.
    virtual void WriteChoice(QComboBox* list, QAbstractItemModel* model, const QModelIndex& index) const;
};

} // namespace controls
