/*
 * Declares the data model for the plant families and fuels of the catalogue, built largely from
 * templates that take the concrete class as a parameter. A component type holds the classifying
 * enumerations, a size hangs below it, and a record in the size's list holds the technical values
 * and owns the points. Size and record meet through a GUID shared by the whole family, so it tells
 * the kind of record and not the individual one. Heat-pump and pump sizes pass record values on
 * through getters that look the record up first. Fuels stand apart from the templates and keep a
 * list of their sizes in the component type.
 */
#pragma once

// The catalogue families: storage tanks, combined heat-and-power units, media (fuels), pipes,
// fittings, heating boilers, heat pumps and pumps. A family size recognises its technical-data
// record by the record class's fixed GUID.

#include "modCatalogPlantDimension.h"

namespace catalog {

/// The fixed GUIDs of the family records.
struct TCatalogTechDataGuids {
    // These are functions and not static objects, so there is no initialisation order between
    // translation units to depend on; the price is that each call goes through
    // TModGuid::FromString again.
    static core::TGuid HeatPump();
    static core::TGuid Pump();
    static core::TGuid Storage();
    static core::TGuid BlockTypeThermalPowerStation();
    static core::TGuid HeatingBoiler();
};

/// A family component type: presets its plant group, holds its enumeration objects and gives its
/// default name.
template <class TSelf, TCatalogPlantGroupType Group>
class TModelCatalogFamilyBasis : public TModelCatalogPlantBasis {
public:
    // Just the plant group is set during construction. The enumeration objects belong to the
    // derived class and do not exist yet at this point, and a virtual call to ResetOwnFields would
    // not reach the derived override.
    TModelCatalogFamilyBasis() { GetPlantGroup()->SetType(Group); }
    TModelCatalogFamilyBasis(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogPlantBasis(parent, owner)
    {
        GetPlantGroup()->SetType(Group);
    }
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

protected:
    // Hook for Copy, called with the source already typed as the concrete family. The empty body
    // serves a family without enumerations of its own, such as heating boilers. A family that adds
    // fields has to override this and ResetOwnFields together, or the new fields will be missed by
    // either Copy or Reinitialize.
    virtual void CopyOwnFields(const TSelf&) {}
    virtual void ResetOwnFields() {}
    virtual QString DefaultName() const = 0;
};

/// A family size: attached to and checked against its family's component type, its record found by
/// the family's GUID.
template <class TSelf, class TBasis>
class TModelCatalogFamilyDimension : public TModelCatalogPlantDimension {
public:
    using TModelCatalogPlantDimension::TModelCatalogPlantDimension;
    // Narrows the base test: a parent that is another family's component type gives false here.
    // GetFamilyBasis relies on this, because it uses an unchecked static_cast once the answer is
    // true.
    bool IsAttachedToBasis() const override
    {
        return TModelCatalogPlantDimension::IsAttachedToBasis() && dynamic_cast<TBasis*>(GetParent());
    }
    // The question is put by GUID alone and says nothing about the record's class, so true here
    // does not rule out the cast exception in LocateTechData. TSelf must offer a static
    // TechDataGuid(); a size class without it fails to compile.
    bool HasTechData() const override { return HasTechDataWithGuid(TSelf::TechDataGuid()); }
    // The base check runs first; the check after it narrows the parent to TBasis and supplies the
    // result. InsertObject and DeleteObject below both call this, each with its own exception
    // class, so that a failure names the operation that was attempted.
    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override
    {
        TModelCatalogPlantDimension::CheckParentOwner(exceptionClass);
        return CheckLinkClasses<TBasis, TModelTIM>(exceptionClass);
    }
    bool InsertObject() override
    {
        // Checked before the base class links the size anywhere, so that a size under the wrong
        // family is stopped while nothing has been changed yet.
        CheckParentOwner(core::ExceptionClassOf<core::EModelInsertException>);
        return TModelCatalogPlantDimension::InsertObject();
    }
    bool DeleteObject() override
    {
        CheckParentOwner(core::ExceptionClassOf<core::EModelDeleteException>);
        return TModelCatalogPlantDimension::DeleteObject();
    }
    bool Copy(const core::TModelBase* source) override;
    /// The series, when the size is attached to one of its family.
    TBasis* GetFamilyBasis() const { return IsAttachedToBasis() ? static_cast<TBasis*>(GetParent()) : nullptr; }
};

/// A family record: presets the family's GUID.
template <class TSelf>
class TModelCatalogFamilyTechData : public TModelCatalogPlantDimensionTechData {
public:
    // Set in the constructor body, after the base part is built, so it replaces whatever UUID the
    // base class assigned. Records of one family in different sizes therefore start with the same
    // UUID, and a search by it makes sense within one size's list but not across sizes.
    TModelCatalogFamilyTechData() { SetUUID(TSelf::FamilyGuid()); }
    TModelCatalogFamilyTechData(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogPlantDimensionTechData(parent, owner)
    {
        SetUUID(TSelf::FamilyGuid());
    }
};

/// An owning list of plain points with its own typed walker.
template <class TPoint>
class TModelCatalogPointList : public core::TModelBaseList {
public:
    TModelCatalogPointList() : TModelBaseList(true) {}
    // The list takes over the point, so the caller has to move its unique_ptr in and must not
    // delete the point later. The typed parameter keeps other classes out, which is what the
    // unchecked cast in GetItem depends on.
    int Add(std::unique_ptr<TPoint> point) { return TModelBaseList::Add(std::move(point)); }
    TPoint* GetItem(int index) const { return static_cast<TPoint*>(TModelBaseList::GetItem(index)); }
};

// --- Storage tanks ----------------------------------------------------------------------------------

class TModelCatalogStorageBasis : public TModelCatalogFamilyBasis<TModelCatalogStorageBasis, cpgStorage> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    // The getters return borrowed pointers; the component type owns the objects. Copy and
    // Reinitialize change the values inside them without replacing them, so a pointer taken
    // earlier stays usable while the component type lives.
    TCatalogStorageBasisEnum* GetStorageBasis() const { return FStorageBasis.get(); }
    TCatalogStorageInstallationEnum* GetStorageInstallation() const { return FInstallation.get(); }
    TCatalogPlantInstallationSiteEnum* GetInstallationSite() const { return FSite.get(); }
    TCatalogStorageSystemEnum* GetStorageSystem() const { return FSystem.get(); }

protected:
    void CopyOwnFields(const TModelCatalogStorageBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Speicher"); }

private:
    // The initialisers run for the inherited constructors as well, so the enumeration objects
    // exist whichever constructor is used, and the getters and copy code need no null test.
    std::unique_ptr<TCatalogStorageBasisEnum> FStorageBasis = std::make_unique<TCatalogStorageBasisEnum>();
    std::unique_ptr<TCatalogStorageInstallationEnum> FInstallation = std::make_unique<TCatalogStorageInstallationEnum>();
    std::unique_ptr<TCatalogPlantInstallationSiteEnum> FSite = std::make_unique<TCatalogPlantInstallationSiteEnum>();
    std::unique_ptr<TCatalogStorageSystemEnum> FSystem = std::make_unique<TCatalogStorageSystemEnum>();
};

class TModelCatalogStorageDimension
    : public TModelCatalogFamilyDimension<TModelCatalogStorageDimension, TModelCatalogStorageBasis> {
public:
    using TModelCatalogFamilyDimension::TModelCatalogFamilyDimension;
    // Must give the same GUID as FamilyGuid of the storage record; if the two differed,
    // HasTechData would look for a GUID that the record's constructors do not set.
    static core::TGuid TechDataGuid() { return TCatalogTechDataGuids::Storage(); }
};

/// One performance-index point of a storage tank.
class TModelCatalogStoragePerformanceIndexCurve : public core::TModelBase {
public:
    TCatalogStoragePerformanceType SetPerformanceType(TCatalogStoragePerformanceType value)
    {
        FPerformanceType = value;
        return value;
    }
    TCatalogStoragePerformanceType GetPerformanceType() const { return FPerformanceType; }
    bool Copy(const core::TModelBase* source) override;

    double PerformanceIndex = 0;
    double ContinuousRating = 0;
    double HotWaterVolumeFlow = 0;
    double HeatingCircuitWaterVolumeFlow = 0;
    double HeatingCircuitWaterFeedTemperature = 0;
    double ColdWaterTemperature = 0;
    double HotWaterOutletTemperature = 0;
    double PressureLost = 0;

private:
    TCatalogStoragePerformanceType FPerformanceType = scdNone;
};
using TModelCatalogStoragePerformanceIndexCurveList = TModelCatalogPointList<TModelCatalogStoragePerformanceIndexCurve>;

class TModelCatalogStorageTechData : public TModelCatalogFamilyTechData<TModelCatalogStorageTechData> {
public:
    using TModelCatalogFamilyTechData::TModelCatalogFamilyTechData;
    // The base template calls this from its constructors, so it has to be static and must not
    // depend on the record's own members, which are not built at that time.
    static core::TGuid FamilyGuid() { return TCatalogTechDataGuids::Storage(); }
    bool HasPerformanceIndexCurves() const { return FPoints.Count() > 0; }
    // Points to a member of the record: the list lives and dies with it and must not be deleted by
    // the caller.
    TModelCatalogStoragePerformanceIndexCurveList* GetPerformanceIndexCurves() { return &FPoints; }

    double StorageWaterVolume = 0;
    double StorageWaterHeight = 0;
    double StorageTankDiameter = 0;
    double InsulateThickness = 0;
    double HeatingWaterVolume = 0;
    double DrinkingWaterVolume = 0;
    double StandbyHeatLoss = 0;
    double StandbyVolume = 0;

private:
    TModelCatalogStoragePerformanceIndexCurveList FPoints;
};

// --- Combined heat-and-power units ------------------------------------------------------------------

class TModelCatalogBlockTypeThermalPowerStationBasis
    : public TModelCatalogFamilyBasis<TModelCatalogBlockTypeThermalPowerStationBasis, cpgBlockTypeThermalPowerStation> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    TCatalogBlockTypeThermalPowerStationBasisEnum* GetThermalPowerStationBasis() const { return FBasisType.get(); }
    TCatalogBlockTypeThermalPowerStationModelEnum* GetThermalPowerStationModel() const { return FModel.get(); }
    TCatalogApplicationEnum* GetApplication() const { return FApplication.get(); }
    TCatalogPlantInstallationSiteEnum* GetInstallationSite() const { return FSite.get(); }

protected:
    void CopyOwnFields(const TModelCatalogBlockTypeThermalPowerStationBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Blockheizkraftwerk"); }

private:
    std::unique_ptr<TCatalogBlockTypeThermalPowerStationBasisEnum> FBasisType =
        std::make_unique<TCatalogBlockTypeThermalPowerStationBasisEnum>();
    std::unique_ptr<TCatalogBlockTypeThermalPowerStationModelEnum> FModel =
        std::make_unique<TCatalogBlockTypeThermalPowerStationModelEnum>();
    std::unique_ptr<TCatalogApplicationEnum> FApplication = std::make_unique<TCatalogApplicationEnum>();
    std::unique_ptr<TCatalogPlantInstallationSiteEnum> FSite = std::make_unique<TCatalogPlantInstallationSiteEnum>();
};

class TModelCatalogBlockTypeThermalPowerStationDimension
    : public TModelCatalogFamilyDimension<TModelCatalogBlockTypeThermalPowerStationDimension,
                                          TModelCatalogBlockTypeThermalPowerStationBasis> {
public:
    using TModelCatalogFamilyDimension::TModelCatalogFamilyDimension;
    static core::TGuid TechDataGuid() { return TCatalogTechDataGuids::BlockTypeThermalPowerStation(); }
};

/// One capability point of a combined heat-and-power unit; the setters let a point be made for the
/// point table's writer.
class TModelCatalogBlockTypeThermalPowerStationCapabilityCurve : public core::TModelBase {
public:
    // The type is kept as a raw byte, unlike the typed enumeration of a heat-pump point, and it is
    // stored without a check of its range.
    void SetCapabilityType(std::uint8_t value) { FCapabilityType = value; }
    void SetThermalCapacity(double value) { FThermalCapacity = value; }
    void SetElectricPower(double value) { FElectricPower = value; }
    void SetHeatSourceTemperature(double value) { FHeatSourceTemperature = value; }
    void SetInletTemperature(double value) { FInletTemperature = value; }
    std::uint8_t GetCapabilityType() const { return FCapabilityType; }
    double GetThermalCapacity() const { return FThermalCapacity; }
    double GetElectricPower() const { return FElectricPower; }
    double GetHeatSourceTemperature() const { return FHeatSourceTemperature; }
    double GetInletTemperature() const { return FInletTemperature; }
    bool Copy(const core::TModelBase* source) override;

private:
    std::uint8_t FCapabilityType = 0;
    double FThermalCapacity = 0;
    double FElectricPower = 0;
    double FHeatSourceTemperature = 0;
    double FInletTemperature = 0;
};
using TModelCatalogBlockTypeThermalPowerStationCapabilityCurveList =
    TModelCatalogPointList<TModelCatalogBlockTypeThermalPowerStationCapabilityCurve>;

class TModelCatalogBlockTypeThermalPowerStationTechData
    : public TModelCatalogFamilyTechData<TModelCatalogBlockTypeThermalPowerStationTechData> {
public:
    using TModelCatalogFamilyTechData::TModelCatalogFamilyTechData;
    static core::TGuid FamilyGuid() { return TCatalogTechDataGuids::BlockTypeThermalPowerStation(); }
    // Tests for points, not for the record itself: a record with its limits set and no points
    // gives false.
    bool HasCapabilityCurves() const { return FPoints.Count() > 0; }
    TModelCatalogBlockTypeThermalPowerStationCapabilityCurveList* GetCapabilityCurves() { return &FPoints; }

    // These four values are written directly, while the electrical limits go through setters that
    // refuse negative values; a caller that needs a check on these has to do it itself.
    double MaxThermalCapacity = 0;
    double MinThermalCapacity = 0;
    double MaxInletTemperature = 0;
    double VariationInHotWaterTemperature = 0;
    /// A negative capacity is not stored.
    void SetMaxElectricalCapacity(double value);
    double GetMaxElectricalCapacity() const { return FMaxElectricalCapacity; }
    void SetMinElectricalCapacity(double value);
    double GetMinElectricalCapacity() const { return FMinElectricalCapacity; }

private:
    TModelCatalogBlockTypeThermalPowerStationCapabilityCurveList FPoints;
    double FMaxElectricalCapacity = 0;
    double FMinElectricalCapacity = 0;
};

// --- Media (fuels) ----------------------------------------------------------------------------------

class TModelCatalogMediumDimension;
// Defined while the size class is still just declared, because the component type below holds such
// a list by value, and the size class in turn needs the complete component type for its
// dynamic_cast.
class TModelCatalogMediumDimensionList : public core::TModelCoreListOf<TModelCatalogMediumDimension> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
using TModelCatalogMediumDimensionIterator = core::TModelCoreIteratorOf<TModelCatalogMediumDimension>;

class TModelCatalogMediumBasis : public TModelCatalogBasis {
public:
    TModelCatalogMediumBasis();
    TModelCatalogMediumBasis(core::TModelCore* parent, core::TModelCore* owner);

    TCatalogMediumCategoryEnum* GetMediumCategory() const { return FCategory.get(); }
    TCatalogMediumGroupEnum* GetMediumGroup() const { return FGroup.get(); }
    bool HasMediumDimensions() const { return FMediumDimensions.Count() > 0; }
    TModelCatalogMediumDimensionList* GetMediumDimensions() { return &FMediumDimensions; }

    bool InsertObject() override;
    bool DeleteObject() override;
    // Hands the list of sizes to NumberInListOrder, so the order in the list is what decides the
    // numbers.
    void UpdateSortNumbers() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

private:
    // The list refers to the sizes without owning them. An entry is added by the size's own
    // InsertObject and taken out by its DeleteObject before the size is freed, so both have to be
    // used to keep the list in step with the objects.
    TModelCatalogMediumDimensionList FMediumDimensions{false, false};
    std::unique_ptr<TCatalogMediumCategoryEnum> FCategory = std::make_unique<TCatalogMediumCategoryEnum>();
    std::unique_ptr<TCatalogMediumGroupEnum> FGroup = std::make_unique<TCatalogMediumGroupEnum>();
};

class TModelCatalogMediumDimension : public TModelCatalogDimension {
public:
    using TModelCatalogDimension::TModelCatalogDimension;

    void SetFuel(TModelCatalogFuel* value) { FFuel = value; }
    TModelCatalogFuel* GetFuel() const { return FFuel; }
    // Looks at the parent's class alone. A missing parent gives false, since dynamic_cast on a
    // null pointer yields null.
    virtual bool IsAttachedToBasis() const { return dynamic_cast<TModelCatalogMediumBasis*>(GetParent()); }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;

private:
    // Borrowed pointer, null until SetFuel or Copy gives it a value. Nothing in this class deletes
    // the fuel, and Copy takes over the same pointer, so the fuel has to outlive each size that
    // refers to it.
    TModelCatalogFuel* FFuel = nullptr;
};

// --- Pipes, fittings and heating boilers ------------------------------------------------------------

class TModelCatalogPipeBasis : public TModelCatalogFamilyBasis<TModelCatalogPipeBasis, cpgPipeline> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    TCatalogPipeBasisEnum* GetPipeBasis() const { return FPipeBasis.get(); }

protected:
    void CopyOwnFields(const TModelCatalogPipeBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Rohr"); }

private:
    std::unique_ptr<TCatalogPipeBasisEnum> FPipeBasis = std::make_unique<TCatalogPipeBasisEnum>();
};

class TModelCatalogFittingBasis : public TModelCatalogFamilyBasis<TModelCatalogFittingBasis, cpgFitting> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    TCatalogFittingBasisEnum* GetFittingBasis() const { return FFittingBasis.get(); }

protected:
    void CopyOwnFields(const TModelCatalogFittingBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Fitting"); }

private:
    std::unique_ptr<TCatalogFittingBasisEnum> FFittingBasis = std::make_unique<TCatalogFittingBasisEnum>();
};

// Has no enumerations, so the empty hooks of the template stay in force: Copy transfers just the
// base part, and Reinitialize adds the plant group and the default description to the base reset.
class TModelCatalogHeatingBoilerBasis
    : public TModelCatalogFamilyBasis<TModelCatalogHeatingBoilerBasis, cpgHeatingBoiler> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;

protected:
    QString DefaultName() const override { return QStringLiteral("Heizkessel"); }
};

class TModelCatalogHeatingBoilerDimension
    : public TModelCatalogFamilyDimension<TModelCatalogHeatingBoilerDimension, TModelCatalogHeatingBoilerBasis> {
public:
    using TModelCatalogFamilyDimension::TModelCatalogFamilyDimension;
    static core::TGuid TechDataGuid() { return TCatalogTechDataGuids::HeatingBoiler(); }
};

// --- Heat pumps -------------------------------------------------------------------------------------

class TModelCatalogHeatPumpBasis : public TModelCatalogFamilyBasis<TModelCatalogHeatPumpBasis, cpgHeatPump> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    TCatalogHeatPumpBasisEnum* GetHeatPumpBasis() const { return FBasisType.get(); }
    TCatalogHeatPumpModelEnum* GetHeatPumpModel() const { return FModel.get(); }
    TCatalogApplicationEnum* GetApplication() const { return FApplication.get(); }
    TCatalogPlantInstallationSiteEnum* GetInstallationSite() const { return FSite.get(); }

protected:
    void CopyOwnFields(const TModelCatalogHeatPumpBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Wärmepumpe"); }

private:
    std::unique_ptr<TCatalogHeatPumpBasisEnum> FBasisType = std::make_unique<TCatalogHeatPumpBasisEnum>();
    std::unique_ptr<TCatalogHeatPumpModelEnum> FModel = std::make_unique<TCatalogHeatPumpModelEnum>();
    std::unique_ptr<TCatalogApplicationEnum> FApplication = std::make_unique<TCatalogApplicationEnum>();
    std::unique_ptr<TCatalogPlantInstallationSiteEnum> FSite = std::make_unique<TCatalogPlantInstallationSiteEnum>();
};

/// One performance point of a heat pump: thermal capacity and electric power at one heat-source and
/// one flow temperature.
class TModelCatalogHeatPumpCapabilityCurve : public core::TModelBase {
public:
    TCatalogHeatPumpCapabilityType SetCapabilityType(TCatalogHeatPumpCapabilityType value)
    {
        FCapabilityType = value;
        return value;
    }
    TCatalogHeatPumpCapabilityType GetCapabilityType() const { return FCapabilityType; }
    bool Copy(const core::TModelBase* source) override;

    double ThermalCapacity = 0;
    double ElectricPower = 0;
    double HeatSourceTemperature = 0;
    double InletTemperature = 0;

private:
    TCatalogHeatPumpCapabilityType FCapabilityType = hpdNone;
};
using TModelCatalogHeatPumpCapabilityCurveList = TModelCatalogPointList<TModelCatalogHeatPumpCapabilityCurve>;

class TModelCatalogHeatPumpTechData : public TModelCatalogFamilyTechData<TModelCatalogHeatPumpTechData> {
public:
    using TModelCatalogFamilyTechData::TModelCatalogFamilyTechData;
    static core::TGuid FamilyGuid() { return TCatalogTechDataGuids::HeatPump(); }
    bool HasCapabilityCurves() const { return FPoints.Count() > 0; }
    TModelCatalogHeatPumpCapabilityCurveList* GetCapabilityCurves() { return &FPoints; }

    double MaxThermalCapacity = 0;
    double MinThermalCapacity = 0;
    double MaxInletTemperature = 0;
    double MinHeatSourceTemperature = 0;
    double VariationInHotWaterTemperature = 0;
    double HeatingWaterVolume = 0;
    double VolumetricFlowOnHeatingSide = 0;
    // The flag and the capacity below are independent members: nothing here clears
    // ThermalCapacityAdditionalHeating when the flag is false, so a reader has to test the flag
    // first.
    bool HasAdditionalHeating = false;
    double ThermalCapacityAdditionalHeating = 0;

private:
    TModelCatalogHeatPumpCapabilityCurveList FPoints;
};

class TModelCatalogHeatPumpDimension
    : public TModelCatalogFamilyDimension<TModelCatalogHeatPumpDimension, TModelCatalogHeatPumpBasis> {
public:
    using TModelCatalogFamilyDimension::TModelCatalogFamilyDimension;
    static core::TGuid TechDataGuid() { return TCatalogTechDataGuids::HeatPump(); }

    /// Finds the record with the family GUID; true when there is one.
    bool LocateTechData() const;
    // Null when the size is not attached to a heat-pump component type; this concerns the parent,
    // not the record.
    TModelCatalogHeatPumpBasis* GetHeatPumpBasis() const { return GetFamilyBasis(); }
    /// The points of the record; none without record.
    TModelCatalogHeatPumpCapabilityCurveList* GetCapabilityCurves() const;
    /// The values of the record; 0 (false) without record.
    double GetMaxThermalCapacity() const;
    double GetMaxInletTemperature() const;
    double GetMinHeatSourceTemperature() const;
    double GetVariationInHotWaterTemperature() const;
    double GetThermalCapacityAdditionalHeating() const;
    bool GetHasAdditionalHeating() const;

private:
    // FRecord may be used only after LocateTechData has returned true, because the cached pointer
    // can be out of date until it has been compared with the list. The value getters therefore go
    // through here and do not read the field directly.
    TModelCatalogHeatPumpTechData* Record() const { return LocateTechData() ? FRecord : nullptr; }
    // Mutable, so that const getters can refresh it. This also means that const calls write to the
    // object, so threads that read the same size at once need a lock. The size does not own the
    // record through this pointer.
    mutable TModelCatalogHeatPumpTechData* FRecord = nullptr;
};

/// Heat-pump sizes, referencing unless made owning.
class TModelCatalogHeatPumpDimensionList : public core::TModelCoreListOf<TModelCatalogHeatPumpDimension> {
public:
    TModelCatalogHeatPumpDimensionList() : TModelCoreListOf(false, false) {}
    using TModelCoreListOf::TModelCoreListOf;
    /// By the largest thermal capacity: ascending for Direction 1, else descending.
    void SortByMaxThermalCapacity(int direction);
};
using TModelCatalogHeatPumpDimensionIterator = core::TModelCoreIteratorOf<TModelCatalogHeatPumpDimension>;

// --- Pumps ------------------------------------------------------------------------------------------

class TModelCatalogPumpBasis : public TModelCatalogFamilyBasis<TModelCatalogPumpBasis, cpgPump> {
public:
    using TModelCatalogFamilyBasis::TModelCatalogFamilyBasis;
    TCatalogPumpBasisEnum* GetPumpBasis() const { return FBasisType.get(); }
    TCatalogPumpConstructionEnum* GetPumpConstruction() const { return FConstruction.get(); }
    TCatalogPumpDesignEnum* GetPumpDesign() const { return FDesign.get(); }
    TCatalogPumpHydraulicEnum* GetPumpHydraulic() const { return FHydraulic.get(); }

protected:
    void CopyOwnFields(const TModelCatalogPumpBasis& source) override;
    void ResetOwnFields() override;
    QString DefaultName() const override { return QStringLiteral("Pumpe"); }

private:
    std::unique_ptr<TCatalogPumpBasisEnum> FBasisType = std::make_unique<TCatalogPumpBasisEnum>();
    std::unique_ptr<TCatalogPumpConstructionEnum> FConstruction = std::make_unique<TCatalogPumpConstructionEnum>();
    std::unique_ptr<TCatalogPumpDesignEnum> FDesign = std::make_unique<TCatalogPumpDesignEnum>();
    std::unique_ptr<TCatalogPumpHydraulicEnum> FHydraulic = std::make_unique<TCatalogPumpHydraulicEnum>();
};

/// One point of a pump characteristic: speed stage, head and volume flow.
class TModelCatalogPumpCharacteristicCurve : public core::TModelBase {
public:
    bool Copy(const core::TModelBase* source) override;
    // A label and not an index: CountStages counts distinct values, so gaps do no harm, and stages
    // 1 and 3 alone give a count of 2.
    int Stage = 0;
    double Head = 0;
    double Flow = 0;
};
using TModelCatalogPumpCharacteristicCurveList = TModelCatalogPointList<TModelCatalogPumpCharacteristicCurve>;

class TModelCatalogPumpTechData : public TModelCatalogFamilyTechData<TModelCatalogPumpTechData> {
public:
    using TModelCatalogFamilyTechData::TModelCatalogFamilyTechData;
    static core::TGuid FamilyGuid() { return TCatalogTechDataGuids::Pump(); }
    bool HasCharacteristicCurve() const { return FPoints.Count() > 0; }
    // Points of different stages share this one list and are told apart by Stage, so a caller that
    // wants the curve of a single stage has to filter for it.
    TModelCatalogPumpCharacteristicCurveList* GetCharacteristicCurve() { return &FPoints; }
    /// Number of distinct stage numbers among the points.
    int CountStages() const;

    // The limits are stored separately from the points. Nothing here derives them from the curve,
    // so a change to the points leaves them as they are.
    double MaxHead = 0;
    double MinHead = 0;
    double MaxFlow = 0;

private:
    TModelCatalogPumpCharacteristicCurveList FPoints;
};

class TModelCatalogPumpDimension
    : public TModelCatalogFamilyDimension<TModelCatalogPumpDimension, TModelCatalogPumpBasis> {
public:
    using TModelCatalogFamilyDimension::TModelCatalogFamilyDimension;
    static core::TGuid TechDataGuid() { return TCatalogTechDataGuids::Pump(); }

    // Fills FRecord and returns true when the size's list holds a pump record. Without one it
    // returns false and leaves FRecord null; it throws EModelCastException when the GUID belongs
    // to a record of another class.
    bool LocateTechData() const;
    TModelCatalogPumpBasis* GetPumpBasis() const { return GetFamilyBasis(); }
    double GetMaxHead() const;
    double GetMinHead() const;
    double GetMaxFlow() const;
    // Gives 0 without a record and also for a record that has no points.
    int GetStageCount() const;

private:
    TModelCatalogPumpTechData* Record() const { return LocateTechData() ? FRecord : nullptr; }
    // Starts null, so the first access searches by GUID; later ones reuse the pointer while the
    // list still contains it.
    mutable TModelCatalogPumpTechData* FRecord = nullptr;
};

} // namespace catalog
