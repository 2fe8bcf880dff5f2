#include "modBIM.h"

#include "Numbers.h"

#include <cmath>
#include <vector>

using namespace core;

namespace domain {

namespace {

void RenumberWhenFilled(TModelCoreList& list)
{
    if (list.Count() > 0)
        list.UpdateObjectsSortNumber();
}

/// Appends Object to List unless an object with its GUID is there; true when appended. An owning
/// list takes the object: its creator lets it go after a true answer.
template <class TList, class T>
bool AdoptOnce(TList& list, T* object)
{
    if (list.FindByGUID(object->GetUUID()))
        return false;
    list.Adopt(object);
    return true;
}

/// Removes Object from List when it is there (a referencing list only unlinks it).
template <class TList, class T>
bool RemoveIfListed(TList& list, T* object)
{
    return list.Remove(object) >= 0;
}

/// The further demand of both reference classes: a building element as the target.
void RequireElementTarget(const TModelCore* self, TModelCore* target)
{
    if (!dynamic_cast<TModelBuildingElement*>(target))
        throw EModelInsertException(QStringLiteral("%1.ReferenceTo = nil %2 or %1.ReferenceTo <> %3")
                                        .arg(ClassNameOf(self), QStringLiteral("TModelBuildingElement"),
                                             QStringLiteral("TModelBuildingElement")));
}

/// "(target) <-> (source)" when both ends are set, else the plain caption.
QString LinkCaption(const TModelReference& link)
{
    if (link.GetReferenceTo() && link.GetReferenceFrom())
        return QStringLiteral("(%1) <-> (%2)").arg(link.GetReferenceTo()->GetCaption(), link.GetReferenceFrom()->GetCaption());
    return link.TModelReference::GetCaption();
}

} // namespace

// --- TBuildingElementOrientationEnum -------------------------------------------------------------

double TBuildingElementOrientationEnum::SectorToAzimuth(TBuildingElementOrientationType sector)
{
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
    static constexpr int upper[] = {11, 33, 56, 78, 101, 123, 146, 168, 191, 213, 236, 258, 281, 303, 326, 348};
    for (int i = 0; i < 16; ++i)
        if (rounded <= upper[i])
            return TBuildingElementOrientationType(i + 1);
    return botN;
}

void TBuildingElementOrientationEnum::SetBuildingElementOrientationType(TBuildingElementOrientationType value)
{
    if (value == GetType())
        return;
    SetType(value);
    FAzimuth = SectorToAzimuth(value);
}

void TBuildingElementOrientationEnum::SetID(int code)
{
    if (code == GetID())
        return;
    TBase::SetID(code);
    FAzimuth = SectorToAzimuth(GetType());
}

void TBuildingElementOrientationEnum::SetAzimuth(double degrees)
{
    if (degrees == FAzimuth)
        return;
    FAzimuth = degrees;
    SetType(AzimuthToSector(degrees));
}

bool TBuildingElementOrientationEnum::IsAssigned() const
{
    return GetType() != botNone && !TModelCoreConst::IsNull(FAzimuth);
}

// --- TModelBuildingGeometry ---------------------------------------------------------------------

bool TModelBuildingGeometry::Copy(const TModelBase* source)
{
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
    if (!FMedia)
        FMedia = std::make_unique<TModelBuildingMediaList>(false, false);
    return FMedia.get();
}

TModelBIM* TModelBuildingComponent::BIM() const
{
    return static_cast<TModelBIM*>(GetOwner());
}

// --- TModelBIM ----------------------------------------------------------------------------------

TModelBIM::~TModelBIM() = default;

void TModelBIM::OnModelChange(TModelCore*, TModelBase* obj, bool flag)
{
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
    return CheckLinkClasses<TModelBIM, TModelBIM>(exceptionClass);
}

bool TModelBuilding::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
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
    for (auto* e : std::initializer_list<TModelEnum*>{&FBuildingType, &FLocation, &FAddition, &FSurfaceShape, &FRoof,
                                                      &FFacade, &FConstruction, &FHeating})
        e->SetID(0);
    FCharacteristicLength.fill(0);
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
    FCharacteristicLength[index - 3] = value;
}

double TModelBuilding::GetCharacteristicLength(int index) const
{
    return index >= 3 && index <= 8 ? FCharacteristicLength[index - 3] : 0;
}

void TModelBuilding::SetPartOfUnheatedArea(double value)
{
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
    FRooms.DeleteObjects();
    FZones.DeleteObjects();
    const bool listed = RemoveIfListed(*static_cast<TModelBuilding*>(GetParent())->GetFloors(), this);
    DeleteFromList(*BIM()->GetFloors());
    return listed;
}

bool TModelFloor::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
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
    TModelCore::CheckParentOwner(exceptionClass);
    if (!dynamic_cast<TModelBIM*>(GetOwner()))
        throw EModelOwnerUnexpectedException(typeid(*this), typeid(*GetOwner()), typeid(TModelBIM), QString(),
                                             OwnerUnexpectedErrorNumber);
    return true;
}

core::TModelCoreList* TModelZone::GetMembers()
{
    if (!FMembers)
        FMembers = std::make_unique<TModelCoreList>(false, false);
    return FMembers.get();
}

bool TModelZone::RemoveRoom(TModelRoom* room)
{
    if (!room)
        return false;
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
    if (auto* building = dynamic_cast<TModelBuilding*>(GetParent()))
        RemoveIfListed(*building->GetZones(), this);
    else if (auto* floor = dynamic_cast<TModelFloor*>(GetParent()))
        RemoveIfListed(*floor->GetZones(), this);
    return DeleteFromList(*static_cast<TModelBIM*>(GetOwner())->GetZones());
}

bool TModelZone::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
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
    FRooms.Clear();
    if (HasMembers())
        FMembers->Clear();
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
    if (!FZones)
        return;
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
        if (HasZones()) {
            if (!o.FZones)
                throw std::runtime_error("no source zone list");
            FZones->CopyFrom(o.FZones.get());
        }
    });
}

void TModelRoom::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelSpace::Reinitialize();
    FRoomType.SetType(mrtNone);
    if (HasZones())
        FZones->Clear();
    FProperties.Clear();
    SetUniqueLongDescription(static_cast<TModelFloor*>(GetParent())->GetRooms(), QStringLiteral("Raum"));
}

// --- Element properties -------------------------------------------------------------------------

bool TModelBuildingElementProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementProperties>(this, source);
    return GuardedCopy(result, [&] { Values = o.Values; });
}

bool TModelBuildingElementProperties::Clear()
{
    Values = NoValues();
    return true;
}

bool TModelBuildingElementEnergyConsultingProperties::Copy(const TModelBase* source)
{
    const bool result = TModelBase::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementEnergyConsultingProperties>(this, source);
    return GuardedCopy(result, [&] {
        FCladdingSurface = o.FCladdingSurface;
        FSecondFlag = o.FSecondFlag;
    });
}

bool TModelBuildingElementEnergyConsultingProperties::Clear()
{
    FCladdingSurface = true;
    return true;
}

// --- TModelBuildingElement ----------------------------------------------------------------------

TModelBuildingElement::~TModelBuildingElement() = default;

TModelBuildingElementEnergyConsultingProperties* TModelBuildingElement::GetEnergyConsultingProperties()
{
    if (!FEnergyConsulting)
        FEnergyConsulting = std::make_unique<TModelBuildingElementEnergyConsultingProperties>();
    return FEnergyConsulting.get();
}

void TModelBuildingElement::DropLocalReferencesToSelf()
{
    auto* bim = dynamic_cast<TModelBIM*>(GetOwner());
    if (!bim)
        return;
    TModelBuildingElementList& elements = *bim->GetBuildingElements();
    for (int e = 0; e < elements.Count(); ++e) {
        TModelBuildingElementReferenceList& references = *elements.GetItem(e)->GetReferences();
        for (int r = 0; r < references.Count(); ++r) {
            TModelBuildingLocalElementReferenceList& locals = *references.GetItem(r)->GetLocalReferences();
            while (TModelBuildingLocalElementReference* local = locals.FindByElement(this))
                locals.Remove(local);
        }
    }
}

bool TModelBuildingElement::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBuildingElementReference, TModelBIM>(exceptionClass);
}

bool TModelBuildingElement::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelBuildingComponent::InsertObject();
    auto* reference = static_cast<TModelBuildingElementReference*>(GetParent());
    TModelSpace* space = dynamic_cast<TModelSpace*>(reference->GetReferenceFrom());
    if (!space)
        throw EModelInsertException(
            QStringLiteral("%1.ReferenceFrom = nil %2 or %1.ReferenceFrom <> %3")
                .arg(ClassNameOf(this), QStringLiteral("TModelBuildingElementReference"), QStringLiteral("TModelSpace")));
    AdoptOnce(*space->GetElementReferences(), reference);
    AdoptOnce(FReferences, reference);
    reference->SetReferenceTo(this);
    return InsertIntoList(*BIM()->GetBuildingElements());
}

bool TModelBuildingElement::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    FLayers.DeleteObjects();
    // No local reference is left naming the element.
    DropLocalReferencesToSelf();
    // Every reference that points to the element goes with it; each is owned by its space. The
    // parent is one of them: the element keeps no pointer to it once it is freed.
    TModelBIM* bim = BIM();
    ReplaceParent(nullptr);
    for (int i = FReferences.Count() - 1; i >= 0; --i) {
        TModelBuildingElementReference* reference = FReferences.GetItem(i);
        FReferences.Remove(reference);
        reference->SetReferenceTo(nullptr);
        if (auto* space = reference->GetSpace())
            space->GetElementReferences()->Remove(reference);
    }
    return bim->GetBuildingElements()->Remove(this) >= 0;
}

void TModelBuildingElement::ReferenceGone(TModelBuildingElementReference* reference)
{
    FReferences.Remove(reference);
    if (GetParent() != reference)
        return;
    if (TModelBuildingElementReference* other = FReferences.First()) {
        ReplaceParent(other);
        return;
    }
    // No space reaches the element any more: it goes, and nothing keeps its freed parent.
    ReplaceParent(nullptr);
    FLayers.DeleteObjects();
    DropLocalReferencesToSelf();
    if (auto* bim = dynamic_cast<TModelBIM*>(GetOwner()))
        bim->GetBuildingElements()->Remove(this);
}

void TBuildingElementValues::Reset()
{
    const std::int32_t value9 = Value9;
    const std::int64_t value30 = Value30;
    *this = {};
    Value9 = value9;
    Value30 = value30;
}

bool TModelBuildingElement::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElement>(this, source);
    return GuardedCopy(result, [&] {
        if (!FProperties.Copy(&o.FProperties))
            throw std::runtime_error("properties not copied");
        // The optional parts are copied only into parts the element has already.
        if (FEnergyConsulting && (!o.FEnergyConsulting || !FEnergyConsulting->Copy(o.FEnergyConsulting.get())))
            throw std::runtime_error("energy-consulting part not copied");
        if (FDetail && (!o.FDetail || !FDetail->Copy(o.FDetail.get())))
            throw std::runtime_error("detail not copied");
        FElementType.SetType(o.FElementType.GetType());
        FUsage.SetType(o.FUsage.GetType());
        FAdjacent.SetType(o.FAdjacent.GetType());
        FOrientation.SetType(o.FOrientation.GetType());
        FOrientation.SetAzimuth(o.FOrientation.GetAzimuth());
        if (!FGeometry.Copy(&o.FGeometry))
            throw std::runtime_error("geometry not copied");
        Values = o.Values;
    });
}

void TModelBuildingElement::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    SetUniqueLongDescription(BIM()->GetBuildingElements(), QStringLiteral("Bauteil"));
    FElementType.SetType(bctNone);
    FUsage.SetType(bcuNone);
    FAdjacent.SetType(btaNone);
    FOrientation.SetBuildingElementOrientationType(botNone);
    FGeometry.Clear();
    FProperties.Clear();
    if (FEnergyConsulting)
        FEnergyConsulting->Clear();
    if (FDetail)
        FDetail->Clear();
    Values.Reset();
}

// --- TModelBuildingElementReference -------------------------------------------------------------

TModelBuildingElementReference::~TModelBuildingElementReference() = default;

TModelBuildingElement* TModelBuildingElementReference::GetElement() const
{
    return dynamic_cast<TModelBuildingElement*>(GetReferenceTo());
}

TModelSpace* TModelBuildingElementReference::GetSpace() const
{
    return dynamic_cast<TModelSpace*>(GetReferenceFrom());
}

bool TModelBuildingElementReference::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    CheckLinkClasses<TModelSpace, TModelBIM>(exceptionClass);
    RequireElementTarget(this, GetReferenceTo());
    return true;
}

bool TModelBuildingElementReference::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelReference::InsertObject();
    SetReferenceFrom(GetParent());
    auto* space = static_cast<TModelSpace*>(GetParent());
    // Listed at most once on each side.
    const bool added = AdoptOnce(*space->GetElementReferences(), this);
    AdoptOnce(*GetElement()->GetReferences(), this);
    return added;
}

bool TModelBuildingElementReference::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelReference::DeleteObject();
    TModelBuildingElement* element = GetElement();
    SetReferenceTo(nullptr);
    element->ReferenceGone(this);
    return static_cast<TModelSpace*>(GetParent())->GetElementReferences()->Remove(this) >= 0;
}

bool TModelBuildingElementReference::Copy(const TModelBase* source)
{
    const bool result = TModelReference::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementReference>(this, source);
    return GuardedCopy(result, [&] {
        FReferenceType.SetType(o.FReferenceType.GetType());
        FDirection.SetType(o.FDirection.GetType());
        FOrientation.SetType(o.FOrientation.GetType());
        FOrientation.SetAzimuth(o.FOrientation.GetAzimuth());
        FAdjacent.SetType(o.FAdjacent.GetType());
        AdjacentTemperature = o.AdjacentTemperature;
        Rsi = o.Rsi;
        Rse = o.Rse;
        FCharacteristicLength = o.FCharacteristicLength;
        FCharacteristicArea = o.FCharacteristicArea;
    });
}

QString TModelBuildingElementReference::GetCaption() const
{
    return LinkCaption(*this);
}

void TModelBuildingElementReference::SetCharacteristicLength(double value)
{
    if (value >= 0)
        FCharacteristicLength = value;
}

void TModelBuildingElementReference::SetCharacteristicArea(double value)
{
    if (value >= 0)
        FCharacteristicArea = value;
}

// --- Local element references -------------------------------------------------------------------

TModelBuildingLocalElementReference* TModelBuildingLocalElementReferenceList::FindByElement(
    const TModelBuildingElement* element) const
{
    for (int i = 0; i < Count(); ++i)
        if (TModelBuildingLocalElementReference* local = GetItem(i); local->GetTarget() == element)
            return local;
    return nullptr;
}

TModelBuildingElement* TModelBuildingLocalElementReference::GetElement() const
{
    auto* reference = dynamic_cast<TModelBuildingElementReference*>(GetParent());
    return reference ? reference->GetElement() : nullptr;
}

TModelBuildingElement* TModelBuildingLocalElementReference::GetTarget() const
{
    return dynamic_cast<TModelBuildingElement*>(GetReferenceTo());
}

bool TModelBuildingLocalElementReference::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    CheckLinkClasses<TModelBuildingElementReference, TModelBIM>(exceptionClass);
    RequireElementTarget(this, GetReferenceTo());
    return true;
}

bool TModelBuildingLocalElementReference::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    SetReferenceFrom(GetParent());
    // Listed at most once.
    return AdoptOnce(*static_cast<TModelBuildingElementReference*>(GetParent())->GetLocalReferences(), this);
}

bool TModelBuildingLocalElementReference::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return static_cast<TModelBuildingElementReference*>(GetParent())->GetLocalReferences()->Remove(this) >= 0;
}

QString TModelBuildingLocalElementReference::GetCaption() const
{
    return LinkCaption(*this);
}

// --- TModelMaterial -----------------------------------------------------------------------------

TModelMaterial::~TModelMaterial() = default;

bool TModelMaterial::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    const auto& o = RequireCopySource<TModelMaterial>(this, source);
    return GuardedCopy(result, [&] {
        // Nothing is taken from the source's list.
        if (HasList())
            FList->Clear();
        Values = o.Values;
        Text = o.Text;
        FGroup.SetType(o.FGroup.GetType());
        FKind.SetType(o.FKind.GetType());
        Flag = o.Flag;
    });
}

void TModelMaterial::Reinitialize()
{
    TModelCore::Reinitialize();
    Values = DefaultValues;
    Text.clear();
    FGroup.SetType(mgdNone);
    FKind.SetType(mmdNone);
    Flag = false;
    if (HasList())
        FList->Clear();
}

// --- TModelBuildingElementLayer -----------------------------------------------------------------

TModelBuildingElementLayer::TModelBuildingElementLayer()
    : FMaterial(std::make_unique<TModelMaterial>(this, nullptr))
{}

TModelBuildingElementLayer::TModelBuildingElementLayer(TModelCore* parent, TModelCore* owner)
    : TModelBuildingComponent(parent, owner)
    , FMaterial(std::make_unique<TModelMaterial>(this, owner))
{}

TModelBuildingElementLayer::~TModelBuildingElementLayer() = default;

bool TModelBuildingElementLayer::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBuildingElement, TModelBIM>(exceptionClass);
}

bool TModelBuildingElementLayer::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelBuildingComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelBuildingElement*>(GetParent())->GetLayers());
}

bool TModelBuildingElementLayer::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*static_cast<TModelBuildingElement*>(GetParent())->GetLayers());
}

bool TModelBuildingElementLayer::Copy(const TModelBase* source)
{
    const bool result = TModelBuildingComponent::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingElementLayer>(this, source);
    return GuardedCopy(result, [&] {
        if (!FMaterial->Copy(o.FMaterial.get()))
            throw std::runtime_error("material not copied");
        FDirection.SetType(o.FDirection.GetType());
        FVentilated.SetType(o.FVentilated.GetType());
        Values = o.Values;
    });
}

void TModelBuildingElementLayer::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelBuildingComponent::Reinitialize();
    SetUniqueLongDescription(static_cast<TModelBuildingElement*>(GetParent())->GetLayers(), QStringLiteral("Schicht"));
    FMaterial->Reinitialize();
    FDirection.SetType(bcaNone);
    FVentilated.SetType(bvaNone);
    Values = {};
}

// --- TModelBuildingMedia ------------------------------------------------------------------------

bool TModelBuildingMedia::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelBIM, TModelBIM>(exceptionClass);
}

bool TModelBuildingMedia::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelMedia::InsertObject();
    return InsertIntoList(*static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia());
}

bool TModelBuildingMedia::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    DetachFromComponents();
    return DeleteFromList(*static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia());
}

void TModelBuildingMedia::DetachFromComponents()
{
    auto* bim = dynamic_cast<TModelBIM*>(GetOwner());
    if (!bim)
        return;
    auto detach = [this](TModelBuildingComponent* component) {
        if (component->HasMedia())
            component->GetMediaList()->Remove(this);
    };
    auto walk = [&](TModelCoreList& list) {
        for (int i = 0; i < list.Count(); ++i)
            if (auto* component = dynamic_cast<TModelBuildingComponent*>(list.GetItem(i)))
                detach(component);
    };
    walk(*bim->GetBuildings());
    walk(*bim->GetFloors());
    walk(*bim->GetRooms());
    walk(*bim->GetZones());
    TModelBuildingElementList& elements = *bim->GetBuildingElements();
    for (int i = 0; i < elements.Count(); ++i) {
        TModelBuildingElement* element = elements.GetItem(i);
        detach(element);
        walk(*element->GetLayers());
    }
}

bool TModelBuildingMedia::Copy(const TModelBase* source)
{
    const bool result = TModelMedia::Copy(source);
    const auto& o = RequireCopySource<TModelBuildingMedia>(this, source);
    return GuardedCopy(result, [&] { FBuildingMediaType.SetType(o.FBuildingMediaType.GetType()); });
}

void TModelBuildingMedia::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelComponent::Reinitialize();
    SetUniqueLongDescription(static_cast<TModelBIM*>(GetOwner())->GetBuildingMedia(), QStringLiteral("Datei"));
}

} // namespace domain
