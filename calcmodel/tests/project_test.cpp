#include "CalcTestSupport.h"
#include "RestoreOnExit.h"

#include "IniFile.h"
#include "Numbers.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QFileInfo>

using namespace calc;

namespace {

class CalcProject : public calctest::TCalcFixture
{
protected:
    // Creates a project, changes its file with the statements, and opens it again as a new object.
    std::unique_ptr<TModelVirProject> Reopen(std::initializer_list<const char*> statements)
    {
        TModelVirProject* project = NewProject();
        const QString file = project->GetFileName();
        for (const char* sql : statements)
            Exec(project->Database(), QString::fromLatin1(sql));
        SetCurrentProject(nullptr);
        Dialogs.Requests.clear();
        auto reopened = std::make_unique<TModelVirProject>(file);
        reopened->OpenDatabase();
        return reopened;
    }
};

TEST_F(CalcProject, UniqueFileNamesSkipOne)
{
    const QString folder = environment::Path().ProjektdatenDir;
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus.virelto"));
    NewProject();
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus(2).virelto"));
    NewProject();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Haus(2).virelto")));
    EXPECT_EQ(UniqueProjectFileName(QStringLiteral("Haus")), folder + QStringLiteral("Haus(3).virelto"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Haus(1).virelto")));
}

TEST_F(CalcProject, NewProjectIsWrittenWithItsOwnerAndDefaults)
{
    TModelVirProject* project = NewProject();
    ASSERT_TRUE(project && project->IsOpen());
    const QString file = project->GetFileName();
    EXPECT_EQ(project->Name, QStringLiteral("Haus"));
    EXPECT_EQ(project->PowerFactor, 100);
    EXPECT_GT(project->Owner().Number, 0);

    const QString guid = project->GetGuid().ToString();
    EXPECT_EQ(ReadBack(file, QStringLiteral("select UUID from Projekt")).toString(), guid);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select PowerFaktor from Projekt")).toInt(), 100);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select ProjektAdrID from Projekt")).toInt(), project->Owner().Number);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Title from Contacts where RecordID = %1")
                                 .arg(project->Owner().Number))
                  .toString(),
              QStringLiteral("Herrn"));
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(CalcProject, EditsAreWrittenThroughAtOnceWithRollbackJournal)
{
    TModelVirProject* project = NewProject();
    QSqlQuery pragma(project->Database());
    ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA journal_mode")) && pragma.next());
    EXPECT_EQ(pragma.value(0).toString().toLower(), QStringLiteral("delete"));
    ASSERT_TRUE(pragma.exec(QStringLiteral("PRAGMA synchronous")) && pragma.next());
    EXPECT_EQ(pragma.value(0).toInt(), 2); // FULL

    project->Clerk = QStringLiteral("O'Brien; drop table Projekt");
    project->SetDesignOutdoorTemperature(-14.0);
    ASSERT_TRUE(project->Save(true));
    // Another reader sees the edit while the project is still open.
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Sachbearbeiter from Projekt")).toString(),
              project->Clerk);
    EXPECT_DOUBLE_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Normaussentemperatur from Projekt")).toDouble(), -14.0);
}

TEST_F(CalcProject, LastChangeIsStoredAsDayNumberOfWholeSeconds)
{
    TModelVirProject* project = NewProject();
    const double before = environment::DateTimeToDayNumber(QDateTime::currentDateTime()) - 1.0 / 86400.0;
    ASSERT_TRUE(project->Save(false));
    const QString file = project->GetFileName();
    EXPECT_EQ(ReadBack(file, QStringLiteral("select typeof(LastChange) from Projekt")).toString(), QStringLiteral("real"));
    const double stored = ReadBack(file, QStringLiteral("select LastChange from Projekt")).toDouble();
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, environment::DateTimeToDayNumber(QDateTime::currentDateTime()));
    EXPECT_EQ(environment::DayNumberToDateTime(stored).time().msec(), 0);
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Programmversion from Projekt")).toString(),
              QStringLiteral("Virelto Version ") + environment::ProgramVersion());

    auto reopened = std::make_unique<TModelVirProject>(file);
    SetCurrentProject(nullptr);
    reopened->OpenDatabase();
    ASSERT_TRUE(reopened->LoadObjectTree());
    EXPECT_DOUBLE_EQ(reopened->LastChange, stored);
}

TEST_F(CalcProject, FileWithoutProjectRowLoadsWithOwnerOneAndFullPowerFactor)
{
    auto project = Reopen({"delete from Projekt"});
    ASSERT_TRUE(project->IsOpen());
    project->PowerFactor = 55;
    ASSERT_TRUE(project->LoadObjectTree());
    EXPECT_EQ(project->Owner().Number, 1);
    EXPECT_EQ(project->PowerFactor, 55); // no row, nothing read
    auto fresh = std::make_unique<TModelVirProject>(project->GetFileName());
    project.reset();
    fresh->OpenDatabase();
    ASSERT_TRUE(fresh->LoadObjectTree());
    EXPECT_EQ(fresh->Owner().Number, 1);
    EXPECT_EQ(fresh->PowerFactor, 100);
}

TEST_F(CalcProject, ProjectRowWithoutOwnerGetsANewOwnerRow)
{
    auto project = Reopen({"update Projekt set ProjektAdrID = 0, PowerFaktor = NULL"});
    ASSERT_TRUE(project->LoadObjectTree());
    EXPECT_GT(project->Owner().Number, 1);
    EXPECT_EQ(project->PowerFactor, 100);
}

TEST_F(CalcProject, NewerFileIsRefusedWithLogLineAndMessage)
{
    auto project = Reopen({"update KVRSystem set Version = '1.052'"});
    EXPECT_FALSE(project->IsOpen());
    EXPECT_TRUE(LogContains(QStringLiteral("Projektdatenbank ist neuer als die MusterDB. Bitte Installation kontrollieren!")));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Das Projekt konnte nicht geöffnet werden")));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.endsWith(environment::GetText(5704)));
}

TEST_F(CalcProject, FileOfAnotherKindIsRefused)
{
    auto project = Reopen({"update KVRSystem set DBTyp = 'VireltoUserData'"});
    EXPECT_FALSE(project->IsOpen());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(txtNotAProject));
}

TEST_F(CalcProject, FileWithoutVersionTablesOpensUnchanged)
{
    auto project = Reopen({"drop table KVRSystem", "drop table KVRTABLES"});
    EXPECT_TRUE(project->IsOpen());
    EXPECT_TRUE(project->LoadObjectTree());
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
    EXPECT_FALSE(QDir(environment::Path().BackupDir).exists());
}

TEST_F(CalcProject, OlderFileIsBackedUpAndUpgraded)
{
    auto project = Reopen({"update KVRSystem set Version = '1.047'",
                           "update KVRTABLES set Version = '1.047' where Tabellenname = 'Gebaeude'",
                           "alter table Gebaeude drop column Baujahr"});
    ASSERT_TRUE(project->IsOpen());
    EXPECT_TRUE(environment::TableColumns(project->Database(), QStringLiteral("Gebaeude")).contains(QStringLiteral("Baujahr")));
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select Version from KVRSystem")).toString(),
              QStringLiteral("1.051"));
    const QStringList backups = QDir(environment::Path().BackupDir).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].endsWith(QStringLiteral("_Haus.virelto")));
    EXPECT_TRUE(project->LoadObjectTree());
}

TEST_F(CalcProject, FileWithoutTheRecalculationMarkGetsItsColumnAndLoadsUnmarked)
{
    auto project = Reopen({"update KVRSystem set Version = '1.050'",
                           "update KVRTABLES set Version = '1.048' where Tabellenname = 'Gebaeude'",
                           "alter table Gebaeude drop column Neuberechnen",
                           "insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID) values "
                           "(1, 1, 'Alt', '{0BADF00D-0000-4000-8000-00000000B001}')"});
    ASSERT_TRUE(project->IsOpen());
    EXPECT_TRUE(environment::TableColumns(project->Database(), QStringLiteral("Gebaeude")).contains(QStringLiteral("Neuberechnen")));
    ASSERT_TRUE(project->LoadObjectTree());
    ASSERT_EQ(project->Buildings.Count(), 1);
    EXPECT_EQ(project->Buildings.Item<TModelVirBuilding>(0)->RecalcNeeded(), 0);
}

TEST_F(CalcProject, BackupNamesArePaddedWithBlanks)
{
    EXPECT_EQ(TModelVirProject::BackupFileName(QDateTime(QDate(2026, 3, 3), QTime(9, 5)),
                                               QStringLiteral("/x/Haus.virelto")),
              QStringLiteral("2026. 3. 3_ 9UHR 5_Haus.virelto"));
    EXPECT_EQ(TModelVirProject::BackupFileName(QDateTime(QDate(2026, 12, 24), QTime(18, 30)),
                                               QStringLiteral("Haus.virelto")),
              QStringLiteral("2026.12.24_18UHR30_Haus.virelto"));
    EXPECT_FALSE(TModelVirProject::BackupFile(Temp.filePath(QStringLiteral("missing.virelto"))));
}

TEST_F(CalcProject, CloseTakesABackupOnlyWhenTheSettingsAskForIt)
{
    struct TCase
    {
        int Periode;
        int Backups;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    const QString ini = environment::QNIniPath();
    for (const TCase& c : cases) {
        QDir(environment::Path().BackupDir).removeRecursively();
        ASSERT_TRUE(environment::TIniFile(ini).WriteInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), c.Periode));
        TModelVirProject* project = NewProject();
        project->CloseDatabase();
        EXPECT_FALSE(project->IsOpen());
        EXPECT_EQ(QDir(environment::Path().BackupDir).entryList(QDir::Files).size(), c.Backups) << c.Periode;
    }
}

TEST_F(CalcProject, VersionComparisonGoesPartByPart)
{
    struct TCase
    {
        const char* Stored;
        const char* Program;
        bool AtLeast;
    } cases[] = {
        {"Virelto Version 3.0.0", "2.5.1.0", true},   {"Virelto Version 2.5.1", "3.0.0.0", false},
        {"Virelto Version 2.5.1", "2.5.1.9", true},   {"Virelto Version 2.10.0", "2.9.0.0", true},
        {"Virelto Version 2.5", "2.5.1.0", false},    {"Virelto Version x.1.1", "0.1.1.0", true},
        {"", "0.0.0.0", true},                        {"", "1.0.0.0", false},
    };
    TModelVirProject project(QStringLiteral("x.virelto"));
    for (const TCase& c : cases) {
        project.ProgramVersion = QLatin1String(c.Stored);
        EXPECT_EQ(project.IsProjectVersionAtLeast(QLatin1String(c.Program)), c.AtLeast) << c.Stored << " vs " << c.Program;
    }
}

TEST_F(CalcProject, OutdoorTemperatureSetterUpdatesElementsOnlyWithinRange)
{
    calctest::TRecordingElements elements;
    SetElementDataBinding(&elements);
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    TModelVirProject project(QStringLiteral("x.virelto"));
    project.SetDesignOutdoorTemperature(-45.0);
    EXPECT_DOUBLE_EQ(project.DesignOutdoorTemperature(), -45.0);
    EXPECT_TRUE(elements.Calls.empty());

    project.SetDesignOutdoorTemperature(-12.0);
    ASSERT_EQ(elements.Calls.size(), 1u);
    EXPECT_DOUBLE_EQ(elements.Calls[0].first, -12.0);
    project.SetDesignOutdoorTemperature(-12.00005);
    EXPECT_EQ(elements.Calls.size(), 1u);
    project.SetAnnualMeanTemperature(9.5);
    ASSERT_EQ(elements.Calls.size(), 2u);
    EXPECT_DOUBLE_EQ(elements.Calls[1].first, project.DesignOutdoorTemperature());
    EXPECT_DOUBLE_EQ(elements.Calls[1].second, 9.5);
}

TEST_F(CalcProject, CheckWantsAnOutdoorTemperatureBelowZero)
{
    TModelVirProject project(QStringLiteral("x.virelto"));
    struct TCase
    {
        double Temperature;
        unsigned char State;
    } cases[] = {{0.0, stError}, {5.0, stError}, {-0.5, stOk}, {-12.0, stOk}};
    for (const TCase& c : cases) {
        project.SetDesignOutdoorTemperature(c.Temperature);
        EXPECT_EQ(project.Check(), c.State) << c.Temperature;
        if (c.State == stError) {
            ASSERT_EQ(project.Messages().Count(), 1);
            EXPECT_EQ(project.Messages().GetItem(0)->GetText(), environment::GetText(5706));
            EXPECT_EQ(project.Messages().GetItem(0)->GetKind(), mkFehler);
            EXPECT_EQ(project.LastMessageText, environment::GetText(5705));
        } else {
            EXPECT_EQ(project.Messages().Count(), 0);
        }
    }
}

TEST_F(CalcProject, CreateFailsVisiblyWhenTheFileCannotBeWritten)
{
    EXPECT_FALSE(CreateProjectFile(Temp.filePath(QStringLiteral("no/such/folder/Haus.virelto"))));
    EXPECT_EQ(CurrentProject(), nullptr);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("Haus.virelto")));
}

TEST_F(CalcProject, CreateFailsVisiblyWhenTheTemplateIsDamaged)
{
    const QString folder = Temp.filePath(QStringLiteral("Programmdaten"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile damaged(folder + QStringLiteral("/VRClean.mdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    environment::Path().ProgrammdatenDir = folder + QLatin1Char('/');
    EXPECT_FALSE(CreateProjectFile(UniqueProjectFileName(QStringLiteral("Haus"))));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("Haus.virelto")));
}

TEST_F(CalcProject, ObjectTreeIsJoinedAndOrphansAreSkipped)
{
    TModelVirProject* project = NewProject();
    {
    const QSqlDatabase db = project->Database();
    AddChildTables(db);
    Exec(db, QStringLiteral("insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID, hpGUID) values "
                            "(1, 1, 'A', '{00000000-0000-0000-0000-0000000000B1}', 0, NULL),"
                            "(2, 2, 'B', '{00000000-0000-0000-0000-0000000000B2}', 0, 'kaputt')"));
    Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID, VorlaufTemperatur) values "
                            "(1, 1, 2, 'HK2', '{00000000-0000-0000-0000-0000000000C2}', 55),"
                            "(1, 2, 1, 'HK1', '{00000000-0000-0000-0000-0000000000C1}', 70),"
                            "(9, 3, 3, 'Waise', '{00000000-0000-0000-0000-0000000000C9}', 40)"));
    Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, Beheizt) values "
                            "(1, 2, 1, 1, '{00000000-0000-0000-0000-0000000000D1}', -1),"
                            "(1, 2, 2, 2, '{00000000-0000-0000-0000-0000000000D2}', -1),"
                            "(1, 7, 3, 3, '{00000000-0000-0000-0000-0000000000D9}', -1)"));
    Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID) values "
                            "(1, 2, 2, 1, 1, '{00000000-0000-0000-0000-0000000000E1}')"));
    Exec(db, QStringLiteral("insert into Anlage (GebaeudeNr, WarmErzTyp, MaxTemper, UUID) values "
                            "(1, 3, 100, '{00000000-0000-0000-0000-0000000000F1}'),"
                            "(9, 1, 70, '{00000000-0000-0000-0000-0000000000F9}')"));
    Exec(db, QStringLiteral("insert into Sanierungvorgaben (GebID, UUID, Vorlauftemperatur) values "
                            "(1, '{00000000-0000-0000-0000-0000000000A1}', 55)"));
    }
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    // Building B has a damaged heat-pump GUID: it is skipped, building A (no heat pump) loads.
    ASSERT_EQ(loaded->Buildings.Count(), 1);
    auto* building = loaded->Buildings.Item<TModelVirBuilding>(0);
    EXPECT_EQ(building->Name, QStringLiteral("A"));
    EXPECT_TRUE(building->hpGUID.IsZero());
    EXPECT_GT(building->Address()->Number, 0); // an address row was made for it
    ASSERT_EQ(building->Circuits().Count(), 2);
    EXPECT_EQ(building->Circuits().Item<TModelVirCircuit>(0)->Name, QStringLiteral("HK1"));
    EXPECT_EQ(loaded->Circuits.Count(), 3); // the circuit without building is loaded, without a building
    auto* orphanCircuit = loaded->FindCircuit(TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000C9}")));
    ASSERT_NE(orphanCircuit, nullptr);
    EXPECT_EQ(orphanCircuit->Building, nullptr);

    auto* hk1 = building->Circuits().Item<TModelVirCircuit>(0);
    ASSERT_EQ(hk1->Rooms().Count(), 2);
    EXPECT_EQ(hk1->Rooms().Item<TModelVirRoom>(1)->Position, 2);
    EXPECT_EQ(hk1->Rooms().Item<TModelVirRoom>(1)->Circuit, hk1);
    EXPECT_EQ(loaded->Rooms.Count(), 2);
    auto* radiator = loaded->FindRadiator(TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000E1}")));
    ASSERT_NE(radiator, nullptr);
    EXPECT_EQ(radiator->Room, hk1->Rooms().Item<TModelVirRoom>(1));
    EXPECT_EQ(radiator->Position, 1);

    ASSERT_EQ(building->Plants().Count(), 1);
    EXPECT_EQ(building->FirstPlant()->WarmErzTyp, wetFernwaerme);
    ASSERT_EQ(loaded->Plants.Count(), 2); // a plant whose building number is unknown has no building
    EXPECT_EQ(loaded->Plants.Item<TModelVirPlant>(1)->Building, nullptr);
    ASSERT_EQ(building->RenovationPresets().Count(), 1);
    EXPECT_EQ(building->RenovationPresets().Item<TModelVirSanierung>(0)->Number, 1);
    EXPECT_TRUE(LogContains(QStringLiteral("{00000000-0000-0000-0000-0000000000B2}")));
}

TEST_F(CalcProject, RoomsAndRadiatorsTakeEveryValueOfTheirRowsWhenTheTreeLoads)
{
    TModelVirProject* project = NewProject();
    {
    const QSqlDatabase db = project->Database();
    Exec(db, QStringLiteral("insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID) values "
                            "(1, 1, 'A', '{00000000-0000-0000-0000-0000000000B1}', 0)"));
    Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID) values "
                            "(1, 1, 1, 'HK1', '{00000000-0000-0000-0000-0000000000C1}')"));
    // The second room's UUID is stored in lower case, as some older files hold it.
    Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, KurzBezeichnung, "
                            "AnwenderRaumNummer, Laenge, Breite, NormHeizlast, Beheizt, GeschossNr, Geschoss) values "
                            "(1, 1, 4, 1, '{00000000-0000-0000-0000-0000000000D1}', 'Bad', '1.04', 3.5, 2, 812.5, 0, 2, 'OG'),"
                            "(1, 1, 5, 2, '{00000000-0000-0000-0000-0000000000dd}', 'Flur', '', 0, 0, 0, -1, 0, 'EG')"));
    Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID, "
                            "Hoehe, Breite, PlattenArt, Korrekturfaktor, Leistung, Fix, VentilHersteller, Bezeichnung) values "
                            "(1, 1, 4, 7, 1, '{00000000-0000-0000-0000-0000000000E1}', 600, 1000, '22', 0, 1234.5, -1, 'X', 'Alt')"));
    }
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    ASSERT_EQ(loaded->Rooms.Count(), 2);
    auto* bad = loaded->Rooms.Item<TModelVirRoom>(0);
    EXPECT_EQ(bad->GetGuid(), TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000D1}")));
    EXPECT_EQ(bad->Name, QStringLiteral("Bad"));
    EXPECT_EQ(bad->Number, 4);
    EXPECT_EQ(bad->AnwenderRaumNummer, QStringLiteral("1.04"));
    EXPECT_DOUBLE_EQ(bad->Laenge, 3.5);
    EXPECT_DOUBLE_EQ(bad->Breite, 2.0);
    EXPECT_DOUBLE_EQ(bad->NormHeizlast, 812.5);
    EXPECT_FALSE(bad->Beheizt);
    EXPECT_EQ(bad->GeschossNr, 2);
    EXPECT_EQ(bad->Geschoss, QStringLiteral("OG"));
    auto* flur = loaded->Rooms.Item<TModelVirRoom>(1);
    EXPECT_EQ(flur->Name, QStringLiteral("Flur"));
    EXPECT_TRUE(flur->Beheizt);
    EXPECT_EQ(flur->Position, 2);

    ASSERT_EQ(loaded->Radiators.Count(), 1);
    auto* radiator = loaded->Radiators.Item<TModelVirRadiator>(0);
    EXPECT_EQ(radiator->Room, bad);
    EXPECT_EQ(radiator->Number, 7);
    EXPECT_EQ(radiator->Hoehe, 600);
    EXPECT_EQ(radiator->Breite, 1000);
    EXPECT_EQ(radiator->PlattenArt, QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(radiator->Korrekturfaktor, 1.0); // a stored 0 means no correction
    EXPECT_DOUBLE_EQ(radiator->Leistung, 1234.5);
    EXPECT_TRUE(radiator->Fix);
    EXPECT_EQ(radiator->VentilHersteller, QStringLiteral("X"));
    EXPECT_EQ(radiator->Bezeichnung, QStringLiteral("Alt"));
}

// Rooms and radiators of equal OrdnungsNummer keep the order of the join: building, circuit, room
// number and room, then the radiator, each in the order their rows were stored. The same order
// whether the open pairs the rows itself or leaves a file with a text among its numbers to SQLite.
TEST_F(CalcProject, RoomsAndRadiatorsOfEqualOrderNumbersKeepTheOrderOfTheJoin)
{
    for (const bool textNumber : {false, true}) {
        SCOPED_TRACE(textNumber ? "a room number stored as text" : "whole numbers only");
        TModelVirProject* project = NewProject(textNumber ? QStringLiteral("Text") : QStringLiteral("Zahlen"));
        {
        const QSqlDatabase db = project->Database();
        Exec(db, QStringLiteral("insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID) values "
                                "(1, 1, 'A', '{00000000-0000-0000-0000-0000000000B1}', 0)"));
        // The circuit stored first has the higher number.
        Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID) values "
                                "(1, 2, 1, 'HK-A', '{00000000-0000-0000-0000-0000000000C1}'),"
                                "(1, 1, 2, 'HK-B', '{00000000-0000-0000-0000-0000000000C2}')"));
        Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, KurzBezeichnung) values "
                                "(1, 1, 5, 1, '{00000000-0000-0000-0000-0000000000D1}', 'r1'),"
                                "(1, 2, 7, 1, '{00000000-0000-0000-0000-0000000000D2}', 'r2'),"
                                "(1, 1, 3, 1, '{00000000-0000-0000-0000-0000000000D3}', 'r3'),"
                                "(1, 2, 2, 0, '{00000000-0000-0000-0000-0000000000D4}', 'r4')"));
        Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID) values "
                                "(1, 1, 5, 1, 2, '{00000000-0000-0000-0000-0000000000E1}'),"
                                "(1, 2, 7, 2, 2, '{00000000-0000-0000-0000-0000000000E2}'),"
                                "(1, 1, 3, 3, 1, '{00000000-0000-0000-0000-0000000000E3}'),"
                                "(1, 1, 5, 4, 2, '{00000000-0000-0000-0000-0000000000E4}'),"
                                "(1, 2, 2, 5, 2, '{00000000-0000-0000-0000-0000000000E5}')"));
        if (textNumber) {
            // SQLite joins equal texts: this room and its radiator load as well, last by their numbers.
            Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, KurzBezeichnung) values "
                                    "(1, 1, 'A', 3, '{00000000-0000-0000-0000-0000000000D5}', 'r5')"));
            Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID) values "
                                    "(1, 1, 'A', 6, 3, '{00000000-0000-0000-0000-0000000000E6}')"));
        }
        }
        const QString file = project->GetFileName();
        SetCurrentProject(nullptr);

        auto loaded = std::make_unique<TModelVirProject>(file);
        loaded->OpenDatabase();
        ASSERT_TRUE(loaded->LoadObjectTree());
        QStringList rooms;
        for (int i = 0; i < loaded->Rooms.Count(); ++i)
            rooms << loaded->Rooms.Item<TModelVirRoom>(i)->Name;
        QList<int> radiators;
        for (int i = 0; i < loaded->Radiators.Count(); ++i)
            radiators << loaded->Radiators.Item<TModelVirRadiator>(i)->Number;
        QStringList expectedRooms = {QStringLiteral("r4"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r1")};
        QList<int> expectedRadiators = {3, 5, 2, 1, 4};
        if (textNumber) {
            expectedRooms << QStringLiteral("r5");
            expectedRadiators << 6;
        }
        EXPECT_EQ(rooms, expectedRooms);
        EXPECT_EQ(radiators, expectedRadiators);
        // r1 holds two radiators, in the order of their rows
        auto* r1 = loaded->Rooms.Item<TModelVirRoom>(3);
        ASSERT_EQ(r1->Radiators().Count(), 2);
        EXPECT_EQ(r1->Radiators().Item<TModelVirRadiator>(0)->Number, 1);
        EXPECT_EQ(r1->Radiators().Item<TModelVirRadiator>(1)->Position, 2);
        EXPECT_EQ(r1->Circuit->Name, QStringLiteral("HK-B"));
        EXPECT_EQ(r1->Position, 2); // after r3 in its circuit
        EXPECT_EQ(loaded->Rooms.Item<TModelVirRoom>(0)->Circuit->Name, QStringLiteral("HK-A"));
    }
}

TEST_F(CalcProject, MissingChildTablesAreLoggedAndTheRestLoads)
{
    TModelVirProject* project = NewProject();
    auto* building = project->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    ASSERT_TRUE(building->Insert());
    // A file written before circuits, rooms and radiators were kept in it.
    for (const char* table : {"Heizkoerper", "Raum", "Regelgruppe", "Sanierungvorgaben"})
        Exec(project->Database(), QStringLiteral("drop table if exists %1").arg(QLatin1String(table)));
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);
    LogLines.clear();

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    EXPECT_EQ(loaded->Buildings.Count(), 1);
    EXPECT_TRUE(LogContains(QStringLiteral("LoadObjectTree: Regelgruppe failed")));
    // counting the rows of a missing table fails where it happens, in the log
    for (const char* table : {"Heizkoerper", "Raum", "Regelgruppe", "Sanierungvorgaben"})
        EXPECT_TRUE(LogContains(QStringLiteral("CountRows: %1: ").arg(QLatin1String(table)))) << table;
    EXPECT_FALSE(LogContains(QStringLiteral("CountRows: Gebaeude: "))); // that table is there
}

} // namespace

namespace {

TEST_F(CalcProject, OpeningBindsTheElementModuleAndLoadingShowsProgress)
{
    calctest::TRecordingElements elements;
    calctest::TRecordingProgress progress;
    SetElementDataBinding(&elements);
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    SetCalcProgress(&progress);
    testsupport::TRestoreOnExit restoreCalcProgress([] { SetCalcProgress(nullptr); });
    TModelVirProject* project = NewProject();
    EXPECT_EQ(elements.Bound, 1);
    EXPECT_GE(elements.Loaded, 1);
    ASSERT_FALSE(progress.Texts.isEmpty());
    EXPECT_EQ(progress.Texts.back(), environment::GetText(5877));
    EXPECT_EQ(progress.Positions.back(), 100);
    EXPECT_FALSE(progress.Visible);

    Exec(project->Database(), QStringLiteral("drop table Projekt"));
    progress.Positions.clear();
    EXPECT_FALSE(project->LoadObjectTree());
    EXPECT_FALSE(progress.Visible);
    EXPECT_TRUE(std::find(progress.Positions.begin(), progress.Positions.end(), 100) == progress.Positions.end());
}

TEST_F(CalcProject, FailedUpgradeLeavesTheFileClosedAndTellsTheUser)
{
    TModelVirProject* project = NewProject();
    const QString file = project->GetFileName();
    Exec(project->Database(), QStringLiteral("update KVRSystem set Version = '1.047'"));
    SetCurrentProject(nullptr);
    // Another program holds the write lock: the upgrade cannot take the file.
    auto other = environment::OpenJetDatabase(file, false);
    ASSERT_TRUE(other);
    Exec(other->Database(), QStringLiteral("BEGIN IMMEDIATE"));
    Dialogs.Requests.clear();

    auto reopened = std::make_unique<TModelVirProject>(file);
    reopened->OpenDatabase();
    EXPECT_FALSE(reopened->IsOpen());
    EXPECT_TRUE(LogContains(QStringLiteral("Problem mit Filechecker:")));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(5701) + environment::GetText(5702));
    Exec(other->Database(), QStringLiteral("ROLLBACK"));
    EXPECT_EQ(ReadBack(file, QStringLiteral("select Version from KVRSystem")).toString(), QStringLiteral("1.047"));
}

TEST_F(CalcProject, SimpleEntryFillsMissingSiteDataAndDerivesLoads)
{
    TModelVirProject* project = NewProject();
    project->PowerFactor = 0;
    project->ApplySimpleEntryDefaults();
    EXPECT_DOUBLE_EQ(project->DesignOutdoorTemperature(), -12.0);
    EXPECT_DOUBLE_EQ(project->AnnualMeanTemperature(), 4.0);
    EXPECT_EQ(project->PowerFactor, 70);
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select PowerFaktor from Projekt")).toInt(), 70);

    project->SetDesignOutdoorTemperature(-16.0);
    project->ApplySimpleEntryDefaults();
    EXPECT_DOUBLE_EQ(project->DesignOutdoorTemperature(), -16.0);
}

} // namespace
