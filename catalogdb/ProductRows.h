#pragma once

// The rows of a table of the generator product catalogue, each keyed by its IDNR, as the catalogue's
// maintenance writes them. Table and column names are checked against the schema; every value is
// bound. A failure answers false (or an invalid key) with the database's text in error.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace catalogdb {

using TProductValues = QList<QPair<QString, QVariant>>;

/// True when the table has a row of that IDNR.
bool ProductRowExists(const QSqlDatabase& db, const QString& table, const QVariant& idnr);
/// Appends a row under the next free IDNR (one above the largest, 1 in an empty table) and answers
/// that key; an invalid QVariant when it could not be written.
QVariant AppendProductRow(const QSqlDatabase& db, const QString& table, const TProductValues& values, QString* error);
/// Sets the given columns of the row of that IDNR.
bool UpdateProductRow(const QSqlDatabase& db, const QString& table, const QVariant& idnr, const TProductValues& values,
                      QString* error);
/// Deletes the row of that IDNR.
bool DeleteProductRow(const QSqlDatabase& db, const QString& table, const QVariant& idnr, QString* error);

} // namespace catalogdb
