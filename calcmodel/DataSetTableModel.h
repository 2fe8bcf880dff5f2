#pragma once

#include "SqlDataSet.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace calc {

// The rows of a dataset as a table for a grid: one column per chosen field, the display text in
// the field's format, the raw value for editing, and edits routed through the field's text rule
// and posted at once. It follows the dataset's changes and tells the grid which row is current.
// The dataset must outlive the model.
class TDataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The value of a cell as stored (numbers as numbers), for sorting and editors.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    TDataSetTableModel(TSqlDataSet& dataSet, QStringList fields, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;

    const QStringList& Fields() const { return FFields; }
    int FieldColumn(const QString& field) const { return static_cast<int>(FFields.indexOf(field)); }
    // Moves the dataset to the row (the grid's current row changed).
    bool SetCurrentRow(int row);
    // The text of the last refused edit (a conversion or storage error); empty after a good one.
    const QString& LastError() const { return FLastError; }

signals:
    void CurrentRowChanged(int row);

private:
    void DataSetChanged(TSqlDataSet::TChange change, int row);

    TSqlDataSet& FDataSet;
    QStringList FFields;
    QStringList FHeaders;
    int FListener = 0;
    int FRows = 0;
    QString FLastError;
};

} // namespace calc
