// Model lists: ownership, GUID index, object and persistence walks, copying, and the iterator.

#include "model_test_support.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modeltest;

namespace {

// Counts its own destruction, so that tests see who freed it.
class TCountedObject : public TModelCore {
public:
    // The counter is borrowed and must outlive the object, because the destructor writes to it.
    // Null switches the counting off.
    TCountedObject(int* freed = nullptr) : FFreed(freed) {}
    // Leaves FFreed null through its member initialiser, so objects built with a parent and an
    // owner are destroyed uncounted.
    TCountedObject(TModelCore* parent, TModelCore* owner) : TModelCore(parent, owner) {}
    ~TCountedObject() override
    {
        if (FFreed)
            ++*FFreed;
    }
    int Cleared = 0;
    bool Clear() override
    {
        // Counted before the base call, so the number tells how often Clear was called, whatever
        // the base answers.
        ++Cleared;
        return TModelCore::Clear();
    }

private:
    int* FFreed = nullptr;
};

struct TListKind {
    bool Owning;
    bool Indexed;
};

// All four combinations of the two flags, so that lookups must behave alike with and without the
// index and for both kinds of ownership.
const TListKind ListKinds[] = {{true, true}, {true, false}, {false, true}, {false, false}};

// Fills a list of the given kind with three objects, kept alive by Keep for referencing lists.
struct TFilledList {
    // The three objects get the IDs 10, 11 and 12 in list order; the tests look them up by these
    // numbers.
    explicit TFilledList(TListKind kind) : List(kind.Owning, kind.Indexed)
    {
        for (int i = 0; i < 3; ++i) {
            auto object = std::make_unique<TModelCore>();
            object->SetID(10 + i);
            // The raw pointer is taken before either branch moves the unique_ptr away and leaves
            // it null.
            Objects.push_back(object.get());
            if (kind.Owning)
                List.Add(std::move(object));
            else {
                List.Add(object.get());
                Keep.push_back(std::move(object));
            }
        }
    }
    std::vector<std::unique_ptr<TModelCore>> Keep;  // declared first: outlives the list
    TModelCoreList List;
    // Plain pointers in the order of adding. With an owning list an entry dangles as soon as the
    // list removes or clears that object.
    std::vector<TModelCore*> Objects;
};

TEST(ModelList, LookupsOnEveryKindOfList)
{
    for (const auto& kind : ListKinds) {
        SCOPED_TRACE(testing::Message() << "owning " << kind.Owning << " indexed " << kind.Indexed);
        TFilledList f(kind);
        TModelCoreList& list = f.List;
        EXPECT_EQ(list.Count(), 3);
        // -1 and 3 lie just outside the valid range 0 to 2; both answer null instead of raising.
        EXPECT_EQ(list.GetItem(-1), nullptr);
        EXPECT_EQ(list.GetItem(3), nullptr);
        EXPECT_EQ(list.First(), f.Objects[0]);
        EXPECT_EQ(list.Last(), f.Objects[2]);
        EXPECT_EQ(list.IndexOf(f.Objects[1]), 1);
        EXPECT_EQ(list.FindByGUID(f.Objects[1]->GetUUID()), f.Objects[1]);
        EXPECT_TRUE(list.ContainsGUID(f.Objects[2]->GetUUID()));
        EXPECT_EQ(list.FindByGUID(TModGuid::NewGUID()), nullptr);
        EXPECT_EQ(list.FindByID(12), f.Objects[2]);
        EXPECT_EQ(list.FindByID(99), nullptr);

        // The GUID is copied before the removal, because an owning list frees the object and its
        // GUID with it.
        const TGuid removed = f.Objects[1]->GetUUID();
        // Remove answers the position the object had, here 1, and -1 when the object is not in the
        // list.
        EXPECT_EQ(list.Remove(f.Objects[1]), 1);
        EXPECT_EQ(list.FindByGUID(removed), nullptr);
        EXPECT_EQ(list.Remove(f.Objects[1]), -1);
        EXPECT_EQ(list.Count(), 2);

        const TGuid first = f.Objects[0]->GetUUID(); // an owning list frees the object on Clear
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.FindByGUID(first), nullptr);
        EXPECT_EQ(list.First(), nullptr);
    }
}

TEST(ModelList, WithoutIndexTheFirstOfTwoEqualGuidsIsFound)
{
    // Both kinds must answer the object added first. An indexed list therefore may not let a later
    // object with an equal GUID take over the entry.
    for (bool indexed : {false, true}) {
        TModelCoreList list(false, indexed);
        // Declared after the list, the two objects are destroyed before it and take themselves out
        // of it, as AFreedObjectLeavesEveryListThatRefersToIt checks.
        TModelCore first;
        TModelCore second;
        second.SetUUID(first.GetUUID());
        list.Add(&first);
        list.Add(&second);
        EXPECT_EQ(list.FindByGUID(first.GetUUID()), &first) << indexed;
    }
}

TEST(ModelList, OwningListsFreeTheirObjectsReferencingListsNever)
{
    // The expected count runs 0, 1, 3, 4: nothing while only the referencing list lets go, one for
    // Remove, two more for Clear, and the last when the owning list goes out of scope.
    int freed = 0;
    {
        TModelCoreList owning;
        TModelCoreList referencing(false, false);
        auto a = std::make_unique<TCountedObject>(&freed);
        auto b = std::make_unique<TCountedObject>(&freed);
        auto c = std::make_unique<TCountedObject>(&freed);
        // Kept because a is null after the move, while both lists are still asked to remove this
        // object.
        TCountedObject* aPtr = a.get();
        referencing.Add(aPtr);
        owning.Add(std::move(a));
        owning.Add(std::move(b));
        owning.Add(std::move(c));
        // Removing and clearing here only drops the reference. The object must survive, since the
        // owning list still holds it.
        referencing.Remove(aPtr);
        referencing.Clear();
        EXPECT_EQ(freed, 0);
        owning.Remove(aPtr);
        EXPECT_EQ(freed, 1);
        owning.Add(std::unique_ptr<TModelCore>());  // an empty slot is accepted
        owning.Clear();
        EXPECT_EQ(freed, 3);
        // Added after Clear so that the destructor has one object left to free.
        owning.Add(std::make_unique<TCountedObject>(&freed));
    }
    EXPECT_EQ(freed, 4);  // destruction frees what is left
}

TEST(ModelList, OwnershipMismatchIsRefused)
{
    TModelCoreList owning;
    TModelCoreList referencing(false, false);
    TModelCore object;
    // An owning list would later delete this stack object, so it refuses plain pointers. A
    // referencing list refuses a unique_ptr, since nobody would free the object. Both refuse
    // before storing anything, which is why the counts stay 0.
    EXPECT_THROW(owning.Add(&object), EModelListCastException);
    EXPECT_THROW(referencing.Add(std::make_unique<TModelCore>()), EModelListCastException);
    EXPECT_EQ(owning.Count() + referencing.Count(), 0);
}

TEST(ModelList, AFreedObjectLeavesEveryListThatRefersToIt)
{
    TModelCoreList indexed(false, true);
    TModelCoreList plain(false, false);
    auto object = std::make_unique<TModelCore>();
    TModelCore stays;
    // Copied out first, because the lookup by this GUID happens after the object is gone.
    const TGuid guid = object->GetUUID();
    indexed.Add(object.get());
    plain.Add(&stays);
    plain.Add(object.get());
    // The same object is entered twice on purpose: its destruction must take out both entries, not
    // just the first one found, and leave only stays.
    plain.Add(object.get());
    object.reset();
    EXPECT_EQ(indexed.Count(), 0);
    EXPECT_EQ(indexed.FindByGUID(guid), nullptr);
    ASSERT_EQ(plain.Count(), 1);
    EXPECT_EQ(plain.First(), &stays);

    // A list that goes first leaves nothing behind in its objects: freeing the object afterwards
    // reaches only the lists that still exist.
    auto later = std::make_unique<TModelCore>();
    {
        TModelCoreList shortLived(false, false);
        shortLived.Add(later.get());
        plain.Add(later.get());
        EXPECT_EQ(shortLived.Count(), 1);
    }
    // Two entries: stays and later. The end of shortLived has not disturbed the other list.
    ASSERT_EQ(plain.Count(), 2);
    later.reset();
    ASSERT_EQ(plain.Count(), 1);
    EXPECT_EQ(plain.First(), &stays);
    plain.Clear();
    EXPECT_EQ(plain.Count(), 0);
}

TEST(ModelList, RemovalAfterAGuidChangeLeavesNoStaleIndexEntry)
{
    TModelCoreList list(true, true);
    auto owned = std::make_unique<TModelCore>();
    TModelCore* object = owned.get();
    list.Add(std::move(owned));
    // A copy is needed, since the next statement changes the GUID inside the object.
    const TGuid old = object->GetUUID();
    object->SetUUID(TModGuid::NewGUID());
    EXPECT_EQ(list.FindByGUID(old), object);  // keyed as the object was when added
    // Removal has to clear the entry under the old key. Searching the index by the current GUID
    // would miss it and leave an entry that points to a freed object.
    EXPECT_EQ(list.Remove(object), 0);        // frees it
    EXPECT_EQ(list.FindByGUID(old), nullptr);
    EXPECT_EQ(list.Count(), 0);
}

// ---------------------------------------------------------------------------------------------

TEST(ModelList, ObjectWalksOnEmptyLists)
{
    TModelCoreList list;
    // The answers for an empty list differ: deleting and numbering answer false, inserting answers
    // true. A false from the first two therefore does not have to mean that an object failed.
    EXPECT_FALSE(list.DeleteObjects());
    EXPECT_TRUE(list.InsertObjects());
    EXPECT_FALSE(list.UpdateObjectsSortNumber());
}

TEST(ModelList, SortNumbersFollowTheListOrder)
{
    TFilledList f({true, false});
    // All objects start with the same unlikely number, so the check passes only if each one is
    // rewritten. Numbering starts at 1, which gives 1, 2, 3.
    for (TModelCore* object : f.Objects)
        object->SetSortNum(77);
    EXPECT_TRUE(f.List.UpdateObjectsSortNumber());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.Objects[i]->GetSortNum(), i + 1);
}

TEST(ModelList, DeleteObjectsLetsObjectsTakeThemselvesOut)
{
    TProbeContainer container;
    TProbeStorey storey;
    for (int i = 0; i < 4; ++i) {
        auto room = std::make_unique<TProbeRoom>(&storey, &container);
        // InsertObject has to come first, as it enters the room in the model that the walk below
        // empties.
        ASSERT_TRUE(room->InsertObject());
        // release() ends the ownership of the local pointer, which would otherwise destroy the
        // room at the end of each pass.
        container.Heated.Add(room.release());
    }
    // The list shrinks during the walk. A plain ascending index would skip rooms: once room 0 has
    // left, index 1 is the former room 2. Four rooms make such a gap show, and the second list
    // must be empty as well.
    EXPECT_TRUE(container.Rooms.DeleteObjects());
    EXPECT_EQ(container.Rooms.Count(), 0);
    EXPECT_EQ(container.Heated.Count(), 0);
}

// Refuses every model operation.
class TFailingObject : public TModelCore {
public:
    using TModelCore::TModelCore;
    bool DeleteObject() override { throw EModelDeleteException(QStringLiteral("kaputt")); }
    bool InsertObject() override { throw EModelInsertException(QStringLiteral("kaputt")); }
    // Throws a plain std::runtime_error, not a model exception, so the notification walk must also
    // cope with foreign exception types.
    void OnModelChange(TModelCore*, TModelBase*, bool) override { throw std::runtime_error("kaputt"); }
};

TEST(ModelList, AFailingObjectWalkIsLoggedAndAnswersFalse)
{
    TFailingObject failing;
    TProbeContainer receiver;
    TModelCoreList list(false, false);
    // The receiver stands before the failing object, so that the notification has something to
    // deliver before the exception ends the walk.
    list.Add(&receiver);
    list.Add(&failing);

    TRecordingModelLog log;
    EXPECT_FALSE(list.DeleteObjects());
    EXPECT_FALSE(list.InsertObjects());
    // This call has no result to check, so a failure shows only in the log. The lines have the
    // form Class.Method(message).
    list.DoNotifyModelChange(&receiver, &failing, true);
    EXPECT_TRUE(log.Contains("TModelCoreList.DeleteObjects(kaputt)"));
    EXPECT_TRUE(log.Contains("TModelCoreList.InsertObjects(kaputt)"));
    EXPECT_TRUE(log.Contains("TModelCoreList.DoNotifyModelChange(kaputt)"));
    ASSERT_EQ(receiver.Changes.size(), 1u);  // the walk reached the object before the failing one
    EXPECT_EQ(receiver.Changes[0].second, &failing);
}

// ---------------------------------------------------------------------------------------------
// Persistence walks

struct TWalk {
    const char* Name;
    const char* ListOperation;
    const char* ItemOperation;
    // One signature for all eight walks; those without a reference ignore that argument. The flag
    // picks the route: true sends a single operation to the list's DAL, false goes through the
    // objects and uses the DAL of each.
    std::function<bool(TModelCoreList&, TModelReference*, bool)> Run;
};

// Name is more than a trace label: it is also inserted into the expected log text, so it must
// match the method name exactly.
const TWalk Walks[] = {
    {"LoadDALObjects", "LoadList", "Load", [](TModelCoreList& l, TModelReference*, bool u) { return l.LoadDALObjects(u); }},
    {"DeleteDALObjects", "DeleteList", "Delete",
     [](TModelCoreList& l, TModelReference*, bool u) { return l.DeleteDALObjects(u); }},
    {"SaveDALObjects", "SaveList", "Save", [](TModelCoreList& l, TModelReference*, bool u) { return l.SaveDALObjects(u); }},
    {"InsertDALObjects", "InsertList", "Insert",
     [](TModelCoreList& l, TModelReference*, bool u) { return l.InsertDALObjects(u); }},
    {"LoadDALObjectsReference", "LoadReferenceList", "LoadReference",
     [](TModelCoreList& l, TModelReference* r, bool u) { return l.LoadDALObjectsReference(r, u); }},
    {"DeleteDALObjectsReference", "DeleteReferenceList", "DeleteReference",
     [](TModelCoreList& l, TModelReference* r, bool u) { return l.DeleteDALObjectsReference(r, u); }},
    {"SaveDALObjectsReference", "SaveReferenceList", "SaveReference",
     [](TModelCoreList& l, TModelReference* r, bool u) { return l.SaveDALObjectsReference(r, u); }},
    {"InsertDALObjectsReference", "InsertReferenceList", "InsertReference",
     [](TModelCoreList& l, TModelReference* r, bool u) { return l.InsertDALObjectsReference(r, u); }},
};

TEST(ModelListPersistence, ObjectWalksUseTheObjectsDalsAndSkipTheOthers)
{
    for (const auto& walk : Walks) {
        SCOPED_TRACE(walk.Name);
        TRecordingDal dal;
        dal.Result = false;  // the objects' answers do not matter
        TModelReference reference;
        TFilledList f({true, false});
        // Only objects 0 and 2 get a DAL. The middle one is to be skipped, and its short
        // description lets the log line tell which object that was.
        f.Objects[0]->SetDAL(&dal);
        f.Objects[2]->SetDAL(&dal);
        f.Objects[1]->SetShortDescription("ohne");

        TRecordingModelLog log;
        // True although the DAL answers false to each call: the result of this route does not
        // reflect the single objects.
        EXPECT_TRUE(walk.Run(f.List, &reference, false));
        // Exactly two calls, so a missing DAL in the middle does not stop the walk before the last
        // object.
        EXPECT_EQ(dal.Calls, (std::vector<QString>{walk.ItemOperation, walk.ItemOperation}));
        ASSERT_EQ(log.Lines.size(), 1u);
        EXPECT_EQ(log.Lines[0].Text, QString("TModelCoreList.%1() ohne /  DAL = nil").arg(walk.Name));
        EXPECT_EQ(log.Lines[0].Kind, mlkInfo);
    }
}

TEST(ModelListPersistence, ListWalksNeedTheListDal)
{
    for (const auto& walk : Walks) {
        SCOPED_TRACE(walk.Name);
        TModelReference reference;
        TFilledList f({true, false});
        try {
            // With the flag set and no list DAL, the walk raises instead of falling back to the
            // objects. The message is just the class name of the list.
            walk.Run(f.List, &reference, true);
            ADD_FAILURE() << "no exception";
        } catch (const EModelListDALNotExistsException& e) {
            EXPECT_EQ(MessageOf(e), "TModelCoreList");
        }
        TRecordingListDal listDal;
        f.List.SetDAL(&listDal);
        // Setting null is ignored and the earlier DAL stays, so SetDAL(nullptr) cannot be used to
        // detach it.
        f.List.SetDAL(nullptr);
        EXPECT_EQ(f.List.GetDAL(), &listDal);
        EXPECT_TRUE(walk.Run(f.List, &reference, true));
        // One call covers the whole list; no operation for a single item may appear beside it.
        EXPECT_EQ(listDal.Calls, std::vector<QString>{walk.ListOperation});
    }
}

TEST(ModelListPersistence, LoadByOwner)
{
    TModelCoreList list;
    TModelCore owner;
    try {
        // The list has no DAL at this point either, so the message proves that the owner is
        // checked before the DAL. The next call passes a valid owner and reaches the DAL check.
        list.LoadDALObjectsByOwner(nullptr);
        FAIL() << "no exception";
    } catch (const EDalCoreException& e) {
        EXPECT_EQ(MessageOf(e), "ModelOwner = nil");
    }
    EXPECT_THROW(list.LoadDALObjectsByOwner(&owner), EModelListDALNotExistsException);
    TRecordingListDal listDal;
    list.SetDAL(&listDal);
    EXPECT_TRUE(list.LoadDALObjectsByOwner(&owner));
    EXPECT_EQ(listDal.Calls, std::vector<QString>{"LoadListByOwner"});
}

// ---------------------------------------------------------------------------------------------
// Copy, clone, sort

TEST(ModelList, CopyFromSharesTheObjects)
{
    TFilledList source({true, true});
    // The copy must be a referencing list, since source keeps ownership of the three objects.
    TModelCoreList copy(false, true);
    TModelCore dropped;
    // An entry from before the copy. CopyFrom replaces the content, so the count must be 3 and not
    // 4.
    copy.Add(&dropped);
    EXPECT_TRUE(copy.CopyFrom(&source.List));
    ASSERT_EQ(copy.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy.GetItem(i), source.Objects[i]);
    // The GUID index is filled by copying too, not only the sequence of objects.
    EXPECT_EQ(copy.FindByGUID(source.Objects[2]->GetUUID()), source.Objects[2]);

    try {
        copy.CopyFrom(nullptr);
        FAIL() << "no exception";
    } catch (const EModelListCopyException& e) {
        EXPECT_EQ(MessageOf(e), "Übergabe erfolgte mit einer ungültigen Objektreferenz!");
    }
    // An owning list would end up owning objects that another list owns.
    TModelCoreList owning;
    try {
        owning.CopyFrom(&source.List);
        FAIL() << "no exception";
    } catch (const EModelListCopyException& e) {
        EXPECT_EQ(MessageOf(e), "TModelCoreList.copy(TModelCoreList)");
    }
}

TEST(ModelList, CloneFromMakesOwnedCopiesOfTheGivenClass)
{
    TFilledList source({false, false});
    source.Objects[1]->SetShortDescription("Mitte");
    // Declared before the clones, so it outlives the objects that point to it as their owner.
    TProbeContainer owner;
    TModelCoreList clones;
    // The source holds plain TModelCore objects; the class argument alone decides what is created.
    // The last two arguments are the parent and the owner of the new objects.
    EXPECT_TRUE(clones.CloneFrom(&source.List, ModelClassOf<TCountedObject>, nullptr, &owner));
    ASSERT_EQ(clones.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* clone = dynamic_cast<TCountedObject*>(clones.GetItem(i));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetID(), source.Objects[i]->GetID());
        // A clone takes over the ID but gets its own GUID, so original and clone stay
        // distinguishable in GUID lookups.
        EXPECT_NE(clone->GetUUID(), source.Objects[i]->GetUUID());
        EXPECT_EQ(clone->GetOwner(), &owner);
    }
    EXPECT_EQ(clones.GetItem(1)->GetShortDescription(), "Mitte");

    TModelCoreList referencing(false, false);
    // Refused because a referencing list would not free the new objects.
    EXPECT_THROW(referencing.CloneFrom(&source.List, ModelClassOf<TModelCore>, nullptr, nullptr),
                 EModelListCopyException);
    EXPECT_THROW(clones.CloneFrom(nullptr, ModelClassOf<TModelCore>, nullptr, nullptr), EModelListCopyException);
}

TEST(ModelList, SortKeepsTheIndexUsable)
{
    TFilledList f({true, true});
    // A negative answer puts a first. For IDs 12 and 10 the result is 10 - 12 = -2, so 12 comes
    // first and the order is descending.
    f.List.Sort([](TModelCore* a, TModelCore* b) { return b->GetID() - a->GetID(); });
    EXPECT_EQ(f.List.First()->GetID(), 12);
    EXPECT_EQ(f.List.Last()->GetID(), 10);
    for (TModelCore* object : f.Objects)
        EXPECT_EQ(f.List.FindByGUID(object->GetUUID()), object);
    f.List.Remove(f.Objects[0]);  // an owned object stays owned after sorting
    EXPECT_EQ(f.List.Count(), 2);
}

// ---------------------------------------------------------------------------------------------
// Iteration

TEST(ModelListIterator, WalksSkipsEmptySlotsAndSeesAppendedObjects)
{
    TFilledList f({false, false});
    // The cast selects the overload for plain pointers; a bare nullptr would fit the unique_ptr
    // overload as well. The empty slot gets index 3.
    f.List.Add(static_cast<TModelCore*>(nullptr));
    TModelCore late;
    TRecordingModelLog log;
    TModelCoreIterator* it = f.List.GetIterator();
    // First places the iterator before the first object, so Current is null until Next has been
    // called.
    it->First();
    EXPECT_EQ(it->Current(), nullptr);
    std::vector<TModelCore*> seen;
    while (it->Next()) {
        seen.push_back(it->Current());
        // The object is appended during the walk and lands at index 4, behind the empty slot.
        // Growth is allowed: the walk logs slot 3, passes over it and still reaches the new
        // object.
        if (seen.size() == 3)
            f.List.Add(&late);
    }
    EXPECT_EQ(seen, (std::vector<TModelCore*>{f.Objects[0], f.Objects[1], f.Objects[2], &late}));
    EXPECT_TRUE(log.Contains("TModelCoreList.Item[3] = nil"));
    // The loop has ended with a false from Next, yet Current still answers the last object. The
    // end of a walk can be told only from Next.
    EXPECT_EQ(it->Current(), &late);
    EXPECT_FALSE(it->Next());
}

TEST(ModelListIterator, AListThatShrankIsRefused)
{
    TFilledList f({false, false});
    TModelCoreIterator* it = f.List.GetIterator();
    it->First();
    ASSERT_TRUE(it->Next());
    // Takes out an object that the walk has not reached yet. The drop from 3 to 2 alone makes the
    // next step raise.
    f.List.Remove(f.Objects[2]);
    EXPECT_THROW(it->Next(), EModelIteratorListCountChangedException);
    it->First();  // a new walk accepts the new count
    EXPECT_TRUE(it->Next());
}

TEST(ModelListIterator, TheListKeepsOneIteratorWhereTheWalkLeftIt)
{
    TFilledList f({true, false});
    TModelCoreIterator* it = f.List.GetIterator();
    it->First();
    it->Next();
    it->Next();
    // GetIterator hands out the same object without resetting it. Two nested walks over one list
    // would therefore share a position, and a new walk has to begin with First.
    EXPECT_EQ(f.List.GetIterator(), it);
    EXPECT_EQ(f.List.GetIterator()->Current(), f.Objects[1]);
}

TEST(ModelListIterator, WithoutListItRaises)
{
    // The null list is refused on construction, not only at the first Next.
    EXPECT_THROW(TModelCoreIterator(nullptr), EModelIteratorListNilException);
}

// ---------------------------------------------------------------------------------------------

TEST(ModelBaseList, LinearLookupClearItemsAndOwnership)
{
    int freed = 0;
    {
        TModelBaseList list;
        auto a = std::make_unique<TCountedObject>(&freed);
        auto b = std::make_unique<TCountedObject>(&freed);
        // Equal GUIDs make the lookup ambiguous, and the object added first must be found.
        b->SetUUID(a->GetUUID());
        TCountedObject* aPtr = a.get();
        TCountedObject* bPtr = b.get();
        list.Add(std::move(a));
        list.Add(std::move(b));
        EXPECT_EQ(list.FindByGUID(aPtr->GetUUID()), aPtr);
        // Calls Clear on each object but leaves the objects in the list, so the count stays 2.
        list.ClearItems();
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(aPtr->Cleared + bPtr->Cleared, 2);
        EXPECT_EQ(list.GetIterator(), list.GetIterator());

        // Shares the objects without owning them. It is destroyed before list, and the final count
        // of 2 shows that each object is freed only once.
        TModelBaseList referencing(false);
        EXPECT_TRUE(referencing.CopyFrom(&list));
        EXPECT_EQ(referencing.Last(), bPtr);
    }
    EXPECT_EQ(freed, 2);
}

TEST(ModelList, TypedListsAnswerTheirItemClass)
{
    TModelCoreListOf<TProbeStorey> storeys(true, false);
    storeys.Add(std::make_unique<TProbeStorey>());
    TProbeStorey* storey = storeys.First();
    ASSERT_NE(storey, nullptr);
    EXPECT_EQ(storeys.FindByGUID(storey->GetUUID()), storey);
    // A separately built iterator is ready for Next without First, as it starts before the first
    // object.
    TModelCoreIteratorOf<TProbeStorey> it(&storeys);
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.Current(), storey);
}

} // namespace
