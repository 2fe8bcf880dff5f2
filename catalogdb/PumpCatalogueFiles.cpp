/*
 * Opens a pump catalogue for the length of one call, takes two texts from the first T010 row and
 * closes it again.
 */
#include "PumpCatalogueFiles.h"

#include "ADOHelper.h"
#include "logger.h"

#include <QSqlQuery>

namespace catalogdb {

std::optional<TPumpCatalogueHeader> ReadPumpCatalogueHeader(const QString& fileName)
{
    // Catalogues are only read: they are opened read-only and never made writable.
    std::unique_ptr<environment::TDbConnection> connection = environment::OpenJetDatabase(fileName, true);
    if (!connection) {
        environment::Log().Write(2, environment::lkError, QStringLiteral("VDI-Connection ist nil"));
        return std::nullopt;
    }
    // Stays nullopt when T010 has no row, which is not logged.
    std::optional<TPumpCatalogueHeader> header;
    {
        // The query is declared after the connection and in a scope of its own, so it is gone
        // before the connection it uses is closed.
        QSqlQuery q(connection->Database());
        if (!q.exec(QStringLiteral("SELECT * FROM T010 ORDER BY SA010"))) {
            environment::Log().Write(2, environment::lkError, QStringLiteral("VDI-Datenbank ist nil"));
            return std::nullopt;
        }
        if (q.next())
            header = TPumpCatalogueHeader{q.value(QStringLiteral("Herstellername")).toString(),
                                          q.value(QStringLiteral("RevDatum")).toString()};
    }
    return header;
}

} // namespace catalogdb
