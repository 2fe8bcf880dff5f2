/*
 * Holds the behaviour of the building model: buildings, floors, zones and rooms under one
 * TModelBIM, with their geometry, properties and orientation. An object is entered in the BIM's
 * list of its kind and, below the BIM, in its parent's list as well; deletion takes it out of
 * both. CheckParentOwner runs before these steps and proves the classes that the later static
 * casts rely on. Zones and rooms name each other in lists on both sides, so unlinking them has to
 * visit both. Copy works from the base class down and assigns its own fields inside GuardedCopy.
 */
#include "modBIM.h"
#include "modBIMInternal.h"

#include "Numbers.h"

#include <cmath>
#include <vector>

using namespace core;

namespace domain {

namespace {

using bimdetail::AdoptOnce;

void RenumberWhenFilled(TModelCoreList& list)
{
    if (list.Count() > 0)
        list.UpdateObjectsSortNumber();
}

/// Removes Object from List when it is there (a referencing list only unlinks it).
template <class TList, class T>
bool RemoveIfListed(TList& list, T* object)
{
    // The result is a position, so 0 also means that the object was found.
    return list.Remove(object) >= 0;
}

} // namespace

// --- TBuildingElementOrientationEnum -------------------------------------------------------------

double TBuildingElementOrientationEnum::SectorToAzimuth(TBuildingElementOrientationType sector)
{
    // Sectors count clockwise in steps of 22.5 degrees: number 1 gives 0, number 3 gives (3 - 1) *
    // 22.5 = 45 and number 16 gives 337.5. Other values give -1, which AzimuthToSector turns back
    // into botNone.
    if (sector >= botN && sector <= botNNW)
        return (int(sector) - 1) * 22.5;
    return -1;
}

TBuildingElementOrientationType TBuildingElementOrientationEnum::AzimuthToSector(double degrees)
{
    if (degrees < 0)
        return botNone;
    // Whole degrees, halves to the even neighbour; the upper bound of each sector in turn.
    const double rounded = std::nearbyint(degrees);
    // Examples: 11.25 rounds to 11 and is sector 1; 11.5 rounds to 12, passes the first bound and
    // is sector 2; 340 lies above 326 and within 348, so it is sector 16. A value that rounds
    // above 348, such as 350, leaves the loop and is north again.
    static constexpr int upper[] = {11, 33, 56, 78, 101, 123, 146, 168, 191, 213, 236, 258, 281, 303, 326, 348};
    for (int i = 0; i < 16; ++i)
        if (rounded <= upper[i])
            return TBuildingElementOrientationType(i + 1);
    return botN;
}

void TBuildingElementOrientationEnum::SetBuildingElementOrientationType(TBuildingElementOrientationType value)
{
    // Leaving early keeps a finer azimuth. With 50 degrees the sector is number 3; setting number
    // 3 again must not pull the azimuth to the sector's 45.
    if (value == GetType())
        return;
    SetType(value);
    FAzimuth = SectorToAzimuth(value);
}

void TBuildingElementOrientationEnum::SetID(int code)
{
    if (code == GetID())
        return;
    // The base turns the code into a type first; the azimuth is then derived from that type.
    TBase::SetID(code);
    FAzimuth = SectorToAzimuth(GetType());
}

void TBuildingElementOrientationEnum::SetAzimuth(double degrees)
{
    if (degrees == FAzimuth)
        return;
    FAzimuth = degrees;
    // Calls SetType and not SetBuildingElementOrientationType, which would overwrite the azimuth
    // just stored with the middle of its sector, for example 50 with 45.
    SetType(AzimuthToSector(degrees));
}

bool TBuildingElementOrientationEnum::IsAssigned() const
{
    return GetType() != botNone && !TModelCoreConst::IsNull(FAzimuth);
}

// --- TModelBuildingGeometry ---------------------------------------------------------------------

bool TModelBuildingGeometry::Copy(const TModelBase* source)
{
    // The copies in this unit follow one pattern: the base part first, then the source as its
    // concrete class, then the own fields in GuardedCopy, which also receives the base's result. A
    // new field has to be added to the lambda, and to Clear or Reinitialize where the class has
    // one.
    const bool result = TModelBase::Copy(source);
    const auto& other = RequireCopySource<TModelBuildingGeometry>(this, source);
    return GuardedCopy(result, [&] {
        FSurfaceShape.SetType(other.FSurfaceShape.GetType());
        FVolumeShape.SetType(other.FVolumeShape.GetType());
        FWidth = other.FWidth;
        FHeight = other.FHeight;
        FLength = other.FLength;
        FPerimeter = other.FPerimeter;
        FArea = other.FArea;
        FVolume = other.FVolume;
        AreaText = other.AreaText;
        VolumeText = other.VolumeText;
    });
}

bool TModelBuildingGeometry::Clear()
{
    TModelBase::Clear();
    FSurfaceShape.SetType(bstNone);
    FVolumeShape.SetType(bvtNone);
    FWidth = FHeight = FLength = FPerimeter = FArea = FVolume = 0;
    AreaText.clear();
    VolumeText.clear();
    return true;
}

// --- TModelBuildingComponent --------------------------------------------------------------------

bool TModelBuildingComponent::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    const auto& other = RequireCopySource<TModelBuildingComponent>(this, source);
    return GuardedCopy(result, [&] {
        // The list is replaced only when this object already holds media; a missing or empty list
        // stays as it is. Once there are media to replace, a source without a list is an error.
        if (FMedia && FMedia->Count() > 0) {
            if (!other.FMedia)
                throw std::runtime_error("no source media list");
            FMedia->CopyFrom(other.FMedia.get());
        }
    });
}

void TModelBuildingComponent::Reinitialize()
{
    TModelComponent::Reinitialize();
    if (FMedia && FMedia->Count() > 0)
        FMedia->Clear();
}

TModelBuildingMediaList* TModelBuildingComponent::GetMediaList()
{
    // Made on the first request, so the caller gets a list and not null. Code that merely wants to
    // know whether there are media should not call this, because the call itself creates the list.
    if (!FMedia)
        FMedia = std::make_unique<TModelBuildingMediaList>(false, false);
    return FMedia.get();
}

TModelBIM* TModelBuildingComponent::BIM() const
{
    // The cast is unchecked. It holds for objects whose CheckParentOwner demands a TModelBIM as
    // owner, so that check has to come before the first use.
    return static_cast<TModelBIM*>(GetOwner());
}

// --- TModelBIM ----------------------------------------------------------------------------------

TModelBIM::~TModelBIM() = default;

void TModelBIM::OnModelChange(TModelCore*, TModelBase* obj, bool flag)
{
    // Works only with the flag set. The object is then taken out of the zones' member lists and
    // the building elements' child lists, so that these no longer point to it. The casts below are
    // unchecked: obj has to be a TModelCore.
    if (!flag || !obj)
        return;
    for (int i = 0; i < FZones.Count(); ++i)
        FZones.GetItem(i)->GetMembers()->Remove(static_cast<TModelCore*>(obj));
    for (int i = 0; i < FBuildingElements.Count(); ++i)
        if (TModelBuildingElement* element = FBuildingElements.GetItem(i); element->HasChildren())
            element->GetChildren()->Remove(static_cast<TModelCore*>(obj));
}

// --- Property blocks ----------------------------------------------------------------------------

bool TModelSpacePropertyBlock::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelSpacePropertyBlock>(this, source);
    return GuardedCopy(result, [&] { Block = o.Block; });
}

bool TModelSpacePropertyBlock::Clear()
{
    Block.fill(0);
    return true;
}

bool TModelFloorProperties::Copy(const TModelBase* source)
{
    // The base copy asks just for a TModelSpacePropertyBlock and would also take the block of a
    // room. This check comes first, so a source of the wrong kind is refused before anything is
    // copied.
    RequireCopySource<TModelFloorProperties>(this, source);
    return TModelSpacePropertyBlock::Copy(source);
}

bool TModelRoomProperties::Copy(const TModelBase* source)
{
    RequireCopySource<TModelRoomProperties>(this, source);
    return TModelSpacePropertyBlock::Copy(source);
}

// --- TModelBuildingProperties -------------------------------------------------------------------

bool TModelBuildingProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingProperties>(this, source);
    return GuardedCopy(result, [&] {
        FRoofHeating.SetType(o.FRoofHeating.GetType());
        FWindowIso.SetType(o.FWindowIso.GetType());
        FSkylightIso.SetType(o.FSkylightIso.GetType());
        HasSkylight = o.HasSkylight;
        BasementIsHeated = o.BasementIsHeated;
        HasBasement = o.HasBasement;
        NumberOfCompleteStoreys = o.NumberOfCompleteStoreys;
        NumberOfApartments = o.NumberOfApartments;
        NumberOfRoofStoreys = o.NumberOfRoofStoreys;
        FloorHeight = o.FloorHeight;
        BuildingBasicFloorArea = o.BuildingBasicFloorArea;
        AtticHeight = o.AtticHeight;
        BasementHeight = o.BasementHeight;
        JambWallHeight = o.JambWallHeight;
        RoofSlope = o.RoofSlope;
        RoofGableSlope = o.RoofGableSlope;
        H1 = o.H1;
        H2 = o.H2;
        S1 = o.S1;
    });
}

bool TModelBuildingProperties::Clear()
{
    TModelBase::Clear();
    FRoofHeating.SetType(bhtNone);
    FWindowIso.SetType(witNone);
    FSkylightIso.SetType(witNone);
    HasSkylight = BasementIsHeated = HasBasement = false;
    NumberOfCompleteStoreys = NumberOfApartments = NumberOfRoofStoreys = 0;
    FloorHeight = BuildingBasicFloorArea = AtticHeight = BasementHeight = JambWallHeight = RoofSlope = RoofGableSlope =
        H1 = H2 = S1 = 0;
    return true;
}

// --- TModelBuilding -----------------------------------------------------------------------------

TModelBuilding::~TModelBuilding() = default;

bool TModelBuilding::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // A building stands directly below the BIM, which is therefore both its parent and its owner.
    return CheckLinkClasses<TModelBIM, TModelBIM>(exceptionClass);
}

bool TModelBuilding::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // The parts go first, while the building is still in the BIM's list; the building itself is
    // taken out last.
    FFloors.DeleteObjects();
    FZones.DeleteObjects();
    return DeleteFromList(*BIM()->GetBuildings());
}

bool TModelBuilding::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelBuildingComponent::InsertObject();
    return InsertIntoList(*BIM()->GetBuildings());
}

void TModelBuilding::UpdateSortNumbers()
{
    RenumberWhenFilled(FFloors);
    RenumberWhenFilled(FZones);
}

bool TModelBuilding::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelBuilding>(this, source);
    return GuardedCopy(result, [&] {
        // The parts are copied before the plain fields. If one of them fails, the exception leaves
        // the lambda and the assignments below are not made.
        if (!FGeometry.Copy(&o.FGeometry) || !FProperties.Copy(&o.FProperties))
            throw std::runtime_error("part not copied");
        FBuildingType.SetType(o.FBuildingType.GetType());
        FLocation.SetType(o.FLocation.GetType());
        FAddition.SetType(o.FAddition.GetType());
        FSurfaceShape.SetType(o.FSurfaceShape.GetType());
        FRoof.SetType(o.FRoof.GetType());
        FFacade.SetType(o.FFacade.GetType());
        FConstruction.SetType(o.FConstruction.GetType());
        FHeating.SetType(o.FHeating.GetType());
        FCharacteristicLength = o.FCharacteristicLength;
        FPartOfUnheatedArea = o.FPartOfUnheatedArea;
        ElevationOfTerrain = o.ElevationOfTerrain;
        ElevationOfRefHeight = o.ElevationOfRefHeight;
        YearOfConstruction = o.YearOfConstruction;
        HeatableLivingArea = o.HeatableLivingArea;
        HeatedVolumeOfBuilding = o.HeatedVolumeOfBuilding;
        UsefulFloorArea = o.UsefulFloorArea;
        InsideTemperature = o.InsideTemperature;
        AmbientTemperature = o.AmbientTemperature;
    });
}

void TModelBuilding::ResetValues()
{
    FGeometry.Clear();
    FProperties.Clear();
    // SetID is reached through the common base TModelEnum, so one loop can reset enums of
    // different types. A new enum member of the building has to be added to this list.
    for (auto* e : std::initializer_list<TModelEnum*>{&FBuildingType, &FLocation, &FAddition, &FSurfaceShape, &FRoof,
                                                      &FFacade, &FConstruction, &FHeating})
        e->SetID(0);
    FCharacteristicLength.fill(0);
    // These values become NullValue, while the geometry, the properties and the characteristic
    // lengths go back to 0.
    FPartOfUnheatedArea = ElevationOfTerrain = ElevationOfRefHeight = YearOfConstruction = HeatableLivingArea =
        HeatedVolumeOfBuilding = UsefulFloorArea = InsideTemperature = AmbientTemperature = TModelCoreConst::NullValue;
}

void TModelBuilding::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    ResetValues();
    SetUniqueLongDescription(BIM()->GetBuildings(), QStringLiteral("Gebäude"));
}

void TModelBuilding::SetCharacteristicLength(int index, double value)
{
    if (index < 3 || index > 8 || value < 0)
        return;
    // The indexes 3 to 8 map to the slots 0 to 5, so index 5 is stored in slot 2. Another index or
    // a negative value changes nothing, and the getter answers 0 for an index outside the range.
    FCharacteristicLength[index - 3] = value;
}

double TModelBuilding::GetCharacteristicLength(int index) const
{
    return index >= 3 && index <= 8 ? FCharacteristicLength[index - 3] : 0;
}

void TModelBuilding::SetPartOfUnheatedArea(double value)
{
    // A negative value is ignored and the old one stays.
    if (value >= 0)
        FPartOfUnheatedArea = value;
}

// --- TModelFloor --------------------------------------------------------------------------------

TModelFloor::~TModelFloor() = default;

bool TModelFloor::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBuilding, TModelBIM>(exceptionClass);
}

bool TModelFloor::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    // Rooms go before zones, so the zones of this floor that a room names still exist while the
    // rooms are being deleted.
    FRooms.DeleteObjects();
    FZones.DeleteObjects();
    // The result says whether the building's list held the floor; the outcome for the BIM's list
    // is not reported. It is kept in a local, so nothing of the floor is needed after
    // DeleteFromList.
    const bool listed = RemoveIfListed(*static_cast<TModelBuilding*>(GetParent())->GetFloors(), this);
    DeleteFromList(*BIM()->GetFloors());
    return listed;
}

bool TModelFloor::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // Enters the floor in the building's list first and in the BIM's list second. DeleteObject has
    // to undo both.
    AdoptOnce(*static_cast<TModelBuilding*>(GetParent())->GetFloors(), this);
    return InsertIntoList(*BIM()->GetFloors());
}

void TModelFloor::UpdateSortNumbers()
{
    RenumberWhenFilled(FZones);
    RenumberWhenFilled(FRooms);
}

bool TModelFloor::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelFloor>(this, source);
    return GuardedCopy(result, [&] {
        FValues = o.FValues;
        FHeating.SetType(o.FHeating.GetType());
        FFloorType.SetType(o.FFloorType.GetType());
        if (!FProperties.Copy(&o.FProperties) || !FGeometry.Copy(&o.FGeometry))
            throw std::runtime_error("part not copied");
    });
}

void TModelFloor::Reinitialize()
{
    // Has to come first, because the description below casts the parent to TModelBuilding without
    // a check.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    SetUniqueLongDescription(static_cast<TModelBuilding*>(GetParent())->GetFloors(), QStringLiteral("Geschoss"));
    FFloorType.SetType(mftNone);
    FHeating.SetType(bhtNone);
    FValues = DefaultValues;
    FGeometry.Clear();
    FProperties.Clear();
}

// --- TModelPlacement, TModelSpace ---------------------------------------------------------------

bool TModelPlacement::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlacement>(this, source);
    return GuardedCopy(result, [&] { FHeating.SetType(o.FHeating.GetType()); });
}

void TModelPlacement::Reinitialize()
{
    TModelBuildingComponent::Reinitialize();
    FHeating.SetType(bhtNone);
}

TModelSpace::~TModelSpace() = default;

bool TModelSpace::Copy(const TModelBase* source)
{
    const bool result = TModelPlacement::Copy(source);
    const auto& o = RequireCopySource<TModelSpace>(this, source);
    return GuardedCopy(result, [&] {
        FSurfaceShape.SetType(o.FSurfaceShape.GetType());
        FVolumeShape.SetType(o.FVolumeShape.GetType());
        InsideTemperature = o.InsideTemperature;
        Length = o.Length;
        Width = o.Width;
        Height = o.Height;
        Area = o.Area;
        Volume = o.Volume;
    });
}

void TModelSpace::Reinitialize()
{
    TModelPlacement::Reinitialize();
    FSurfaceShape.SetType(bstNone);
    FVolumeShape.SetType(bvtNone);
    InsideTemperature = TModelCoreConst::NullValue;
    Length = Width = Height = Area = Volume = 0;
}

void TModelSpace::DeleteElementReferences()
{
    FElementReferences.DeleteObjects();
}

// --- TModelZone ---------------------------------------------------------------------------------

TModelZone::~TModelZone() = default;

bool TModelZone::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    // A zone may belong to a building, a floor or the BIM itself, so no single parent class can be
    // demanded as for floors and rooms. Only the owner's class is fixed here, and the casts of
    // GetOwner in this class depend on it.
    TModelCore::CheckParentOwner(exceptionClass);
    const TModelCore* owner = GetOwner();
    if (!dynamic_cast<const TModelBIM*>(owner))
        throw EModelOwnerUnexpectedException(typeid(*this), typeid(*owner), typeid(TModelBIM), QString(),
                                             OwnerUnexpectedErrorNumber);
    return true;
}

core::TModelCoreList* TModelZone::GetMembers()
{
    // Created on the first request. Copy and Reinitialize ask HasMembers first, so they do not
    // create a list just to fill or empty it.
    if (!FMembers)
        FMembers = std::make_unique<TModelCoreList>(false, false);
    return FMembers.get();
}

bool TModelZone::RemoveRoom(TModelRoom* room)
{
    if (!room)
        return false;
    // Unlinks both sides: the zone forgets the room, then the room forgets the zone. The result
    // tells only whether the room had named the zone, so a link known just to the zone is removed
    // but gives false.
    FRooms.Remove(room);
    return room->GetZones()->Remove(this) >= 0;
}

void TModelZone::RemoveAllRooms()
{
    // A copy: the removals change the list being walked.
    std::vector<TModelRoom*> rooms;
    for (int i = 0; i < FRooms.Count(); ++i)
        rooms.push_back(FRooms.GetItem(i));
    for (TModelRoom* room : rooms)
        RemoveRoom(room);
}

bool TModelZone::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    DeleteElementReferences();
    // The rooms stay, without the zone on either side.
    RemoveAllRooms();
    // The parent's class picks the list to leave. A zone directly below the BIM matches neither
    // cast and is taken only out of the BIM's list.
    if (auto* building = dynamic_cast<TModelBuilding*>(GetParent()))
        RemoveIfListed(*building->GetZones(), this);
    else if (auto* floor = dynamic_cast<TModelFloor*>(GetParent()))
        RemoveIfListed(*floor->GetZones(), this);
    return DeleteFromList(*static_cast<TModelBIM*>(GetOwner())->GetZones());
}

bool TModelZone::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    // Mirrors DeleteObject: building or floor list first, if the parent is one of them, then the
    // BIM's list. A new kind of parent needs a branch in both methods and in Reinitialize.
    if (auto* building = dynamic_cast<TModelBuilding*>(GetParent()))
        AdoptOnce(*building->GetZones(), this);
    else if (auto* floor = dynamic_cast<TModelFloor*>(GetParent()))
        AdoptOnce(*floor->GetZones(), this);
    return InsertIntoList(*static_cast<TModelBIM*>(GetOwner())->GetZones());
}

bool TModelZone::Copy(const TModelBase* source)
{
    const bool result = TModelSpace::Copy(source);
    const auto& o = RequireCopySource<TModelZone>(this, source);
    return GuardedCopy(result, [&] {
        FZoneType.SetType(o.FZoneType.GetType());
        // The same room objects; the rooms' own zone lists are not touched.
        FRooms.Clear();
        for (int i = 0; i < o.FRooms.Count(); ++i)
            FRooms.Add(o.FRooms.GetItem(i));
        // Like the media, members are replaced only if this zone has some; then the source must
        // have a member list too.
        if (HasMembers()) {
            if (!o.FMembers)
                throw std::runtime_error("no source member list");
            FMembers->CopyFrom(o.FMembers.get());
        }
    });
}

void TModelZone::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelSpace::Reinitialize();
    FZoneType.SetType(mztNone);
    // Empties just the zone's side. To unlink the rooms as well, use RemoveAllRooms.
    FRooms.Clear();
    if (HasMembers())
        FMembers->Clear();
    // The description is made against the list the zone belongs to, so the parent's class decides
    // which list is passed. For a parent of another class the description is left alone.
    if (auto* building = dynamic_cast<TModelBuilding*>(GetParent()))
        SetUniqueLongDescription(building->GetZones(), QStringLiteral("Zone"));
    else if (auto* floor = dynamic_cast<TModelFloor*>(GetParent()))
        SetUniqueLongDescription(floor->GetZones(), QStringLiteral("Zone"));
    else if (dynamic_cast<TModelBIM*>(GetParent()))
        SetUniqueLongDescription(static_cast<TModelBIM*>(GetOwner())->GetZones(), QStringLiteral("Zone"));
}

// --- TModelRoom ---------------------------------------------------------------------------------

TModelRoom::~TModelRoom() = default;

bool TModelRoom::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelFloor, TModelBIM>(exceptionClass);
}

TModelSpaceList* TModelRoom::GetZones()
{
    if (!FZones)
        FZones = std::make_unique<TModelSpaceList>(false, false);
    return FZones.get();
}

void TModelRoom::LeaveZones()
{
    // Reads FZones directly, because GetZones would create an empty list for a room without zones.
    if (!FZones)
        return;
    // The list holds spaces in general, so entries that are not zones are skipped. The loop
    // changes the zones' room lists and not FZones, so it needs no copy like the one in
    // RemoveAllRooms.
    for (int i = 0; i < FZones->Count(); ++i)
        if (auto* zone = dynamic_cast<TModelZone*>(FZones->GetItem(i)))
            zone->GetRooms()->Remove(this);
}

bool TModelRoom::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    DeleteElementReferences();
    // The zones the room names let it go; zone lists that name it one-sidedly and the floor's list
    // forget it when it is freed.
    if (HasZones())
        LeaveZones();
    // As with a floor, the result stands for the parent's list alone and is saved before the room
    // leaves the BIM's list.
    const bool listed = RemoveIfListed(*static_cast<TModelFloor*>(GetParent())->GetRooms(), this);
    DeleteFromList(*BIM()->GetRooms());
    return listed;
}

bool TModelRoom::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    AdoptOnce(*static_cast<TModelFloor*>(GetParent())->GetRooms(), this);
    return InsertIntoList(*BIM()->GetRooms());
}

bool TModelRoom::Copy(const TModelBase* source)
{
    const bool result = TModelSpace::Copy(source);
    const auto& o = RequireCopySource<TModelRoom>(this, source);
    return GuardedCopy(result, [&] {
        FRoomType.SetType(o.FRoomType.GetType());
        if (!FProperties.Copy(&o.FProperties))
            throw std::runtime_error("properties not copied");
        // Zones are replaced only if the room already has some; a source without a zone list is
        // then an error, not an empty result.
        if (HasZones()) {
            if (!o.FZones)
                throw std::runtime_error("no source zone list");
            FZones->CopyFrom(o.FZones.get());
        }
    });
}

void TModelRoom::Reinitialize()
{
    // Guards the cast of the parent to TModelFloor at the end, and runs before any value is reset,
    // so a wrongly linked room keeps its data when the check throws.
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelSpace::Reinitialize();
    FRoomType.SetType(mrtNone);
    if (HasZones())
        FZones->Clear();
    FProperties.Clear();
    SetUniqueLongDescription(static_cast<TModelFloor*>(GetParent())->GetRooms(), QStringLiteral("Raum"));
}

} // namespace domain
