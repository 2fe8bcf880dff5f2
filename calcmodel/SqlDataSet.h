#pragma once

#include "ADOHelper.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace calc {

// A cursor over the rows of one table that match a filter: a current row, browse and edit states,
// positioning, and events after scrolling and after posting. Rows are read when the set is opened
// or re-read; a post writes the changed columns of the current row by its key at once.
// The filter and the order are typed values checked against the schema, never statement text.
class TSqlDataSet
{
public:
    enum TState { dsInactive, dsBrowse, dsEdit };

    TSqlDataSet(QString table, QString keyColumn);

    void SetConnection(const QSqlDatabase& db);
    // Looked up by name on each use, so that a closed project's connection is never kept alive.
    QSqlDatabase Connection() const;
    // Rows whose columns equal the values (all of them), in the order of one column; closes the set.
    void SetFilter(environment::TRowFilterGroup filter, QString orderColumn);

    // Raises environment::EDatabaseError when the statement fails; the set then stays closed.
    void Open();
    void Close();
    bool Active() const { return FState != dsInactive; }
    // Reads the rows again and stands on the first.
    void Requery();

    int RecordCount() const { return static_cast<int>(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    // 0-based position of the current row; -1 without rows.
    int RecNo() const { return FRows.empty() ? -1 : FIndex; }

    void First();
    void Next();
    void Prior();
    void Last();
    // Moving posts a pending edit first.
    // Stands on the first row whose column equals the value; false (position unchanged) when none does.
    bool Locate(const QString& column, const QVariant& value);

    TState State() const { return FState; }
    // Puts the current row into edit state; raises when the set is closed or has no row.
    void Edit();
    // Writes the changed columns of the row in edit state (raises on failure and stays in edit state);
    // does nothing in browse state.
    void Post();
    void Cancel();

    QVariant Value(const QString& column) const;
    // Only in edit state; raises for an unknown column.
    void SetValue(const QString& column, const QVariant& value);

    std::function<void(TSqlDataSet&)> AfterScroll;
    std::function<void(TSqlDataSet&)> AfterPost;

private:
    void Scrolled();
    int ColumnIndex(const QString& column) const;

    QString FTable;
    QString FKeyColumn;
    QString FConnectionName;
    environment::TRowFilterGroup FFilter;
    QString FOrderColumn;
    std::vector<QSqlRecord> FRows;
    QSqlRecord FEditBuffer;
    int FIndex = 0;
    bool FBof = true;
    bool FEof = true;
    TState FState = dsInactive;
};

} // namespace calc
