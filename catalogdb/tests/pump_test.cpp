// Pump curves as catalogue pumps: the stage rule, the fixed and the user curves, and loading again.

#include "catalogdb_test_support.h"
#include "frmMeldungI18N.h"
#include "modVirPumpLoader.h"

#include <QScopeGuard>
#include <QSqlQuery>

using namespace catalog;
using namespace catalogdb;

namespace {

// Lists the stage numbers of the record's points in stored order, so that a whole result can be
// compared with one expected list.
QList<int> Stages(TModelCatalogPumpTechData& record)
{
    QList<int> stages;
    for (int i = 0; i < record.GetCharacteristicCurve()->Count(); ++i)
        stages << record.GetCharacteristicCurve()->GetItem(i)->Stage;
    return stages;
}

TEST(PumpStageRuleTest, PointsRunFromTheFirstStageWithAHeadToTheNextNegativeOne)
{
    struct TCase {
        double Heads[8];
        QList<int> Stages;
    };
    // In the first case 5 and 4 give stages 1 and 2, the -1 ends the run, and the 3 at stage 4 is
    // left out. In the second, leading negatives are skipped and the stages keep their own
    // numbers, 3 and 4. A head of 0 counts as a value, so eight zeros give eight points; eight
    // negatives give none.
    const TCase cases[] = {
        {{5, 4, -1, 3, -1, -1, -1, -1}, {1, 2}},
        {{-1, -1, 6, 5, -1, -1, -1, -1}, {3, 4}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{-1, -1, -1, -1, -1, -1, -1, -1}, {}},
    };
    for (const TCase& c : cases) {
        TModelCatalogPumpTechData record;
        // The number is a running ID that AddStagePoints moves on by one per point: from 10, two
        // points leave it at 12, and a row without points leaves it at 10. Rows can thus share one
        // counter without repeating an ID.
        int number = 10;
        const int made = AddStagePoints(record, 1.5, c.Heads, number);
        EXPECT_EQ(Stages(record), c.Stages);
        EXPECT_EQ(made, c.Stages.size());
        EXPECT_EQ(number, 10 + c.Stages.size());
    }
    TModelCatalogPumpTechData record;
    int number = 1;
    // The only head stands at stage 2, so the point is named after the stage, "Stufe2", not after
    // its place in the record, while its ID is the counter's value before the call moved it on.
    const double heads[8] = {-1, 2.5, -1, -1, -1, -1, -1, -1};
    AddStagePoints(record, 0.75, heads, number);
    const TModelCatalogPumpCharacteristicCurve* point = record.GetCharacteristicCurve()->GetItem(0);
    EXPECT_EQ(point->GetLongDescription(), QStringLiteral("Stufe2"));
    EXPECT_DOUBLE_EQ(point->Flow, 0.75);
    EXPECT_DOUBLE_EQ(point->Head, 2.5);
    EXPECT_EQ(point->GetID(), 1);
}

// Gives each test its own folder with small databases, so that loads and writes never touch the
// shipped data.
class PumpLoaderTest : public ::testing::Test {
protected:
    // Creates the file from the statements, then opens it. The connection object is kept in
    // Connections because the returned handle belongs to it and has to stay usable until the test
    // ends.
    QSqlDatabase Database(const QString& name, const QStringList& statements)
    {
        const QString path = Dir.filePath(name);
        testdb::CreateDatabase(path, statements);
        Connections.push_back(environment::OpenJetDatabase(path, false));
        return Connections.back()->Database();
    }

    // Yes/no columns hold -1 for yes. The second pump differs from the first in two flags, Fest 0
    // and Zwillingspumpe -1, and has a valid curve row of its own, so its absence after a load is
    // not due to missing points. The first pump's rows cover a plain run, a row without any head
    // and a row with a gap.
    static QStringList FixedCurves()
    {
        return {
            "CREATE TABLE KennlinienFestNamen (NameID INTEGER, KennName TEXT, Fest BOOLEAN, BasisGUID TEXT, DimGUID TEXT, "
            "HerstellerID INTEGER, SortID INTEGER, EnergieLabel TEXT, Nennweite TEXT, MaxVolumenstrom DOUBLE, "
            "MinFoerdehoehe DOUBLE, MaxFoerdehoehe DOUBLE, Zwillingspumpe BOOLEAN, ImageName TEXT)",
            "CREATE TABLE KennlinienFest (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE, Stufe1 DOUBLE, "
            "Stufe2 DOUBLE, Stufe3 DOUBLE, Stufe4 DOUBLE, Stufe5 DOUBLE, Stufe6 DOUBLE, Stufe7 DOUBLE, Stufe8 DOUBLE)",
            "INSERT INTO KennlinienFestNamen VALUES (1, 'P 25-4', -1, '{00000000-0000-0000-0000-0000000000A1}', "
            "'{00000000-0000-0000-0000-0000000000D1}', 2, 1, 'C', 'DN 25', 3, 0.5, 4, 0, 'p.png')",
            "INSERT INTO KennlinienFestNamen VALUES (2, 'Twin', 0, '{00000000-0000-0000-0000-0000000000A2}', "
            "'{00000000-0000-0000-0000-0000000000D2}', 2, 2, 'A', 'DN 32', 3, 0.5, 4, -1, 'p.png')",
            "INSERT INTO KennlinienFest VALUES (1, 1, 0, 2, 3, 4, -1, -1, -1, -1, -1)",
            "INSERT INTO KennlinienFest VALUES (1, 2, 1, -1, -1, -1, -1, -1, -1, -1, -1)",
            "INSERT INTO KennlinienFest VALUES (1, 3, 2, 0.5, 1.5, -1, 2.5, -1, -1, -1, -1)",
            "INSERT INTO KennlinienFest VALUES (2, 1, 0, 2, 3, 4, -1, -1, -1, -1, -1)",
        };
    }

    // Both pumps have maker number 0, so only the maker's name can tell them apart. One name is
    // just blanks and the other has blanks around it, which tests the substitute name and the
    // trimming.
    static QStringList UserCurves()
    {
        return {
            "CREATE TABLE KennlinienNamen (NameID INTEGER, KennName TEXT, Fest BOOLEAN, HerstellerID INTEGER, "
            "HerstellerName TEXT, EnergieLabel TEXT, Nennweite TEXT, MaxVolumenstrom DOUBLE, MinFoerdehoehe DOUBLE, "
            "MaxFoerdehoehe DOUBLE, ImageName TEXT)",
            "CREATE TABLE Kennlinien (NameID INTEGER, KennId INTEGER, Volumenstrom DOUBLE, Stufe1 DOUBLE, "
            "Stufe2 DOUBLE, Stufe3 DOUBLE, Stufe4 DOUBLE, Stufe5 DOUBLE, Stufe6 DOUBLE, Stufe7 DOUBLE, Stufe8 DOUBLE)",
            "INSERT INTO KennlinienNamen VALUES (1, 'Meine Pumpe', 0, 0, '  ', '', 'DN 20', 2, 1, 3, '')",
            "INSERT INTO KennlinienNamen VALUES (2, 'Zweite', 0, 0, ' Eigenbau ', 'G', 'DN 20', 2, 1, 3, '')",
            "INSERT INTO Kennlinien VALUES (1, 1, 0, 3, -1, -1, -1, -1, -1, -1, -1)",
            "INSERT INTO Kennlinien VALUES (1, 2, 1, 2, -1, -1, -1, -1, -1, -1, -1)",
            "INSERT INTO Kennlinien VALUES (2, 1, 0, 1, 2, -1, -1, -1, -1, -1, -1)",
        };
    }

    // Declared before Connections on purpose to keep: members are destroyed in reverse order, so
    // the connections close before the folder and its files are deleted.
    QTemporaryDir Dir;
    std::vector<std::unique_ptr<environment::TDbConnection>> Connections;
};

TEST_F(PumpLoaderTest, FixedCurvesBecomeOneCataloguePumpWithItsStagesAndLoadOnlyOnce)
{
    const QSqlDatabase base = Database(QStringLiteral("base.mdb"), FixedCurves());
    TModelTIM root;
    // A default QSqlDatabase stands for a source that is not there. One usable source is enough
    // for the load to answer true.
    ASSERT_TRUE(LoadPumps(root, base, QSqlDatabase()));
    ASSERT_EQ(root.GetCatalogs()->Count(), 1);
    TModelCatalog* catalog = root.GetCatalogs()->GetItem(0);
    EXPECT_EQ(catalog->GetLongDescription(), QStringLiteral("Grundfos"));
    EXPECT_EQ(catalog->GetInfoDescription(), QStringLiteral("Katalog"));
    // The maker's number from the curve table, 2, is kept as text in the short description, while
    // the catalogue carries the name.
    EXPECT_EQ(catalog->GetManufacturer()->GetShortDescription(), QStringLiteral("2"));
    ASSERT_EQ(catalog->GetBases()->Count(), 1); // the twin pump is not read
    auto* pump = dynamic_cast<TModelCatalogPumpBasis*>(catalog->GetBases()->GetItem(0));
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->GetUUID().ToString(), QStringLiteral("{00000000-0000-0000-0000-0000000000A1}"));
    EXPECT_EQ(pump->GetPumpHydraulic()->GetType(), phtMultiPass);
    EXPECT_EQ(pump->GetPumpConstruction()->GetType(), ppoSingle);
    EXPECT_EQ(pump->GetMedia()->GetItem(0)->GetMediaName(), QStringLiteral("p.png"));
    // The pump hangs in the catalogue's list and in its first system; both must hold the same
    // object.
    EXPECT_EQ(catalog->GetSystems()->GetItem(0)->GetBases()->GetItem(0), pump);
    auto* size = dynamic_cast<TModelCatalogPumpDimension*>(pump->GetDimensions()->GetItem(0));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->GetEnergyEfficiencyClass()->GetType(), eecC);
    EXPECT_EQ(size->GetNominalWidth(), QStringLiteral("DN 25"));
    EXPECT_DOUBLE_EQ(size->GetMaxHead(), 4.0);
    // rows: stages 1-3; all negative: none; stages 1 and 2 (the 2.5 of stage 4 lies after a gap)
    EXPECT_EQ(size->GetStageCount(), 3);

    // The same root is loaded again, and the pumps are then counted by type. A second copy of the
    // pump would raise the count to 2.
    ASSERT_TRUE(LoadPumps(root, base, QSqlDatabase()));
    int pumps = 0;
    for (int i = 0; i < root.GetBases()->Count(); ++i)
        pumps += dynamic_cast<TModelCatalogPumpBasis*>(root.GetBases()->GetItem(i)) ? 1 : 0;
    EXPECT_EQ(pumps, 1);
}

TEST_F(PumpLoaderTest, FixedCurvesAreKeptUntilTheFileOrTheLanguageChanges)
{
    const QString language = environment::CurrentLanguage();
    // The language is a setting of the whole process, so the guard puts it back however the test
    // ends.
    const auto restore = qScopeGuard([&] { environment::SetCurrentLanguage(language); });
    // A known starting language makes the later switch to ENG a real change, whatever was set
    // before the test.
    environment::SetCurrentLanguage(QStringLiteral("GER"));
    const QSqlDatabase base = Database(QStringLiteral("kept.mdb"), FixedCurves());
    // Every call fills a fresh root, so the count shows what a single load delivers, whether from
    // memory or from the file, and nothing left over from an earlier call.
    const auto pumpsLoaded = [&] {
        TModelTIM root;
        EXPECT_TRUE(LoadPumps(root, base, QSqlDatabase()));
        return root.GetBases()->Count();
    };
    EXPECT_EQ(pumpsLoaded(), 1);
    EXPECT_TRUE(FixedCurvesKept(base));
    EXPECT_EQ(pumpsLoaded(), 1); // from memory, the same pump

    // A second pump written to the file right after the read: the next load reads the file again.
    QSqlQuery write(base);
    // The new pump has Fest -1 and is no twin, like the first one, so it qualifies and the next
    // load must deliver 2 pumps. The insert follows the read at once, a change that a coarse file
    // time alone could miss.
    ASSERT_TRUE(write.exec(QStringLiteral(
        "INSERT INTO KennlinienFestNamen VALUES (3, 'P 30-6', -1, '{00000000-0000-0000-0000-0000000000A3}', "
        "'{00000000-0000-0000-0000-0000000000D3}', 1, 1, 'B', 'DN 30', 4, 0.5, 6, 0, 'q.png')")));
    ASSERT_TRUE(write.exec(QStringLiteral("INSERT INTO KennlinienFest VALUES (3, 1, 0, 5, -1, -1, -1, -1, -1, -1, -1)")));
    EXPECT_FALSE(FixedCurvesKept(base));
    EXPECT_EQ(pumpsLoaded(), 2);
    EXPECT_TRUE(FixedCurvesKept(base));

    environment::SetCurrentLanguage(QStringLiteral("ENG"));
    // The file is unchanged here; the other language alone makes the kept curves invalid. The load
    // after it still finds both pumps and keeps them for ENG.
    EXPECT_FALSE(FixedCurvesKept(base));
    EXPECT_EQ(pumpsLoaded(), 2);
    EXPECT_TRUE(FixedCurvesKept(base));

    // Another file is read by itself, and a file without the tables keeps nothing.
    const QSqlDatabase other = Database(QStringLiteral("other.mdb"), FixedCurves());
    // This file was built from the same statements as the first one was, but the kept curves
    // belong to one particular file, so they must not be offered for it.
    EXPECT_FALSE(FixedCurvesKept(other));
    const QSqlDatabase empty = Database(QStringLiteral("none.mdb"), {"CREATE TABLE x (a INTEGER)"});
    TModelTIM root;
    EXPECT_FALSE(LoadPumps(root, empty, QSqlDatabase()));
    // A failed read must not be remembered as an empty result, or later loads would take it for a
    // valid one.
    EXPECT_FALSE(FixedCurvesKept(empty));
}

TEST_F(PumpLoaderTest, UserCurvesAreReplacedWhenLoadedAgain)
{
    const QSqlDatabase user = Database(QStringLiteral("user.vid"), UserCurves());
    TModelTIM root;
    // The second pass must replace the user's pumps, not add to them: the counts stay at 1
    // catalogue, 2 pumps and 2 makers, where adding would double them.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(LoadPumps(root, QSqlDatabase(), user));
        ASSERT_EQ(root.GetCatalogs()->Count(), 1);
        ASSERT_EQ(root.GetBases()->Count(), 2);
        ASSERT_EQ(root.GetManufacturers()->Count(), 2);
    }
    // Pointers are fetched only after both passes, since the second load replaces the user's
    // objects and earlier ones may no longer belong to the root.
    TModelCatalog* catalog = root.GetCatalogs()->GetItem(0);
    EXPECT_EQ(catalog->GetInfoDescription(), QStringLiteral("User"));
    EXPECT_EQ(catalog->GetLongDescription(), QStringLiteral("Unbekannt"));
    auto* first = dynamic_cast<TModelCatalogPumpBasis*>(catalog->GetBases()->GetItem(0));
    auto* second = dynamic_cast<TModelCatalogPumpBasis*>(catalog->GetBases()->GetItem(1));
    ASSERT_TRUE(first && second);
    // The name made of blanks becomes "Unbekannt", and ' Eigenbau ' loses its outer blanks.
    EXPECT_EQ(first->GetManufacturer()->GetLongDescription(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(second->GetManufacturer()->GetLongDescription(), QStringLiteral("Eigenbau"));
    auto* size = dynamic_cast<TModelCatalogPumpDimension*>(second->GetDimensions()->GetItem(0));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->GetEnergyEfficiencyClass()->GetType(), eecG);
    EXPECT_EQ(size->GetInfoDescription(), QStringLiteral("User"));
    // The second pump's row holds 1, 2 and then -1, which makes two stages.
    EXPECT_EQ(size->GetStageCount(), 2);
}

TEST_F(PumpLoaderTest, MissingTablesLoadNothingAndAnswerFalse)
{
    const QSqlDatabase empty = Database(QStringLiteral("empty.mdb"), {"CREATE TABLE x (a INTEGER)"});
    TModelTIM root;
    // The same database without curve tables serves as both sources, so neither can deliver
    // anything. The root must then stay without even an empty catalogue.
    EXPECT_FALSE(LoadPumps(root, empty, empty));
    EXPECT_EQ(root.GetCatalogs()->Count(), 0);
}

TEST_F(PumpLoaderTest, TheShippedBaseDataHoldsThreeCirculatingPumps)
{
    // This test reads the program's own base data instead of a file built here, so a change to the
    // shipped pumps can mean changing the counts below.
    auto base = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/RUZorov.mdb"), true);
    ASSERT_TRUE(base);
    TModelTIM root;
    ASSERT_TRUE(LoadPumps(root, base->Database(), QSqlDatabase()));
    EXPECT_EQ(root.GetBases()->Count(), 3);
    auto* size = dynamic_cast<TModelCatalogPumpDimension*>(root.GetBases()->GetItem(0)->GetDimensions()->GetItem(0));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->GetStageCount(), 3);
    // Every shipped pump comes with a maker the program names: the pump choice's catalogue column
    // and the pump page's maker are never empty.
    ASSERT_GT(root.GetCatalogs()->Count(), 0);
    for (int i = 0; i < root.GetCatalogs()->Count(); ++i)
        EXPECT_FALSE(root.GetCatalogs()->GetItem(i)->GetLongDescription().trimmed().isEmpty()) << i;
    for (int i = 0; i < root.GetManufacturers()->Count(); ++i) {
        // The short description holds the maker's number as text. toInt gives 0 for text that is
        // no number, which lies outside 1 to 3 and so fails the check as well.
        const int number = root.GetManufacturers()->GetItem(i)->GetShortDescription().toInt();
        EXPECT_TRUE(number >= 1 && number <= 3) << "maker " << number << " has no name on the pump page";
    }
}

} // namespace
