/*
 * Checks that a project file gains the tables of the generic domain model, first in a newly made
 * file and then in one taken back to the former state. Both tests walk the same name list, so a
 * table added to GenericTables is checked in both. The second test strips a fresh file with SQL,
 * counts what is left, reopens the file by its name and compares it with those counts. Values are
 * read back from the file by name, which shows what was stored and not just what the project
 * object holds.
 */
#include "CalcTestSupport.h"

#include "ADOHelper.h"

#include <QSqlQuery>

#include <map>

using namespace calc;

namespace {

// The tables of the generic domain model that came with template version 1.049.
const char* const GenericTables[] = {
    "PrProject", "PrProjectOption", "BmBuilding", "BmMedia", "BmMediaReference", "BmZone", "BmZoneReference",
    "BmElement", "BmElementReference", "BmElementEnergyConsulting", "CmContact", "CmConnect", "CmAddress",
    "PmPlant", "PmDevice", "PmDeviceUnit", "PmDeviceUnitReference", "PmPipeline", "PmControl", "PmEnvironment",
    "PmConnection", "PdProfile", "PdProfileUsage", "PdProfileTariff", "PdProfileContractRateTariff",
    "PdProfileReference", "SmSite"};

class GenericUpgrade : public calctest::TCalcFixture {
};

TEST_F(GenericUpgrade, TheTemplateHoldsEveryTableWithItsVersionRow)
{
    TModelVirProject* project = NewProject();
    const QString file = project->GetFileName();
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Version from KVRSystem")).toString(), QStringLiteral("1.052"));
    for (const char* table : GenericTables) {
        // The table itself and its row in KVRTABLES are checked apart, since one could exist
        // without the other. The streamed table name tells which pass of the loop failed.
        EXPECT_TRUE(environment::HasTable(project->Database(), QString::fromLatin1(table))) << table;
        // The element rows got their value columns with 1.050.
        const QString version = qstrcmp(table, "BmElement") == 0 ? QStringLiteral("1.050") : QStringLiteral("1.049");
        EXPECT_EQ(ReadBack(file, QStringLiteral("select Version from KVRTABLES where Tabellenname = '%1'")
                                     .arg(QString::fromLatin1(table)))
                      .toString(),
                  version)
            << table;
    }
}

TEST_F(GenericUpgrade, AFileOfTheFormerTemplateGetsTheNewTablesAndKeepsItsRows)
{
    TModelVirProject* project = NewProject();
    const QString file = project->GetFileName();
    // Name and GUID are copied out now, because the project pointer is not used again once the
    // current project is cleared below.
    const QString guid = project->GetGuid().ToString();
    Exec(project->Database(), QStringLiteral("insert into Contacts (LastName, City) values ('Berger', 'Lindau')"));
    // The file as the former template made it: none of the new tables, version 1.048.
    for (const char* table : GenericTables) {
        // Table and version row go together. A row left in KVRTABLES would still claim version
        // 1.049 for a table that is gone.
        Exec(project->Database(), QStringLiteral("drop table %1").arg(QString::fromLatin1(table)));
        Exec(project->Database(),
             QStringLiteral("delete from KVRTABLES where Tabellenname = '%1'").arg(QString::fromLatin1(table)));
    }
    Exec(project->Database(), QStringLiteral("update KVRSystem set Version = '1.048'"));
    // A value typed by a user. It would be lost if the upgrade rebuilt the Projekt row instead of
    // leaving it alone.
    Exec(project->Database(), QStringLiteral("update Projekt set Sachbearbeiter = 'von Hand'"));
    // Every row of every table the former file holds.
    std::map<QString, int> rows;
    {
        // The inner block ends the query before the project is closed, so no open statement holds
        // on to the database.
        QSqlQuery tables(project->Database());
        ASSERT_TRUE(tables.exec(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'")));
        // The names are collected first and counted afterwards, so the counting queries do not run
        // while this one is still stepping through sqlite_master.
        while (tables.next())
            rows[tables.value(0).toString()] = 0;
        for (auto& [table, count] : rows)
            count = ReadBack(file, QStringLiteral("select count(*) from \"%1\"").arg(table)).toInt();
    }
    // Guards the comparison at the end: with no row in Contacts, 0 would equal 0 and prove
    // nothing.
    ASSERT_GT(rows[QStringLiteral("Contacts")], 0);
    SetCurrentProject(nullptr);
    Dialogs.Requests.clear();

    auto reopened = std::make_unique<TModelVirProject>(file);
    reopened->OpenDatabase();
    ASSERT_TRUE(reopened->IsOpen());
    EXPECT_TRUE(reopened->LoadObjectTree());
    for (const char* table : GenericTables)
        EXPECT_TRUE(environment::HasTable(reopened->Database(), QString::fromLatin1(table))) << table;
    EXPECT_TRUE(environment::TableColumns(reopened->Database(), QStringLiteral("BmMedia")).contains(QStringLiteral("Media")));
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Version from KVRSystem")).toString(), QStringLiteral("1.052"));
    // Nothing stored before is lost.
    EXPECT_EQ(ReadBack(file, QStringLiteral("select UUID from Projekt")).toString(), guid);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Sachbearbeiter from Projekt")).toString(), QStringLiteral("von Hand"));
    // KVRTABLES is left out because its rows for the new tables were deleted above, before the
    // counting, so its count is expected to differ after the upgrade.
    for (const auto& [table, count] : rows)
        if (table != QLatin1String("KVRTABLES")) {
            EXPECT_EQ(ReadBack(file, QStringLiteral("select count(*) from \"%1\"").arg(table)).toInt(), count) << table.toStdString();
        }
    EXPECT_EQ(ReadBack(file, QStringLiteral("select City from Contacts where LastName = 'Berger'")).toString(),
              QStringLiteral("Lindau"));
}

} // namespace
