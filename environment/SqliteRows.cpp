#include "SqliteRows.h"

#include "ADOHelper.h"
#include "WriteTransaction.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace environment {

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

namespace {

// The message of a failure as Qt's driver words it: the engine's text, then what failed.
QString FailureText(sqlite3* db, const char* what)
{
    return QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char(' ') + QLatin1String(what);
}

// One step of a statement: true at a row, false when it is done; a failure raises EDatabaseError
// with the engine's own message, which comes with the reset, as Qt's driver reports it.
bool StepRow(sqlite3_stmt* statement, const QString& sql)
{
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    sqlite3_reset(statement);
    throw EDatabaseError(FailureText(sqlite3_db_handle(statement), "Unable to fetch row"), sql);
}

// A text column of the statement's current row. Plain ASCII (GUIDs, most names) is taken as it is
// stored; any other text as UTF-16 from the engine, so that it decodes exactly as through Qt's
// driver, damaged bytes included.
QString ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* bytes = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (bytes && std::all_of(bytes, bytes + size, [](unsigned char c) { return c != 0 && c < 0x80; }))
        return QString::fromLatin1(reinterpret_cast<const char*>(bytes), size);
    const auto* chars = static_cast<const QChar*>(sqlite3_column_text16(statement, column));
    return QString(chars, sqlite3_column_bytes16(statement, column) / int(sizeof(QChar)));
}

// The answer of ColumnType for a column the statement does not have (SQLite's types count from 1).
constexpr int NoSuchColumn = 0;

// SQLite's type of a column of the current row.
int ColumnType(sqlite3_stmt* statement, int column)
{
    if (!statement || column < 0 || column >= sqlite3_column_count(statement))
        return NoSuchColumn;
    return sqlite3_column_type(statement, column);
}

// A column of the statement's current row as QSqlQuery::value gives it.
QVariant ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (ColumnType(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    case SQLITE_TEXT:
        return QVariant(ColumnText(statement, column));
    default:
        return {};
    }
}

// The typed reads of a column: whole numbers and Null as SQLite holds them, floating numbers through
// the safe conversion of their QVariant, texts and blobs as ColumnValue gives them.
int ColumnInt(sqlite3_stmt* statement, int column)
{
    switch (ColumnType(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(statement, column);
        return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? 0 : int(v);
    }
    case SQLITE_FLOAT:
        return SafeVarToInt(QVariant(sqlite3_column_double(statement, column)));
    case SQLITE_NULL:
        return 0;
    default:
        return SafeVarToInt(ColumnValue(statement, column));
    }
}

double ColumnFloat(sqlite3_stmt* statement, int column)
{
    switch (ColumnType(statement, column)) {
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        // What SafeVarToFloat makes of the double, without a variant for every number of a row.
        const double value = sqlite3_column_double(statement, column);
        return std::isfinite(value) ? value : 0.0;
    }
    case SQLITE_NULL:
        return 0.0;
    default:
        return SafeVarToFloat(ColumnValue(statement, column));
    }
}

bool ColumnBool(sqlite3_stmt* statement, int column)
{
    switch (ColumnType(statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column) != 0;
    case SQLITE_FLOAT:
        return SafeVarToBool(QVariant(sqlite3_column_double(statement, column)));
    case SQLITE_NULL:
        return false;
    default:
        return SafeVarToBool(ColumnValue(statement, column));
    }
}

QString ColumnString(sqlite3_stmt* statement, int column)
{
    switch (ColumnType(statement, column)) {
    case SQLITE_TEXT:
        return ColumnText(statement, column);
    case SQLITE_NULL:
        return {};
    default:
        return ColumnValue(statement, column).toString();
    }
}

} // namespace

int TRowValues::IntAt(int column) const
{
    return SafeVarToInt(Value(column));
}

double TRowValues::FloatAt(int column) const
{
    return SafeVarToFloat(Value(column));
}

bool TRowValues::BoolAt(int column) const
{
    return SafeVarToBool(Value(column));
}

QString TRowValues::TextAt(int column) const
{
    return Value(column).toString();
}

QVariant TSqliteRowValues::Value(int column) const
{
    return ColumnValue(FStatement, column);
}

int TSqliteRowValues::IntAt(int column) const
{
    return ColumnInt(FStatement, column);
}

double TSqliteRowValues::FloatAt(int column) const
{
    return ColumnFloat(FStatement, column);
}

bool TSqliteRowValues::BoolAt(int column) const
{
    return ColumnBool(FStatement, column);
}

QString TSqliteRowValues::TextAt(int column) const
{
    return ColumnString(FStatement, column);
}

TSqliteRows::TSqliteRows(const QSqlDatabase& db, const QString& sql)
{
    FSql = sql;
    sqlite3* handle = SqliteHandle(db);
    if (!handle)
        throw EDatabaseError(QStringLiteral("Keine offene SQLite-Verbindung"), sql);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &FStatement, nullptr) != SQLITE_OK
        || !FStatement) {
        const QString message = FailureText(handle, "Unable to execute statement");
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
        throw EDatabaseError(message, sql);
    }
}

TSqliteRows::~TSqliteRows()
{
    sqlite3_finalize(FStatement);
}

bool TSqliteRows::Next()
{
    return StepRow(FStatement, FSql);
}

int TSqliteRows::ColumnCount() const
{
    return sqlite3_column_count(FStatement);
}

bool TSqliteRows::WholeNumberOrNull(int column, std::optional<qint64>& value) const
{
    switch (ColumnType(FStatement, column)) {
    case SQLITE_INTEGER:
        value = sqlite3_column_int64(FStatement, column);
        return true;
    case SQLITE_NULL:
        value.reset();
        return true;
    default:
        return false;
    }
}

void TSqliteRows::Rerun(int index, qint64 value)
{
    sqlite3_reset(FStatement);
    if (sqlite3_bind_int64(FStatement, index, value) != SQLITE_OK)
        throw EDatabaseError(FailureText(sqlite3_db_handle(FStatement), "Unable to bind parameters"), FSql);
}

namespace {

sqlite3_stmt* StatementOf(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// Null as Qt's driver sees it: a null QVariant, also a null text, bytes, date or time inside a
// valid one.
bool IsNullOfType(const QVariant& value, int type)
{
    switch (type) {
    case QMetaType::QString: return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime*>(value.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime*>(value.constData())->isNull();
    default: return false;
    }
}

} // namespace

TSqliteStatement::TSqliteStatement(QSqlQuery& prepared)
{
    FStatement = StatementOf(prepared);
    FSql = prepared.lastQuery();
    if (!FStatement)
        throw EDatabaseError(QStringLiteral("Keine vorbereitete SQLite-Anweisung"), FSql);
    sqlite3_reset(FStatement);
}

TSqliteStatement::~TSqliteStatement()
{
    // Reset, so that a statement left half-read holds no lock on the file; unbound before the texts
    // it reads in place go.
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
}

int TSqliteStatement::ParameterIndex(const char* name) const
{
    const QByteArray placeholder = QByteArray(":") + name;
    return sqlite3_bind_parameter_index(FStatement, placeholder.constData());
}

void TSqliteStatement::BindAt(int index, const QVariant& value)
{
    if (index <= 0)
        return;
    int result = SQLITE_OK;
    // The types and forms in which Qt's driver binds each kind of value; the usual ones are read
    // where the QVariant holds them, which gives what its conversions give for their own type.
    const int type = value.metaType().id();
    const void* data = value.constData();
    if (value.isNull() || IsNullOfType(value, type)) {
        result = sqlite3_bind_null(FStatement, index);
    } else {
        switch (type) {
        case QMetaType::Double:
            result = sqlite3_bind_double(FStatement, index, *static_cast<const double*>(data));
            break;
        case QMetaType::Int:
            result = sqlite3_bind_int(FStatement, index, *static_cast<const int*>(data));
            break;
        case QMetaType::Bool:
            result = sqlite3_bind_int(FStatement, index, *static_cast<const bool*>(data) ? 1 : 0);
            break;
        case QMetaType::QString:
            result = BindText(index, *static_cast<const QString*>(data));
            break;
        case QMetaType::QByteArray: {
            const QByteArray& bytes = *static_cast<const QByteArray*>(data);
            result = sqlite3_bind_blob(FStatement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::UInt:
            result = sqlite3_bind_int64(FStatement, index, *static_cast<const uint*>(data));
            break;
        case QMetaType::LongLong:
            result = sqlite3_bind_int64(FStatement, index, *static_cast<const qlonglong*>(data));
            break;
        case QMetaType::QDateTime:
            result = BindText(index, value.toDateTime().toString(Qt::ISODateWithMs));
            break;
        case QMetaType::QTime:
            result = BindText(index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            break;
        default:
            result = BindText(index, value.toString());
            break;
        }
    }
    if (result != SQLITE_OK)
        throw EDatabaseError(FailureText(sqlite3_db_handle(FStatement), "Unable to bind parameters"), FSql);
}

int TSqliteStatement::BindText(int index, const QString& text)
{
    // Qt's driver hands SQLite the text in UTF-16, which SQLite turns into the file's encoding. Plain
    // ASCII is the same text in UTF-8: while there is room, it is written here and read in place
    // until the statement is unbound, without SQLite's copy and conversion.
    const qsizetype size = text.size();
    if (size <= qsizetype(sizeof(FTexts)) - FTextsUsed) {
        char* bytes = FTexts + FTextsUsed;
        const QChar* chars = text.constData();
        qsizetype ascii = 0;
        while (ascii < size && chars[ascii].unicode() - 1u < 0x7Fu) {
            bytes[ascii] = char(chars[ascii].unicode());
            ++ascii;
        }
        if (ascii == size) {
            FTextsUsed += size;
            return sqlite3_bind_text(FStatement, index, bytes, int(size), SQLITE_STATIC);
        }
    }
    return sqlite3_bind_text16(FStatement, index, text.utf16(), int(size * sizeof(QChar)), SQLITE_TRANSIENT);
}

bool TSqliteStatement::Next()
{
    return StepRow(FStatement, FSql);
}

void TSqliteStatement::ExecWrite(const QSqlDatabase& db)
{
    ExecWriteWith(db, FSql, [this]() -> QString {
        try {
            Next();
            sqlite3_reset(FStatement); // ready to be bound and run again
            return {};
        } catch (const EDatabaseError& e) {
            return QString::fromUtf8(e.what());
        }
    });
}

} // namespace environment
