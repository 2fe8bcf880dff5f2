/*
 * Tests how a building sums up its circuits and rooms, how its check judges plants and pending
 * edits, and how it is stored, copied and deleted. One fixture works on objects in memory, with a
 * project whose database is not opened; the other creates a project file and checks it with
 * ReadBack or by loading it into a new project object. Before such a reload the tests copy the
 * file name and the GUIDs into locals and call SetCurrentProject(nullptr), and they do not use the
 * old objects afterwards. The tree, dialog and log recorders of the base fixture show what the
 * model reported on the way.
 */
#include "CalcTestSupport.h"
#include "RestoreOnExit.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"

#include <cmath>

using namespace calc;

namespace {

// Fixture for tests that need the project's tables. Each test creates its own project and hands it
// to the helpers; the returned objects are made with NewOwned, so a test does not free them.
class CalcBuilding : public calctest::TCalcFixture
{
protected:
    // A new building of the open project, written like the main window's new-building command.
    TModelVirBuilding* AddBuilding(TModelVirProject* project)
    {
        auto* building = project->NewOwned<TModelVirBuilding>();
        building->ResetAsNew();
        // EXPECT and not ASSERT, because the fatal assertions of GoogleTest return without a value
        // and so do not compile in a function that returns a pointer. After a failure the caller
        // still gets the object.
        EXPECT_TRUE(building->Insert());
        return building;
    }

    TModelVirPlant* AddPlant(TModelVirBuilding* building)
    {
        auto* plant = building->Project->NewOwned<TModelVirPlant>();
        // The building has to be set before Insert: a plant without one is refused, as
        // NewPlantDefaultsAndNumbers shows.
        plant->AddToBuilding(building);
        EXPECT_TRUE(plant->Insert());
        return plant;
    }

    // Creates the element catalogue for the tests that put rows into it, and leaves an existing
    // table as it is. The brackets are needed around U-Wert because of its hyphen, and NOCASE lets
    // GebUUID match whatever the letter case of the GUID text.
    static void AddCatalogueTable(const QSqlDatabase& db)
    {
        Exec(db, QStringLiteral(
            "CREATE TABLE IF NOT EXISTS BauteilKatalog (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT, Kennzeichen TEXT, Angrenzbedingung TEXT,"
            " Kennung TEXT, Bauteilbezeichnung TEXT, Beschreibung TEXT, [U-Wert] DOUBLE, Schichten TEXT, Editierbar BOOLEAN,"
            " F_GWert DOUBLE, F_Sonne DOUBLE, F_Rahmen DOUBLE, BauteilDicke DOUBLE, OrgKatalog TEXT, OrgKatalogID INTEGER,"
            " GebKatName TEXT, GebUUID TEXT COLLATE NOCASE, ImportAusXML BOOLEAN, DefaultBauteil BOOLEAN, EigenBauteil BOOLEAN,"
            " FensterTuer BOOLEAN, Geaendert BOOLEAN, [U-WertStandard] DOUBLE, Verwendet BOOLEAN)"));
    }
};

// In memory only: the building totals and checks need no file.
class CalcBuildingTotals : public calctest::TCalcFixture
{
protected:
    // Links a circuit to the building in both directions, by its Building pointer and by the
    // building's list, and stores nothing. Heat load and area belong to rooms, so one room
    // carrying both is added when either is above zero; with the defaults the circuit has no room
    // and adds only flow and temperatures.
    TModelVirCircuit* AddCircuit(double flow, double ret, double volume, bool mixer, double load = 0.0,
                                 double area = 0.0)
    {
        auto* c = Project.NewOwned<TModelVirCircuit>();
        c->Building = Building;
        c->VorlaufTemperatur = flow;
        c->RuecklaufTemperatur = ret;
        c->Volumenstrom = volume;
        c->IsTempControlled = mixer;
        Building->Circuits().Add(c);
        if (area > 0.0 || load > 0.0) {
            auto* room = Project.NewOwned<TModelVirRoom>();
            room->Circuit = c;
            room->NormHeizlast = load;
            room->GrundFlaeche = area;
            c->Rooms().Add(room);
        }
        return c;
    }

    // Must stay declared before Building: members are initialised in the order of declaration, and
    // the initialiser of Building already calls this project.
    TModelVirProject Project{QStringLiteral("mem.virelto")};
    TModelVirBuilding* Building = Project.NewOwned<TModelVirBuilding>();
};

// Without circuits there is no flow to divide by, so the totals have to be plain zeros, compared
// exactly. The log line proves that the calculation ended early and did not reach zero by summing.
TEST_F(CalcBuildingTotals, WithoutCircuitsEverythingStaysZero)
{
    Building->CalcTotals();
    for (double v : {Building->HeatLoadSum, Building->AreaSum, Building->TotalVolumeFlow,
                     Building->MixedReturnTemperature, Building->MaxFlowTemperature, Building->SpecificHeatLoad})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(Building->Messages().Count(), 0);
    EXPECT_TRUE(LogContains(QStringLiteral("Fertig, da building keine Heizkreise hat")));
}

TEST_F(CalcBuildingTotals, SpreadMessageOnlyAboveFifteenKelvin)
{
    // The spread is the highest flow temperature less the mixed return, and exactly 15 K still
    // passes: 70 - 55 = 15 gives no message, 70 - 54.99 = 15.01 gives one. In the last case the
    // volume flow is 0, so the return stays 0 and the apparent 70 K must not be reported.
    struct TCase
    {
        double Flow, Return, Volume;
        bool Message;
    } cases[] = {{70, 50, 0.3, true}, {70, 55, 0.3, false}, {70, 54.99, 0.3, true}, {70, 55, 0.0, false}};
    for (const TCase& c : cases) {
        // The cases share one building. A circuit left over from the case before would enter the
        // mixed return, and an old message would falsify the count.
        Building->Circuits().Clear();
        Building->Messages().Clear();
        AddCircuit(c.Flow, c.Return, c.Volume, false);
        Building->CalcTotals();
        EXPECT_EQ(Building->Messages().Count(), c.Message ? 1 : 0) << c.Return << " " << c.Volume;
        if (c.Volume > 0.0)
            EXPECT_NEAR(Building->MixedReturnTemperature, c.Return, 1e-9);
        else
            EXPECT_EQ(Building->MixedReturnTemperature, 0.0); // not computable: no spread judged
        if (c.Message) {
            EXPECT_EQ(Building->Messages().GetItem(0)->GetText(),
                      Building->Name + QStringLiteral(": Die Spreizung von 15K konnte für dieses System nicht eingehalten werden!"));
            EXPECT_EQ(Building->Messages().GetItem(0)->GetKind(), mkFehler);
            EXPECT_EQ(Building->Messages().GetItem(0)->GetPage(), 3);
        }
    }
}

// Checks a mixed circuit beside a direct one. The building supplies the highest flow temperature,
// 70 °C, and the 50/40 circuit blends its own return into it, so it draws less water than it
// circulates.
TEST_F(CalcBuildingTotals, MixedCircuitTakesLessFlowAtTheBuildingSupplyTemperature)
{
    AddCircuit(70, 55, 0.5, false, 3000, 100);
    TModelVirCircuit* mixed = AddCircuit(50, 40, 0.4, true, 1000, 100);
    Building->CalcTotals();
    EXPECT_DOUBLE_EQ(Building->MaxFlowTemperature, 70.0);
    // The heat stays the same while the drop grows: 0.4 over 50 - 40 = 10 K equals 0.1333 over 70
    // - 40 = 30 K. With the 0.5 of the direct circuit the total is 0.6333.
    EXPECT_NEAR(Building->TotalVolumeFlow, 0.5 + 10.0 * 0.4 / 30.0, 1e-9);
    EXPECT_NEAR(Building->TotalVolumeFlow, 0.6333, 1e-4);
    // The weight compares flow times temperature drop with that of the direct circuit: 0.4 * 10 =
    // 4 against 0.5 * 15 = 7.5, about 0.533.
    EXPECT_NEAR(mixed->MixingWeight, 4.0 / 7.5, 1e-9);
    // Weighted mean of the returns, the direct circuit counting 1: (55 + 0.533 * 40) / 1.533 =
    // 49.78. The spread is then 20.22 K, which causes the one message expected below.
    EXPECT_NEAR(Building->MixedReturnTemperature, (55.0 + 4.0 / 7.5 * 40.0) / (1.0 + 4.0 / 7.5), 1e-9);
    EXPECT_NEAR(Building->MixedReturnTemperature, 49.78, 0.01);
    EXPECT_DOUBLE_EQ(Building->HeatLoadSum, 4000.0);
    EXPECT_DOUBLE_EQ(Building->AreaSum, 200.0);
    EXPECT_DOUBLE_EQ(Building->SpecificHeatLoad, 20.0);
    EXPECT_EQ(Building->Messages().Count(), 1); // 70 - 49.78 > 15
}

// The variant: one circuit calculated, the other failed with 45/0 degC and an attempt's flow
// stored. Its loads count, its flow and temperatures do not, and the totals say they are incomplete.
TEST_F(CalcBuildingTotals, AFailedCircuitCountsWithItsLoadButNotWithItsFlowOrTemperatures)
{
    AddCircuit(55, 41, 0.253, false, 3000, 100);
    TModelVirCircuit* failed = AddCircuit(45, 0, 0.133, false, 1000, 50);
    // The state alone marks the circuit as failed; its stored 45/0 °C and flow of 0.133 look like
    // ordinary values and would otherwise be summed.
    failed->State = stError;
    Building->CalcTotals();
    EXPECT_FALSE(Building->TotalsComplete);
    EXPECT_DOUBLE_EQ(Building->HeatLoadSum, 4000.0);
    // Load and area of the failed circuit both count, so the ratio stays consistent: (3000 + 1000)
    // / (100 + 50) = 26.67. Flow, highest temperature and return below come from the first circuit
    // alone.
    EXPECT_DOUBLE_EQ(Building->SpecificHeatLoad, 4000.0 / 150.0);
    EXPECT_DOUBLE_EQ(Building->TotalVolumeFlow, 0.253);
    EXPECT_DOUBLE_EQ(Building->MaxFlowTemperature, 55.0);
    EXPECT_DOUBLE_EQ(Building->MixedReturnTemperature, 41.0);
    EXPECT_EQ(failed->MixingWeight, 0.0);
    EXPECT_EQ(Building->Messages().Count(), 0) << "no spread is judged from a part of the building";

    // Calculated again without the fault: the totals are whole again.
    failed->State = stOk;
    // A plausible return replaces the 0 of the failed attempt. The circuit has no mixer, so its
    // flow is added in full although it runs at 45 and the building at 55 °C: 0.253 + 0.133 =
    // 0.386.
    failed->RuecklaufTemperatur = 35.0;
    Building->CalcTotals();
    EXPECT_TRUE(Building->TotalsComplete);
    EXPECT_NEAR(Building->TotalVolumeFlow, 0.386, 1e-12);
}

// Equal returns give the same mean whatever the flows: 0.5 and 0.3 at 55 °C mix to 55 °C. The
// spread stays at the permitted 15 K, so a second circuit must not bring up the message.
TEST_F(CalcBuildingTotals, TwoEqualCircuitsKeepTheSpread)
{
    AddCircuit(70, 55, 0.5, false);
    AddCircuit(70, 55, 0.3, false);
    Building->CalcTotals();
    EXPECT_NEAR(Building->MixedReturnTemperature, 55.0, 1e-9);
    EXPECT_EQ(Building->Messages().Count(), 0);
}

TEST_F(CalcBuildingTotals, UnheatedRoomsDoNotCount)
{
    TModelVirCircuit* c = AddCircuit(70, 55, 0.5, false, 2000, 80);
    // The unheated room has a load and an area of its own on purpose: if it were counted, the sums
    // would be 2500 and 100 instead of 2000 and 80.
    auto* cold = Project.NewOwned<TModelVirRoom>();
    cold->Beheizt = false;
    cold->NormHeizlast = 500;
    cold->GrundFlaeche = 20;
    c->Rooms().Add(cold);
    Building->CalcTotals();
    EXPECT_DOUBLE_EQ(Building->HeatLoadSum, 2000.0);
    EXPECT_DOUBLE_EQ(Building->AreaSum, 80.0);
}

// Runs one plant through the rules of the check. State and messages are separate results: a supply
// of 100 for type 3 gives a warning state with an empty message list, while a return above the
// flow gives an error state with a message of the warning kind.
TEST_F(CalcBuildingTotals, PlantRulesOfTheCheck)
{
    struct TCase
    {
        // What names the case in a failure. The minimum is compared with the maximum just where
        // MinGef is set: the default plant has minimum 45 and maximum 0 and still passes. For type
        // 1 a maximum of 100 is an error but 140 is not judged; for type 3 the warning starts
        // above 90 and still holds at 130.
        const char* What;
        unsigned char WarmErzTyp;
        double Max, Min, Ruck;
        bool MinGef;
        unsigned char State;
        int Messages;
        unsigned char Kind;
        QString Message; // after "Name: "
    } cases[] = {
        {"default plant", 1, 0, 45, 0, false, stOk, 0, 0, {}},
        {"above range", 1, 140, 45, 0, false, stOk, 0, 0, {}},
        {"min above max", 1, 70, 75, 0, true, stError, 1, mkFehler,
         environment::GetText(5992) + QStringLiteral(" (75 °C > 70 °C).")},
        {"min below 45", 1, 70, 40, 0, true, stError, 1, mkFehler,
         environment::GetText(5993) + QStringLiteral(" (45 °C).")},
        {"boiler above 90", 1, 100, 45, 0, false, stError, 1, mkFehler,
         environment::GetText(5994) + QStringLiteral(" 90 °C.")},
        {"type 2 like 1", 2, 100, 45, 0, false, stError, 1, mkFehler,
         environment::GetText(5994) + QStringLiteral(" 90 °C.")},
        {"district above 90", 3, 100, 45, 0, false, stWarning, 0, 0, {}},
        {"district at 90", 3, 90, 45, 0, false, stOk, 0, 0, {}},
        {"return above flow", 3, 80, 45, 85, false, stError, 1, mkWarnung, environment::GetText(5638)},
        {"bound 130", 3, 130, 45, 0, false, stWarning, 0, 0, {}},
    };
    Building->Name = QStringLiteral("Haus");
    auto* plant = Project.NewOwned<TModelVirPlant>();
    plant->Building = Building;
    Building->Plants().Add(plant);
    for (const TCase& c : cases) {
        plant->WarmErzTyp = c.WarmErzTyp;
        plant->MaxTemper = c.Max;
        plant->MinTemper = c.Min;
        plant->RuckTemper = c.Ruck;
        plant->MinTemperGef = c.MinGef;
        // The message list is not cleared between the cases. Neighbouring error cases each expect
        // one message, so Check itself has to drop those of the run before.
        EXPECT_EQ(Building->Check(), c.State) << c.What;
        // Fatal on a mismatch, because GetItem(0) below needs an entry.
        ASSERT_EQ(Building->Messages().Count(), c.Messages) << c.What;
        if (c.Messages) {
            EXPECT_EQ(Building->Messages().GetItem(0)->GetText(), QStringLiteral("Haus: ") + c.Message) << c.What;
            EXPECT_EQ(Building->Messages().GetItem(0)->GetKind(), c.Kind) << c.What;
            EXPECT_EQ(Building->Messages().GetItem(0)->GetPage(), 3) << c.What;
        }
    }
    // The type 3 warning adds no entry to the list, so its text is read from LastMessageText. The
    // limit of 90 has to be filled into the text, with no placeholder left.
    plant->WarmErzTyp = 3;
    plant->MaxTemper = 100;
    plant->RuckTemper = 0;
    plant->MinTemperGef = false;
    Building->Check();
    EXPECT_EQ(Building->LastMessageText,
              environment::FormatText(environment::GetText(6053), QStringLiteral("90"), {}, {}));
    EXPECT_FALSE(Building->LastMessageText.contains(QStringLiteral("%s")));
}

// A pending recalculation ranks below a plant error. A new plant passes the check by its defaults,
// so the first warning comes from the mark alone.
TEST_F(CalcBuildingTotals, RecalcFlagTurnsAnOkStateIntoAWarningButKeepsAnError)
{
    auto* plant = Project.NewOwned<TModelVirPlant>();
    Building->Plants().Add(plant);
    Building->SetRecalcNeeded(1);
    EXPECT_EQ(Tree.Rechecked.back(), Building);
    EXPECT_EQ(Building->Check(), stWarning);
    EXPECT_EQ(Building->LastMessageText, environment::GetText(5707));

    // A plant error must still stop a calculation while edits are pending.
    plant->MaxTemper = 100;
    // The plant is still of the default type 1, for which a maximum of 100 is an error. State and
    // text must now be those of the plant, although the mark is still set.
    EXPECT_EQ(Building->Check(), stError);
    EXPECT_NE(Building->LastMessageText, environment::GetText(5707));
    EXPECT_EQ(Building->Messages().Count(), 1);
}

// The U-value refresh must leave things tidy on success and on failure: in both runs the catalogue
// is loaded again, the progress ends at 100 and the display is closed.
TEST_F(CalcBuildingTotals, RefreshUValuesVisitsEveryRoomAndAlwaysReloadsTheCatalogue)
{
    calctest::TRecordingElements elements;
    calctest::TRecordingProgress progress;
    SetElementDataBinding(&elements);
    // The bindings point to locals of this test. The guards are declared after these and so run
    // before them at the end of the scope, also when an ASSERT returns early or an exception
    // passes; otherwise the model would keep dangling pointers.
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    SetCalcProgress(&progress);
    testsupport::TRestoreOnExit restoreCalcProgress([] { SetCalcProgress(nullptr); });
    // An area or load above zero gives each circuit one room, hence the two refreshes expected
    // below.
    AddCircuit(70, 55, 0.5, false, 1000, 20);
    AddCircuit(50, 40, 0.5, true, 1000, 20);
    Building->RefreshBauteilUValues(true);
    ASSERT_EQ(elements.Refreshed.size(), 2u);
    EXPECT_TRUE(elements.Refreshed[0].second);
    EXPECT_EQ(elements.Loaded, 1);
    EXPECT_EQ(progress.Positions.front(), 5);
    EXPECT_EQ(progress.Positions.back(), 100);
    EXPECT_FALSE(progress.Visible);

    elements.Refreshed.clear();
    // The second room fails, so just the first is recorded and the exception reaches the caller.
    // Loaded is not reset between the runs: it goes from 1 to 2, which shows that the reload
    // happens despite the exception.
    elements.FailAt = 2;
    EXPECT_THROW(Building->RefreshBauteilUValues(false), std::runtime_error);
    EXPECT_EQ(elements.Refreshed.size(), 1u);
    EXPECT_EQ(elements.Loaded, 2);
    EXPECT_EQ(progress.Positions.back(), 100);
    EXPECT_FALSE(progress.Visible);
}

TEST_F(CalcBuilding, InsertLoadAndSaveRoundTrip)
{
    // The owner is filled in and saved before the buildings are added, because a new building
    // takes over the owner's address when it is created.
    TModelVirProject* project = NewProject();
    project->Owner().LastName = QStringLiteral("Müller");
    project->Owner().City = QStringLiteral("Dresden");
    ASSERT_TRUE(project->Owner().Save(false));

    TModelVirBuilding* first = AddBuilding(project);
    TModelVirBuilding* second = AddBuilding(project);
    EXPECT_EQ(first->Name, environment::GetText(1631));
    EXPECT_EQ(second->Name, environment::GetText(1631) + QStringLiteral("(2)"));
    EXPECT_EQ(first->Number, 1);
    EXPECT_EQ(second->Number, 2);
    EXPECT_GT(first->RunningNumber, 0);
    // A new building starts with the owner's address in a row of its own.
    EXPECT_EQ(first->Address()->LastName, QStringLiteral("Müller"));
    EXPECT_NE(first->Address()->Number, project->Owner().Number);
    EXPECT_NE(first->Address()->Number, second->Address()->Number);

    // The quotes in the name would break a statement in which the value were pasted as text; it
    // has to come back unchanged.
    first->GebKatName = QStringLiteral("EFH 'alt'");
    first->Baujahr = 1968;
    first->Sanierungsalternative = true;
    // The number of the second building. After loading, GetOriginalBuilding must find it, and it
    // stands at index 1 of the list, which counts from 0.
    first->GebIdSan = 2;
    first->hpGUID = TGuid::NewGuid();
    ASSERT_TRUE(first->Save(false));
    EXPECT_EQ(first->RecalcNeeded(), 0);
    const TGuid guid = first->GetGuid();
    const TGuid hp = first->hpGUID;
    const QString file = project->GetFileName();
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    ASSERT_EQ(loaded->Buildings.Count(), 2);
    TModelVirBuilding* b = loaded->FindBuilding(guid);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GebKatName, QStringLiteral("EFH 'alt'"));
    EXPECT_EQ(b->Baujahr, 1968);
    EXPECT_TRUE(b->Sanierungsalternative);
    EXPECT_EQ(b->hpGUID, hp);
    EXPECT_EQ(b->Address()->City, QStringLiteral("Dresden"));
    EXPECT_EQ(b->GetOriginalBuilding(), loaded->Buildings.Item<TModelVirBuilding>(1));
    EXPECT_EQ(b->RecalcNeeded(), 0); // never marked
}

// The mark has to outlive the project object. One building is only edited, the other also
// calculated, so that both values are seen in the file and again after loading.
TEST_F(CalcBuilding, TheRecalculationMarkIsKeptInTheBuildingsRow)
{
    TModelVirProject* project = NewProject();
    TModelVirBuilding* marked = AddBuilding(project);
    TModelVirBuilding* calculated = AddBuilding(project);
    ASSERT_TRUE(marked->Save(true)); // an edit
    ASSERT_TRUE(calculated->Save(true));
    // No Save follows: clearing the mark must write to the row by itself, which the read-back
    // below confirms.
    calculated->SetRecalcNeeded(0); // and a calculation after it
    const TGuid markedGuid = marked->GetGuid(), calculatedGuid = calculated->GetGuid();
    const QString file = project->GetFileName();
    const QString sql = QStringLiteral("select Neuberechnen from Gebaeude where UUID = '%1'");
    // The column holds true as -1, while RecalcNeeded answers 1 after loading; the two must not be
    // compared directly.
    EXPECT_EQ(ReadBack(file, sql.arg(markedGuid.ToString())).toInt(), -1);
    EXPECT_EQ(ReadBack(file, sql.arg(calculatedGuid.ToString())).toInt(), 0);
    SetCurrentProject(nullptr);

    auto loaded = std::make_unique<TModelVirProject>(file);
    loaded->OpenDatabase();
    ASSERT_TRUE(loaded->LoadObjectTree());
    TModelVirBuilding* b = loaded->FindBuilding(markedGuid);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->RecalcNeeded(), 1);
    EXPECT_EQ(b->Check(), stWarning);
    EXPECT_EQ(b->LastMessageText, environment::GetText(5707));
    EXPECT_EQ(loaded->FindBuilding(calculatedGuid)->RecalcNeeded(), 0);
    // a calculation clears it in the file too
    b->SetRecalcNeeded(0);
    EXPECT_EQ(ReadBack(file, sql.arg(markedGuid.ToString())).toInt(), 0);
}

// The argument of Save decides whether the stored values count as an edit. For a plant the mark
// goes to its building, which is also the object the tree is told to check again.
TEST_F(CalcBuilding, SaveMarksForRecalculationOnlyWhenAsked)
{
    TModelVirProject* project = NewProject();
    TModelVirBuilding* building = AddBuilding(project);
    // Creating the project and the building may already have recorded entries; only those from
    // Save are of interest here.
    Tree.Rechecked.clear();
    ASSERT_TRUE(building->Save(false));
    EXPECT_EQ(building->RecalcNeeded(), 0);
    EXPECT_TRUE(Tree.Rechecked.empty());
    TModelVirPlant* plant = AddPlant(building);
    ASSERT_TRUE(plant->Save(false));
    EXPECT_EQ(building->RecalcNeeded(), 0);
    ASSERT_TRUE(plant->Save(true));
    EXPECT_EQ(building->RecalcNeeded(), 1);
    EXPECT_EQ(Tree.Rechecked.back(), building);
}

TEST_F(CalcBuilding, FailedSaveIsReportedAndAnswersFalse)
{
    TModelVirProject* project = NewProject();
    TModelVirBuilding* building = AddBuilding(project);
    // A value that can be recognised, to be searched for in the log below.
    building->Name = QStringLiteral("Privatname");
    // Without its table the update must fail. The building stays marked for recalculation all the
    // same, since the edit exists in memory.
    Exec(project->Database(), QStringLiteral("drop table Gebaeude"));
    Dialogs.Requests.clear();
    EXPECT_FALSE(building->Save(true));
    EXPECT_EQ(building->RecalcNeeded(), 1);
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, environment::GetText(txtWriteFailed));
    EXPECT_TRUE(LogContains(QStringLiteral("Building.Save failed, sqlStr = ")));
    // The log shows the statement with its placeholder, which helps to find the cause, but not the
    // bound value, so names entered by the user stay out of the log.
    EXPECT_TRUE(LogContains(QStringLiteral(":KurzBezeichnung")));
    EXPECT_FALSE(LogContains(QStringLiteral("Privatname")));
}

TEST_F(CalcBuilding, DeleteRemovesPlantsAndPresetsOfVariantsOnly)
{
    TModelVirProject* project = NewProject();
    AddChildTables(project->Database());
    // Both rounds expect the plants and the building to be gone; the presets go with a variant but
    // stay when an ordinary building is deleted.
    for (bool variant : {false, true}) {
        TModelVirBuilding* building = AddBuilding(project);
        building->Sanierungsalternative = variant;
        ASSERT_TRUE(building->Save(false));
        AddPlant(building);
        auto* preset = project->NewOwned<TModelVirSanierung>();
        preset->SetGuid(TGuid::NewGuid());
        preset->Building = building;
        building->RenovationPresets().Add(preset);
        ASSERT_TRUE(preset->Insert());
        // Read before the deletion, because the building must not be used after it.
        const int number = building->Number;

        building->Delete();
        EXPECT_EQ(project->Buildings.Count(), 0);
        EXPECT_EQ(project->Plants.Count(), 0);
        EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from Anlage where GebaeudeNr = %1").arg(number)).toInt(), 0);
        EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from Gebaeude")).toInt(), 0);
        EXPECT_EQ(project->RenovationPresets.Count(), variant ? 0 : 1) << variant;
        EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from Sanierungvorgaben")).toInt(), variant ? 0 : 1);
        // The round with the ordinary building leaves its preset in the list and in the table.
        // Both are emptied so that the counts of the next round start from zero.
        project->RenovationPresets.Clear();
        Exec(project->Database(), QStringLiteral("delete from Sanierungvorgaben"));
    }
}

// A copy takes over the building's data, even the calculated heat load, but gets an identity of
// its own. The source is marked for recalculation and the copy is not.
TEST_F(CalcBuilding, CopyGetsNewNumberAndOwnAddressRow)
{
    TModelVirProject* project = NewProject();
    TModelVirBuilding* source = AddBuilding(project);
    source->Address()->Address = QStringLiteral("Hauptstraße");
    ASSERT_TRUE(source->Address()->Save(false));
    source->Baujahr = 1990;
    source->HeatLoadSum = 1234;
    source->SetRecalcNeeded(1);

    TModelVirBuilding* copy = TModelVirBuilding::CreateCopy(*source);
    EXPECT_EQ(copy->Number, 2);
    EXPECT_EQ(copy->Baujahr, 1990);
    EXPECT_EQ(copy->HeatLoadSum, 1234);
    EXPECT_EQ(copy->RecalcNeeded(), 0);
    EXPECT_NE(copy->GetGuid(), source->GetGuid());
    ASSERT_TRUE(copy->Insert());
    // The address is compared after Insert: same content, but in a row with another number, so
    // that changing one building's address leaves the other alone.
    EXPECT_EQ(copy->Address()->Address, QStringLiteral("Hauptstraße"));
    EXPECT_NE(copy->Address()->Number, source->Address()->Number);
    // A plain copy is no renovation variant, so it names no original.
    EXPECT_EQ(copy->GetOriginalBuilding(), nullptr);
}

TEST_F(CalcBuilding, OriginalOfAVariantIsGoneWhenDeleted)
{
    TModelVirProject* project = NewProject();
    TModelVirBuilding* original = AddBuilding(project);
    TModelVirBuilding* variant = AddBuilding(project);
    variant->Sanierungsalternative = true;
    // A variant refers to its original by building number. Once that building is deleted, the
    // lookup must answer null and not a pointer to the removed object.
    variant->GebIdSan = original->Number;
    ASSERT_TRUE(variant->Save(false));
    EXPECT_EQ(variant->GetOriginalBuilding(), original);
    original->Delete();
    EXPECT_EQ(variant->GetOriginalBuilding(), nullptr);
}

TEST_F(CalcBuilding, NewPlantDefaultsAndNumbers)
{
    TModelVirProject* project = NewProject();
    // The defaults hold without a project, so the constructor has to accept null.
    TModelVirPlant plantOnly(nullptr);
    EXPECT_EQ(plantOnly.WarmErzTyp, 1);
    EXPECT_EQ(plantOnly.MinTemper, 45.0);
    EXPECT_EQ(plantOnly.MaxTemper, 0.0);
    EXPECT_EQ(plantOnly.AnlageTyp, 0);
    EXPECT_FALSE(plantOnly.MinTemperGef);

    auto* lonely = project->NewOwned<TModelVirPlant>();
    EXPECT_EQ(lonely->NextPlantNumber(), 1);
    EXPECT_FALSE(lonely->Insert()); // no building
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from Anlage")).toInt(), 0);
    // With this plant out of the list, the project holds just the building's plant when the copy
    // further down is given number 2.
    project->Plants.Remove(lonely);

    TModelVirBuilding* building = AddBuilding(project);
    TModelVirPlant* plant = AddPlant(building);
    plant->WarmErzTyp = 3;
    plant->MaxTemper = 100;
    plant->RuckTemper = 60;
    plant->MinTemper = 50;
    plant->MinTemperGef = true;
    plant->AnlageTyp = 3;
    ASSERT_TRUE(plant->Save(false));

    // The copy has the values of the plant but no building, so it must be added to one before it
    // can be inserted.
    TModelVirPlant* copy = TModelVirPlant::CreateCopy(*plant);
    EXPECT_EQ(copy->Building, nullptr);
    EXPECT_NE(copy->GetGuid(), plant->GetGuid());
    EXPECT_EQ(copy->Number, 2);
    EXPECT_EQ(copy->WarmErzTyp, 3);
    EXPECT_EQ(copy->MaxTemper, 100.0);
    EXPECT_EQ(copy->RuckTemper, 60.0);
    EXPECT_EQ(copy->MinTemper, 50.0);
    EXPECT_TRUE(copy->MinTemperGef);
    EXPECT_EQ(copy->AnlageTyp, 3);

    TModelVirPlant reread(project);
    // reread is owned by the project list too; take it out before the stack frees it
    project->Plants.Extract(&reread);
    // Reads the row written by Save above into a fresh object, which shows that the values reached
    // the table and not just the object in memory.
    ASSERT_TRUE(reread.LoadByGuid(plant->GetGuid()));
    EXPECT_EQ(reread.WarmErzTyp, 3);
    EXPECT_EQ(reread.MaxTemper, 100.0);
    EXPECT_TRUE(reread.MinTemperGef);
    EXPECT_EQ(reread.RunningNumber, plant->RunningNumber);
}

} // namespace

namespace {

// A deleted building (an original, or a variant made afresh) leaves no catalogue row naming it: such rows
// would still be read by their catalogue name. The other buildings keep theirs, and the catalogue list
// is read again.
TEST_F(CalcBuilding, DeletingABuildingDeletesItsOwnCatalogueRowsOnly)
{
    calctest::TRecordingElements elements;
    SetElementDataBinding(&elements);
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    TModelVirProject* project = NewProject();
    AddCatalogueTable(project->Database());
    TModelVirBuilding* gone = AddBuilding(project);
    TModelVirBuilding* kept = AddBuilding(project);
    // Both buildings get two rows with the same catalogue name, so only GebUUID tells them apart;
    // a deletion by name would take all four. arg replaces both occurrences of %1.
    for (const TModelVirBuilding* b : {gone, kept})
        Exec(project->Database(), QStringLiteral("insert into BauteilKatalog (Kennzeichen, GebKatName, GebUUID) values "
                                                 "('AW', 'TypologieDeutschland / ID=EFH_E', '%1'), ('AF', 'TypologieDeutschland / ID=EFH_E', '%1')")
                                      .arg(b->GetGuid().ToString()));
    const QString keptGuid = kept->GetGuid().ToString();
    // Taken after the set-up, so that the difference covers the deletion alone.
    const int loadedBefore = elements.Loaded;

    ASSERT_TRUE(gone->Delete());

    // Two of the four rows are left, and the next query shows that both belong to the kept
    // building.
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog")).toInt(), 2);
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog where GebUUID = '%1'").arg(keptGuid)).toInt(), 2);
    EXPECT_EQ(elements.Loaded, loadedBefore + 1);
}

// Copying adds rows for the target and leaves those of the source: two and two make the four
// counted at the end. The U-value of the outside wall is compared as well, since a row count alone
// would not notice lost columns.
TEST_F(CalcBuilding, ElementCatalogueIsCopiedToTheTargetBuilding)
{
    calctest::TRecordingElements elements;
    SetElementDataBinding(&elements);
    testsupport::TRestoreOnExit restoreElementDataBinding([] { SetElementDataBinding(nullptr); });
    TModelVirProject* project = NewProject();
    AddCatalogueTable(project->Database());
    TModelVirBuilding* source = AddBuilding(project);
    TModelVirBuilding* target = AddBuilding(project);
    Exec(project->Database(), QStringLiteral("insert into BauteilKatalog (Kennzeichen, [U-Wert], GebUUID) values ('AW', 1.4, '%1'), ('AF', 2.8, '%1')")
                                  .arg(source->GetGuid().ToString()));
    const int loadedBefore = elements.Loaded;
    TModelVirBuilding::CopyBauteilKatalog(*source, *target);
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog where GebUUID = '%1'")
                                                  .arg(target->GetGuid().ToString())).toInt(), 2);
    EXPECT_DOUBLE_EQ(ReadBack(project->GetFileName(), QStringLiteral("select [U-Wert] from BauteilKatalog where GebUUID = '%1' and Kennzeichen = 'AW'")
                                                         .arg(target->GetGuid().ToString())).toDouble(), 1.4);
    EXPECT_EQ(ReadBack(project->GetFileName(), QStringLiteral("select count(*) from BauteilKatalog")).toInt(), 4);
    // One reload for the whole copy, not one for each row, so that the list in memory includes the
    // new rows.
    EXPECT_EQ(elements.Loaded, loadedBefore + 1);
}

} // namespace
