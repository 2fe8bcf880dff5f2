// The circulating pump of a renovation: the candidates the assistant offers, the data written into
// a circuit and the curve rows that replace the circuit's old ones.

#include "../../catalog/tests/catalog_test_support.h"
#include "../../hydraulics/tests/HydraulicsTestSupport.h"

#include "PumpTransfer.h"
#include "PumpStages.h"
#include "modVirPumpLoader.h"

#include "modTIM.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::Insert;

namespace {

// Builds small in-memory catalogues with Pump, or loads the shipped one, and follows a pump from
// there into a heating circuit. CandidatePumps and FindPump pick the pump, WritePumpToCircuit
// fills the circuit's fields, and WritePumpCurves replaces the circuit's rows in Kennlinien. The
// curve tests read the table back through SQL, so they see what the database holds and not only
// what the objects say. The last test goes one step further and evaluates the stage heads from the
// stored curve.
class PumpTransfer : public hydtest::THydraulicsProject
{
protected:
    // A pump size of the maker in the catalogue, with its record and curve points (stage, flow, head).
    TModelCatalogPumpDimension* Pump(const char* maker, const char* makerCode, const char* name,
                                     std::initializer_list<std::tuple<int, double, double>> points = {},
                                     TCatalogPumpHydraulicType hydraulic = phtMultiPass)
    {
        // Each call inserts a manufacturer of its own, so two pumps of one maker share only the
        // name and the code, not the object.
        auto* manufacturer = Insert<TModelCatalogManufacturer>(&Root, &Root, QString::fromUtf8(maker));
        // The maker's code travels in the short description: the "1" given for Wilo is expected
        // later as the circuit's HerstellerID 1.
        manufacturer->SetShortDescription(QString::fromLatin1(makerCode));
        auto* basis = Insert<TModelCatalogPumpBasis>(&Root, &Root);
        basis->SetManufacturer(manufacturer);
        basis->GetPumpHydraulic()->SetType(hydraulic);
        Catalogue->GetBases()->Add(basis);
        auto* size = Insert<TModelCatalogPumpDimension>(basis, &Root, QString::fromUtf8(name));
        size->SetNominalWidth(QStringLiteral("DN 25"));
        auto* record = Insert<TModelCatalogPumpTechData>(size, &Root);
        // These limits are the same for every test pump; 5.0 and 3.2 come back as MaxFoerdehoehe
        // and MaxVolumenstrom of the circuit.
        record->MaxHead = 5.0;
        record->MinHead = 0.5;
        record->MaxFlow = 3.2;
        // Points go in as listed, and each one is moved into the record's curve. An empty list
        // leaves a pump without a curve, which the user pump's test relies on.
        for (const auto& [stage, flow, head] : points) {
            auto point = std::make_unique<TModelCatalogPumpCharacteristicCurve>();
            point->Stage = stage;
            point->Flow = flow;
            point->Head = head;
            record->GetCharacteristicCurve()->Add(std::move(point));
        }
        return size;
    }

    // Root has to stay declared before Catalogue: members are constructed in this order, and
    // Catalogue's initialiser already inserts into Root.
    TModelTIM Root;
    TModelCatalog* Catalogue = Insert<TModelCatalog>(&Root, &Root);
};

TEST_F(PumpTransfer, CandidatesLeaveOutBiralAndTheOlderSeries)
{
    auto* wilo = Pump("Wilo", "1", "Wilo Stratos ECO 25/1-5 BMS");
    Pump("Biral", "3", "Biral AX 12-1");
    Pump("Wilo", "1", "Wilo-Star-RS 25/4");
    auto* grundfos = Pump("Grundfos", "2", "Grundfos ALPHA2 25-60");
    const QList<TModelCatalogPumpDimension*> candidates = renovation::CandidatePumps(&Root);
    // Comparing whole lists also fixes the order: candidates come in the order the pumps were
    // created.
    EXPECT_EQ(candidates, (QList<TModelCatalogPumpDimension*>{wilo, grundfos}));
    EXPECT_EQ(renovation::FindPump(candidates, QStringLiteral("Grundfos ALPHA2 25-60")), grundfos);
    // The lookup sees only the list it is given, so a pump that is in the catalogue but left out
    // of the candidates gives nullptr.
    EXPECT_EQ(renovation::FindPump(candidates, QStringLiteral("Biral AX 12-1")), nullptr);
    EXPECT_TRUE(renovation::CandidatePumps(nullptr).isEmpty());
    // Every pump a heat pump carries built in is one the candidates can offer.
    EXPECT_EQ(renovation::IntegratedPumpName(QStringLiteral("Luft/Wasser-Wärmepumpe LW 6")),
              QStringLiteral("Wilo Stratos ECO 25/1-5 BMS"));
    // An unknown heat pump gives an empty name, not some default pump.
    EXPECT_EQ(renovation::IntegratedPumpName(QStringLiteral("unbekannt")), QString());
}

TEST_F(PumpTransfer, PumpDataAndCurveReplaceTheCircuitsOwn)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    const QString uuid = circuit->GetGuid().ToString();
    // The old row uses 9.0, a value the new curve does not contain, so a leftover would be
    // recognised at once.
    Exec(Project->Database(),
         QStringLiteral("insert into Kennlinien (CircuitUUID, Volumenstrom, Stufe1) values ('%1', 9.0, 9.0)").arg(uuid));
    // Three points go in and two rows are expected: flows 0 and 2 of stage 1. The stage 9 point
    // lies outside the stage columns.
    auto* pump = Pump("Wilo", "1", "Wilo Stratos ECO 25/1-5 BMS", {{1, 0.0, 4.0}, {1, 2.0, 2.5}, {9, 1.0, 3.0}});
    renovation::WritePumpToCircuit(*pump, *circuit);
    EXPECT_EQ(circuit->PumpName, QStringLiteral("Wilo Stratos ECO 25/1-5 BMS"));
    EXPECT_TRUE(circuit->IsProduced);
    EXPECT_TRUE(circuit->IsPumpControlled);
    EXPECT_EQ(circuit->HerstellerID, 1);
    EXPECT_EQ(circuit->Nennweite, QStringLiteral("DN 25"));
    EXPECT_EQ(circuit->MaxFoerdehoehe, 5.0);
    EXPECT_EQ(circuit->MaxVolumenstrom, 3.2);

    ASSERT_TRUE(renovation::WritePumpCurves(*pump, *circuit));
    QSqlQuery q(Project->Database());
    // Ordering by rowid reads the rows as they were inserted, so the loop below also checks that
    // the points keep their order.
    ASSERT_TRUE(q.exec(QStringLiteral("select Volumenstrom, Stufe1, Stufe2, Fest from Kennlinien where CircuitUUID = '%1' "
                                      "order by rowid").arg(uuid)));
    // As the pump page stores a catalogue pump: the other stages hold "no point", and a point of no
    // stage 1..8 gives no row.
    const double expected[][3] = {{0.0, 4.0, -1}, {2.0, 2.5, -1}};
    // The third number of a row is the expected Fest, not Stufe2; Stufe2 is only required to be
    // negative.
    for (const auto& row : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDouble(), row[0]);
        EXPECT_EQ(q.value(1).toDouble(), row[1]);
        EXPECT_LT(q.value(2).toDouble(), 0.0);
        EXPECT_EQ(q.value(3).toInt(), row[2]);
    }
    EXPECT_FALSE(q.next()); // the old row is gone
}

TEST_F(PumpTransfer, ACurveThatCannotBeWrittenLeavesTheOldOne)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    const QString uuid = circuit->GetGuid().ToString();
    Exec(Project->Database(),
         QStringLiteral("insert into Kennlinien (CircuitUUID, Volumenstrom, Stufe1) values ('%1', 9.0, 9.0)").arg(uuid));
    // The trigger lets the point at flow 0 through and refuses the one at 2.0, so the failure
    // comes in the middle of the write. In SQLite, abort undoes only the failing statement; the
    // earlier changes go only if WritePumpCurves takes them back itself.
    Exec(Project->Database(), QStringLiteral("create temp trigger refuse before insert on Kennlinien when NEW.Volumenstrom = 2.0 "
                                             "begin select raise(abort, 'refused'); end"));
    auto* pump = Pump("Wilo", "1", "Wilo Stratos ECO 25/1-5 BMS", {{1, 0.0, 4.0}, {1, 2.0, 2.5}});
    EXPECT_FALSE(renovation::WritePumpCurves(*pump, *circuit));
    // Joining all flows into one text checks two things at once: the old row is still there, and
    // no new row stayed, which would show as a second value after a comma.
    EXPECT_EQ(Column(QStringLiteral("select group_concat(Volumenstrom) from Kennlinien where CircuitUUID = '%1'").arg(uuid))
                  .toString(),
              QStringLiteral("9.0"));
}

TEST_F(PumpTransfer, UserPumpWithoutCurveKeepsTheRows)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    const QString uuid = circuit->GetGuid().ToString();
    Exec(Project->Database(),
         QStringLiteral("insert into Kennlinien (CircuitUUID, Volumenstrom, Stufe1) values ('%1', 9.0, 9.0)").arg(uuid));
    // Maker code, hydraulic type and description all differ from the Wilo pump above, and both
    // circuit flags are expected to turn false.
    auto* pump = Pump("Unbekannt", "0", "Eigene Pumpe", {}, phtMultiStep);
    pump->SetInfoDescription(QStringLiteral(" User "));
    renovation::WritePumpToCircuit(*pump, *circuit);
    EXPECT_FALSE(circuit->IsProduced);
    EXPECT_FALSE(circuit->IsPumpControlled);
    // A pump without points counts as success and leaves the old row alone, so true does not mean
    // that rows were written.
    EXPECT_TRUE(renovation::WritePumpCurves(*pump, *circuit));
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Kennlinien where CircuitUUID = '%1'").arg(uuid)).toInt(), 1);
}

// The shipped catalogue's stage pumps, taken into a circuit, at small flows: the heads of their
// stages' points, interpolated, and at zero flow the head of the first point.
TEST_F(PumpTransfer, ShippedPumpsGiveTheirCurvesHeadsAtSmallFlows)
{
    auto base = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/RUZorov.mdb"), true);
    ASSERT_TRUE(base);
    TModelTIM shipped;
    // A default-constructed QSqlDatabase is no valid connection, so the pumps here can only come
    // from the shipped base.
    ASSERT_TRUE(catalogdb::LoadPumps(shipped, base->Database(), QSqlDatabase()));
    struct TCase {
        const char* Pump;
        double Flow; // m3/h
        double Heads[3]; // m x 100
    };
    // Points from flow 0 in steps of 0.5 m3/h; 25-4: 2.0/3.0/4.0 m, then 1.7/2.7/3.7 m; 25-6:
    // 3.0/4.5/6.0, then 2.6/4.1/5.6; 32-8: 4.0/6.0/8.0, then 3.7/5.7/7.7.
    const TCase cases[] = {
        {"Nassläufer 25-4", 0.0, {200, 300, 400}},  {"Nassläufer 25-4", 0.05, {197, 297, 397}},
        {"Nassläufer 25-4", 0.15, {191, 291, 391}}, {"Nassläufer 25-4", 1.2, {92, 192, 292}},
        {"Nassläufer 25-6", 0.0, {300, 450, 600}},  {"Nassläufer 25-6", 0.15, {288, 438, 588}},
        {"Nassläufer 32-8", 0.0, {400, 600, 800}},  {"Nassläufer 32-8", 0.15, {391, 591, 791}},
    };
    const QList<TModelCatalogPumpDimension*> candidates = renovation::CandidatePumps(&shipped);
    // Worked example for 25-4 at 0.15 m3/h, stage 1: 2.0 - (2.0 - 1.7) * 0.15 / 0.5 = 1.91 m,
    // expected as 191.
    for (const TCase& c : cases) {
        TModelCatalogPumpDimension* pump = renovation::FindPump(candidates, QString::fromUtf8(c.Pump));
        ASSERT_NE(pump, nullptr) << c.Pump;
        // A fresh circuit for each case keeps the pump and curve rows of the case before out of
        // the result.
        calc::TModelVirCircuit* circuit = AddCircuit();
        ASSERT_TRUE(renovation::WritePumpToCircuit(*pump, *circuit));
        ASSERT_TRUE(renovation::WritePumpCurves(*pump, *circuit));
        // The three expected heads make sense only for an uncontrolled pump with three steps, so
        // anything else ends the test here.
        ASSERT_FALSE(circuit->IsPumpControlled);
        ASSERT_EQ(circuit->CountSteps, 3);
        circuit->Volumenstrom = c.Flow;
        calc::TPumpStageHeads heads{};
        calc::TPumpStageEvaluator().EvaluatePumpStages(*circuit, heads);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(heads[size_t(s)], c.Heads[s]) << c.Pump << " at " << c.Flow << " m3/h, stage " << s + 1;
    }
}

} // namespace
