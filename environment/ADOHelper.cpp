/*
 * Opens SQLite files as TDbConnection objects, resolves table and column names against the schema,
 * turns variants into plain numbers and truth values, and repairs the UUID column of tables.
 * OpenJetDatabase is the one place that builds a TDbConnection; the object owns the QtSql
 * connection by its name, and Database() looks up a handle by that name on each call. Names that
 * go into SQL text pass through CheckedTable or CheckedColumn, while values are bound, and Run
 * turns a failing statement into EDatabaseError. The reads of the SafeVar group report nothing and
 * fall back to 0, 0.0 or false.
 */
#include "ADOHelper.h"
#include "WriteTransaction.h"

#include "GlobalQN.h"
#include "Guid.h"
#include "KeptStatements.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace environment {

// what() holds the message as UTF-8, because toStdString converts that way, so a handler has to
// decode it with fromUtf8. The schema checks raise this error without a statement.
EDatabaseError::EDatabaseError(const QString& message, const QString& statement)
    : std::runtime_error(message.toStdString()), FStatement(statement)
{
}

EConvertError::EConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}

// --- connections -------------------------------------------------------------------------------

TDbConnection::TDbConnection(QString fileName, QString connectionName, QString connectionString,
                             bool readOnly)
    : FFileName(std::move(fileName)), FConnectionName(std::move(connectionName)),
      FConnectionString(std::move(connectionString)), FReadOnly(readOnly)
{
}

// The order matters: whatever is kept under the connection's name is dropped first, then the
// database is closed, and the name is removed last.
TDbConnection::~TDbConnection()
{
    ForgetKeptStatements(FConnectionName);
    ForgetRowMemos(FConnectionName);
    {
        // The handle lives in a block of its own because removeDatabase must not run while a
        // QSqlDatabase copy of the connection still exists; QtSql would warn that the connection
        // is still in use. The argument false keeps the lookup from opening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

QSqlDatabase TDbConnection::Database() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

QString UniqueConnectionName(const QString& prefix)
{
    // One counter serves all prefixes and is raised atomically, so two threads cannot get the same
    // number. The first call with "vr_db" gives "vr_db#1", the next call with whatever prefix ends
    // in "#2".
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("%1#%2").arg(prefix).arg(++counter);
}

QString JetConnectionString(const QString& fileName)
{
    return QStringLiteral("Provider=QSQLITE;Data Source=") + fileName;
}

QString ADOErrorsToText(const QSqlDatabase& db)
{
    const QSqlError error = db.lastError();
    if (error.type() == QSqlError::NoError)
        return {};
    QStringList parts;
    if (!error.databaseText().isEmpty())
        parts << error.databaseText();
    // The driver text is added only when it differs from the database text, so the same sentence
    // does not appear twice in the log.
    if (!error.driverText().isEmpty() && error.driverText() != error.databaseText())
        parts << error.driverText();
    return parts.join(QStringLiteral("\r\n"));
}

namespace {

// Runs a statement that proves the file is an SQLite database; SQLite itself opens lazily.
bool ProbeDatabase(QSqlDatabase& db, QString& errorText)
{
    QSqlQuery q(db);
    // The count gives one row even for a database without tables, so next() fails only when the
    // file cannot be read as a database. An empty file of zero bytes passes, since SQLite takes it
    // for an empty database.
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next())
        return true;
    errorText = q.lastError().text();
    return false;
}

bool ExecPragma(QSqlDatabase& db, const QString& pragma, QString& errorText)
{
    QSqlQuery q(db);
    if (q.exec(pragma))
        return true;
    errorText = q.lastError().text();
    return false;
}

} // namespace

std::unique_ptr<TDbConnection> OpenJetDatabase(const QString& fileName, bool readOnly, bool serverCursor,
                                               QString* errorTextOut)
{
    Q_UNUSED(serverCursor);
    // A missing file has to be caught here, because a read-write open in SQLite's default mode
    // would create it as a new, empty database.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        if (errorTextOut)
            *errorTextOut = QStringLiteral("Die Datei existiert nicht: ") + fileName;
        return nullptr;
    }

    const QString connectionString = QStringLiteral("Data Source=") + fileName + QLatin1Char(';')
        + (readOnly ? QStringLiteral("Provider=QSQLITE;Mode=Read;")
                    : QStringLiteral("Provider=QSQLITE;Mode=ReadWrite;"));
    const QString name = UniqueConnectionName(QStringLiteral("vr_db"));
    std::unique_ptr<TDbConnection> connection(
        new TDbConnection(fileName, name, connectionString, readOnly));

    // The steps below form one chain in which the first failure sets errorText and skips the rest;
    // ok becomes true only at its end. The QSqlDatabase handle is confined to the inner block, so
    // it is gone before a failed open destroys connection and with it removes the connection name.
    QString errorText;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        // A read-only open never creates, changes or deletes anything, not even a journal file.
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
        // This test comes before the open because SQLite falls back to read-only access when the
        // system denies writing, and the failure would then show only at a later write.
        if (!readOnly && IsFileWriteProtected(fileName)) {
            // The read-only attribute is the user's decision; it is never cleared here.
            errorText = QStringLiteral("Die Datei ist schreibgeschützt.");
        } else if (!db.open()) {
            errorText = ADOErrorsToText(db);
        } else if (!HardenConnection(db)) {
            errorText = QStringLiteral("Die Verbindung kann nicht abgesichert werden.");
        } else if (ProbeDatabase(db, errorText)
                   && (readOnly
                       || (ExecPragma(db, QStringLiteral("PRAGMA journal_mode=DELETE"), errorText)
                           && ExecPragma(db, QStringLiteral("PRAGMA synchronous=FULL"), errorText)))) {
            ok = true;
        }
    }
    if (ok)
        return connection;
    if (errorTextOut)
        *errorTextOut = errorText;

    Log().Write(1, lkError,
                QStringLiteral("Fehler beim Öffnen der Datenbank ") + fileName + QStringLiteral(" :\r\n")
                    + connectionString + QStringLiteral("\r\n") + errorText);
    return nullptr;
}

// --- schema checks -----------------------------------------------------------------------------

bool HasTable(const QSqlDatabase& db, const QString& name)
{
    // The names are compared in upper case on both sides, so the caller's spelling need not match
    // the schema.
    const QStringList tables = MemoisedTables(db);
    const QString wanted = name.toUpper();
    for (const QString& t : tables)
        if (t.toUpper() == wanted)
            return true;
    return false;
}

QString QuoteIdentifier(const QString& name)
{
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {

// The schema spelling of a user table (no views, no engine tables); empty when there is none.
QString SchemaUserTableName(const QSqlDatabase& db, const QString& table)
{
    for (const QString& t : MemoisedTables(db))
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

} // namespace

QStringList TableColumns(const QSqlDatabase& db, const QString& table)
{
    // The name is first brought to its schema spelling, so MemoisedColumns gets the same name
    // whichever case the caller used.
    const QString schemaName = SchemaUserTableName(db, table);
    if (schemaName.isEmpty())
        return {};
    return MemoisedColumns(db, schemaName);
}

QString CheckedTable(const QSqlDatabase& db, const QString& table)
{
    // SQL cannot bind a table name as a parameter, so it has to be put into the statement text.
    // Taking the spelling from the schema instead of the argument means that only names of
    // existing tables get there.
    const QString schemaName = SchemaUserTableName(db, table);
    if (schemaName.isEmpty())
        throw EDatabaseError(QStringLiteral("Tabelle nicht gefunden: ") + table);
    return QuoteIdentifier(schemaName);
}

QString CheckedColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    // An unknown table has an empty column list, so it ends in the same error as an unknown
    // column.
    for (const QString& c : TableColumns(db, table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return QuoteIdentifier(c);
    throw EDatabaseError(QStringLiteral("Spalte nicht gefunden: ") + table + QLatin1Char('.') + column);
}

bool CopyDatabaseInto(const QSqlDatabase& db, const QString& file, QSqlError* error)
{
    // The target path is bound, so quotes in a file name need no escaping. SQLite refuses VACUUM
    // inside a transaction, so none may be open on this connection. The error is written only on
    // failure and only when the caller passed a pointer.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO :target"));
    q.bindValue(QStringLiteral(":target"), file);
    const bool done = q.exec();
    if (!done && error)
        *error = q.lastError();
    return done;
}

int ColumnMaxLength(const QSqlDatabase& db, const QString& table, const QString& column, int defaultLength)
{
    if (!db.isValid() || !db.isOpen())
        return defaultLength;
    QSqlQuery q(db);
    // The table name is a constant of the caller; quoted all the same.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table))))
        return defaultLength;
    // The pattern wants digits alone between the brackets: VARCHAR(60) gives 60, while
    // DECIMAL(10,2) and TEXT do not match and give defaultLength.
    static const QRegularExpression length(QStringLiteral("\\((\\d+)\\)"));
    // In each row of table_info, column 1 is the column's name and column 2 its declared type.
    while (q.next()) {
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QRegularExpressionMatch m = length.match(q.value(2).toString());
        return m.hasMatch() ? m.captured(1).toInt() : defaultLength;
    }
    return defaultLength;
}

// --- safe reads --------------------------------------------------------------------------------

namespace {

bool IsFloatType(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Bool is left out on purpose: the callers treat it separately, because true counts as -1 there
// and not as 1.
bool IsIntegerType(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The common number read behind SafeVarToFloat and SafeVarToBool. No value means null or not a
// number, which lets the callers tell it from a real 0. True gives -1.0, the value that OLE
// variants use for it.
std::optional<double> VariantToDouble(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (IsFloatType(value) || IsIntegerType(value)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    if (value.canConvert<QString>())
        return TryStrToFloatEnUS(value.toString());
    return std::nullopt;
}

} // namespace

int SafeVarToInt(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    if (IsIntegerType(value)) {
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        // A whole number outside the int range gives 0 and is not clamped: 3000000000 is read as
        // 0.
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return 0;
        return static_cast<int>(v);
    }
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (IsFloatType(value)) {
        // NaN has to be sorted out before the range test, since each comparison with it is false
        // and it would reach the cast.
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() - 0.5
            || d > std::numeric_limits<int>::max() + 0.5)
            return 0;
        return static_cast<int>(Round(d));
    }
    // Texts: only whole numbers convert, as an integer read of a text does.
    bool ok = false;
    // Surrounding blanks are allowed, decimals are not: " 12 " gives 12, but "12.5" gives 0,
    // although the float 12.5 would be rounded.
    const int v = value.toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

double SafeVarToFloat(const QVariant& value)
{
    const std::optional<double> d = VariantToDouble(value);
    return d && std::isfinite(*d) ? *d : 0.0;
}

bool SafeVarToBool(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    // The words have to be tested before the number read, which would find no number in them.
    // Other texts count by their number: "-1" is true, "0" and "abc" are false. The German words
    // of TextToBool are not known here.
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    const std::optional<double> d = VariantToDouble(value);
    return d && *d != 0.0;
}

const QLocale& EnUSFormatSettings()
{
    // Built once, on the first call. Omit acts on formatting and Reject on parsing, so 1234.5 is
    // written without a comma and "1,234" is refused instead of being read as 1234.
    static const QLocale locale = [] {
        QLocale l(QLocale::English, QLocale::UnitedStates);
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return locale;
}

bool TextToBool(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("Falsch"), Qt::CaseInsensitive) == 0)
        return false;
    // The text service supplies the message; the fixed German sentence steps in when it returns
    // nothing. Both show the text as given, before trimming.
    QString message = TText::GetTextFmt(2059, text);
    if (message.isEmpty())
        message = QStringLiteral("'%1' ist kein gültiger Wahrheitswert").arg(text);
    throw EConvertError(message);
}

// --- row GUIDs ---------------------------------------------------------------------------------

namespace {

// Values are bound by position, so their order must be that of the question marks in sql.
// Forward-only is set before the statement runs and spares QtSql from caching rows; the callers
// may therefore only step ahead with next().
QSqlQuery Run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EDatabaseError(q.lastError().text(), sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw EDatabaseError(q.lastError().text(), sql);
    return q;
}

// " WHERE (a = ? AND b = ?) OR (...)" with the values in order; empty for no group.
QString WhereClause(const QSqlDatabase& db, const QString& table, const TRowFilter& filter,
                    QVariantList& values)
{
    QStringList groups;
    for (const TRowFilterGroup& group : filter) {
        // An empty group would produce "()", which is no valid SQL. A filter made up of empty
        // groups alone thus selects the whole table.
        if (group.empty())
            continue;
        QStringList terms;
        // Each term and its value are added in the same step, which keeps both lists in step. The
        // groups {a=1, b=2} and {c=3} give ("a" = ? AND "b" = ?) OR ("c" = ?) with the values 1,
        // 2, 3. A null value matches no row, because SQL's = is never true for NULL.
        for (const auto& [column, value] : group) {
            terms << CheckedColumn(db, table, column) + QStringLiteral(" = ?");
            values << value;
        }
        groups << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return groups.isEmpty() ? QString() : QStringLiteral(" WHERE ") + groups.join(QStringLiteral(" OR "));
}

} // namespace

void RepairDuplicateUUIDs(const QSqlDatabase& db, const QString& table, const TRowFilter& filter)
{
    const QString quotedTable = CheckedTable(db, table);
    QVariantList values;
    const QString where = WhereClause(db, table, filter, values);

    // The rows come in LfdNr order, so the first row of a GUID is the original and keeps it.
    QSqlQuery rows = Run(db, QStringLiteral("SELECT LfdNr, UUID FROM ") + quotedTable + where
                                 + QStringLiteral(" ORDER BY LfdNr"),
                         values);
    // The keys are trimmed and in upper case, so spellings of one GUID that differ in case count
    // as equal. With LfdNr 1, 2 and 3 holding A, a and A, row 1 keeps its GUID and rows 2 and 3
    // land in duplicates.
    QSet<QString> seen;
    QVariantList duplicates;
    while (rows.next()) {
        const QVariant uuid = rows.value(1);
        if (uuid.isNull())
            continue;
        const QString key = uuid.toString().trimmed().toUpper();
        if (seen.contains(key))
            duplicates << rows.value(0);
        else
            seen.insert(key);
    }
    rows.finish();

    // The updates run only after the reading query is finished, so the table is not changed under
    // an open cursor. The rows are merely set to NULL here; the closing call of FillMissingUUIDs
    // gives them their new GUIDs.
    const QString clear = QStringLiteral("UPDATE ") + quotedTable
        + QStringLiteral(" SET UUID = NULL WHERE LfdNr = ?");
    for (const QVariant& lfdNr : duplicates)
        Run(db, clear, {lfdNr});

    FillMissingUUIDs(db, table);
}

void FillMissingUUIDs(const QSqlDatabase& db, const QString& table)
{
    const QString quotedTable = CheckedTable(db, table);
    QSqlQuery rows = Run(db, QStringLiteral("SELECT LfdNr FROM ") + quotedTable
                                 + QStringLiteral(" WHERE UUID IS NULL ORDER BY LfdNr"),
                         {});
    // The row numbers are collected first, because each update takes its row out of the set that
    // the query selects.
    QVariantList missing;
    while (rows.next())
        missing << rows.value(0);
    rows.finish();

    const QString update = QStringLiteral("UPDATE ") + quotedTable
        + QStringLiteral(" SET UUID = ? WHERE LfdNr = ?");
    for (const QVariant& lfdNr : missing)
        Run(db, update, {TGuid::NewGuid().ToString(), lfdNr});
}

} // namespace environment
