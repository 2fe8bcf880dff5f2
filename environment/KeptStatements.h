#pragma once

// Statements kept per connection, so that a text is parsed once and then only bound and run again,
// and a memo of the rows read from read-only connections (base data, texts), so that a lookup
// repeated row by row reads the file once.

#include "ADOHelper.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace environment {

struct TKeptQuery;

/// Where a lease found the kept statement of one text, so that a caller that runs the same text
/// row after row leases it again without looking the text up. It holds only while that statement
/// lives (it goes when its connection closes, its driver changes or it is prepared anew) and only
/// on the connection it was found on; otherwise the lease looks the text up as usual and the
/// handle remembers what it found then. Belongs to the thread that uses the connection.
class TKeptStatementHandle {
private:
    friend class TKeptStatement;
    QPointer<QSqlDriver> FDriver;
    QString FSql;
    std::weak_ptr<TKeptQuery> FQuery;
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
    /// The same, first trying the statement the handle remembers; the handle then remembers the
    /// connection's kept statement of the text.
    TKeptStatement(const QSqlDatabase& db, const QString& sql, TKeptStatementHandle& handle);
    ~TKeptStatement();
    TKeptStatement(const TKeptStatement&) = delete;
    TKeptStatement& operator=(const TKeptStatement&) = delete;

    /// The prepared statement, forward-only; bind every parameter before each exec.
    QSqlQuery& Query() { return *FQuery; }

private:
    void Lease(const QSqlDatabase& db, const QString& sql, TKeptStatementHandle* handle);

    QSqlQuery* FQuery = nullptr;
    std::optional<QSqlQuery> FOwn; // used when the kept statement is leased already
    std::shared_ptr<TKeptQuery> FKept; // the kept statement leased, held until the lease ends
};

/// While one lives (on the thread that reads), the statements of the kept sets that read a
/// read-only connection (base data, texts) run in one read transaction per connection, which ends
/// with the burst, instead of each taking and dropping the file's lock. For a burst of lookups
/// such as the main window's start-up; bursts may nest, the outermost ends the transactions.
class TReadBurst {
public:
    TReadBurst();
    ~TReadBurst();
    TReadBurst(const TReadBurst&) = delete;
    TReadBurst& operator=(const TReadBurst&) = delete;
};

/// Reads of the connection that follow run in the read transaction of the thread's read burst
/// (when one lives and the connection is read-only); for reads that are not kept statements.
void JoinReadBurst(const QSqlDatabase& db);

/// Drops the kept statements of a connection (before it closes).
void ForgetKeptStatements(const QString& connectionName);

/// Values of a statement: by placeholder name (":Name"), or by position where the name is empty.
using TBoundValues = std::vector<std::pair<QString, QVariant>>;

/// Runs a reading statement as a kept statement with the values bound and hands every row to
/// onRow; the statement is reset afterwards. Raises EDatabaseError (with the statement) when it fails.
void ForEachKeptRow(const QSqlDatabase& db, const QString& sql, const TBoundValues& values,
                    const std::function<void(const QSqlQuery&)>& onRow);

/// The rows of a query, every column of each, in the query's order.
using TRow = std::vector<QVariant>;
using TRows = std::vector<TRow>;

/// Reads rows of a read-only connection through a memo: the first read of a statement text with
/// its values runs the statement, later reads of the same answer from memory. For base data and
/// texts that a calculation looks up row by row. The memo of a connection is dropped when the
/// connection closes, when its file changed on disk (size or time stamp, checked by
/// RevalidateRowMemos) and on ClearRowMemos (a change of language). A connection opened for writing
/// is never memoised: its rows are read each time. Raises EDatabaseError when the statement fails.
std::shared_ptr<const TRows> MemoisedRows(const QSqlDatabase& db, const QString& sql, const TBoundValues& values);
/// The text of the first column of the first row that a reading statement with one value bound to
/// its placeholder gives (empty when there is no row or the value is Null), through the same memo
/// and under the same rules as MemoisedRows; read straight from the statement, for lookups of texts
/// by number. The handle finds the kept statement of the text again. Raises EDatabaseError when the
/// statement fails.
QString MemoisedText(const QSqlDatabase& db, const QString& sql, int key, TKeptStatementHandle& handle);
/// The schema spelling of every user table and, asked for by the schema spelling, of a table's
/// columns, from the same memo and under the same rules as MemoisedRows: a read-only connection's
/// schema is read once, a writable connection's each time.
QStringList MemoisedTables(const QSqlDatabase& db);
QStringList MemoisedColumns(const QSqlDatabase& db, const QString& schemaTable);
/// Drops every memo of read rows.
void ClearRowMemos();
/// Drops the memo of one connection (before it closes).
void ForgetRowMemos(const QString& connectionName);
/// Drops the memo of every connection whose file changed since its rows were read.
void RevalidateRowMemos();
/// A number that changes whenever a memo of rows is dropped (a memo of the schema alone does not
/// count): a cache built from memoised rows holds while it stays the same.
quint64 RowMemoGeneration();

} // namespace environment
