// What the table engine writes beside a row: the points of a technical-data record, the links of
// sizes to media entries and articles, and the files of media entries; and the size loaders that
// attach the linked articles and media.

#include "CatalogTables.h"
#include "catalogdb_test_support.h"
#include "dalADOCatalogManager.h"
#include "dalADOCatalogMedia.h"
#include "modCatalogFamilies.h"
#include "modException.h"

#include <QFileInfo>

#include <typeinfo>

using namespace catalog;
using namespace catalogdb;

namespace {

const QString NullGuid = QStringLiteral("{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}");

// SetUp does not open the database, because the tests need different rows and statements. Each
// test has to call Open first; until then Provider is null and no table object can work.
class LinksTest : public catalogdbtest::TCatalogDbFixture {
protected:
    void SetUp() override { TDalADOMediaTable::SetWorkFolder(Dir.filePath(QStringLiteral("work"))); }
    // The work folder is a static setting and outlives the test, while the temporary directory it
    // points into does not, so it is reset after each test.
    void TearDown() override { TDalADOMediaTable::SetWorkFolder(QString()); }

    // Makes a media or article table and answers it with its own type, which the calls for links
    // and files need, while the list keeps it as the common base class.
    template <class TDal>
    TDal& Make()
    {
        auto dal = std::make_unique<TDal>(Provider.get());
        dal->Initialize();
        // The reference is taken before the move, since dal is null afterwards. The object itself
        // stays where it is on the heap.
        TDal& result = *dal;
        Dals.push_back(std::move(dal));
        return result;
    }

    // The counterpart of Make for tables that need nothing beyond their description.
    TDalADOCatalogTable& Dal(const TTableDescription& table)
    {
        Dals.push_back(std::make_unique<TDalADOCatalogTable>(Provider.get(), table));
        Dals.back()->Initialize();
        return *Dals.back();
    }

    /// Reopens the copy after statements that change its schema.
    void Reopen(const QStringList& statements)
    {
        // Replacing Provider destroys the former one, and table objects made earlier still point
        // to it. After this call a test may use only table objects it makes anew.
        testdb::RunStatements(Path, statements);
        Connection = environment::OpenJetDatabase(Path, false);
        Provider = core::TDalADOProvider::CreateWithConnection(Connection->Database());
    }

    TModelTIM Root;
    std::vector<std::unique_ptr<TDalADOCatalogTable>> Dals;
};

// --- Points ---------------------------------------------------------------------------------------

TEST_F(LinksTest, ARecordsPointsAreWrittenAfterItUnderItsSize)
{
    Open();
    TModelCatalogBasis basis(&Root, &Root);
    TModelCatalogPlantDimension size(&basis, &Root);
    // A fixed UUID, so that the expected rows can name it. The records below get the size as their
    // parent, and both the record's row and its points must carry this UUID as DimensionUId.
    size.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000D1}"));
    // One family of technical data: Record builds a record with its points, Read selects the point
    // rows in the order they were written, and Expected holds those rows as text.
    struct TCase {
        const char* Family;
        const TTableDescription& Table;
        std::function<std::unique_ptr<core::TModelCore>()> Record;
        QString Read;
        QList<QStringList> Expected;
    };
    const TCase cases[] = {
        {"heat pump", TCatalogTables::HeatPumpTechData(),
         [&] {
             auto record = std::make_unique<TModelCatalogHeatPumpTechData>(&size, &Root);
             // The two points differ in number, type and capacity, so a mix-up between them shows.
             // The types are stored as 1 and 2. No stamps are set here, yet both stamp columns
             // must lie above day 40000, which falls in July 2009, so the insert has to supply
             // them.
             for (auto [id, type, capacity] : {std::tuple{5, hpdFullLoad, 4.5}, std::tuple{6, hpdLowerLoad, 2.25}}) {
                 auto point = std::make_unique<TModelCatalogHeatPumpCapabilityCurve>();
                 point->SetID(id);
                 point->SetCapabilityType(type);
                 point->ThermalCapacity = capacity;
                 point->ElectricPower = 1.5;
                 point->HeatSourceTemperature = -7;
                 point->InletTemperature = 35;
                 record->GetCapabilityCurves()->Add(std::move(point));
             }
             return record;
         },
         QStringLiteral("SELECT OId, DimensionUId, CapabilityType, ThermalCapacity, ElectricPower, HeatSourceTemperature, "
                        "InletTemperature, StampEdit > 40000, StampCreate > 40000 FROM TcHeatPumpCapabilityCurve ORDER BY rowid"),
         {{"5", "{00000000-0000-0000-0000-0000000000D1}", "1", "4.5", "1.5", "-7", "35", "1", "1"},
          {"6", "{00000000-0000-0000-0000-0000000000D1}", "2", "2.25", "1.5", "-7", "35", "1", "1"}}},
        // a capability type the table does not know is written as 0
        {"combined heat and power", TCatalogTables::BlockTypeThermalPowerStationTechData(),
         [&] {
             auto record = std::make_unique<TModelCatalogBlockTypeThermalPowerStationTechData>(&size, &Root);
             // The types 7, 2 and 1 are stored as 0, 2 and 1. The point with the unknown type
             // keeps its place and its other values; it is not dropped.
             for (auto [id, type] : {std::pair{1, 7}, std::pair{2, 2}, std::pair{3, 1}}) {
                 auto point = std::make_unique<TModelCatalogBlockTypeThermalPowerStationCapabilityCurve>();
                 point->SetID(id);
                 point->SetCapabilityType(std::uint8_t(type));
                 point->SetThermalCapacity(12.5);
                 point->SetElectricPower(5.5);
                 point->SetHeatSourceTemperature(15);
                 point->SetInletTemperature(70);
                 record->GetCapabilityCurves()->Add(std::move(point));
             }
             return record;
         },
         QStringLiteral("SELECT OId, CapabilityType, ThermalCapacity, ElectricPower, HeatSourceTemperature, InletTemperature "
                        "FROM TcBlockTypeThermalPowerStationCapabilityCurve ORDER BY rowid"),
         {{"1", "0", "12.5", "5.5", "15", "70"}, {"2", "2", "12.5", "5.5", "15", "70"}, {"3", "1", "12.5", "5.5", "15", "70"}}},
        {"storage", TCatalogTables::StorageTechData(),
         [&] {
             auto record = std::make_unique<TModelCatalogStorageTechData>(&size, &Root);
             auto point = std::make_unique<TModelCatalogStoragePerformanceIndexCurve>();
             point->SetID(9);
             // The lower load of a storage curve is stored as 2, the same number as the lower load
             // of a heat pump above.
             point->SetPerformanceType(scdLowerLoad);
             point->PerformanceIndex = 2.5;
             point->ContinuousRating = 30;
             point->PressureLost = 120;
             record->GetPerformanceIndexCurves()->Add(std::move(point));
             return record;
         },
         QStringLiteral("SELECT OId, DimensionUId, PerformanceType, PerformanceIndex, ContinuousRating, PressureLost "
                        "FROM TcStoragePerformanceIndexCurve"),
         {{"9", "{00000000-0000-0000-0000-0000000000D1}", "2", "2.5", "30", "120"}}},
    };
    for (const TCase& c : cases) {
        TDalADOCatalogTable& dal = Dal(c.Table);
        auto record = c.Record();
        EXPECT_TRUE(dal.Insert(record.get())) << c.Family;
        // Inserting the record is enough to write the points; the test makes no separate call for
        // them.
        EXPECT_EQ(Rows(c.Read), c.Expected) << c.Family;
        EXPECT_EQ(Rows(QStringLiteral("SELECT DimensionUId FROM %1").arg(QString::fromLatin1(c.Table.Table))),
                  (QList<QStringList>{{"{00000000-0000-0000-0000-0000000000D1}"}}))
            << c.Family;

        // The same record again: the row is refused, its points are still written.
        EXPECT_FALSE(dal.Insert(record.get())) << c.Family;
        // The single report belongs to the refused row, with the code of an insert. Writing the
        // points a second time adds none.
        ASSERT_EQ(dal.GetReports()->Count(), 1) << c.Family;
        EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), 13) << c.Family;
        // Nothing keeps the points from being stored twice: the two heat-pump points become four
        // rows, the three of the power station six, the one of the storage two. A caller must
        // therefore not simply repeat a refused insert.
        EXPECT_EQ(Rows(c.Read).size(), 2 * c.Expected.size()) << c.Family;
    }
}

TEST_F(LinksTest, ARecordWithoutPointsWritesOnlyItsRowAndAFailingPointIsNotTheRecordsFailure)
{
    Open();
    TModelCatalogBasis basis(&Root, &Root);
    TModelCatalogPlantDimension size(&basis, &Root);
    TDalADOCatalogTable& dal = Dal(TCatalogTables::BlockTypeThermalPowerStationTechData());
    TModelCatalogBlockTypeThermalPowerStationTechData record(&size, &Root);
    EXPECT_TRUE(dal.Insert(&record));
    // InsertPoints answers false here because there is nothing to write. The same answer comes for
    // a failure further down, so false alone does not tell the two apart.
    EXPECT_FALSE(dal.InsertPoints(record));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT OId FROM TcBlockTypeThermalPowerStationCapabilityCurve")).isEmpty());

    // The record table is emptied as well, because the same record is inserted again and would
    // otherwise be refused for its existing row, which would hide what the test looks at.
    Reopen({QStringLiteral("DROP TABLE TcBlockTypeThermalPowerStationCapabilityCurve"),
            QStringLiteral("DELETE FROM TcBlockTypeThermalPowerStationTechData")});
    TDalADOCatalogTable& again = Dal(TCatalogTables::BlockTypeThermalPowerStationTechData());
    record.GetCapabilityCurves()->Add(std::make_unique<TModelCatalogBlockTypeThermalPowerStationCapabilityCurve>());
    // The record's row is written, so Insert succeeds although its point has no table to go to.
    EXPECT_TRUE(again.Insert(&record));
    EXPECT_FALSE(again.InsertPoints(record));
    // A lost point leaves no trace in the answer of Insert or in the reports. Whoever must know
    // has to look at the result of InsertPoints or at the table.
    EXPECT_EQ(again.GetReports()->Count(), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TcBlockTypeThermalPowerStationTechData")), (QList<QStringList>{{"1"}}));
}

// --- Links ----------------------------------------------------------------------------------------

TEST_F(LinksTest, LinksOfASizeAreWrittenReadAndRemoved)
{
    Open();
    TModelCatalogBasis basis(&Root, &Root);
    TModelCatalogDimension size(&basis, &Root);
    size.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000D2}"));
    // As day numbers the two dates are 39873 and 40180, 307 days apart. These are the values
    // expected in the stamp columns below.
    const QDateTime created = QDateTime(QDate(2009, 3, 1), QTime(0, 0));
    const QDateTime edited = QDateTime(QDate(2010, 1, 2), QTime(0, 0));

    TDalADOCatalogMedia& mediaDal = Make<TDalADOCatalogMedia>();
    TDalADOCatalogArticle& articleDal = Make<TDalADOCatalogArticle>();
    // Media entries and articles have separate classes with the same four link operations. The
    // functions wrap the typed calls, so that one run of steps covers both tables and only the
    // names and the insert code differ.
    struct TCase {
        const char* Table;
        const char* Column;
        std::function<core::TModelCore*()> Add; // a target in the root
        std::function<bool(core::TModelCore*)> Insert, Load, Save, Delete;
        std::function<int()> Count; // of the size's list
        std::function<void()> Clear;
        TDalADOCatalogTable& Dal;
        int InsertCode;
    };
    // The functions refer to Root, size and the two tables of this test. Add puts a new target
    // into the list of the root, which owns it, and answers a plain pointer to it.
    TCase cases[] = {
        {"TcMediaReference", "MediaUId",
         [&] { return Root.GetMedia()->GetItem(Root.GetMedia()->Add(std::make_unique<TModelCatalogMedia>(&Root, &Root))); },
         [&](core::TModelCore* t) { return mediaDal.InsertReference(static_cast<TModelCatalogMedia*>(t), &size); },
         [&](core::TModelCore* t) { return mediaDal.LoadReference(static_cast<TModelCatalogMedia*>(t), &size); },
         [&](core::TModelCore* t) { return mediaDal.SaveReference(static_cast<TModelCatalogMedia*>(t), &size); },
         [&](core::TModelCore* t) { return mediaDal.DeleteReference(static_cast<TModelCatalogMedia*>(t), &size); },
         [&] { return size.GetMedia()->Count(); }, [&] { size.GetMedia()->Clear(); }, mediaDal, 13},
        // a failing article link insert reports as a save
        {"TcArticleReference", "ArticleUId",
         [&] { return Root.GetArticles()->GetItem(Root.GetArticles()->Add(std::make_unique<TModelCatalogArticle>(&Root, &Root))); },
         [&](core::TModelCore* t) { return articleDal.InsertReference(static_cast<TModelCatalogArticle*>(t), &size); },
         [&](core::TModelCore* t) { return articleDal.LoadReference(static_cast<TModelCatalogArticle*>(t), &size); },
         [&](core::TModelCore* t) { return articleDal.SaveReference(static_cast<TModelCatalogArticle*>(t), &size); },
         [&](core::TModelCore* t) { return articleDal.DeleteReference(static_cast<TModelCatalogArticle*>(t), &size); },
         [&] { return size.GetArticles()->Count(); }, [&] { size.GetArticles()->Clear(); }, articleDal, 14},
    };
    for (TCase& c : cases) {
        const QString table = QString::fromLatin1(c.Table);
        const QString read = QStringLiteral("SELECT UId, %1, StampCreate, StampEdit FROM %2 ORDER BY rowid")
                                 .arg(QString::fromLatin1(c.Column), table);
        // The first target gets two links and the second one, so the steps below can show that
        // saving and deleting reach both links of a target and leave those of another alone.
        core::TModelCore* first = c.Add();
        core::TModelCore* second = c.Add();
        first->SetStampCreate(created);
        first->SetStampEdit(created);
        ASSERT_TRUE(c.Insert(first)) << c.Table;
        ASSERT_TRUE(c.Insert(first)) << c.Table;
        ASSERT_TRUE(c.Insert(second)) << c.Table;
        // A link written by hand to a UUID that no object in the root has. It must not count when
        // loading and must still be there after the delete.
        testdb::RunStatements(Path, {QStringLiteral("INSERT INTO %1 (UId, %2) VALUES ('%3', '{00000000-0000-0000-0000-0000000000E9}')")
                                         .arg(table, QString::fromLatin1(c.Column), size.GetUUID().ToString())});
        // the target's stamps go into the link (day numbers: 2009-03-01 is day 39873)
        EXPECT_EQ(Rows(read).first(), (QStringList{size.GetUUID().ToString(), first->GetUUID().ToString(), "39873", "39873"}))
            << c.Table;

        // a target linked twice stands twice; a link to a target the root lacks is skipped
        EXPECT_TRUE(c.Load(first)) << c.Table;
        // The table holds four links of this size: two to the first target, one to the second, and
        // one without a target in the root. Load is called with the first target, yet it reads all
        // links of the size, so the list holds three.
        EXPECT_EQ(c.Count(), 3) << c.Table;

        // Only the edit stamp of the target changes. Saving must carry it into both links of this
        // target, hence the same day number twice.
        first->SetStampEdit(edited);
        ASSERT_TRUE(c.Save(first)) << c.Table;
        EXPECT_EQ(Rows(QStringLiteral("SELECT StampEdit FROM %1 WHERE %2 = '%3'")
                           .arg(table, QString::fromLatin1(c.Column), first->GetUUID().ToString())),
                  (QList<QStringList>{{"40180"}, {"40180"}}))
            << c.Table;

        // One call removes both links to the target. The link to the second target and the one to
        // the unknown UUID remain, so neither the size alone nor the table as a whole decides what
        // goes.
        ASSERT_TRUE(c.Delete(first)) << c.Table;
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(QString::fromLatin1(c.Column), table)),
                  (QList<QStringList>{{second->GetUUID().ToString()}, {"{00000000-0000-0000-0000-0000000000E9}"}}))
            << c.Table;
        c.Clear();
    }

    // A size outside a catalogue root cannot find the targets; a missing object is refused with
    // the operation's exception, another target class with the cast exception.
    TModelCatalogDimension stray(&basis, nullptr);
    // The size was made with a null root, and the search for targets starts at the root, so it
    // ends in a bad_cast before anything is attached.
    EXPECT_THROW(mediaDal.LoadReference(Root.GetMedia()->GetItem(0), &stray), std::bad_cast);
    EXPECT_THROW(articleDal.InsertReference(Root.GetArticles()->GetItem(0), nullptr), core::EDalCoreInsertException);
    EXPECT_THROW(articleDal.DeleteReference(nullptr, &size), core::EDalCoreDeleteException);
    EXPECT_THROW(mediaDal.LoadReference(nullptr, &size), core::EDalCoreLoadException);
    // SaveLink takes the common base class, so an article passed to the media table compiles and
    // has to be refused at run time.
    EXPECT_THROW(mediaDal.SaveLink(Root.GetArticles()->GetItem(0), &size), core::EDalCoreCastException);

    // A failing statement becomes a report with the operation's code.
    Reopen({QStringLiteral("DROP TABLE TcMediaReference"), QStringLiteral("DROP TABLE TcArticleReference")});
    // Of the functions in the cases only Add is used from here on, since the others call tables
    // made before Reopen.
    for (TCase& c : cases) {
        // The name is compared as a string_view because comparing two char pointers would compare
        // addresses. Both branches are cast to the base class, since the two results would
        // otherwise have no common type.
        TDalADOCatalogTable& dal = c.Table == std::string_view("TcMediaReference")
            ? static_cast<TDalADOCatalogTable&>(Make<TDalADOCatalogMedia>())
            : static_cast<TDalADOCatalogTable&>(Make<TDalADOCatalogArticle>());
        core::TModelCore* target = c.Add();
        // The link operations are called directly here. LoadLinks also takes a lookup from UUID to
        // target and a step that attaches what was found; both are idle, as only the failing
        // statement matters.
        const std::pair<std::function<bool()>, int> operations[] = {
            {[&] { return dal.LoadLinks(target, &size, [](const core::TGuid&) { return nullptr; }, [](core::TModelCore&) {}); }, 15},
            {[&] { return dal.DeleteLink(target, &size); }, 12},
            {[&] { return dal.SaveLink(target, &size); }, 14},
            {[&] { return dal.InsertLink(target, &size); }, c.InsertCode},
        };
        for (const auto& [run, code] : operations) {
            // Each operation is judged by its own report, so those of the one before must go
            // first.
            dal.ClearReports();
            EXPECT_FALSE(run()) << c.Table;
            ASSERT_EQ(dal.GetReports()->Count(), 1) << c.Table;
            EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), code) << c.Table;
        }
    }
}

TEST_F(LinksTest, DeletingAMediaEntryRemovesEveryLinkToItOrNothing)
{
    Open();
    // Two sizes link to the entry A1, and the second size also links to A2. A delete that went by
    // size instead of by entry would remove the wrong links.
    testdb::RunStatements(Path, {
        QStringLiteral("INSERT INTO TcMedia (UId, OId) VALUES ('{00000000-0000-0000-0000-0000000000A1}', 1), "
                       "('{00000000-0000-0000-0000-0000000000A2}', 2)"),
        QStringLiteral("INSERT INTO TcMediaReference (UId, MediaUId) VALUES "
                       "('{00000000-0000-0000-0000-0000000000D1}', '{00000000-0000-0000-0000-0000000000A1}'), "
                       "('{00000000-0000-0000-0000-0000000000D2}', '{00000000-0000-0000-0000-0000000000A1}'), "
                       "('{00000000-0000-0000-0000-0000000000D2}', '{00000000-0000-0000-0000-0000000000A2}')"),
    });
    TDalADOCatalogMedia& dal = Make<TDalADOCatalogMedia>();
    TModelCatalogMedia kept(&Root, &Root);
    kept.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000A2}"));
    TModelCatalogMedia gone(&Root, &Root);
    gone.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000A1}"));

    // A link that cannot be removed keeps the entry as well.
    testdb::RunStatements(Path, {QStringLiteral("CREATE TRIGGER KeepLinks BEFORE DELETE ON TcMediaReference "
                                                "BEGIN SELECT RAISE(ABORT, 'kept'); END")});
    EXPECT_FALSE(dal.Delete(&gone));
    // One report with the code of a delete stands for the whole operation, although it was the
    // removal of the links that failed.
    ASSERT_EQ(dal.GetReports()->Count(), 1);
    EXPECT_EQ(dal.GetReports()->GetItem(0)->GetCode(), 12);
    // The entry must still be there: if it went while its links stayed, sizes would refer to an
    // entry that no longer exists.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OId FROM TcMedia ORDER BY OId")), (QList<QStringList>{{"1"}, {"2"}}));

    testdb::RunStatements(Path, {QStringLiteral("DROP TRIGGER KeepLinks")});
    EXPECT_TRUE(dal.Delete(&gone));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OId FROM TcMedia")), (QList<QStringList>{{"2"}}));
    // The second size keeps its link to the other entry, although it also had one to the deleted
    // entry.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UId, MediaUId FROM TcMediaReference")),
              (QList<QStringList>{{"{00000000-0000-0000-0000-0000000000D2}", kept.GetUUID().ToString()}}));
    // an entry without row: nothing to remove, no failure
    EXPECT_TRUE(dal.Delete(&gone));
}

TEST_F(LinksTest, ADeletedSizeTakesItsArticleLinksAndLeavesTheArticles)
{
    // A link of another size, put in before the provider connects. Deleting the size made below
    // must not touch it.
    Open({QStringLiteral("INSERT INTO TcArticleReference (UId, ArticleUId) VALUES "
                         "('{00000000-0000-0000-0000-0000000000D9}', '{00000000-0000-0000-0000-0000000000C1}')")});
    TDalADOCatalogArticle& articleDal = Make<TDalADOCatalogArticle>();
    TDalADOCatalogTable& sizeDal = Dal(TCatalogTables::Dimension());
    TModelCatalogBasis basis(&Root, &Root);
    TModelCatalogDimension size(&basis, &Root);
    sizeDal.Insert(&size);
    // The two articles differ only in whether they have a table object. The delete of a size
    // removes the link of each article through that article's own object, so only the first one
    // can be reached.
    auto* withDal = Root.GetArticles()->GetItem(Root.GetArticles()->Add(std::make_unique<TModelCatalogArticle>(&Root, &Root)));
    withDal->SetDAL(&articleDal);
    auto* withoutDal = Root.GetArticles()->GetItem(Root.GetArticles()->Add(std::make_unique<TModelCatalogArticle>(&Root, &Root)));
    for (TModelCatalogArticle* article : {withDal, withoutDal}) {
        ASSERT_TRUE(articleDal.InsertReference(article, &size));
        // The size's list takes a plain pointer to an article that the root already owns, whereas
        // the root's list above was given a unique_ptr.
        size.GetArticles()->Add(article);
    }
    ASSERT_TRUE(sizeDal.Delete(&size));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT UId FROM TcDimension")).isEmpty());
    // an article without data-access object keeps its link
    EXPECT_EQ(Rows(QStringLiteral("SELECT ArticleUId FROM TcArticleReference ORDER BY rowid")),
              (QList<QStringList>{{"{00000000-0000-0000-0000-0000000000C1}"}, {withoutDal->GetUUID().ToString()}}));
    // Deleting the size removes the link and not what it points to, so the root still has both
    // articles.
    EXPECT_EQ(Root.GetArticles()->Count(), 2);
}

TEST_F(LinksTest, SizesNumberedByTheLargerOfTableAndCounterTakeTheNumber)
{
    Open();
    TModelCatalogBasis basis(&Root, &Root);
    TModelCatalogDimension size(&basis, &Root);
    TModelCatalogMediumBasis medium(&Root, &Root);
    TModelCatalogMediumDimension mediumSize(&medium, &Root);
    struct TCase {
        const TTableDescription& Table;
        core::TModelCore& Size;
    };
    // Both kinds of size are stored in TcDimension, so the same statements serve both cases.
    for (const TCase& c : {TCase{TCatalogTables::Dimension(), size}, TCase{TCatalogTables::MediumDimension(), mediumSize}}) {
        // Without this the row with the number 57 from the first case would still be there and the
        // second would not start from an empty table.
        testdb::RunStatements(Path, {QStringLiteral("DELETE FROM TcDimension")});
        // empty table (1) against the counter after its first step (2)
        TDalADOCatalogTable& dal = Dal(c.Table);
        EXPECT_EQ(dal.NewID(&c.Size), 2);
        // The number is stored in the size as well as answered, so the caller need not set it.
        EXPECT_EQ(c.Size.GetID(), 2);
        testdb::RunStatements(Path, {QStringLiteral("INSERT INTO TcDimension (UId, OId) VALUES ('{00000000-0000-0000-0000-0000000000D5}', 57)")});
        // Now the table decides: its highest number 57 gives 58, well above the counter.
        EXPECT_EQ(dal.NewID(&c.Size), 58);
        // NewID reserves nothing in the table. As long as no row with 58 is written, asking again
        // gives 58 and not 59.
        EXPECT_EQ(dal.NewID(&c.Size), 58);
        EXPECT_EQ(c.Size.GetID(), 58);
    }
}

TEST_F(LinksTest, AMediaEntryIsWrittenOnlyWithItsParent)
{
    Open();
    TDalADOCatalogMedia& dal = Make<TDalADOCatalogMedia>();
    // Made without parent and root. The three operations that write or number an entry refuse it
    // with the parent exception.
    TModelCatalogMedia orphan;
    EXPECT_THROW(dal.Save(&orphan), core::EModelParentException);
    EXPECT_THROW(dal.Insert(&orphan), core::EModelParentException);
    EXPECT_THROW(dal.NewID(&orphan), core::EModelParentException);
    // Loading and deleting do not ask for a parent. There is no row for this entry, and neither
    // treats that as a failure.
    EXPECT_TRUE(dal.Load(&orphan));
    EXPECT_TRUE(dal.Delete(&orphan));
    EXPECT_THROW(dal.LoadMediaFile(nullptr, QStringLiteral("x")), core::EDalCoreSaveException);
    EXPECT_THROW(dal.SaveMediaFile(nullptr, QStringLiteral("x")), core::EDalCoreLoadException);
    // The same kind of entry with a parent is accepted, and it is the only row in the table, so
    // the refused calls above wrote nothing.
    TModelCatalogMedia entry(&Root, &Root);
    EXPECT_TRUE(dal.Insert(&entry));
    EXPECT_EQ(Rows(QStringLiteral("SELECT UId FROM TcMedia")), (QList<QStringList>{{entry.GetUUID().ToString()}}));
}

// --- Files of media entries -----------------------------------------------------------------------

TEST_F(LinksTest, AMediaEntrysFileMovesBetweenItsRowAndTheWorkFolderOnly)
{
    Open();
    testdb::RunStatements(Path, {QStringLiteral("INSERT INTO TcMedia (UId, OId) VALUES ('{00000000-0000-0000-0000-0000000000A1}', 1)")});
    TDalADOCatalogMedia& dal = Make<TDalADOCatalogMedia>();
    TModelCatalogMedia entry(&Root, &Root);
    entry.SetUUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000A1}"));
    // This entry exists only as an object, so there is no row that could take a file or give one
    // back.
    TModelCatalogMedia withoutRow(&Root, &Root);

    // The bytes hold a zero and a value above 127, so any handling as text would cut or change
    // them. The space after the last escape is needed to end it, because a hex digit there would
    // be read as part of it.
    const char raw[] = "PNG\0\x01\xff picture";
    // The length is given explicitly: 14 bytes without the closing zero. Left to find the end
    // itself, QByteArray would stop after the first three.
    const QByteArray bytes(raw, sizeof raw - 1);
    const QString source = Dir.filePath(QStringLiteral("bild.png"));
    {
        // The file object lives in a block of its own, so that it is closed and its bytes are on
        // disk before SaveMediaFile reads them.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing source file and an entry without row are both answered with false and without an
    // exception. The count after them shows that no row got any content.
    EXPECT_FALSE(dal.SaveMediaFile(&entry, Dir.filePath(QStringLiteral("fehlt.png"))));
    EXPECT_FALSE(dal.SaveMediaFile(&withoutRow, source));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TcMedia WHERE Media IS NOT NULL")), (QList<QStringList>{{"0"}}));
    ASSERT_TRUE(dal.SaveMediaFile(&entry, source));

    // Only a plain name in the work folder is written.
    for (const char* name : {"", ".", "..", "../bild.png", "unter/bild.png", "..\\bild.png"})
        EXPECT_FALSE(dal.LoadMediaFile(&entry, QString::fromLatin1(name))) << name;
    // The name is acceptable here; the call fails because the entry has no row to read from.
    EXPECT_FALSE(dal.LoadMediaFile(&withoutRow, QStringLiteral("leer.png")));

    const QString target = TDalADOMediaTable::WorkFile(QStringLiteral("bild.png"));
    {
        // The older file has 41 bytes and the picture 14. Writing over it without cutting it first
        // would leave 27 old bytes at the end, which the comparison of the whole content below
        // would show.
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older and longer file of the same name");
    }
    ASSERT_TRUE(dal.LoadMediaFile(&entry, QStringLiteral("bild.png")));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    // The file lies directly in the work folder and not in a folder below or beside it.
    EXPECT_EQ(QFileInfo(target).absolutePath(), QFileInfo(Dir.filePath(QStringLiteral("work"))).absoluteFilePath());

    TModelCatalogColour notMedia(&Root, &Root);
    // An object of another class is refused with the cast exception even when the file name is a
    // plain one.
    EXPECT_THROW(dal.LoadMediaFile(&notMedia, QStringLiteral("x.png")), core::EDalCoreCastException);
}

// --- Loading --------------------------------------------------------------------------------------

TEST_F(LinksTest, LoadedSizesCarryTheirLinkedArticlesAndMediaOnce)
{
    // The statements are run on top of the shipped rows. They add an oil with one size linked to a
    // shipped article, a medium of another group, and a link from a shipped size to an article
    // that does not exist.
    Open({QStringLiteral(
              "INSERT INTO TcBasis (UId, OId, ElementType, CategoryType, GroupType) VALUES "
              "('{00000000-0000-0000-0000-0000000000B3}', 90, 3, 0, 1)"),
          // a medium of another group is not a fuel: neither it nor its size is read
          QStringLiteral("INSERT INTO TcBasis (UId, OId, ElementType, CategoryType, GroupType) VALUES "
                         "('{00000000-0000-0000-0000-0000000000B4}', 91, 3, 0, 2)"),
          QStringLiteral("INSERT INTO TcDimension (UId, BasisUId, OId, SortNum, ShortDesc) VALUES "
                         "('{00000000-0000-0000-0000-0000000000D3}', '{00000000-0000-0000-0000-0000000000B3}', 90, 1, 'Heizöl'), "
                         "('{00000000-0000-0000-0000-0000000000D4}', '{00000000-0000-0000-0000-0000000000B4}', 91, 1, 'Sand')"),
          QStringLiteral("INSERT INTO TcArticleReference (UId, ArticleUId) VALUES "
                         "('{00000000-0000-0000-0000-0000000000D3}', '{4F1A8C52-9D3B-4E6F-A027-1C5B8D3F6A44}'), "
                         "('{A50CC1D9-F9A1-586B-874F-E79ADA640B7D}', '{00000000-0000-0000-0000-0000000000E9}')")},
         true);
    // The loaded objects keep their data-access objects: the managers stay.
    std::vector<std::unique_ptr<TDalADOCatalogManager>> managers;
    // Every run uses a new manager on the same root. The provider has to be set before Initialize,
    // and both before Load.
    auto load = [&] {
        managers.push_back(std::make_unique<TDalADOCatalogManager>(&Root));
        managers.back()->SetProvider(Provider.get());
        managers.back()->Initialize();
        return managers.back()->Load();
    };
    // Looks through the sizes of every component type in the root and answers null when none has
    // the UUID, which is also how the test shows that a size was not read.
    auto size = [&](const char16_t* guid) -> TModelCatalogDimension* {
        for (int i = 0; i < Root.GetBases()->Count(); ++i)
            if (auto* found = Root.GetBases()->GetItem(i)->GetDimensions()->FindByGUID(core::TGuid::FromString(guid)))
                return found;
        return nullptr;
    };
    // Collects the article numbers in list order. An article attached twice would appear twice and
    // fail the comparison.
    auto articles = [](TModelCatalogDimension* s) {
        QStringList numbers;
        for (int i = 0; i < s->GetArticles()->Count(); ++i)
            numbers << s->GetArticles()->GetItem(i)->GetArticleNumber();
        return numbers;
    };
    // The second run meets a root that is already filled. The expected lists are the same in both
    // runs, so loading again must not attach an article or a media entry a second time.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(load()) << run;
        TModelCatalogDimension* small = size(u"{A50CC1D9-F9A1-586B-874F-E79ADA640B7D}");
        TModelCatalogDimension* large = size(u"{13B33BD8-E245-5317-A62E-80679294D694}");
        TModelCatalogDimension* oil = size(u"{00000000-0000-0000-0000-0000000000D3}");
        // A missing size ends the test here, as the checks below use all three pointers.
        ASSERT_TRUE(small && large && oil) << run;
        EXPECT_EQ(size(u"{00000000-0000-0000-0000-0000000000D4}"), nullptr) << run;
        EXPECT_EQ(Root.GetBases()->FindByGUID(core::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000B4}")), nullptr) << run;
        // the link to an article the catalogue lacks is skipped
        EXPECT_EQ(articles(small), QStringList{QStringLiteral("TV-LW06")}) << run;
        // This size has no linked article but does have a media entry of its own, so the two kinds
        // of link are read independently of each other.
        EXPECT_TRUE(articles(large).isEmpty()) << run;
        EXPECT_EQ(articles(oil), QStringList{QStringLiteral("TV-LW09")}) << run;
        ASSERT_EQ(small->GetMedia()->Count(), 1) << run;
        EXPECT_EQ(small->GetMedia()->GetItem(0)->GetMediaName(), QStringLiteral("AeroTherm_LW")) << run;
        ASSERT_EQ(large->GetMedia()->Count(), 1) << run;
        EXPECT_EQ(large->GetMedia()->GetItem(0)->GetMediaName(), QStringLiteral("SoleMax_SW")) << run;
    }
    // The data sheet of a loaded size comes out of the catalogue.
    const std::optional<QByteArray> sheet =
        TCatalogMediaHelperClass::GetMediaStream(size(u"{1445A710-E274-5AD3-9672-00450208470F}"), cmtCatalogPage, domain::metPlain);
    // The stream is optional, and the next line reads through it, so an absent one has to stop the
    // test first.
    ASSERT_TRUE(sheet.has_value());
    EXPECT_TRUE(sheet->startsWith("Tervona AeroTherm LW")) << sheet->constData();
}

TEST_F(LinksTest, AFailingLinkTableFailsTheLoadAndKeepsTheOtherLinks)
{
    // The table is dropped before the provider connects, so no Reopen is needed. The shipped rows
    // are kept, because the test needs sizes with links.
    Open({QStringLiteral("DROP TABLE TcArticleReference")}, true);
    TDalADOCatalogManager manager(&Root);
    manager.SetProvider(Provider.get());
    manager.Initialize();
    // The answer false does not mean an empty root: what could be read stays in it, as the checks
    // below show.
    EXPECT_FALSE(manager.Load());
    TModelCatalogBasis* series = Root.GetBases()->FindByGUID(core::TGuid::FromString(u"{D6314E26-5D9B-5604-A461-E057E253E39B}"));
    // Both this check and the count of sizes stop the test on failure, since the lines after them
    // use the series and its first size.
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetDimensions()->Count(), 3);
    // The media link of the first size is there although the article links could not be read, so
    // one failing link table does not keep the other from being loaded.
    EXPECT_EQ(series->GetDimensions()->GetItem(0)->GetMedia()->Count(), 1);
    EXPECT_EQ(series->GetDimensions()->GetItem(0)->GetArticles()->Count(), 0);
}

} // namespace
