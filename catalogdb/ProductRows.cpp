/*
 * Builds and runs the SQL that tests, appends, changes and deletes single rows by IDNR. Names
 * cannot be bound as parameters, so they pass through CheckedTable and CheckedColumn before they
 * enter the text; values go in by position. The writing functions share Run, which turns a failed
 * statement into false plus its error text, and they catch EDatabaseError to give the same kind of
 * answer.
 */
#include "ProductRows.h"

#include "ADOHelper.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace catalogdb {

namespace {

// Callers may pass null for error when they do not want the text.
void Tell(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The checked column names of the values, in their order.
QStringList Columns(const QSqlDatabase& db, const QString& table, const TProductValues& values)
{
    QStringList names;
    for (const auto& v : values)
        names << environment::CheckedColumn(db, table, v.first);
    return names;
}

bool Run(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    Tell(error, q.lastError().text());
    return false;
}

} // namespace

// A failed query and a refused table name also answer false, so false does not prove that the row
// is absent.
bool ProductRowExists(const QSqlDatabase& db, const QString& table, const QVariant& idnr)
{
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM ") + environment::CheckedTable(db, table) + QStringLiteral(" WHERE IDNR = ?"));
        q.addBindValue(idnr);
        return q.exec() && q.next();
    } catch (const environment::EDatabaseError&) {
        return false;
    }
}

QVariant AppendProductRow(const QSqlDatabase& db, const QString& table, const TProductValues& values, QString* error)
{
    try {
        const QString checked = environment::CheckedTable(db, table);
        const QStringList names = Columns(db, table, values);
        QSqlQuery next(db);
        // COALESCE turns the NULL that MAX gives for an empty table into 0, hence key 1. With a
        // largest IDNR of 41 the key is 42; gaps below are not filled.
        const QVariant key = next.exec(QStringLiteral("SELECT COALESCE(MAX(IDNR), 0) + 1 FROM ") + checked) && next.next()
                                 ? next.value(0)
                                 : QVariant(1);
        QSqlQuery q(db);
        QString columns = QStringLiteral("IDNR");
        for (const QString& n : names)
            columns += QStringLiteral(", ") + n;
        // IDNR stands first, so its key is bound first. Two values A and B give "(IDNR, A, B)
        // VALUES (?, ?, ?)", and the loop below must bind in the order of names.
        q.prepare(QStringLiteral("INSERT INTO ") + checked + QStringLiteral(" (") + columns + QStringLiteral(") VALUES (?") +
                  QStringLiteral(", ?").repeated(names.size()) + QStringLiteral(")"));
        q.addBindValue(key);
        for (const auto& v : values)
            q.addBindValue(v.second);
        return Run(q, error) ? key : QVariant();
    } catch (const environment::EDatabaseError& e) {
        Tell(error, QString::fromUtf8(e.what()));
        return {};
    }
}

bool UpdateProductRow(const QSqlDatabase& db, const QString& table, const QVariant& idnr, const TProductValues& values,
                      QString* error)
{
    try {
        QStringList sets;
        for (const QString& n : Columns(db, table, values))
            sets << n + QStringLiteral(" = ?");
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE ") + environment::CheckedTable(db, table) + QStringLiteral(" SET ") +
                  sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE IDNR = ?"));
        for (const auto& v : values)
            q.addBindValue(v.second);
        // IDNR is the last placeholder and is bound after the SET values. True means that the
        // statement ran, even if no row had that IDNR.
        q.addBindValue(idnr);
        return Run(q, error);
    } catch (const environment::EDatabaseError& e) {
        Tell(error, QString::fromUtf8(e.what()));
        return false;
    }
}

bool DeleteProductRow(const QSqlDatabase& db, const QString& table, const QVariant& idnr, QString* error)
{
    try {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM ") + environment::CheckedTable(db, table) + QStringLiteral(" WHERE IDNR = ?"));
        q.addBindValue(idnr);
        // Deleting an IDNR that no row has still answers true, because the statement itself
        // succeeds.
        return Run(q, error);
    } catch (const environment::EDatabaseError& e) {
        Tell(error, QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace catalogdb
