#pragma once

#include "ADOHelper.h"
#include "Guid.h"
#include "SqliteRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace calc {

// One named parameter of a statement (":Name" in the text).
using TSqlParam = std::pair<const char*, QVariant>;

// Runs a parametrised statement; raises environment::EDatabaseError (carrying the statement with
// its parameter names, never their values) when it fails. The query is positioned before the first row.
QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params = {});
// The first column of the first row, a null QVariant without a row.
QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params = {});
// Runs a reading statement as the connection's kept statement on SQLite's own interface and hands
// every row to onRow (values as QSqlQuery::value gives them); for reads run row after row, where
// Qt's driver would build a record of every column on each run. Raises environment::EDatabaseError
// as ExecSql does.
void ForEachRow(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params,
                const std::function<void(const environment::TRowValues&)>& onRow);

// One column of a row and the value written to it. Column names are constants of the code; each
// also names the statement's parameter.
struct TSqlColumn
{
    const char* Name;
    QVariant Value;
    // Updates only: a null value leaves what the row holds.
    bool KeepWhenNull = false;
};
using TSqlColumns = std::vector<TSqlColumn>;

// Spelling of the key words, so that a logged statement reads as the table's other statements do.
enum class TSqlKeywords { Lower, Upper };

// The one column list of a row serves both statements, so that an insert and an update cannot drift
// apart. "insert into <table> (<columns>, <key>) values (...)"
void InsertRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords = TSqlKeywords::Lower);
// "update <table> set <column> = :<column>, ... where <key> = :<key>"
void UpdateRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords = TSqlKeywords::Lower);
// The same for a column list the caller is done with: a deferred update takes it over.
void UpdateRow(const QSqlDatabase& db, const char* table, TSqlColumns&& columns, const TSqlParam& key,
               TSqlKeywords keywords = TSqlKeywords::Lower);

// While one lives for a connection, UpdateRow on it (and so TryUpdateRow) only notes the row, merged
// with what was noted for the same row before, so that a run that saves a row again and again
// (a calculation) writes each row once: Flush writes every noted row, in the order first noted, as
// the updates one after another would have left it. Only for a run that does not read those rows
// back from the file before Flush. A failed row ends Flush with ERowNotSaved (logged as the
// operation that noted it). The destructor drops what was not flushed (the run failed and rolls
// back). One per connection at a time.
class TDeferredRowWrites
{
public:
    explicit TDeferredRowWrites(const QSqlDatabase& db);
    ~TDeferredRowWrites();
    TDeferredRowWrites(const TDeferredRowWrites&) = delete;
    TDeferredRowWrites& operator=(const TDeferredRowWrites&) = delete;
    void Flush();

    struct TState;

private:
    std::unique_ptr<TState> FNotedRows; // what was noted for the connection until Flush
};

// InsertRow and UpdateRow for edits: a failure is logged and reported (LogWriteFailure with the
// operation) instead of raised; the answer says whether the row was written.
[[nodiscard]] bool TryInsertRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords = TSqlKeywords::Lower);
[[nodiscard]] bool TryUpdateRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords = TSqlKeywords::Lower);
[[nodiscard]] bool TryUpdateRow(const char* operation, const QSqlDatabase& db, const char* table, TSqlColumns&& columns,
                  const TSqlParam& key, TSqlKeywords keywords = TSqlKeywords::Lower);

// A select list of column names (constants of the code), each with "<alias>." in front unless
// the alias is empty: "R.lfdNr, R.KurzBezeichnung".
template <size_t N> QString QualifiedColumns(const char* const (&columns)[N], const QString& alias)
{
    QString list;
    for (const char* column : columns) {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        if (!alias.isEmpty())
            list += alias + QLatin1Char('.');
        list += QLatin1String(column);
    }
    return list;
}

// A row just inserted, read as ForEachRow would read it back, from the values the insert wrote: for
// an object filled from its row after its insert, without the read. Each loaded column is the row's
// id column (the id SQLite gave the insert) or a written column whose declared kind is the kind of
// its value (whole numbers and booleans in whole-number columns, doubles in DOUBLE columns, texts in
// text columns) on a table without triggers; Complete() is false where a loaded column was not
// written, a value is of another kind or a text would not come back as it went in (the caller reads
// the row instead), or where the connection does not run on the program's own SQLite.
class TWrittenRow final : public environment::TRowValues
{
public:
    template <size_t N>
    TWrittenRow(const QSqlDatabase& db, const TSqlColumns& written, const char* const (&loaded)[N], const char* idColumn)
    {
        Take(db, written, loaded, N, idColumn);
    }
    bool Complete() const { return FComplete; }
    QVariant Value(int column) const override;
    int IntAt(int column) const override;
    double FloatAt(int column) const override;
    bool BoolAt(int column) const override;
    QString TextAt(int column) const override;

private:
    void Take(const QSqlDatabase& db, const TSqlColumns& written, const char* const* loaded, size_t count,
              const char* idColumn);
    // As the row holds the value: Null, a whole number, a double or a text.
    QVariant Stored(int column) const;

    std::vector<QVariant> FValues; // by loaded column, as stored
    bool FComplete = false;
};

// Stored forms of the project file.
inline QVariant SqlBool(bool value) { return value ? -1 : 0; }
inline QVariant SqlGuid(const environment::TGuid& guid) { return guid.ToString(); }

// Text of an error for the log: the statement and the driver's message.
QString SqlFailureText(const environment::EDatabaseError& e);

// Logs "<operation> failed, sqlStr = <statement>" (level 2, Error) and tells the user that the edit
// was not stored.
void LogWriteFailure(const char* operation, const environment::EDatabaseError& e);

} // namespace calc
