#pragma once

// The plant information model: the container TModelPIM with its flat lists, plants, device units,
// plant elements (devices, circuits, radiators, heat generators and sources, pipelines, fittings),
// connection points, controls, installation environments and sensors.

#include "modBuildingTypes.h"
#include "modComponent.h"
#include "modContainer.h"
#include "modCopy.h"
#include "modList.h"
#include "modPDM.h"
#include "modPlantTypes.h"

#include <array>
#include <memory>

namespace domain {

class TModelPIM;
class TModelPlant;
class TModelDeviceUnit;
class TModelPlantElement;
class TModelDevice;
class TModelCircuit;
class TModelRadiator;
class TModelPipeline;
class TModelFitting;
class TModelPlantElementConnection;
class TModelControl;
class TModelPlantEnvironment;
class TModelPlantSensor;

#define VR_TYPED_LIST(List, Item)                                                                          \
    class List : public core::TModelCoreListOf<Item> {                                                     \
    public:                                                                                                \
        using TModelCoreListOf::TModelCoreListOf;                                                          \
    }
VR_TYPED_LIST(TModelPlantList, TModelPlant);
VR_TYPED_LIST(TModelDeviceUnitList, TModelDeviceUnit);
VR_TYPED_LIST(TModelDeviceList, TModelDevice);
VR_TYPED_LIST(TModelCircuitList, TModelCircuit);
VR_TYPED_LIST(TModelRadiatorList, TModelRadiator);
VR_TYPED_LIST(TModelPipelineList, TModelPipeline);
VR_TYPED_LIST(TModelFittingList, TModelFitting);
VR_TYPED_LIST(TModelPlantElementConnectionList, TModelPlantElementConnection);
VR_TYPED_LIST(TModelControlList, TModelControl);
VR_TYPED_LIST(TModelPlantEnvironmentList, TModelPlantEnvironment);
VR_TYPED_LIST(TModelPlantSensorList, TModelPlantSensor);
#undef VR_TYPED_LIST
using TModelFlowMediumList = core::TModelCoreList;
using TModelDistributorList = core::TModelCoreList;
using TModelDeviceIterator = core::TModelCoreIteratorOf<TModelDevice>;

/// The plant container of a project.
class TModelPIM : public core::TModelContainer {
public:
    using TModelContainer::TModelContainer;
    ~TModelPIM() override;

    bool InsertObject() override { return false; }

    TModelPlantEnvironmentList* GetPlantEnvironments() { return &FEnvironments; }
    TModelPlantList* GetPlants() { return &FPlants; }
    TModelFlowMediumList* GetFlowMedia() { return &FFlowMedia; }
    TModelDeviceUnitList* GetDeviceUnits() { return &FDeviceUnits; }
    TModelDeviceList* GetDevices() { return &FDevices; }
    TModelPipelineList* GetPipelines() { return &FPipelines; }
    TModelFittingList* GetFittings() { return &FFittings; }
    TModelControlList* GetControls() { return &FControls; }
    TModelRadiatorList* GetRadiators() { return &FRadiators; }
    TModelDistributorList* GetDistributors() { return &FDistributors; }
    TModelCircuitList* GetCircuits() { return &FCircuits; }
    TModelPlantElementConnectionList* GetPlantElementConnections() { return &FConnections; }
    TModelPlantSensorList* GetPlantSensors() { return &FSensors; }

private:
    // Destroyed from the last declared to the first: the sensors and connection points go last, as
    // the elements that refer to them go before.
    TModelPlantSensorList FSensors{true, false};
    TModelPlantElementConnectionList FConnections{true, false};
    TModelControlList FControls{true, false};
    TModelFittingList FFittings{true, false};
    TModelPipelineList FPipelines{true, false};
    TModelDeviceList FDevices{true, false};
    TModelDistributorList FDistributors{false, false};
    TModelDeviceUnitList FDeviceUnits{true, false};
    TModelFlowMediumList FFlowMedia{true, false};
    TModelRadiatorList FRadiators{false, false};
    TModelCircuitList FCircuits{false, false};
    TModelPlantList FPlants{true, false};
    TModelPlantEnvironmentList FEnvironments{true, false};
};

/// Sensor data of a plant sensor.
class TModelSensor : public core::TModelCore {
public:
    using TModelCore::TModelCore;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    TSensorEnum* GetSensorType() { return &FType; }
    TSensorInstallationSiteEnum* GetInstallationSite() { return &FSite; }
    core::TModPoint3D Position;

private:
    TSensorEnum FType;
    TSensorInstallationSiteEnum FSite;
};

/// Environment data of an installation environment.
class TModelEnvironment : public core::TModelCore {
public:
    using TModelCore::TModelCore;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    TModelHeatingEnum* GetHeatingType() { return &FHeating; }
    std::array<double, 7> Values{core::TModelCoreConst::NullValue, 0, 0, 0, 0, 0, 0};

private:
    TModelHeatingEnum FHeating;
};

/// Base of every object of the plant model: an optional link into the product catalogue.
class TModelPlantComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;
    ~TModelPlantComponent() override;

    /// The component copy; the source must be a plant component; its ID and catalogue link.
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    bool HasCatalogReference() const { return FCatalogReference != nullptr; }
    core::TModelComponentCatalogReference* GetCatalogReference();

protected:
    TModelPIM* PIM() const { return dynamic_cast<TModelPIM*>(GetOwner()); }

private:
    std::unique_ptr<core::TModelComponentCatalogReference> FCatalogReference;
};

/// A plant ("Anlage"): parent and owner the PIM.
class TModelPlant : public TModelPlantComponent {
public:
    TModelPlant() = default;
    TModelPlant(core::TModelCore* parent, core::TModelCore* owner) : TModelPlantComponent(parent, owner) {}
    ~TModelPlant() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its devices, pipelines, fittings and device units, then leaves the PIM (freed).
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantEnum* GetPlantType() { return &FPlantType; }
    TModelDeviceUnitList* GetDeviceUnits() { return &FDeviceUnits; }
    TModelDeviceList* GetDevices() { return &FDevices; }
    TModelPipelineList* GetPipelines() { return &FPipelines; }
    TModelFittingList* GetFittings() { return &FFittings; }
    bool HasDevices() const { return FDevices.Count() > 0; }
    bool HasDeviceUnits() const { return FDeviceUnits.Count() > 0; }
    bool HasPipelines() const { return FPipelines.Count() > 0; }
    bool HasFittings() const { return FFittings.Count() > 0; }
    /// The one value of the plant's properties (10 after construction and Clear).
    double PropertiesValue = 10.0;

private:
    TPlantEnum FPlantType;
    TModelDeviceUnitList FDeviceUnits{false, false};
    TModelDeviceList FDevices{false, false};
    TModelPipelineList FPipelines{false, false};
    TModelFittingList FFittings{false, false};
};

/// A functional group of the elements of a plant.
class TModelDeviceUnit : public TModelPlantComponent {
public:
    TModelDeviceUnit() = default;
    TModelDeviceUnit(core::TModelCore* parent, core::TModelCore* owner) : TModelPlantComponent(parent, owner) {}
    ~TModelDeviceUnit() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;

    TDeviceUnitEnum* GetDeviceUnitType() { return &FKind; }
    TModelDeviceList* GetDevices() { return &FDevices; }
    TModelPipelineList* GetPipelines() { return &FPipelines; }
    TModelFittingList* GetFittings() { return &FFittings; }
    /// Adds an element to the list of its kind and the unit to the element's units (once each).
    bool AddElement(TModelPlantElement* element);
    /// False for none or an element that is not listed; EModelNotImplementedException for an
    /// element of another kind.
    bool RemoveElement(TModelPlantElement* element);
    /// The elements forget the unit; the unit's lists stay.
    void RemoveAllElements();

private:
    TDeviceUnitEnum FKind;
    TModelDeviceList FDevices{false, false};
    TModelPipelineList FPipelines{false, false};
    TModelFittingList FFittings{false, false};
};

template <TDeviceUnitType Kind, class TSubEnum>
class TModelDeviceUnitOf : public TModelDeviceUnit {
public:
    TModelDeviceUnitOf() { GetDeviceUnitType()->SetType(Kind); }
    TModelDeviceUnitOf(core::TModelCore* parent, core::TModelCore* owner) : TModelDeviceUnit(parent, owner)
    {
        GetDeviceUnitType()->SetType(Kind);
    }
    TSubEnum* GetSubType() { return &FSubType; }

private:
    TSubEnum FSubType;
};

class TModelDistributionUnit : public TModelDeviceUnitOf<puuDistribution, TDistributionUnitEnum> {
public:
    using TModelDeviceUnitOf::TModelDeviceUnitOf;
};
class TModelHeatSourceUnit : public TModelDeviceUnitOf<puuHeatSource, THeatSourceUnitEnum> {
public:
    using TModelDeviceUnitOf::TModelDeviceUnitOf;
};
class TModelHeatEmissionUnit : public TModelDeviceUnitOf<puuHeatEmission, THeatEmissionUnitEnum> {
public:
    using TModelDeviceUnitOf::TModelDeviceUnitOf;
};
class TModelSanitaryUnit : public TModelDeviceUnitOf<puuSanitary, TSanitaryUnitEnum> {
public:
    using TModelDeviceUnitOf::TModelDeviceUnitOf;
};
class TModelGeneratorUnit : public TModelDeviceUnitOf<puuHeatingGenerator, TGeneratorUnitEnum> {
public:
    using TModelDeviceUnitOf::TModelDeviceUnitOf;
    core::TModelCoreListOf<TModelDistributionUnit>* GetDistributionUnits() { return &FDistribution; }
    core::TModelCoreListOf<TModelHeatSourceUnit>* GetHeatSourceUnits() { return &FHeatSources; }

private:
    core::TModelCoreListOf<TModelDistributionUnit> FDistribution{false, false};
    core::TModelCoreListOf<TModelHeatSourceUnit> FHeatSources{false, false};
};

class TModelDeviceUnitHelperClass {
public:
    TModelDeviceUnitHelperClass() = delete;
    /// The unit class of the kind (1 to 5), a plain unit for any other kind.
    static std::unique_ptr<TModelDeviceUnit> CreateDeviceUnit(TDeviceUnitType kind, core::TModelCore* parent,
                                                              core::TModelCore* owner);
};

/// Base of devices, pipelines and fittings; owner the PIM.
class TModelPlantElement : public TModelPlantComponent {
public:
    TModelPlantElement() = default;
    TModelPlantElement(core::TModelCore* parent, core::TModelCore* owner) : TModelPlantComponent(parent, owner) {}
    ~TModelPlantElement() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Disconnects, leaves its device units, deletes its connection points and sensors.
    bool DeleteObject() override;
    /// Registers its connection points and sensors.
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TModelManufacturer* GetManufacturer() { return &FManufacturer; }
    TModelProfileList* GetProfiles();
    bool HasProfiles() const { return FProfiles && FProfiles->Count() > 0; }
    TModelPlantSensorList* GetSensors() { return &FSensors; }
    bool HasSensors() const { return FSensors.Count() > 0; }
    TModelPlantElementConnectionList* GetConnections() { return &FConnections; }
    bool HasConnections() const { return FConnections.Count() > 0; }
    core::TModelCoreList* GetDeviceUnits();
    bool HasDeviceUnits() const { return FDeviceUnits && FDeviceUnits->Count() > 0; }
    TPlantElementEnum* GetPlantElementType() { return &FElementKind; }
    void SetEnvironment(TModelPlantEnvironment* environment) { FEnvironment = environment; }
    TModelPlantEnvironment* GetEnvironment() const { return FEnvironment; }
    /// False without connection points; else every point is disconnected.
    bool DisconnectAll();
    void RemoveFromDeviceUnits();

    std::int32_t Value = 0;
    std::array<double, 8> Values{0, 0, 0, 0, 0, 0, 0, 20.0};

private:
    void ResetValues();

    TModelManufacturer FManufacturer;
    std::unique_ptr<TModelProfileList> FProfiles;
    TModelPlantSensorList FSensors{false, false};
    TModelPlantEnvironment* FEnvironment = nullptr;
    TModelPlantElementConnectionList FConnections{false, false};
    TPlantElementEnum FElementKind;
    std::unique_ptr<core::TModelCoreList> FDeviceUnits;
};

/// A device ("Apparat") of a plant, or a sub-device of another device.
class TModelDevice : public TModelPlantElement {
public:
    TModelDevice();
    TModelDevice(core::TModelCore* parent, core::TModelCore* owner);
    ~TModelDevice() override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its sub-devices, leaves its plant or parent device and the PIM (freed).
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantDeviceEnum* GetDeviceType() { return &FDeviceType; }
    TModelDeviceList* GetSubDevices();
    bool HasSubDevices() const { return FSubDevices && FSubDevices->Count() > 0; }
    void SetParentDevice(TModelDevice* device) { FParentDevice = device; }
    TModelDevice* GetParentDevice() const { return FParentDevice; }

private:
    TModelDevice* FParentDevice = nullptr;
    TPlantDeviceEnum FDeviceType;
    std::unique_ptr<TModelDeviceList> FSubDevices;
};

/// A heating circuit ("Heizkreis").
class TModelCircuit : public TModelDevice {
public:
    TModelCircuit();
    TModelCircuit(core::TModelCore* parent, core::TModelCore* owner);

    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TCircuitEnum* GetCircuitType() { return &FCircuitType; }
    TCircuitInstallationEnum* GetInstallation() { return &FInstallation; }
    std::array<double, 25> DesignValues{};
    std::array<QString, 4> Texts;

private:
    TCircuitEnum FCircuitType;
    TCircuitInstallationEnum FInstallation;
};

/// A radiator ("Heizkörper").
class TModelRadiator : public TModelDevice {
public:
    TModelRadiator();
    TModelRadiator(core::TModelCore* parent, core::TModelCore* owner);

    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TRadiatorEnum* GetRadiatorType() { return &FRadiatorType; }
    std::array<double, 10> DesignValues{0, 0, 0, 0, 0, 2.0, 0, 0, 0, 0};

private:
    TRadiatorEnum FRadiatorType;
};

/// A pipeline ("Teilstrecke") of a plant.
class TModelPipeline : public TModelPlantElement {
public:
    TModelPipeline();
    TModelPipeline(core::TModelCore* parent, core::TModelCore* owner);

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantPipelineEnum* GetPipelineType() { return &FType; }
    TPlantPipelineDesignEnum* GetPipelineDesign() { return &FDesign; }

private:
    TPlantPipelineEnum FType;
    TPlantPipelineDesignEnum FDesign;
};

/// A fitting of a plant.
class TModelFitting : public TModelPlantElement {
public:
    TModelFitting();
    TModelFitting(core::TModelCore* parent, core::TModelCore* owner);

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantFittingEnum* GetFittingType() { return &FType; }

private:
    TPlantFittingEnum FType;
};

/// A connection point of a plant element; its partner is referenced, not owned.
class TModelPlantElementConnection : public TModelPlantComponent {
public:
    using TModelPlantComponent::TModelPlantComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Leaves its element and the PIM (freed); no point keeps it as partner.
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantElementConnectionEnum* GetConnectionType() { return &FKind; }
    TPlantElementConnectionFlowEnum* GetFlowType() { return &FFlow; }
    TPlantElementConnectionFlowDirectionEnum* GetFlowDirection() { return &FDirection; }
    void SetConnectedTo(TModelPlantElementConnection* partner) { FPartner = partner; }
    TModelPlantElementConnection* GetConnectedTo() const { return FPartner; }
    /// False without partner; else this link, then the partner's chain, is cleared.
    bool Disconnect();
    core::TModPoint3D Position;

private:
    TPlantElementConnectionEnum FKind;
    TPlantElementConnectionFlowEnum FFlow;
    TPlantElementConnectionFlowDirectionEnum FDirection;
    TModelPlantElementConnection* FPartner = nullptr;
};

/// A control of the plant; parent and owner the PIM.
class TModelControl : public TModelPlantComponent {
public:
    using TModelPlantComponent::TModelPlantComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TPlantControlEnum* GetControlType() { return &FType; }
    TPlantControlOperationEnum* GetControlOperation() { return &FOperation; }

private:
    TPlantControlEnum FType;
    TPlantControlOperationEnum FOperation;
};

/// An installation environment; plant elements refer to it.
class TModelPlantEnvironment : public TModelPlantComponent {
public:
    using TModelPlantComponent::TModelPlantComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Deletes its sensors; no element keeps referring to it; leaves the PIM (freed).
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

    TModelEnvironment* GetEnvironmentData() { return &FData; }
    TModelPlantSensorList* GetSensors() { return &FSensors; }
    bool HasSensors() const { return FSensors.Count() > 0; }

private:
    TModelEnvironment FData;
    TModelPlantSensorList FSensors{false, false};
};

/// A sensor of a plant element or an installation environment; default name "Sensor".
class TModelPlantSensor : public TModelPlantComponent {
public:
    using TModelPlantComponent::TModelPlantComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TModelSensor* GetSensorData() { return &FData; }
    TPlantMeasurePointEnum* GetMeasurePoint() { return &FMeasurePoint; }

private:
    TModelPlantSensorList* ParentSensors() const;

    TModelSensor FData;
    TPlantMeasurePointEnum FMeasurePoint;
};

} // namespace domain
