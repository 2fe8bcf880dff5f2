/*
 * Follows a heating circuit through its life in the project database: naming and insert, save and
 * load, copy, move to another building and delete. The data of one circuit is spread over several
 * tables, some keyed by its UUID and some by its number, so the tests compare the object with rows
 * read back by SQL. A second fixture adds a plant and a valid pipe length, and then breaks one
 * rule at a time to see the state, texts and pages that Check reports. The last test fixes the
 * order in which messages of building, plant, circuits, rooms and radiators are listed.
 */
#include "HydraulicsTestSupport.h"
#include "CalcMessages.h"

#include <functional>

using namespace calc;

namespace {

class Circuit : public hydtest::THydraulicsProject
{
protected:
    // Builds the condition that picks the rows of one circuit. The leading blank lets it follow a
    // table name directly; KennlinienNamen and Kennlinien need the key CircuitUUID instead of
    // UUID.
    QString Where(const TModelVirCircuit* c, const char* key = "UUID") const
    {
        return QStringLiteral(" where %1 = '%2'").arg(QLatin1String(key), c->GetGuid().ToString());
    }
    // Takes everything after "from", so a caller passes a table name with or without a condition.
    int Count(const QString& sql) const { return Column(QStringLiteral("select count(*) from ") + sql).toInt(); }
};

TEST_F(Circuit, NewCircuitsAreNamedNumberedAndTakeThePumpKindOfThePlant)
{
    TModelVirCircuit* first = AddCircuit();
    // The first circuit gets the bare name, later ones get a counter starting at (2).
    EXPECT_EQ(first->Name, environment::GetText(5660));
    EXPECT_EQ(first->Number, 1);
    EXPECT_TRUE(first->HasPump);
    EXPECT_FALSE(first->HasDDR);
    TModelVirCircuit* second = AddCircuit();
    TModelVirCircuit* third = AddCircuit();
    EXPECT_EQ(second->Name, environment::GetText(5660) + QStringLiteral("(2)"));
    EXPECT_EQ(third->Name, environment::GetText(5660) + QStringLiteral("(3)"));

    // Numbers are unique in the file, not per building; a freed name is taken again.
    TModelVirBuilding* other = AddBuilding();
    AddPlant(other, 1);
    AddPlant(other, 3);
    TModelVirCircuit* inOther = AddCircuit(other);
    // Three circuits already exist in the first building, so this one is number 4, while its name
    // starts again without a counter because names are compared within the building.
    EXPECT_EQ(inOther->Number, 4);
    EXPECT_EQ(inOther->Name, environment::GetText(5660));
    EXPECT_FALSE(inOther->HasPump); // the last plant decides
    EXPECT_TRUE(inOther->HasDDR);
    AddPlant(other, 1);
    // A plant of kind 1 added after kind 3 is now the last one, so the next circuit has a pump
    // again.
    EXPECT_TRUE(AddCircuit(other)->HasPump);
    second->Delete();
    // Name (3) is still in use here, so the gap left by the deleted circuit is filled before the
    // counter goes on.
    EXPECT_EQ(AddCircuit()->Name, environment::GetText(5660) + QStringLiteral("(2)"));
}

TEST_F(Circuit, InsertWritesThreeRowsAndReadsBackTheTemperatureDefaults)
{
    // Built by hand instead of with AddCircuit, so the fields can be set before Insert runs.
    auto* c = Project->NewOwned<TModelVirCircuit>();
    c->AddToBuilding(Building);
    // Insert does not keep this value: the row gets the defaults 70 and 55, and they are read back
    // into the object. A flow temperature of one's own therefore has to be set after Insert and
    // then saved.
    c->VorlaufTemperatur = 33;
    c->MaxLaenge = 42;
    c->Volumenstrom = 0.12345;
    // The quotes in the name check that it reaches the SQL statement escaped.
    c->PumpName = QStringLiteral("Pumpe 'A'");
    EXPECT_TRUE(c->Insert());
    EXPECT_EQ(c->VorlaufTemperatur, 70.0);
    EXPECT_EQ(c->RuecklaufTemperatur, 55.0);
    EXPECT_GT(c->RunningNumber, 0);
    EXPECT_EQ(Count(QStringLiteral("Regelgruppe") + Where(c)), 1);
    EXPECT_EQ(Column(QStringLiteral("select MaxLaenge from CircuitInstallation") + Where(c)).toInt(), 42);
    // Insert writes the flow unrounded, whereas the Save below rounds it to three decimals:
    // 0.12345 becomes 0.123.
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("select Volumenstrom from CircuitInstallation") + Where(c)).toDouble(), 0.12345);
    EXPECT_EQ(Column(QStringLiteral("select KennName from KennlinienNamen") + Where(c, "CircuitUUID")).toString(),
              QStringLiteral("Pumpe 'A'"));
    EXPECT_TRUE(c->Save(false));
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("select Volumenstrom from CircuitInstallation") + Where(c)).toDouble(), 0.123);

    // Without a building nothing is written.
    auto* loose = Project->NewOwned<TModelVirCircuit>();
    // Insert needs the building set by AddToBuilding; without one it returns false and leaves no
    // row behind.
    EXPECT_FALSE(loose->Insert());
    EXPECT_EQ(Count(QStringLiteral("Regelgruppe") + Where(loose)), 0);
}

TEST_F(Circuit, SavedFieldsLoadBack)
{
    // The values differ from one another where possible, so that two columns swapped in Save or in
    // the load would show.
    TModelVirCircuit* c = AddCircuit();
    c->Name = QStringLiteral("HK Nord");
    c->VorlaufTemperatur = 65.5;
    c->RuecklaufTemperatur = 50.25;
    c->MaxLaenge = 80;
    c->HasOverflowValve = true;
    c->IsTempControlled = true;
    c->IsPumpControlled = false;
    c->CountSteps = 3;
    c->PumpControlledFrom = 100;
    c->PumpControlledTo = 400;
    c->DisplayUnitControlledPump = puKPa;
    c->DisplayUnitOverflowValve = puMeter;
    c->WorkingPointOverflowValve = 250;
    c->DDRRangeFrom = 50;
    c->DDRRangeTo = 300;
    c->IsProduced = true;
    c->DBName = QStringLiteral("Pumpen");
    c->PumpName = QStringLiteral("P-25/6");
    c->IsVorlTemp = true;
    c->VorlTemp = 60;
    c->ZusDrVerl = 12.5;
    c->IsSEBEinmalig = true;
    c->Foerderhoehe = 321;
    c->Volumenstrom = 0.4567;
    c->HerstellerName = QStringLiteral("Hersteller");
    c->MaxFoerdehoehe = 600;
    EXPECT_TRUE(c->Save(true));
    // Save(true) leaves the building marked for a new calculation.
    EXPECT_EQ(Building->RecalcNeeded(), 1);

    auto* loaded = Project->NewOwned<TModelVirCircuit>();
    // Switched off by hand so that the check below proves the load arms it.
    loaded->HeatMeterWarningArmed = false;
    ASSERT_TRUE(loaded->LoadByGuid(c->GetGuid()));
    EXPECT_EQ(loaded->Name, QStringLiteral("HK Nord"));
    EXPECT_EQ(loaded->Number, c->Number);
    EXPECT_DOUBLE_EQ(loaded->RuecklaufTemperatur, 50.25);
    EXPECT_EQ(loaded->MaxLaenge, 80);
    EXPECT_TRUE(loaded->HasOverflowValve);
    EXPECT_TRUE(loaded->IsTempControlled);
    EXPECT_FALSE(loaded->IsPumpControlled);
    EXPECT_EQ(loaded->DisplayUnitControlledPump, puKPa);
    EXPECT_EQ(loaded->DisplayUnitOverflowValve, puMeter);
    EXPECT_DOUBLE_EQ(loaded->DDRRangeTo, 300);
    EXPECT_EQ(loaded->PumpName, QStringLiteral("P-25/6"));
    EXPECT_EQ(loaded->VorlTemp, 60);
    // Saved as 0.4567 and rounded to three decimals on the way to the row. The heat meter's flow
    // is taken from the same stored value.
    EXPECT_DOUBLE_EQ(loaded->Volumenstrom, 0.457);
    EXPECT_DOUBLE_EQ(loaded->HeatMeterVolumeFlow, 0.457);
    EXPECT_TRUE(loaded->HeatMeterWarningArmed);
    // The pump-curve header is read for the pump kind that is stored.
    EXPECT_EQ(loaded->HerstellerName, QStringLiteral("Hersteller"));
    EXPECT_DOUBLE_EQ(loaded->MaxFoerdehoehe, 600);

    // Saved without its building, the row stays with the building.
    c->Building = nullptr;
    EXPECT_TRUE(c->Save(false));
    // The object had no building when it was saved, so a Save that wrote building number and
    // position from the pointer alone would have lost both.
    EXPECT_EQ(Column(QStringLiteral("select GebaeudeNr from Regelgruppe") + Where(c)).toInt(), Building->Number);
    EXPECT_EQ(Column(QStringLiteral("select OrdnungsNummer from Regelgruppe") + Where(c)).toInt(), 1);
    c->Building = Building;
}

TEST_F(Circuit, UnknownDisplayUnitsAndAMissingInstallationRowAreRepaired)
{
    TModelVirCircuit* c = AddCircuit();
    // None of these spellings may leave the field without a valid unit; they load as puMbar. The
    // overflow valve's unit is a known one and shows that the fallback works per field.
    for (const char* unit : {"MBAR", "bar", ""}) {
        Exec(Project->Database(), QStringLiteral("update CircuitInstallation set DisplayUnitControlledPump = '%1', "
                                                 "DisplayUnitOverflowValve = 'meter'").arg(QLatin1String(unit)) + Where(c));
        ASSERT_TRUE(c->LoadByGuid(c->GetGuid()));
        EXPECT_EQ(c->DisplayUnitControlledPump, puMbar) << unit;
        EXPECT_EQ(c->DisplayUnitOverflowValve, puMeter);
    }
    // A circuit whose row is gone is left as it is.
    auto* ghost = Project->NewOwned<TModelVirCircuit>();
    // The result is not looked at: what counts is that loading an unknown GUID creates no
    // installation row. The total of 1 below is the row of the real circuit.
    ghost->LoadByGuid(TGuid::NewGuid());
    EXPECT_EQ(Count(QStringLiteral("CircuitInstallation") + Where(ghost)), 0);
    EXPECT_EQ(Count(QStringLiteral("CircuitInstallation")), 1);

    Exec(Project->Database(), QStringLiteral("delete from CircuitInstallation") + Where(c));
    // Set in memory only. The load finds the circuit's main row but no installation row, logs
    // that, and writes a new one from the object's present values, which is how 55 gets into the
    // table.
    c->MaxLaenge = 55;
    ASSERT_TRUE(c->LoadByGuid(c->GetGuid()));
    EXPECT_TRUE(LogContains(QStringLiteral("CircuitInstallation Eintrag fehlt für")));
    EXPECT_EQ(Column(QStringLiteral("select MaxLaenge from CircuitInstallation") + Where(c)).toInt(), 55);
}

TEST_F(Circuit, AFailingStatementIsLoggedAndTheOthersStillRun)
{
    TModelVirCircuit* c = AddCircuit();
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("X"), false, 1, 1.0));
    // Two tables are dropped to make their statements fail. The rows in Regelgruppe and
    // KennlinienNamen must still be updated, so Save may not stop at the first error, yet it has
    // to return false.
    Exec(Project->Database(), QStringLiteral("drop table CircuitInstallation"));
    Exec(Project->Database(), QStringLiteral("drop table Sondereinbauten"));
    c->Name = QStringLiteral("Neu");
    c->PumpName = QStringLiteral("P1");
    EXPECT_FALSE(c->Save(false)) << "one of its rows was not written";
    EXPECT_TRUE(LogContains(QStringLiteral("Circuit.Save failed, sqlStr = update CircuitInstallation")));
    EXPECT_EQ(Column(QStringLiteral("select KurzBezeichnung from Regelgruppe") + Where(c)).toString(), QStringLiteral("Neu"));
    EXPECT_EQ(Column(QStringLiteral("select KennName from KennlinienNamen") + Where(c, "CircuitUUID")).toString(),
              QStringLiteral("P1"));
    // The same call succeeded before the table was dropped, so the false comes from the failed
    // statement and not from the arguments.
    EXPECT_FALSE(c->AddSpecialDevice(QStringLiteral("Y"), false, 2, 1.0));
    EXPECT_TRUE(LogContains(QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten")));
}

TEST_F(Circuit, CopyBringsSpecialFittingsAndPumpCurves)
{
    TModelVirCircuit* source = AddCircuit();
    source->MaxLaenge = 60;
    source->PumpName = QStringLiteral("Alpha");
    EXPECT_TRUE(source->Save(false));
    ASSERT_TRUE(source->AddSpecialDevice(QStringLiteral("Schmutzfänger"), false, 1, 6.3));
    ASSERT_TRUE(source->AddSpecialDevice(QStringLiteral("WMZ"), true, 10, 3.0));
    // The curve points are inserted by SQL, two rows for the same circuit; the single argument
    // fills both places marked %1.
    Exec(Project->Database(), QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Stufe1, Volumenstrom) values "
                                             "('%1', -1, 350, 0.5), ('%1', -1, 300, 1.0)").arg(source->GetGuid().ToString()));

    // The copy has its own number and GUID, takes over the fields and belongs to no building. The
    // caller has to attach it to a building and insert it, and only then copy the dependent rows.
    TModelVirCircuit* copy = TModelVirCircuit::CreateCopy(*source);
    EXPECT_NE(copy->Number, source->Number);
    EXPECT_NE(copy->GetGuid(), source->GetGuid());
    EXPECT_EQ(copy->Building, nullptr);
    EXPECT_EQ(copy->MaxLaenge, 60);
    copy->Building = Building;
    Building->Circuits().Add(copy);
    EXPECT_TRUE(copy->Insert());
    // Fittings are stored under the circuit's number and curves under its GUID, so both calls run
    // once the copy's own rows exist. CopyPumpCurves has to come after Insert because it replaces
    // the header that Insert wrote.
    TModelVirCircuit::CopySpecialFittings(*source, *copy);
    TModelVirCircuit::CopyPumpCurves(*source, *copy);
    EXPECT_EQ(Count(QStringLiteral("Sondereinbauten where CircuitID = %1").arg(copy->Number)), 2);
    // One of the two fittings was added as a heat meter, and that flag has to survive the copy.
    EXPECT_EQ(Count(QStringLiteral("Sondereinbauten where CircuitID = %1 and WMZ <> 0").arg(copy->Number)), 1);
    EXPECT_EQ(Count(QStringLiteral("Kennlinien") + Where(copy, "CircuitUUID")), 2);
    // The header Insert wrote gives way to the source's: the copy holds the source's rows, once.
    EXPECT_EQ(Count(QStringLiteral("KennlinienNamen") + Where(source, "CircuitUUID")), 1);
    EXPECT_EQ(Count(QStringLiteral("KennlinienNamen") + Where(copy, "CircuitUUID") + QStringLiteral(" and KennName = 'Alpha'")), 1);
    EXPECT_EQ(Count(QStringLiteral("KennlinienNamen") + Where(copy, "CircuitUUID")), 1);
}

TEST_F(Circuit, DeleteRemovesRowsRoomsAndRadiators)
{
    TModelVirCircuit* a = AddCircuit();
    TModelVirCircuit* b = AddCircuit();
    TModelVirRoom* room = AddRoom(a);
    AddRadiator(room);
    ASSERT_TRUE(a->AddSpecialDevice(QStringLiteral("X"), false, 1, 1.0));
    // Taken before Delete, so the checks below do not have to touch the deleted circuit.
    const QString guid = a->GetGuid().ToString();
    a->Delete();
    // Each entry is a table with the start of its condition, because the key column is not called
    // the same in all of them.
    for (const char* table : {"Regelgruppe where UUID", "CircuitInstallation where UUID", "KennlinienNamen where CircuitUUID"})
        EXPECT_EQ(Count(QStringLiteral("%1 = '%2'").arg(QLatin1String(table), guid)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("Sondereinbauten")), 0);
    EXPECT_EQ(Count(QStringLiteral("Heizkoerper")), 0);
    // The room and its radiator go with the circuit, in the project's lists as well as in the
    // tables.
    EXPECT_EQ(Project->Rooms.Count(), 0);
    EXPECT_EQ(Project->Circuits.Count(), 1);
    EXPECT_EQ(Building->Circuits().Count(), 1);
    // The remaining circuit was second and moves up to position 1, so the order has no gap after a
    // delete.
    EXPECT_EQ(Column(QStringLiteral("select OrdnungsNummer from Regelgruppe") + Where(b)).toInt(), 1);
}

TEST_F(Circuit, MovedCircuitTakesItsRoomsElementsAndFittingsAlong)
{
    TModelVirCircuit* c = AddCircuit();
    TModelVirRoom* first = AddRoom(c);
    TModelVirRoom* second = AddRoom(c);
    TModelVirRadiator* radiator = AddRadiator(second);
    ASSERT_TRUE(c->AddSpecialDevice(QStringLiteral("X"), false, 1, 1.0));
    // Kept because the building pointer is changed before the rooms are moved, and the rows of
    // rooms and elements are still stored under the old number at that point.
    const int oldNumber = Building->Number;
    // An element row of the second room, which is tied to its room by building number and room
    // number and not by a GUID. It would be orphaned if only the room were renumbered.
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr) values (%1, %2)")
                                  .arg(oldNumber).arg(second->Number));
    TModelVirBuilding* target = AddBuilding();
    AddRoom(AddCircuit(target)); // room 1 of the target building

    // The order matters: the circuit leaves the old list and joins the new one, then gets its new
    // building, and only then are its rooms moved, since MoveRoomsToBuilding is given just the old
    // number and has to take the target from the circuit.
    Building->Circuits().Extract(c);
    target->Circuits().Add(c);
    c->Building = target;
    c->MoveRoomsToBuilding(oldNumber);
    EXPECT_TRUE(c->Save(true));

    // Room 1 is taken in the target building, so the moved rooms become 2 and 3 in their old
    // order. A room number is therefore not stable across a move.
    EXPECT_EQ(first->Number, 2);
    EXPECT_EQ(second->Number, 3);
    EXPECT_EQ(Count(QStringLiteral("Raum where GebaeudeNr = %1").arg(target->Number)), 3);
    // The element followed its room to the new building and to the new number 3.
    EXPECT_EQ(Count(QStringLiteral("Bauteil where GebaeudeNr = %1 and RaumNr = 3").arg(target->Number)), 1);
    EXPECT_EQ(Column(QStringLiteral("select GebaeudeNr from Heizkoerper where UUID = '%1'")
                         .arg(radiator->GetGuid().ToString())).toInt(), target->Number);
    // The circuit keeps its own number, as numbers are unique in the file; only the building
    // column of the fitting changes.
    EXPECT_EQ(Count(QStringLiteral("Sondereinbauten where GebID = %1 and CircuitID = %2").arg(target->Number).arg(c->Number)), 1);
    EXPECT_EQ(Count(QStringLiteral("Sondereinbauten where GebID = %1").arg(oldNumber)), 0);
}

TEST_F(Circuit, RadiatorsInCircuitOrderSkipUnheatedRooms)
{
    TModelVirCircuit* c = AddCircuit();
    // The circuit holds a heated room with two radiators, one without any, an unheated one with a
    // radiator and a heated one with a single radiator. Walking has to step over the two in the
    // middle.
    TModelVirRoom* r1 = AddRoom(c);
    TModelVirRoom* empty = AddRoom(c);
    TModelVirRoom* cold = AddRoom(c, 0, false);
    TModelVirRoom* r2 = AddRoom(c);
    (void)empty;
    TModelVirRadiator* a = AddRadiator(r1);
    TModelVirRadiator* b = AddRadiator(r1);
    TModelVirRadiator* coldOne = AddRadiator(cold);
    TModelVirRadiator* d = AddRadiator(r2);

    const std::vector<TModelVirRadiator*> order = {a, b, d};
    EXPECT_EQ(c->FirstRadiator(), a);
    // Index, next and previous must describe the same sequence a, b, d: at index 1 the neighbours
    // are d and a, and both ends give nullptr.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(c->RadiatorByIndex(static_cast<int>(i)), order[i]) << i;
        EXPECT_EQ(c->NextRadiator(order[i]), i + 1 < order.size() ? order[i + 1] : nullptr) << i;
        EXPECT_EQ(c->PreviousRadiator(order[i]), i > 0 ? order[i - 1] : nullptr) << i;
    }
    EXPECT_EQ(c->RadiatorByIndex(3), nullptr);
    EXPECT_EQ(c->RadiatorByIndex(-1), nullptr);
    // A radiator of an unheated room leads on to the next heated one, never to its own neighbours.
    EXPECT_EQ(c->NextRadiator(coldOne), d);
    EXPECT_EQ(c->PreviousRadiator(coldOne), b);
    EXPECT_EQ(c->NextRadiator(nullptr), nullptr);
    TModelVirCircuit* other = AddCircuit();
    EXPECT_EQ(other->FirstRadiator(), nullptr);
    // A radiator of another circuit has no successor here, so the walk cannot cross from one
    // circuit into the next.
    EXPECT_EQ(other->NextRadiator(a), nullptr);
}

TEST_F(Circuit, PumpTypeText)
{
    // No project is needed, since the text is derived from three fields alone.
    TModelVirCircuit c(nullptr);
    struct Case { bool HasPump, Controlled; int Steps; const char* Text; };
    // The questions are asked in order: without a pump the text is empty even if the other fields
    // are set, a controlled pump ignores its steps, and an uncontrolled one is "fix" with 1 step
    // and "steps" with 3.
    for (const Case& k : {Case{true, true, 3, "controlled"}, Case{true, false, 1, "fix"}, Case{true, false, 3, "steps"},
                          Case{false, true, 3, ""}}) {
        c.HasPump = k.HasPump;
        c.IsPumpControlled = k.Controlled;
        c.CountSteps = k.Steps;
        EXPECT_EQ(c.GetPumpTypeText(), QLatin1String(k.Text));
    }
    // Blanks around the word are ignored but its case counts, so "Controlled" switches the flag
    // off again.
    c.SetPumpTypeFromText(QStringLiteral(" controlled "));
    EXPECT_TRUE(c.IsPumpControlled);
    c.SetPumpTypeFromText(QStringLiteral("Controlled"));
    EXPECT_FALSE(c.IsPumpControlled);
}

class CircuitCheck : public Circuit
{
protected:
    // The plant has to exist before the circuit, because a new circuit takes its pump kind from
    // the plant. The length of 50 lies in the allowed range, so a test that breaks another rule
    // gets only that rule's message.
    void SetUp() override
    {
        Circuit::SetUp();
        Plant = AddPlant(Building, 1, 75);
        C = AddCircuit();
        C->MaxLaenge = 50;
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (int i = 0; i < C->Messages().Count(); ++i)
            kinds.push_back(C->Messages().GetItem(i)->GetKind());
        return kinds;
    }
    TModelVirPlant* Plant = nullptr;
    TModelVirCircuit* C = nullptr;
};

TEST_F(CircuitCheck, LengthRules)
{
    struct Case { int Length; unsigned char State; int ShortText, Text; };
    // A length below 20 is an error, with its own text for 0, and 20 to 200 passes with both ends
    // included. At 250 it is a warning. A text of 0 in the table means that no message is
    // expected.
    const Case cases[] = {{0, stError, 5661, 5662}, {15, stError, 5663, 5664}, {19, stError, 5663, 5664},
                          {20, stOk, 0, 0}, {200, stOk, 0, 0}, {250, stWarning, 5665, 5666}};
    for (const Case& c : cases) {
        C->MaxLaenge = c.Length;
        // The same circuit is checked again and again, so the expected count of at most one
        // message also shows that Check drops the messages and the state of the run before.
        EXPECT_EQ(C->Check(), c.State) << c.Length;
        ASSERT_EQ(C->Messages().Count(), c.Text ? 1 : 0) << c.Length;
        if (c.Text) {
            // The short text goes to LastMessageText, while the message list holds the long one
            // with the circuit's name in front.
            EXPECT_EQ(C->LastMessageText, environment::GetText(c.ShortText));
            EXPECT_EQ(C->Messages().GetItem(0)->GetText(),
                      C->Name + QStringLiteral(": ") + environment::GetText(c.Text));
            EXPECT_EQ(C->Messages().GetItem(0)->GetPage(), 1);
        }
    }
}

TEST_F(CircuitCheck, InstallationRules)
{
    struct Case { const char* Name; std::function<void(TModelVirCircuit&)> Set; unsigned char State; int Text; int Page; };
    // Each rule is broken by the fewest fields that trigger it, with a valid counterpart for the
    // overflow valve. A pump name of blanks counts as missing. The heat meter warning depends on
    // HeatMeterWarningArmed: the same loss of 5 is reported when it is false and passes silently
    // when it is true.
    const Case cases[] = {
        {"overflow", [](TModelVirCircuit& c) { c.HasOverflowValve = true; }, stError, 5668, 2},
        {"overflow set", [](TModelVirCircuit& c) { c.HasOverflowValve = true; c.WorkingPointOverflowValve = 100; }, stOk, 0, 0},
        {"ddr missing", [](TModelVirCircuit& c) { c.HasDDR = true; c.DDRRangeTo = 300; }, stError, 5670, 2},
        {"ddr reversed", [](TModelVirCircuit& c) { c.HasDDR = true; c.DDRRangeFrom = 300; c.DDRRangeTo = 50; }, stError, 5672, 2},
        {"pump name", [](TModelVirCircuit& c) { c.IsProduced = true; c.PumpName = QStringLiteral("  "); }, stWarning, 5673, 2},
        {"heat meter", [](TModelVirCircuit& c) { c.HeatMeterWarningArmed = false; c.IsSEBEinmalig = true; c.ZusDrVerl = 5; },
         stWarning, 6215, 3},
        {"heat meter armed", [](TModelVirCircuit& c) { c.IsSEBEinmalig = true; c.ZusDrVerl = 5; }, stOk, 0, 0},
    };
    for (const Case& c : cases) {
        // A new circuit for each case, so that settings of one case do not add messages to the
        // next.
        TModelVirCircuit* k = AddCircuit();
        k->MaxLaenge = 50;
        c.Set(*k);
        EXPECT_EQ(k->Check(), c.State) << c.Name;
        ASSERT_EQ(k->Messages().Count(), c.Text ? 1 : 0) << c.Name;
        if (c.Text) {
            EXPECT_EQ(k->Messages().GetItem(0)->GetText(),
                      k->Name + QStringLiteral(": ") + environment::GetText(c.Text))
                << c.Name;
            EXPECT_EQ(k->Messages().GetItem(0)->GetPage(), c.Page) << c.Name;
        }
    }
}

TEST_F(CircuitCheck, LaterWarningNeverLowersAnError)
{
    C->MaxLaenge = 0;
    // A produced pump without a name gives a warning, and it is found after the length error. Both
    // messages are kept in that order and their short texts are joined, but the state stays at the
    // error.
    C->IsProduced = true;
    EXPECT_EQ(C->Check(), stError);
    EXPECT_EQ(Kinds(), (std::vector<int>{mkFehler, mkWarnung}));
    EXPECT_EQ(C->LastMessageText, environment::GetText(5661) + QStringLiteral("\n\r") + environment::GetText(5673));
}

TEST_F(CircuitCheck, FixedFlowTemperatureAgainstThePlant)
{
    C->IsVorlTemp = true;
    // Above the plant's maximum of 75 set in SetUp. The message ends with both numbers, the
    // circuit's value first.
    C->VorlTemp = 80;
    EXPECT_EQ(C->Check(), stError);
    ASSERT_EQ(C->Messages().Count(), 1);
    EXPECT_TRUE(C->Messages().GetItem(0)->GetText().endsWith(QStringLiteral("(80 > 75).")));
    EXPECT_TRUE(C->Messages().GetItem(0)->GetText().startsWith(CircuitMessageText(*C, environment::GetText(5660) + u' ')))
        << C->Messages().GetItem(0)->GetText().toStdString();
    EXPECT_EQ(C->LastMessageText, environment::GetText(5676));

    // A plant maximum of 0 sets no limit.
    Plant->MaxTemper = 0;
    EXPECT_EQ(C->Check(), stOk);

    // Below the plant minimum: an error message, the state stays.
    Plant->MinTemper = 55;
    C->VorlTemp = 50;
    EXPECT_EQ(C->Check(), stOk);
    ASSERT_EQ(C->Messages().Count(), 1);
    EXPECT_TRUE(C->Messages().GetItem(0)->GetText().endsWith(QStringLiteral("(50 < 55).")));
    EXPECT_EQ(C->Messages().GetItem(0)->GetKind(), mkFehler);
}

TEST_F(CircuitCheck, CheckAllLeavesRadiatorsOfUnheatedRoomsAlone)
{
    TModelVirRoom* warm = AddRoom(C);
    TModelVirRoom* cold = AddRoom(C, 0, false);
    TModelVirRadiator* good = AddRadiator(warm);
    TModelVirRadiator* bad = AddRadiator(cold);
    bad->Anschlussgroesse = QStringLiteral("1");
    good->Anschlussgroesse = QStringLiteral("1");
    // Set to a known value so that a check of this radiator would be visible. Both radiators have
    // the same invalid connection, so the room being unheated is the only reason for the different
    // results.
    bad->State = stNotChecked;
    EXPECT_EQ(C->CheckAll(), stOk); // the radiators' states do not change the circuit's
    EXPECT_EQ(good->State, stError);
    EXPECT_EQ(bad->State, stNotChecked);
}

} // namespace

// One list feeds the result pages, the log and a refused printout: errors first, then warnings, then
// hints, each kind in the order of its objects (building, plant, circuit with its rooms and radiators),
// a text told twice listed once. The whole building's list with several circuits tells the building's
// messages, then each circuit's as a group in circuit order, each message with its circuit's name
// (rooms of two circuits may share their names); the texts the refusal takes are that list's.
TEST_F(Circuit, TheCalculationsMessagesAreListedInOneOrderEverywhere)
{
    calc::TModelVirPlant* plant = AddPlant(Building, 1, 90.0);
    TModelVirCircuit* first = AddCircuit();
    TModelVirCircuit* second = AddCircuit();
    first->Name = QStringLiteral("EG");
    second->Name = QStringLiteral("OG");
    calc::TModelVirRoom* room = AddRoom(second);
    calc::TModelVirRadiator* radiator = AddPlainRadiator(room);
    calc::TModelVirRoom* firstRoom = AddRoom(first);
    // The messages are added in an order unlike the expected one, and with mixed kinds, so that
    // the list has to sort them itself.
    Building->Messages().Add(TMeldung::Create(QStringLiteral("Gebäude Hinweis"), mkHinweis));
    plant->Messages().Add(TMeldung::Create(QStringLiteral("Anlage Warnung"), mkWarnung));
    first->Messages().Add(TMeldung::Create(QStringLiteral("HK1 Hinweis"), mkHinweis));
    first->Messages().Add(TMeldung::Create(QStringLiteral("HK1 Fehler"), mkFehler));
    // The text already starts with its circuit's name and must not get it a second time.
    firstRoom->Messages().Add(TMeldung::Create(QStringLiteral("EG: schon benannt"), mkWarnung));
    room->Messages().Add(TMeldung::Create(QStringLiteral("Raum Warnung"), mkWarnung));
    radiator->Messages().Add(TMeldung::Create(QStringLiteral("HK Fehler"), mkFehler));
    radiator->Messages().Add(TMeldung::Create(QStringLiteral("HK1 Fehler"), mkFehler)); // about another circuit
    radiator->Messages().Add(TMeldung::Create(QStringLiteral("HK Fehler"), mkFehler));  // told twice
    second->Messages().Add(TMeldung::Create(QStringLiteral("HK2 Art 9"), 9));            // no kind: a hint

    // The building's group comes first, with the plant's warning before the building's hint
    // because kind goes before object. "HK1 Fehler" appears twice, as it stems from two circuits
    // and the names make the lines different, while the repeated "HK Fehler" within one circuit is
    // listed once. Kind 9 sorts with the hints.
    const QStringList expected = {QStringLiteral("Anlage Warnung"),    QStringLiteral("Gebäude Hinweis"),
                                  QStringLiteral("EG: HK1 Fehler"),    QStringLiteral("EG: schon benannt"),
                                  QStringLiteral("EG: HK1 Hinweis"),   QStringLiteral("OG: HK Fehler"),
                                  QStringLiteral("OG: HK1 Fehler"),    QStringLiteral("OG: Raum Warnung"),
                                  QStringLiteral("OG: HK2 Art 9")};
    QStringList listed;
    for (const TListedMessage& m : CalcMessages(*Building))
        listed << ListedText(m);
    EXPECT_EQ(listed, expected) << "the pages' list";
    EXPECT_EQ(CalcMessageTexts(*Building), expected) << "what a refusal and the log tell";

    // A circuit's own list names no circuit: its page is that circuit's.
    const QStringList ofSecond = {QStringLiteral("HK Fehler"),    QStringLiteral("HK1 Fehler"),      QStringLiteral("Anlage Warnung"),
                                  QStringLiteral("Raum Warnung"), QStringLiteral("Gebäude Hinweis"), QStringLiteral("HK2 Art 9")};
    listed.clear();
    for (const TListedMessage& m : CalcMessages(*Building, second))
        listed << ListedText(m);
    EXPECT_EQ(listed, ofSecond) << "a circuit's page";
    EXPECT_EQ(CalcMessageTexts(*Building, second), ofSecond);

    // With one circuit the building's list is that circuit's page's list: errors first, no names.
    TModelVirBuilding* single = AddBuilding();
    TModelVirCircuit* only = AddCircuit(single);
    single->Messages().Add(TMeldung::Create(QStringLiteral("Gebäude Hinweis"), mkHinweis));
    only->Messages().Add(TMeldung::Create(QStringLiteral("HK Fehler"), mkFehler));
    // The circuit's error comes before the building's hint. With several circuits it would be the
    // other way round, since the building's group then leads the list.
    const QStringList ofSingle = {QStringLiteral("HK Fehler"), QStringLiteral("Gebäude Hinweis")};
    EXPECT_EQ(CalcMessageTexts(*single), ofSingle);
    EXPECT_EQ(CalcMessageTexts(*single, only), ofSingle);
}
