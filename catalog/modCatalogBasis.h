#pragma once

// The catalogue classes below the root: catalogues with their content trees, component types and
// sizes, articles and prices, materials with their temperature values, manufacturers, fuels,
// standards, colours, crafts and the media entries.

#include "modMedia.h"
#include "modTIM.h"

#include <QByteArray>

#include <optional>

namespace catalog {

// --- Catalogues and the content tree ----------------------------------------------------------------

/// One product catalogue of a maker with its content tree.
class TModelCatalog : public TModelCatalogComponent {
public:
    TModelCatalog() = default;
    TModelCatalog(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogComponent(parent, owner) {}

    core::TModelVersionInfo* GetVersionInfo() { return &FVersionInfo; }
    bool HasContents() const { return FContents.Count() > 0; }
    TModelCatalogContentList* GetContents() { return &FContents; }
    TModelCatalogContentList* GetSystems() { return &FSystems; }
    TModelCatalogManufacturerList* GetManufacturers() { return &FManufacturers; }
    bool HasManufacturer() const { return FManufacturer != nullptr; }
    TModelCatalogManufacturer* GetManufacturer() const { return FManufacturer; }
    void SetManufacturer(TModelCatalogManufacturer* value);
    bool HasBases() const { return FBases.Count() > 0; }
    TModelCatalogBasisList* GetBases() { return &FBases; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Deletes the content nodes, then leaves the root; the component types stay.
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    /// Materials, makers, content nodes and component types numbered 1, 2, 3 in list order.
    void UpdateSortNumbers() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    core::TModelVersionInfo FVersionInfo;
    TModelCatalogBasisList FBases{false, false};
    TModelCatalogMaterialList FMaterials{false, false};
    TModelCatalogManufacturerList FManufacturers{false, false};
    TModelCatalogContentList FSystems{false, false};
    TModelCatalogContentList FContents{true, true};
    TModelCatalogManufacturer* FManufacturer = nullptr;
};

/// A node of a catalogue's content tree: a system description, a table of contents or a system table
/// of contents.
class TModelCatalogContent : public TModelCatalogComponent {
public:
    TModelCatalogContent() = default;
    /// The parent node starts as Parent when that is a content node.
    TModelCatalogContent(core::TModelCore* parent, core::TModelCore* owner);

    bool HasContentsEntries() const { return FEntries.Count() > 0; }
    TModelCatalogContentsList* GetContentsEntries() { return &FEntries; }
    bool HasBases() const { return FBases.Count() > 0; }
    TModelCatalogBasisList* GetBases() { return &FBases; }
    bool HasParentContent() const { return FParentContent != nullptr; }
    TModelCatalogContent* GetParentContent() const { return FParentContent; }
    /// None is ignored: the link is not cleared.
    void SetParentContent(TModelCatalogContent* value);
    /// Clears the parent node (its node is being deleted).
    void ForgetParentContent() { FParentContent = nullptr; }
    TCatalogContentType GetContentType() const { return FContentType; }
    void SetContentType(TCatalogContentType value);
    bool IsSystem() const { return FContentType == cttSystem; }
    bool IsSystemContent() const { return FContentType == cttSystemContent; }

    /// Owner a catalogue (2205); Parent only set.
    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Joins the catalogue's nodes; a system node also its systems.
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalog* Catalog() const;

    TCatalogContentType FContentType = cttNone;
    TModelCatalogContent* FParentContent = nullptr;
    TModelCatalogBasisList FBases{false, false};
    TModelCatalogContentsList FEntries{true, false};
};

/// An entry of a content node that links the node to a component type.
class TModelCatalogContents : public TModelCatalogComponent {
public:
    TModelCatalogContents() = default;
    /// Parent must be a content node (else EModelCastException).
    TModelCatalogContents(core::TModelCore* parent, core::TModelCore* owner);

    TModelCatalogContent* GetContent() const { return FContent; }
    void SetContent(TModelCatalogContent* value) { FContent = value; }
    bool HasBasis() const { return FBasis != nullptr; }
    TModelCatalogBasis* GetBasis() const { return FBasis; }
    void SetBasis(TModelCatalogBasis* value);

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Joins the node's entries; under a system node the linked component type joins the node's
    /// component types too (no duplicate test).
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogContent* FContent = nullptr;
    TModelCatalogBasis* FBasis = nullptr;
};

// --- Component types and sizes ----------------------------------------------------------------------

/// A component type ("Bauteiltyp"): one product series of a maker.
class TModelCatalogBasis : public TModelCatalogComponent {
public:
    TModelCatalogBasis() = default;
    TModelCatalogBasis(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogComponent(parent, owner) {}

    TCatalogElementEnum* GetElementType() const { return FElementType.get(); }
    /// The stored category code; no enumeration type is attached.
    core::TModelEnum* GetCategoryType() const { return FCategoryType.get(); }
    bool HasDimensions() const { return FDimensions.Count() > 0; }
    TModelCatalogDimensionList* GetDimensions() { return &FDimensions; }
    void SetManufacturer(TModelCatalogManufacturer* value);
    TModelCatalogManufacturer* GetManufacturer() const { return FManufacturer; }
    void SetMaterial(TModelCatalogMaterial* value);
    TModelCatalogMaterial* GetMaterial() const { return FMaterial; }
    /// Removes every trace of the component type from the catalogues of its root: the entries that
    /// link it are deleted, and it leaves the component-type lists of nodes and catalogues.
    void DetachFromCatalogs();

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Deletes the sizes, detaches from the catalogues, then leaves the root.
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogManufacturer* FManufacturer = nullptr;
    TModelCatalogMaterial* FMaterial = nullptr;
    std::unique_ptr<core::TModelEnum> FCategoryType = std::make_unique<core::TModelEnum>();
    std::unique_ptr<TCatalogElementEnum> FElementType = std::make_unique<TCatalogElementEnum>();
    TModelCatalogDimensionList FDimensions{true, true};
};

/// A size ("Bauteildimension"): one product of a series.
class TModelCatalogDimension : public TModelCatalogComponent {
public:
    TModelCatalogDimension() = default;
    TModelCatalogDimension(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogComponent(parent, owner)
    {}

    bool HasArticles() const { return FArticles.Count() > 0; }
    TModelCatalogArticleList* GetArticles() { return &FArticles; }
    void SetThickness(double value) { FThickness = value; }
    double GetThickness() const { return FThickness; }
    void SetWidth(double value) { FWidth = value; }
    double GetWidth() const { return FWidth; }
    void SetHeight(double value) { FHeight = value; }
    double GetHeight() const { return FHeight; }
    void SetArea(double value) { FArea = value; }
    double GetArea() const { return FArea; }
    void SetVolume(double value) { FVolume = value; }
    double GetVolume() const { return FVolume; }
    /// "<series short description> <own long description>"; without Parent the own short and long
    /// descriptions.
    QString GetCaption() const override;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

protected:
    TModelCatalogBasis* Basis() const;

private:
    TModelCatalogArticleList FArticles{false, false};
    TModelCatalogDimensionLayerList FLayers{true, false};
    double FThickness = 0;
    double FWidth = 0;
    double FHeight = 0;
    double FArea = 0;
    double FVolume = 0;
};

// --- Articles and prices ----------------------------------------------------------------------------

class TModelCatalogArticle : public TModelCatalogComponent {
public:
    TModelCatalogArticle() = default;
    TModelCatalogArticle(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogComponent(parent, owner) {}

    void SetManufacturer(TModelCatalogManufacturer* value) { FManufacturer = value; }
    TModelCatalogManufacturer* GetManufacturer() const { return FManufacturer; }
    void SetColour(TModelCatalogColour* value) { FColour = value; }
    TModelCatalogColour* GetColour() const { return FColour; }
    void SetMaterial(TModelCatalogMaterial* value) { FMaterial = value; }
    TModelCatalogMaterial* GetMaterial() const { return FMaterial; }
    void SetValidStartDate(double value) { FValidStartDate = value; }
    double GetValidStartDate() const { return FValidStartDate; }
    void SetValidEndDate(double value) { FValidEndDate = value; }
    double GetValidEndDate() const { return FValidEndDate; }
    void SetRegistrationNumber(const QString& value) { FRegistrationNumber = value; }
    QString GetRegistrationNumber() const { return FRegistrationNumber; }
    void SetArticleNumber(const QString& value) { FArticleNumber = value; }
    QString GetArticleNumber() const { return FArticleNumber; }
    void SetArticleNumberAlt(const QString& value) { FArticleNumberAlt = value; }
    QString GetArticleNumberAlt() const { return FArticleNumberAlt; }
    void SetMatchCode(const QString& value) { FMatchCode = value; }
    QString GetMatchCode() const { return FMatchCode; }
    void SetEanNumber(const QString& value) { FEanNumber = value; }
    QString GetEanNumber() const { return FEanNumber; }
    void SetDatanormNumber(const QString& value) { FDatanormNumber = value; }
    QString GetDatanormNumber() const { return FDatanormNumber; }
    void SetGroupBuyer(const QString& value) { FGroupBuyer = value; }
    QString GetGroupBuyer() const { return FGroupBuyer; }
    void SetOrderUnit(double value) { FOrderUnit = value; }
    double GetOrderUnit() const { return FOrderUnit; }
    void SetPackageUnit(double value) { FPackageUnit = value; }
    double GetPackageUnit() const { return FPackageUnit; }
    void SetOrderQuantityMin(double value) { FOrderQuantityMin = value; }
    double GetOrderQuantityMin() const { return FOrderQuantityMin; }
    TCatalogOrderUnitEnum* GetOrderUnitType() const { return FOrderUnitType.get(); }
    TCatalogPackageUnitEnum* GetPackageUnitType() const { return FPackageUnitType.get(); }
    TCatalogProductCategoryEnum* GetProductCategory() const { return FProductCategory.get(); }
    bool HasPrices() const { return FPrices && FPrices->Count() > 0; }
    /// Created (owning) on first call.
    TModelCatalogPriceList* GetPrices();

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Deletes the prices, unlinks the article, then leaves the root.
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    void ResetOwnFields();

    TModelCatalogManufacturer* FManufacturer = nullptr;
    TModelCatalogColour* FColour = nullptr;
    TModelCatalogMaterial* FMaterial = nullptr;
    double FValidStartDate = 0;
    double FValidEndDate = 0;
    QString FRegistrationNumber;
    QString FArticleNumber;
    QString FArticleNumberAlt;
    QString FMatchCode;
    QString FEanNumber;
    QString FDatanormNumber;
    QString FGroupBuyer;
    double FPackageUnit = 1.0;
    double FOrderUnit = 1.0;
    double FOrderQuantityMin = 1.0;
    std::unique_ptr<TCatalogOrderUnitEnum> FOrderUnitType = std::make_unique<TCatalogOrderUnitEnum>();
    std::unique_ptr<TCatalogPackageUnitEnum> FPackageUnitType = std::make_unique<TCatalogPackageUnitEnum>();
    std::unique_ptr<TCatalogProductCategoryEnum> FProductCategory = std::make_unique<TCatalogProductCategoryEnum>();
    std::unique_ptr<TModelCatalogPriceList> FPrices;
};

class TModelCatalogPrice : public TModelCatalogComponent {
public:
    TModelCatalogPrice() = default;
    TModelCatalogPrice(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogComponent(parent, owner) {}

    TCatalogPriceCurrencyEnum* GetPriceCurrency() const { return FCurrency.get(); }
    TCatalogPriceEnum* GetPriceType() const { return FPriceType.get(); }
    TCatalogPriceCurrencyUnitEnum* GetPriceCurrencyUnit() const { return FCurrencyUnit.get(); }
    void SetPrice(double value) { FPrice = value; }
    double GetPrice() const { return FPrice; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    /// A price made new is in euro.
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogArticle* Article() const { return static_cast<TModelCatalogArticle*>(GetParent()); }

    std::unique_ptr<TCatalogPriceCurrencyEnum> FCurrency = std::make_unique<TCatalogPriceCurrencyEnum>();
    std::unique_ptr<TCatalogPriceEnum> FPriceType = std::make_unique<TCatalogPriceEnum>();
    std::unique_ptr<TCatalogPriceCurrencyUnitEnum> FCurrencyUnit = std::make_unique<TCatalogPriceCurrencyUnitEnum>();
    double FPrice = 0;
};

// --- Materials --------------------------------------------------------------------------------------

class TModelCatalogMaterial : public TModelCatalogComponent {
public:
    TModelCatalogMaterial() = default;
    TModelCatalogMaterial(core::TModelCore* parent, core::TModelCore* owner) : TModelCatalogComponent(parent, owner) {}

    bool HasTemperatures() const { return FTemperatures && FTemperatures->Count() > 0; }
    /// Created (owning) on first call.
    TModelCatalogMaterialTemperatureList* GetTemperatures();
    void SetTemperatureMax(double value) { FTemperatureMax = value; }
    double GetTemperatureMax() const { return FTemperatureMax; }
    void SetRoughness(double value) { FRoughness = value; }
    double GetRoughness() const { return FRoughness; }
    void SetMaterialClass(const QString& value) { FClass = value; }
    QString GetMaterialClass() const { return FClass; }
    void SetElasticConstant(double value) { FElasticConstant = value; }
    double GetElasticConstant() const { return FElasticConstant; }
    void SetLinearExtensionCoefficient(double value) { FLinearExtensionCoefficient = value; }
    double GetLinearExtensionCoefficient() const { return FLinearExtensionCoefficient; }
    void SetHeatConductivity(double value) { FHeatConductivity = value; }
    double GetHeatConductivity() const { return FHeatConductivity; }
    void SetDensity(double value) { FDensity = value; }
    double GetDensity() const { return FDensity; }
    void SetHeatCapacity(double value) { FHeatCapacity = value; }
    double GetHeatCapacity() const { return FHeatCapacity; }
    void SetVapourDiffusionCoefficient(double value) { FVapourDiffusionCoefficient = value; }
    double GetVapourDiffusionCoefficient() const { return FVapourDiffusionCoefficient; }
    /// Kept, copied and reset with the material; no column.
    TCatalogMaterialEnum* GetMaterialType() const { return FMaterialType.get(); }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    bool DeleteObject() override;
    /// The target's temperature values go first; the source's are not copied.
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    std::unique_ptr<TModelCatalogMaterialTemperatureList> FTemperatures;
    double FTemperatureMax = 0;
    double FRoughness = 0;
    QString FClass;
    double FElasticConstant = 0;
    double FLinearExtensionCoefficient = 0;
    double FHeatConductivity = 0;
    double FDensity = 0;
    double FHeatCapacity = 0;
    double FVapourDiffusionCoefficient = 0;
    std::unique_ptr<TCatalogMaterialEnum> FMaterialType = std::make_unique<TCatalogMaterialEnum>();
};

class TModelCatalogMaterialTemperature : public TModelCatalogComponent {
public:
    TModelCatalogMaterialTemperature() = default;
    TModelCatalogMaterialTemperature(core::TModelCore* parent, core::TModelCore* owner)
        : TModelCatalogComponent(parent, owner)
    {}

    void SetTemperature(double value) { FTemperature = value; }
    double GetTemperature() const { return FTemperature; }
    void SetHeatConductivity(double value) { FHeatConductivity = value; }
    double GetHeatConductivity() const { return FHeatConductivity; }
    void SetDensity(double value) { FDensity = value; }
    double GetDensity() const { return FDensity; }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    /// Refused when the material holds a value with the same ID.
    bool InsertObject() override;
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

private:
    TModelCatalogMaterial* Material() const { return static_cast<TModelCatalogMaterial*>(GetParent()); }

    double FTemperature = 0;
    double FHeatConductivity = 0;
    double FDensity = 0;
};

// --- Reference data ---------------------------------------------------------------------------------

/// The five classes of reference data that other catalogue objects link to; held by the root.
template <class TSelf>
class TModelCatalogRootItem : public TModelCatalogComponent {
public:
    using TModelCatalogComponent::TModelCatalogComponent;
    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Unlinks the object from every object of the root that points to it, then leaves the root.
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    void Reinitialize() override;
    void Accept(core::TModelVisitor* visitor) override;

protected:
    virtual void CopyOwnFields(const TSelf&) {}
    virtual void ResetOwnFields() {}
};

class TModelCatalogManufacturer : public TModelCatalogRootItem<TModelCatalogManufacturer> {
public:
    using TModelCatalogRootItem::TModelCatalogRootItem;
    void UpdateSortNumbers() override {}
};

class TModelCatalogStandard : public TModelCatalogRootItem<TModelCatalogStandard> {
public:
    using TModelCatalogRootItem::TModelCatalogRootItem;
};

class TModelCatalogColour : public TModelCatalogRootItem<TModelCatalogColour> {
public:
    using TModelCatalogRootItem::TModelCatalogRootItem;
};

class TModelCatalogCraft : public TModelCatalogRootItem<TModelCatalogCraft> {
public:
    using TModelCatalogRootItem::TModelCatalogRootItem;
};

class TModelCatalogFuel : public TModelCatalogRootItem<TModelCatalogFuel> {
public:
    using TModelCatalogRootItem::TModelCatalogRootItem;

    TCatalogFuelEnum* GetFuelType() const { return FFuelType.get(); }
    void SetNetCalorificValue(double value) { FNetCalorificValue = value; }
    double GetNetCalorificValue() const { return FNetCalorificValue; }
    void SetGrossCalorificValue(double value) { FGrossCalorificValue = value; }
    double GetGrossCalorificValue() const { return FGrossCalorificValue; }

protected:
    void CopyOwnFields(const TModelCatalogFuel& source) override;
    void ResetOwnFields() override;

private:
    std::unique_ptr<TCatalogFuelEnum> FFuelType = std::make_unique<TCatalogFuelEnum>();
    double FNetCalorificValue = 0;
    double FGrossCalorificValue = 0;
};

// --- Media ------------------------------------------------------------------------------------------

/// A file of a catalogue database (picture, drawing, page); its content stays in the database.
class TModelCatalogMedia : public domain::TModelMedia {
public:
    TModelCatalogMedia() = default;
    TModelCatalogMedia(core::TModelCore* parent, core::TModelCore* owner) : TModelMedia(parent, owner) {}

    TCatalogMediaEnum* GetCatalogMediaType() const { return FCatalogMediaType.get(); }

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool InsertObject() override;
    /// Leaves the root; the components' media lists forget it.
    bool DeleteObject() override;
    bool Copy(const core::TModelBase* source) override;
    /// Keeps the types and texts; the default name "Datei".
    void Reinitialize() override;

private:
    std::unique_ptr<TCatalogMediaEnum> FCatalogMediaType = std::make_unique<TCatalogMediaEnum>();
};

class TCatalogMediaHelperClass {
public:
    TCatalogMediaHelperClass() = delete;
    /// The file content of the component's first media entry of the two types, read from the
    /// catalogue database of the entry's data-access object; nothing when the component, its
    /// data-access object, its media, a matching entry, a database provider or the row is missing.
    /// An empty BLOB gives an empty array.
    static std::optional<QByteArray> GetMediaStream(TModelCatalogComponent* component,
                                                    TCatalogMediaType catalogMediaType,
                                                    domain::TMediaType mediaType);
};

} // namespace catalog
