#include "SqliteRows.h"

#include "ADOHelper.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>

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

} // namespace

TSqliteRows::TSqliteRows(const QSqlDatabase& db, const QString& sql) : FSql(sql)
{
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
    const int result = sqlite3_step(FStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw EDatabaseError(FailureText(sqlite3_db_handle(FStatement), "Unable to fetch row"), FSql);
}

int TSqliteRows::ColumnCount() const
{
    return sqlite3_column_count(FStatement);
}

QVariant TSqliteRows::Value(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return {};
    switch (sqlite3_column_type(FStatement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(FStatement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(FStatement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(FStatement, column)),
                                   sqlite3_column_bytes(FStatement, column)));
    default: {
        // Plain ASCII (GUIDs, most names) is taken as it is stored; any other text as UTF-16 from the
        // engine, so that it decodes exactly as through Qt's driver, damaged bytes included.
        const auto* bytes = sqlite3_column_text(FStatement, column);
        const int size = sqlite3_column_bytes(FStatement, column);
        if (bytes && std::all_of(bytes, bytes + size, [](unsigned char c) { return c != 0 && c < 0x80; }))
            return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(bytes), size));
        const auto* chars = static_cast<const QChar*>(sqlite3_column_text16(FStatement, column));
        return QVariant(QString(chars, sqlite3_column_bytes16(FStatement, column) / int(sizeof(QChar))));
    }
    }
}

} // namespace environment
