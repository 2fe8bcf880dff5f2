// The heat-pump catalogue cache filled from a hand-made root: makers, models in ascending capacity,
// left-out sizes, look-up by GUID, the performance grid; the master data, the view picture read from
// the catalogue database, and the generic project root.

#include "catalog_test_support.h"
#include "RestoreOnExit.h"
#include "model_test_support.h"

#include "HeatPumpCatalog.h"
#include "dalADOProvider.h"
#include "dalObject.h"
#include "logger.h"
#include "modProject.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;
using namespace catalog;
using catalogtest::Insert;

namespace {

// Collects the lines of the program log while it lives.
struct TLogLines {
    // Filled from the log callback in arrival order, so lines written before the object existed
    // are missing.
    QStringList Lines;
    TLogLines()
    {
        // The callback captures this, so the collector has to stay at its address for as long as
        // it is installed.
        environment::Log().SetOnLog([this](const QString& line, int) { Lines << line; });
    }
    // Takes the callback out before Lines is destroyed; a log line written later would otherwise
    // reach a dead object. A callback installed before this one is not put back.
    ~TLogLines() { environment::Log().SetOnLog(nullptr); }
    // Counts lines, not occurrences: a line that holds the text twice still counts once. The match
    // is a case-sensitive substring search.
    int Containing(const QString& text) const { return static_cast<int>(Lines.filter(text).size()); }
};

// Restores the installed loader when the test ends.
struct TLoaderGuard {
    // Running in the destructor, the reset also happens when an ASSERT leaves the test early, so
    // no lambda stays installed for the next test.
    ~TLoaderGuard() { SetHeatPumpCatalogLoader(nullptr); }
};

// Gives each test an empty cache and its root. Tests build the catalogue under Root first and then
// call TakeFromRoot, because the lists are checked only after that call.
struct TCacheFixture : ::testing::Test {
    TCatalog Cache;
    // Refers into the master data of Cache and so must be declared after it: members are
    // initialised in declaration order.
    TModelTIM& Root = *Cache.GetMasterData()->GetTIM();

    // The series is only put under the root and given its maker, which may be null. The caller
    // still has to hang it into a content node with SystemNode.
    TModelCatalogHeatPumpBasis* Series(TModelCatalogManufacturer* maker)
    {
        auto* series = Insert<TModelCatalogHeatPumpBasis>(&Root, &Root);
        series->SetManufacturer(maker);
        return series;
    }
};

// Of the capacities 12, 6 and 0 the cache keeps two, with 6 at index 0 and 12 at index 1.
TEST_F(TCacheFixture, ModelsInAscendingCapacityWithoutTheUnusableOnes)
{
    auto* maker = Insert<TModelCatalogManufacturer>(&Root, &Root);
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Series(maker);
    catalogtest::SystemNode(Root, catalog, series);
    // The larger size goes in first, so a cache that merely kept insertion order would fail the
    // index checks below.
    auto* big = catalogtest::HeatPumpSize(Root, series, "WP 12", 12);
    auto* small = catalogtest::HeatPumpSize(Root, series, "WP 6", 6);
    auto* broken = catalogtest::HeatPumpSize(Root, series, "WP 0", 0);

    // Must be collecting before TakeFromRoot, since the message about the left-out size is written
    // during that call.
    TLogLines log;
    Cache.TakeFromRoot();
    ASSERT_EQ(Cache.Count(), 2);
    EXPECT_EQ(Cache.GetModel(0)->Dimension, small);
    EXPECT_EQ(Cache.GetModel(1)->Dimension, big);
    EXPECT_EQ(Cache.GetModelDimension(1), big);
    // An index past the end gives nullptr here, whereas GetManufacturer throws for one.
    EXPECT_EQ(Cache.GetModelDimension(2), nullptr);
    EXPECT_EQ(log.Containing("Katalogeintrag von Wärmepumpe 'WP 0' nicht eingelesen, da MaxThermalCapacity fehlerhaft"), 1);
    // The broader text is counted as well, to show that the two usable sizes caused no such
    // message.
    EXPECT_EQ(log.Containing("nicht eingelesen"), 1);

    EXPECT_EQ(Cache.FindModel(big->GetUUID()), big);
    EXPECT_EQ(Cache.FindModelEntry(small->GetUUID()), Cache.GetModel(0));
    // The size is still in the root, but look-up covers only what the cache took over.
    EXPECT_EQ(Cache.FindModel(broken->GetUUID()), nullptr);
    EXPECT_EQ(Cache.FindModel(TModGuid::NewGUID()), nullptr);
}

// The same series is reached through two content nodes. Without a check for duplicates its single
// size would be counted twice.
TEST_F(TCacheFixture, SeriesInTwoContentNodesYieldsItsSizesOnce)
{
    auto* maker = Insert<TModelCatalogManufacturer>(&Root, &Root);
    auto* series = Series(maker);
    for (int i = 0; i < 2; ++i)
        catalogtest::SystemNode(Root, Insert<TModelCatalog>(&Root, &Root), series);
    catalogtest::HeatPumpSize(Root, series, "WP 8", 8);
    Cache.TakeFromRoot();
    EXPECT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Cache.ManufacturerCount(), 1);
}

// The nodes name the makers as second, first, second, none. The expected list is second, first:
// position follows the first appearance in the content nodes, not the order in which the makers
// were created.
TEST_F(TCacheFixture, MakersOnceEachInTheOrderOfTheirFirstSeries)
{
    auto* first = Insert<TModelCatalogManufacturer>(&Root, &Root);
    auto* second = Insert<TModelCatalogManufacturer>(&Root, &Root);
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    catalogtest::SystemNode(Root, catalog, Series(second));
    catalogtest::SystemNode(Root, catalog, Series(first));
    catalogtest::SystemNode(Root, catalog, Series(second));
    // A series without a maker must add no null entry to the list.
    catalogtest::SystemNode(Root, catalog, Series(nullptr));
    // A series of group 2 that is no heat-pump series, and a heat-pump series of another group.
    auto* plain = Insert<TModelCatalogPlantBasis>(&Root, &Root);
    // The group alone does not qualify a series: this one has the heat-pump group but is not a
    // TModelCatalogHeatPumpBasis, so its maker stays out.
    plain->GetPlantGroup()->SetType(cpgHeatPump);
    plain->SetManufacturer(Insert<TModelCatalogManufacturer>(&Root, &Root));
    catalogtest::SystemNode(Root, catalog, plain);
    auto* regrouped = Series(Insert<TModelCatalogManufacturer>(&Root, &Root));
    // The opposite case, with the right class but the pump group; its maker stays out too. Both
    // conditions must hold together.
    regrouped->GetPlantGroup()->SetType(cpgPump);
    catalogtest::SystemNode(Root, catalog, regrouped);

    Cache.TakeFromRoot();
    ASSERT_EQ(Cache.ManufacturerCount(), 2);
    EXPECT_EQ(Cache.GetManufacturer(0), second);
    EXPECT_EQ(Cache.GetManufacturer(1), first);
    // Two makers make 0 and 1 the valid indices, so 2 and -1 test both sides of the range.
    EXPECT_THROW(Cache.GetManufacturer(2), std::out_of_range);
    EXPECT_THROW(Cache.GetManufacturer(-1), std::out_of_range);
}

TEST_F(TCacheFixture, EmptyOrMissingRootGivesEmptyLists)
{
    // A null root is accepted and still yields a list object, so callers can ask for Count without
    // a null check.
    EXPECT_EQ(TCatalogHeatPumpHelperClass::GetManufacturers(nullptr)->Count(), 0);
    EXPECT_EQ(TCatalogHeatPumpHelperClass::GetHeatPumpSizes(nullptr)->Count(), 0);
    Cache.TakeFromRoot();
    EXPECT_EQ(Cache.Count(), 0);
    EXPECT_EQ(Cache.ManufacturerCount(), 0);
}

// The limits are copied from the technical record, and its curve points become the grid.
// Whole-degree points are kept and the fractional one is dropped.
TEST_F(TCacheFixture, CharacteristicsFromTheRecord)
{
    auto* catalog = Insert<TModelCatalog>(&Root, &Root);
    auto* series = Series(nullptr);
    catalogtest::SystemNode(Root, catalog, series);
    auto* size = catalogtest::HeatPumpSize(Root, series, "WP 9", 9);
    // Relies on HeatPumpSize having put a technical record at index 0 of the list.
    auto* record = dynamic_cast<TModelCatalogHeatPumpTechData*>(size->GetTechDataList()->GetItem(0));
    record->MaxInletTemperature = 55;
    record->MinHeatSourceTemperature = -20;
    // Columns are source temperature, flow temperature, thermal capacity and electric power. The
    // point at -7.5 is refused, leaving three. Flow 35 and source -7 each occur twice among those
    // but are listed once, giving 35, 50 and -7, 2.
    const double points[][4] = {{-7, 35, 9000, 2500}, {2, 35, 9500, 2300}, {-7, 50, 8000, 3100}, {-7.5, 35, 1, 1}};
    for (const auto& p : points) {
        auto point = std::make_unique<TModelCatalogHeatPumpCapabilityCurve>();
        point->HeatSourceTemperature = p[0];
        point->InletTemperature = p[1];
        point->ThermalCapacity = p[2];
        point->ElectricPower = p[3];
        // The list takes ownership, so point is empty after this line.
        record->GetCapabilityCurves()->Add(std::move(point));
    }
    Cache.TakeFromRoot();
    ASSERT_EQ(Cache.Count(), 1);
    const TCharacteristics& c = Cache.GetModel(0)->Characteristics;
    EXPECT_EQ(c.MaxInletTemperature, 55);
    EXPECT_EQ(c.MinHeatSourceTemperature, -20);
    EXPECT_EQ(c.SupportPoints.GetSupportPoints().size(), 3u);
    EXPECT_EQ(c.SupportPoints.GetFlowTemperatures(), QList<int>({35, 50}));
    EXPECT_EQ(c.SupportPoints.GetHeatSourceTemperatures(), QList<int>({-7, 2}));
}

// A point is kept only if both temperatures lie very close to a whole degree and both outputs are
// positive. 2.0005 is accepted and stored as 2, while 35.002 is refused, so the tolerance lies
// between those two deviations.
TEST(HeatpumpInterpolation, OnlyWholeDegreesAndPositiveValues)
{
    const struct {
        double Ta, Tv, Capacity, Power;
        bool Added;
        // Compared only for accepted points; the zeros in the refused rows are fillers.
        int StoredTa;
    } cases[] = {
        {-7.0, 35.0, 9000, 2500, true, -7},
        {-7.5, 35.0, 9000, 2500, false, 0},
        {2.0005, 35.0, 9000, 2500, true, 2},
        {2.0, 35.0, 9000, 0, false, 0},
        {2.0, 35.0, -1, 2500, false, 0},
        {2.0, 35.002, 9000, 2500, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ta);
        // A new grid per case keeps the expected size at 0 or 1, whatever the earlier cases added.
        HeatpumpInterpolation grid;
        grid.addSupportPoint2(c.Ta, c.Tv, c.Capacity, c.Power);
        ASSERT_EQ(grid.GetSupportPoints().size(), c.Added ? 1u : 0u);
        EXPECT_EQ(grid.GetHeatSourceTemperatures().size(), c.Added ? 1 : 0);
        if (c.Added) {
            EXPECT_EQ(grid.GetSupportPoints()[0].Ta, c.StoredTa);
            EXPECT_EQ(grid.GetSupportPoints()[0].Tv, 35);
        }
    }
    // A record that was never filled starts from these limits, so changing the defaults affects
    // sizes without their own data.
    TCharacteristics fresh;
    EXPECT_EQ(fresh.MaxInletTemperature, 35.0);
    EXPECT_EQ(fresh.MinHeatSourceTemperature, 5.0);
}

// Runs through three loader states: one that fills the root, one that throws, and none at all.
TEST(HeatPumpCatalogLoad, LoaderFillsTheRootAndFailuresReachTheCaller)
{
    TLoaderGuard guard;
    // The loader writes to this variable by reference, so it may be called only while the variable
    // is in scope.
    QString seenFile;
    SetHeatPumpCatalogLoader([&seenFile](TModelTIM& root, const QString& fileName) {
        seenFile = fileName;
        auto* catalog = Insert<TModelCatalog>(&root, &root);
        auto* series = Insert<TModelCatalogHeatPumpBasis>(&root, &root);
        catalogtest::SystemNode(root, catalog, series);
        catalogtest::HeatPumpSize(root, series, "WP 7", 7);
    });
    TCatalog cache;
    cache.Initialize();
    cache.LoadHeatPumps("/kataloge/wp.mdb");
    EXPECT_EQ(seenFile, "/kataloge/wp.mdb");
    EXPECT_EQ(cache.Count(), 1);

    // The exception has to pass through LoadHeatPumps unchanged, and the cache must remain empty
    // afterwards.
    SetHeatPumpCatalogLoader([](TModelTIM&, const QString&) { throw std::runtime_error("Datei fehlt"); });
    TCatalog failing;
    EXPECT_THROW(failing.LoadHeatPumps("x"), std::runtime_error);
    EXPECT_EQ(failing.Count(), 0);

    // With no loader installed, loading does nothing and does not throw.
    SetHeatPumpCatalogLoader(nullptr);
    TCatalog unloaded;
    unloaded.LoadHeatPumps("x");
    EXPECT_EQ(unloaded.Count(), 0);
}

TEST(HeatPumpCatalogLoad, InstalledFactoryMakesTheCatalogCache)
{
    // Set up before the installation, so the factory is removed again even if a check fails.
    testsupport::TRestoreOnExit restoreFactory([] { SetCatalogCacheFactory(nullptr); });
    InstallCatalogCache();
    std::unique_ptr<ICatalogCache> cache = CreateCatalogCache();
    EXPECT_NE(dynamic_cast<TCatalog*>(cache.get()), nullptr);
}

// Both roots exist straight after construction, while inserting and deleting the object itself
// report false.
TEST(MasterData, HoldsTheRootsAndRegistersNowhere)
{
    TModelMasterData data;
    EXPECT_NE(data.GetTIM(), nullptr);
    EXPECT_NE(data.GetCIM(), nullptr);
    EXPECT_FALSE(data.DeleteObject());
    EXPECT_FALSE(data.InsertObject());
    EXPECT_EQ(data.GetFiles()->Count(), 0);
}

TEST(MediaStream, ReadsTheViewPictureOfAComponent)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("katalog.mdb");
    {
        // The block ends the life of the database handle and the query before removeDatabase is
        // called; Qt requires that no handle to a connection is still in use then.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "media_stream_setup");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE TcMedia (UId TEXT, Media BLOB)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("media_stream_setup");

    TDalADOProvider provider;
    // The file is an SQLite database in spite of its .mdb suffix, and the provider opens the table
    // created above.
    provider.SetDatabase(file);
    provider.SetConnected(true);
    TDalObject dal(&provider);

    TModelTIM root;
    auto* series = Insert<TModelCatalogHeatPumpBasis>(&root, &root);
    auto* size = Insert<TModelCatalogHeatPumpDimension>(series, &root);
    size->SetDAL(&dal);
    // Hangs a media entry with the given kind and format on the size. The entry gets the
    // data-access object too, and its picture bytes are stored separately.
    auto addEntry = [&](TCatalogMediaType catalogType, domain::TMediaType type) {
        auto* entry = Insert<TModelCatalogMedia>(&root, &root);
        entry->GetCatalogMediaType()->SetType(catalogType);
        entry->GetMediaType()->SetType(type);
        entry->SetDAL(&dal);
        size->GetMedia()->Add(entry);
        return entry;
    };
    // An ASSERT inside the lambda leaves only the lambda, not the test.
    auto store = [&](TModelCatalogMedia* entry, const QByteArray& bytes) {
        QSqlQuery q(provider.GetConnection());
        q.prepare("INSERT INTO TcMedia (UId, Media) VALUES (?, ?)");
        q.addBindValue(TModGuid::ToString(entry->GetUUID()));
        q.addBindValue(bytes);
        ASSERT_TRUE(q.exec());
    };
    // Each of these two entries meets one condition only, a view as PNG and a diagram as JPEG. The
    // request for a JPEG view must therefore find nothing.
    store(addEntry(cmtView, domain::metPng), "png");
    store(addEntry(cmtDiagram, domain::metJpeg), "diagram");
    EXPECT_FALSE(TCatalogMediaHelperClass::GetMediaStream(size, cmtView, domain::metJpeg).has_value());

    auto* first = addEntry(cmtView, domain::metJpeg);
    auto* second = addEntry(cmtView, domain::metJpeg);
    // An empty but non-null byte array is bound as an empty value rather than NULL. The result is
    // then a present stream of size 0, which also shows that the first match wins and the filled
    // second entry is not tried.
    store(first, QByteArray(""));
    store(second, "second");
    const auto stream = TCatalogMediaHelperClass::GetMediaStream(size, cmtView, domain::metJpeg);
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(stream->size(), 0);

    EXPECT_FALSE(TCatalogMediaHelperClass::GetMediaStream(nullptr, cmtView, domain::metJpeg).has_value());
    // This size has a matching entry but no data-access object of its own, so no picture is read.
    auto* unattached = Insert<TModelCatalogHeatPumpDimension>(series, &root);
    unattached->GetMedia()->Add(first);
    EXPECT_FALSE(TCatalogMediaHelperClass::GetMediaStream(unattached, cmtView, domain::metJpeg).has_value());
}

// Numbers 1, 2 and 8 select existing lists and 11 gives nullptr. The rest covers sort numbers,
// which start at 1, and copying between projects.
TEST(GenericProjectContainers, ContainerListsAndCopy)
{
    TModelProject project;
    EXPECT_EQ(project.GetContainerList(1), project.GetCIMList());
    EXPECT_EQ(project.GetContainerList(2), project.GetTIMList());
    EXPECT_EQ(project.GetContainerList(8), project.GetSIMList());
    EXPECT_EQ(project.GetContainerList(11), nullptr);
    project.GetTIMList()->Add(std::make_unique<TModelTIM>());
    project.GetCIMList()->Add(std::make_unique<domain::TModelCIM>());
    project.UpdateSortNumbers();
    EXPECT_EQ(project.GetTIMList()->First()->GetSortNum(), 1);
    EXPECT_TRUE(project.DeleteObject());

    TModelProject source;
    source.GetProperties()->Texts[2] = "Bauherr";
    EXPECT_TRUE(project.Copy(&source));
    EXPECT_EQ(project.GetProperties()->Texts[2], "Bauherr");
    TModelTIM notAProject;
    // A wrong source raises one of two exceptions: a TModelTIM fails the cast, while a catalogue
    // component is refused as a copy source.
    EXPECT_THROW(project.Copy(&notAProject), EModelCastException);
    TModelCatalogManufacturer component;
    EXPECT_THROW(project.Copy(&component), EModelCopyException);
    TModelProjectProperties properties;
    EXPECT_THROW(properties.Copy(&notAProject), EModelCastException);
}

} // namespace
