#pragma once

// Components (domain objects with properties and the program that generated them) and the link of a
// component into the product catalogue.

#include "modEnum.h"
#include "modMeta.h"

namespace core {

class TModelComponent : public TModelCore {
public:
    TModelComponent() = default;
    TModelComponent(TModelCore* parent, TModelCore* owner) : TModelCore(parent, owner) {}

    /// The core copy, then the generator value; the properties are not copied.
    bool Copy(const TModelBase* source) override;
    /// The core clear, then the properties are freed and the generator is none.
    bool Clear() override;
    void Reinitialize() override;

    QString GetDescription() const { return GetLongDescription(); }
    bool HasProperties() const { return FProperties && FProperties->Count() > 0; }
    /// Created on first call.
    TModelCoreMetaList* GetProperties();
    TModelGeneratorEnum* GetGenerator() const { return FGenerator.get(); }

private:
    void ResetOwnState();

    std::unique_ptr<TModelCoreMetaList> FProperties;
    std::unique_ptr<TModelGeneratorEnum> FGenerator = std::make_unique<TModelGeneratorEnum>();
};

/// The levels of a catalogue link: catalogue, content node, component type (basis) and size
/// (dimension). Objects of the catalogue model, never owned here. Setting a level clears the levels
/// below it; a dimension is accepted only under the stored basis.
class TModelComponentCatalogReference : public TModelBase {
public:
    bool HasCatalog() const { return FCatalog != nullptr; }
    bool HasBasis() const { return FBasis != nullptr; }
    TModelCore* GetCatalog() const { return FCatalog; }
    TModelCore* GetContent() const { return FContent; }
    TModelCore* GetBasis() const { return FBasis; }
    TModelCore* GetDimension() const { return FDimension; }
    void SetCatalog(TModelCore* catalog);
    void SetContent(TModelCore* content);
    void SetBasis(TModelCore* basis);
    /// Stored only when its parent is the stored basis; otherwise a warning line and no change.
    void SetDimension(TModelCore* dimension);

    /// The base copy, then the four links (shared).
    bool Copy(const TModelBase* source) override;
    /// All four links to none.
    bool Clear() override;

private:
    TModelCore* FCatalog = nullptr;
    TModelCore* FContent = nullptr;
    TModelCore* FBasis = nullptr;
    TModelCore* FDimension = nullptr;
};

} // namespace core
