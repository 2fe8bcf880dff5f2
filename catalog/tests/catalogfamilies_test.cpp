// The catalogue enumerations and the plant families: plant component types and sizes with their
// connections, pressure-loss values and records, storage, combined heat and power, media, pipes,
// fittings, boilers, heat pumps and pumps.

#include "catalog_test_support.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using namespace core;
using namespace catalog;
using catalogtest::Insert;
using modeltest::TRecordingModelLog;

namespace {

// Checks how the catalogue enumerations convert between code, name and caption, and how series,
// sizes and their records behave in each plant family. The enumeration cases work on free-standing
// values, while the others build a small tree under the fixture's root: series under the root,
// sizes under a series, and records, connections and flow-path values under a size. Insert hands
// an object to its parent's list, so a parent has to be inserted before its children, and the
// returned pointers may be used only until the object or its holder is deleted. Objects built
// directly in a test body stay outside the lists and serve as twins, copy partners or deliberate
// misfits.
TEST(CatalogEnums, UnknownCodesAreLoggedAndReadAsNone)
{
    // The log has to exist before the first lookup, because the count at the end covers every line
    // written during the test.
    TRecordingModelLog log;
    TCatalogFuelEnum fuel;
    fuel.SetID(28);
    EXPECT_EQ(fuel.GetID(), 0);
    EXPECT_EQ(fuel.GetType(), cftNone);
    // Code 0 must be accepted silently. Of the four lookups in this test only 28, 1 and 3 are
    // unknown, which gives the three lines expected below; a logged 0 would make it four.
    TCatalogPackageUnitEnum package;
    package.SetID(0);
    package.SetID(1);
    EXPECT_EQ(package.GetID(), 0);
    // The static conversion reports an unknown code in the same way as SetID, under the name of
    // its own enumeration.
    TCatalogHeatPumpCapabilityType capability = TCatalogHeatPumpCapabilityEnum::CodeToValue(3);
    EXPECT_EQ(capability, hpdNone);
    EXPECT_EQ(log.Lines.size(), 3u);
    EXPECT_TRUE(log.Contains("TCatalogFuelEnum ID = 28 nicht definiert!"));
    EXPECT_TRUE(log.Contains("TCatalogPackageUnitEnum ID = 1 nicht definiert!"));
    EXPECT_TRUE(log.Contains("TCatalogHeatPumpCapabilityEnum ID = 3 nicht definiert!"));
}

TEST(CatalogEnums, NamesCaptionsAndCodes)
{
    TCatalogFuelEnum fuel;
    fuel.SetName("cftWoodPellets");
    EXPECT_EQ(fuel.GetID(), 15);
    EXPECT_EQ(fuel.GetCaption(), "Pellets");
    // SetName looks for the enumerator's name, not its caption. "Pellets" is the caption of code
    // 15, yet as a name it is unknown and replaces the stored 15 with 0.
    fuel.SetName("Pellets");
    EXPECT_EQ(fuel.GetID(), 0);

    // The text for "none" differs between enumerations: "?", "-" or "ohne", and for phtNone even
    // between long and short caption. Code that shows captions can't test for one common
    // placeholder.
    const struct {
        QString Caption;
        const char* Expected;
    } captions[] = {
        {TCatalogDNEnum::ValueToCaption(cdnNone), "?"},
        {TCatalogDNEnum::ValueToCaption(cdn1500), "DN 1500"},
        {TCatalogPlantGroupEnum::ValueToCaption(cpgNone), "?"},
        {TCatalogCrossSectionEnum::ValueToCaption(cstNone), "-"},
        {TCatalogEnergyEfficiencyClassEnum::ValueToCaption(eecNone), "-"},
        {TCatalogPlantInstallationSiteEnum::ValueToCaption(cisNone), "-"},
        {TCatalogApplicationEnum::ValueToCaption(capNone), "ohne"},
        {TCatalogPlantBasisDesignEnum::ValueToCaption(cddNone), "ohne"},
        {TCatalogPlantGroupEnum::ValueToShortCaption(cpgPressureTank), "MAG;"},
        {TCatalogStorageBasisEnum::ValueToShortCaption(sbtUserDefined), "-"},
        {TCatalogHeatPumpBasisEnum::ValueToShortCaption(hptUserDefined), "-"},
        {TCatalogMediumGroupEnum::ValueToCaption(cmbFuel), "Brennstoff"},
        {TCatalogMediumGroupEnum::ValueToShortCaption(cmbFuel), "BR"},
        {TCatalogPumpBasisEnum::ValueToCaption(ptbNone), "-"},
        {TCatalogPumpBasisEnum::ValueToCaption(ptbGarden), ""},
        {TCatalogPumpHydraulicEnum::ValueToCaption(phtNone), "ohne"},
        {TCatalogPumpHydraulicEnum::ValueToShortCaption(phtNone), "-"},
        {TCatalogBlockTypeThermalPowerStationBasisEnum::ValueToCaption(httNone), "ohne"},
        {TCatalogOrderUnitEnum::ValueToShortCaption(couCubicMeter), "m³"},
    };
    // The expected texts are read as UTF-8 because of "m³"; a Latin-1 reading would turn the ³
    // into two characters and the comparison would fail.
    for (const auto& c : captions)
        EXPECT_EQ(c.Caption, QString::fromUtf8(c.Expected));
}

TEST(CatalogEnums, MembersWithoutCode)
{
    TRecordingModelLog log;
    TCatalogPlantGroupEnum group;
    // This member exists only on the type side. Writing it gives code 0, and reading code 8 gives
    // cpgNone and a log line, so it does not survive a round trip through the code.
    group.SetType(cpgX8);
    EXPECT_EQ(group.GetID(), 0);
    TCatalogPlantGroupEnum stored;
    stored.SetID(8);
    EXPECT_EQ(stored.GetType(), cpgNone);

    TCatalogConstructionDesignEnum design;
    design.SetType(cdtThread);
    EXPECT_EQ(design.GetID(), 0);
    EXPECT_EQ(design.GetCaption(), "?");

    TCatalogFittingBasisEnum fitting;
    // The fitting members are qualified with their type because cftNone is also the name of a fuel
    // member, used unqualified in the first test.
    fitting.SetType(TCatalogFittingBasisType::cftTPiece);
    EXPECT_EQ(fitting.GetID(), 0);
    EXPECT_EQ(fitting.GetCaption(), "?");
    // The fitting codes have a gap: 5 is unknown and logged, while 8 is a valid branch.
    fitting.SetID(5);
    EXPECT_EQ(fitting.GetType(), TCatalogFittingBasisType::cftNone);
    fitting.SetID(8);
    EXPECT_EQ(fitting.GetType(), TCatalogFittingBasisType::cftBranch);
    EXPECT_EQ(fitting.GetShortCaption(), "AZ");
    fitting.SetName("cftElbow");
    EXPECT_EQ(fitting.GetID(), 2);
    // Without its prefix the name is unknown, and the elbow set just before is replaced by none
    // instead of being kept.
    fitting.SetName("Elbow");
    EXPECT_EQ(fitting.GetType(), TCatalogFittingBasisType::cftNone);
    EXPECT_TRUE(log.Contains("TCatalogPlantGroupEnum ID = 8 nicht definiert!"));
    EXPECT_TRUE(log.Contains("TCatalogFittingBasisEnum ID = 5 nicht definiert!"));

    TCatalogEnergyEfficiencyClassEnum label;
    label.SetName("eecB");
    EXPECT_EQ(label.GetID(), 2);
    // The conversion does not pass every number through: 3 becomes 0, while 2 comes back as 2.
    EXPECT_EQ(CatalogBlockTypeThermalPowerStationCapabilityTypeToInt(3), 0);
    EXPECT_EQ(CatalogBlockTypeThermalPowerStationCapabilityTypeToInt(2), 2);
}

// The test framework builds a new fixture for each test, so the lists start empty and numbering
// and default names start afresh. Root also outlives the locals of a test body, which keeps the
// parent links of objects built there valid until they are destroyed.
struct TFamilyFixture : ::testing::Test {
    TModelTIM Root;
};

TEST_F(TFamilyFixture, NewSeriesCarryTheirGroupAndElementType)
{
    // These series are never inserted. The array owns them and releases them before Root goes, and
    // Group is the code each constructor must have set.
    const struct {
        std::unique_ptr<TModelCatalogBasis> Series;
        int Group;
    } cases[] = {
        {std::make_unique<TModelCatalogPlantBasis>(&Root, &Root), 0},
        {std::make_unique<TModelCatalogHeatPumpBasis>(&Root, &Root), 2},
        {std::make_unique<TModelCatalogPipeBasis>(&Root, &Root), 3},
        {std::make_unique<TModelCatalogPumpBasis>(&Root, &Root), 13},
        {std::make_unique<TModelCatalogFittingBasis>(&Root, &Root), 14},
        {std::make_unique<TModelCatalogHeatingBoilerBasis>(&Root, &Root), 19},
        {std::make_unique<TModelCatalogStorageBasis>(&Root, &Root), 23},
        {std::make_unique<TModelCatalogBlockTypeThermalPowerStationBasis>(&Root, &Root), 25},
    };
    for (const auto& c : cases) {
        auto* plant = dynamic_cast<TModelCatalogPlantBasis*>(c.Series.get());
        // The assertion ends the test on a failed cast, before the pointer is used.
        ASSERT_TRUE(plant);
        EXPECT_EQ(plant->GetPlantGroup()->GetID(), c.Group);
        EXPECT_EQ(plant->GetElementType()->GetID(), 1);
        EXPECT_EQ(plant->GetDesign()->GetID(), 0);
        EXPECT_FALSE(plant->HasPlantDimensions());
    }
    TModelCatalogMediumBasis medium(&Root, &Root);
    EXPECT_EQ(medium.GetElementType()->GetID(), 3);
    // Each temporary series lives until the end of its full statement, so the pointer from the
    // getter is still valid when the caption is compared.
    EXPECT_EQ(TModelCatalogPipeBasis(&Root, &Root).GetPipeBasis()->GetCaption(), "ohne");
    EXPECT_EQ(TModelCatalogFittingBasis(&Root, &Root).GetFittingBasis()->GetCaption(), "?");
    EXPECT_EQ(TModelCatalogHeatPumpBasis(&Root, &Root).GetHeatPumpBasis()->GetCaption(), "?");
}

TEST_F(TFamilyFixture, ReinitializeRestoresTheFamily)
{
    // This series occupies the default name, which forces the second one to become "Wärmepumpe(2)"
    // when it is re-initialised.
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root, "Wärmepumpe");
    auto* second = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
    second->GetHeatPumpBasis()->SetType(hptAirToWater);
    second->Reinitialize();
    // The group has to return to the family's 2, not to the 0 of a plain plant series, whereas the
    // chosen heat-pump kind is reset to 0.
    EXPECT_EQ(second->GetPlantGroup()->GetID(), 2);
    EXPECT_EQ(second->GetHeatPumpBasis()->GetID(), 0);
    EXPECT_EQ(second->GetLongDescription(), "Wärmepumpe(2)");

    auto* medium = Insert<TModelCatalogMediumBasis>(&Root, &Root);
    medium->Reinitialize();
    EXPECT_EQ(medium->GetElementType()->GetID(), 3);
    EXPECT_EQ(medium->GetLongDescription(), "Stofftyp");
    EXPECT_NE(series, nullptr);
}

TEST_F(TFamilyFixture, PlantSizesLiveInBothListsOfTheirSeries)
{
    auto* series = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    TModelCatalogPlantDimension* sizes[3];
    for (auto*& s : sizes)
        s = Insert<TModelCatalogPlantDimension>(series, &Root);
    // One insertion enters the size in both lists, and the counts have to stay equal through the
    // refusal and the deletion below.
    EXPECT_EQ(series->GetDimensions()->Count(), 3);
    EXPECT_EQ(series->GetPlantDimensions()->Count(), 3);

    // The twin lives on the stack, so the refusal also matters for ownership: a list that took it
    // would own an object it must not free.
    TModelCatalogPlantDimension twin(series, &Root);
    twin.SetUUID(sizes[1]->GetUUID());
    EXPECT_FALSE(twin.InsertObject());
    EXPECT_EQ(series->GetDimensions()->Count(), 3);

    // The call numbers the sizes from 1 in list order and leaves the series' own number at -1.
    series->UpdateSortNumbers();
    EXPECT_EQ(sizes[0]->GetSortNum(), 1);
    EXPECT_EQ(sizes[2]->GetSortNum(), 3);
    EXPECT_EQ(series->GetSortNum(), -1);

    EXPECT_TRUE(sizes[1]->DeleteObject());
    EXPECT_EQ(series->GetDimensions()->Count(), 2);
    EXPECT_EQ(series->GetPlantDimensions()->Count(), 2);
    EXPECT_TRUE(series->DeleteObject());
    EXPECT_EQ(Root.GetBases()->Count(), 0);
}

TEST_F(TFamilyFixture, ZetaOfAFlowPath)
{
    auto* series = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogPlantDimension>(series, &Root);
    // A path without an entry answers 0, so a caller can't tell it from a stored zeta of 0.
    EXPECT_EQ(size->GetZeta(tcpFittingIn, tcpFittingOut), 0);
    for (double zeta : {0.5, 0.7}) {
        auto* value = Insert<TModelCatalogPlantDimensionCalculation>(size, &Root);
        value->GetFlowInletType()->SetType(tcpFittingIn);
        value->GetFlowOutletType()->SetType(tcpFittingOut);
        value->SetZeta(zeta);
    }
    // Two values exist for the same path and the first one inserted wins: the result is 0.5,
    // neither 0.7 nor the sum 1.2.
    EXPECT_EQ(size->GetZeta(tcpFittingIn, tcpFittingOut), 0.5);
    // Direction counts: with inlet and outlet swapped no entry matches.
    EXPECT_EQ(size->GetZeta(tcpFittingOut, tcpFittingIn), 0);
}

TEST_F(TFamilyFixture, FirstConnectionAnswersForTheSize)
{
    auto* series = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogPlantDimension>(series, &Root);
    EXPECT_EQ(size->GetDn(), "");
    EXPECT_EQ(size->GetDnType(), cdnNone);
    EXPECT_EQ(size->GetMajorDiameter(), 0);
    EXPECT_EQ(size->GetInnerDiameterCasing(), 0);

    auto* connection = Insert<TModelCatalogPlantDimensionConnection>(size, &Root);
    EXPECT_TRUE(connection->GetInlet());
    EXPECT_TRUE(connection->GetOutlet());
    EXPECT_EQ(connection->GetConnectionDesignCollectionOId(), -1);
    EXPECT_EQ(connection->GetConnectionType()->GetCaption(), "?");
    connection->SetDn("1 1/4\"");
    connection->GetDnType()->SetType(cdn32);
    connection->SetMajorDiameter(42.4);
    // The second connection carries 99 only to show that it has no influence; the size keeps
    // answering 42.4 from the first.
    Insert<TModelCatalogPlantDimensionConnection>(size, &Root)->SetMajorDiameter(99);
    EXPECT_EQ(size->GetDn(), "1 1/4\"");
    EXPECT_EQ(size->GetDnType(), cdn32);
    EXPECT_EQ(size->GetMajorDiameter(), 42.4);
}

TEST_F(TFamilyFixture, ReinitializedConnectionsAreNumbered)
{
    auto* series = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogPlantDimension>(series, &Root);
    TModelCatalogPlantDimensionConnection* connections[3];
    for (auto*& c : connections)
        c = Insert<TModelCatalogPlantDimensionConnection>(size, &Root);
    // All three are in the list before the first name is given. The first call finds "Verbindung"
    // free, the second finds it taken once, and the third finds both earlier names.
    for (auto* c : connections)
        c->Reinitialize();
    EXPECT_EQ(connections[0]->GetLongDescription(), "Verbindung");
    EXPECT_EQ(connections[1]->GetLongDescription(), "Verbindung(2)");
    EXPECT_EQ(connections[2]->GetLongDescription(), "Verbindung(3)");
}

TEST_F(TFamilyFixture, ReinitializedSizeKeepsItsRecords)
{
    auto* series = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogPlantDimension>(series, &Root);
    Insert<TModelCatalogPlantDimensionConnection>(size, &Root);
    Insert<TModelCatalogPlantDimensionCalculation>(size, &Root);
    Insert<TModelCatalogPlantDimensionTechData>(size, &Root);
    // Re-initialising empties the connections and calculations but leaves the technical record, so
    // pointers to the first two kinds must not be used after this call.
    size->Reinitialize();
    EXPECT_EQ(size->GetConnections()->Count(), 0);
    EXPECT_EQ(size->GetCalculations()->Count(), 0);
    EXPECT_EQ(size->GetTechDataList()->Count(), 1);
    EXPECT_TRUE(size->HasTechData());
    EXPECT_EQ(size->GetLongDescription(), "Bauteildimension");
}

TEST_F(TFamilyFixture, FamilySizesKnowTheirRecordByGuid)
{
    auto* storage = Insert<TModelCatalogStorageBasis>(&Root, &Root);
    auto* size = Insert<TModelCatalogStorageDimension>(storage, &Root);
    Insert<TModelCatalogPlantDimensionTechData>(size, &Root);
    // The generic record is in the size's list but does not count, because a storage size looks
    // for the record with its own family's GUID. Only the storage record inserted next turns the
    // answer to true.
    EXPECT_FALSE(size->HasTechData());
    EXPECT_TRUE(size->IsAttachedToBasis());
    Insert<TModelCatalogStorageTechData>(size, &Root);
    EXPECT_TRUE(size->HasTechData());

    auto* boilers = Insert<TModelCatalogHeatingBoilerBasis>(&Root, &Root);
    auto* boiler = Insert<TModelCatalogHeatingBoilerDimension>(boilers, &Root);
    Insert<TModelCatalogPlantDimensionTechData>(boiler, &Root);
    EXPECT_FALSE(boiler->HasTechData());

    // Without links the queries must still answer, with false and a null pointer, instead of
    // following a missing parent.
    TModelCatalogHeatPumpDimension loose;
    EXPECT_FALSE(loose.IsAttachedToBasis());
    EXPECT_EQ(loose.GetHeatPumpBasis(), nullptr);
}

TEST_F(TFamilyFixture, HeatPumpSizeReadsItsRecord)
{
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
    auto* bare = Insert<TModelCatalogHeatPumpDimension>(series, &Root);
    EXPECT_EQ(bare->GetMaxThermalCapacity(), 0);
    // The capacity falls back to 0, but the curves come back as a null pointer, which callers have
    // to check.
    EXPECT_EQ(bare->GetCapabilityCurves(), nullptr);
    EXPECT_FALSE(bare->HasTechData());
    EXPECT_EQ(bare->GetHeatPumpBasis(), series);

    auto* size = catalogtest::HeatPumpSize(Root, series, "WP 9", 9.2);
    EXPECT_TRUE(size->HasTechData());
    // This read comes before the deletion on purpose: the size has to have found its record once
    // for a stale answer to be possible afterwards.
    EXPECT_EQ(size->GetMaxThermalCapacity(), 9.2);

    // A record that leaves the size is not answered from the cache.
    auto* record = size->GetTechDataList()->GetItem(0);
    EXPECT_TRUE(record->DeleteObject());
    EXPECT_EQ(size->GetMaxThermalCapacity(), 0);
    EXPECT_FALSE(size->LocateTechData());
}

TEST_F(TFamilyFixture, HeatPumpSizesSortByCapacity)
{
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
    TModelCatalogHeatPumpDimensionList list;
    // The capacity 0.0 still gets a record, since the helper leaves it out only for negative
    // values. The starting order 8, 0, 5 matches neither of the sorted orders.
    for (double capacity : {8.0, 0.0, 5.0})
        list.Add(catalogtest::HeatPumpSize(Root, series, QString::number(capacity), capacity));
    // Argument 1 sorts upwards to 0, 5, 8 and argument 2 downwards to 8, 5, 0.
    list.SortByMaxThermalCapacity(1);
    EXPECT_EQ(list.GetItem(0)->GetMaxThermalCapacity(), 0);
    EXPECT_EQ(list.GetItem(1)->GetMaxThermalCapacity(), 5);
    EXPECT_EQ(list.GetItem(2)->GetMaxThermalCapacity(), 8);
    list.SortByMaxThermalCapacity(2);
    EXPECT_EQ(list.GetItem(0)->GetMaxThermalCapacity(), 8);
    EXPECT_EQ(list.GetItem(2)->GetMaxThermalCapacity(), 0);
}

TEST_F(TFamilyFixture, RecordCopiesTakeNoValues)
{
    TModelCatalogHeatPumpTechData source;
    source.MaxThermalCapacity = 12;
    TModelCatalogHeatPumpTechData target;
    target.MaxThermalCapacity = 3;
    // Copy reports success although the target keeps its 3 instead of taking 12, so true does not
    // mean that values were transferred.
    EXPECT_TRUE(target.Copy(&source));
    EXPECT_EQ(target.MaxThermalCapacity, 3);
    EXPECT_EQ(target.GetUUID(), TCatalogTechDataGuids::HeatPump());

    TModelCatalogStorageTechData storage;
    EXPECT_FALSE(storage.HasPerformanceIndexCurves());
    storage.StorageWaterVolume = 300;
    TModelCatalogStorageTechData other;
    // Here the filled record is the target: its 300 must survive copying from a fresh one.
    EXPECT_TRUE(storage.Copy(&other));
    EXPECT_EQ(storage.StorageWaterVolume, 300);
}

TEST_F(TFamilyFixture, PumpStagesAndValues)
{
    auto* series = Insert<TModelCatalogPumpBasis>(&Root, &Root);
    auto* pump = Insert<TModelCatalogPumpDimension>(series, &Root);
    EXPECT_EQ(pump->GetMaxHead(), 0);
    EXPECT_EQ(pump->GetStageCount(), 0);
    auto* record = Insert<TModelCatalogPumpTechData>(pump, &Root);
    EXPECT_EQ(record->CountStages(), 0);
    record->MaxHead = 6.5;
    // Five points carry three different stage numbers, so the stage count is 3 and not 5.
    for (int stage : {1, 1, 2, 3, 3}) {
        auto point = std::make_unique<TModelCatalogPumpCharacteristicCurve>();
        point->Stage = stage;
        record->GetCharacteristicCurve()->Add(std::move(point));
    }
    EXPECT_EQ(record->CountStages(), 3);
    EXPECT_EQ(pump->GetMaxHead(), 6.5);
    EXPECT_EQ(pump->GetStageCount(), 3);

    TModelCatalogPlantBasis notAPumpSeries(&Root, &Root);
    TModelCatalogPumpDimension stray(&notAPumpSeries, &Root);
    // The constructor accepts the wrong series; the parent is checked on insertion. The exception
    // comes before a list could take over this stack object.
    EXPECT_THROW(stray.InsertObject(), EModelParentUnexpectedException);
}

TEST_F(TFamilyFixture, NegativeElectricalCapacityIsNotStored)
{
    TModelCatalogBlockTypeThermalPowerStationTechData record;
    record.SetMaxElectricalCapacity(5);
    // The negative value is dropped without an exception and the earlier 5 stays.
    record.SetMaxElectricalCapacity(-1);
    EXPECT_EQ(record.GetMaxElectricalCapacity(), 5);
    EXPECT_FALSE(record.HasCapabilityCurves());
}

TEST_F(TFamilyFixture, MediumSizesLinkTheirFuel)
{
    auto* series = Insert<TModelCatalogMediumBasis>(&Root, &Root);
    auto* fuel = Insert<TModelCatalogFuel>(&Root, &Root);
    auto* first = Insert<TModelCatalogMediumDimension>(series, &Root);
    auto* second = Insert<TModelCatalogMediumDimension>(series, &Root);
    first->SetFuel(fuel);
    EXPECT_TRUE(second->Copy(first));
    // The fuel belongs to the root and the sizes merely point to it. Copy passes the link on, and
    // re-initialising the size does not clear it.
    EXPECT_EQ(second->GetFuel(), fuel);
    second->Reinitialize();
    EXPECT_EQ(second->GetFuel(), fuel);
    series->UpdateSortNumbers();
    EXPECT_EQ(first->GetSortNum(), 1);
    EXPECT_EQ(second->GetSortNum(), 2);
    EXPECT_TRUE(first->DeleteObject());
    EXPECT_EQ(series->GetMediumDimensions()->Count(), 1);
    EXPECT_EQ(series->GetDimensions()->Count(), 1);
}

TEST_F(TFamilyFixture, PlantVisitorOrder)
{
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root, "S");
    auto* size = catalogtest::HeatPumpSize(Root, series, "D", 5);
    Insert<TModelCatalogPlantDimensionConnection>(size, &Root);
    Insert<TModelCatalogPlantDimensionCalculation>(size, &Root);

    struct TVisitor : TModelCatalogPlantVisitor {
        QStringList Visits;
        void VisitBasis(TModelCatalogBasis*) override { Visits << "basis"; }
        void VisitDimension(TModelCatalogDimension*) override { Visits << "dimension"; }
        void VisitPlantBasis(TModelCatalogPlantBasis*) override { Visits << "plantbasis"; }
        void VisitPlantDimension(TModelCatalogPlantDimension*) override { Visits << "plantdimension"; }
        void VisitPlantDimensionCalculation(TModelCatalogPlantDimensionCalculation*) override { Visits << "zeta"; }
        void VisitPlantDimensionConnection(TModelCatalogPlantDimensionConnection*) override { Visits << "connection"; }
        void VisitPlantDimensionTechData(TModelCatalogPlantDimensionTechData*) override { Visits << "techdata"; }
    } visitor;
    series->Accept(&visitor);
    // The order is that of the traversal, not of insertion: the record went in first and is
    // visited last, and the zeta value comes before the connection. The series reports only its
    // plant visit, whereas the size reports a general and a plant visit.
    EXPECT_EQ(visitor.Visits,
              QStringList({"plantbasis", "dimension", "plantdimension", "zeta", "connection", "techdata"}));

    // This visitor knows nothing of the plant classes. The plant series then skips it altogether
    // and does not fall back to VisitBasis, so the count stays 0.
    struct TPlainVisitor : TModelCatalogVisitor {
        int Count = 0;
        void VisitBasis(TModelCatalogBasis*) override { ++Count; }
    } plain;
    series->Accept(&plain);
    EXPECT_EQ(plain.Count, 0);
}

} // namespace
