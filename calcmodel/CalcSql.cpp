#include "CalcSql.h"

#include "CalcEnvironment.h"

#include "KeptStatements.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QSqlError>
#include <QStringList>

#include <vector>

namespace calc {

namespace {

QString Param(const char* name)
{
    return QLatin1Char(':') + QLatin1String(name);
}

void BindParams(QSqlQuery& query, std::initializer_list<TSqlParam> params)
{
    for (const auto& [name, value] : params)
        query.bindValue(Param(name), value);
}

// Statements that change rows leave nothing to read, so they can always run as kept statements.
bool ChangesRows(const QString& sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"insert", "update", "delete", "replace"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// Runs the connection's kept statement of the text with the values bind() binds, then hands the
// query to read(); the statement is reset when done.
template <class TBind, class TRead>
void ExecKept(const QSqlDatabase& db, const QString& sql, TBind bind, TRead read)
{
    environment::TKeptStatement statement(db, sql);
    QSqlQuery& query = statement.Query();
    bind(query);
    if (ChangesRows(sql))
        environment::ExecWrite(query, db); // joins the connection's multi-row write when one is open
    else if (!query.exec())
        throw environment::EDatabaseError(query.lastError().text(), sql);
    read(query);
}

// Prepares the statement, lets bind() bind its values, and runs it.
template <class TBind> QSqlQuery PrepareAndExec(const QSqlDatabase& db, const QString& sql, TBind bind)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw environment::EDatabaseError(query.lastError().text(), sql);
    bind(query);
    if (!query.exec())
        throw environment::EDatabaseError(query.lastError().text(), sql);
    return query;
}

QString Spelled(const char* statement, TSqlKeywords keywords)
{
    const QString text = QLatin1String(statement);
    return keywords == TSqlKeywords::Upper ? text.toUpper() : text;
}

void ExecRow(const QSqlDatabase& db, const QString& sql, const TSqlColumns& columns, const TSqlParam& key)
{
    ExecKept(
        db, sql,
        [&](QSqlQuery& query) {
            for (const TSqlColumn& column : columns)
                query.bindValue(Param(column.Name), column.Value);
            query.bindValue(Param(key.first), key.second);
        },
        [](QSqlQuery&) {});
}

bool IsNumber(const QVariant& value, bool& whole)
{
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Bool:
        whole = true;
        return true;
    case QMetaType::Double: case QMetaType::Float:
        whole = false;
        return true;
    default:
        return false;
    }
}

// True only where writing the value would store exactly what the row holds: both null, equal
// numbers, or equal texts or bytes. Anything else counts as a change.
bool SameAsStored(const QVariant& stored, const QVariant& value)
{
    if (stored.isNull() || value.isNull())
        return stored.isNull() && value.isNull();
    bool storedWhole = false, valueWhole = false;
    if (IsNumber(stored, storedWhole) && IsNumber(value, valueWhole))
        return storedWhole && valueWhole ? stored.toLongLong() == value.toLongLong()
                                         : stored.toDouble() == value.toDouble();
    const int storedType = stored.metaType().id();
    if (storedType != value.metaType().id())
        return false;
    if (storedType == QMetaType::QString)
        return stored.toString() == value.toString();
    if (storedType == QMetaType::QByteArray)
        return stored.toByteArray() == value.toByteArray();
    return false;
}

// True when every row of the key already holds the values (a kept column with a null value keeps
// what it holds); false when a value differs or the rows cannot be read, so that the update runs
// (and reports its own failure).
bool RowsHoldValues(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key)
{
    QStringList names;
    std::vector<const TSqlColumn*> compared;
    for (const TSqlColumn& column : columns) {
        if (column.KeepWhenNull && column.Value.isNull())
            continue;
        names << QLatin1String(column.Name);
        compared.push_back(&column);
    }
    if (compared.empty())
        return true;
    const QString sql = QStringLiteral("select %1 from %2 where %3 = %4")
                            .arg(names.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(key.first),
                                 Param(key.first));
    bool same = true;
    try {
        ExecKept(db, sql, [&](QSqlQuery& query) { query.bindValue(Param(key.first), key.second); },
                 [&](QSqlQuery& query) {
                     while (same && query.next())
                         for (size_t i = 0; same && i < compared.size(); ++i)
                             same = SameAsStored(query.value(int(i)), compared[i]->Value);
                 });
    } catch (const environment::EDatabaseError&) {
        return false;
    }
    return same;
}

} // namespace

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    auto bind = [&](QSqlQuery& query) { BindParams(query, params); };
    if (!ChangesRows(sql))
        return PrepareAndExec(db, sql, bind); // the caller reads the rows for as long as it likes
    ExecKept(db, sql, bind, [](QSqlQuery&) {});
    return QSqlQuery(); // nothing to read; the kept statement stays with the connection
}

void InsertRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords)
{
    QStringList names, params;
    for (const TSqlColumn& column : columns) {
        names << QLatin1String(column.Name);
        params << Param(column.Name);
    }
    names << QLatin1String(key.first);
    params << Param(key.first);
    ExecRow(db,
            Spelled("insert into %1 (%2) values (%3)", keywords)
                .arg(QLatin1String(table), names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
            columns, key);
}

void UpdateRow(const QSqlDatabase& db, const char* table, const TSqlColumns& columns, const TSqlParam& key,
               TSqlKeywords keywords)
{
    // A row that holds the values already is left as it is: nothing of the file changes, so a
    // calculation that ends where the last one did writes nothing.
    if (RowsHoldValues(db, table, columns, key))
        return;
    QStringList assignments;
    for (const TSqlColumn& column : columns) {
        const QString name = QLatin1String(column.Name);
        assignments << (column.KeepWhenNull
                            ? QStringLiteral("%1 = coalesce(%2, %1)").arg(name, Param(column.Name))
                            : QStringLiteral("%1 = %2").arg(name, Param(column.Name)));
    }
    ExecRow(db,
            Spelled("update %1 set %2 where %3 = %4", keywords)
                .arg(QLatin1String(table), assignments.join(QStringLiteral(", ")), QLatin1String(key.first),
                     Param(key.first)),
            columns, key);
}

bool TryInsertRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords)
{
    try {
        InsertRow(db, table, columns, key, keywords);
        return true;
    } catch (const environment::EWriteSkipped&) {
        return false; // the multi-row write has failed before; it tells the user once
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure(operation, e);
        return false;
    }
}

bool TryUpdateRow(const char* operation, const QSqlDatabase& db, const char* table, const TSqlColumns& columns,
                  const TSqlParam& key, TSqlKeywords keywords)
{
    try {
        UpdateRow(db, table, columns, key, keywords);
        return true;
    } catch (const environment::EWriteSkipped&) {
        return false; // the multi-row write has failed before; it tells the user once
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure(operation, e);
        return false;
    }
}

QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    QVariant value;
    ExecKept(db, sql, [&](QSqlQuery& query) { BindParams(query, params); },
             [&](QSqlQuery& query) {
                 if (query.next())
                     value = query.value(0);
             });
    return value;
}

QString SqlFailureText(const environment::EDatabaseError& e)
{
    return e.Statement() + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
}

void LogWriteFailure(const char* operation, const environment::EDatabaseError& e)
{
    CalcLog(2, environment::lkError,
            QLatin1String(operation) + QStringLiteral(" failed, sqlStr = ") + SqlFailureText(e));
    // Inside a multi-row write the user is told once, when it ends.
    if (!environment::TWriteTransaction::AnyOpen())
        ReportWriteFailure();
}

} // namespace calc
