#pragma once

#include "ADOHelper.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace calc {

// A cursor over the rows of one table that match a filter: a current row, browse, edit and insert
// states, positioning, deleting, calculated fields, per-field text rules and display formats, and
// events before and after posting and after scrolling. Rows are read when the set is opened or
// re-read; a post writes the changed columns of the current row by its key at once.
// The filter and the order are typed values checked against the schema, never statement text.
class TSqlDataSet
{
public:
    enum TState { dsInactive, dsBrowse, dsEdit, dsInsert };
    // What a listener (a grid) hears: the rows were replaced, one row's values changed, or the
    // current row moved. While controls are disabled nothing is heard; enabling them again
    // announces one reset when anything changed.
    enum TChange { chReset, chRowChanged, chCurrentChanged };
    using TListener = std::function<void(TChange change, int row)>;
    // Converts a typed text and stores it (usually through a setter of the row's object).
    using TSetText = std::function<void(TSqlDataSet&, const QString&)>;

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
    // Stands on the row (0-based); false when there is no such row.
    bool SetRecNo(int row);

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
    // A new row at the end in insert state, its columns empty (the table's defaults apply to what
    // stays empty); posting stores it and makes it the current row.
    void Append();
    // Writes the row in edit or insert state (raises on failure and stays in that state); does
    // nothing in browse state. BeforePost may raise to refuse the post.
    void Post();
    void Cancel();
    // Deletes the current row from the table (a row in insert state is only dropped); the next
    // row becomes current, or the last one when it was the last. Raises on failure.
    void Delete();

    // A column of the current row, or a calculated field. Raises for an unknown name.
    QVariant Value(const QString& column) const;
    // Only in edit or insert state; raises for an unknown column.
    void SetValue(const QString& column, const QVariant& value);
    // A column of any row (0-based) without moving; the current row in edit state gives its
    // pending values. Null for a row outside the set.
    QVariant RowValue(int row, const QString& column) const;

    // Calculated fields: declared once, filled by OnCalcFields (with SetCalcValue) whenever a row is
    // read, re-read or posted. While it runs, Value reads the row being calculated.
    void AddCalcField(const QString& name);
    bool IsCalcField(const QString& name) const;
    void SetCalcValue(const QString& name, const QVariant& value);
    // The table's columns (once the set was opened) followed by the calculated fields.
    QStringList FieldNames() const;

    // Typed text for a field: its rule when one is set; otherwise the text is stored as it stands
    // (raises for a read-only or calculated field without a rule).
    void SetTextRule(const QString& field, TSetText rule);
    void SetText(const QString& field, const QString& text);
    void SetReadOnly(const QString& field, bool readOnly = true);
    // False for read-only fields and for calculated fields without a text rule.
    bool CanEdit(const QString& field) const;
    // Display format of a numeric field: up to three sections (positive;negative;zero), an empty
    // section taking the positive one's; "0" a digit always shown, "#" a digit shown when needed.
    void SetDisplayFormat(const QString& field, const QString& format);
    // The value as the user sees it (formatted in the user's locale); empty for null.
    QString DisplayText(int row, const QString& field) const;

    // Listeners, as grids showing the set register them; the id removes one again.
    int AddListener(TListener listener);
    void RemoveListener(int id);
    // Stops telling listeners until the matching EnableControls (nested calls count).
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FControlsDisabled > 0; }

    std::function<void(TSqlDataSet&)> AfterScroll;
    std::function<void(TSqlDataSet&)> BeforePost;
    std::function<void(TSqlDataSet&)> AfterPost;
    std::function<void(TSqlDataSet&)> OnCalcFields;

private:
    void Scrolled();
    void Notify(TChange change, int row);
    int ColumnIndex(const QSqlRecord& row, const QString& column) const;
    const QSqlRecord& CurrentRecord() const;
    int CurrentRowIndex() const;
    void CalcRow(int row);
    void PostInsert();
    void PostEdit();
    QSqlRecord ReadRowByKey(const QVariant& key) const;

    QString FTable;
    QString FKeyColumn;
    QString FConnectionName;
    environment::TRowFilterGroup FFilter;
    QString FOrderColumn;
    std::vector<QSqlRecord> FRows;
    std::vector<std::vector<QVariant>> FCalcValues;
    QStringList FCalcNames;
    QSqlRecord FEditBuffer;
    int FCalcRow = -1;
    int FIndex = 0;
    bool FBof = true;
    bool FEof = true;
    TState FState = dsInactive;
    std::map<QString, TSetText> FTextRules;
    std::map<QString, QString> FDisplayFormats;
    QStringList FReadOnly;
    std::map<int, TListener> FListeners;
    int FNextListener = 1;
    int FControlsDisabled = 0;
    bool FChangedWhileDisabled = false;
};

// A float in a display format (see TSqlDataSet::SetDisplayFormat), in the given locale.
QString FormatDisplayFloat(const QString& format, double value, const QLocale& locale);

} // namespace calc
