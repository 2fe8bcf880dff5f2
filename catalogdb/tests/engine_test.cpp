// The table engine: one description per table, the five statements, reports and the rules for new
// record numbers.

#include "CatalogTables.h"
#include "catalogdb_test_support.h"
#include "modCatalogFamilies.h"
#include "modException.h"

using namespace catalog;
using namespace catalogdb;

namespace {

// Open runs before each test, so every test begins with the listed catalogue tables emptied. The
// table objects in Dals hold a plain pointer to the fixture's Provider; as a member of the derived
// class, Dals is destroyed before Provider is.
class EngineTest : public catalogdbtest::TCatalogDbFixture {
protected:
    void SetUp() override { Open(); }

    // Makes and initializes a table object for one description. The list holds pointers, so a
    // reference handed out earlier stays valid when a later call makes the list grow.
    TDalADOCatalogTable& Dal(const TTableDescription& table)
    {
        auto dal = std::make_unique<TDalADOCatalogTable>(Provider.get(), table);
        dal->Initialize();
        Dals.push_back(std::move(dal));
        return *Dals.back();
    }

    TModelTIM Root;
    std::vector<std::unique_ptr<TDalADOCatalogTable>> Dals;
};

TEST_F(EngineTest, DescriptionWithQuoteRoundTripsThroughInsertLoadAndSave)
{
    TDalADOCatalogTable& dal = Dal(TCatalogTables::Manufacturer());
    TModelCatalogManufacturer maker(&Root, &Root);
    maker.SetID(4);
    maker.SetShortDescription(QStringLiteral("O'Brien"));
    maker.SetLongDescription(QStringLiteral("O'Brien & Söhne"));
    ASSERT_TRUE(dal.Insert(&maker));

    // A second object that shares only the UUID with the first: Load finds the row by it, so every
    // other value checked below must have come out of the database and not from the object that
    // was inserted.
    TModelCatalogManufacturer read(&Root, &Root);
    read.SetUUID(maker.GetUUID());
    ASSERT_TRUE(dal.Load(&read));
    EXPECT_EQ(read.GetShortDescription(), QStringLiteral("O'Brien"));
    EXPECT_EQ(read.GetLongDescription(), QStringLiteral("O'Brien & Söhne"));
    EXPECT_EQ(read.GetID(), 4);
    // The one number set with SetID comes back under both GetID and GetOId.
    EXPECT_EQ(read.GetOId(), 4);

    // The apostrophe also has to pass through the update statement, not only through the insert
    // above.
    maker.SetInfoDescription(QStringLiteral("it's saved"));
    ASSERT_TRUE(dal.Save(&maker));
    EXPECT_EQ(Rows(QStringLiteral("SELECT InfoDesc, UId FROM TcManufacturer")),
              (QList<QStringList>{{QStringLiteral("it's saved"), maker.GetUUID().ToString()}}));
    ASSERT_TRUE(dal.Delete(&maker));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT UId FROM TcManufacturer")).isEmpty());
}

TEST_F(EngineTest, LoadOfAnUnknownRowLeavesTheObjectAndSucceeds)
{
    TModelCatalogManufacturer maker(&Root, &Root);
    maker.SetShortDescription(QStringLiteral("kept"));
    // The answer true means only that the statement ran. A caller who needs to know whether a row
    // was found has to look at the object itself.
    EXPECT_TRUE(Dal(TCatalogTables::Manufacturer()).Load(&maker));
    EXPECT_EQ(maker.GetShortDescription(), QStringLiteral("kept"));
}

TEST_F(EngineTest, FailingStatementsBecomeReportsWithTheOperationsCode)
{
    // The table is dropped behind the open connection, so connection and provider are made anew.
    // The table object comes after that, because it keeps the provider pointer it is given at
    // construction.
    testdb::RunStatements(Path, {QStringLiteral("DROP TABLE TcColour")});
    Connection = environment::OpenJetDatabase(Path, false);
    Provider = core::TDalADOProvider::CreateWithConnection(Connection->Database());
    TDalADOCatalogTable& dal = Dal(TCatalogTables::Colour());
    TModelCatalogColour colour(&Root, &Root);
    colour.SetID(7);
    struct TCase {
        const char* Operation;
        std::function<bool()> Run;
        int Code;
    };
    // Each operation reports under a number of its own: 12 delete, 13 insert, 14 save, 15 load, 16
    // new number.
    const TCase cases[] = {
        {"Load", [&] { return dal.Load(&colour); }, 15},
        {"Delete", [&] { return dal.Delete(&colour); }, 12},
        {"Save", [&] { return dal.Save(&colour); }, 14},
        {"Insert", [&] { return dal.Insert(&colour); }, 13},
        {"NewID", [&] { return dal.NewID(&colour) == 7 && false; }, 16},
    };
    for (const TCase& c : cases) {
        // Reports add up over the calls, so without this step the count of 1 would hold for the
        // first operation alone.
        dal.ClearReports();
        EXPECT_NO_THROW(EXPECT_FALSE(c.Run()) << c.Operation);
        ASSERT_EQ(dal.GetReports()->Count(), 1) << c.Operation;
        EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), c.Code) << c.Operation;
    }
    // The number set before the failing calls is still there, so a failed NewID does not overwrite
    // it.
    EXPECT_EQ(colour.GetID(), 7);
}

TEST_F(EngineTest, AnotherModelClassIsRefusedBeforeAnyStatement)
{
    TModelCatalogColour colour(&Root, &Root);
    // The class is checked at run time, since Insert takes the common base class. A null object is
    // answered with the exception of the operation, here the one for loading.
    EXPECT_THROW(Dal(TCatalogTables::Manufacturer()).Insert(&colour), core::EDalCoreCastException);
    EXPECT_THROW(Dal(TCatalogTables::Manufacturer()).Load(nullptr), core::EDalCoreLoadException);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT UId FROM TcManufacturer")).isEmpty());
}

TEST_F(EngineTest, NewRecordNumbersFollowTheTablesRule)
{
    // The values are chosen so that the rules cannot be confused: two makers with the numbers 40
    // and 41 must give 3 and not 42, and the catalogue with OId 9 and sort number 3 must give 4
    // and not 10.
    testdb::RunStatements(Path, {
        QStringLiteral("INSERT INTO TcManufacturer (UId, OId) VALUES ('{00000000-0000-0000-0000-000000000001}', 40), "
                       "('{00000000-0000-0000-0000-000000000002}', 41)"),
        QStringLiteral("INSERT INTO TcMaterial (UId, OId) VALUES ('{00000000-0000-0000-0000-000000000003}', 57)"),
        QStringLiteral("INSERT INTO TcCatalog (UId, OId, SortNum) VALUES ('{00000000-0000-0000-0000-000000000004}', 9, 3)"),
    });
    struct TCase {
        const TTableDescription& Table;
        std::function<std::unique_ptr<core::TModelCore>()> Make;
        int Expected;
    };
    const TCase cases[] = {
        // the makers count their rows, the catalogues take the highest sort number, most tables the
        // highest OId; an empty table starts at 1
        {TCatalogTables::Manufacturer(), [&] { return std::make_unique<TModelCatalogManufacturer>(&Root, &Root); }, 3},
        {TCatalogTables::Material(), [&] { return std::make_unique<TModelCatalogMaterial>(&Root, &Root); }, 58},
        {TCatalogTables::Catalog(), [&] { return std::make_unique<TModelCatalog>(&Root, &Root); }, 4},
        {TCatalogTables::Fuel(), [&] { return std::make_unique<TModelCatalogFuel>(&Root, &Root); }, 1},
    };
    for (const TCase& c : cases) {
        // NewID both answers the number and stores it in the object, so the two checks have to
        // agree.
        auto model = c.Make();
        EXPECT_EQ(Dal(c.Table).NewID(model.get()), c.Expected) << c.Table.Table;
        EXPECT_EQ(model->GetID(), c.Expected) << c.Table.Table;
    }
    // Media take the larger of the table's number and the object's own counter.
    TDalADOCatalogTable& media = Dal(TCatalogTables::Media());
    TModelCatalogMedia entry(&Root, &Root);
    // TcMedia is empty and would give 1, so the 2 comes from the object's counter. Unlike the
    // cases above, the answer is not stored in the entry, which still reads 1 afterwards.
    EXPECT_EQ(media.NewID(&entry), 2);
    EXPECT_EQ(entry.GetID(), 1);
}

TEST_F(EngineTest, SavingAComponentTypeKeepsItsStoredGroupAndCategory)
{
    // The four type columns read back below hold different numbers, so a value saved into the
    // wrong column shows up as well as a lost one.
    testdb::RunStatements(Path, {QStringLiteral(
        "INSERT INTO TcBasis (UId, OId, ElementType, CategoryType, GroupType, BasisType, SubType) "
        "VALUES ('{00000000-0000-0000-0000-0000000000B1}', 1, 4, 6, 7, 8, 6)")});
    TDalADOCatalogTable& dal = Dal(TCatalogTables::Basis());
    TModelCatalogBasis basis(&Root, &Root);
    // Only the UUID ties the object to the row; the types reach the object through Load and have
    // to survive the Save that changes the description.
    basis.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000B1}"));
    ASSERT_TRUE(dal.Load(&basis));
    basis.SetLongDescription(QStringLiteral("Zubehör"));
    ASSERT_TRUE(dal.Save(&basis));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ElementType, CategoryType, GroupType, BasisType, LongDesc FROM TcBasis")),
              (QList<QStringList>{{"4", "6", "7", "8", QStringLiteral("Zubehör")}}));

    // A plant type writes its own group.
    TDalADOCatalogTable& heatPumps = Dal(TCatalogTables::HeatPumpBasis());
    TModelCatalogHeatPumpBasis series(&Root, &Root);
    series.GetHeatPumpBasis()->SetID(2);
    ASSERT_TRUE(heatPumps.Insert(&series));
    // The first row is still in the table, so the new one is picked by its UUID.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GroupType, BasisType FROM TcBasis WHERE UId = '%1'").arg(series.GetUUID().ToString())),
              (QList<QStringList>{{"2", "2"}}));
}

TEST_F(EngineTest, ContentNodesKeepTheirTreeLevel)
{
    // All three nodes have the catalogue as parent object. The level comes from the chain of
    // SetParentContent instead: no parent content gives 0, each further step one more.
    TModelCatalog catalog(&Root, &Root);
    TModelCatalogContent top(&catalog, &catalog);
    TModelCatalogContent child(&catalog, &catalog);
    TModelCatalogContent grandChild(&catalog, &catalog);
    child.SetParentContent(&top);
    grandChild.SetParentContent(&child);
    TDalADOCatalogTable& dal = Dal(TCatalogTables::Content());
    for (TModelCatalogContent* node : {&top, &child, &grandChild})
        ASSERT_TRUE(dal.Insert(node));
    // Saving must work out the level again or leave it alone; a save that treated the node as a
    // top one would turn the 2 into 0. The top node has no parent content and refers to the all-A
    // GUID.
    grandChild.SetSortNum(5);
    ASSERT_TRUE(dal.Save(&grandChild));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ContentLevel, ReferenceUId FROM TcCatalogContent ORDER BY ContentLevel")),
              (QList<QStringList>{{"0", QStringLiteral("{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}")},
                                  {"1", top.GetUUID().ToString()},
                                  {"2", child.GetUUID().ToString()}}));
}

TEST_F(EngineTest, DeletingAMaterialDeletesItsTemperatureValues)
{
    TDalADOCatalogTable& materials = Dal(TCatalogTables::Material());
    TDalADOCatalogTable& values = Dal(TCatalogTables::MaterialTemperature());
    auto* material = new TModelCatalogMaterial(&Root, &Root);
    ASSERT_TRUE(material->InsertObject());
    material->SetDAL(&materials);
    ASSERT_TRUE(materials.Insert(material));
    for (double t : {20.0, 60.0}) {
        auto value = std::make_unique<TModelCatalogMaterialTemperature>(material, &Root);
        value->SetTemperature(t);
        value->SetID(int(t));
        // Material and values each carry the table object that writes them, so that each is
        // handled through its own table.
        value->SetDAL(&values);
        ASSERT_TRUE(values.Insert(value.get()));
        ASSERT_TRUE(value->InsertObject());
        // The value is given up only after InsertObject has succeeded. A failing check before that
        // returns from the test, and the unique_ptr still frees the object.
        value.release();
    }
    // This row names no material, so it must outlive the delete: only the rows for 20 and 60 may
    // go, not the whole table.
    testdb::RunStatements(Path, {QStringLiteral("INSERT INTO TcMaterialTemperature (UId, Temperature) VALUES "
                                                "('{00000000-0000-0000-0000-0000000000F1}', 99)")});
    ASSERT_TRUE(materials.Delete(material));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Temperature FROM TcMaterialTemperature")), (QList<QStringList>{{"99"}}));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT UId FROM TcMaterial")).isEmpty());
}

} // namespace
