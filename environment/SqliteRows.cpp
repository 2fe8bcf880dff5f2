#include "SqliteRows.h"

#include "ADOHelper.h"
#include "WriteTransaction.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace environment {

sqlite3* DriverHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

namespace {

// Whether the driver's SQLite is the program's: unknown until the first open connection answers.
enum TDirect : int { Unknown, Direct, Plain };
std::atomic<int> gDirect{Unknown};
// VR_PLAIN_QT_SQLITE=1 runs a whole program or test on the plain path.
std::atomic<bool> gForcedPlain{qEnvironmentVariableIntValue("VR_PLAIN_QT_SQLITE") == 1};
std::mutex gDirectMutex;
TDriverSqlite gDriverSqlite;

// The library (its load address) that holds Address; null when none does.
void* LibraryOf(const void* address)
{
    Dl_info info{};
    return address && dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// The handle of the loaded library that holds the driver's code.
void* DriverLibrary(const QSqlDriver* driver)
{
    // The first word of a polymorphic object points into its class's table, in the driver's library.
    const void* table = *reinterpret_cast<void* const*>(driver);
    Dl_info info{};
    if (dladdr(table, &info) == 0 || !info.dli_fname)
        return nullptr;
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

template <class TFunction> void Resolve(void* library, const char* name, TFunction& function)
{
    function = library ? reinterpret_cast<TFunction>(dlsym(library, name)) : nullptr;
}

// Asks Qt's driver which engine it runs and where its sqlite3_step lies; the program works on the
// driver's objects itself only when both are its own.
TDirect Decide(const QSqlDriver* driver)
{
    QString driverSource;
    bool asked = false;
    {
        QSqlQuery query(driver->createResult());
        asked = query.exec(QStringLiteral("select sqlite_source_id()")) && query.next();
        driverSource = asked ? query.value(0).toString() : QString();
    }
    void* library = DriverLibrary(driver);
    const void* driverStep = library ? dlsym(library, "sqlite3_step") : nullptr;
    const bool same = asked && driverSource == QLatin1String(sqlite3_sourceid()) && driverStep
                      && LibraryOf(driverStep) == LibraryOf(reinterpret_cast<const void*>(&sqlite3_step));
    if (same) {
        gDriverSqlite.DbConfig = &sqlite3_db_config;
        gDriverSqlite.GetAutocommit = &sqlite3_get_autocommit;
        gDriverSqlite.Exec = &sqlite3_exec;
        gDriverSqlite.FileControl = &sqlite3_file_control;
        gDriverSqlite.ExtendedErrcode = &sqlite3_extended_errcode;
    } else {
        // The driver's own library, where it offers these: never the program's on its handle.
        Resolve(library, "sqlite3_db_config", gDriverSqlite.DbConfig);
        Resolve(library, "sqlite3_get_autocommit", gDriverSqlite.GetAutocommit);
        Resolve(library, "sqlite3_exec", gDriverSqlite.Exec);
        Resolve(library, "sqlite3_file_control", gDriverSqlite.FileControl);
        Resolve(library, "sqlite3_extended_errcode", gDriverSqlite.ExtendedErrcode);
    }
    if (library)
        dlclose(library); // only a reference of RTLD_NOLOAD: the driver stays loaded
    return same ? Direct : Plain;
}

TDirect DecisionFor(const QSqlDriver* driver)
{
    int decided = gDirect.load();
    if (decided == Unknown) {
        if (!driver || !driver->isOpen() || qstrcmp(driver->handle().typeName(), "sqlite3*") != 0)
            return Unknown;
        std::lock_guard<std::mutex> lock(gDirectMutex);
        decided = gDirect.load();
        if (decided == Unknown) {
            decided = Decide(driver);
            gDirect.store(decided);
        }
    }
    return TDirect(decided);
}

TDirect DecisionFor(const QSqlDatabase& db)
{
    return db.isValid() && db.isOpen() ? DecisionFor(db.driver()) : Unknown;
}

} // namespace

bool SqliteDirectUse(const QSqlDatabase& db)
{
    return DecisionFor(db) == Direct && !gForcedPlain.load();
}

void ForcePlainQtSqlite(bool force)
{
    gForcedPlain.store(force);
}

const TDriverSqlite& DriverSqlite(const QSqlDatabase& db)
{
    static const TDriverSqlite none;
    if (DecisionFor(db) == Unknown)
        return none;
    return gDriverSqlite;
}

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    return SqliteDirectUse(db) ? DriverHandle(db) : nullptr;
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
    if (FPlain)
        return column >= 0 && column < FPlain->record().count() ? FPlain->value(column) : QVariant();
    return ColumnValue(FStatement, column);
}

int TSqliteRowValues::IntAt(int column) const
{
    if (FPlain)
        return TRowValues::IntAt(column);
    return ColumnInt(FStatement, column);
}

double TSqliteRowValues::FloatAt(int column) const
{
    if (FPlain)
        return TRowValues::FloatAt(column);
    return ColumnFloat(FStatement, column);
}

bool TSqliteRowValues::BoolAt(int column) const
{
    if (FPlain)
        return TRowValues::BoolAt(column);
    return ColumnBool(FStatement, column);
}

QString TSqliteRowValues::TextAt(int column) const
{
    if (FPlain)
        return TRowValues::TextAt(column);
    return ColumnString(FStatement, column);
}

namespace {

// Hands each position of a statement's text outside quotes to visit, which returns the position
// after what it read there (i + 1 for a character it passes over).
template <typename TVisit>
void ForEachUnquoted(const QString& sql, TVisit visit)
{
    QChar quote;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            ++i;
        } else {
            i = visit(i);
        }
    }
}

// The highest position of a "?" or "?N" placeholder of a statement's text, outside quotes.
int HighestPosition(const QString& sql)
{
    int highest = 0;
    int plain = 0;
    ForEachUnquoted(sql, [&](qsizetype i) {
        if (sql.at(i) != u'?')
            return i + 1;
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        const int position = end > i + 1 ? sql.mid(i + 1, end - i - 1).toInt() : ++plain;
        highest = std::max(highest, position);
        plain = std::max(plain, position);
        return end;
    });
    return highest;
}

} // namespace

TSqliteRows::TSqliteRows(const QSqlDatabase& db, const QString& sql)
{
    FSql = sql;
    if (db.isValid() && db.isOpen() && !SqliteDirectUse(db)) {
        FPlainQuery.emplace(db);
        FPlainQuery->setForwardOnly(true);
        // Run at once, so that its columns are known before its first row is read; a parameter
        // not bound yet (Rerun binds it) is null, as on SQLite's statement.
        if (!FPlainQuery->prepare(sql))
            throw EDatabaseError(FPlainQuery->lastError().text(), sql);
        for (int position = 0; position < HighestPosition(sql); ++position)
            FPlainQuery->bindValue(position, QVariant());
        if (!FPlainQuery->exec())
            throw EDatabaseError(FPlainQuery->lastError().text(), sql);
        FPlain = &*FPlainQuery;
        FPlainRun = true;
        return;
    }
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

namespace {

// One step of a statement on Qt's own interface: run when it has not run since it was bound, then
// the next row; a failure raises EDatabaseError with the driver's message.
bool StepPlain(QSqlQuery& query, bool& run, const QString& sql)
{
    if (!run) {
        if (!query.exec())
            throw EDatabaseError(query.lastError().text(), sql);
        run = true;
    }
    if (!query.isSelect())
        return false;
    if (query.next())
        return true;
    if (query.lastError().isValid())
        throw EDatabaseError(query.lastError().text(), sql);
    return false;
}

} // namespace

bool TSqliteRows::Next()
{
    if (FPlain)
        return StepPlain(*FPlain, FPlainRun, FSql);
    return StepRow(FStatement, FSql);
}

int TSqliteRows::ColumnCount() const
{
    if (FPlain)
        return FPlain->record().count();
    return sqlite3_column_count(FStatement);
}

bool TSqliteRows::WholeNumberOrNull(int column, std::optional<qint64>& value) const
{
    if (FPlain) {
        if (column < 0 || column >= FPlain->record().count())
            return false;
        const QVariant v = FPlain->value(column);
        if (v.isNull()) {
            value.reset();
            return true;
        }
        switch (v.metaType().id()) {
        case QMetaType::LongLong: case QMetaType::Int: case QMetaType::UInt: case QMetaType::ULongLong:
            value = v.toLongLong();
            return true;
        default:
            return false;
        }
    }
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
    if (FPlain) {
        if (index < 1 || index > HighestPosition(FSql))
            throw EDatabaseError(QStringLiteral("Unable to bind parameters"), FSql);
        FPlain->finish();
        FPlain->bindValue(index - 1, QVariant(qlonglong(value)));
        FPlainRun = false;
        return;
    }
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

namespace {

// The named placeholders of a statement's text in order of first use, outside quotes: SQLite's
// positions of them. Empty for a text of "?" placeholders (bound by position).
QStringList PlaceholderNames(const QString& sql)
{
    QStringList names;
    const auto namePart = [&sql](qsizetype i) {
        return i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_');
    };
    ForEachUnquoted(sql, [&](qsizetype i) {
        if (sql.at(i) != u':' || !namePart(i + 1))
            return i + 1;
        qsizetype end = i + 1;
        while (namePart(end))
            ++end;
        const QString name = sql.mid(i, end - i);
        if (!names.contains(name))
            names << name;
        return end;
    });
    return names;
}

} // namespace

TSqliteStatement::TSqliteStatement(QSqlQuery& prepared)
{
    FSql = prepared.lastQuery();
    if (DecisionFor(prepared.driver()) != Direct || gForcedPlain.load()) {
        // Bound, run and read through Qt's own interface. Every placeholder starts as null, as it
        // does on SQLite's statement after the last use cleared it.
        if (!prepared.driver() || FSql.isEmpty())
            throw EDatabaseError(QStringLiteral("Keine vorbereitete SQLite-Anweisung"), FSql);
        FPlain = &prepared;
        FPlainNames = PlaceholderNames(FSql);
        prepared.finish();
        for (qsizetype i = 0; i < FPlainNames.size(); ++i)
            prepared.bindValue(FPlainNames.at(i), QVariant());
        return;
    }
    FStatement = StatementOf(prepared);
    if (!FStatement)
        throw EDatabaseError(QStringLiteral("Keine vorbereitete SQLite-Anweisung"), FSql);
    sqlite3_reset(FStatement);
}

TSqliteStatement::~TSqliteStatement()
{
    if (FPlain) {
        FPlain->finish(); // holds no lock on the file
        return;
    }
    // Reset, so that a statement left half-read holds no lock on the file; unbound before the texts
    // it reads in place go.
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
}

int TSqliteStatement::ParameterIndex(const char* name) const
{
    const QByteArray placeholder = QByteArray(":") + name;
    if (FPlain)
        return int(FPlainNames.indexOf(QString::fromLatin1(placeholder))) + 1;
    return sqlite3_bind_parameter_index(FStatement, placeholder.constData());
}

void TSqliteStatement::BindAt(int index, const QVariant& value)
{
    if (index <= 0)
        return;
    if (FPlain) {
        if (index <= FPlainNames.size())
            FPlain->bindValue(FPlainNames.at(index - 1), value);
        else
            FPlain->bindValue(index - 1, value);
        FPlainRun = false;
        return;
    }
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
    if (FPlain)
        return StepPlain(*FPlain, FPlainRun, FSql);
    return StepRow(FStatement, FSql);
}

void TSqliteStatement::ExecWrite(const QSqlDatabase& db)
{
    ExecWriteWith(db, FSql, [this]() -> QString {
        try {
            Next();
            // ready to be bound and run again
            if (FPlain) {
                FPlain->finish();
                FPlainRun = false;
            } else {
                sqlite3_reset(FStatement);
            }
            return {};
        } catch (const EDatabaseError& e) {
            return QString::fromUtf8(e.what());
        }
    });
}

} // namespace environment
