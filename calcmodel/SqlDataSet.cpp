/*
 * Loads the rows of one table query into memory, moves a cursor over them and writes changed rows
 * back one at a time by key. The connection has to be set before Open, which reads the whole
 * result. Edit and Append then work on a buffer that SetValue changes, Post turns it into an
 * update or an insert, and the cursor moves post a pending buffer first. Calculated values sit
 * beside the rows under the same index and are filled by a callback, row by row. Changes reach the
 * views through Notify, and the last functions turn values into display text.
 */
#include "SqlDataSet.h"

#include "CalcSql.h"
#include "WriteTransaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QLocale>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace calc {

using environment::CheckedColumn;
using environment::CheckedTable;
using environment::EDatabaseError;

TSqlDataSet::TSqlDataSet(QString table, QString keyColumn) : FTable(std::move(table)), FKeyColumn(std::move(keyColumn))
{
}

void TSqlDataSet::SetConnection(const QSqlDatabase& db)
{
    // Rows read over the earlier connection must not be written back over the new one. Since the
    // name alone is kept, Connection looks the database up again at each use.
    Close();
    FConnectionName = db.connectionName();
}

QSqlDatabase TSqlDataSet::Connection() const
{
    // An unset or removed name gives an invalid database object. The false keeps the lookup from
    // opening a closed connection as a side effect.
    return FConnectionName.isEmpty() || !QSqlDatabase::contains(FConnectionName)
               ? QSqlDatabase()
               : QSqlDatabase::database(FConnectionName, false);
}

void TSqlDataSet::SetFilter(environment::TRowFilterGroup filter, QString orderColumn)
{
    // Rows read under the old filter would no longer fit it, so the set stays closed until the
    // next Open.
    Close();
    FFilter = std::move(filter);
    FOrderColumn = std::move(orderColumn);
}

void TSqlDataSet::Open()
{
    // A pending edit is dropped here, not posted; Requery is the way to reload and keep it.
    Close();
    const QSqlDatabase db = Connection();
    QString sql = QStringLiteral("select * from ") + CheckedTable(db, FTable);
    // Two conditions on a and b become " where a = :f0 and b = :f1". Names cannot be bound as
    // parameters, so they go through CheckedColumn, while the values are bound below under the
    // same numbers.
    for (size_t i = 0; i < FFilter.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and ")) + CheckedColumn(db, FTable, FFilter[i].first) +
               QStringLiteral(" = :f%1").arg(i);
    if (!FOrderColumn.isEmpty())
        sql += QStringLiteral(" order by ") + CheckedColumn(db, FTable, FOrderColumn);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    for (size_t i = 0; i < FFilter.size(); ++i)
        q.bindValue(QStringLiteral(":f%1").arg(i), FFilter[i].second);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text(), sql);
    // The state is still inactive up to here, so an error thrown above leaves the set closed and
    // empty.
    while (q.next())
        FRows.push_back(q.record());
    // One entry per row, each as wide as the list of calculated names. CalcRow and Value index
    // into it without a further check, so the two lists have to grow and shrink together.
    FCalcValues.assign(FRows.size(), std::vector<QVariant>(static_cast<size_t>(FCalcNames.size())));
    // The state has to change before the calculation, because Value returns nothing on a closed
    // set and the callback could not read its row.
    FState = dsBrowse;
    for (int i = 0; i < RecordCount(); ++i)
        CalcRow(i);
    // Listeners hear of the new rows first, then of the cursor that First puts on them.
    Notify(chReset, -1);
    First();
}

void TSqlDataSet::Close()
{
    // Taken before the state changes, so closing a set that is already closed tells the listeners
    // nothing. The filter, the calculated names and the listeners outlive the close.
    const bool wasActive = Active();
    FRows.clear();
    FCalcValues.clear();
    FEditBuffer = QSqlRecord();
    FIndex = 0;
    FBof = FEof = true;
    FState = dsInactive;
    if (wasActive)
        Notify(chReset, -1);
}

void TSqlDataSet::Requery()
{
    if (!Active())
        return;
    // Posting first puts a pending edit into the table, so the new read contains it. If the post
    // throws, the old rows stay loaded. Afterwards the cursor is on the first row.
    Post();
    Open();
}

void TSqlDataSet::Scrolled()
{
    // DisableControls holds back the listeners but not AfterScroll, which runs on each call.
    Notify(chCurrentChanged, RecNo());
    if (AfterScroll)
        AfterScroll(*this);
}

void TSqlDataSet::Notify(TChange change, int row)
{
    // While disabled, changes are not queued: one flag records that something other than the
    // cursor changed, and EnableControls sends a single reset for all of it.
    if (FControlsDisabled > 0) {
        FChangedWhileDisabled = FChangedWhileDisabled || change != chCurrentChanged;
        return;
    }
    // A listener may remove itself while it is told.
    const std::map<int, TListener> listeners = FListeners;
    // Because the copy is walked, a listener removed by another one during this round is still
    // called, and one added now waits for the next change.
    for (const auto& [id, listener] : listeners)
        listener(change, row);
}

int TSqlDataSet::AddListener(TListener listener)
{
    // Ids count upwards and are not handed out again, so an outdated id cannot remove a later
    // listener.
    FListeners[FNextListener] = std::move(listener);
    return FNextListener++;
}

void TSqlDataSet::RemoveListener(int id)
{
    FListeners.erase(id);
}

void TSqlDataSet::DisableControls()
{
    ++FControlsDisabled;
}

void TSqlDataSet::EnableControls()
{
    // Calls nest: after two DisableControls the first EnableControls brings the counter to 1 and
    // returns, the second notifies. With the counter at 0 the first test stops the decrement, so
    // it cannot become negative.
    if (FControlsDisabled == 0 || --FControlsDisabled > 0)
        return;
    if (FChangedWhileDisabled) {
        // Cleared before the call, so that changes a listener makes under its own DisableControls
        // are recorded afresh.
        FChangedWhileDisabled = false;
        Notify(chReset, -1);
    }
    Notify(chCurrentChanged, RecNo());
}

void TSqlDataSet::First()
{
    if (!Active())
        return;
    Post();
    FIndex = 0;
    FBof = true;
    FEof = FRows.empty();
    Scrolled();
}

void TSqlDataSet::Last()
{
    if (!Active())
        return;
    // Posting an insert adds a row, so it must come before RecordCount is asked for the last
    // index.
    Post();
    FIndex = FRows.empty() ? 0 : RecordCount() - 1;
    FBof = FRows.empty();
    FEof = true;
    Scrolled();
}

void TSqlDataSet::Next()
{
    if (!Active())
        return;
    Post();
    // FEof is set by the attempt to step past the last row, not by reaching it. With three rows,
    // two calls reach index 2 and the third stays there and sets FEof, so a loop that runs until
    // then still visits the last row. That third call does not scroll.
    if (FIndex + 1 < RecordCount()) {
        ++FIndex;
        FBof = false;
        Scrolled();
    } else {
        FEof = true;
    }
}

void TSqlDataSet::Prior()
{
    if (!Active())
        return;
    Post();
    if (FIndex > 0) {
        --FIndex;
        FEof = false;
        Scrolled();
    } else {
        FBof = true;
    }
}

bool TSqlDataSet::SetRecNo(int row)
{
    if (!Active() || row < 0 || row >= RecordCount())
        return false;
    // The range check above still holds after this, since posting an insert appends at the end and
    // shifts no index.
    Post();
    FIndex = row;
    FBof = FEof = false;
    Scrolled();
    return true;
}

bool TSqlDataSet::Locate(const QString& column, const QVariant& value)
{
    if (!Active())
        return false;
    // The search runs over the stored rows from the top and stops at the first match. Values still
    // in the edit buffer and calculated fields are not found, and an unknown column gives false
    // instead of an error.
    for (int i = 0; i < RecordCount(); ++i) {
        const QSqlRecord& row = FRows[static_cast<size_t>(i)];
        const int c = row.indexOf(column);
        if (c >= 0 && row.value(c) == value)
            return SetRecNo(i);
    }
    return false;
}

int TSqlDataSet::ColumnIndex(const QSqlRecord& row, const QString& column) const
{
    const int c = row.indexOf(column);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("unknown column %1 of %2").arg(column, FTable));
    return c;
}

int TSqlDataSet::CurrentRowIndex() const
{
    // During a calculation the row being filled counts as current, wherever the cursor is. A new
    // row has no place in the lists before it is posted, hence -1.
    if (FCalcRow >= 0)
        return FCalcRow;
    return FState == dsInsert || FRows.empty() ? -1 : FIndex;
}

const QSqlRecord& TSqlDataSet::CurrentRecord() const
{
    // This test has to come first: Open calculates all rows while the cursor stands at 0, and the
    // callback must read its own row. The last return needs at least one row, which Value checks
    // beforehand.
    if (FCalcRow >= 0)
        return FRows[static_cast<size_t>(FCalcRow)];
    if (FState == dsEdit || FState == dsInsert)
        return FEditBuffer;
    return FRows[static_cast<size_t>(FIndex)];
}

QVariant TSqlDataSet::Value(const QString& column) const
{
    if (!Active())
        return {};
    // A calculated name hides a table column of the same name.
    if (const qsizetype calc = FCalcNames.indexOf(column); calc >= 0) {
        const int row = CurrentRowIndex();
        return row < 0 ? QVariant() : FCalcValues[static_cast<size_t>(row)][static_cast<size_t>(calc)];
    }
    if (FRows.empty() && FState != dsInsert)
        return {};
    const QSqlRecord& record = CurrentRecord();
    // An unknown column throws here, whereas RowValue returns an empty value for it.
    return record.value(ColumnIndex(record, column));
}

QVariant TSqlDataSet::RowValue(int row, const QString& column) const
{
    if (!Active() || row < 0 || row >= RecordCount())
        return {};
    if (const qsizetype calc = FCalcNames.indexOf(column); calc >= 0)
        return FCalcValues[static_cast<size_t>(row)][static_cast<size_t>(calc)];
    // The row under edit shows its unposted values. A row being inserted has no index yet, so it
    // cannot be read this way.
    const QSqlRecord& record = FState == dsEdit && row == FIndex ? FEditBuffer : FRows[static_cast<size_t>(row)];
    const int c = record.indexOf(column);
    return c < 0 ? QVariant() : record.value(c);
}

void TSqlDataSet::Edit()
{
    // A second Edit keeps the buffer, otherwise it would overwrite the values set so far.
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (!Active() || FRows.empty())
        throw EDatabaseError(QStringLiteral("%1: no current row to edit").arg(FTable));
    FEditBuffer = FRows[static_cast<size_t>(FIndex)];
    FState = dsEdit;
}

void TSqlDataSet::Append()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: the set is closed").arg(FTable));
    Post();
    QSqlRecord record = Connection().record(FTable);
    if (record.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the table has no columns").arg(FTable));
    // PostInsert leaves null columns out of the statement, so a column nobody sets receives the
    // table's default.
    for (int c = 0; c < record.count(); ++c)
        record.setNull(c);
    FEditBuffer = record;
    // FIndex is left alone until the post, so Cancel returns to the row that was current before.
    FState = dsInsert;
}

void TSqlDataSet::SetValue(const QString& column, const QVariant& value)
{
    if (FState != dsEdit && FState != dsInsert)
        throw EDatabaseError(QStringLiteral("%1: the row is not in edit state").arg(FTable));
    FEditBuffer.setValue(ColumnIndex(FEditBuffer, column), value);
}

QSqlRecord TSqlDataSet::ReadRowByKey(const QVariant& key) const
{
    const QSqlDatabase db = Connection();
    const QString sql = QStringLiteral("select * from ") + CheckedTable(db, FTable) + QStringLiteral(" where ") +
                        CheckedColumn(db, FTable, FKeyColumn) + QStringLiteral(" = :key");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    q.bindValue(QStringLiteral(":key"), key);
    // A key without a row is treated as an error too, as the callers need a record.
    if (!q.exec() || !q.next())
        throw EDatabaseError(q.lastError().text(), sql);
    return q.record();
}

void TSqlDataSet::PostInsert()
{
    const QSqlDatabase db = Connection();
    QString columns;
    QString params;
    std::vector<QVariant> values;
    for (int c = 0; c < FEditBuffer.count(); ++c) {
        if (FEditBuffer.isNull(c))
            continue;
        if (!columns.isEmpty()) {
            columns += QStringLiteral(", ");
            params += QStringLiteral(", ");
        }
        columns += CheckedColumn(db, FTable, FEditBuffer.fieldName(c));
        // Numbered by the values collected, not by the column: with id null, name and area set,
        // the result is "(name, area) values (:v0, :v1)", matching the bind loop below.
        params += QStringLiteral(":v%1").arg(values.size());
        values.push_back(FEditBuffer.value(c));
    }
    // If no column is set, an empty column list would not be valid SQL, so the statement asks for
    // default values.
    const QString sql = QStringLiteral("insert into ") + CheckedTable(db, FTable) +
                        (columns.isEmpty() ? QStringLiteral(" default values")
                                           : QStringLiteral(" (") + columns + QStringLiteral(") values (") + params +
                                                 QStringLiteral(")"));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    for (size_t i = 0; i < values.size(); ++i)
        q.bindValue(QStringLiteral(":v%1").arg(i), values[i]);
    environment::ExecWrite(q, db); // joins the connection's multi-row write when one is open
    // A key set by the caller is used as it is; otherwise the database supplies the one it
    // generated.
    const QVariant key = FEditBuffer.isNull(FKeyColumn) ? q.lastInsertId() : FEditBuffer.value(FKeyColumn);
    // The stored row, with the key and the defaults the table gave it.
    FRows.push_back(ReadRowByKey(key));
    FCalcValues.emplace_back(static_cast<size_t>(FCalcNames.size()));
    // The new row stands at the end, whatever the filter and order column say, until the set is
    // read again.
    FIndex = RecordCount() - 1;
    FBof = FEof = false;
}

void TSqlDataSet::PostEdit()
{
    const QSqlDatabase db = Connection();
    const QSqlRecord& stored = FRows[static_cast<size_t>(FIndex)];
    QString assignments;
    std::vector<QVariant> values;
    for (int c = 0; c < FEditBuffer.count(); ++c) {
        // The null flags are compared as well, so a change between null and an equal-looking empty
        // value is still written.
        if (FEditBuffer.value(c) == stored.value(c) && FEditBuffer.isNull(c) == stored.isNull(c))
            continue;
        if (!assignments.isEmpty())
            assignments += QStringLiteral(", ");
        assignments += CheckedColumn(db, FTable, FEditBuffer.fieldName(c)) + QStringLiteral(" = :v%1").arg(values.size());
        values.push_back(FEditBuffer.value(c));
    }
    // An edit that changed nothing sends no statement, though Post still recalculates and
    // notifies.
    if (!assignments.isEmpty()) {
        const QString sql = QStringLiteral("update ") + CheckedTable(db, FTable) + QStringLiteral(" set ") + assignments +
                            QStringLiteral(" where ") + CheckedColumn(db, FTable, FKeyColumn) + QStringLiteral(" = :key");
        QSqlQuery q(db);
        if (!q.prepare(sql))
            throw EDatabaseError(q.lastError().text(), sql);
        for (size_t i = 0; i < values.size(); ++i)
            q.bindValue(QStringLiteral(":v%1").arg(i), values[i]);
        // The key comes from the stored row, so the right row is found even if the edit changes
        // the key column itself.
        q.bindValue(QStringLiteral(":key"), stored.value(FKeyColumn));
        environment::ExecWrite(q, db);
    }
    // Unlike after an insert, the row is not read back: what the database itself alters in the
    // update shows up after a Requery.
    FRows[static_cast<size_t>(FIndex)] = FEditBuffer;
}

void TSqlDataSet::Post()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    // The row is still in edit state, so the callback can set values that get written. If it or
    // the write throws, buffer and state remain, and the caller can post again or cancel.
    if (BeforePost)
        BeforePost(*this);
    const bool inserting = FState == dsInsert;
    if (inserting)
        PostInsert();
    else
        PostEdit();
    FEditBuffer = QSqlRecord();
    FState = dsBrowse;
    // The calculation reads the row list, not the buffer, so it has to follow the write that
    // stored the row there.
    CalcRow(FIndex);
    // An insert changes the number of rows and moves the cursor, so views need a reset and the new
    // position; an edit touches a single row. AfterScroll is not called for either.
    if (inserting) {
        Notify(chReset, -1);
        Notify(chCurrentChanged, FIndex);
    } else {
        Notify(chRowChanged, FIndex);
    }
    if (AfterPost)
        AfterPost(*this);
}

void TSqlDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    FEditBuffer = QSqlRecord();
    FState = dsBrowse;
}

void TSqlDataSet::Delete()
{
    // An unposted row does not exist in the table, so dropping the buffer is enough.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (!Active() || FRows.empty())
        throw EDatabaseError(QStringLiteral("%1: no current row to delete").arg(FTable));
    Cancel();
    const QSqlDatabase db = Connection();
    const QString sql = QStringLiteral("delete from ") + CheckedTable(db, FTable) + QStringLiteral(" where ") +
                        CheckedColumn(db, FTable, FKeyColumn) + QStringLiteral(" = :key");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    q.bindValue(QStringLiteral(":key"), FRows[static_cast<size_t>(FIndex)].value(FKeyColumn));
    environment::ExecWrite(q, db);
    // The row leaves memory after the statement succeeded; a failed delete throws before and keeps
    // both lists intact.
    FRows.erase(FRows.begin() + FIndex);
    FCalcValues.erase(FCalcValues.begin() + FIndex);
    // The cursor stays on the row that moved up, or on the new last one: of three rows, deleting
    // index 2 gives min(2, 1) = 1. After the last remaining row is gone, the inner max keeps the
    // index at 0 instead of -1.
    FIndex = std::min(FIndex, std::max(RecordCount() - 1, 0));
    FBof = FIndex == 0;
    FEof = FRows.empty();
    Notify(chReset, -1);
    Scrolled();
}

void TSqlDataSet::AddCalcField(const QString& name)
{
    if (FCalcNames.contains(name))
        return;
    FCalcNames << name;
    // Fields may be added to an open set; the new column is empty in each row until that row is
    // next calculated.
    for (std::vector<QVariant>& values : FCalcValues)
        values.resize(static_cast<size_t>(FCalcNames.size()));
}

bool TSqlDataSet::IsCalcField(const QString& name) const
{
    return FCalcNames.contains(name);
}

void TSqlDataSet::SetCalcValue(const QString& name, const QVariant& value)
{
    const qsizetype calc = FCalcNames.indexOf(name);
    // FCalcRow is set while CalcRow runs the callback, so a calculated value cannot be stored from
    // anywhere else.
    if (calc < 0 || FCalcRow < 0)
        throw EDatabaseError(QStringLiteral("%1: no calculated field %2 being filled").arg(FTable, name));
    FCalcValues[static_cast<size_t>(FCalcRow)][static_cast<size_t>(calc)] = value;
}

void TSqlDataSet::CalcRow(int row)
{
    if (!OnCalcFields || FCalcNames.isEmpty() || row < 0 || row >= RecordCount())
        return;
    // Every calculation starts from empty fields, so nothing of an earlier one is left standing.
    for (QVariant& value : FCalcValues[static_cast<size_t>(row)])
        value = QVariant();
    // Restored on both ways out. Left set after an exception, it would make Value read this row
    // instead of the cursor's.
    const int previous = FCalcRow;
    FCalcRow = row;
    try {
        OnCalcFields(*this);
    } catch (...) {
        FCalcRow = previous;
        throw;
    }
    FCalcRow = previous;
}

QStringList TSqlDataSet::FieldNames() const
{
    QStringList names;
    // An empty set has no row to take the columns from, so the connection is asked for the
    // table's.
    const QSqlRecord record = FRows.empty() ? Connection().record(FTable) : FRows.front();
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    return names + FCalcNames;
}

void TSqlDataSet::SetTextRule(const QString& field, TSetText rule)
{
    FTextRules[field] = std::move(rule);
}

void TSqlDataSet::SetText(const QString& field, const QString& text)
{
    // A rule replaces the default path completely: it decides itself whether to edit the row and
    // what to store. A rule registered without a function makes the input be ignored.
    if (const auto rule = FTextRules.find(field); rule != FTextRules.end()) {
        if (rule->second)
            rule->second(*this, text);
        return;
    }
    if (!CanEdit(field))
        throw EDatabaseError(QStringLiteral("%1: the field %2 cannot be changed").arg(FTable, field));
    // Edit throws if there is no row. The text then waits in the buffer until something posts it.
    Edit();
    SetValue(field, text);
}

void TSqlDataSet::SetReadOnly(const QString& field, bool readOnly)
{
    // Removing first keeps the field in the list at most once, however often it is set.
    FReadOnly.removeAll(field);
    if (readOnly)
        FReadOnly << field;
}

bool TSqlDataSet::CanEdit(const QString& field) const
{
    if (FReadOnly.contains(field))
        return false;
    // A calculated field has no column to write to, so it needs a text rule that turns the input
    // into other changes.
    return !FCalcNames.contains(field) || FTextRules.count(field) > 0;
}

void TSqlDataSet::SetDisplayFormat(const QString& field, const QString& format)
{
    FDisplayFormats[field] = format;
}

QString TSqlDataSet::DisplayText(int row, const QString& field) const
{
    const QVariant value = RowValue(row, field);
    if (value.isNull() || !value.isValid())
        return {};
    const auto format = FDisplayFormats.find(field);
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    if (format != FDisplayFormats.end() && numeric && value.typeId() != QMetaType::QString)
        return FormatDisplayFloat(format->second, number, QLocale());
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QLocale().toString(number, 'g', 15);
    return value.toString();
}

QString FormatDisplayFloat(const QString& format, double value, const QLocale& locale)
{
    // The sections apply to positive, negative and zero values in this order; a missing or empty
    // one falls back to the first.
    const QStringList sections = format.split(QLatin1Char(';'));
    QString section = sections.value(0);
    if (value < 0.0 && !sections.value(1).isEmpty())
        section = sections.value(1);
    else if (value == 0.0 && !sections.value(2).isEmpty())
        section = sections.value(2);
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? section : section.left(point);
    const QString fraction = point < 0 ? QString() : section.mid(point + 1);
    // "0" is a digit that must appear, "#" one that may: "0.0#" gives a minimum of 1 and a maximum
    // of 2.
    const auto minDigits = fraction.count(QLatin1Char('0'));
    const auto maxDigits = minDigits + fraction.count(QLatin1Char('#'));
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(std::fabs(value), 'f', static_cast<int>(maxDigits));
    const QChar decimal = plain.decimalPoint().front();
    if (maxDigits > 0) {
        qsizetype keep = text.size();
        const qsizetype comma = text.indexOf(decimal);
        // Optional zeros are cut from the end. With "0.0#", 2.5 goes from "2.50" to "2.5". With
        // "0.##", 3 goes from "3.00" to "3.", and the truncation then drops the decimal sign as
        // well.
        while (keep > comma + 1 + minDigits && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        text.truncate(keep == comma + 1 ? comma : keep);
    }
    // "#" before the point shows no leading zero.
    if (!whole.contains(QLatin1Char('0')) && (text == QLatin1String("0") || text.startsWith(QStringLiteral("0") + decimal)))
        text.remove(0, 1);
    // A value rounded to zero gets no minus: -0.004 under "0.00" shows as "0.00". Under "#" a zero
    // has become an empty text by now, which gets no sign either.
    const bool allZero = std::all_of(text.cbegin(), text.cend(), [decimal](QChar c) { return c == QLatin1Char('0') || c == decimal; });
    if (value < 0.0 && sections.value(1).isEmpty() && !text.isEmpty() && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace calc
