#pragma once

// The plant domain of the catalogue: the plant component type with its plant group and typed size
// list, the plant size with its connections, pressure-loss values and technical-data records, and
// the base of the records. The families (heat pump, pump, storage, combined heat and power, pipe,
// fitting, boiler) derive from these.

#include "modCatalogBasis.h"

namespace catalog {

class TModelCatalogPlantDimensionList : public core::TModelCoreListOf<TModelCatalogPlantDimension> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
using TModelCatalogPlantDimensionIterator = core::TModelCoreIteratorOf<TModelCatalogPlantDimension>;

class TModelCatalogPlantDimensionConnectionList
    : public core::TModelCoreListOf<TModelCatalogPlantDimensionConnection> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelCatalogPlantDimensionCalculationList
    : public core::TModelCoreListOf<TModelCatalogPlantDimensionCalculation> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};
class TModelCatalogPlantDimensionTechDataList : public core::TModelCoreListOf<TModelCatalogPlantDimensionTechData> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

/// A component type of element type plant with its plant group.
class TModelCatalogPlantBasis : public TModelCatalogBasis {
public:
    TModelCatalogPlantBasis();
    TModelCatalogPlantBasis(core::TModelCore* parent, core::TModelCore* owner);

    TCatalogPlantGroupEnum* GetPlantGroup() const { return FPlantGroup.get(); }
    /// Kept, copied and reset with the component type; no column.
    TCatalogPlantBasisDesignEnum* GetDesign() const { return FDesign.get(); }
    bool HasPlantDimensions() const { return FPlantDimensions.Count() > 0; }
    /// The sizes again, typed and referencing; the size list of the base owns them.
    TModelCatalogPlantDimensionList* GetPlantDimensions() { return &FPlantDimensions; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Every plant size deletes itself, then the component type goes as in the base.
    bool DeleteObject() override;
    /// The plant sizes numbered 1, 2, 3 in list order.
    void UpdateSortNumbers() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    /// A plant visitor visits the component type and its plant sizes.
    void Accept(core::TModelVisitor* visitor) override;

private:
    std::unique_ptr<TCatalogPlantGroupEnum> FPlantGroup = std::make_unique<TCatalogPlantGroupEnum>();
    std::unique_ptr<TCatalogPlantBasisDesignEnum> FDesign = std::make_unique<TCatalogPlantBasisDesignEnum>();
    TModelCatalogPlantDimensionList FPlantDimensions{false, false};
};

/// One size of a plant component type.
class TModelCatalogPlantDimension : public TModelCatalogDimension {
public:
    TModelCatalogPlantDimension() = default;
    TModelCatalogPlantDimension(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogDimension(parent, owner)
    {}

    /// Parent set and a plant component type (a family size: of its family).
    virtual bool IsAttachedToBasis() const;
    /// A technical-data record is there (a family size: its family's record).
    virtual bool HasTechData() const;
    /// Zeta of the first pressure-loss value of the flow path; 0 when there is none.
    virtual double GetZeta(TCatalogMediumFlowType inletFlowType, TCatalogMediumFlowType outletFlowType) const;
    virtual QString GetDescriptionText() const { return GetLongDescription(); }
    /// The values of the first connection; empty, none or 0 without connection.
    virtual QString GetDn() const;
    virtual TCatalogDNType GetDnType() const;
    virtual double GetMajorDiameter() const;
    virtual double GetMajorDiameterCasing() const;
    virtual double GetInnerDiameter() const;
    virtual double GetInnerDiameterCasing() const;

    TModelCatalogPlantDimensionConnectionList* GetConnections() { return &FConnections; }
    TModelCatalogPlantDimensionCalculationList* GetCalculations() { return &FCalculations; }
    TModelCatalogPlantDimensionTechDataList* GetTechDataList() { return &FTechData; }
    TCatalogEnergyEfficiencyClassEnum* GetEnergyEfficiencyClass() const { return FEnergyEfficiency.get(); }
    void SetNominalWidth(const QString& value) { FNominalWidth = value; }
    QString GetNominalWidth() const { return FNominalWidth; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Joins both size lists of the component type; false when its GUID is in the plant-size list.
    bool InsertObject() override;
    /// Deletes connections, pressure-loss values and records, leaves both size lists (and is freed).
    bool DeleteObject() override;
    void UpdateSortNumbers() override {}
    bool Copy(const core::TModelBase* source) override;
    /// Connections and pressure-loss values go; the records stay.
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

protected:
    /// The family part of HasTechData: a record with the GUID in the list.
    bool HasTechDataWithGuid(const core::TGuid& guid) const;
    TModelCatalogPlantDimensionTechData* FindTechData(const core::TGuid& guid) const;

private:
    TModelCatalogPlantDimensionConnection* FirstConnection() const;

    TModelCatalogPlantDimensionConnectionList FConnections{true, true};
    TModelCatalogPlantDimensionCalculationList FCalculations{true, true};
    TModelCatalogPlantDimensionTechDataList FTechData{true, true};
    std::unique_ptr<TCatalogEnergyEfficiencyClassEnum> FEnergyEfficiency =
        std::make_unique<TCatalogEnergyEfficiencyClassEnum>();
    QString FNominalWidth;
};

/// Base of the technical-data records of the families, each of which carries a fixed GUID.
class TModelCatalogPlantDimensionTechData : public TModelCatalogComponent {
public:
    TModelCatalogPlantDimensionTechData() = default;
    TModelCatalogPlantDimensionTechData(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogComponent(parent, owner)
    {}

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    /// The class test only: the records' values are not copied.
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

protected:
    TModelCatalogPlantDimension* Dimension() const { return static_cast<TModelCatalogPlantDimension*>(GetParent()); }
};

/// The pressure-loss coefficient of one flow path of a size.
class TModelCatalogPlantDimensionCalculation : public TModelCatalogComponent {
public:
    TModelCatalogPlantDimensionCalculation() = default;
    TModelCatalogPlantDimensionCalculation(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogComponent(parent, owner)
    {}

    TCatalogMediumFlowEnum* GetFlowInletType() const { return FInlet.get(); }
    TCatalogMediumFlowEnum* GetFlowOutletType() const { return FOutlet.get(); }
    void SetZeta(double value) { FZeta = value; }
    double GetZeta() const { return FZeta; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogPlantDimension* Dimension() const { return static_cast<TModelCatalogPlantDimension*>(GetParent()); }

    std::unique_ptr<TCatalogMediumFlowEnum> FInlet = std::make_unique<TCatalogMediumFlowEnum>();
    std::unique_ptr<TCatalogMediumFlowEnum> FOutlet = std::make_unique<TCatalogMediumFlowEnum>();
    double FZeta = 0;
};

/// A pipe connection of a plant size.
class TModelCatalogPlantDimensionConnection : public TModelCatalogComponent {
public:
    TModelCatalogPlantDimensionConnection() = default;
    TModelCatalogPlantDimensionConnection(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogComponent(parent, owner)
    {}

    TCatalogConnectionEnum* GetConnectionType() const { return FConnectionType.get(); }
    /// Kept, copied and reset with the connection; no column.
    TCatalogCrossSectionEnum* GetCrossSection() const { return FCrossSection.get(); }
    TCatalogDNEnum* GetDnType() const { return FDnType.get(); }
    TCatalogConstructionDesignEnum* GetConstructionDesign() const { return FConstructionDesign.get(); }
    TCatalogConnectionDesignEnum* GetConnectionDesign() const { return FConnectionDesign.get(); }
    void SetDn(const QString& value) { FDn = value; }
    QString GetDn() const { return FDn; }
    void SetMajorDiameter(double value) { FMajorDiameter = value; }
    double GetMajorDiameter() const { return FMajorDiameter; }
    void SetMajorDiameterCasing(double value) { FMajorDiameterCasing = value; }
    double GetMajorDiameterCasing() const { return FMajorDiameterCasing; }
    void SetInnerDiameter(double value) { FInnerDiameter = value; }
    double GetInnerDiameter() const { return FInnerDiameter; }
    void SetInnerDiameterCasing(double value) { FInnerDiameterCasing = value; }
    double GetInnerDiameterCasing() const { return FInnerDiameterCasing; }
    bool SetInlet(bool value)
    {
        FInlet = value;
        return value;
    }
    bool GetInlet() const { return FInlet; }
    bool SetOutlet(bool value)
    {
        FOutlet = value;
        return value;
    }
    bool GetOutlet() const { return FOutlet; }
    void SetConnectionDesignCollectionOId(int value) { FConnectionDesignCollectionOId = value; }
    int GetConnectionDesignCollectionOId() const { return FConnectionDesignCollectionOId; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogPlantDimension* Dimension() const { return static_cast<TModelCatalogPlantDimension*>(GetParent()); }
    void ResetOwnFields();

    std::unique_ptr<TCatalogConnectionEnum> FConnectionType = std::make_unique<TCatalogConnectionEnum>();
    std::unique_ptr<TCatalogCrossSectionEnum> FCrossSection = std::make_unique<TCatalogCrossSectionEnum>();
    QString FDn;
    std::unique_ptr<TCatalogDNEnum> FDnType = std::make_unique<TCatalogDNEnum>();
    std::unique_ptr<TCatalogConstructionDesignEnum> FConstructionDesign =
        std::make_unique<TCatalogConstructionDesignEnum>();
    std::unique_ptr<TCatalogConnectionDesignEnum> FConnectionDesign = std::make_unique<TCatalogConnectionDesignEnum>();
    double FMajorDiameter = 0;
    double FMajorDiameterCasing = 0;
    double FInnerDiameter = 0;
    double FInnerDiameterCasing = 0;
    bool FInlet = true;
    bool FOutlet = true;
    int FConnectionDesignCollectionOId = -1;
};

} // namespace catalog
