#pragma once

// Small SQLite fixtures for the tests of the database helpers: an empty database file in a
// temporary folder, filled with SQL text.

#include "ADOHelper.h"
#include "logger.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace testdb {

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
