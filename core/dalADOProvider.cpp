/*
 * Manages one database connection, its own or a borrowed one, and gives values their text and
 * bound forms. SetConnected and SetDatabase steer OpenConnection and CloseConnection, which branch
 * on FOwnsConnection. The static record-number and BLOB functions need no provider object: they
 * take a connection, check the names against it and run a statement through runQuery, all inside
 * guarded, which turns exceptions into a log entry and a fallback result.
 */
#include "dalADOProvider.h"

#include "dalCore.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace core {

TDalADOProvider::TDalADOProvider() = default;

// FConnected is read from the connection once, here; later changes made elsewhere go unnoticed.
// FDatabase stays empty, so the first SetDatabase with a non-empty name goes through even if it
// names the file already open.
TDalADOProvider::TDalADOProvider(const QSqlDatabase& connection)
    : FBorrowed(connection)
    , FConnected(connection.isOpen())
    , FOwnsConnection(false)
{
    if (connection.isValid())
        FConnectionString = JetConnectionString(connection.databaseName());
}

std::unique_ptr<TDalADOProvider> TDalADOProvider::CreateWithConnection(const QSqlDatabase& connection)
{
    return std::unique_ptr<TDalADOProvider>(new TDalADOProvider(connection));
}

// Defined here because the header only declares TDbConnection, and unique_ptr needs the full type
// to delete it.
TDalADOProvider::~TDalADOProvider() = default;

QSqlDatabase TDalADOProvider::GetConnection() const
{
    if (!FOwnsConnection)
        return FBorrowed;
    return FOwnConnection ? FOwnConnection->Database() : QSqlDatabase();
}

void TDalADOProvider::OpenConnection()
{
    if (FOwnsConnection) {
        QString errorText;
        FOwnConnection = environment::OpenJetDatabase(FDatabase, false, false, &errorText);
        if (!FOwnConnection)
            throw EDalCoreException(QStringLiteral("%1: %2").arg(
                FConnectionString, errorText.isEmpty() ? QStringLiteral("Datei nicht gefunden") : errorText));
        return;
    }
    if (!FBorrowed.isValid())
        throw EDalCoreException(QStringLiteral("Connection = nil"));
    if (!FBorrowed.open())
        throw EDalCoreException(GetADOErrorsText(FBorrowed, true, true, true));
}

// Copies of a QSqlDatabase share one connection, so closing a borrowed one closes it for its owner
// too.
void TDalADOProvider::CloseConnection()
{
    if (FOwnsConnection)
        FOwnConnection.reset();
    else if (FBorrowed.isValid())
        FBorrowed.close();
}

void TDalADOProvider::SetConnected(bool value)
{
    if (value == FConnected)
        return;
    if (value)
        OpenConnection();
    else
        CloseConnection();
    // Reached only when the call above succeeded: if opening throws, the state stays false and a
    // later SetConnected(true) tries again.
    FConnected = value;
}

void TDalADOProvider::SetDatabase(const QString& fileName)
{
    if (fileName == FDatabase)
        return;
    FDatabase = fileName;
    FConnectionString = JetConnectionString(fileName);
    // Qt applies a database name only when the connection is next opened, so a borrowed connection
    // is closed before it is renamed, and reopened below only if the provider counted as
    // connected.
    CloseConnection();
    if (!FOwnsConnection && FBorrowed.isValid())
        FBorrowed.setDatabaseName(fileName);
    if (FConnected)
        OpenConnection();
}

QString TDalADOProvider::QuoteString(const QString& text)
{
    QString inner = text;
    // Inside an SQL literal a quote is written twice; left single, it would end the text early.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString TDalADOProvider::FloatToSQL(double value)
{
    return environment::FloatToStrEnUS(value);
}

QString TDalADOProvider::BoolToSQL(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString TDalADOProvider::DateTimeToSQL(const QDateTime& value)
{
    QString text = FloatToSQL(environment::DateTimeToDayNumber(value));
    ReplaceChar(text, QLatin1Char(','), QLatin1Char('.'));
    return text;
}

QString TDalADOProvider::GUIDToSQL(const TGuid& guid)
{
    return guid.ToString();
}

void TDalADOProvider::ReplaceChar(QString& text, QChar from, QChar to)
{
    text.replace(from, to);
}

QVariant TDalADOProvider::BoolToParam(bool value)
{
    // True is -1, so a condition on a stored flag must not compare with 1.
    return QVariant(value ? -1 : 0);
}

QVariant TDalADOProvider::GUIDToParam(const TGuid& guid)
{
    return QVariant(guid.ToString());
}

QVariant TDalADOProvider::DateTimeToParam(const QDateTime& value)
{
    return QVariant(environment::DateTimeToDayNumber(value));
}

QString TDalADOProvider::JetConnectionString(const QString& fileName)
{
    return environment::JetConnectionString(fileName);
}

QString TDalADOProvider::GetADOErrorsText(const QSqlError& error, bool withSource, bool withSQLState,
                                          bool withHelpFile)
{
    if (error.type() == QSqlError::NoError)
        return QString();
    // With everything asked for, the database text "no such table: T", a driver text and the code
    // 1 give three lines in that order. Empty source or code parts are left out, and an empty
    // database text falls back to the error's general text.
    QStringList lines;
    lines << (error.databaseText().isEmpty() ? error.text() : error.databaseText());
    if (withSource && !error.driverText().isEmpty())
        lines << error.driverText();
    if (withSQLState && !error.nativeErrorCode().isEmpty())
        lines << error.nativeErrorCode();
    // SQLite errors name no help file.
    Q_UNUSED(withHelpFile);
    return lines.join(QStringLiteral("\r\n"));
}

QString TDalADOProvider::GetADOErrorsText(const QSqlDatabase& connection, bool withSource, bool withSQLState,
                                          bool withHelpFile)
{
    return GetADOErrorsText(connection.lastError(), withSource, withSQLState, withHelpFile);
}

namespace {

// Two lines as the record-number and BLOB helpers write them: the failure, then the statement.
void logHelperFailure(const QString& prefix, const QString& text, const QString& statement)
{
    LogDalFailure(prefix + text, statement);
    if (!statement.isEmpty())
        DalLog(QStringLiteral("SQL = ") + statement, 10, 5, -1, 0);
}

// Carries the statement along with the message, so that guarded can log both. It derives from
// std::runtime_error, so its handler must stay ahead of the one for std::exception.
class THelperFailure : public std::runtime_error {
public:
    THelperFailure(const QString& text, const QString& statement)
        : std::runtime_error(text.toStdString())
        , Text(text)
        , Statement(statement)
    {
    }
    QString Text;
    QString Statement;
};

QSqlQuery runQuery(const QSqlDatabase& connection, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(connection);
    // Forward-only must be set before prepare to take effect. Rows can then be read once, front to
    // back, which is enough for the callers here.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw THelperFailure(TDalADOProvider::GetADOErrorsText(query.lastError(), true, true, true), statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw THelperFailure(TDalADOProvider::GetADOErrorsText(query.lastError(), true, true, true), statement);
    // The query still stands before its first row, so a caller that reads must call next() first.
    return query;
}

// Runs Body; every failure (database or other) is logged with the operation's prefix.
template <class T, class F>
T guarded(const QString& prefix, T failed, F body)
{
    try {
        return body();
    } catch (const THelperFailure& e) {
        logHelperFailure(prefix, e.Text, e.Statement);
    } catch (const std::exception& e) {
        logHelperFailure(prefix, ExceptionMessage(e), QString());
    }
    return failed;
}

struct TBlobTarget
{
    QString Table;
    QString Key;
    QString Blob;
};

// Must run inside guarded, as it throws when the connection is not open. The names it returns go
// straight into statement text, because a bound parameter cannot stand for a table or column.
TBlobTarget checkedBlobTarget(const QSqlDatabase& connection, TSqlName table, TSqlName keyField,
                              TSqlName blobField)
{
    if (!connection.isValid() || !connection.isOpen())
        throw std::runtime_error("Connection = nil");
    return {environment::CheckedTable(connection, table.ToString()),
            environment::CheckedColumn(connection, table.ToString(), keyField.ToString()),
            environment::CheckedColumn(connection, table.ToString(), blobField.ToString())};
}

// The first row whose key equals the value exactly; nothing when there is none.
std::optional<QByteArray> readBlob(const QSqlDatabase& connection, TSqlName table, TSqlName keyField,
                                   const QVariant& keyValue, TSqlName blobField)
{
    const TBlobTarget target = checkedBlobTarget(connection, table, keyField, blobField);
    QSqlQuery query = runQuery(connection,
                               QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                   .arg(target.Blob, target.Table, target.Key),
                               {keyValue});
    // No row gives nothing, whereas a row with NULL in the column gives an empty array. A null key
    // finds no row, since = does not hold for NULL.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toByteArray();
}

const QString saveFilePrefix = QStringLiteral("TDalADOProviderHelperClass - SaveFileToDatabase - ");
const QString loadFilePrefix = QStringLiteral("TDalADOProviderHelperClass - LoadFileFromDatabase - ");

} // namespace

int TDalADOProvider::TableMaxRecordValue(const QSqlDatabase& connection, TSqlName table, TSqlName field)
{
    if (!connection.isValid())
        return 0;
    return guarded(QStringLiteral("TDalADOProvider - TableMaxRecordValue - "), 0, [&] {
        const QString statement = QStringLiteral("SELECT MAX(%1) + 1 AS NEW_ID FROM %2")
                                      .arg(environment::CheckedColumn(connection, table.ToString(), field.ToString()),
                                           environment::CheckedTable(connection, table.ToString()));
        QSqlQuery query = runQuery(connection, statement, {});
        if (!query.next())
            return 0;
        // With 41 as the highest value the query returns 42. MAX over no rows, or over nothing but
        // NULLs, is NULL, and adding 1 leaves it NULL, which becomes 1 here. The number is not
        // reserved, so the caller must insert its record before the next number is asked for.
        const QVariant newId = query.value(0);
        if (VarIsNull(newId))
            return 1;
        return VarToInt(newId);
    });
}

bool TDalADOProviderHelperClass::SaveFileToDatabase(const QSqlDatabase& connection, TSqlName table,
                                                    TSqlName keyField, const QVariant& keyValue, TSqlName blobField,
                                                    const QString& fileName)
{
    // A missing file answers false without a log entry; one that exists but cannot be opened
    // throws below and is logged.
    if (fileName.isEmpty() || !QFile::exists(fileName))
        return false;
    return guarded(saveFilePrefix, false, [&] {
        const TBlobTarget target = checkedBlobTarget(connection, table, keyField, blobField);
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        // The bytes bind first and the key second, following the order of the question marks. The
        // inner SELECT narrows the update to one row: with three rows of the same key only the one
        // with the lowest rowid changes.
        QSqlQuery query = runQuery(
            connection,
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 WHERE %3 = ? ORDER BY rowid LIMIT 1)")
                .arg(target.Table, target.Blob, target.Key),
            {QVariant(bytes), keyValue});
        // Zero affected rows means the key was not found, which answers false without a log entry.
        return query.numRowsAffected() == 1;
    });
}

bool TDalADOProviderHelperClass::LoadFileFromDatabase(const QSqlDatabase& connection, TSqlName table,
                                                      TSqlName keyField, const QVariant& keyValue,
                                                      TSqlName blobField, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    return guarded(loadFilePrefix, false, [&] {
        // Read before the file is opened, so a missing row leaves an existing file untouched
        // instead of truncating it.
        const auto bytes = readBlob(connection, table, keyField, keyValue, blobField);
        if (!bytes)
            return false;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size())
            throw std::runtime_error(file.errorString().toStdString());
        return true;
    });
}

std::optional<QByteArray> TDalADOProviderHelperClass::LoadFileFromDatabase(const QSqlDatabase& connection,
                                                                           TSqlName table, TSqlName keyField,
                                                                           const QVariant& keyValue,
                                                                           TSqlName blobField)
{
    // An empty result can mean a missing row or a failure; only the failure is logged.
    return guarded(loadFilePrefix, std::optional<QByteArray>(),
                   [&] { return readBlob(connection, table, keyField, keyValue, blobField); });
}

} // namespace core
