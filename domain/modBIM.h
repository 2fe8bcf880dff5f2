#pragma once

// The building information model: the container TModelBIM with its six flat lists (buildings,
// storeys, rooms, zones, building elements, building media), the common base of its objects, the
// geometry, buildings, storeys, zones, rooms, building elements with their references and layers,
// and the building media (files attached to the model, stored as BLOBs of the project file).

#include "modBuildingTypes.h"
#include "modContainer.h"
#include "modCopy.h"
#include "modList.h"
#include "modMedia.h"
#include "modReference.h"

#include <array>
#include <cstdint>
#include <memory>

namespace domain {

class TModelBIM;
class TModelBuilding;
class TModelFloor;
class TModelZone;
class TModelRoom;
class TModelSpace;
class TModelBuildingElement;
class TModelBuildingElementReference;
class TModelBuildingElementLayer;
class TModelBuildingLocalElementReference;
class TModelBuildingMedia;

class TModelBuildingList : public core::TModelCoreListOf<TModelBuilding> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelFloorList : public core::TModelCoreListOf<TModelFloor> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelZoneList : public core::TModelCoreListOf<TModelZone> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelRoomList : public core::TModelCoreListOf<TModelRoom> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelSpaceList : public core::TModelCoreListOf<TModelSpace> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBuildingElementList : public core::TModelCoreListOf<TModelBuildingElement> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBuildingElementReferenceList : public core::TModelCoreListOf<TModelBuildingElementReference> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBuildingElementLayerList : public core::TModelCoreListOf<TModelBuildingElementLayer> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBuildingMediaList : public core::TModelCoreListOf<TModelBuildingMedia> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelBuildingLocalElementReferenceList : public core::TModelCoreListOf<TModelBuildingLocalElementReference> {
public:
    using TModelCoreListOf::TModelCoreListOf;
    /// The first local reference that names Element as its target; none: nullptr.
    TModelBuildingLocalElementReference* FindByElement(const TModelBuildingElement* element) const;
};
using TModelBuildingLocalElementReferenceIterator = core::TModelCoreIteratorOf<TModelBuildingLocalElementReference>;
using TModelBuildingElementReferenceIterator = core::TModelCoreIteratorOf<TModelBuildingElementReference>;
using TModelBuildingElementLayerIterator = core::TModelCoreIteratorOf<TModelBuildingElementLayer>;
using TModelBuildingIterator = core::TModelCoreIteratorOf<TModelBuilding>;
using TModelFloorIterator = core::TModelCoreIteratorOf<TModelFloor>;
using TModelZoneIterator = core::TModelCoreIteratorOf<TModelZone>;
using TModelRoomIterator = core::TModelCoreIteratorOf<TModelRoom>;
using TModelBuildingElementIterator = core::TModelCoreIteratorOf<TModelBuildingElement>;
using TModelBuildingMediaIterator = core::TModelCoreIteratorOf<TModelBuildingMedia>;

/// Outline of a building, storey, space or element. Setters ignore negative and unchanged values.
class TModelBuildingGeometry : public core::TModelBase {
public:
    TBuildingSurfaceShapeEnum* GetSurfaceShapeType() { return &FSurfaceShape; }
    TBuildingVolumeShapeEnum* GetVolumeShapeType() { return &FVolumeShape; }
    void SetWidth(double value) { Assign(FWidth, value); }
    double GetWidth() const { return FWidth; }
    void SetHeight(double value) { Assign(FHeight, value); }
    double GetHeight() const { return FHeight; }
    void SetLength(double value) { Assign(FLength, value); }
    double GetLength() const { return FLength; }
    void SetPerimeter(double value) { Assign(FPerimeter, value); }
    double GetPerimeter() const { return FPerimeter; }
    void SetArea(double value) { Assign(FArea, value); }
    double GetArea() const { return FArea; }
    void SetVolume(double value) { Assign(FVolume, value); }
    double GetVolume() const { return FVolume; }

    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;

    QString AreaText;
    QString VolumeText;

private:
    static void Assign(double& field, double value)
    {
        if (value >= 0 && value != field)
            field = value;
    }

    TBuildingSurfaceShapeEnum FSurfaceShape;
    TBuildingVolumeShapeEnum FVolumeShape;
    double FWidth = 0, FHeight = 0, FLength = 0, FPerimeter = 0, FArea = 0, FVolume = 0;
};

/// Base of every object of the building model: a list of the media attached to it (not owned).
class TModelBuildingComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;

    /// The component copy; the source must be a building component (else EModelCopyException); a
    /// media list that holds entries takes the source's entries (false when the source has none).
    bool Copy(const core::TModelBase* source) override;
    /// The component reset; a filled media list is emptied (the media stay in the container).
    void Reinitialize() override;

    bool HasMedia() const { return FMedia && FMedia->Count() > 0; }
    /// Created on first use.
    TModelBuildingMediaList* GetMediaList();

protected:
    TModelBIM* BIM() const;

private:
    std::unique_ptr<TModelBuildingMediaList> FMedia;
};

/// The building container of a project.
class TModelBIM : public core::TModelContainer {
public:
    using TModelContainer::TModelContainer;
    ~TModelBIM() override;

    /// False: a container is never registered anywhere.
    bool InsertObject() override { return false; }

    TModelBuildingList* GetBuildings() { return &FBuildings; }
    TModelFloorList* GetFloors() { return &FFloors; }
    TModelRoomList* GetRooms() { return &FRooms; }
    TModelZoneList* GetZones() { return &FZones; }
    TModelBuildingElementList* GetBuildingElements() { return &FBuildingElements; }
    TModelBuildingMediaList* GetBuildingMedia() { return &FBuildingMedia; }
    bool HasBuildings() const { return FBuildings.Count() > 0; }
    bool HasFloors() const { return FFloors.Count() > 0; }
    bool HasRooms() const { return FRooms.Count() > 0; }
    bool HasZones() const { return FZones.Count() > 0; }
    bool HasBuildingElements() const { return FBuildingElements.Count() > 0; }

    /// An object of the container is being deleted (Flag): every zone's member list and every
    /// element's child list forget it.
    void OnModelChange(core::TModelCore* sender, core::TModelBase* obj, bool flag) override;

private:
    // Freed in reverse order of declaration, so the media go last: components still point at them until then
    // (buildings first); every owning list frees its objects.
    TModelBuildingMediaList FBuildingMedia{true, false};
    TModelBuildingElementList FBuildingElements{true, false};
    TModelRoomList FRooms{true, false};
    TModelZoneList FZones{true, false};
    TModelFloorList FFloors{true, false};
    TModelBuildingList FBuildings{true, false};
};

/// Per building: flags, glazing, storey counts and heights.
class TModelBuildingProperties : public core::TModelBase {
public:
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;

    TModelHeatingEnum* GetRoofHeatingType() { return &FRoofHeating; }
    TBuildingWindowIsoEnum* GetWindowIsoType() { return &FWindowIso; }
    TBuildingWindowIsoEnum* GetSkylightIsoType() { return &FSkylightIso; }

    bool HasSkylight = false;
    bool BasementIsHeated = false;
    bool HasBasement = false;
    int NumberOfCompleteStoreys = 0;
    int NumberOfApartments = 0;
    int NumberOfRoofStoreys = 0;
    double FloorHeight = 0, BuildingBasicFloorArea = 0, AtticHeight = 0, BasementHeight = 0, JambWallHeight = 0,
           RoofSlope = 0, RoofGableSlope = 0, H1 = 0, H2 = 0, S1 = 0;

private:
    TModelHeatingEnum FRoofHeating;
    TBuildingWindowIsoEnum FWindowIso;
    TBuildingWindowIsoEnum FSkylightIso;
};

/// A building of the project; default name "Gebäude".
class TModelBuilding : public TModelBuildingComponent {
public:
    static constexpr int CharacteristicLengthCount = 6; // 03 to 08

    TModelBuilding() = default;
    TModelBuilding(core::TModelCore* parent, core::TModelCore* owner) : TModelBuildingComponent(parent, owner) {}
    ~TModelBuilding() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its storeys and zones, then leaves the container (which frees it).
    bool DeleteObject() override;
    bool InsertObject() override;
    void UpdateSortNumbers() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TModelBuildingGeometry* GetGeometry() { return &FGeometry; }
    TModelBuildingProperties* GetProperties() { return &FProperties; }
    TModelFloorList* GetFloors() { return &FFloors; }
    TModelZoneList* GetZones() { return &FZones; }
    TBuildingEnum* GetBuildingType() { return &FBuildingType; }
    TBuildingLocationEnum* GetLocationType() { return &FLocation; }
    TBuildingAdditionEnum* GetAdditionType() { return &FAddition; }
    TBuildingSurfaceShapeEnum* GetSurfaceShapeType() { return &FSurfaceShape; }
    TBuildingRoofEnum* GetRoofType() { return &FRoof; }
    TBuildingFacadeEnum* GetFacadeType() { return &FFacade; }
    TBuildingConstructionEnum* GetConstructionType() { return &FConstruction; }
    TModelHeatingEnum* GetHeatingType() { return &FHeating; }

    /// Index 3 to 8; a negative or unchanged value is ignored.
    void SetCharacteristicLength(int index, double value);
    double GetCharacteristicLength(int index) const;
    /// A negative or unchanged value is ignored.
    void SetPartOfUnheatedArea(double value);
    double GetPartOfUnheatedArea() const { return FPartOfUnheatedArea; }

    double ElevationOfTerrain = core::TModelCoreConst::NullValue;
    double ElevationOfRefHeight = core::TModelCoreConst::NullValue;
    double YearOfConstruction = core::TModelCoreConst::NullValue;
    double HeatableLivingArea = core::TModelCoreConst::NullValue;
    double HeatedVolumeOfBuilding = core::TModelCoreConst::NullValue;
    double UsefulFloorArea = core::TModelCoreConst::NullValue;
    double InsideTemperature = core::TModelCoreConst::NullValue;
    double AmbientTemperature = core::TModelCoreConst::NullValue;

private:
    void ResetValues();

    TModelBuildingGeometry FGeometry;
    TModelBuildingProperties FProperties;
    TModelFloorList FFloors{false, false};
    TModelZoneList FZones{false, false};
    TBuildingEnum FBuildingType;
    TBuildingLocationEnum FLocation;
    TBuildingAdditionEnum FAddition;
    TBuildingSurfaceShapeEnum FSurfaceShape;
    TBuildingRoofEnum FRoof;
    TBuildingFacadeEnum FFacade;
    TBuildingConstructionEnum FConstruction;
    TModelHeatingEnum FHeating;
    std::array<double, CharacteristicLengthCount> FCharacteristicLength{};
    double FPartOfUnheatedArea = core::TModelCoreConst::NullValue;
};

/// A block of 16 bytes of values of a storey or room; zero after construction and after Clear.
class TModelSpacePropertyBlock : public core::TModelBase {
public:
    static constexpr int Size = 16;

    bool Copy(const core::TModelBase* source) override;
    /// Zeroes the block; the descriptions stay.
    bool Clear() override;

    std::array<std::uint8_t, Size> Block{};
};

class TModelFloorProperties : public TModelSpacePropertyBlock {
public:
    bool Copy(const core::TModelBase* source) override;
};

class TModelRoomProperties : public TModelSpacePropertyBlock {
public:
    bool Copy(const core::TModelBase* source) override;
};

/// A storey of a building; default name "Geschoss".
class TModelFloor : public TModelBuildingComponent {
public:
    TModelFloor() = default;
    TModelFloor(core::TModelCore* parent, core::TModelCore* owner) : TModelBuildingComponent(parent, owner) {}
    ~TModelFloor() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its rooms and zones, leaves its building and the container; true when it was in the
    /// building's list.
    bool DeleteObject() override;
    bool InsertObject() override;
    void UpdateSortNumbers() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TModelZoneList* GetZones() { return &FZones; }
    TModelRoomList* GetRooms() { return &FRooms; }
    TModelBuildingGeometry* GetGeometry() { return &FGeometry; }
    TModelHeatingEnum* GetHeatingType() { return &FHeating; }
    TFloorEnum* GetFloorType() { return &FFloorType; }
    TModelFloorProperties* GetProperties() { return &FProperties; }

    /// The storey's six values; nothing interprets them. The fourth's setter stores any value,
    /// the fifth's and sixth's ignore negative values.
    double GetValue(int index) const { return index >= 1 && index <= ValueCount ? FValues[index - 1] : 0; }
    void SetFourthValue(double value) { FValues[3] = value; }
    void SetFifthValue(double value)
    {
        if (value >= 0)
            FValues[4] = value;
    }
    void SetSixthValue(double value)
    {
        if (value >= 0)
            FValues[5] = value;
    }

private:
    static constexpr int ValueCount = 6;
    static constexpr std::array<double, ValueCount> DefaultValues{
        0, core::TModelCoreConst::NullValue, core::TModelCoreConst::NullValue, 0, 0, core::TModelCoreConst::NullValue};

    TModelFloorProperties FProperties;
    TModelZoneList FZones{false, false};
    TModelRoomList FRooms{false, false};
    TModelBuildingGeometry FGeometry;
    TModelHeatingEnum FHeating;
    TFloorEnum FFloorType;
    std::array<double, ValueCount> FValues = DefaultValues;
};

/// A placed object of the building: its heating state.
class TModelPlacement : public TModelBuildingComponent {
public:
    using TModelBuildingComponent::TModelBuildingComponent;
    TModelHeatingEnum* GetHeatingType() { return &FHeating; }
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

private:
    TModelHeatingEnum FHeating;
};

/// A zone or room: its measures, shapes and the element references it owns.
class TModelSpace : public TModelPlacement {
public:
    using TModelPlacement::TModelPlacement;
    ~TModelSpace() override;

    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TModelBuildingElementReferenceList* GetElementReferences() { return &FElementReferences; }
    TBuildingSurfaceShapeEnum* GetSurfaceShapeType() { return &FSurfaceShape; }
    TBuildingVolumeShapeEnum* GetVolumeShapeType() { return &FVolumeShape; }

    double InsideTemperature = core::TModelCoreConst::NullValue;
    double Length = 0, Width = 0, Height = 0, Area = 0, Volume = 0;

protected:
    /// Deletes the references (each leaves its element's list too).
    void DeleteElementReferences();

private:
    TBuildingSurfaceShapeEnum FSurfaceShape;
    TBuildingVolumeShapeEnum FVolumeShape;
    TModelBuildingElementReferenceList FElementReferences{true, false};
};

/// A zone; its parent is the container, a building, a storey or any other object.
class TModelZone : public TModelSpace {
public:
    TModelZone() = default;
    TModelZone(core::TModelCore* parent, core::TModelCore* owner) : TModelSpace(parent, owner) {}
    ~TModelZone() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TZoneEnum* GetZoneType() { return &FZoneType; }
    TModelRoomList* GetRooms() { return &FRooms; }
    bool HasRooms() const { return FRooms.Count() > 0; }
    /// Created on first use.
    core::TModelCoreList* GetMembers();
    bool HasMembers() const { return FMembers && FMembers->Count() > 0; }
    /// Unlinks Room on both sides; false for none or when the room did not list the zone.
    bool RemoveRoom(TModelRoom* room);
    void RemoveAllRooms();

private:
    TZoneEnum FZoneType;
    std::unique_ptr<core::TModelCoreList> FMembers;
    TModelRoomList FRooms{false, false};
};

/// A room of a storey; default name "Raum".
class TModelRoom : public TModelSpace {
public:
    TModelRoom() = default;
    TModelRoom(core::TModelCore* parent, core::TModelCore* owner) : TModelSpace(parent, owner) {}
    ~TModelRoom() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TRoomEnum* GetRoomType() { return &FRoomType; }
    /// The zones the room belongs to; created on first use.
    TModelSpaceList* GetZones();
    bool HasZones() const { return FZones && FZones->Count() > 0; }
    /// Takes the room out of the room list of every zone it names; its own zone list stays.
    void LeaveZones();
    TModelRoomProperties* GetProperties() { return &FProperties; }

private:
    TModelRoomProperties FProperties;
    TRoomEnum FRoomType;
    std::unique_ptr<TModelSpaceList> FZones;
};

/// Four values of an element, each preset to no value; nothing interprets them.
class TModelBuildingElementProperties : public core::TModelBase {
public:
    static constexpr int ValueCount = 4;

    bool Copy(const core::TModelBase* source) override;
    /// The four values back to no value.
    bool Clear() override;

    std::array<double, ValueCount> Values = NoValues();

private:
    static std::array<double, ValueCount> NoValues()
    {
        std::array<double, ValueCount> values;
        values.fill(core::TModelCoreConst::NullValue);
        return values;
    }
};

/// The energy-consulting data of an element: whether it counts as envelope surface.
class TModelBuildingElementEnergyConsultingProperties : public core::TModelBase {
public:
    bool Copy(const core::TModelBase* source) override;
    /// CladdingSurface back to true; the second flag stays.
    bool Clear() override;

    bool GetCladdingSurface() const { return FCladdingSurface; }
    void SetCladdingSurface(bool value) { FCladdingSurface = value; }
    bool GetSecondFlag() const { return FSecondFlag; }
    void SetSecondFlag(bool value) { FSecondFlag = value; }

private:
    bool FCladdingSurface = true;
    bool FSecondFlag = false;
};

/// The values and texts of an element that the program carries, copies, resets and stores but does
/// not interpret. Each is named after its place in the element's field order (the places between
/// them belong to the element's named parts).
struct TBuildingElementValues {
    static constexpr double NoValue = core::TModelCoreConst::NullValue;

    std::uint8_t Value8 = 0;
    std::int32_t Value9 = 0; ///< kept by a reset
    double Value11 = NoValue;
    double Value12 = NoValue;
    double Value14 = 0;
    double Value15 = 0;
    double Value16 = 0;
    double Value17 = 0;
    double Value18 = 0;
    double Value19 = 0;
    double Value20 = 0;
    double Value21 = 0;
    double Value22 = NoValue;
    double Value23 = 0;
    double Value24 = 0;
    double Value25 = NoValue;
    std::int32_t Value26 = 1;
    QString Text27;
    std::int64_t Value28 = 0;
    QString Text29;
    std::int64_t Value30 = 0; ///< kept by a reset
    double Value33 = 0;
    double Value34 = NoValue;
    double Value35 = NoValue;
    double Value36 = NoValue;
    double Value37 = NoValue;
    double Value38 = NoValue;
    double Value39 = 0;
    double Value40 = 0;
    double Value41 = 0;
    double Value42 = 0;
    double Value43 = 0;
    double Value44 = 0;
    double Value45 = 0;
    double Value46 = NoValue;
    double Value47 = NoValue;
    std::uint8_t Value48 = 0;

    /// Every value back to its default, except Value9 and Value30.
    void Reset();
    bool operator==(const TBuildingElementValues&) const = default;
};

/// The values of a layer that the program carries, copies and resets but does not interpret;
/// named after their place in the layer's field order.
struct TBuildingElementLayerValues {
    static constexpr double NoValue = core::TModelCoreConst::NullValue;

    double Value4 = 0;
    double Value5 = 0;
    double Value6 = 0;
    double Value7 = 0;
    double Value8 = 0;
    double Value9 = 0;
    double Value10 = 0;
    double Value11 = 0;
    double Value12 = 0;
    double Value13 = 0;
    double Value14 = 0;
    double Value15 = 0;
    double Value16 = 0;
    double Value17 = 0;
    double Value18 = NoValue;
    std::int32_t Value19 = -1;
    double Value20 = NoValue;
    double Value21 = NoValue;

    bool operator==(const TBuildingElementLayerValues&) const = default;
};

/// A part of the envelope or the inside of a building, reached from spaces through references.
class TModelBuildingElement : public TModelBuildingComponent {
public:
    TModelBuildingElement() = default;
    TModelBuildingElement(core::TModelCore* parent, core::TModelCore* owner) : TModelBuildingComponent(parent, owner) {}
    ~TModelBuildingElement() override;

    /// Parent an element reference, owner the container.
    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its layers and every reference that points to it, then leaves the container.
    bool DeleteObject() override;
    /// Through its parent reference: the reference joins its space and this element; the element
    /// joins the container unless its GUID is there.
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TBuildingElementEnum* GetElementType() { return &FElementType; }
    TBuildingElementUsageEnum* GetUsageType() { return &FUsage; }
    TBuildingAdjacentEnum* GetAdjacentType() { return &FAdjacent; }
    TBuildingElementOrientationEnum* GetOrientation() { return &FOrientation; }
    TModelBuildingGeometry* GetGeometry() { return &FGeometry; }
    /// The references that point to the element (not owned).
    TModelBuildingElementReferenceList* GetReferences() { return &FReferences; }
    TModelBuildingElementLayerList* GetLayers() { return &FLayers; }
    bool HasLayers() const { return FLayers.Count() > 0; }
    TModelBuildingElementProperties* GetProperties() { return &FProperties; }
    bool HasEnergyConsultingProperties() const { return FEnergyConsulting != nullptr; }
    /// Created on first call (CladdingSurface true).
    TModelBuildingElementEnergyConsultingProperties* GetEnergyConsultingProperties();
    /// An optional detail object of the element (it must offer Copy and Clear); none by default.
    bool HasDetail() const { return FDetail != nullptr; }
    core::TModelBase* GetDetail() const { return FDetail.get(); }
    void SetDetail(std::unique_ptr<core::TModelBase> detail) { FDetail = std::move(detail); }

    /// A reference of the element is going away: when it is the element's parent, another reference
    /// becomes the parent; without one the element itself goes.
    void ReferenceGone(TModelBuildingElementReference* reference);

    /// Copied by Copy, reset by Reinitialize, stored in the element's row.
    TBuildingElementValues Values;

private:
    /// Removes every local reference, in any reference of any element, that names this element.
    void DropLocalReferencesToSelf();

    TModelBuildingElementProperties FProperties;
    std::unique_ptr<TModelBuildingElementEnergyConsultingProperties> FEnergyConsulting;
    std::unique_ptr<core::TModelBase> FDetail;
    TBuildingElementEnum FElementType;
    TBuildingElementUsageEnum FUsage;
    TBuildingAdjacentEnum FAdjacent;
    TBuildingElementOrientationEnum FOrientation;
    TModelBuildingGeometry FGeometry;
    TModelBuildingElementReferenceList FReferences{false, false};
    TModelBuildingElementLayerList FLayers{true, false};
};

/// The link of a space (parent, ReferenceFrom) to a building element (ReferenceTo).
class TModelBuildingElementReference : public core::TModelReference {
public:
    TModelBuildingElementReference() = default;
    TModelBuildingElementReference(core::TModelCore* parent, core::TModelCore* owner) : TModelReference(parent, owner) {}
    ~TModelBuildingElementReference() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    QString GetCaption() const override;

    TModelBuildingElement* GetElement() const;
    TModelSpace* GetSpace() const;
    TBuildingElementReferenceEnum* GetReferenceType() { return &FReferenceType; }
    /// The further elements that lie within the referenced one (owned).
    TModelBuildingLocalElementReferenceList* GetLocalReferences() { return &FLocalReferences; }
    bool HasLocalReferences() const { return FLocalReferences.Count() > 0; }
    TBuildingElementAssignmentDirectionEnum* GetAssignmentDirection() { return &FDirection; }
    TBuildingElementOrientationEnum* GetOrientation() { return &FOrientation; }
    TBuildingAdjacentEnum* GetAdjacentType() { return &FAdjacent; }

    double AdjacentTemperature = core::TModelCoreConst::NullValue;
    double Rsi = core::TModelCoreConst::NullValue;
    double Rse = core::TModelCoreConst::NullValue;
    /// The setters ignore a negative or unchanged value.
    void SetCharacteristicLength(double value);
    double GetCharacteristicLength() const { return FCharacteristicLength; }
    void SetCharacteristicArea(double value);
    double GetCharacteristicArea() const { return FCharacteristicArea; }

private:
    TModelBuildingLocalElementReferenceList FLocalReferences{true, false};
    TBuildingElementReferenceEnum FReferenceType;
    TBuildingElementAssignmentDirectionEnum FDirection;
    TBuildingElementOrientationEnum FOrientation;
    TBuildingAdjacentEnum FAdjacent;
    double FCharacteristicLength = 0;
    double FCharacteristicArea = 0;
};

/// A further element that lies within the element of its parent reference (a window in the
/// referenced wall): parent and ReferenceFrom the element reference, ReferenceTo that element.
class TModelBuildingLocalElementReference : public core::TModelReference {
public:
    TModelBuildingLocalElementReference() = default;
    TModelBuildingLocalElementReference(core::TModelCore* parent, core::TModelCore* owner) : TModelReference(parent, owner) {}

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Joins the parent reference's local list once; ReferenceFrom := Parent.
    bool InsertObject() override;
    /// Leaves the parent reference's list, which frees it; true when it was there.
    bool DeleteObject() override;
    QString GetCaption() const override;

    /// The element of the parent reference (not the local reference's own target); none without one.
    TModelBuildingElement* GetElement() const;
    /// The element this local reference names.
    TModelBuildingElement* GetTarget() const;
    TBuildingElementOrientationEnum* GetOrientation() { return &FOrientation; }

    std::int64_t Number = 0;
    double FirstValue = core::TModelCoreConst::NullValue;
    double SecondValue = core::TModelCoreConst::NullValue;

private:
    TBuildingElementOrientationEnum FOrientation;
};

/// The material of one layer; nothing of the program interprets its values.
class TModelMaterial : public core::TModelCore {
public:
    static constexpr int ValueCount = 8;

    TModelMaterial() = default;
    TModelMaterial(core::TModelCore* parent, core::TModelCore* owner) : TModelCore(parent, owner) {}
    ~TModelMaterial() override;

    /// The optional list is present and not empty; no operation of the program creates it.
    bool HasList() const { return FList && FList->Count() > 0; }
    void UpdateSortNumbers() override {}
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TMaterialGroupEnum* GetMaterialGroupType() { return &FGroup; }
    TMaterialEnum* GetMaterialType() { return &FKind; }

    /// Values 1 to 8; 5 to 7 are preset to no value, the others to 0.
    std::array<double, ValueCount> Values = DefaultValues;
    QString Text;
    bool Flag = false;

private:
    static constexpr std::array<double, ValueCount> DefaultValues{
        0, 0, 0, 0, core::TModelCoreConst::NullValue, core::TModelCoreConst::NullValue, core::TModelCoreConst::NullValue, 0};

    std::unique_ptr<core::TModelCoreList> FList;
    TMaterialGroupEnum FGroup;
    TMaterialEnum FKind;
};

/// A layer of a building element; default name "Schicht".
class TModelBuildingElementLayer : public TModelBuildingComponent {
public:
    /// Both create the layer's material with the layer as parent and the layer's owner as owner.
    TModelBuildingElementLayer();
    TModelBuildingElementLayer(core::TModelCore* parent, core::TModelCore* owner);
    ~TModelBuildingElementLayer() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TBuildingElementAssignmentDirectionEnum* GetAssignmentDirection() { return &FDirection; }
    TBuildingElementVentilatedEnum* GetVentilated() { return &FVentilated; }
    TModelMaterial* GetMaterial() const { return FMaterial.get(); }
    /// Copied by Copy, reset by Reinitialize; layers are not stored in the project file.
    TBuildingElementLayerValues Values;

private:
    std::unique_ptr<TModelMaterial> FMaterial;
    TBuildingElementAssignmentDirectionEnum FDirection;
    TBuildingElementVentilatedEnum FVentilated;
};

/// A file of the building model; parent and owner the container; default name "Datei".
class TModelBuildingMedia : public TModelMedia {
public:
    TModelBuildingMedia() = default;
    TModelBuildingMedia(core::TModelCore* parent, core::TModelCore* owner) : TModelMedia(parent, owner) {}

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Detaches the medium from every component's media list, then leaves the container (which
    /// frees it); true when it was there.
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TBuildingMediaEnum* GetBuildingMediaType() { return &FBuildingMediaType; }
    /// Removes the medium from the media list of every building, storey, room, zone, element and
    /// layer of its container.
    void DetachFromComponents();

private:
    TBuildingMediaEnum FBuildingMediaType;
};

} // namespace domain
