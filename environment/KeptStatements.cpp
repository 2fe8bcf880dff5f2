#include "KeptStatements.h"

#include "FileUtils.h"
#include "SqliteRows.h"

#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <unordered_map>
#include <utility>

namespace environment {

// A statement of the connection's kept set. Leases and handles share it, so that one that is
// dropped from the set (its connection closed) stays valid for a lease still using it and is
// seen as gone by every handle.
struct TKeptQuery
{
    QSqlQuery Query;
    bool InUse = false;
};

namespace {

// Connections belong to the thread that opened them, so each thread keeps its own statements.
struct TConnectionStatements
{
    QPointer<QSqlDriver> Driver;
    std::unordered_map<QString, std::shared_ptr<TKeptQuery>> Queries;
};

std::unordered_map<QString, TConnectionStatements>& KeptStatements()
{
    thread_local std::unordered_map<QString, TConnectionStatements> kept;
    return kept;
}

// Closing a connection finalises its statements; a query left without one must be prepared again.
bool HasStatement(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    if (!result)
        return false;
    const QVariant handle = result->handle();
    return handle.isValid() && handle.constData() && *static_cast<void* const*>(handle.constData()) != nullptr;
}

bool Prepare(QSqlQuery& query, const QString& sql)
{
    query.setForwardOnly(true);
    return query.prepare(sql);
}

// The statement a handle remembers, when it is still the connection's kept statement of the text:
// the driver is the connection's (a closed or removed connection's driver is gone, another
// connection has its own), the statement was not dropped, and it is still prepared (a connection
// closed and opened again, perhaps on another file, keeps its driver but not its statements).
std::shared_ptr<TKeptQuery> Remembered(const QSqlDatabase& db, const QString& sql, const QPointer<QSqlDriver>& driver,
                                       const QString& text, const std::weak_ptr<TKeptQuery>& query)
{
    if (driver.isNull() || driver.data() != db.driver() || text != sql)
        return nullptr;
    std::shared_ptr<TKeptQuery> kept = query.lock();
    if (!kept || !HasStatement(kept->Query))
        return nullptr;
    return kept;
}

bool IsReadOnly(const QSqlDatabase& db);

// The read bursts of the thread: how deep they nest and the connections whose read transaction
// the outermost ends.
struct TReadBursts
{
    int Depth = 0;
    QStringList Joined;
};

TReadBursts& ReadBursts()
{
    thread_local TReadBursts bursts;
    return bursts;
}

} // namespace

void JoinReadBurst(const QSqlDatabase& db)
{
    TReadBursts& bursts = ReadBursts();
    if (bursts.Depth == 0 || !IsReadOnly(db))
        return;
    // Through the driver's own SQLite: its handle is the driver's.
    const TDriverSqlite& engine = DriverSqlite(db);
    sqlite3* handle = DriverHandle(db);
    if (!handle || !engine.GetAutocommit || !engine.Exec || !engine.GetAutocommit(handle))
        return;
    if (engine.Exec(handle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK)
        bursts.Joined << db.connectionName();
}

TReadBurst::TReadBurst()
{
    ++ReadBursts().Depth;
}

TReadBurst::~TReadBurst()
{
    TReadBursts& bursts = ReadBursts();
    if (--bursts.Depth > 0)
        return;
    const QStringList joined = std::exchange(bursts.Joined, {});
    for (const QString& name : joined) {
        // A connection closed during the burst ended its transaction with it (one opened again
        // under its name may write: it is not touched).
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        const TDriverSqlite& engine = DriverSqlite(db);
        if (sqlite3* handle = db.isOpen() && IsReadOnly(db) ? DriverHandle(db) : nullptr;
            handle && engine.GetAutocommit && engine.Exec && !engine.GetAutocommit(handle))
            engine.Exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
}

TKeptStatement::TKeptStatement(const QSqlDatabase& db, const QString& sql)
{
    Lease(db, sql, nullptr);
}

TKeptStatement::TKeptStatement(const QSqlDatabase& db, const QString& sql, TKeptStatementHandle& handle)
{
    Lease(db, sql, &handle);
}

void TKeptStatement::Lease(const QSqlDatabase& db, const QString& sql, TKeptStatementHandle* handle)
{
    JoinReadBurst(db);
    std::shared_ptr<TKeptQuery> kept =
        handle ? Remembered(db, sql, handle->FDriver, handle->FSql, handle->FQuery) : nullptr;
    if (!kept) {
        TConnectionStatements& connection = KeptStatements()[db.connectionName()];
        if (connection.Driver != db.driver()) {
            connection.Queries.clear();
            connection.Driver = db.driver();
        }
        std::shared_ptr<TKeptQuery>& found = connection.Queries[sql];
        if (!found || (!found->InUse && !HasStatement(found->Query))) {
            auto fresh = std::make_shared<TKeptQuery>();
            fresh->Query = QSqlQuery(db);
            if (!Prepare(fresh->Query, sql)) {
                const QString error = fresh->Query.lastError().text();
                connection.Queries.erase(sql);
                throw EDatabaseError(error, sql);
            }
            found = std::move(fresh);
        }
        kept = found;
        if (handle) {
            handle->FDriver = db.driver();
            handle->FSql = sql;
            handle->FQuery = kept;
        }
    }
    if (kept->InUse) {
        FOwn.emplace(db);
        if (!Prepare(*FOwn, sql))
            throw EDatabaseError(FOwn->lastError().text(), sql);
        FQuery = &*FOwn;
        return;
    }
    kept->InUse = true;
    FQuery = &kept->Query;
    FKept = std::move(kept);
}

TKeptStatement::~TKeptStatement()
{
    // Reset, so that a read left half-way holds no lock on the file.
    FQuery->finish();
    if (FKept)
        FKept->InUse = false;
}

void ForgetKeptStatements(const QString& connectionName)
{
    KeptStatements().erase(connectionName);
}

void ForEachKeptRow(const QSqlDatabase& db, const QString& sql, const TBoundValues& values,
                    const std::function<void(const QSqlQuery&)>& onRow)
{
    TKeptStatement statement(db, sql);
    QSqlQuery& q = statement.Query();
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i].first.isEmpty())
            q.bindValue(int(i), values[i].second);
        else
            q.bindValue(values[i].first, values[i].second);
    }
    if (!q.exec())
        throw EDatabaseError(q.lastError().text(), sql);
    while (q.next())
        onRow(q);
}

namespace {

struct TRowMemo
{
    QPointer<QSqlDriver> Driver;
    QString FileName;
    TFileStamp Stamp;
    QHash<QString, std::shared_ptr<const TRows>> Rows; // statement text and values -> rows
    QHash<QString, QHash<int, QString>> Texts;        // statement text -> value -> text
    std::optional<QStringList> Tables;                 // the schema's user tables
    QHash<QString, QStringList> Columns;               // schema spelling of a table -> its columns

    // Only what was read from tables counts for the generation: caches are built from rows, not
    // from the schema.
    bool HoldsRows() const { return !Rows.isEmpty() || !Texts.isEmpty(); }
    bool HoldsSchemaOnly() const { return !HoldsRows() && (Tables || !Columns.isEmpty()); }
};

std::unordered_map<QString, TRowMemo>& RowMemos()
{
    thread_local std::unordered_map<QString, TRowMemo> memos;
    return memos;
}

quint64& MemoGeneration()
{
    thread_local quint64 generation = 0;
    return generation;
}

bool IsReadOnly(const QSqlDatabase& db)
{
    return db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

// The memo's key: the text and each value with its type, so that 1 and "1" stay apart.
QString MemoKey(const QString& sql, const TBoundValues& values)
{
    QString key = sql;
    for (const auto& [name, v] : values) {
        key += QChar(0x1F);
        key += name;
        key += QChar(0x1D);
        key += QString::number(v.metaType().id());
        key += QChar(0x1E);
        key += v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    return key;
}

// The memo of a read-only connection, started anew when the connection is another one under the same
// name (another driver or file).
TRowMemo& MemoOf(const QSqlDatabase& db)
{
    TRowMemo& memo = RowMemos()[db.connectionName()];
    if (memo.Driver != db.driver() || memo.FileName != db.databaseName()) {
        if (memo.HoldsRows())
            ++MemoGeneration();
        memo = TRowMemo{db.driver(), db.databaseName(), FileStamp(db.databaseName()), {}, {}, {}, {}};
    }
    return memo;
}

QString ReadText(const QSqlDatabase& db, const QString& sql, int key, TKeptStatementHandle& handle)
{
    TKeptStatement kept(db, sql, handle);
    TSqliteStatement statement(kept.Query());
    statement.BindAt(1, QVariant(key));
    return statement.Next() ? statement.TextAt(0) : QString();
}

QStringList ReadColumns(const QSqlDatabase& db, const QString& schemaTable)
{
    QStringList columns;
    const QSqlRecord record = db.record(schemaTable);
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    return columns;
}

std::shared_ptr<const TRows> ReadRows(const QSqlDatabase& db, const QString& sql, const TBoundValues& values)
{
    auto rows = std::make_shared<TRows>();
    ForEachKeptRow(db, sql, values, [&](const QSqlQuery& q) {
        const int columns = q.record().count();
        TRow row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.push_back(q.value(i));
        rows->push_back(std::move(row));
    });
    return rows;
}

} // namespace

std::shared_ptr<const TRows> MemoisedRows(const QSqlDatabase& db, const QString& sql, const TBoundValues& values)
{
    if (!IsReadOnly(db))
        return ReadRows(db, sql, values);
    TRowMemo& memo = MemoOf(db);
    const QString key = MemoKey(sql, values);
    auto found = memo.Rows.constFind(key);
    if (found != memo.Rows.constEnd())
        return found.value();
    std::shared_ptr<const TRows> rows = ReadRows(db, sql, values);
    memo.Rows.insert(key, rows);
    return rows;
}

QString MemoisedText(const QSqlDatabase& db, const QString& sql, int key, TKeptStatementHandle& handle)
{
    if (!IsReadOnly(db))
        return ReadText(db, sql, key, handle);
    QHash<int, QString>& texts = MemoOf(db).Texts[sql];
    if (const auto found = texts.constFind(key); found != texts.cend())
        return found.value();
    const QString text = ReadText(db, sql, key, handle);
    texts.insert(key, text);
    return text;
}

QStringList MemoisedTables(const QSqlDatabase& db)
{
    // A closed connection has no schema to remember.
    if (!IsReadOnly(db) || !db.isOpen())
        return db.tables(QSql::Tables);
    TRowMemo& memo = MemoOf(db);
    if (!memo.Tables)
        memo.Tables = db.tables(QSql::Tables);
    return *memo.Tables;
}

QStringList MemoisedColumns(const QSqlDatabase& db, const QString& schemaTable)
{
    if (!IsReadOnly(db) || !db.isOpen())
        return ReadColumns(db, schemaTable);
    TRowMemo& memo = MemoOf(db);
    if (const auto found = memo.Columns.constFind(schemaTable); found != memo.Columns.cend())
        return found.value();
    const QStringList columns = ReadColumns(db, schemaTable);
    memo.Columns.insert(schemaTable, columns);
    return columns;
}

void ForgetRowMemos(const QString& connectionName)
{
    auto& memos = RowMemos();
    const auto found = memos.find(connectionName);
    if (found == memos.end())
        return;
    const bool schemaOnly = found->second.HoldsSchemaOnly();
    memos.erase(found);
    if (!schemaOnly)
        ++MemoGeneration();
}

void ClearRowMemos()
{
    RowMemos().clear();
    ++MemoGeneration();
}

quint64 RowMemoGeneration()
{
    return MemoGeneration();
}

void RevalidateRowMemos()
{
    auto& memos = RowMemos();
    for (auto it = memos.begin(); it != memos.end();) {
        if (it->second.Driver.isNull() || FileStamp(it->second.FileName) != it->second.Stamp) {
            if (!it->second.HoldsSchemaOnly())
                ++MemoGeneration();
            it = memos.erase(it);
        } else
            ++it;
    }
}

} // namespace environment
