// A project's object tree as it loads from the file, and what opening it binds and shows.

#include "ProjectTestSupport.h"

using namespace calc;
using namespace projecttest;

namespace {

// Adds nothing to the fixture. It gives the tree tests a suite name of their own, so they can be
// run by themselves.
class CalcProjectTree : public CalcProject {};

// Puts one row with a broken reference beside good rows in several tables, because the kinds are
// treated differently. A circuit or plant with an unknown building is loaded without one, while a
// room with an unknown circuit is left out.
TEST_F(CalcProjectTree, ObjectTreeIsJoinedAndOrphansAreSkipped)
{
    TModelVirProject* project = NewProject();
    {
    // The handle lives in an inner block so that it is gone before the project closes. Qt expects
    // no copies of a connection to be around when it is removed.
    const QSqlDatabase db = project->Database();
    AddChildTables(db);
    // A NULL heat-pump GUID and an unreadable one are told apart: the first means there is none,
    // the second is damage.
    Exec(db, QStringLiteral("insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID, hpGUID) values "
                            "(1, 1, 'A', '{00000000-0000-0000-0000-0000000000B1}', 0, NULL),"
                            "(2, 2, 'B', '{00000000-0000-0000-0000-0000000000B2}', 0, 'kaputt')"));
    // The row order is the reverse of OrdnungsNummer: HK2 is stored first with 2, HK1 second with
    // 1. Finding HK1 at index 0 later proves the sorting. The third circuit names building 9,
    // which does not exist.
    Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID, VorlaufTemperatur) values "
                            "(1, 1, 2, 'HK2', '{00000000-0000-0000-0000-0000000000C2}', 55),"
                            "(1, 2, 1, 'HK1', '{00000000-0000-0000-0000-0000000000C1}', 70),"
                            "(9, 3, 3, 'Waise', '{00000000-0000-0000-0000-0000000000C9}', 40)"));
    // The first two rooms belong to circuit 2, which is HK1. The third names circuit 7, which
    // building 1 does not have.
    Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, Beheizt) values "
                            "(1, 2, 1, 1, '{00000000-0000-0000-0000-0000000000D1}', -1),"
                            "(1, 2, 2, 2, '{00000000-0000-0000-0000-0000000000D2}', -1),"
                            "(1, 7, 3, 3, '{00000000-0000-0000-0000-0000000000D9}', -1)"));
    // Building 1, circuit 2, room 2 leads to the room ending in D2, the second one in HK1.
    Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID) values "
                            "(1, 2, 2, 1, 1, '{00000000-0000-0000-0000-0000000000E1}')"));
    Exec(db, QStringLiteral("insert into Anlage (GebaeudeNr, WarmErzTyp, MaxTemper, UUID) values "
                            "(1, 3, 100, '{00000000-0000-0000-0000-0000000000F1}'),"
                            "(9, 1, 70, '{00000000-0000-0000-0000-0000000000F9}')"));
    Exec(db, QStringLiteral("insert into Sanierungvorgaben (GebID, UUID, Vorlauftemperatur) values "
                            "(1, '{00000000-0000-0000-0000-0000000000A1}', 55)"));
    }
    const QString file = project->GetFileName();
    // The first project is let go before the file is opened again, so the tree below comes from
    // the file and from no object still in memory.
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    // Skipped rows do not make the load fail. It still returns true.
    ASSERT_TRUE(loaded->LoadObjectTree());
    // Building B has a damaged heat-pump GUID: it is skipped, building A (no heat pump) loads.
    ASSERT_EQ(loaded->Buildings.Count(), 1);
    auto* building = loaded->Buildings.Item<TModelVirBuilding>(0);
    EXPECT_EQ(building->Name, QStringLiteral("A"));
    EXPECT_TRUE(building->hpGUID.IsZero());
    EXPECT_GT(building->Address()->Number, 0); // an address row was made for it
    ASSERT_EQ(building->Circuits().Count(), 2);
    // The building's own list follows OrdnungsNummer and not RegelgruppeNr, which is 2 for this
    // circuit.
    EXPECT_EQ(building->Circuits().Item<TModelVirCircuit>(0)->Name, QStringLiteral("HK1"));
    EXPECT_EQ(loaded->Circuits.Count(), 3); // the circuit without building is loaded, without a building
    // It hangs below no building, so it can be reached through the project's list or by its GUID.
    auto* orphanCircuit = loaded->FindCircuit(TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000C9}")));
    ASSERT_NE(orphanCircuit, nullptr);
    EXPECT_EQ(orphanCircuit->Building, nullptr);

    auto* hk1 = building->Circuits().Item<TModelVirCircuit>(0);
    ASSERT_EQ(hk1->Rooms().Count(), 2);
    EXPECT_EQ(hk1->Rooms().Item<TModelVirRoom>(1)->Position, 2);
    // The link is checked in both directions: the circuit lists the room, and the room points back
    // to the same circuit object.
    EXPECT_EQ(hk1->Rooms().Item<TModelVirRoom>(1)->Circuit, hk1);
    // Two and not three: the room of circuit 7 is missing from the project's list as well, not
    // just from the circuit.
    EXPECT_EQ(loaded->Rooms.Count(), 2);
    auto* radiator = loaded->FindRadiator(TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000E1}")));
    ASSERT_NE(radiator, nullptr);
    EXPECT_EQ(radiator->Room, hk1->Rooms().Item<TModelVirRoom>(1));
    EXPECT_EQ(radiator->Position, 1);

    ASSERT_EQ(building->Plants().Count(), 1);
    // The stored WarmErzTyp 3 arrives as this enumerator, so its value is tied to the file format
    // and must not shift.
    EXPECT_EQ(building->FirstPlant()->WarmErzTyp, wetFernwaerme);
    ASSERT_EQ(loaded->Plants.Count(), 2); // a plant whose building number is unknown has no building
    EXPECT_EQ(loaded->Plants.Item<TModelVirPlant>(1)->Building, nullptr);
    ASSERT_EQ(building->RenovationPresets().Count(), 1);
    EXPECT_EQ(building->RenovationPresets().Item<TModelVirSanierung>(0)->Number, 1);
    // The skipped building is named in the log by its GUID, which is the trace it leaves for the
    // user.
    EXPECT_TRUE(LogContains(QStringLiteral("{00000000-0000-0000-0000-0000000000B2}")));
}

// The values differ from field to field, for instance Laenge 3.5 and Breite 2, so a column read
// into the wrong member shows up.
TEST_F(CalcProjectTree, RoomsAndRadiatorsTakeEveryValueOfTheirRowsWhenTheTreeLoads)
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
    // The radiator names its room by RaumNr 4, which is not the room's position in the circuit
    // (1). Mixing up the two would attach it to nothing.
    Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID, "
                            "Hoehe, Breite, PlattenArt, Korrekturfaktor, Leistung, Fix, VentilHersteller, Bezeichnung) values "
                            "(1, 1, 4, 7, 1, '{00000000-0000-0000-0000-0000000000E1}', 600, 1000, '22', 0, 1234.5, -1, 'X', 'Alt')"));
    }
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    // Two rooms also means that the lower-case UUID was accepted.
    ASSERT_EQ(loaded->Rooms.Count(), 2);
    auto* bad = loaded->Rooms.Item<TModelVirRoom>(0);
    EXPECT_EQ(bad->GetGuid(), TModGuid::StringToGuidOrNull(QStringLiteral("{00000000-0000-0000-0000-0000000000D1}")));
    EXPECT_EQ(bad->Name, QStringLiteral("Bad"));
    EXPECT_EQ(bad->Number, 4);
    EXPECT_EQ(bad->AnwenderRaumNummer, QStringLiteral("1.04"));
    EXPECT_DOUBLE_EQ(bad->Laenge, 3.5);
    EXPECT_DOUBLE_EQ(bad->Breite, 2.0);
    EXPECT_DOUBLE_EQ(bad->NormHeizlast, 812.5);
    // Beheizt is stored as 0 for this room and as -1 for the other, which has to be read as true.
    // A test for 1 would miss it.
    EXPECT_FALSE(bad->Beheizt);
    EXPECT_EQ(bad->GeschossNr, 2);
    EXPECT_EQ(bad->Geschoss, QStringLiteral("OG"));
    auto* flur = loaded->Rooms.Item<TModelVirRoom>(1);
    EXPECT_EQ(flur->Name, QStringLiteral("Flur"));
    EXPECT_TRUE(flur->Beheizt);
    // Position is the place within the circuit, counted from 1. The room's number in the file is
    // 5.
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
    // Stored as -1, the same form of true as in Beheizt.
    EXPECT_TRUE(radiator->Fix);
    EXPECT_EQ(radiator->VentilHersteller, QStringLiteral("X"));
    EXPECT_EQ(radiator->Bezeichnung, QStringLiteral("Alt"));
}

// Rooms and radiators of equal OrdnungsNummer keep the order of the join: building, circuit, room
// number and room, then the radiator, each in the order their rows were stored. The same order
// whether the open pairs the rows itself or leaves a file with a text among its numbers to SQLite.
TEST_F(CalcProjectTree, RoomsAndRadiatorsOfEqualOrderNumbersKeepTheOrderOfTheJoin)
{
    // Both passes use the same rows and expect the same order. The second adds one room with a
    // text as its number, which moves the load to the other way of joining.
    for (const bool textNumber : {false, true}) {
        SCOPED_TRACE(textNumber ? "a room number stored as text" : "whole numbers only");
        // Different names give each pass a file of its own.
        TModelVirProject* project = NewProject(textNumber ? QStringLiteral("Text") : QStringLiteral("Zahlen"));
        {
        const QSqlDatabase db = project->Database();
        Exec(db, QStringLiteral("insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID) values "
                                "(1, 1, 'A', '{00000000-0000-0000-0000-0000000000B1}', 0)"));
        // The circuit stored first has the higher number.
        Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID) values "
                                "(1, 2, 1, 'HK-A', '{00000000-0000-0000-0000-0000000000C1}'),"
                                "(1, 1, 2, 'HK-B', '{00000000-0000-0000-0000-0000000000C2}')"));
        // r4 comes first with OrdnungsNummer 0; the others all have 1. Among those the circuit
        // stored first (number 2) leads, which gives r2. In circuit 1 the room number decides: r3
        // with 3, then r1 with 5. The result is r4, r2, r3, r1.
        Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, UUID, KurzBezeichnung) values "
                                "(1, 1, 5, 1, '{00000000-0000-0000-0000-0000000000D1}', 'r1'),"
                                "(1, 2, 7, 1, '{00000000-0000-0000-0000-0000000000D2}', 'r2'),"
                                "(1, 1, 3, 1, '{00000000-0000-0000-0000-0000000000D3}', 'r3'),"
                                "(1, 2, 2, 0, '{00000000-0000-0000-0000-0000000000D4}', 'r4')"));
        // Radiator 3 leads with OrdnungsNummer 1; the other four have 2. Of these, circuit 2 comes
        // first with rooms 2 and 7, which gives radiators 5 and 2. Then room 5 of circuit 1
        // follows with 1 and 4 in stored order. The result is 3, 5, 2, 1, 4.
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
            // The radiator repeats the text 'A', so it matches its room by equal text. Its
            // OrdnungsNummer 3 is above all the others and puts it at the end.
            Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, OrdnungsNummer, UUID) values "
                                    "(1, 1, 'A', 6, 3, '{00000000-0000-0000-0000-0000000000E6}')"));
        }
        }
        const QString file = project->GetFileName();
        SetCurrentProject(nullptr);

        auto loaded = std::make_unique<TModelVirProject>(file);
        loaded->OpenDatabase();
        ASSERT_TRUE(loaded->LoadObjectTree());
        // The names are gathered into a list and compared at once, so a failure prints the whole
        // order and not one wrong entry.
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
        // An expectation and not an assertion, so a wrong room order does not hide the result for
        // the radiators.
        EXPECT_EQ(rooms, expectedRooms);
        EXPECT_EQ(radiators, expectedRadiators);
        // r1 holds two radiators, in the order of their rows
        auto* r1 = loaded->Rooms.Item<TModelVirRoom>(3);
        // Asserted because the next lines take the items 0 and 1.
        ASSERT_EQ(r1->Radiators().Count(), 2);
        EXPECT_EQ(r1->Radiators().Item<TModelVirRadiator>(0)->Number, 1);
        EXPECT_EQ(r1->Radiators().Item<TModelVirRadiator>(1)->Position, 2);
        // HK-B has the circuit number 1 that r1 was stored with, although it is the second circuit
        // row.
        EXPECT_EQ(r1->Circuit->Name, QStringLiteral("HK-B"));
        EXPECT_EQ(r1->Position, 2); // after r3 in its circuit
        EXPECT_EQ(loaded->Rooms.Item<TModelVirRoom>(0)->Circuit->Name, QStringLiteral("HK-A"));
    }
}

TEST_F(CalcProjectTree, MissingChildTablesAreLoggedAndTheRestLoads)
{
    TModelVirProject* project = NewProject();
    // The building goes in through the object and not by SQL, so one complete row is in Gebaeude
    // when the other tables disappear.
    auto* building = project->NewOwned<TModelVirBuilding>();
    building->ResetAsNew();
    ASSERT_TRUE(building->Insert());
    // A file written before circuits, rooms and radiators were kept in it.
    for (const char* table : {"Heizkoerper", "Raum", "Regelgruppe", "Sanierungvorgaben"})
        Exec(project->Database(), QStringLiteral("drop table if exists %1").arg(QLatin1String(table)));
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);
    // Cleared so that the lines looked for below can come from nothing but the reopening.
    LogLines.clear();

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    // A missing child table is no reason to give up: the load logs it, goes on and returns true.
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

TEST_F(CalcProjectTree, OpeningBindsTheElementModuleAndLoadingShowsProgress)
{
    calctest::TRecordingElements elements;
    calctest::TRecordingProgress progress;
    SetElementDataBinding(&elements);
    // Each guard is declared after both recorders, so on leaving the test the bindings are cleared
    // before the recorders are destroyed.
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    SetCalcProgress(&progress);
    testsupport::TRestoreOnExit restoreCalcProgress([] { SetCalcProgress(nullptr); });
    // The project is made after both recorders are set, because the binding and the progress
    // happen while it is being created.
    TModelVirProject* project = NewProject();
    EXPECT_EQ(elements.Bound, 1);
    // Binding has to happen exactly once, while loading is allowed to happen more than once.
    EXPECT_GE(elements.Loaded, 1);
    ASSERT_FALSE(progress.Texts.isEmpty());
    EXPECT_EQ(progress.Texts.back(), environment::GetText(5877));
    // A complete load ends at 100 and then hides the progress display.
    EXPECT_EQ(progress.Positions.back(), 100);
    EXPECT_FALSE(progress.Visible);

    // A missing Projekt table makes the load fail. An empty one does not, as a file without its
    // project row still loads.
    Exec(project->Database(), QStringLiteral("drop table Projekt"));
    // The load during creation already reported 100, which would spoil the search at the end.
    progress.Positions.clear();
    EXPECT_FALSE(project->LoadObjectTree());
    // The display is hidden after a failure as well, so it cannot stay open over the program.
    EXPECT_FALSE(progress.Visible);
    // A failed load must not look finished: 100 is not reported at any point.
    EXPECT_TRUE(std::find(progress.Positions.begin(), progress.Positions.end(), 100) == progress.Positions.end());
}

TEST_F(CalcProjectTree, SimpleEntryFillsMissingSiteDataAndDerivesLoads)
{
    TModelVirProject* project = NewProject();
    // A new project starts with 100, so 0 is set by hand to make the factor count as missing.
    project->PowerFactor = 0;
    project->ApplySimpleEntryDefaults();
    EXPECT_DOUBLE_EQ(project->DesignOutdoorTemperature(), -12.0);
    EXPECT_DOUBLE_EQ(project->AnnualMeanTemperature(), 4.0);
    EXPECT_EQ(project->PowerFactor, 70);
    // Nothing is saved explicitly here, so the 70 in the file shows that filling in the defaults
    // writes the project too.
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select PowerFaktor from Projekt")).toInt(), 70);

    // A second call keeps the temperature that was entered. The default of -12 replaces a missing
    // value and not a valid one.
    project->SetDesignOutdoorTemperature(-16.0);
    project->ApplySimpleEntryDefaults();
    EXPECT_DOUBLE_EQ(project->DesignOutdoorTemperature(), -16.0);
}

} // namespace
