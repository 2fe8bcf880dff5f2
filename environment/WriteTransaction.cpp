/*
 * Lets several writes on one connection succeed or vanish together, and restricts what a file's
 * own schema may do. A begun TWriteTransaction registers under its connection name in a
 * mutex-guarded map, so ExecWriteWith finds it through Of without being handed it. That function
 * asks MayWrite before running a statement and reports a failure through Fail; Finish then chooses
 * commit or rollback from that record. SQLite's state is read through the driver's own function
 * table, where a missing handle or function counts as no open transaction, no moved file and no
 * error code.
 */
#include "WriteTransaction.h"

#include "SqliteRows.h"
#include "frmMeldungI18N.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <map>
#include <mutex>

namespace environment {

namespace {

// The open write transactions by connection name (one GUI thread writes; the lock keeps it safe).
std::map<QString, TWriteTransaction*>& WriteTransactions()
{
    static std::map<QString, TWriteTransaction*> map;
    return map;
}

std::mutex& WriteTransactionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool HardenConnection(const QSqlDatabase& db)
{
    // Through the driver's own SQLite: its handle is the driver's.
    const TDriverSqlite& engine = DriverSqlite(db);
    sqlite3* handle = DriverHandle(db);
    if (!handle)
        return false;
    if (!engine.DbConfig) {
        // A driver whose SQLite keeps its functions to itself: what SQL can set, set through it.
        QSqlQuery q(db);
        return q.exec(QStringLiteral("PRAGMA trusted_schema = 0")) && q.exec(QStringLiteral("PRAGMA trusted_schema"))
            && q.next() && q.value(0).toInt() == 0;
    }
    // Receives the setting now in force, so each flag is checked by its value as well as by the
    // return code.
    int applied = 0;
    return engine.DbConfig(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &applied) == SQLITE_OK && applied == 0
        && engine.DbConfig(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &applied) == SQLITE_OK && applied == 1;
}

QStringList SchemaObjectsBeyondTables(const QSqlDatabase& db)
{
    QStringList names;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY type, name")))
        throw EDatabaseError(q.lastError().text(), q.lastQuery());
    while (q.next())
        names << (q.value(0).toString() + QLatin1Char(':') + q.value(1).toString()).toLower();
    return names;
}

bool TransactionActive(const QSqlDatabase& db)
{
    const TDriverSqlite& engine = DriverSqlite(db);
    sqlite3* handle = DriverHandle(db);
    return handle && engine.GetAutocommit && engine.GetAutocommit(handle) == 0;
}

bool DatabaseFileMoved(const QSqlDatabase& db)
{
    const TDriverSqlite& engine = DriverSqlite(db);
    sqlite3* handle = DriverHandle(db);
    int moved = 0;
    return handle && engine.FileControl &&
           engine.FileControl(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

QString MovedDatabaseText(const QString& fileName)
{
    constexpr int txtDatabaseMoved = 9716;
    return FormatText(TextOrFallback(txtDatabaseMoved, "Die Projektdatei %s ist außerhalb des Programms verschoben, umbenannt "
                                           "oder ersetzt worden. Bitte öffnen Sie das Projekt erneut."),
                      QDir::toNativeSeparators(fileName), {}, {});
}

TWriteTransaction::TWriteTransaction(const QSqlDatabase& db) : FDb(db), FConnectionName(db.connectionName())
{
    // Held until the constructor ends, so that lookup, begin and registration are one step. The
    // mutex isn't recursive: nothing called from here may use Of or AnyOpen.
    std::lock_guard<std::mutex> lock(WriteTransactionsMutex());
    auto& open = WriteTransactions();
    // Leaves FStarted false without a failure, so Finish returns true and touches nothing. With an
    // outer transaction registered on this connection, Of keeps returning that one, and it alone
    // commits.
    if (open.count(FConnectionName) || !db.isValid() || !db.isOpen() || TransactionActive(db))
        return;
    if (DatabaseFileMoved(db)) {
        Fail(MovedDatabaseText(db.databaseName()), true);
        return;
    }
    FStarted = FDb.transaction();
    if (FStarted)
        open[FConnectionName] = this;
}

TWriteTransaction::~TWriteTransaction()
{
    // The failure must be recorded first, because Finish would otherwise commit.
    if (FStarted && !FFinished) {
        Fail(QStringLiteral("abgebrochen"));
        Finish();
    }
}

bool TWriteTransaction::MayWrite()
{
    if (Failed())
        return false;
    if (FStarted && !FFinished && !TransactionActive(FDb)) {
        Fail(QStringLiteral("Die Transaktion wurde von der Datenbank beendet: ") + ADOErrorsToText(FDb), true);
        return false;
    }
    return true;
}

void TWriteTransaction::Fail(const QString& text, bool storage)
{
    // Kept apart from the text: after a row error, a later disk error still sets this flag while
    // FFailure keeps the row error.
    FStorageFailed = FStorageFailed || storage;
    // Failed() tests for a non-empty text, so an empty one is replaced to count as a failure.
    if (FFailure.isEmpty())
        FFailure = text.isEmpty() ? QStringLiteral("?") : text;
}

bool TWriteTransaction::Finish()
{
    if (FFinished)
        return !Failed();
    FFinished = true;
    if (FStarted) {
        {
            // Unregistered before commit or rollback, so the map never keeps a pointer to a
            // finished object.
            std::lock_guard<std::mutex> lock(WriteTransactionsMutex());
            WriteTransactions().erase(FConnectionName);
        }
        if (!Failed() && !TransactionActive(FDb))
            Fail(QStringLiteral("Die Transaktion wurde von der Datenbank beendet."), true);
        if (!Failed() && !FDb.commit())
            Fail(ADOErrorsToText(FDb), true);
        // A failed commit may leave the transaction open; nothing of it may stay.
        if (Failed() && TransactionActive(FDb))
            FDb.rollback();
    }
    return !Failed();
}

TWriteTransaction* TWriteTransaction::Of(const QSqlDatabase& db)
{
    std::lock_guard<std::mutex> lock(WriteTransactionsMutex());
    auto& open = WriteTransactions();
    const auto found = open.find(db.connectionName());
    return found == open.end() ? nullptr : found->second;
}

bool TWriteTransaction::AnyOpen()
{
    std::lock_guard<std::mutex> lock(WriteTransactionsMutex());
    return !WriteTransactions().empty();
}

bool StorageError(int sqliteCode)
{
    // The low byte of an extended code is its primary code: 1032 (SQLITE_READONLY_DBMOVED) gives
    // 8, SQLITE_READONLY, hence true; 2067 (a unique constraint) gives 19, hence false.
    switch (sqliteCode & 0xff) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

int LastErrorCode(const QSqlDatabase& db)
{
    const TDriverSqlite& engine = DriverSqlite(db);
    sqlite3* handle = DriverHandle(db);
    return handle && engine.ExtendedErrcode ? engine.ExtendedErrcode(handle) : SQLITE_OK;
}

void ExecWrite(QSqlQuery& query, const QSqlDatabase& db)
{
    ExecWriteWith(db, query.lastQuery(),
                  [&query]() { return query.exec() ? QString() : query.lastError().text(); });
}

void ExecWriteWith(const QSqlDatabase& db, const QString& sql, const std::function<QString()>& run)
{
    TWriteTransaction* transaction = TWriteTransaction::Of(db);
    if (transaction && !transaction->MayWrite())
        throw EWriteSkipped(QStringLiteral("nicht ausgeführt: ") + transaction->FailureText(), sql);
    if (!transaction && DatabaseFileMoved(db))
        throw EDatabaseError(MovedDatabaseText(db.databaseName()), sql);
    const QString failure = run();
    if (failure.isEmpty())
        return;
    // The code is fetched right after the failed run, before another call on the connection can
    // replace it.
    if (transaction)
        transaction->Fail(failure, StorageError(LastErrorCode(db)));
    throw EDatabaseError(failure, sql);
}

} // namespace environment
