// Model base objects: identity, descriptions and change notice, copy and clone, persistence through
// the data-access object, link checks, paths, and mementos.

#include "model_test_support.h"

#include "modMemento.h"

#include <gtest/gtest.h>

using namespace core;
using namespace modeltest;

namespace {

// Exercises the model base classes by building small objects, changing them and comparing what
// they then report. Operations that would reach storage go to a recording DAL, whose preset answer
// and call list show what the model asked for; a recording log shows which failures are logged and
// which are simply raised. Description setters mark an object modified and move its edit stamp, so
// tests clear the flag and set the stamp to this fixed past moment before the step under test.
// Objects are linked by raw parent and owner pointers, so linked objects are declared before those
// that point to them.
const QDateTime PastStamp(QDate(2020, 1, 2), QTime(3, 4, 5));

TEST(ModelBase, NewObjectsCarryTheNullIdentityOrAFreshOne)
{
    // A plain TModelBase starts with the null identity, while the TModelCore objects below make
    // their own UUID on construction.
    TModelBase base;
    EXPECT_EQ(base.GetID(), -1);
    EXPECT_EQ(base.GetSN(), 0);
    const TGuid guid = base.GetUUID();
    // The null identity is a pattern of 0xAA bytes, not zeros, so a zero-filled GUID must not be
    // taken for it.
    for (auto byte : guid.Bytes())
        EXPECT_EQ(byte, 0xAA);
    EXPECT_TRUE(TModGuid::IsNull(base.GetUUID()));
    EXPECT_EQ(TModGuid::ToString(base.GetUUID()), "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}");
    EXPECT_EQ(base.GetVersion(), "0.01");

    TModelCore a;
    TModelCore b;
    EXPECT_FALSE(TModGuid::IsNull(a.GetUUID()));
    EXPECT_NE(a.GetUUID(), b.GetUUID());
    EXPECT_EQ(a.GetOId(), -1);
    EXPECT_EQ(a.GetSortNum(), -1);
    // Construction itself must not count as a change, although it sets the creation stamp.
    EXPECT_FALSE(a.GetModified());
    EXPECT_EQ(a.GetPersistState(), psNone);
    EXPECT_FALSE(a.HasOwner() || a.HasParent() || a.HasDAL() || a.HasChildren());
    EXPECT_EQ(a.GetReports()->Count(), 0);
    EXPECT_TRUE(a.GetStampCreate().isValid());
}

TEST(ModelBase, GuidTextConversions)
{
    // Text that is no GUID, the empty text included, yields the null identity instead of an
    // exception. A valid GUID may be given in lower case and comes back in upper case, so texts
    // should be compared after conversion.
    const struct {
        QString Text;
        QString Expected;
    } cases[] = {
        {"", "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"},
        {"kein GUID", "{AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA}"},
        {"{0865550a-cfbb-4a69-82fc-65a874389c93}", "{0865550A-CFBB-4A69-82FC-65A874389C93}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TModGuid::ToString(TModGuid::FromString(c.Text)), c.Expected) << c.Text.toStdString();

    TModelCore object;
    object.SetID(7);
    EXPECT_EQ(TModGuid::GetModelUUIDOrNull(&object), object.GetUUID());
    // The helpers accept a missing object and answer with the values of an unset one: the null
    // UUID, and -1 as the ID below.
    EXPECT_TRUE(TModGuid::IsNull(TModGuid::GetModelUUIDOrNull(nullptr)));
    EXPECT_EQ(TModGuid::GetModelIDOrNone(&object), 7);
    EXPECT_EQ(TModGuid::GetModelIDOrNone(nullptr), -1);
}

// Pairs a setter and getter with the property name that the change notice must carry. The member
// pointers are those of TModelBase, so they can be applied to any derived object.
struct TDescriptionCase {
    const char* PropName;
    void (TModelBase::*Set)(const QString&);
    QString (TModelBase::*Get)() const;
};

const TDescriptionCase DescriptionCases[] = {
    {"ShortDescription", &TModelBase::SetShortDescription, &TModelBase::GetShortDescription},
    {"LongDescription", &TModelBase::SetLongDescription, &TModelBase::GetLongDescription},
    {"InfoDescription", &TModelBase::SetInfoDescription, &TModelBase::GetInfoDescription},
};

TEST(ModelBase, DescriptionSettersNotifyOnlyAChange)
{
    for (const auto& c : DescriptionCases) {
        SCOPED_TRACE(c.PropName);
        TModelCore object;
        (object.*c.Set)("EG");
        // The first assignment was a real change and set the flag; it is cleared so that the
        // repeated assignment can be judged alone.
        object.SetModified(false);
        // With the edit stamp years back, a refresh to the present is certain to show, which two
        // readings of the clock in the same millisecond would not guarantee.
        object.SetStampEdit(PastStamp);

        (object.*c.Set)("EG");
        EXPECT_FALSE(object.GetModified());
        EXPECT_EQ(object.GetStampEdit(), PastStamp);

        (object.*c.Set)("eg");  // the comparison heeds letter case
        EXPECT_EQ((object.*c.Get)(), "eg");
        EXPECT_TRUE(object.GetModified());
        EXPECT_EQ(object.GetLastChangedProperty(), c.PropName);
        EXPECT_GT(object.GetStampEdit(), PastStamp);
    }
}

TEST(ModelBase, StampsOfNowReadAsTheLocalTimeOfTheirMaking)
{
    // The two clock readings bracket the making of both stamps. The bounds below are inclusive
    // because everything may happen within one millisecond.
    const QDateTime before = QDateTime::currentDateTime();
    TModelCore object;
    const QDateTime created = object.GetStampCreate();
    object.SetShortDescription("EG");
    const QDateTime after = QDateTime::currentDateTime();

    for (const QDateTime& stamp : {created, object.GetStampEdit()}) {
        EXPECT_EQ(stamp.timeSpec(), Qt::LocalTime);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    }
    EXPECT_EQ(object.GetStampCreate(), created);  // reading again gives the same moment
}

TEST(ModelBase, SetStampsReadBackAsGiven)
{
    // One moment in local time, in UTC and at a fixed offset of three hours, then an invalid
    // value, which must also be stored and read back instead of being replaced by the present.
    const QDateTime values[] = {PastStamp, PastStamp.toUTC(), PastStamp.toOffsetFromUtc(3 * 3600), QDateTime()};
    for (const QDateTime& value : values) {
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        TModelCore object;
        object.SetStampCreate(value);
        object.SetStampEdit(value);
        for (const QDateTime& stamp : {object.GetStampCreate(), object.GetStampEdit()}) {
            // QDateTime compares moments, so 03:04:05 local equals its UTC form. The time form and
            // offset therefore need their own checks.
            EXPECT_EQ(stamp, value);
            EXPECT_EQ(stamp.timeSpec(), value.timeSpec());
            EXPECT_EQ(stamp.isValid(), value.isValid());
            if (value.isValid()) {
                EXPECT_EQ(stamp.offsetFromUtc(), value.offsetFromUtc());
            }
        }
    }

    // The same moment in another form leaves the stamp as it was.
    TModelCore object;
    const QDateTime created = object.GetStampCreate();
    object.SetStampCreate(created.toUTC());
    EXPECT_EQ(object.GetStampCreate().timeSpec(), Qt::LocalTime);
}

TEST(ModelBase, CaptionAndDebugText)
{
    TModelCore object;
    object.SetShortDescription("EG");
    object.SetLongDescription("Erdgeschoss");
    object.SetID(5);
    // SN and OId get different numbers so that the debug text reveals which one it uses: 7 appears
    // there and 99 does not.
    object.SetSN(99);
    object.SetOId(7);
    EXPECT_EQ(object.GetCaption(), "EG / Erdgeschoss");
    // The value after "SN" is the record key.
    EXPECT_EQ(object.GetDebugText(),
              QString("|UUID(%1)|ID(5)|SN(7)|SDS(EG)|DS(Erdgeschoss)").arg(object.GetUUID().ToString()));
}

// ---------------------------------------------------------------------------------------------
// Copy and clone

class ModelCopy : public ::testing::Test {
protected:
    // The order matters. Changed descriptions move the edit stamp to the present, so the stamps
    // are set after them, and Save raises without a DAL, so the DAL comes first. Save leaves the
    // state psSave, which the copies must take over.
    void SetUp() override
    {
        Source.SetID(3);
        Source.SetSN(4);
        Source.SetShortDescription("R1");
        Source.SetLongDescription("Wohnen");
        Source.SetInfoDescription("Notiz");
        Source.SetOId(11);
        Source.SetSortNum(2);
        Source.SetStampCreate(PastStamp);
        Source.SetStampEdit(PastStamp.addDays(1));
        Source.SetDAL(&Dal);
        Source.Save();
    }

    // Shared by the copy and clone tests. Everything listed is taken from the source except the
    // modified flag, which must be clear, and the UUID, which must differ because two objects may
    // not share one identity.
    void ExpectCopiedFields(const TModelCore& target) const
    {
        EXPECT_EQ(target.GetID(), 3);
        EXPECT_EQ(target.GetSN(), 4);
        EXPECT_EQ(target.GetShortDescription(), "R1");
        EXPECT_EQ(target.GetLongDescription(), "Wohnen");
        EXPECT_EQ(target.GetInfoDescription(), "Notiz");
        EXPECT_EQ(target.GetOId(), 11);
        EXPECT_EQ(target.GetSortNum(), 2);
        EXPECT_EQ(target.GetPersistState(), psSave);
        EXPECT_EQ(target.GetDAL(), &Dal);
        EXPECT_EQ(target.GetStampCreate(), PastStamp);
        EXPECT_EQ(target.GetStampEdit(), PastStamp.addDays(1));
        EXPECT_FALSE(target.GetModified());
        EXPECT_NE(target.GetUUID(), Source.GetUUID());
    }

    // Declared before Source, hence destroyed after it, so the pointer Source holds stays valid
    // for its whole life.
    TRecordingDal Dal;
    TModelCore Source;
};

TEST_F(ModelCopy, CopyKeepsTheTargetsIdentityAndResetsItsState)
{
    TModelCore target;
    // Kept to prove that Copy leaves the UUID alone; differing from the source would also hold if
    // Copy had made a new one.
    const TGuid own = target.GetUUID();
    target.SetShortDescription("alt");  // makes it modified
    target.GetReports()->Add("Fehler", 1, rcSave);
    TModelCore child;
    // The child lives on the stack, so the children list must refer to it without owning it. Copy
    // empties that list and may not delete what was in it.
    target.GetChildren()->Add(&child);

    EXPECT_TRUE(target.Copy(&Source));
    ExpectCopiedFields(target);
    EXPECT_EQ(target.GetUUID(), own);
    EXPECT_TRUE(target.GetLastChangedProperty().isEmpty());
    EXPECT_EQ(target.GetReports()->Count(), 0);
    EXPECT_FALSE(target.HasChildren());
    EXPECT_EQ(child.GetShortDescription(), "");  // the child itself is untouched and alive
}

TEST_F(ModelCopy, CloneIsANewObjectOfTheGivenClassWithTheSourcesState)
{
    // Owner and parent are declared before the clone and so outlive it; the clone holds plain
    // pointers to them.
    TProbeContainer owner;
    TProbeStorey parent;
    std::unique_ptr<TModelCore> clone = Source.Clone(ModelClassOf<TProbeRoom>, &parent, &owner);
    // Source is a plain TModelCore, so a TProbeRoom can only result from the class passed to
    // Clone, not from the class of the source.
    ASSERT_NE(dynamic_cast<TProbeRoom*>(clone.get()), nullptr);
    ExpectCopiedFields(*clone);
    EXPECT_EQ(clone->GetParent(), &parent);
    EXPECT_EQ(clone->GetOwner(), &owner);
}

TEST(ModelBase, CopyRefusesNoSourceAndAForeignClass)
{
    TModelCore target;
    try {
        target.Copy(nullptr);
        FAIL() << "no exception";
    } catch (const EModelCopyException& e) {
        EXPECT_EQ(MessageOf(e), "Übergabe erfolgte mit einer ungültigen Objektreferenz!");
        EXPECT_EQ(e.GetErrorNumber(), 0);
    }

    // TModelProperty shares the TModelBase part with the target but is no TModelCore, so the copy
    // gets partway before it is refused.
    TModelProperty foreign;
    foreign.SetID(8);
    TRecordingModelLog log;
    try {
        target.Copy(&foreign);
        FAIL() << "no exception";
    } catch (const EModelCastException& e) {
        EXPECT_EQ(MessageOf(e), "Invalid ClassType TModelCore.copy(TModelProperty)");
    }
    // The target's ID went from -1 to 8 despite the exception. A caller that catches it must not
    // assume an unchanged target.
    EXPECT_EQ(target.GetID(), 8);  // the base part was copied before the class check
    EXPECT_TRUE(log.Lines.empty());  // a class check is a plain raise
}

// ---------------------------------------------------------------------------------------------
// Persistence

TEST(ModelPersistence, EachOperationRecordsItselfWhateverTheDalAnswers)
{
    // A false answer from the DAL is passed on to the caller, yet Load, Delete, Save and Insert
    // still record their state. InsertVariant differs: it records psInsert when the DAL answers
    // true and psNone when it answers false.
    const struct {
        const char* Name;
        bool (TModelCore::*Operation)();
        bool DalResult;
        TPersistState Expected;
    } cases[] = {
        {"Load", &TModelCore::Load, false, psLoad},
        {"Delete", &TModelCore::Delete, false, psDelete},
        {"Save", &TModelCore::Save, false, psSave},
        {"Insert", &TModelCore::Insert, false, psInsert},
        {"InsertVariant", &TModelCore::InsertVariant, true, psInsert},
        {"InsertVariant", &TModelCore::InsertVariant, false, psNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingDal dal;
        dal.Result = c.DalResult;
        TModelCore object;
        object.SetDAL(&dal);
        // Puts the object into psLoad, so a refused InsertVariant must actively fall back to
        // psNone instead of merely leaving a fresh object's state. The call list is cleared next,
        // because this preparatory call was recorded too.
        object.Load();  // a state that every case changes
        dal.Calls.clear();

        EXPECT_EQ((object.*c.Operation)(), c.DalResult);
        EXPECT_EQ(dal.Calls, std::vector<QString>{c.Name});
        EXPECT_EQ(object.GetPersistState(), c.Name == QString("Load") ? psLoad : c.Expected);
    }
}

TEST(ModelPersistence, NewIDAnswersTheDalsNumberAndLeavesTheState)
{
    TRecordingDal dal;
    TModelCore object;
    object.SetDAL(&dal);
    object.Save();
    // 41 is the preset NextNumber of the recording DAL. The number is handed to the caller, and
    // the psSave from before stays, since asking for a number stores nothing.
    EXPECT_EQ(object.NewID(), 41);
    EXPECT_EQ(object.GetPersistState(), psSave);
}

TEST(ModelPersistence, WithoutDalEveryOperationRaisesWithTheDebugText)
{
    TModelCore object;
    for (auto operation : {&TModelCore::Load, &TModelCore::Delete, &TModelCore::Save, &TModelCore::Insert,
                           &TModelCore::InsertVariant}) {
        try {
            (object.*operation)();
            FAIL() << "no exception";
        } catch (const EModelDALNotExistsException& e) {
            // The message is the object's debug text, so the failure names the UUID, ID and
            // descriptions of the object concerned.
            EXPECT_EQ(MessageOf(e), object.GetDebugText());
            EXPECT_EQ(e.GetErrorNumber(), 0);
        }
    }
    EXPECT_THROW(object.NewID(), EModelDALNotExistsException);
    // The missing DAL is noticed before the state is recorded; a failed Save must not leave the
    // object looking saved.
    EXPECT_EQ(object.GetPersistState(), psNone);
}

TEST(ModelPersistence, ReferenceOperationsNeedDalAndReference)
{
    using TReferenceOperation = bool (TModelCore::*)(TModelReference*);
    const std::pair<const char*, TReferenceOperation> operations[] = {
        {"LoadReference", &TModelCore::LoadReference},
        {"DeleteReference", &TModelCore::DeleteReference},
        {"SaveReference", &TModelCore::SaveReference},
        {"InsertReference", &TModelCore::InsertReference},
        {"InsertReferenceVariant", &TModelCore::InsertReferenceVariant},
    };
    // One message covers both reasons for refusal, a missing DAL and a missing reference, so a
    // caller cannot tell them apart by its text.
    const QString refused = "Kein Datenobjekt (DAL) für TModelCore zugewiesen oder Übergabeparameter = nil!";
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        TRecordingDal dal;
        TModelCore object;
        TModelReference reference;
        try {
            (object.*operation)(&reference);
            FAIL() << "no exception without DAL";
        } catch (const EDalCoreException& e) {
            EXPECT_EQ(MessageOf(e), refused);
            EXPECT_EQ(e.GetCode(), 0);
        }
        object.SetDAL(&dal);
        // The DAL is now present, so this refusal is due to the null reference alone.
        EXPECT_THROW((object.*operation)(nullptr), EDalCoreException);
        EXPECT_TRUE((object.*operation)(&reference));
        // A single entry also proves that the refused null call did not get through to the DAL.
        EXPECT_EQ(dal.Calls, std::vector<QString>{name});
        // Unlike the plain operations, those on references leave the object's own persistence
        // state alone.
        EXPECT_EQ(object.GetPersistState(), psNone);
    }
}

TEST(ModelPersistence, SetDalWithNoneKeepsTheAttachedOne)
{
    TRecordingDal first;
    TRecordingDal second;
    TModelCore object;
    object.SetDAL(&first);
    // Passing null is ignored, so a DAL can be exchanged through SetDAL but not detached. An
    // attached DAL must therefore stay alive for as long as the object may use it.
    object.SetDAL(nullptr);
    EXPECT_EQ(object.GetDAL(), &first);
    object.SetDAL(&second);
    EXPECT_EQ(object.GetDAL(), &second);
}

// ---------------------------------------------------------------------------------------------
// Links

TEST(ModelLinks, MissingLinksRaiseTheGivenClassWithoutLogLine)
{
    TRecordingModelLog log;
    TProbeRoom room;
    try {
        // The caller chooses the exception class, so the same check can serve insertion, deletion
        // and other operations, and each reports a missing link as its own kind of failure.
        room.CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
        FAIL() << "no exception";
    } catch (const EModelDeleteException& e) {
        EXPECT_EQ(MessageOf(e), "TProbeRoom.Parent = nil or TProbeRoom.Owner = nil");
        EXPECT_EQ(e.GetErrorNumber(), 0);
    }
    EXPECT_THROW(room.CheckParentOwner(ExceptionClassOf<EModelInsertException>), EModelInsertException);
    EXPECT_TRUE(log.Lines.empty());
}

TEST(ModelLinks, LinksOfTheWrongClassRaiseNumberedGermanMessages)
{
    TProbeContainer container;
    TProbeStorey storey;
    // Each case has exactly one wrong link. In the first the container stands in as parent while
    // the owner fits, giving 1005; in the second the storey stands in as owner while the parent
    // fits, giving 2205.
    const struct {
        TModelCore* Parent;
        TModelCore* Owner;
        int Number;
        QString Message;
    } cases[] = {
        {&container, &container, 1005,
         "Fehlernummer [1005] - Parent für TProbeRoom = TProbeContainer. Erwartet wurde TProbeStorey. "},
        {&storey, &storey, 2205,
         "Fehlernummer [2205] - Owner für TProbeRoom = TProbeStorey. Erwartet wurde TProbeContainer. "},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the count of one line below belongs to that case alone.
        TRecordingModelLog log;
        TProbeRoom room(c.Parent, c.Owner);
        try {
            room.CheckParentOwner(ExceptionClassOf<EModelInsertException>);
            FAIL() << "no exception";
        } catch (const EModelCoreException& e) {
            EXPECT_EQ(e.GetErrorNumber(), c.Number);
            EXPECT_EQ(MessageOf(e), c.Message);
            // The passed insert exception class applies to missing links; a link of the wrong
            // class raises its own type, which these two checks tell apart by number.
            EXPECT_EQ(c.Number == 1005, dynamic_cast<const EModelParentUnexpectedException*>(&e) != nullptr);
            EXPECT_EQ(c.Number == 2205, dynamic_cast<const EModelOwnerUnexpectedException*>(&e) != nullptr);
        }
        // A wrong class is logged as well as raised, in contrast to a missing link, which leaves
        // the log empty.
        ASSERT_EQ(log.Lines.size(), 1u);
        EXPECT_EQ(log.Lines[0].Text, QString("(%1) - TProbeRoom.(%2)").arg(c.Number).arg(c.Message));
    }
    TProbeRoom fitting(&storey, &container);
    EXPECT_TRUE(fitting.CheckParentOwner(ExceptionClassOf<EModelInsertException>));
}

TEST(ModelLinks, InsertAndDeleteObjectKeepTheContainersFlatList)
{
    TProbeContainer container;
    TProbeStorey storey;
    // The room is on the heap because the container's Rooms list owns its entries and deletes
    // them. The unique_ptr keeps hold until insertion has succeeded, so a failed assertion does
    // not leak the room.
    auto room = std::make_unique<TProbeRoom>(&storey, &container);
    TProbeRoom* roomPtr = room.get();
    ASSERT_TRUE(room->InsertObject());
    room.release();  // the container's owning list has it now
    EXPECT_EQ(container.Rooms.FindByGUID(roomPtr->GetUUID()), roomPtr);

    // The twin lives on the stack and shares the room's UUID. Were it appended, the owning list
    // would later delete an object that was not allocated on the heap.
    TProbeRoom twin(&storey, &container);
    twin.SetUUID(roomPtr->GetUUID());
    EXPECT_FALSE(twin.InsertObject());  // same UUID: not appended
    EXPECT_EQ(container.Rooms.Count(), 1);

    container.Heated.Add(roomPtr);
    // From here on roomPtr dangles; the checks that follow look at the list counts and do not
    // touch it.
    EXPECT_TRUE(roomPtr->DeleteObject());  // frees the room
    EXPECT_EQ(container.Rooms.Count(), 0);
    EXPECT_EQ(container.Heated.Count(), 0);  // a referencing list does not keep a freed object
    EXPECT_FALSE(twin.DeleteObject());       // not in the list

    TProbeRoom orphan;
    // With no links set, the check inside each operation raises before the null owner is used as a
    // container, and the exception class matches the operation.
    EXPECT_THROW(orphan.DeleteObject(), EModelDeleteException);
    EXPECT_THROW(orphan.InsertObject(), EModelInsertException);
}

TEST(ModelLinks, ReferenceSenderChecks)
{
    TModelCore object;
    TModelCore sender;
    // At this level a real sender is accepted without an exception but answered with false; a null
    // sender raises, with a message naming the operation concerned.
    EXPECT_FALSE(object.CheckDeleteReferenceSender(&sender));
    EXPECT_FALSE(object.CheckInsertReferenceSender(&sender));
    try {
        object.CheckDeleteReferenceSender(nullptr);
        FAIL() << "no exception";
    } catch (const EModelNullReferenceException& e) {
        EXPECT_EQ(MessageOf(e), "TModelCore.DeleteReference(Sender = nil)");
    }
    try {
        object.CheckInsertReferenceSender(nullptr);
        FAIL() << "no exception";
    } catch (const EModelNullReferenceException& e) {
        EXPECT_EQ(MessageOf(e), "TModelCore.InsertReference(Sender = nil)");
    }
}

TEST(ModelLinks, ReinitializeGivesAFreshObjectAndKeepsLinksAndDal)
{
    TRecordingDal dal;
    TProbeContainer container;
    TProbeStorey storey;
    TProbeRoom room(&storey, &container);
    room.SetDAL(&dal);
    room.SetID(4);
    room.SetSN(5);
    room.SetOId(6);
    room.SetSortNum(7);
    room.SetShortDescription("R");
    room.Save();
    room.GetReports()->Add("x", 1, rcSave);
    // Set into the past so that the creation stamp made by Reinitialize is surely later.
    room.SetStampCreate(PastStamp);
    const TGuid old = room.GetUUID();

    // Identity, numbers, texts, reports and state go back to those of a new object, with a fresh
    // UUID instead of the null one. The place in the tree and the DAL survive, so the object can
    // be used again where it is.
    room.Reinitialize();
    EXPECT_NE(room.GetUUID(), old);
    EXPECT_FALSE(TModGuid::IsNull(room.GetUUID()));
    EXPECT_EQ(room.GetID(), -1);
    EXPECT_EQ(room.GetSN(), 0);
    EXPECT_EQ(room.GetOId(), -1);
    EXPECT_EQ(room.GetSortNum(), -1);
    EXPECT_EQ(room.GetShortDescription(), "");
    EXPECT_FALSE(room.GetModified());
    EXPECT_EQ(room.GetPersistState(), psNone);
    EXPECT_EQ(room.GetReports()->Count(), 0);
    EXPECT_GT(room.GetStampCreate(), PastStamp);
    EXPECT_EQ(room.GetDAL(), &dal);
    EXPECT_EQ(room.GetParent(), &storey);
    EXPECT_EQ(room.GetOwner(), &container);

    TModelCore orphan;
    // Without parent and owner the object cannot be reinitialized, and the failure has its own
    // exception class.
    EXPECT_THROW(orphan.Reinitialize(), EModelInitException);
}

// A chain of objects, each the parent of the next; the last is the deepest.
std::vector<std::unique_ptr<TModelCore>> Chain(int length)
{
    // The vector may move its pointers as it grows, but the objects stay where they are, so the
    // parent pointers remain valid. The parent is read from back() before the new element is
    // added, so it is the previous object.
    std::vector<std::unique_ptr<TModelCore>> chain;
    for (int i = 0; i < length; ++i)
        chain.push_back(std::make_unique<TModelCore>(i ? chain.back().get() : nullptr, nullptr));
    return chain;
}

TEST(ModelLinks, DepthCountsParentsUpToTen)
{
    // Pairs of chain length and expected depth. Four objects give the last one three parents,
    // hence 3; eleven give 10; thirteen would give 12 but are cut at 10, so a result of 10 means
    // ten or more.
    const std::pair<int, int> cases[] = {{1, 0}, {4, 3}, {11, 10}, {13, 10}};
    for (const auto& [length, depth] : cases)
        EXPECT_EQ(Chain(length).back()->GetDepth(), depth) << length;
}

TEST(ModelLinks, PathOfAncestors)
{
    TModelCore building;
    building.SetShortDescription("B1");
    TModelCore storey(&building, nullptr);
    storey.SetShortDescription("EG");
    storey.SetLongDescription("Erdgeschoss");
    TModelCore room(&storey, nullptr);
    room.SetShortDescription("R1");

    // Levels counts ancestors upward from the parent, and the path lists the topmost first,
    // without the object itself. Mode 2 adds the long text after a dash and mode 0 leaves it out.
    // With two levels, room yields storey and building, so "B1 / EG - Erdgeschoss"; nine levels
    // give the same, as the chain ends there.
    const struct {
        int Levels;
        int Mode;
        QString Expected;
    } cases[] = {
        {2, 2, "B1 / EG - Erdgeschoss"},
        {2, 0, "B1 / EG"},
        {1, 2, "EG - Erdgeschoss"},
        {9, 2, "B1 / EG - Erdgeschoss"},
        {0, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(room.GetPath(c.Levels, " / ", c.Mode), c.Expected) << c.Levels << " " << c.Mode;
    // A root has no ancestors, so its path is empty whatever number of levels is asked for.
    EXPECT_EQ(building.GetPath(5, " / ", 2), "");

    // An ancestor without texts is counted but adds nothing; a long text alone stands alone.
    TModelCore blank(&room, nullptr);
    TModelCore leaf(&blank, nullptr);
    storey.SetShortDescription("");
    // Upward from leaf, the three levels are blank, room and storey. Blank adds neither text nor
    // separator, room adds "R1", and storey adds its long text without a dash because its short
    // text is now empty. The building would be the fourth level and stays out.
    EXPECT_EQ(leaf.GetPath(3, "|", 2), "Erdgeschoss|R1");
    EXPECT_EQ(leaf.GetPath(2, "|", 2), "R1");
}

TEST(ModelLinks, LinkDescriptions)
{
    TModelCore owner;
    owner.SetShortDescription("O");
    owner.SetLongDescription("Eigentümer");
    TModelCore parent;
    parent.SetShortDescription("P");
    parent.SetLongDescription("Vater");
    TModelCore linked(&parent, &owner);
    EXPECT_EQ(linked.GetOwnerShortDescription(), "O");
    EXPECT_EQ(linked.GetOwnerLongDescription(), "Eigentümer");
    EXPECT_EQ(linked.GetParentShortDescription(), "P");
    EXPECT_EQ(linked.GetParentLongDescription(), "Vater");
    TModelCore alone;
    // Missing links give empty texts instead of raising; joining the two checks both in one
    // comparison.
    EXPECT_EQ(alone.GetOwnerLongDescription() + alone.GetParentShortDescription(), "");
    EXPECT_TRUE(linked.IsSameGUID(&linked));
    EXPECT_FALSE(linked.IsSameGUID(&alone));
    EXPECT_FALSE(linked.IsSameGUID(nullptr));
}

TEST(ModelLinks, UniqueLongDescription)
{
    // Neither owning nor indexed, since the objects added to it live on the stack.
    TModelCoreList list(false, false);
    TModelCore a;
    TModelCore b;
    TModelCore named;
    named.SetUniqueLongDescription(&list, "Raum");
    EXPECT_EQ(named.GetLongDescription(), "Raum");
    // Without a list there is nothing to compare with, so the text is taken as given.
    named.SetUniqueLongDescription(nullptr, "Küche");
    EXPECT_EQ(named.GetLongDescription(), "Küche");

    a.SetLongDescription("Raum");
    b.SetLongDescription("Raum(2)");
    list.Add(&a);
    list.Add(&b);
    // "Raum" is taken by a and "Raum(2)" by b, so the count goes on to the first free number, 3.
    named.SetUniqueLongDescription(&list, "Raum");
    EXPECT_EQ(named.GetLongDescription(), "Raum(3)");
    named.SetUniqueLongDescription(&list, "raum");  // case-sensitive
    EXPECT_EQ(named.GetLongDescription(), "raum");
    list.Add(&named);  // the object itself counts when it is in the list
    // The object already reads "raum" and now meets itself in the list, so repeating the same call
    // changes the text to "raum(2)". Repeated calls on a listed object are not neutral.
    named.SetUniqueLongDescription(&list, "raum");
    EXPECT_EQ(named.GetLongDescription(), "raum(2)");
}

TEST(ModelLinks, ChangeNoticeClimbsToTheTopmostOwner)
{
    TProbeContainer top;
    TProbeContainer middle(nullptr, &top);
    TModelCore object(nullptr, &middle);

    // Three calls that must not be passed on: the change flag is false, then the sender is null,
    // then the changed object is null.
    object.NotifyModelChange(&object, &object, false);
    object.NotifyModelChange(nullptr, &object, true);
    object.NotifyModelChange(&object, nullptr, true);
    EXPECT_TRUE(top.Changes.empty());

    object.NotifyModelChange(&object, &object, true);
    ASSERT_EQ(top.Changes.size(), 1u);
    // The notice climbs from object through middle to top, and the handler there receives top
    // itself as sender. The changed object is passed through unaltered, and middle, being only on
    // the way, is not told.
    EXPECT_EQ(top.Changes[0].first, &top);
    EXPECT_EQ(top.Changes[0].second, &object);
    EXPECT_TRUE(middle.Changes.empty());
}

TEST(ModelLinks, ClearEmptiesTheReports)
{
    TModelCore object;
    object.GetReports()->Add("a", 1, rcLoad);
    EXPECT_TRUE(object.Clear());
    EXPECT_EQ(object.GetReports()->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Mementos

TEST(ModelMemento, RestoresIdentityAndDescriptionsThroughTheSetters)
{
    TModelCore object;
    object.SetID(1);
    object.SetSN(2);
    object.SetShortDescription("EG");
    object.SetLongDescription("Erdgeschoss");
    const TGuid guid = object.GetUUID();
    // The object picks the memento class that fits it, so callers can hold it through the base
    // type.
    std::unique_ptr<TModelMemento> memento = object.CreateMemento();
    EXPECT_NE(dynamic_cast<TModelCoreMemento*>(memento.get()), nullptr);

    object.SetID(9);
    object.SetUUID(TModGuid::NewGUID());
    object.SetLongDescription("anders");
    // Cleared after the changes, so a set flag afterwards can only come from the restore.
    object.SetModified(false);
    object.RestoreFromMemento(memento.get());
    EXPECT_EQ(object.GetID(), 1);
    EXPECT_EQ(object.GetSN(), 2);
    EXPECT_EQ(object.GetUUID(), guid);
    EXPECT_EQ(object.GetLongDescription(), "Erdgeschoss");
    EXPECT_TRUE(object.GetModified());
    // The short text was still "EG", so restoring it was no change; the long text differed and
    // gave the notice.
    EXPECT_EQ(object.GetLastChangedProperty(), "LongDescription");

    object.SetModified(false);
    object.RestoreFromMemento(memento.get());  // nothing differs: no change notice
    EXPECT_FALSE(object.GetModified());
}

TEST(ModelMemento, ClassChecks)
{
    TModelCore core;
    TModelProperty property;
    TModelBaseMemento baseMemento;
    // The base memento accepts any TModelBase object, here a property. That makes it valid in
    // itself yet too general for core, which needs a TModelCoreMemento.
    baseMemento.SetMemento(&property);

    // The mismatch is refused in both directions: an object given a memento of another class, and
    // a memento given an object of another class. The message names the class that refuses, the
    // method and the class that was passed.
    const struct {
        std::function<void()> Action;
        QString Message;
    } refused[] = {
        {[&] { core.RestoreFromMemento(&baseMemento); }, "Invalid ClassType TModelCore.RestoreFromMemento(TModelBaseMemento)"},
        {[&] { property.RestoreFromMemento(core.CreateMemento().get()); },
         "Invalid ClassType TModelProperty.RestoreFromMemento(TModelCoreMemento)"},
        {[&] { TModelCoreMemento m; m.SetMemento(&property); }, "Invalid ClassType TModelCoreMemento.SetMemento(TModelProperty)"},
        {[&] { TModelPropertyMemento m; m.GetMemento(&core); }, "Invalid ClassType TModelPropertyMemento.GetMemento(TModelCore)"},
    };
    TRecordingModelLog log;
    for (const auto& c : refused) {
        try {
            c.Action();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception: " << c.Message.toStdString();
        } catch (const EModelCastException& e) {
            EXPECT_EQ(MessageOf(e), c.Message);
        }
    }
    EXPECT_TRUE(log.Lines.empty());
    // A null memento counts as one of the wrong class, whereas a null object handed to a memento,
    // as below, raises EModelClassException.
    EXPECT_THROW(core.RestoreFromMemento(nullptr), EModelCastException);
    EXPECT_THROW(property.RestoreFromMemento(nullptr), EModelCastException);
    try {
        baseMemento.SetMemento(nullptr);
        FAIL() << "no exception";
    } catch (const EModelClassException& e) {
        EXPECT_EQ(MessageOf(e), "Obj = nil");
    }
    EXPECT_THROW(baseMemento.GetMemento(nullptr), EModelClassException);

    property.SetShortDescription("P");
    // Taken while the text is "P"; the later change to "Q" must not reach the memento, which shows
    // that it keeps its own value instead of looking at the object.
    auto propertyMemento = property.CreateMemento();
    EXPECT_NE(dynamic_cast<TModelPropertyMemento*>(propertyMemento.get()), nullptr);
    property.SetShortDescription("Q");
    property.RestoreFromMemento(propertyMemento.get());
    EXPECT_EQ(property.GetShortDescription(), "P");
}

} // namespace
