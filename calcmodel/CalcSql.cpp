#include "CalcSql.h"

#include "CalcEnvironment.h"

#include "logger.h"

#include <QSqlError>

namespace calc {

QSqlQuery ExecSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw environment::EDatabaseError(query.lastError().text(), sql);
    for (const auto& [name, value] : params)
        query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    if (!query.exec())
        throw environment::EDatabaseError(query.lastError().text(), sql);
    return query;
}

QVariant ScalarSql(const QSqlDatabase& db, const QString& sql, std::initializer_list<TSqlParam> params)
{
    QSqlQuery query = ExecSql(db, sql, params);
    return query.next() ? query.value(0) : QVariant();
}

QString SqlFailureText(const environment::EDatabaseError& e)
{
    return e.Statement() + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
}

void LogWriteFailure(const char* operation, const environment::EDatabaseError& e)
{
    CalcLog(2, environment::lkError,
            QLatin1String(operation) + QStringLiteral(" failed, sqlStr = ") + SqlFailureText(e));
    ReportWriteFailure();
}

} // namespace calc
