#pragma once

// Shared routines of the program's database code over SQLite (QtSql, driver QSQLITE): opening a
// database file in the program's fixed way, error text, table and column checks, reads that never
// fail on nulls, en-US float text, the yes/no text of element rows, and the repair of row GUIDs.

#include "Numbers.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace environment {

/// A failing statement or a schema check that does not pass. Carries the statement (with its
/// parameters named, never their values) for the log.
class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const QString& message, const QString& statement = {});
    const QString& Statement() const { return FStatement; }

private:
    QString FStatement;
};

/// The conversion error of TextToBool.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString& message);
};

/// One open SQLite connection under a name of its own. Closing and removing the QtSql connection
/// happens when this object dies, so an open never leaks a connection name.
class TDbConnection {
public:
    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    QSqlDatabase Database() const;
    const QString& FileName() const { return FFileName; }
    const QString& ConnectionName() const { return FConnectionName; }
    bool IsReadOnly() const { return FReadOnly; }
    /// The text that describes the connection in the log (file and mode).
    const QString& ConnectionString() const { return FConnectionString; }

private:
    friend std::unique_ptr<TDbConnection> OpenJetDatabase(const QString&, bool, bool, QString*);
    TDbConnection(QString fileName, QString connectionName, QString connectionString, bool readOnly);

    QString FFileName;
    QString FConnectionName;
    QString FConnectionString;
    bool FReadOnly;
};

/// A statement of the connection's kept set: its text is parsed once per connection and then only
/// bound and run again, instead of being prepared anew for every row. The statement is reset when
/// the lease ends (also on an exception), so it holds no lock between uses. A text whose statement
/// is leased already (a caller still reading its rows) gets a statement of its own for this lease.
/// The kept set of a connection goes when the connection closes or its driver changes.
class TKeptStatement {
public:
    /// Raises EDatabaseError (with the statement) when the text cannot be prepared.
    TKeptStatement(const QSqlDatabase& db, const QString& sql);
    ~TKeptStatement();
    TKeptStatement(const TKeptStatement&) = delete;
    TKeptStatement& operator=(const TKeptStatement&) = delete;

    /// The prepared statement, forward-only; bind every parameter before each exec.
    QSqlQuery& Query() { return *FQuery; }

private:
    QSqlQuery* FQuery = nullptr;
    QSqlQuery FOwn;      // used when the kept statement is leased already
    bool* FInUse = nullptr;
};

/// Drops the kept statements of a connection (before it closes).
void ForgetKeptStatements(const QString& connectionName);

/// The rows of a query on a read-only connection, every column of each, in the query's order.
using TRow = std::vector<QVariant>;
using TRows = std::vector<TRow>;
/// Values of a statement: by placeholder name (":Name"), or by position where the name is empty.
using TBoundValues = std::vector<std::pair<QString, QVariant>>;

/// Reads rows of a read-only connection through a memo: the first read of a statement text with
/// its values runs the statement, later reads of the same answer from memory. For base data that a
/// calculation looks up row by row. Values bind by position. The memo of a connection is dropped
/// when the connection closes, when its file changes on disk (size or time stamp, checked by
/// RevalidateRowMemos) and on ClearRowMemos (a change of language). A connection opened for
/// writing is never memoised: its rows are read each time. Raises EDatabaseError when the
/// statement fails.
std::shared_ptr<const TRows> MemoisedRows(const QSqlDatabase& db, const QString& sql, const TBoundValues& values);
/// Drops every memo of read rows.
void ClearRowMemos();
/// Drops the memo of every connection whose file changed since its rows were read.
void RevalidateRowMemos();

/// A connection name that no other open of this process uses.
QString UniqueConnectionName(const QString& prefix);

/// Opens an existing database file. Read-only opens never write the file; read-write opens use a
/// rollback journal (journal_mode=DELETE) and synchronous=FULL. A missing file gives nullptr
/// without a log entry; a file that cannot be opened or is no database gives nullptr and one log
/// entry with the connection string and the error text (also given through errorText when set).
/// ServerCursor has no meaning for SQLite.
std::unique_ptr<TDbConnection> OpenJetDatabase(const QString& fileName, bool readOnly,
                                               bool serverCursor = false, QString* errorText = nullptr);

/// "Provider=QSQLITE;Data Source=" + file name: the connection text of a database file.
QString JetConnectionString(const QString& fileName);

/// The connection's last error text; empty when there is none.
QString ADOErrorsToText(const QSqlDatabase& db);

/// True when the database has a user table of that name (compared without regard to case).
bool HasTable(const QSqlDatabase& db, const QString& name);
/// The table's column names as the schema spells them; empty for an unknown table.
QStringList TableColumns(const QSqlDatabase& db, const QString& table);
/// An identifier in double quotes, inner quotes doubled.
QString QuoteIdentifier(const QString& name);
/// The quoted schema spelling of a table; raises EDatabaseError when the table does not exist.
QString CheckedTable(const QSqlDatabase& db, const QString& table);
/// The quoted schema spelling of a column of a table; raises EDatabaseError when it is unknown.
QString CheckedColumn(const QSqlDatabase& db, const QString& table, const QString& column);

/// 0 for null values and values that are no integer; a float value is rounded half to even.
int SafeVarToInt(const QVariant& value);
/// 0.0 for null values and values that are no number (texts in US notation).
double SafeVarToFloat(const QVariant& value);
/// false for null values and values that are no truth value; any non-zero number is true.
bool SafeVarToBool(const QVariant& value);

/// The en-US number format for the places that format or parse numbers through a locale (the
/// pump-sizing request and response): decimal point, no group separators. The float text of SQL
/// and exchange files is FloatToStrEnUS of Numbers.h.
const QLocale& EnUSFormatSettings();

/// "Wahr" gives true and "Falsch" false (trimmed, without regard to case); anything else raises
/// EConvertError with text 2059 filled with the given text.
bool TextToBool(const QString& text);

/// Filter of rows: every entry of one group must match (AND); a row matches when one group matches
/// (OR). No group means the whole table. Columns are checked against the schema; values are bound.
using TRowFilterGroup = std::vector<std::pair<QString, QVariant>>;
using TRowFilter = std::vector<TRowFilterGroup>;

/// Among the rows of the filter, every row whose UUID (compared without regard to case) also
/// belongs to a row with a smaller LfdNr loses its UUID; then every row of the whole table without
/// a UUID gets a new one. The first row of each GUID keeps it. Statement failures raise.
void RepairDuplicateUUIDs(const QSqlDatabase& db, const QString& table, const TRowFilter& filter = {});
/// Every row of the table whose UUID is null gets a new GUID; no update runs when there is none.
/// Statement failures raise EDatabaseError.
void FillMissingUUIDs(const QSqlDatabase& db, const QString& table);

} // namespace environment
