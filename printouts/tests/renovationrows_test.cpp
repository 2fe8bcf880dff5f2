// What the renovation comparison says about a variant and its original building: building rows,
// circuit rows and the replaced radiators, against values worked out by hand.

#include "FundingTestSupport.h"

#include "RenovationRows.h"

#include "../../hydraulics/CalcDriver.h"
#include "../../hydraulics/PumpStages.h"
#include "modSanierung.h"
#include "modVirBauteil.h"

#include <QFile>

using namespace printouts;

namespace {

// Fixture for the row tests whose results are entered by hand. They write loads, heads, flows and
// temperatures straight into the model objects and run no calculation, so each expected text
// depends only on those inputs and on the function that words them.
class RenovationRowsTest : public fundtest::TFundingFixture {};

TEST_F(RenovationRowsTest, HeatLoadInWholeKilowattsOrExactBelowHalfAKilowatt)
{
    // The two halves pin the rounding: a half goes to the even neighbour, so 1.5 gives 2 and 2.5
    // gives 2 as well, where rounding up would give 3. Below 500 W the decimal stays, as in 0,4
    // kW, yet zero prints as a plain 0.
    const std::pair<double, const char*> cases[] = {
        {12400.0, "12 kW"}, {1500.0, "2 kW"}, {2500.0, "2 kW"}, {400.0, "0,4 kW"}, {0.0, "0 kW"},
    };
    for (const auto& [watts, expected] : cases)
        EXPECT_EQ(ComparisonLoadText(watts), QString::fromUtf8(expected)) << watts;
}

TEST_F(RenovationRowsTest, BuildingRowsAddFlowAndTemperaturesOnlyForSeveralCircuits)
{
    calc::TModelVirBuilding* variant = AddBuilding();
    // The inputs lie on or near rounding edges: 96.5 becomes 96 and 44.5 becomes 44 (half to
    // even), while 54.6 becomes 55. Flows are held in m³/h and printed in l/h, so 0.6284 turns
    // into 628.
    Building->HeatLoadSum = 14600;
    Building->SpecificHeatLoad = 96.5;
    Building->TotalVolumeFlow = 0.6284;
    Building->MaxFlowTemperature = 70.2;
    Building->MixedReturnTemperature = 54.6;
    variant->HeatLoadSum = 9300;
    // Zero stands for a value that was not calculated; the row must say so in words instead of
    // printing "0 W/m²".
    variant->SpecificHeatLoad = 0;
    variant->TotalVolumeFlow = 0.41;
    variant->MaxFlowTemperature = 55;
    variant->MixedReturnTemperature = 44.5;

    // The last argument is the number of circuits. It alone differs between the two calls: 1 gives
    // the two load rows, 2 adds total flow, flow temperature and return temperature behind them.
    std::vector<TComparisonRow> rows = BuildingComparisonRows(*Building, *variant, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Label, QStringLiteral("Heizlast"));
    EXPECT_EQ(rows[0].Original, QStringLiteral("15 kW"));
    EXPECT_EQ(rows[0].Variant, QStringLiteral("9 kW"));
    EXPECT_EQ(rows[1].Original, QStringLiteral("96 W/m²"));
    EXPECT_EQ(rows[1].Variant, QStringLiteral("nicht berechnet")) << "no area, no bare unit";

    rows = BuildingComparisonRows(*Building, *variant, 2);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].Label, QStringLiteral("Gesamtvolumenstrom"));
    EXPECT_EQ(rows[2].Original, QStringLiteral("628 l/h"));
    EXPECT_EQ(rows[2].Variant, QStringLiteral("410 l/h"));
    EXPECT_EQ(rows[3].Original, QStringLiteral("70 °C"));
    EXPECT_EQ(rows[4].Original, QStringLiteral("55 °C"));
    EXPECT_EQ(rows[4].Variant, QStringLiteral("44 °C"));
    for (const TComparisonRow& row : rows)
        EXPECT_FALSE(row.NoBottomLine);
}

TEST_F(RenovationRowsTest, CircuitRowsNameEachPumpAndItsOwnSetting)
{
    calc::TModelVirCircuit* original = AddCircuit();
    calc::TModelVirCircuit* variant = AddCircuit(AddBuilding());
    original->HasPump = true;
    original->IsPumpControlled = false;
    // The step count feeds two texts: the pump's name ("3-stufige Pumpe") and the remark behind
    // the stage, where stage 3 of 3 is "(max)" and stage 1 is "(min)".
    original->CountSteps = 3;
    original->PumpStage = QStringLiteral("3");
    // Heads are in mbar; the metres in brackets are a hundredth of that with two decimals, so
    // 352.4 gives 352 mbar and 3,52 m, and 80 gives 0,80 m.
    original->Foerderhoehe = 352.4;
    original->Volumenstrom = 0.45;
    original->VorlaufTemperatur = 70;
    original->RuecklaufTemperatur = 55.4;
    variant->HasPump = true;
    variant->IsPumpControlled = false;
    variant->CountSteps = 3;
    variant->PumpStage = QStringLiteral("1");
    variant->Foerderhoehe = 80;
    variant->Volumenstrom = 0.3;
    variant->VorlaufTemperatur = 55;
    variant->RuecklaufTemperatur = 45;

    std::vector<TComparisonRow> rows = CircuitComparisonRows(*original, *variant);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].Label, QStringLiteral("Pumpe"));
    EXPECT_EQ(rows[0].Original, QStringLiteral("3-stufige Pumpe"));
    EXPECT_FALSE(rows[0].NoBottomLine);
    EXPECT_EQ(rows[1].Label, QStringLiteral("Pumpenstufe"));
    EXPECT_EQ(rows[1].Original, QStringLiteral("3 (max)"));
    EXPECT_EQ(rows[1].Variant, QStringLiteral("1 (min)"));
    EXPECT_EQ(rows[2].Original, QStringLiteral("352 mbar  (entspricht 3,52 m)"));
    EXPECT_EQ(rows[2].Variant, QStringLiteral("80 mbar  (entspricht 0,80 m)"));
    // The original building's pump is not sized and no head was calculated for it: its head is
    // shown as not calculated, never as 0, and so is every number of its column, not printed beside it.
    original->Foerderhoehe = 0.0;
    // Both heads have to be zero for this case: with Foerderhoehe at 0 the row falls back on
    // PumpHeadDesign, as the example house below shows.
    original->PumpHeadDesign = 0.0;
    {
        const std::vector<TComparisonRow> unsized = CircuitComparisonRows(*original, *variant);
        // Starts at row 1 because row 0 names the kind of pump, which is known without a
        // calculation. The stage counts as a result here: it is still set to 3 but must not
        // appear.
        for (size_t i = 1; i < unsized.size(); ++i)
            EXPECT_EQ(unsized[i].Original, QStringLiteral("nicht berechnet")) << unsized[i].Label.toStdString();
        // The missing head blanks only the original's column; the variant keeps its own numbers.
        EXPECT_EQ(unsized[3].Variant, QStringLiteral("300 l/h"));
    }
    // Puts the head back for the cases further down, which expect the original's stage to be
    // printed again. PumpHeadDesign stays 0, so one of the two heads is enough.
    original->Foerderhoehe = 352.4;
    // These rows were built before the head was cleared, so they still hold the first comparison.
    EXPECT_EQ(rows[3].Original, QStringLiteral("450 l/h"));
    EXPECT_EQ(rows[4].Variant, QStringLiteral("55 °C"));
    EXPECT_EQ(rows[5].Original, QStringLiteral("55 °C"));

    // A controlled pump in the variant: no label in the setting row, no line under the pump row;
    // the original's stepped pump still shows its stage, not a range it does not have.
    variant->IsPumpControlled = true;
    // Two halves again: 20.5 goes down to 20 and 61.5 up to 62, both to the even number.
    variant->PumpControlledFrom = 20.5;
    variant->PumpControlledTo = 61.5;
    // Stage 2 of 3 is neither the lowest nor the highest, so it is printed without a remark.
    original->PumpStage = QStringLiteral("2");
    rows = CircuitComparisonRows(*original, *variant);
    EXPECT_EQ(rows[0].Variant, QStringLiteral("elektronisch geregelte Pumpe"));
    EXPECT_TRUE(rows[0].NoBottomLine);
    EXPECT_EQ(rows[1].Label, QString());
    EXPECT_EQ(rows[1].Original, QStringLiteral("2"));
    EXPECT_EQ(rows[1].Variant, QStringLiteral("Regelbereich 20 bis 62 mbar"));

    // The step count and stage remain set, so this also shows that HasPump outranks them. A
    // setting that cannot exist is a dash, not "nicht berechnet".
    original->HasPump = false;
    rows = CircuitComparisonRows(*original, *variant);
    EXPECT_EQ(rows[0].Original, QStringLiteral("keine Pumpe im Heizkreis"));
    EXPECT_EQ(rows[1].Original, QStringLiteral("-"));
}

TEST_F(RenovationRowsTest, OnlyReplacedRadiatorsArePairedAndAnotherRoomShowsDashes)
{
    calc::TModelVirCircuit* original = AddCircuit();
    calc::TModelVirRoom* o1 = AddRoom(original);
    calc::TModelVirRoom* o2 = AddRoom(original);
    calc::TModelVirRadiator* oa = AddRadiator(o1);
    calc::TModelVirRadiator* ob = AddRadiator(o2);
    AddRadiator(o2);

    calc::TModelVirBuilding* variantBuilding = AddBuilding();
    variantBuilding->Sanierungsalternative = true;
    // The link to the original is the building's number, not a pointer.
    variantBuilding->GebIdSan = original->Building->Number;
    ASSERT_TRUE(variantBuilding->Save(false));
    calc::TModelVirCircuit* variant = AddCircuit(variantBuilding);
    calc::TModelVirRoom* v1 = AddRoom(variant);
    // The first two of another size than their counterparts, the third as its counterpart.
    calc::TModelVirRadiator* va = AddRadiator(v1, calc::rtPanel, 600, 1400);
    calc::TModelVirRadiator* vb = AddRadiator(v1, calc::rtPanel, 900); // second radiator of room 1; the original's lies in room 2
    calc::TModelVirRadiator* vc = AddRadiator(v1);
    // The dash case rests on these numbers: the first pair lies in rooms of equal number, the
    // second does not. Should the numbering change, the test stops here instead of checking
    // something else.
    ASSERT_EQ(o1->Number, v1->Number);
    ASSERT_NE(o2->Number, v1->Number);
    // Only the variant's room is given this name, and the comparison is expected to carry it.
    v1->Name = QStringLiteral("Wohnen");
    va->Saniert = true;
    vb->Saniert = true;
    vc->Saniert = true; // marked by a resizing that was undone: the same size is no replacement
    oa->Name = QStringLiteral("HK alt");
    oa->VentilHersteller = QStringLiteral("Danfoss");
    oa->ValveTypeUsed = QStringLiteral("RA-N 10");
    oa->PresettingText = QStringLiteral("N");
    va->Name = QStringLiteral("HK neu");
    va->VentilHersteller = QStringLiteral("Heimeier");
    va->ValveTypeUsed = QStringLiteral("V-exakt II");
    va->PresettingText = QStringLiteral("3");

    const auto pairs = ReplacedRadiators(*variant, *original);
    ASSERT_EQ(pairs.size(), 2u);
    // Each pair holds the variant's radiator first and the original's second, the order
    // RadiatorComparison takes them in. Pairs follow the radiators' sequence in the circuit across
    // room borders, so vb meets ob although their rooms differ.
    EXPECT_EQ(pairs[0].first, va);
    EXPECT_EQ(pairs[0].second, oa);
    EXPECT_EQ(pairs[1].first, vb);
    EXPECT_EQ(pairs[1].second, ob);

    const TRadiatorComparison same = RadiatorComparison(*va, *oa);
    EXPECT_EQ(same.Room, QStringLiteral("Wohnen"));
    EXPECT_EQ(same.Original[0], QStringLiteral("HK alt"));
    EXPECT_EQ(same.Original[1], QStringLiteral("Danfoss RA-N 10"));
    EXPECT_EQ(same.Original[2], QStringLiteral("N"));
    EXPECT_EQ(same.Variant[0], QStringLiteral("HK neu"));
    EXPECT_EQ(same.Variant[1], QStringLiteral("Heimeier V-exakt II"));
    EXPECT_EQ(same.Variant[2], QStringLiteral("3"));

    // A counterpart in another room is still paired, but its name, valve and presetting are
    // withheld, since they would describe a different room.
    const TRadiatorComparison moved = RadiatorComparison(*vb, *ob);
    EXPECT_EQ(moved.Original[0], QStringLiteral("-"));
    EXPECT_EQ(moved.Original[1], QStringLiteral("-"));
    EXPECT_EQ(moved.Original[2], QStringLiteral("-"));
}

// The shipped example house and a variant of it, each calculated once as the window calculates.
class ExampleHouseComparison : public hydtest::THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        calc::CreateDataModTabellen();
    }
    // Undoes SetUp in reverse: the project the test handed over goes first, while the data tables
    // and the base fixture are still in place.
    void TearDown() override
    {
        calc::SetCurrentProject(nullptr);
        calc::FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }
};

TEST_F(ExampleHouseComparison, PrintsTheSettingRangeOfItsControlledPump)
{
    // Works on a copy in the temporary folder, because the variant and the results are written
    // into the project file.
    const QString file = Temp.filePath(QStringLiteral("Beispielhaus.virelto"));
    ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), file));
    // QFile::copy takes over the permissions of its source, so a write-protected example would
    // leave a copy that cannot be written.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto opened = std::make_unique<calc::TModelVirProject>(file);
    opened->OpenDatabase();
    ASSERT_TRUE(opened->LoadObjectTree());
    // Ownership passes on here and leaves opened empty; from now on the project is reached through
    // CurrentProject().
    calc::SetCurrentProject(std::move(opened));
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* presets = project->NewOwned<calc::TModelVirSanierung>();
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(original);
    ASSERT_NE(variant, nullptr);

    calc::TCalcContext context;
    calc::TPumpStageEvaluator stages;
    // The context keeps only a pointer, so the evaluator has to live as long as the driver
    // calculates.
    context.PumpStages = &stages;
    calc::TCalcDriver driver(context);
    // Both buildings must be calculated before their circuits are compared, as the rows only read
    // the results left in the circuits.
    ASSERT_EQ(driver.CalcBuilding(*original), calc::TCalcOutcome::Done);
    ASSERT_EQ(driver.CalcBuilding(*variant), calc::TCalcOutcome::Done);
    auto* before = original->Circuits().Item<calc::TModelVirCircuit>(0);
    auto* after = variant->Circuits().Item<calc::TModelVirCircuit>(0);

    const std::vector<TComparisonRow> rows = CircuitComparisonRows(*before, *after);
    ASSERT_GE(rows.size(), 6u);
    // The original's controlled pump is not sized (its building is the project's first; head 0
    // stored): the column shows the head its calculation needs, beside the flow it calculated.
    ASSERT_EQ(before->Foerderhoehe, 0.0);
    ASSERT_GT(before->PumpHeadDesign, 0.0);
    EXPECT_TRUE(rows[2].Original.startsWith(QStringLiteral("%1 mbar").arg(qRound(before->PumpHeadDesign)))) << rows[2].Original.toStdString();
    EXPECT_EQ(rows[3].Original, QStringLiteral("%1 l/h").arg(qRound(before->Volumenstrom * 1000.0)));
    EXPECT_EQ(rows[0].Variant, QStringLiteral("elektronisch geregelte Pumpe"));
    const QString range = rows[1].Variant;
    // The lower end is known in advance, the upper one comes out of the calculation and is checked
    // against the file below.
    EXPECT_TRUE(range.startsWith(QStringLiteral("Regelbereich 50 bis "))) << range.toStdString();
    // The leading space matters: it catches an upper end of bare 0, while "150 mbar" does not
    // match.
    EXPECT_FALSE(range.contains(QStringLiteral(" 0 mbar"))) << range.toStdString();
    // the range printed is the one the file holds
    const QString stored = ReadBack(file, QStringLiteral("select PumpControlledTo from CircuitInstallation where UUID = '%1'")
                                              .arg(after->GetGuid().ToString()))
                               .toString();
    EXPECT_EQ(range, QStringLiteral("Regelbereich 50 bis %1 mbar").arg(qRound(stored.toDouble())));
}

} // namespace
