#pragma once

// Small SQLite fixtures for the tests of the database helpers: database files in a temporary folder,
// filled with SQL text, and their rows read back as text.

#include "ADOHelper.h"
#include "logger.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace testdb {

// The whole file as UTF-8 text; empty when it cannot be read.
inline QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the (empty) file and runs each statement on a read-write connection.
inline void CreateDatabase(const QString& path, const QStringList& statements)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto connection = environment::OpenJetDatabase(path, false);
    ASSERT_TRUE(connection);
    for (const QString& sql : statements) {
        QSqlQuery q(connection->Database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
}

// Runs each statement on the file (created when missing) through a plain connection of its own, so that
// the file is shaped without the helpers under test.
inline void RunStatements(const QString& path, const QStringList& statements)
{
    const QString connection = environment::UniqueConnectionName(QStringLiteral("testdb"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << path.toStdString();
        QSqlQuery query(db);
        for (const QString& statement : statements)
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// All rows of a statement on the file, read through a read-only connection of its own; each value as
// text, so that rows compare whatever type the driver hands back, and "NULL" for a null.
inline QList<QStringList> ReadRows(const QString& path, const QString& sql)
{
    QList<QStringList> rows;
    const QString connection = environment::UniqueConnectionName(QStringLiteral("testdb_reader"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << path.toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            rows << row;
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// The version tables of a project database at `version`, still without table rows.
inline QStringList VersionTables(const QString& version)
{
    return {QStringLiteral("CREATE TABLE KVRSystem (DBTyp VARCHAR(50), Version VARCHAR(10))"),
            QStringLiteral("CREATE TABLE KVRTABLES (Tabellenname VARCHAR(64), Version VARCHAR(10))"),
            QStringLiteral("INSERT INTO KVRSystem VALUES ('VireltoProjekt', '%1')").arg(version)};
}

// Collects the log lines written while it lives.
class TLogCapture {
public:
    TLogCapture()
    {
        environment::Log().SetOnLog([this](const QString& line, int) { Lines << line; });
    }
    ~TLogCapture() { environment::Log().SetOnLog(nullptr); }
    QStringList Lines;
};

} // namespace testdb
