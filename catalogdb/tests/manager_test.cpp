// The catalogue manager: its data-access objects, the 26 loaders with their progress, a whole load
// of the shipped heat-pump catalogue and the start-up's loader.

#include "CatalogTables.h"
#include "HeatPumpCatalog.h"
#include "StatusProvider.h"
#include "catalogdb_test_support.h"
#include "dalADOCatalogManager.h"
#include "modCatalogFamilies.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace catalog;
using namespace catalogdb;

namespace {

// Records each progress call for comparison after a load. Both lists grow by one entry per call,
// so the same index in Texts and Percents belongs to the same loader step.
class TRecordingProgress : public core::TStatusProvider {
public:
    void ShowProgress(const QString& text, int percent) override
    {
        Texts << text;
        Percents << percent;
    }
    // Status texts are dropped, so the size of Texts counts progress calls alone.
    void ShowStatus(const QString&) override {}
    QStringList Texts;
    QList<int> Percents;
};

class ManagerTest : public catalogdbtest::TCatalogDbFixture {
protected:
    // Call Open() first, as the manager borrows the fixture's Provider through a plain pointer.
    // The caller's root is borrowed in the same way, so each test declares it before the manager
    // and it is destroyed after it.
    std::unique_ptr<TDalADOCatalogManager> Manager(TModelTIM& root)
    {
        auto manager = std::make_unique<TDalADOCatalogManager>(&root);
        manager->SetProvider(Provider.get());
        manager->Initialize();
        return manager;
    }
};

// Fifty objects are 25 pairs: the table object sits at the even index and its list object at the
// odd one after it, so index 48 is the last table and 49 its list. The fixed UUIDs pin the order
// at both ends.
TEST_F(ManagerTest, InitializeCreatesFiftyDataAccessObjectsInOrder)
{
    Open();
    TModelTIM root;
    auto manager = Manager(root);
    core::TDalCoreList* dals = manager->GetDALs();
    ASSERT_EQ(dals->Count(), 50);
    EXPECT_EQ(dals->Items(0)->GetUUID().ToString(), QStringLiteral("{B40C0941-885B-4574-A000-6142B38C25C1}"));
    EXPECT_EQ(dals->Items(1)->GetUUID().ToString(), QStringLiteral("{47FDE9BA-A651-4854-B8F1-BCA92147EE26}"));
    EXPECT_EQ(dals->Items(48)->GetUUID().ToString(), QStringLiteral("{08ECF30D-4412-4E0C-8743-EAD145DD44BB}"));
    for (int i = 0; i < dals->Count(); ++i) {
        // This UUID must not turn up at any position in the list.
        EXPECT_NE(dals->Items(i)->GetUUID().ToString(), QStringLiteral("{72B2E452-E22B-4BE0-9882-6557A2679E39}"));
        // each table's object is followed by its list object
        EXPECT_EQ(dynamic_cast<TDalADOCatalogTable*>(dals->Items(i)) != nullptr, i % 2 == 0) << i;
    }
}

TEST_F(ManagerTest, LoadBeforeInitializeRaisesAndRunsNoLoader)
{
    Open();
    TModelTIM root;
    // Built directly, since the Manager() helper would already call Initialize().
    TDalADOCatalogManager manager(&root);
    EXPECT_THROW(manager.Load(), core::EModelManagerInitializeException);
}

TEST_F(ManagerTest, TwentySixLoadersReportTheirProgressInOrder)
{
    Open();
    TModelTIM root;
    auto manager = Manager(root);
    TRecordingProgress status;
    manager->SetStatusProvider(&status);
    EXPECT_TRUE(manager->Load());
    // Each value is the step times 100 divided by 26, cut to a whole number: step 1 gives 3.8 and
    // so 3, step 7 gives 26.9 and so 26, step 13 gives exactly 50. Rounding instead of cutting
    // would already turn the first value into 4.
    EXPECT_EQ(status.Percents, (QList<int>{3, 7, 11, 15, 19, 23, 26, 30, 34, 38, 42, 46, 50, 53, 57, 61, 65, 69, 73, 76,
                                           80, 84, 88, 92, 96, 100}));
    ASSERT_EQ(status.Texts.size(), 26);
    EXPECT_EQ(status.Texts.first(), QStringLiteral("Kataloge wird geladen ..."));
    // Index 10 is the eleventh step, the one reported with 42 percent.
    EXPECT_EQ(status.Texts[10], QStringLiteral("Wärmepumpen wird geladen ..."));
    EXPECT_EQ(status.Texts.last(), QStringLiteral("Inhaltsdaten wird geladen ..."));
}

TEST_F(ManagerTest, TheShippedCatalogueLoadsCompletelyAndOnlyOnce)
{
    Open({}, true);
    TModelTIM root;
    auto manager = Manager(root);
    // The second pass loads into the same root. Counts that stay at 2 show that objects already
    // present are not added again.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(manager->Load());
        ASSERT_EQ(root.GetManufacturers()->Count(), 2);
        ASSERT_EQ(root.GetCatalogs()->Count(), 2);
        ASSERT_EQ(root.GetBases()->Count(), 2);
    }
    auto* series = dynamic_cast<TModelCatalogHeatPumpBasis*>(root.GetBases()->GetItem(0));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->GetLongDescription(), QStringLiteral("Tervona AeroTherm LW"));
    // Pointers are compared here, not texts: the series must refer to the very manufacturer object
    // in the root's list, not to an equal copy.
    EXPECT_EQ(series->GetManufacturer(), root.GetManufacturers()->GetItem(0));
    EXPECT_EQ(series->GetDAL(), manager->Dal(TCatalogTables::HeatPumpBasis()));
    ASSERT_EQ(series->GetDimensions()->Count(), 3);
    auto* size = dynamic_cast<TModelCatalogHeatPumpDimension*>(series->GetDimensions()->GetItem(1));
    // The capacity, temperature and curve checks below rest on the technical data, so the test
    // stops here if the size has none.
    ASSERT_TRUE(size && size->HasTechData());
    EXPECT_EQ(series->GetHeatPumpBasis()->GetType(), hptAirToWater);
    EXPECT_DOUBLE_EQ(size->GetMaxThermalCapacity(), 9000.0); // watts, as the catalogue format stores them
    EXPECT_DOUBLE_EQ(size->GetMinHeatSourceTemperature(), -20.0);
    // the six points of an air/water size, A7/W35 with 9 kW and a COP of 4.6
    ASSERT_EQ(size->GetCapabilityCurves()->Count(), 6);
    const TModelCatalogHeatPumpCapabilityCurve* point = size->GetCapabilityCurves()->GetItem(2);
    EXPECT_DOUBLE_EQ(point->HeatSourceTemperature, 7.0);
    EXPECT_DOUBLE_EQ(point->InletTemperature, 35.0);
    EXPECT_DOUBLE_EQ(point->ThermalCapacity, 9000.0);
    // The electric power follows from capacity and COP: 9000 W / 4.6 is about 1957 W, held in the
    // catalogue as 1960 W.
    EXPECT_DOUBLE_EQ(point->ElectricPower, 1960.0);
    // the catalogue lists its series in its system node and through its system-content node
    TModelCatalog* catalog = root.GetCatalogs()->GetItem(0);
    ASSERT_EQ(catalog->GetSystems()->Count(), 1);
    // The system node and the catalogue's own list must both lead to the object already found in
    // the root, so a change made through one path is seen through the others.
    EXPECT_EQ(catalog->GetSystems()->GetItem(0)->GetBases()->GetItem(0), series);
    EXPECT_EQ(catalog->GetBases()->GetItem(0), series);
    EXPECT_EQ(catalog->GetContents()->Count(), 2);
    EXPECT_EQ(catalog->GetContents()->GetDAL() != nullptr, true);
    EXPECT_EQ(root.GetMedia()->GetDAL(), nullptr);
}

TEST_F(ManagerTest, AMissingTableLeavesItsObjectsOutAndTheLoadAnswersFalse)
{
    // Only two tables are dropped from the shipped data; the tables for series and sizes stay, so
    // their objects can still be checked.
    Open({QStringLiteral("DROP TABLE TcHeatPumpCapabilityCurve"), QStringLiteral("DROP TABLE TcArticlePrice")}, true);
    TModelTIM root;
    auto manager = Manager(root);
    // False does not mean an empty model: both series are there afterwards, and the size still has
    // its technical data, only without curve points.
    EXPECT_FALSE(manager->Load());
    ASSERT_EQ(root.GetBases()->Count(), 2);
    auto* size = dynamic_cast<TModelCatalogHeatPumpDimension*>(root.GetBases()->GetItem(1)->GetDimensions()->GetItem(0));
    ASSERT_TRUE(size && size->HasTechData());
    EXPECT_EQ(size->GetCapabilityCurves()->Count(), 0);
}

TEST(CatalogFileTest, StartUpListsTheShippedHeatPumpsByCapacityAndKeepsTheFileReadOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PART22.mdb"));
    ASSERT_TRUE(QFile::copy(catalogdbtest::ShippedCatalog(), path));
    // Write permission is taken away before the load, and the bytes are kept for comparison. The
    // load must work under these conditions and leave both content and permissions as they were.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    InstallHeatPumpCatalogLoader();
    // The loader is installed for the whole process. The guard's destructor takes it out again
    // even when an ASSERT leaves the test early, so later tests do not inherit it.
    struct TRestore {
        ~TRestore() { catalog::SetHeatPumpCatalogLoader(nullptr); }
    } restore;
    TCatalog cache;
    cache.LoadHeatPumps(path);
    QStringList names;
    for (int i = 0; i < cache.Count(); ++i)
        names << cache.GetModel(i)->Dimension->GetLongDescription();
    // The sizes of both makers are mixed in rising order, 6, 8, 9, 12, 13, 17, so the list is not
    // grouped by maker or by series.
    EXPECT_EQ(names, (QStringList{"Tervona AeroTherm LW 6", "Wexlar SoleMax SW 8", "Tervona AeroTherm LW 9",
                                  "Tervona AeroTherm LW 12", "Wexlar SoleMax SW 13", "Wexlar SoleMax SW 17"}));
    EXPECT_EQ(cache.ManufacturerCount(), 2);
    EXPECT_EQ(QFile::permissions(path) & QFile::WriteOwner, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // A missing file raises an exception instead of giving an empty list.
    EXPECT_THROW(cache.LoadHeatPumps(dir.filePath(QStringLiteral("fehlt.mdb"))), core::EDalCoreException);

    // A file without the catalogue's tables, or with them and no heat pump, is refused in words, so
    // the start can tell the user instead of leaving the heat-pump choice silently empty.
    struct TCase {
        const char* Name;
        bool FromShipped; // the shipped catalogue emptied, else a new file
        QStringList Sql;
    };
    const std::vector<TCase> cases = {
        {"fremd.mdb", false, {QStringLiteral("create table Kunden (Name text)")}},
        {"leer.mdb", true, {QStringLiteral("delete from TcDimension"), QStringLiteral("delete from TcBasis")}},
    };
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.Name));
        if (c.FromShipped) {
            ASSERT_TRUE(QFile::copy(catalogdbtest::ShippedCatalog(), file));
            // The delete statements need a writable file, whatever permissions the copy took over
            // from the shipped one.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
        {
            // The inner block ends the life of this handle before removeDatabase is called; Qt
            // requires that no handle or query still uses a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bauen"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            for (const QString& sql : c.Sql)
                EXPECT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
            db.close();
        }
        // Frees the connection name, which the next case registers again.
        QSqlDatabase::removeDatabase(QStringLiteral("bauen"));
        TCatalog other;
        // EXPECT_THROW would not show the message, so the exception is caught by hand: its text
        // must name the refused file.
        try {
            other.LoadHeatPumps(file);
            ADD_FAILURE() << c.Name << " was taken as a heat-pump catalogue";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(file)) << e.what();
        }
        // A refused file must leave no heat pumps behind in the cache.
        EXPECT_EQ(other.Count(), 0) << c.Name;
    }
}

} // namespace
