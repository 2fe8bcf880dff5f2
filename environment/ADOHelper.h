#pragma once

// Shared routines of the program's database code over SQLite (QtSql, driver QSQLITE): opening a
// database file in the program's fixed way, error text, table and column checks, reads that never
// fail on nulls, en-US float text, the yes/no text of element rows, and the repair of row GUIDs.

#include "Numbers.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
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
/// The declared length of a text column (VARCHAR(n)) of the connection's table; defaultLength when the
/// column has none, the table is unknown or the connection is closed. Table and column are constants
/// of the calling code.
int ColumnMaxLength(const QSqlDatabase& db, const QString& table, const QString& column, int defaultLength = 255);

/// Writes a consistent copy of the connection's database into the file, which must not exist yet
/// (VACUUM INTO). False when it failed; error then holds SQLite's answer.
bool CopyDatabaseInto(const QSqlDatabase& db, const QString& file, QSqlError* error);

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
