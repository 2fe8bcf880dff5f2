#pragma once

// Database connections opened against hostile files, and multi-row writes that stay all-or-nothing
// when a statement fails or SQLite ends the transaction under them (a full disk).

#include "ADOHelper.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlQuery;

namespace environment {

/// Opens the connection's schema defensively: no function a trigger or view of the file calls runs
/// unless SQLite marks it harmless (trusted_schema=OFF), and the file's own structures cannot be
/// corrupted through SQL (SQLite's defensive flag). False when the driver gives no SQLite handle.
bool HardenConnection(const QSqlDatabase& db);

/// Names of the triggers and views of the file (in lower case, as "trigger:name" and "view:name").
QStringList SchemaObjectsBeyondTables(const QSqlDatabase& db);

/// True when the connection is inside an open transaction (SQLite's autocommit mode is off).
/// SQLite ends a transaction on its own after some errors (a full disk, an I/O error); a statement
/// run after that commits by itself.
bool TransactionActive(const QSqlDatabase& db);

/// True when the file the connection writes is no longer at its name: it was moved, renamed,
/// removed or replaced outside the program. SQLite then refuses every write to it ("attempt to write
/// a readonly database", SQLITE_READONLY_DBMOVED); ExecWrite and TWriteTransaction run none.
bool DatabaseFileMoved(const QSqlDatabase& db);
/// What the user is told about it: the project file must be opened again.
QString MovedDatabaseText(const QString& fileName);

/// A statement of a multi-row write that was not run: an earlier one failed or the transaction ended.
class EWriteSkipped : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

/// A multi-row write in one transaction. The first failed statement ends it: every later write on
/// the connection is skipped (ExecWrite), Finish rolls back, and the caller tells the user once.
/// While it lives, it is the connection's write transaction (Of). On a file that has moved
/// (DatabaseFileMoved) it begins none and fails at once.
class TWriteTransaction {
public:
    explicit TWriteTransaction(const QSqlDatabase& db);
    /// Rolls back when Finish was not called.
    ~TWriteTransaction();
    TWriteTransaction(const TWriteTransaction&) = delete;
    TWriteTransaction& operator=(const TWriteTransaction&) = delete;

    /// False when no transaction could be begun (the connection is closed or already in one).
    bool Started() const { return FStarted; }
    bool Failed() const { return !FFailure.isEmpty(); }
    /// True when the file itself failed (StorageError), not a row's content: SQLite's code of a
    /// failed statement, a transaction SQLite ended, a failed commit or a file that has moved.
    bool StorageFailed() const { return FStorageFailed; }
    /// Why the write failed (the first failure), empty while none did.
    const QString& FailureText() const { return FFailure; }
    /// Before each statement: false when an earlier statement failed or SQLite has ended the
    /// transaction (which then counts as the failure).
    bool MayWrite();
    /// Records a failure; only the first text is kept, and any failure of the file counts.
    void Fail(const QString& text, bool storage = false);
    /// Commits when nothing failed, otherwise rolls back (also when the commit fails). True when
    /// everything was committed (or no transaction had been begun and nothing failed).
    bool Finish();

    /// The open write transaction of that connection; nullptr when there is none.
    static TWriteTransaction* Of(const QSqlDatabase& db);
    /// True while a write transaction is open on any connection.
    static bool AnyOpen();

private:
    QSqlDatabase FDb;
    QString FConnectionName;
    bool FStarted = false;
    bool FFinished = false;
    bool FStorageFailed = false;
    QString FFailure;
};

/// True when SQLite's (extended) result code is a failure of the file or the system under it (it
/// cannot be opened, read, written, locked or grown, or is damaged), never of a statement's content.
bool StorageError(int sqliteCode);
/// The result code of the connection's last failed call.
int LastErrorCode(const QSqlDatabase& db);

/// Runs a prepared statement that writes. Inside the connection's write transaction it is skipped
/// (EWriteSkipped) after a failure or once SQLite ended the transaction, and its own failure counts
/// for the transaction. Outside one, a file that has moved is not written (EDatabaseError with
/// MovedDatabaseText). A failure raises EDatabaseError with the statement.
void ExecWrite(QSqlQuery& query, const QSqlDatabase& db);
/// ExecWrite for a statement run by other means: run() runs it and answers its failure text, an
/// empty text when it succeeded; sql names the statement in the failure.
void ExecWriteWith(const QSqlDatabase& db, const QString& sql, const std::function<QString()>& run);

} // namespace environment
