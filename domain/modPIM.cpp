/*
 * Implements the plant model: plants, device units, devices, pipelines, fittings, connection
 * points, controls, environments and sensors. The owner of each is the container TModelPIM, whose
 * lists hold the objects, while parents and units keep further lists that refer to them.
 * InsertObject checks the links and then enters an object in these lists; DeleteObject undoes the
 * cross references first and leaves the container's list last, since the object may be freed
 * there. Copy and Reinitialize build on the base class step by step.
 */
#include "modPIM.h"

#include "modUtils.h"

using namespace core;

namespace domain {

namespace {

// Adds an object unless the list already has one with the same UUID. Identity is the UUID, not the
// address, so a second object with an equal UUID is refused as well. Because of this, inserting an
// object again leaves its parent's list without duplicates.
template <class TList, class T>
bool AddOnce(TList& list, T* object)
{
    if (list.FindByGUID(object->GetUUID()))
        return false;
    list.Add(object);
    return true;
}

// Reports the class found against the class expected. typeid of a dereferenced null pointer would
// throw std::bad_typeid, so a missing owner is reported as void.
template <class TOwner>
[[noreturn]] void RaiseOwner(const TModelCore& self, const TModelCore* owner)
{
    throw EModelOwnerUnexpectedException(typeid(self), owner ? typeid(*owner) : typeid(void), typeid(TOwner), QString(),
                                         OwnerUnexpectedErrorNumber);
}

// The counterpart for the parent link, with the same use of void for a missing one.
template <class TParent>
[[noreturn]] void RaiseParent(const TModelCore& self, const TModelCore* parent)
{
    throw EModelParentUnexpectedException(typeid(self), parent ? typeid(*parent) : typeid(void), typeid(TParent),
                                          QString(), ParentUnexpectedErrorNumber);
}

} // namespace

TModelPIM::~TModelPIM() = default;

// --- TModelSensor, TModelEnvironment ------------------------------------------------------------

bool TModelSensor::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    const auto& o = RequireCopySource<TModelSensor>(this, source);
    return GuardedCopy(result, [&] {
        FType.SetType(o.FType.GetType());
        FSite.SetType(o.FSite.GetType());
        Position = o.Position;
    });
}

// Returns type, installation site and position to their start values after the base reset.
void TModelSensor::Reinitialize()
{
    TModelCore::Reinitialize();
    FType.SetType(steNone);
    FSite.SetType(sieNone);
    Position = TModPoint3D{};
}

bool TModelEnvironment::Copy(const TModelBase* source)
{
    const bool result = TModelCore::Copy(source);
    const auto& o = RequireCopySource<TModelEnvironment>(this, source);
    return GuardedCopy(result, [&] {
        FHeating.SetType(o.FHeating.GetType());
        Values = o.Values;
    });
}

void TModelEnvironment::Reinitialize()
{
    TModelCore::Reinitialize();
    FHeating.SetType(bhtNone);
    // The first number starts as NullValue, not 0; the other six start at 0.
    // TModelPlantEnvironment::Reinitialize writes the same list, so change both together.
    Values = {TModelCoreConst::NullValue, 0, 0, 0, 0, 0, 0};
}

// --- TModelPlantComponent -----------------------------------------------------------------------

TModelPlantComponent::~TModelPlantComponent() = default;

// Creates the reference on demand. Code that only wants to know whether there is one tests
// FCatalogReference, as Copy and Clear do, so that no empty one is made.
TModelComponentCatalogReference* TModelPlantComponent::GetCatalogReference()
{
    if (!FCatalogReference)
        FCatalogReference = std::make_unique<TModelComponentCatalogReference>();
    return FCatalogReference.get();
}

// Takes over the ID and, if the source has one, the content of the catalogue reference. The target
// gets a reference object of its own; a source without one leaves the target's as it is.
bool TModelPlantComponent::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlantComponent>(this, source);
    return GuardedCopy(result, [&] {
        SetID(o.GetID());
        if (o.FCatalogReference)
            GetCatalogReference()->Copy(o.FCatalogReference.get());
    });
}

bool TModelPlantComponent::Clear()
{
    const bool result = TModelComponent::Clear();
    // Empties the reference but keeps the object, so a pointer handed out earlier stays valid.
    if (FCatalogReference)
        FCatalogReference->Clear();
    return result;
}

// --- TModelPlant --------------------------------------------------------------------------------

TModelPlant::~TModelPlant() = default;

// Both links of a plant must lead to the container; the casts in the other methods rest on this.
bool TModelPlant::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelPIM, TModelPIM>(exceptionClass);
}

// The contents go while the plant still exists, because a pipeline or fitting reaches into its
// parent's list when it is deleted. Elements come before device units: each element takes itself
// out of its units, so the units go last with those references already dropped.
bool TModelPlant::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    if (HasDevices())
        FDevices.DeleteObjects();
    if (HasPipelines())
        FPipelines.DeleteObjects();
    if (HasFittings())
        FFittings.DeleteObjects();
    if (HasDeviceUnits())
        FDeviceUnits.DeleteObjects();
    return DeleteFromList(*static_cast<TModelPIM*>(GetParent())->GetPlants());
}

// The plant registers itself only; its devices, pipelines and fittings are inserted by their own
// InsertObject.
bool TModelPlant::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelPlantComponent::InsertObject();
    return InsertIntoList(*static_cast<TModelPIM*>(GetParent())->GetPlants());
}

// Copies the plant's own data. Devices, pipelines, fittings and units are not duplicated.
bool TModelPlant::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlant>(this, source);
    return GuardedCopy(result, [&] {
        FPlantType.SetType(o.FPlantType.GetType());
        PropertiesValue = o.PropertiesValue;
    });
}

bool TModelPlant::Clear()
{
    const bool result = TModelPlantComponent::Clear();
    FPlantType.SetType(ptlNone);
    // The start value is 10.0, not 0, and stands in Reinitialize as well; the two must agree.
    PropertiesValue = 10.0;
    return result;
}

// The links are checked before anything is reset, so a plant with wrong links throws unchanged.
// The cast of the owner further down relies on that check.
void TModelPlant::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelComponent::Reinitialize();
    FPlantType.SetType(ptlNone);
    PropertiesValue = 10.0;
    SetUniqueLongDescription(static_cast<TModelPIM*>(GetOwner())->GetPlants(), QStringLiteral("Anlage"));
}

// --- TModelDeviceUnit ---------------------------------------------------------------------------

TModelDeviceUnit::~TModelDeviceUnit() = default;

// A unit belongs to a plant, not directly to the container, while its owner is the container.
bool TModelDeviceUnit::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelPlant, TModelPIM>(exceptionClass);
}

// Sorts the element by its class into one of three lists and then enters this unit in the
// element's own list, so both sides know each other. The result tells whether the element was new
// to the unit. A null pointer matches no class and ends in the exception.
bool TModelDeviceUnit::AddElement(TModelPlantElement* element)
{
    bool added = false;
    if (auto* device = dynamic_cast<TModelDevice*>(element))
        added = AddOnce(FDevices, device);
    else if (auto* pipeline = dynamic_cast<TModelPipeline*>(element))
        added = AddOnce(FPipelines, pipeline);
    else if (auto* fitting = dynamic_cast<TModelFitting*>(element))
        added = AddOnce(FFittings, fitting);
    else
        throw EModelNotImplementedException(typeid(*this), QStringLiteral("AddElement"), 0);
    // Done even when the element was already in the unit, so a missing back reference is restored.
    AddOnce(*element->GetDeviceUnits(), static_cast<TModelCore*>(this));
    return added;
}

// Undoes both sides of AddElement. Null and an element that is not in the unit give false and
// change nothing; an element of another class raises an exception, as in AddElement.
bool TModelDeviceUnit::RemoveElement(TModelPlantElement* element)
{
    if (!element)
        return false;
    // One body for all three lists. The UUID decides about membership; the unit leaves the
    // element's list before the element leaves the unit's.
    auto remove = [&](auto& list, auto* typed) {
        if (!list.FindByGUID(typed->GetUUID()))
            return false;
        element->GetDeviceUnits()->Remove(this);
        return list.Remove(typed) >= 0;
    };
    if (auto* device = dynamic_cast<TModelDevice*>(element))
        return remove(FDevices, device);
    if (auto* pipeline = dynamic_cast<TModelPipeline*>(element))
        return remove(FPipelines, pipeline);
    if (auto* fitting = dynamic_cast<TModelFitting*>(element))
        return remove(FFittings, fitting);
    throw EModelNotImplementedException(typeid(*this), QStringLiteral("RemoveElement"), 0);
}

// Works on the side of the elements alone: each forgets this unit, while the unit's own lists keep
// their entries. That is enough for DeleteObject, where the unit itself goes next.
void TModelDeviceUnit::RemoveAllElements()
{
    auto forget = [this](TModelCoreList& list) {
        // HasDeviceUnits is asked first so that GetDeviceUnits does not create an empty list just
        // to remove from it.
        for (int i = 0; i < list.Count(); ++i)
            if (auto* element = dynamic_cast<TModelPlantElement*>(list.GetItem(i)); element && element->HasDeviceUnits())
                element->GetDeviceUnits()->Remove(this);
    };
    forget(FDevices);
    forget(FPipelines);
    forget(FFittings);
}

// The elements must forget the unit before it leaves the container's list, or they would hold a
// pointer to a unit that may be freed. The plant's list is served before that too.
bool TModelDeviceUnit::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    RemoveAllElements();
    static_cast<TModelPlant*>(GetParent())->GetDeviceUnits()->Remove(this);
    return DeleteFromList(*PIM()->GetDeviceUnits());
}

// Enters the unit in its plant once and then in the container; the result is that of the
// container's list.
bool TModelDeviceUnit::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelPlantComponent::InsertObject();
    AddOnce(*static_cast<TModelPlant*>(GetParent())->GetDeviceUnits(), this);
    return InsertIntoList(*PIM()->GetDeviceUnits());
}

// Chooses the class for the given kind and returns the unit to the caller, who owns it. It is only
// built, not registered, so InsertObject has to follow. A kind without a class of its own gives a
// plain TModelDeviceUnit, so the result is not null.
std::unique_ptr<TModelDeviceUnit> TModelDeviceUnitHelperClass::CreateDeviceUnit(TDeviceUnitType kind, TModelCore* parent,
                                                                                TModelCore* owner)
{
    switch (kind) {
    case puuHeatingGenerator:
        return std::make_unique<TModelGeneratorUnit>(parent, owner);
    case puuDistribution:
        return std::make_unique<TModelDistributionUnit>(parent, owner);
    case puuHeatSource:
        return std::make_unique<TModelHeatSourceUnit>(parent, owner);
    case puuHeatEmission:
        return std::make_unique<TModelHeatEmissionUnit>(parent, owner);
    case puuSanitary:
        return std::make_unique<TModelSanitaryUnit>(parent, owner);
    default:
        return std::make_unique<TModelDeviceUnit>(parent, owner);
    }
}

// --- TModelPlantElement -------------------------------------------------------------------------

TModelPlantElement::~TModelPlantElement() = default;

// Created on demand with both flags false: the list refers to profiles that belong to the profile
// container.
TModelProfileList* TModelPlantElement::GetProfiles()
{
    if (!FProfiles)
        FProfiles = std::make_unique<TModelProfileList>(false, false);
    return FProfiles.get();
}

// The back references to the units that contain this element, created on demand. The list does not
// own the units.
TModelCoreList* TModelPlantElement::GetDeviceUnits()
{
    if (!FDeviceUnits)
        FDeviceUnits = std::make_unique<TModelCoreList>(false, false);
    return FDeviceUnits.get();
}

// Tests the class of the owner only. What may be the parent differs between devices, pipelines and
// fittings, so the derived classes check that.
bool TModelPlantElement::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelCore::CheckParentOwner(exceptionClass);
    if (!dynamic_cast<TModelPIM*>(GetOwner()))
        RaiseOwner<TModelPIM>(*this, GetOwner());
    return true;
}

// Breaks the links of all connection points but keeps the points. False means that the element has
// none, not that none was linked.
bool TModelPlantElement::DisconnectAll()
{
    if (!HasConnections())
        return false;
    for (int i = 0; i < FConnections.Count(); ++i)
        FConnections.GetItem(i)->Disconnect();
    return true;
}

// Leaves every unit through the unit's own RemoveElement, so that both sides are updated.
void TModelPlantElement::RemoveFromDeviceUnits()
{
    if (!HasDeviceUnits())
        return;
    // Each removal shrinks the list: walk a copy of it.
    std::vector<TModelDeviceUnit*> units;
    for (int i = 0; i < FDeviceUnits->Count(); ++i)
        if (auto* unit = dynamic_cast<TModelDeviceUnit*>(FDeviceUnits->GetItem(i)))
            units.push_back(unit);
    for (TModelDeviceUnit* unit : units)
        unit->RemoveElement(this);
    // RemoveElement drops the back reference only if the unit really lists the element, so entries
    // without a counterpart are still here and are cleared now.
    FDeviceUnits->Clear();
}

// The links are broken while the points still exist; only then are the points and sensors deleted.
// The element itself stays alive here: the derived class takes it out of the container's list
// afterwards.
bool TModelPlantElement::DeleteObject()
{
    const bool result = TModelPlantComponent::DeleteObject();
    DisconnectAll();
    // Memberships go whatever the parent: no unit may keep a freed element.
    RemoveFromDeviceUnits();
    if (HasConnections())
        FConnections.DeleteObjects();
    if (HasSensors())
        FSensors.DeleteObjects();
    return result;
}

// Registers the points and sensors along with the element. They are already in its lists, and
// AddOnce in their InsertObject keeps them from being entered there twice.
bool TModelPlantElement::InsertObject()
{
    const bool result = TModelPlantComponent::InsertObject();
    if (HasConnections())
        FConnections.InsertObjects();
    if (HasSensors())
        FSensors.InsertObjects();
    return result;
}

// Points and sensors become new objects with this element as parent, so the target needs a valid
// owner before Copy is called; otherwise their InsertObject throws. The new points start without
// partners, because the Copy of a connection clears that link.
bool TModelPlantElement::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlantElement>(this, source);
    return GuardedCopy(result, [&] {
        FManufacturer.Copy(&o.FManufacturer);
        Value = o.Value;
        // Only the pointer is taken over: source and copy refer to the same environment object.
        FEnvironment = o.FEnvironment;
        FElementKind.SetType(o.FElementKind.GetType());
        Values = o.Values;
        // New points and sensors, registered at once: the plant model's lists own them, so none
        // is left without an owner.
        if (o.HasConnections()) {
            FConnections.Clear();
            // The unique_ptr holds the point until InsertObject has reported success, so an
            // exception from Copy or from the link check frees it. After release the container's
            // list is the owner.
            for (int i = 0; i < o.FConnections.Count(); ++i) {
                auto point = std::make_unique<TModelPlantElementConnection>(this, GetOwner());
                point->Copy(o.FConnections.GetItem(i));
                if (point->InsertObject())
                    point.release();
            }
        }
        if (o.HasSensors()) {
            FSensors.Clear();
            // Same hand-over as for the points: each sensor stays with the unique_ptr until it is
            // registered.
            for (int i = 0; i < o.FSensors.Count(); ++i) {
                auto sensor = std::make_unique<TModelPlantSensor>(this, GetOwner());
                sensor->Copy(o.FSensors.GetItem(i));
                if (sensor->InsertObject())
                    sensor.release();
            }
        }
        if (o.HasProfiles())
            GetProfiles()->CopyFrom(o.FProfiles.get());
    });
}

// The part that Clear and Reinitialize have in common. Connection points are unlinked but remain,
// and the environment is only forgotten, not deleted.
void TModelPlantElement::ResetValues()
{
    FManufacturer.Clear();
    if (FProfiles)
        FProfiles->Clear();
    DisconnectAll();
    FEnvironment = nullptr;
    Value = 0;
    // Seven zeros and then 20.0: the number at index 7 has a start value of its own.
    Values = {0, 0, 0, 0, 0, 0, 0, 20.0};
}

bool TModelPlantElement::Clear()
{
    const bool result = TModelPlantComponent::Clear();
    ResetValues();
    return result;
}

// Unlike Clear, a reset also takes the element out of its device units.
void TModelPlantElement::Reinitialize()
{
    TModelComponent::Reinitialize();
    RemoveFromDeviceUnits();
    ResetValues();
}

// --- TModelDevice -------------------------------------------------------------------------------

TModelDevice::TModelDevice()
{
    GetPlantElementType()->SetType(petDevice);
}

TModelDevice::TModelDevice(TModelCore* parent, TModelCore* owner) : TModelPlantElement(parent, owner)
{
    GetPlantElementType()->SetType(petDevice);
}

TModelDevice::~TModelDevice() = default;

// Created on demand and not owning: sub-devices belong to the container's device list.
TModelDeviceList* TModelDevice::GetSubDevices()
{
    if (!FSubDevices)
        FSubDevices = std::make_unique<TModelDeviceList>(false, false);
    return FSubDevices.get();
}

// The parent may be any plant component, so a device can stand in a plant or under another device.
// Methods that need one of the two ask for it with a dynamic_cast.
bool TModelDevice::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelPlantElement::CheckParentOwner(exceptionClass);
    if (!dynamic_cast<TModelPlantComponent*>(GetParent()))
        RaiseParent<TModelPlantComponent>(*this, GetParent());
    return true;
}

// Runs from the inside out: connections, units and sensors, then the sub-devices, then the entry
// in the parent, and the container's list last. After that last step the device may be freed, so
// nothing may follow it.
bool TModelDevice::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelPlantElement::DeleteObject();
    // Sub-devices go with their device at every level: none may keep a freed parent.
    if (HasSubDevices())
        FSubDevices->DeleteObjects();
    // For a parent device FSubDevices is tested directly, because GetSubDevices would create a
    // list just for the removal.
    if (auto* plant = dynamic_cast<TModelPlant*>(GetParent()))
        plant->GetDevices()->Remove(this);
    else if (auto* device = dynamic_cast<TModelDevice*>(GetParent()); device && device->FSubDevices)
        device->FSubDevices->Remove(this);
    return DeleteFromList(*PIM()->GetDevices());
}

// Under a plant the device enters the plant's list; under another device it becomes a sub-device
// and remembers its parent in FParentDevice. With another kind of component as parent, only the
// container's list is used.
bool TModelDevice::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelPlantElement::InsertObject();
    if (auto* plant = dynamic_cast<TModelPlant*>(GetParent())) {
        AddOnce(*plant->GetDevices(), this);
    } else if (auto* device = dynamic_cast<TModelDevice*>(GetParent())) {
        AddOnce(*device->GetSubDevices(), this);
        FParentDevice = device;
    }
    return InsertIntoList(*PIM()->GetDevices());
}

bool TModelDevice::Copy(const TModelBase* source)
{
    const bool result = TModelPlantElement::Copy(source);
    const auto& o = RequireCopySource<TModelDevice>(this, source);
    return GuardedCopy(result, [&] {
        FDeviceType.SetType(o.FDeviceType.GetType());
        FParentDevice = o.FParentDevice;
    });
}

// Restores petDevice after the base call and drops the device type, so the object no longer says
// which device it is.
bool TModelDevice::Clear()
{
    const bool result = TModelPlantElement::Clear();
    GetPlantElementType()->SetType(petDevice);
    FDeviceType.SetType(pdtNone);
    return result;
}

// The check comes first because the new name is chosen through the owner's device list. The type
// is left at pdtNone, so classes with a fixed type must set it again after calling this.
void TModelDevice::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelPlantElement::Reinitialize();
    GetPlantElementType()->SetType(petDevice);
    FDeviceType.SetType(pdtNone);
    FParentDevice = nullptr;
    SetUniqueLongDescription(PIM()->GetDevices(), QStringLiteral("Apparat"));
}

// --- TModelCircuit, TModelRadiator --------------------------------------------------------------

TModelCircuit::TModelCircuit()
{
    GetDeviceType()->SetType(pdtCircuit);
}

TModelCircuit::TModelCircuit(TModelCore* parent, TModelCore* owner) : TModelDevice(parent, owner)
{
    GetDeviceType()->SetType(pdtCircuit);
}

// The circuit list goes first and its result is kept in a local, since the base call may free the
// object. The value tells whether the circuit was in that list.
bool TModelCircuit::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    const bool listed = PIM()->GetCircuits()->Remove(this) >= 0;
    TModelDevice::DeleteObject();
    return listed;
}

// Enters the circuit in the general device list and in the circuit list. The result is false if
// the circuit list already had it.
bool TModelCircuit::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelDevice::InsertObject();
    return AddOnce(*PIM()->GetCircuits(), this);
}

bool TModelCircuit::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelCircuit>(this, source);
    return GuardedCopy(result, [&] {
        FCircuitType.SetType(o.FCircuitType.GetType());
        FInstallation.SetType(o.FInstallation.GetType());
        DesignValues = o.DesignValues;
        Texts = o.Texts;
    });
}

// The base reset has set pdtNone and a name starting from "Apparat"; both are replaced here, so
// the order of the calls matters.
void TModelCircuit::Reinitialize()
{
    TModelDevice::Reinitialize();
    GetDeviceType()->SetType(pdtCircuit);
    SetUniqueLongDescription(PIM()->GetCircuits(), QStringLiteral("Heizkreis"));
}

TModelRadiator::TModelRadiator()
{
    GetDeviceType()->SetType(pdtRadiator);
}

TModelRadiator::TModelRadiator(TModelCore* parent, TModelCore* owner) : TModelDevice(parent, owner)
{
    GetDeviceType()->SetType(pdtRadiator);
}

// Same pattern as for circuits: leave the special list, keep the result, then delete as a device
// and touch no member afterwards.
bool TModelRadiator::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    const bool listed = PIM()->GetRadiators()->Remove(this) >= 0;
    TModelDevice::DeleteObject();
    return listed;
}

// Like a circuit, a radiator stands in two container lists, and the result refers to the radiator
// list.
bool TModelRadiator::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelDevice::InsertObject();
    return AddOnce(*PIM()->GetRadiators(), this);
}

bool TModelRadiator::Copy(const TModelBase* source)
{
    const bool result = TModelDevice::Copy(source);
    const auto& o = RequireCopySource<TModelRadiator>(this, source);
    return GuardedCopy(result, [&] {
        FRadiatorType.SetType(o.FRadiatorType.GetType());
        DesignValues = o.DesignValues;
    });
}

// Type and name are set after the base call for the same reason as in TModelCircuit::Reinitialize.
void TModelRadiator::Reinitialize()
{
    TModelDevice::Reinitialize();
    GetDeviceType()->SetType(pdtRadiator);
    SetUniqueLongDescription(PIM()->GetRadiators(), QStringLiteral("Heizkörper"));
}

// --- TModelPipeline, TModelFitting --------------------------------------------------------------

TModelPipeline::TModelPipeline()
{
    GetPlantElementType()->SetType(petPipeline);
}

TModelPipeline::TModelPipeline(TModelCore* parent, TModelCore* owner) : TModelPlantElement(parent, owner)
{
    GetPlantElementType()->SetType(petPipeline);
}

// Stricter than for devices: the parent must be a plant, so pipelines do not nest, and the casts
// of GetParent in the other methods hold.
bool TModelPipeline::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelPlantElement::CheckParentOwner(exceptionClass);
    return CheckLinkClasses<TModelPlant, TModelPIM>(exceptionClass);
}

// Links, units and sensors are released first, then the entry in the plant; the container's list
// comes last, as the pipeline may be freed there.
bool TModelPipeline::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelPlantElement::DeleteObject();
    static_cast<TModelPlant*>(GetParent())->GetPipelines()->Remove(this);
    return DeleteFromList(*PIM()->GetPipelines());
}

// The plant's list takes the pipeline at most once; success is judged by the container's list.
bool TModelPipeline::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelPlantElement::InsertObject();
    AddOnce(*static_cast<TModelPlant*>(GetParent())->GetPipelines(), this);
    return InsertIntoList(*PIM()->GetPipelines());
}

bool TModelPipeline::Copy(const TModelBase* source)
{
    const bool result = TModelPlantElement::Copy(source);
    const auto& o = RequireCopySource<TModelPipeline>(this, source);
    return GuardedCopy(result, [&] {
        FType.SetType(o.FType.GetType());
        FDesign.SetType(o.FDesign.GetType());
    });
}

// petPipeline is written again so that a cleared pipeline keeps its element kind, whatever the
// base call did to it.
bool TModelPipeline::Clear()
{
    const bool result = TModelPlantElement::Clear();
    FType.SetType(lptNone);
    FDesign.SetType(ptdNone);
    GetPlantElementType()->SetType(petPipeline);
    return result;
}

void TModelPipeline::Reinitialize()
{
    TModelPlantElement::Reinitialize();
    FType.SetType(lptNone);
    FDesign.SetType(ptdNone);
    GetPlantElementType()->SetType(petPipeline);
}

TModelFitting::TModelFitting()
{
    GetPlantElementType()->SetType(petFitting);
}

TModelFitting::TModelFitting(TModelCore* parent, TModelCore* owner) : TModelPlantElement(parent, owner)
{
    GetPlantElementType()->SetType(petFitting);
}

// As for pipelines, the parent must be a plant and the owner the container.
bool TModelFitting::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelPlantElement::CheckParentOwner(exceptionClass);
    return CheckLinkClasses<TModelPlant, TModelPIM>(exceptionClass);
}

// Keeps the same order as the pipeline: cross references, plant list, container list.
bool TModelFitting::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    TModelPlantElement::DeleteObject();
    static_cast<TModelPlant*>(GetParent())->GetFittings()->Remove(this);
    return DeleteFromList(*PIM()->GetFittings());
}

bool TModelFitting::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    TModelPlantElement::InsertObject();
    AddOnce(*static_cast<TModelPlant*>(GetParent())->GetFittings(), this);
    return InsertIntoList(*PIM()->GetFittings());
}

bool TModelFitting::Copy(const TModelBase* source)
{
    const bool result = TModelPlantElement::Copy(source);
    const auto& o = RequireCopySource<TModelFitting>(this, source);
    return GuardedCopy(result, [&] { FType.SetType(o.FType.GetType()); });
}

// Clears the kind of fitting but leaves the element marked as a fitting.
bool TModelFitting::Clear()
{
    const bool result = TModelPlantElement::Clear();
    GetPlantElementType()->SetType(petFitting);
    FType.SetType(pftNone);
    return result;
}

void TModelFitting::Reinitialize()
{
    TModelPlantElement::Reinitialize();
    GetPlantElementType()->SetType(petFitting);
    FType.SetType(pftNone);
}

// --- TModelPlantElementConnection ---------------------------------------------------------------

bool TModelPlantElementConnection::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    return CheckLinkClasses<TModelPlantElement, TModelPIM>(exceptionClass);
}

// A link is stored on one side only, so the point cannot know who refers to it. The whole
// container list is searched for such partners, not just the points of this element, before the
// object leaves the list.
bool TModelPlantElementConnection::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    auto* element = static_cast<TModelPlantElement*>(GetParent());
    // The point may already be out of its element's list, so the list is asked for only when it
    // has entries.
    if (element->HasConnections())
        element->GetConnections()->Remove(this);
    // No point may keep a freed partner.
    TModelPlantElementConnectionList& all = *PIM()->GetPlantElementConnections();
    for (int i = 0; i < all.Count(); ++i)
        if (TModelPlantElementConnection* other = all.GetItem(i); other && other->FPartner == this)
            other->FPartner = nullptr;
    FPartner = nullptr;
    return DeleteFromList(all);
}

// The element's list accepts the point once; the container's list decides about the result.
bool TModelPlantElementConnection::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    AddOnce(*static_cast<TModelPlantElement*>(GetParent())->GetConnections(), this);
    return InsertIntoList(*PIM()->GetPlantElementConnections());
}

bool TModelPlantElementConnection::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlantElementConnection>(this, source);
    return GuardedCopy(result, [&] {
        FKind.SetType(o.FKind.GetType());
        FFlow.SetType(o.FFlow.GetType());
        FDirection.SetType(o.FDirection.GetType());
        Position = o.Position;
        // The partner belongs to the source's place in the plant, so the copy starts unlinked and
        // has to be connected anew.
        FPartner = nullptr;
    });
}

bool TModelPlantElementConnection::Clear()
{
    const bool result = TModelPlantComponent::Clear();
    FKind.SetType(cotNone);
    FFlow.SetType(cofNone);
    FDirection.SetType(codNone);
    FPartner = nullptr;
    Position = TModPoint3D{};
    return result;
}

// The check ensures that the parent is a plant element, whose connection list then serves to make
// the new name unique.
void TModelPlantElementConnection::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelComponent::Reinitialize();
    FKind.SetType(cotNone);
    FFlow.SetType(cofNone);
    FDirection.SetType(codNone);
    FPartner = nullptr;
    SetUniqueLongDescription(static_cast<TModelPlantElement*>(GetParent())->GetConnections(), QStringLiteral("Verbindung"));
    Position = TModPoint3D{};
}

// Follows the partner pointers and clears each one. With A to B and B back to A: A is cleared, B
// is cleared, then A has no partner left and the loop ends. With A to B to C the walk ends at C. A
// point outside this chain that refers to A is not touched; DeleteObject searches for those.
bool TModelPlantElementConnection::Disconnect()
{
    if (!FPartner)
        return false;
    // A chain of links, possibly closed into a ring: each point is visited once.
    TModelPlantElementConnection* next = FPartner;
    // Cleared before the walk, so that a ring ends when it comes back to this point.
    FPartner = nullptr;
    while (next && next->FPartner) {
        // The next point must be read before the pointer is cleared, or the rest of the chain
        // would be lost.
        TModelPlantElementConnection* after = next->FPartner;
        next->FPartner = nullptr;
        next = after;
    }
    return true;
}

// --- TModelControl ------------------------------------------------------------------------------

bool TModelControl::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelCore::CheckParentOwner(exceptionClass);
    if (!dynamic_cast<TModelPIM*>(GetParent()))
        RaiseParent<TModelPIM>(*this, GetParent());
    if (!dynamic_cast<TModelPIM*>(GetOwner()))
        RaiseOwner<TModelPIM>(*this, GetOwner());
    return true;
}

// Controls hang directly under the container and stand in no plant list, so one removal is enough.
bool TModelControl::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    return DeleteFromList(*PIM()->GetControls());
}

bool TModelControl::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    return InsertIntoList(*PIM()->GetControls());
}

bool TModelControl::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelControl>(this, source);
    return GuardedCopy(result, [&] {
        FType.SetType(o.FType.GetType());
        FOperation.SetType(o.FOperation.GetType());
    });
}

bool TModelControl::Clear()
{
    const bool result = TModelPlantComponent::Clear();
    FType.SetType(pccNone);
    FOperation.SetType(pcoNone);
    return result;
}

// Leaves the control type at pccNone; a derived control with a fixed type sets it again after this
// call.
void TModelControl::Reinitialize()
{
    TModelComponent::Reinitialize();
    FType.SetType(pccNone);
    FOperation.SetType(pcoNone);
}

// --- TModelPlantEnvironment ---------------------------------------------------------------------

bool TModelPlantEnvironment::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelCore::CheckParentOwner(exceptionClass);
    if (!dynamic_cast<TModelPIM*>(GetOwner()))
        RaiseOwner<TModelPIM>(*this, GetOwner());
    return true;
}

// The sensors go first, while their parent still exists. Then devices, pipelines and fittings that
// use this environment are set to none; the environment leaves the container's list last.
bool TModelPlantEnvironment::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    if (HasSensors())
        FSensors.DeleteObjects();
    // No element may keep referring to a freed environment.
    TModelPIM& pim = *PIM();
    // Compares addresses, so only elements that use this very object lose their environment.
    auto forget = [this](TModelCoreList& list) {
        for (int i = 0; i < list.Count(); ++i)
            if (auto* element = dynamic_cast<TModelPlantElement*>(list.GetItem(i)); element && element->GetEnvironment() == this)
                element->SetEnvironment(nullptr);
    };
    forget(*pim.GetDevices());
    forget(*pim.GetPipelines());
    forget(*pim.GetFittings());
    return DeleteFromList(*pim.GetPlantEnvironments());
}

// Registers the sensors together with the environment; the result covers only the environment's
// own entry.
bool TModelPlantEnvironment::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    if (HasSensors())
        FSensors.InsertObjects();
    return InsertIntoList(*PIM()->GetPlantEnvironments());
}

// Failure to copy the data ends the lambda with an exception, before any sensor is cloned. Cloned
// sensors get this environment as parent and its owner as owner.
bool TModelPlantEnvironment::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlantEnvironment>(this, source);
    return GuardedCopy(result, [&] {
        if (!FData.Copy(&o.FData))
            throw std::runtime_error("environment data not copied");
        if (o.HasSensors())
            FSensors.CloneFrom(&o.FSensors, ModelClassOf<TModelPlantSensor>, this, GetOwner());
    });
}

void TModelPlantEnvironment::Reinitialize()
{
    TModelComponent::Reinitialize();
    // The data object has no links of its own: only its values are reset.
    FData.GetHeatingType()->SetType(bhtNone);
    FData.Values = {TModelCoreConst::NullValue, 0, 0, 0, 0, 0, 0};
}

// --- TModelPlantSensor --------------------------------------------------------------------------

bool TModelPlantSensor::CheckParentOwner(TModelExceptionClass exceptionClass)
{
    TModelCore::CheckParentOwner(exceptionClass);
    // A sensor sits on a plant element or in an environment. The exception can carry one expected
    // class and names the plant element.
    if (!dynamic_cast<TModelPlantElement*>(GetParent()) && !dynamic_cast<TModelPlantEnvironment*>(GetParent()))
        RaiseParent<TModelPlantElement>(*this, GetParent());
    if (!dynamic_cast<TModelPIM*>(GetOwner()))
        RaiseOwner<TModelPIM>(*this, GetOwner());
    return true;
}

// Finds the sensor list of either kind of parent. The second cast is unchecked, so
// CheckParentOwner must have accepted the parent before this is called.
TModelPlantSensorList* TModelPlantSensor::ParentSensors() const
{
    if (auto* element = dynamic_cast<TModelPlantElement*>(GetParent()))
        return element->GetSensors();
    return static_cast<TModelPlantEnvironment*>(GetParent())->GetSensors();
}

// Leaves the parent's list first; the container's list follows last because the sensor may be
// freed there.
bool TModelPlantSensor::DeleteObject()
{
    CheckParentOwner(ExceptionClassOf<EModelDeleteException>);
    ParentSensors()->Remove(this);
    return DeleteFromList(*PIM()->GetPlantSensors());
}

// The element's Copy and InsertObject both lead here, so the parent's list is filled with AddOnce
// to stay free of duplicates.
bool TModelPlantSensor::InsertObject()
{
    CheckParentOwner(ExceptionClassOf<EModelInsertException>);
    AddOnce(*ParentSensors(), this);
    return InsertIntoList(*PIM()->GetPlantSensors());
}

bool TModelPlantSensor::Copy(const TModelBase* source)
{
    const bool result = TModelPlantComponent::Copy(source);
    const auto& o = RequireCopySource<TModelPlantSensor>(this, source);
    return GuardedCopy(result, [&] {
        FMeasurePoint.SetType(o.FMeasurePoint.GetType());
        // The const_cast is needed to call the getter on a const source; the value is only read,
        // and the source does not change.
        FData.GetSensorType()->SetType(const_cast<TModelSensor&>(o.FData).GetSensorType()->GetType());
        FData.GetInstallationSite()->SetType(const_cast<TModelSensor&>(o.FData).GetInstallationSite()->GetType());
        FData.Position = o.FData.Position;
    });
}

bool TModelPlantSensor::Clear()
{
    const bool result = TModelPlantComponent::Clear();
    FMeasurePoint.SetType(pmpNone);
    return result;
}

// The check comes first because ParentSensors, used for the unique name, casts the parent on the
// strength of it.
void TModelPlantSensor::Reinitialize()
{
    CheckParentOwner(ExceptionClassOf<EModelInitException>);
    TModelComponent::Reinitialize();
    FMeasurePoint.SetType(pmpNone);
    FData.GetSensorType()->SetType(steNone);
    FData.GetInstallationSite()->SetType(sieNone);
    FData.Position = TModPoint3D{};
    SetUniqueLongDescription(ParentSensors(), QStringLiteral("Sensor"));
}

} // namespace domain
