/*
 * Presents a TSqlDataSet to Qt views as a flat table with one column per field name. Reads go
 * straight to the dataset by row and field; only the row count is kept here, refreshed when the
 * dataset reports a reset. Edits take the other way: setData makes the row current, sets the text
 * and posts it. Changes come back through the listener registered in the constructor, which turns
 * them into model signals.
 */
#include "DataSetTableModel.h"

#include <exception>

namespace calc {

TDataSetTableModel::TDataSetTableModel(TSqlDataSet& dataSet, QStringList fields, QObject* parent)
    : QAbstractTableModel(parent), FDataSet(dataSet), FFields(std::move(fields)), FHeaders(FFields),
      FRows(dataSet.RecordCount())
{
    // The listener captures this, so the destructor has to remove it before the dataset can call a
    // destroyed model.
    FListener = FDataSet.AddListener([this](TSqlDataSet::TChange change, int row) { DataSetChanged(change, row); });
}

TDataSetTableModel::~TDataSetTableModel()
{
    FDataSet.RemoveListener(FListener);
}

void TDataSetTableModel::DataSetChanged(TSqlDataSet::TChange change, int row)
{
    switch (change) {
    case TSqlDataSet::chReset:
        beginResetModel();
        // The count changes between begin and end of the reset, so views never see a new count
        // with old indexes.
        FRows = FDataSet.RecordCount();
        endResetModel();
        break;
    case TSqlDataSet::chRowChanged:
        if (row >= 0 && row < FRows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        break;
    case TSqlDataSet::chCurrentChanged:
        emit CurrentRowChanged(row);
        break;
    }
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : FRows;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FFields.size());
}

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FRows || index.column() >= FFields.size())
        return {};
    const QString& field = FFields.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return FDataSet.DisplayText(index.row(), field);
    case Qt::EditRole:
    case RawValueRole:
        return FDataSet.RowValue(index.row(), field);
    default:
        return {};
    }
}

bool TDataSetTableModel::SetCurrentRow(int row)
{
    // A row that is already current is not set again; false means that the dataset refused the
    // move.
    return row == FDataSet.RecNo() || FDataSet.SetRecNo(row);
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= FRows || !(flags(index) & Qt::ItemIsEditable))
        return false;
    FLastError.clear();
    try {
        // SetText takes no row and works on the current one, so the move must come first. A
        // refused move returns false with LastError left empty.
        if (!SetCurrentRow(index.row()))
            return false;
        FDataSet.SetText(FFields.at(index.column()), value.toString());
        FDataSet.Post();
    } catch (const std::exception& e) {
        // The typed text is dropped; the row shows what is stored.
        FLastError = QString::fromUtf8(e.what());
        FDataSet.Cancel();
        return false;
    }
    return true;
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Editability is asked by field alone, so it is the same for all rows of a column at a given
    // moment; setData relies on this answer too.
    if (FDataSet.CanEdit(FFields.at(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1: section 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < FHeaders.size() ? QVariant(FHeaders.at(section)) : QVariant();
}

bool TDataSetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= FHeaders.size())
        return false;
    // Only the caption changes; FFields keeps the names by which data and setData reach the
    // dataset.
    FHeaders[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace calc

#include "moc_DataSetTableModel.cpp"
