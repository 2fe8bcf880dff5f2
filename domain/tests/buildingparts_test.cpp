// The parts of the building model: layer materials, the element kinds and the element factory,
// the element's property parts, local element references, the storey and room value blocks, the
// room links of zones and the container's change hook.

#include "building_test_support.h"
#include "model_test_support.h"

#include "dalObject.h"
#include "modBuildingElementKinds.h"

#include <gtest/gtest.h>

using namespace core;
using namespace domain;

namespace {

using domaintest::NoValue;

/// A container with one building, one storey and two rooms.
struct TBuildingFixture : ::testing::Test, domaintest::TStoreyWithRooms {
    // GoogleTest builds a new fixture for each test, so every test starts with its own container,
    // one storey and two empty rooms. House, Storey and Rooms are plain pointers to objects the
    // container's lists own.
    void SetUp() override { AddStoreyWithRooms(); }

    /// An element of class T in Space, through a new reference.
    template <class T = TModelBuildingElement>
    T* NewElement(TModelSpace* space)
    {
        // Both objects stay in unique pointers until InsertObject has run, so an exception there
        // leaks neither. The element is declared second and is thus destroyed first, while the
        // reference it has as parent still exists. After the insertion the model owns both, which
        // is why both are released.
        auto reference = std::make_unique<TModelBuildingElementReference>(space, &Bim);
        auto element = std::make_unique<T>(reference.get(), &Bim);
        EXPECT_TRUE(element->InsertObject());
        reference.release();
        return element.release();
    }
    // The parent varies between the tests (storey, house or the container itself), but the owner
    // is always Bim.
    TModelZone* NewZone(TModelCore* parent)
    {
        auto zone = std::make_unique<TModelZone>(parent, &Bim);
        return Insert(std::move(zone));
    }
};

// --- Materials ------------------------------------------------------------------------------------

TEST_F(TBuildingFixture, CopyingALayerGivesItsMaterialEveryValueOfTheSourceMaterial)
{
    TModelBuildingElement* wall = NewElement(Rooms[0]);
    TModelBuildingElementLayer source(wall, &Bim);
    TModelBuildingElementLayer target(wall, &Bim);
    TModelMaterial& m = *source.GetMaterial();
    EXPECT_EQ(m.GetParent(), &source);
    EXPECT_EQ(m.GetOwner(), &Bim);
    // A new material isn't all zero: positions 4 to 6 start without a value, the other five at 0.
    EXPECT_EQ(m.Values, (std::array<double, 8>{0, 0, 0, 0, NoValue, NoValue, NoValue, 0}));
    // Eight different numbers make a swapped or skipped position visible in the copy.
    m.Values = {1, 2, 3, 4, 5, 6, 7, 8};
    m.Text = QStringLiteral("Kalkputz");
    m.GetMaterialGroupType()->SetType(mgdPlasters);
    m.GetMaterialType()->SetType(mmdClay);
    m.Flag = true;

    EXPECT_TRUE(target.Copy(&source));
    const TModelMaterial& copied = *target.GetMaterial();
    EXPECT_EQ(copied.Values, (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(copied.Text, QStringLiteral("Kalkputz"));
    // The captions prove that the types came over: mgdPlasters reads "Putze" and mmdClay reads
    // "Ton".
    EXPECT_EQ(target.GetMaterial()->GetMaterialGroupType()->GetCaption(), QStringLiteral("Putze"));
    EXPECT_EQ(target.GetMaterial()->GetMaterialType()->GetCaption(), QStringLiteral("Ton"));
    EXPECT_TRUE(copied.Flag);
    // The copy fills the target's own material. Sharing the source's object would pass all checks
    // above and fail here.
    EXPECT_NE(target.GetMaterial(), source.GetMaterial());

    // The layer's reset resets its material.
    target.Reinitialize();
    // The reference taken before the reset is read again, so the reset must change the material in
    // place and not replace it.
    EXPECT_EQ(copied.Values, (std::array<double, 8>{0, 0, 0, 0, NoValue, NoValue, NoValue, 0}));
    EXPECT_TRUE(copied.Text.isEmpty());
    EXPECT_FALSE(copied.Flag);
    EXPECT_EQ(target.GetMaterial()->GetMaterialGroupType()->GetCaption(), QStringLiteral("-"));
    EXPECT_EQ(target.GetMaterial()->GetMaterialType()->GetCaption(), QStringLiteral("?"));
}

// A layer makes its material even without an owner, and the material then has the layer as parent
// but can't be reset.
TEST(DomainMaterial, AMaterialOfALayerMadeWithoutOwnerCannotBeReset)
{
    TModelBuildingElementLayer layer;
    ASSERT_NE(layer.GetMaterial(), nullptr);
    EXPECT_EQ(layer.GetMaterial()->GetParent(), &layer);
    EXPECT_THROW(layer.GetMaterial()->Reinitialize(), EModelInitException);
    TModelMaterial material;
    TModelBuildingElementLayer other;
    // A material copies only from a material; the layer that holds one is refused with an
    // exception.
    EXPECT_THROW(material.Copy(&other), EModelCopyException);
}

// --- Element kinds --------------------------------------------------------------------------------

template <class T>
int CodeOf()
{
    // The element has neither parent nor owner and is never inserted, so the code read here comes
    // from construction alone.
    T element;
    return element.GetElementType()->GetID();
}

// The numbers are written out instead of taken from the enumeration, so a member that is moved or
// inserted there fails the test. The codes run from 1 to 14 without a gap.
TEST(DomainElementKinds, EveryKindCarriesItsTypeCodeUntilReset)
{
    const std::pair<int, int> codes[] = {
        {CodeOf<TModelBuildingElementWall>(), 1},    {CodeOf<TModelBuildingElementDoor>(), 2},
        {CodeOf<TModelBuildingElementWindow>(), 3},  {CodeOf<TModelBuildingElementStorey>(), 4},
        {CodeOf<TModelBuildingElementRoof>(), 5},    {CodeOf<TModelBuildingElementColumn>(), 6},
        {CodeOf<TModelBuildingElementBeam>(), 7},    {CodeOf<TModelBuildingElementDormer>(), 8},
        {CodeOf<TModelBuildingElementLanding>(), 9}, {CodeOf<TModelBuildingElementStair>(), 10},
        {CodeOf<TModelBuildingElementBaseSlap>(), 11}, {CodeOf<TModelBuildingElementDuct>(), 12},
        {CodeOf<TModelBuildingElementOpening>(), 13}, {CodeOf<TModelBuildingElementFacade>(), 14},
    };
    for (const auto& [actual, expected] : codes)
        EXPECT_EQ(actual, expected);
}

// The presets differ by kind: a window's third value starts at 0, while the five values of a roof
// start as NoValue.
TEST_F(TBuildingFixture, KindsStartWithTheirPresetsAndResetToThem)
{
    auto* window = NewElement<TModelBuildingElementWindow>(Rooms[0]);
    EXPECT_EQ(window->GetElementType()->GetType(), bctWindow);
    EXPECT_EQ(window->GetKindType()->GetType(), bwtNone);
    EXPECT_EQ(window->GetGlazingType()->GetType(), witNone);
    EXPECT_EQ(window->GetValue(3), 0);

    auto* roof = NewElement<TModelBuildingElementRoof>(Rooms[0]);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(roof->GetValue(i), NoValue) << i;
    roof->GetKindType()->SetType(brtGable);
    roof->SetValue(2, 35);
    roof->Reinitialize();
    // The reset also takes the element type, so the object is still a roof by class but reports
    // bctNone. Code that tells kinds apart by type code can't recognise a roof after its reset.
    EXPECT_EQ(roof->GetElementType()->GetType(), bctNone);
    EXPECT_EQ(roof->GetKindType()->GetType(), brtNone);
    EXPECT_EQ(roof->GetValue(2), NoValue);

    window->GetGlazingType()->SetType(witDouble);
    window->SetValue(1, 1.2);
    // For a window, Clear returns the glazing to none and the value 1.2 to 0, not to NoValue.
    EXPECT_TRUE(window->Clear());
    EXPECT_EQ(window->GetGlazingType()->GetType(), witNone);
    EXPECT_EQ(window->GetValue(1), 0);
}

// Between two windows the kind's own type and values come over; into a door, the shared element
// part still arrives before the exception.
TEST_F(TBuildingFixture, KindsCopyTheirOwnValuesAndRefuseAnotherKind)
{
    auto* source = NewElement<TModelBuildingElementWindow>(Rooms[0]);
    auto* target = NewElement<TModelBuildingElementWindow>(Rooms[1]);
    source->GetGlazingType()->SetType(witTripleHeatInsulation);
    source->SetValue(2, 0.8);
    source->GetOrientation()->SetAzimuth(180);
    EXPECT_TRUE(target->Copy(source));
    EXPECT_EQ(target->GetGlazingType()->GetType(), witTripleHeatInsulation);
    EXPECT_EQ(target->GetValue(2), 0.8);

    // The element part is copied before the kind is refused.
    auto* door = NewElement<TModelBuildingElementDoor>(Rooms[1]);
    // The refused copy leaves the door changed: it has azimuth 180 and reports the window type.
    // Whoever catches the exception can't count on an untouched target.
    EXPECT_THROW(door->Copy(source), EModelCopyException);
    EXPECT_EQ(door->GetOrientation()->GetAzimuth(), 180);
    EXPECT_EQ(door->GetElementType()->GetType(), bctWindow);
}

TEST_F(TBuildingFixture, ALandingHandsCopyAndResetOnToItsDetail)
{
    auto* landing = NewElement<TModelBuildingElementLanding>(Rooms[0]);
    auto* source = NewElement<TModelBuildingElementLanding>(Rooms[1]);
    EXPECT_FALSE(landing->HasKindDetail());
    EXPECT_TRUE(landing->Copy(source)); // no detail: nothing to hand on
    auto detail = std::make_unique<TModelBuildingGeometry>();
    detail->SetWidth(3);
    // The landing takes over the detail, so from here on it is reached only through GetKindDetail.
    landing->SetKindDetail(std::move(detail));
    // The detail is handed the source element itself, which is no geometry: the copy answers false.
    EXPECT_FALSE(landing->Copy(source));
    landing->Reinitialize();
    // The cast holds because the detail set above is a geometry. Its width went from 3 to 0, so
    // the landing's reset reached it.
    EXPECT_EQ(static_cast<TModelBuildingGeometry*>(landing->GetKindDetail())->GetWidth(), 0);
}

// The value 7 lies outside these enumerations, and the fallback text depends on the type: "ohne"
// for the slab, "?" for the dormer and the opening.
TEST(DomainElementKinds, KindCaptionsForUnknownValuesAndSingleMemberCodes)
{
    EXPECT_EQ(TBuildingBaseSlapEnum::TypeToCaption(TBuildingBaseSlapType(7)), QStringLiteral("ohne"));
    EXPECT_EQ(TBuildingDormerEnum::TypeToCaption(TBuildingDormerType(7)), QStringLiteral("?"));
    EXPECT_EQ(TBuildingOpeningEnum::TypeToShortCaption(TBuildingOpeningType(7)), QStringLiteral("?"));
    EXPECT_EQ(TBuildingDormerEnum::TypeToShortCaption(bdoShed), QStringLiteral("S"));

    // The recorder has to exist before SetID runs, because the message checked at the end is
    // logged during that call.
    modeltest::TRecordingModelLog log;
    TBuildingWallEnum wall;
    // An undefined number raises nothing: 1 falls back to bwaNone with ID 0, and only the log
    // tells of it.
    wall.SetID(1);
    EXPECT_EQ(wall.GetType(), bwaNone);
    EXPECT_EQ(wall.GetID(), 0);
    EXPECT_EQ(wall.GetCaption(), QStringLiteral("ohne"));
    EXPECT_EQ(wall.GetShortCaption(), QStringLiteral("-"));
    EXPECT_TRUE(log.Contains(QStringLiteral("TBuildingWallEnum ID = 1 nicht definiert!")));
    // A text with the prefix that names no member is read as an unknown value.
    TBuildingBaseSlapEnum slab;
    slab.SetName(QStringLiteral("bslKeller"));
    EXPECT_EQ(slab.GetCaption(), QStringLiteral("ohne"));
    // Upper case with more text behind it gives 0, while the exact spelling below gives 2.
    slab.SetName(QStringLiteral("BSLSUSPENDEDFLOOR bsl"));
    EXPECT_EQ(slab.GetID(), 0);
    slab.SetName(QStringLiteral("bslSuspendedFloor"));
    EXPECT_EQ(slab.GetID(), 2);
}

// --- The element factory --------------------------------------------------------------------------

TEST_F(TBuildingFixture, TheFactoryMakesPlainElementsWithTheElementDataAccess)
{
    TDalCoreList dals;
    auto dal = std::make_unique<TDalObject>(nullptr);
    dal->SetUUID(TBuildingElementHelperClass::ElementDalGuid());
    // The list owns the data-access object after the move, so a plain pointer is kept to compare
    // with what the factory attaches.
    TDalObject* elementDal = dal.get();
    dals.Add(std::move(dal));
    TModelBuildingElementReference reference(Rooms[0], &Bim);

    // The number 3 is the window code, yet the factory answers a plain element of type bctNone.
    // The result isn't inserted, so it stays with the unique pointer, which goes before the
    // reference, the list and the container it points to.
    std::unique_ptr<TModelBuildingElement> element = TBuildingElementHelperClass::CreateElementByID(3, &reference, &dals, &Bim);
    ASSERT_NE(element, nullptr);
    const TModelBuildingElement& made = *element;
    // For a polymorphic object typeid gives the real class, so a window made here would fail the
    // comparison.
    EXPECT_EQ(typeid(made), typeid(TModelBuildingElement));
    EXPECT_EQ(element->GetElementType()->GetType(), bctNone);
    EXPECT_EQ(element->GetDAL(), elementDal);
    EXPECT_EQ(element->GetParent(), &reference);
    EXPECT_EQ(element->GetOwner(), &Bim);

    TDalCoreList empty;
    // An empty list and no list are different failures: a list without the element's data access
    // raises the not-found exception, a null list the null-reference one below.
    EXPECT_THROW(TBuildingElementHelperClass::CreateElement(bctWall, &reference, &empty, &Bim), EDalCoreDalNotFoundException);
    // The message is part of what is tested, and EXPECT_THROW can't see it, hence the explicit
    // try. ADD_FAILURE is reached only when nothing was thrown.
    try {
        TBuildingElementHelperClass::CreateElement(bctWall, nullptr, &dals, &Bim);
        ADD_FAILURE();
    } catch (const EModelParentException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("TBuildingElementHelperClass.CreateElement(Parent = nil) Für die Erzeugung des Elements "
                                 "wird ein Parent erwartet!"));
    }
    try {
        TBuildingElementHelperClass::CreateElement(bctWall, &reference, nullptr, &Bim);
        ADD_FAILURE();
    } catch (const EModelNullReferenceException& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("TBuildingElementHelperClass.CreateElement(Dals = nil) Liste mit Dals erwartet!"));
    }
}

// --- Element property parts -----------------------------------------------------------------------

TEST_F(TBuildingFixture, TheEnergyConsultingPartComesOnFirstUseAndIsCopiedOnlyIntoAPresentOne)
{
    TModelBuildingElement* with = NewElement(Rooms[0]);
    TModelBuildingElement* without = NewElement(Rooms[1]);
    EXPECT_FALSE(with->HasEnergyConsultingProperties());
    // The getter creates the part, so merely reading it changes what HasEnergyConsultingProperties
    // answers. The Has call must therefore come first.
    TModelBuildingElementEnergyConsultingProperties* part = with->GetEnergyConsultingProperties();
    EXPECT_TRUE(with->HasEnergyConsultingProperties());
    EXPECT_TRUE(part->GetCladdingSurface());
    part->SetCladdingSurface(false);
    part->SetSecondFlag(true);
    EXPECT_EQ(with->GetProperties()->Values, (std::array<double, 4>{NoValue, NoValue, NoValue, NoValue}));
    with->GetProperties()->Values[1] = 2.5;

    // With the part into one without: the target stays without it.
    EXPECT_TRUE(without->Copy(with));
    EXPECT_FALSE(without->HasEnergyConsultingProperties());
    EXPECT_EQ(without->GetProperties()->Values[1], 2.5);
    // Without the part into one with it: false.
    EXPECT_FALSE(with->Copy(without));
    // Both have it: the flags come over.
    without->GetEnergyConsultingProperties();
    // The false and true that arrive here also show that the refused copy just before left the
    // flags of its target alone.
    EXPECT_TRUE(without->Copy(with));
    EXPECT_FALSE(without->GetEnergyConsultingProperties()->GetCladdingSurface());
    EXPECT_TRUE(without->GetEnergyConsultingProperties()->GetSecondFlag());

    // Clear resets only the cladding flag; the element's reset clears the part and the values.
    part->Clear();
    EXPECT_TRUE(part->GetCladdingSurface());
    EXPECT_TRUE(part->GetSecondFlag());
    // The part survives the element's reset and goes back to its default, the values return to
    // NoValue, and the description becomes "Bauteil".
    without->Reinitialize();
    EXPECT_TRUE(without->GetEnergyConsultingProperties()->GetCladdingSurface());
    EXPECT_EQ(without->GetProperties()->Values[1], NoValue);
    EXPECT_EQ(without->GetLongDescription(), QStringLiteral("Bauteil"));
}

// --- Local element references ---------------------------------------------------------------------

TEST_F(TBuildingFixture, ALocalReferenceIsListedOnceAndGoesWithTheElementItNames)
{
    // The wall will list the window: the local reference has the wall's own reference as parent
    // and the window as target.
    TModelBuildingElement* wall = NewElement(Rooms[0]);
    TModelBuildingElement* window = NewElement(Rooms[1]);
    TModelBuildingElementReference* wallReference = wall->GetReferences()->First();
    auto local = std::make_unique<TModelBuildingLocalElementReference>(wallReference, &Bim);
    // The failed insertion leaves the object with the unique pointer, so the same one can be given
    // its target and inserted again.
    EXPECT_THROW(local->InsertObject(), EModelInsertException); // no target yet
    local->SetReferenceTo(window);
    ASSERT_TRUE(local->InsertObject());
    TModelBuildingLocalElementReference* inWall = local.release();
    // Inserting it twice answers false and adds nothing, so the count stays at 1.
    EXPECT_FALSE(inWall->InsertObject());
    EXPECT_EQ(wallReference->GetLocalReferences()->Count(), 1);
    EXPECT_EQ(inWall->GetReferenceFrom(), wallReference);
    EXPECT_EQ(inWall->GetElement(), wall);
    // The search goes by the element a local reference points to. The wall only holds the
    // reference, so looking for the wall finds nothing.
    EXPECT_EQ(wallReference->GetLocalReferences()->FindByElement(window), inWall);
    EXPECT_EQ(wallReference->GetLocalReferences()->FindByElement(wall), nullptr);

    // Deleting the window also removes the entry in the wall's reference, so inWall isn't used
    // after this. Of the two elements one remains.
    EXPECT_TRUE(window->DeleteObject());
    EXPECT_FALSE(wallReference->HasLocalReferences());
    EXPECT_EQ(Bim.GetBuildingElements()->Count(), 1);
    EXPECT_TRUE(wall->DeleteObject());
    // The room's reference to the wall was made by NewElement and goes together with the wall.
    EXPECT_EQ(Rooms[0]->GetElementReferences()->Count(), 0);
}

// --- Storey and room blocks -----------------------------------------------------------------------

TEST_F(TBuildingFixture, StoreyValuesAndRoomBlocksAreCopiedAndReset)
{
    // Negative input is treated by position: -2 is kept as the fourth value, but -3 as the sixth
    // reads back as NoValue. The fifth takes 4 after an earlier -1.
    Storey->SetFourthValue(-2);
    Storey->SetFifthValue(-1);
    Storey->SetFifthValue(4);
    Storey->SetSixthValue(-3);
    // Position 15 stands for the whole block: if it is copied and reset, the block isn't cut short
    // before it.
    Storey->GetProperties()->Block[15] = 9;
    EXPECT_EQ(Storey->GetValue(4), -2);
    EXPECT_EQ(Storey->GetValue(5), 4);
    EXPECT_EQ(Storey->GetValue(6), NoValue);

    // The second storey is never inserted, so it stays a local of the test although it names House
    // as parent.
    TModelFloor copy(House, &Bim);
    EXPECT_TRUE(copy.Copy(Storey));
    EXPECT_EQ(copy.GetValue(5), 4);
    EXPECT_EQ(copy.GetProperties()->Block[15], 9);
    Storey->Reinitialize();
    // A reset storey isn't uniform: the fourth and fifth values become 0, the second becomes
    // NoValue.
    EXPECT_EQ(Storey->GetValue(4), 0);
    EXPECT_EQ(Storey->GetValue(5), 0);
    EXPECT_EQ(Storey->GetValue(2), NoValue);
    EXPECT_EQ(Storey->GetProperties()->Block[15], 0);

    Rooms[0]->GetProperties()->Block[0] = 7;
    EXPECT_TRUE(Rooms[1]->Copy(Rooms[0]));
    EXPECT_EQ(Rooms[1]->GetProperties()->Block[0], 7);
    TModelFloorProperties floorBlock;
    // Storey and room blocks are separate classes, and a copy between them raises an exception
    // instead of answering false.
    EXPECT_THROW(floorBlock.Copy(Rooms[0]->GetProperties()), EModelCopyException);
}

// --- Zones and rooms ------------------------------------------------------------------------------

TEST_F(TBuildingFixture, RemovingRoomsUnlinksBothSidesAndDeletingAZoneKeepsItsRooms)
{
    TModelZone* zone = NewZone(Storey);
    EXPECT_FALSE(zone->RemoveRoom(nullptr));
    for (TModelRoom* room : Rooms) {
        // Zone and room each keep a list of the other, and Add fills only the list it is called
        // on. A full link therefore takes both calls.
        zone->GetRooms()->Add(room);
        room->GetZones()->Add(zone);
    }
    // Both rooms must lose the zone as well; clearing only the zone's list would leave them naming
    // a zone that no longer lists them.
    zone->RemoveAllRooms();
    EXPECT_FALSE(zone->HasRooms());
    for (TModelRoom* room : Rooms)
        EXPECT_FALSE(room->HasZones());

    // A copy takes the source's rooms even into an empty list; a room's empty zone list stays empty.
    TModelZone* other = NewZone(House);
    other->GetRooms()->Add(Rooms[1]);
    EXPECT_TRUE(zone->Copy(other));
    ASSERT_EQ(zone->GetRooms()->Count(), 1);
    EXPECT_EQ(zone->GetRooms()->First(), Rooms[1]);
    EXPECT_TRUE(Rooms[0]->Copy(Rooms[1]));
    EXPECT_FALSE(Rooms[0]->HasZones());
    // A room whose zone list holds zones, copied from one whose list was never made: false.
    Rooms[0]->GetZones()->Add(zone);
    TModelRoom fresh(Storey, &Bim);
    EXPECT_FALSE(Rooms[0]->Copy(&fresh));

    // The zone already lists this room through the copy above, so this call completes the link
    // that the deletion has to undo.
    Rooms[1]->GetZones()->Add(zone);
    EXPECT_TRUE(zone->DeleteObject());
    // Deleting a zone removes links, not rooms: both rooms stay in the container and in their
    // storey.
    EXPECT_EQ(Bim.GetRooms()->Count(), 2);
    EXPECT_EQ(Storey->GetRooms()->Count(), 2);
    EXPECT_FALSE(Rooms[1]->HasZones());
}

// Leaving zones and being deleted reach differently far: the first follows the room's own list,
// the second also finds zones that list the room without being named by it.
TEST_F(TBuildingFixture, ARoomLeavesItsZonesAndNoZoneKeepsADeletedRoom)
{
    TModelZone* named = NewZone(Storey);
    TModelZone* oneSided = NewZone(House); // lists the room, the room does not name it
    named->GetRooms()->Add(Rooms[0]);
    Rooms[0]->GetZones()->Add(named);
    oneSided->GetRooms()->Add(Rooms[0]);

    // Only the zone named by the room lets go of it; the one-sided zone is missed because nothing
    // on the room's side leads there.
    Rooms[0]->LeaveZones();
    EXPECT_FALSE(named->HasRooms());
    EXPECT_TRUE(oneSided->HasRooms());
    EXPECT_TRUE(Rooms[0]->HasZones()); // its own list stays

    EXPECT_TRUE(Rooms[0]->DeleteObject());
    // Deletion can't rely on the room's list, since a zone that kept the room would hold a pointer
    // to a deleted object.
    EXPECT_FALSE(oneSided->HasRooms());
    EXPECT_EQ(Storey->GetRooms()->Count(), 1);
}

// The hook is called directly and the room is never really deleted, so what changes below is the
// work of the hook alone.
TEST_F(TBuildingFixture, TheContainerForgetsADeletedObjectInZoneMembersAndElementChildren)
{
    TModelZone* zone = NewZone(&Bim);
    TModelBuildingElement* wall = NewElement(Rooms[0]);
    zone->GetMembers()->Add(Rooms[0]);
    wall->GetChildren()->Add(Rooms[0]);
    TModelZone* bare = NewZone(House);

    // With false as the last argument the change is no deletion, and the zone keeps its member.
    Bim.OnModelChange(&Bim, Rooms[0], false);
    EXPECT_TRUE(zone->HasMembers());
    EXPECT_FALSE(bare->HasMembers());

    Bim.OnModelChange(&Bim, Rooms[0], true);
    // The room was the only entry in both lists, so both now count as empty.
    EXPECT_FALSE(zone->HasMembers());
    EXPECT_FALSE(wall->HasChildren());
    EXPECT_NE(nullptr, bare->GetMembers()); // every zone ends with a member list
}

} // namespace
