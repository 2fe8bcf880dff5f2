#pragma once

// A catalogue database for the tests: the shipped schema, optionally the shipped heat-pump rows,
// then statements of the test; opened read-write through a provider of its own.

#include "ADOHelper.h"
#include "dalADOProvider.h"
#include "tempdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace catalogdbtest {

inline QString HerstellerDir()
{
    return QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../../CommonApplicationData/Hersteller"));
}

inline QString ShippedCatalog()
{
    return HerstellerDir() + QStringLiteral("/PART22_Tervona_Wexlar_200506_20090301.mdb");
}

class TCatalogDbFixture : public ::testing::Test {
protected:
    /// Copies the shipped catalogue (rows included when WithRows, else the empty tables) and runs
    /// Statements on the copy; then connects the provider.
    void Open(const QStringList& statements = {}, bool withRows = false)
    {
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("catalog.mdb"));
        ASSERT_TRUE(QFile::copy(ShippedCatalog(), Path));
        QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner);
        QStringList all;
        if (!withRows)
            for (const char* table : {"TcManufacturer", "TcCatalog", "TcCatalogContent", "TcCatalogContents", "TcBasis",
                                      "TcDimension", "TcHeatPumpTechData", "TcHeatPumpCapabilityCurve", "TcMedia",
                                      "TcMediaReference", "TcArticle", "TcArticleReference"})
                all << QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table));
        all << statements;
        if (!all.isEmpty())
            testdb::RunStatements(Path, all);
        Connection = environment::OpenJetDatabase(Path, false);
        ASSERT_TRUE(Connection);
        Provider = core::TDalADOProvider::CreateWithConnection(Connection->Database());
    }

    QList<QStringList> Rows(const QString& sql) { return testdb::ReadRows(Path, sql); }

    QTemporaryDir Dir;
    QString Path;
    std::unique_ptr<environment::TDbConnection> Connection;
    std::unique_ptr<core::TDalADOProvider> Provider;
};

} // namespace catalogdbtest
