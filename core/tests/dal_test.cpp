/*
 * Exercises the data-access layer with no database behind it: lists of data-access objects,
 * single-object operations, walks over model lists, and the provider's value conversions. Model
 * items are built with a pointer to a recording object, a list object walks them, and the test
 * compares the return value, the names recorded and the reports left behind. Two error styles are
 * pinned down: missing arguments raise typed exceptions, whereas failures of single items during a
 * walk turn into a false result plus a report. Most cases sit in tables whose row name is printed
 * with a failed check.
 */
#include "dalCore.h"
#include "dalObject.h"
#include "dalObjectList.h"
#include "modList.h"

#include "dal_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace core;

namespace {

// A data-access object that records which objects it saved and fails for objects named "bad".
class TRecordingDAL : public TDalObject
{
public:
    using TDalObject::TDalObject;
    bool Save(TModelCore* model) override
    {
        // The base call comes first because it raises EDalCoreSaveException for a null model,
        // before the model is dereferenced below.
        TDalObject::Save(model);
        if (model->GetShortDescription() == "bad")
            throw EDalCoreSaveException(QStringLiteral("Speichern fehlgeschlagen"));
        // Reached only when nothing was thrown, so a "bad" object never shows up in Saved.
        Saved.push_back(model->GetShortDescription());
        return true;
    }
    bool Load(TModelCore* model) override
    {
        TDalObject::Load(model);
        if (model->GetShortDescription() == "bad")
            throw EDalCoreLoadException(QStringLiteral("Laden fehlgeschlagen"));
        // Loads go into the same vector as saves, so one expected column in the walk test serves
        // both directions.
        Saved.push_back(model->GetShortDescription());
        return true;
    }
    std::vector<QString> Saved;
};

// The item keeps a plain pointer to the data-access object, which the tests hold on the stack.
// Passing nullptr gives an item that the walks skip.
std::unique_ptr<TModelCore> Item(const QString& name, TDalObject* dal)
{
    auto item = std::make_unique<TModelCore>();
    item->SetShortDescription(name);
    item->SetDAL(dal);
    return item;
}

} // namespace

// Outside the anonymous namespace: messages name these classes.
class TOtherModel : public TModelCore
{
};

// Serves TModelCore objects of its own class only.
class TTypedDAL : public TDalObject
{
public:
    using TDalObject::TDalObject;
    // The base class deals with a null model first; CastModel then raises EDalCoreCastException
    // when the object is not a TOtherModel.
    bool Save(TModelCore* model) override
    {
        TDalObject::Save(model);
        CastModel<TOtherModel>(model);
        return true;
    }
};


TEST(DalCoreListTest, FindByGuidTakesFirstAndRaisesWhenMissing)
{
    TDalCoreList list;
    const TGuid guid = TGuid::NewGuid();
    try {
        list.FindByGUID(guid);
        FAIL() << "no exception";
    } catch (const EDalCoreDalNotFoundException& e) {
        EXPECT_EQ(ExceptionMessage(e), "TDalCoreList.DAL not found (DAL = " + guid.ToString() + ")");
        EXPECT_EQ(e.GetCode(), 0);
    }

    auto first = std::make_unique<TDalObject>(TheProvider());
    auto second = std::make_unique<TDalObject>(TheProvider());
    first->SetUUID(guid);
    second->SetUUID(guid);
    // Taken before the move, since std::move into Add leaves the unique_ptr empty. It lets the
    // test tell the first entry from the second, which carries the same GUID.
    TDalCore* expected = first.get();
    list.Add(std::move(first));
    list.Add(std::move(second));
    EXPECT_EQ(list.FindByGUID(guid), expected);
    EXPECT_EQ(list.Find<TDalObject>(guid), expected);
    // The GUID is in the list, but its entry is of another class, so this is a cast error and not
    // a "not found" error.
    EXPECT_THROW(list.Find<TDalObjectList>(guid), EDalCoreCastException);
}

TEST(DalCoreListTest, InitializeAllGoesOnAfterAFailure)
{
    TDalCoreList list;
    list.Add(std::make_unique<TDalObject>(TheProvider()));
    // Without a provider, Initialize raises. InitializeAll must swallow that, carry on with the
    // next entry and answer false.
    list.Add(std::make_unique<TDalObject>(nullptr));
    list.Add(std::make_unique<TDalObject>(TheProvider()));
    EXPECT_FALSE(list.InitializeAll());
    // The entry behind the failing one was still initialized: its counter stands at 1, the first
    // number handed out after Initialize.
    EXPECT_EQ(static_cast<TDalObject*>(list.Items(2))->GetNextID(), 1);

    TDalCoreList empty;
    // An empty list counts as success here, unlike SaveList, which answers false for an empty
    // model list.
    EXPECT_TRUE(empty.InitializeAll());

    TDalCoreIterator* it = list.GetIterator();
    ASSERT_TRUE(it->Next());
    ASSERT_TRUE(it->Next());
    // The list hands out one iterator and rewinds it on each request, so nested walks over the
    // same list would disturb one another.
    EXPECT_EQ(list.GetIterator(), it);
    EXPECT_EQ(it->Current(), nullptr); // reset by the call
}

TEST(DalObjectTest, MissingArgumentsRaiseTheOperationsClass)
{
    TDalObject dal(TheProvider());
    TModelCore model;
    TModelReference* noReference = nullptr;
    const QString modelNil = "Model = nil";
    const QString eitherNil = "Model or ModelReference = nil";
    struct TCase
    {
        const char* Name;
        std::function<void()> Call;
        // type_info cannot be copied, so the row holds a reference; the objects behind typeid live
        // until the program ends.
        const std::type_info& Expected;
        QString Message;
    };
    // The reference operations need both arguments: passing a valid model with a null reference is
    // already enough to raise, and the message does not say which one was missing.
    const TCase cases[] = {
        {"Load", [&] { dal.Load(nullptr); }, typeid(EDalCoreLoadException), modelNil},
        {"Delete", [&] { dal.Delete(nullptr); }, typeid(EDalCoreDeleteException), modelNil},
        {"Save", [&] { dal.Save(nullptr); }, typeid(EDalCoreSaveException), modelNil},
        {"Insert", [&] { dal.Insert(nullptr); }, typeid(EDalCoreInsertException), modelNil},
        {"InsertVariant", [&] { dal.InsertVariant(nullptr); }, typeid(EDalCoreInsertException), modelNil},
        {"NewID", [&] { dal.NewID(nullptr); }, typeid(EDalCoreNewIDException), modelNil},
        {"Check", [&] { dal.Check(nullptr); }, typeid(EDalCoreCheckException), modelNil},
        {"Repair", [&] { dal.Repair(nullptr); }, typeid(EDalCoreRepairException), modelNil},
        {"LoadReference", [&] { dal.LoadReference(&model, noReference); }, typeid(EDalCoreLoadException), eitherNil},
        {"DeleteReference", [&] { dal.DeleteReference(nullptr, noReference); }, typeid(EDalCoreDeleteException), eitherNil},
        {"SaveReference", [&] { dal.SaveReference(&model, noReference); }, typeid(EDalCoreSaveException), eitherNil},
        {"InsertReference", [&] { dal.InsertReference(&model, noReference); }, typeid(EDalCoreInsertException), eitherNil},
        {"InsertReferenceVariant", [&] { dal.InsertReferenceVariant(&model, noReference); },
         typeid(EDalCoreInsertException), eitherNil},
        {"Initialize", [] { TDalObject(nullptr).Initialize(); }, typeid(EDalCoreInitializeException), "DalProvider = nil"},
    };
    for (const TCase& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.Name << ": no exception";
        } catch (const EDalCoreException& e) {
            // typeid on the caught base reference yields the thrown object's real class, so the
            // match is exact and a class derived from the expected one would fail too.
            EXPECT_EQ(typeid(e), c.Expected) << c.Name;
            EXPECT_EQ(ExceptionMessage(e), c.Message) << c.Name;
        }
    }
    // The same object still works after all the failed calls.
    EXPECT_TRUE(dal.Save(&model));
}

TEST(DalObjectTest, NewIdCountsFromInitialize)
{
    TDalObject dal(TheProvider());
    TModelCore model;
    // Numbering starts only with Initialize; until then the answer is 0.
    EXPECT_EQ(dal.NewID(&model), 0); // before Initialize
    dal.Initialize();
    EXPECT_EQ(dal.NewID(&model), 1);
    EXPECT_EQ(dal.NewID(&model), 2);
    EXPECT_EQ(dal.NewID(&model), 3);
    EXPECT_EQ(dal.GetLastID(), 3);
    // Reading the next number does not use it up: the model's NewID below still receives 4.
    EXPECT_EQ(dal.GetNextID(), 4);
    // Through the model object.
    model.SetDAL(&dal);
    EXPECT_EQ(model.NewID(), 4);
}

TEST(DalObjectTest, ForeignModelClassRaisesCastException)
{
    TTypedDAL dal(TheProvider());
    TModelCore model;
    try {
        dal.Save(&model);
        FAIL() << "no exception";
    } catch (const EDalCoreCastException& e) {
        // The text names the data-access class, the class passed in and the class expected, so
        // renaming one of these test classes changes the expected message.
        EXPECT_EQ(ExceptionMessage(e), "Falsches Parameterobjekt in \"TTypedDAL\". Klasse \"TModelCore\" wurde "
                                       "übergeben. Klasse \"TOtherModel\" erwartet!");
    }
    TOtherModel other;
    EXPECT_TRUE(dal.Save(&other));
}

// A walk goes through the items in order, skips those without a data-access object and ends at the
// first exception. For a, b, bad, d it saves a and b, files one report for bad, returns false and
// never reaches d. An empty list gives false without a report, while a list holding nothing but
// skipped items gives true.
TEST(DalObjectListTest, WalksRecordTheFirstFailureAndStop)
{
    struct TCase
    {
        const char* Name;
        std::vector<QString> Items; // "-" has no DAL object
        bool Load;
        bool Expected;
        std::vector<QString> Done;
        int ReportCode; // 0: no report
    };
    const TCase cases[] = {
        {"empty list", {}, false, false, {}, 0},
        {"no DAL objects", {"-", "-"}, false, true, {}, 0},
        {"third fails", {"a", "b", "bad", "d"}, false, false, {"a", "b"}, rcDelete},
        {"first fails", {"bad", "b"}, false, false, {}, rcDelete},
        {"load fails", {"a", "bad"}, true, false, {"a"}, rcLoad},
        {"skips and saves", {"-", "a", "-", "b"}, false, true, {"a", "b"}, 0},
    };
    for (const TCase& c : cases) {
        // Declared before the list, so it is destroyed after the items that point to it. Fresh
        // objects for each case keep Saved and the reports from carrying over.
        TRecordingDAL itemDAL(TheProvider());
        TDalObjectList listDAL(TheProvider(), 0);
        TModelCoreList list(true, false);
        for (const QString& name : c.Items)
            list.Add(Item(name, name == "-" ? nullptr : &itemDAL));
        // The exception of a failing item must not escape from this call; it comes back as false
        // and a report.
        const bool result = c.Load ? listDAL.LoadList(&list) : listDAL.SaveList(&list);
        EXPECT_EQ(result, c.Expected) << c.Name;
        EXPECT_EQ(itemDAL.Saved, c.Done) << c.Name;
        if (c.ReportCode == 0) {
            EXPECT_FALSE(listDAL.HasReports()) << c.Name;
        } else {
            // Stops the test on a wrong count, before item 0 is read.
            ASSERT_EQ(listDAL.GetReports()->Count(), 1) << c.Name;
            const TReport* report = listDAL.GetReports()->GetItem(0);
            EXPECT_EQ(report->GetCode(), c.ReportCode) << c.Name;
            EXPECT_EQ(report->GetLevel(), 1) << c.Name;
            // The report carries the text of the item's exception unchanged.
            EXPECT_EQ(report->GetText(), c.Load ? "Laden fehlgeschlagen" : "Speichern fehlgeschlagen") << c.Name;
        }
    }
}

// The list class raises EDalCoreLoadException for each of these calls, deleting and inserting
// included, where TDalObject has a class per operation. Another exception type would escape the
// handler and fail the test.
TEST(DalObjectListTest, NilListsRaiseLoadException)
{
    TDalObjectList listDAL(TheProvider(), 0);
    TModelCore owner;
    TModelCoreList list;
    struct TCase
    {
        const char* Name;
        std::function<void()> Call;
        QString Message;
    };
    const TCase cases[] = {
        {"DeleteList", [&] { listDAL.DeleteList(nullptr); }, "ModelList = nil"},
        {"InsertList", [&] { listDAL.InsertList(nullptr); }, "ModelList = nil"},
        {"SaveReferenceList", [&] { listDAL.SaveReferenceList(nullptr, nullptr); }, "ModelList = nil"},
        {"AssignDAL", [&] { listDAL.AssignDAL(nullptr, nullptr); }, "ModelList = nil"},
        {"SetListDALTag", [&] { listDAL.SetListDALTag(nullptr, 1); }, "ModelList = nil"},
        {"LoadListByOwner", [&] { listDAL.LoadListByOwner(&list, nullptr); }, "ModelList = nil or ModelOwner = nil"},
    };
    for (const TCase& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.Name << ": no exception";
        } catch (const EDalCoreLoadException& e) {
            EXPECT_EQ(ExceptionMessage(e), c.Message) << c.Name;
        }
    }
    // With both arguments present the call succeeds even though the list is empty.
    EXPECT_TRUE(listDAL.LoadListByOwner(&list, &owner));
    EXPECT_THROW(TDalObjectList(nullptr, 0).Initialize(), EDalCoreInitializeException);
}

TEST(DalObjectListTest, AssignDalReachesEveryItemAndTagFollowsListDal)
{
    TRecordingDAL itemDAL(TheProvider());
    TDalObjectList listDAL(TheProvider(), 0);
    TModelCoreList list;
    list.Add(Item("a", nullptr));
    list.Add(Item("b", nullptr));
    EXPECT_TRUE(listDAL.AssignDAL(&list, &itemDAL));
    EXPECT_EQ(list.GetItem(0)->GetDAL(), &itemDAL);
    EXPECT_EQ(list.GetItem(1)->GetDAL(), &itemDAL);

    // The list has no list DAL yet: recorded, false.
    EXPECT_FALSE(listDAL.SetListDALTag(&list, 7));
    // A missing list object is reported, not thrown.
    ASSERT_EQ(listDAL.GetReports()->Count(), 1);
    EXPECT_EQ(listDAL.GetReports()->GetItem(0)->GetCode(), rcDelete);
    EXPECT_TRUE(listDAL.ClearReports());
    EXPECT_FALSE(listDAL.HasReports());

    TDalObjectList ownListDAL(TheProvider(), 1);
    list.SetDAL(&ownListDAL);
    EXPECT_TRUE(listDAL.SetListDALTag(&list, 7));
    // The tag lands on the object attached to the list, not on listDAL, which only carries out the
    // call.
    EXPECT_EQ(ownListDAL.GetTag(), 7);
}

// Null input quietly gives the type's zero value. Unreadable input gives the same value but also
// logs one error, so the log is the only way to tell the two apart.
TEST(DalProviderTest, ConversionsGiveNullResultAndLogFailures)
{
    // Registers itself as the logger on construction, so it has to exist before the first
    // conversion.
    TRecordingDalLogger logger;
    const QVariant null;
    // Has a type but no value, as opposed to the invalid variant above; both must count as null.
    const QVariant sqlNull{QMetaType(QMetaType::Int)};
    const QVariant abc(QStringLiteral("abc"));

    EXPECT_EQ(TDalProvider::VarToInt(null), 0);
    EXPECT_EQ(TDalProvider::VarToInt(sqlNull), 0);
    EXPECT_EQ(TDalProvider::VarToStr(null), "");
    EXPECT_EQ(TDalProvider::VarToFloat(null), 0.0);
    EXPECT_FALSE(TDalProvider::VarToBool(null));
    EXPECT_TRUE(TDalProvider::VarToGUID(null).IsNull());
    // The zero point of OLE automation dates, which count days from 30 December 1899.
    EXPECT_EQ(TDalProvider::VarToDateTime(null), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(TDalProvider::VarIsNull(null));
    EXPECT_TRUE(TDalProvider::VarIsNull(sqlNull));
    // A stored 0 is a value, not null.
    EXPECT_FALSE(TDalProvider::VarIsNull(QVariant(0)));
    EXPECT_TRUE(logger.Lines.empty());

    struct TCase
    {
        const char* Operation;
        std::function<void()> Call;
    };
    const TCase failures[] = {
        {"TDalProvider.VarToInt", [&] { EXPECT_EQ(TDalProvider::VarToInt(abc), 0); }},
        {"TDalProvider.VarToFloat", [&] { EXPECT_EQ(TDalProvider::VarToFloat(abc), 0.0); }},
        {"TDalProvider.VarToBool", [&] { EXPECT_FALSE(TDalProvider::VarToBool(abc)); }},
        {"TDalProvider.VarToGUID", [&] { EXPECT_TRUE(TDalProvider::VarToGUID(abc).IsNull()); }},
        {"TDalProvider.VarToDateTime",
         [&] { EXPECT_EQ(TDalProvider::VarToDateTime(abc), QDateTime(QDate(1899, 12, 30), QTime(0, 0))); }},
    };
    for (const TCase& c : failures) {
        logger.Lines.clear();
        c.Call();
        ASSERT_EQ(logger.Lines.size(), 1u) << c.Operation;
        // The offending value follows the operation name with no separator, as in
        // "TDalProvider.VarToIntabc".
        EXPECT_EQ(logger.Lines[0].Text, QString::fromLatin1(c.Operation) + "abc");
        EXPECT_EQ(logger.Lines[0].Kind, mlkError);
    }
}

TEST(DalProviderTest, ConversionsReadStoredForms)
{
    const TGuid guid = TGuid::NewGuid();
    EXPECT_EQ(TDalProvider::VarToGUID(QVariant(guid.ToString().toLower())), guid);
    EXPECT_EQ(TDalProvider::VarToInt(QVariant(QStringLiteral("12"))), 12);
    EXPECT_EQ(TDalProvider::VarToInt(QVariant(41.0)), 41);
    EXPECT_DOUBLE_EQ(TDalProvider::VarToFloat(QVariant(QStringLiteral("2.5"))), 2.5);
    // Jet databases store True as -1.
    EXPECT_TRUE(TDalProvider::VarToBool(QVariant(-1)));
    EXPECT_FALSE(TDalProvider::VarToBool(QVariant(0)));
    EXPECT_TRUE(TDalProvider::VarToBool(QVariant(QStringLiteral("True"))));
    EXPECT_EQ(TDalProvider::VarToStr(QVariant(7)), "7");
    // 39814 whole days after 30 December 1899 is 1 January 2009, and the fraction .5 is noon.
    EXPECT_EQ(TDalProvider::VarToDateTime(QVariant(39814.5)), QDateTime(QDate(2009, 1, 1), QTime(12, 0)));
}

TEST(DalProviderTest, BaseProviderHasNoConnection)
{
    TDalProvider provider;
    provider.SetConnected(true);
    provider.SetDatabase("x.db");
    // The base class ignores both setters: it stays disconnected and its database name stays
    // empty.
    EXPECT_FALSE(provider.GetConnected());
    EXPECT_EQ(provider.GetDatabase(), "");
    EXPECT_EQ(provider.GetConnectionString(), "");
}
