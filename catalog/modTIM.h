#pragma once

// The product catalogue model in memory: the root TModelTIM with its lists, the base of every
// catalogue class with its media list, the catalogue visitors and the typed lists.
//
// Every catalogue class follows one protocol for its links, insertion, deletion, copying and
// re-initialisation: CheckParentOwner tests the classes of Parent (error 1005) and Owner (2205);
// InsertObject adds the object to its holding list unless an object with its GUID is there (the list
// then owns it); DeleteObject deletes the owned children, unlinks the object and ends with its removal
// from the holding list, which frees it; Copy takes the own fields of an object of the same class
// (another class raises EModelCopyException); Reinitialize gives a fresh identity and a default name
// made unique in the holding list.
//
// Lists are walked by index or with an iterator of the walker's own, never through a list's shared
// iterator, so that nested walks of one list cannot disturb each other.

#include "modCatalogTypes.h"
#include "modComponent.h"
#include "modContainer.h"
#include "modCopy.h"
#include "modList.h"
#include "modMediaTypes.h"

#include <memory>

namespace catalog {

class TModelTIM;
class TModelCatalog;
class TModelCatalogContent;
class TModelCatalogContents;
class TModelCatalogBasis;
class TModelCatalogDimension;
class TModelCatalogArticle;
class TModelCatalogPrice;
class TModelCatalogMaterial;
class TModelCatalogMaterialTemperature;
class TModelCatalogManufacturer;
class TModelCatalogFuel;
class TModelCatalogStandard;
class TModelCatalogColour;
class TModelCatalogCraft;
class TModelCatalogMedia;
class TModelCatalogPlantBasis;
class TModelCatalogPlantDimension;
class TModelCatalogPlantDimensionCalculation;
class TModelCatalogPlantDimensionConnection;
class TModelCatalogPlantDimensionTechData;

/// Visits the catalogue classes; every visit does nothing here.
class TModelCatalogVisitor : public core::TModelVisitor {
public:
    virtual void VisitCatalog(TModelCatalog*) {}
    virtual void VisitContent(TModelCatalogContent*) {}
    virtual void VisitContents(TModelCatalogContents*) {}
    virtual void VisitBasis(TModelCatalogBasis*) {}
    virtual void VisitDimension(TModelCatalogDimension*) {}
    virtual void VisitManufacturer(TModelCatalogManufacturer*) {}
    virtual void VisitMaterial(TModelCatalogMaterial*) {}
    virtual void VisitMaterialTemperature(TModelCatalogMaterialTemperature*) {}
    virtual void VisitFuel(TModelCatalogFuel*) {}
    virtual void VisitStandard(TModelCatalogStandard*) {}
    virtual void VisitColour(TModelCatalogColour*) {}
    virtual void VisitCraft(TModelCatalogCraft*) {}
    virtual void VisitArticle(TModelCatalogArticle*) {}
    virtual void VisitPrice(TModelCatalogPrice*) {}
};

/// Adds the visits of the plant classes; the plant classes visit only such a visitor.
class TModelCatalogPlantVisitor : public TModelCatalogVisitor {
public:
    virtual void VisitPlantBasis(TModelCatalogPlantBasis*) {}
    virtual void VisitPlantDimension(TModelCatalogPlantDimension*) {}
    virtual void VisitPlantDimensionCalculation(TModelCatalogPlantDimensionCalculation*) {}
    virtual void VisitPlantDimensionConnection(TModelCatalogPlantDimensionConnection*) {}
    virtual void VisitPlantDimensionTechData(TModelCatalogPlantDimensionTechData*) {}
};

#define VR_CATALOG_LIST(Item)                                                                              \
    class Item##List : public core::TModelCoreListOf<Item> {                                               \
    public:                                                                                                \
        using TModelCoreListOf::TModelCoreListOf;                                                          \
    };                                                                                                     \
    using Item##Iterator = core::TModelCoreIteratorOf<Item>

VR_CATALOG_LIST(TModelCatalog);
VR_CATALOG_LIST(TModelCatalogContent);
VR_CATALOG_LIST(TModelCatalogContents);
VR_CATALOG_LIST(TModelCatalogBasis);
VR_CATALOG_LIST(TModelCatalogDimension);
VR_CATALOG_LIST(TModelCatalogArticle);
VR_CATALOG_LIST(TModelCatalogPrice);
VR_CATALOG_LIST(TModelCatalogMaterial);
VR_CATALOG_LIST(TModelCatalogManufacturer);
VR_CATALOG_LIST(TModelCatalogFuel);
VR_CATALOG_LIST(TModelCatalogStandard);
VR_CATALOG_LIST(TModelCatalogColour);
VR_CATALOG_LIST(TModelCatalogCraft);

#undef VR_CATALOG_LIST

/// Temperature values are told apart by their ID.
class TModelCatalogMaterialTemperatureList : public core::TModelCoreListOf<TModelCatalogMaterialTemperature> {
public:
    using TModelCoreListOf::TModelCoreListOf;
    TModelCatalogMaterialTemperature* FindByID(int id) const;
};

class TModelCatalogMediaList : public core::TModelCoreListOf<TModelCatalogMedia> {
public:
    using TModelCoreListOf::TModelCoreListOf;
    /// The first entry of the catalogue media type and the file format; none when there is none.
    TModelCatalogMedia* FindByType(TCatalogMediaType catalogMediaType, domain::TMediaType mediaType) const;
};
using TModelCatalogMediaIterator = core::TModelCoreIteratorOf<TModelCatalogMedia>;

/// Kept empty: no catalogue class fills these.
using TModelCatalogProfileList = core::TModelCoreList;
using TModelCatalogDimensionLayerList = core::TModelCoreList;

/// Base of every catalogue class but the media entry.
class TModelCatalogComponent : public core::TModelComponent {
public:
    TModelCatalogComponent() = default;
    TModelCatalogComponent(core::TModelCore* parent, core::TModelCore* owner) : TModelComponent(parent, owner) {}
    ~TModelCatalogComponent() override;

    /// True when the media list exists and holds an entry.
    bool HasMedia() const;
    /// The media entries of the component (referencing), created on first call.
    TModelCatalogMediaList* GetMedia();
    /// Visits the object (and a container its children) when Visitor is a catalogue visitor.
    virtual void Accept(core::TModelVisitor* visitor) = 0;

    /// The component copy; a component with media then takes the source's entries (false when the
    /// source never had a media list); one without media takes none.
    bool Copy(const core::TModelBase* source) override;
    /// The component reset; the media list is emptied.
    void Reinitialize() override;

private:
    std::unique_ptr<TModelCatalogMediaList> FMedia;
};

/// The root of one catalogue model.
class TModelTIM : public core::TModelContainer {
public:
    TModelTIM();
    TModelTIM(core::TModelCore* parent, core::TModelCore* owner);
    ~TModelTIM() override;

    /// "0.02".
    QString GetVersion() const override;
    /// Deletes the component types, articles, manufacturers, materials, fuels, standards, colours,
    /// crafts, media, catalogues and profiles, in this order; the root stays. True.
    bool DeleteObject() override;
    /// True; the root is registered nowhere.
    bool InsertObject() override { return true; }
    /// The catalogues get the sort numbers 1, 2, 3 in list order.
    void UpdateSortNumbers() override;

    TModelCatalogList* GetCatalogs() { return &FCatalogs; }
    TModelCatalogMediaList* GetMedia() { return &FMedia; }
    TModelCatalogManufacturerList* GetManufacturers() { return &FManufacturers; }
    TModelCatalogMaterialList* GetMaterials() { return &FMaterials; }
    TModelCatalogFuelList* GetFuels() { return &FFuels; }
    TModelCatalogStandardList* GetStandards() { return &FStandards; }
    TModelCatalogColourList* GetColours() { return &FColours; }
    TModelCatalogCraftList* GetCrafts() { return &FCrafts; }
    TModelCatalogBasisList* GetBases() { return &FBases; }
    TModelCatalogArticleList* GetArticles() { return &FArticles; }

    /// Clears every link of the root's objects to Target (a maker, material, colour or fuel that is
    /// being deleted), so that no object keeps pointing to it.
    void UnlinkReferencesTo(const core::TModelCore* target);

private:
    // Declared so that the component types go before the objects they link to.
    TModelCatalogProfileList FProfiles{true, true};
    TModelCatalogMediaList FMedia{true, true};
    TModelCatalogManufacturerList FManufacturers{true, true};
    TModelCatalogMaterialList FMaterials{true, true};
    TModelCatalogFuelList FFuels{true, true};
    TModelCatalogStandardList FStandards{true, true};
    TModelCatalogColourList FColours{true, true};
    TModelCatalogCraftList FCrafts{true, true};
    TModelCatalogArticleList FArticles{true, true};
    TModelCatalogBasisList FBases{true, true};
    TModelCatalogList FCatalogs{true, true};
};

/// The root of a root-held object (its Owner), or none.
TModelTIM* RootOf(const core::TModelCore* object);

/// Accept of every item of List in list order, with a walker of its own.
template <class TItem, class TList>
void AcceptItems(TList& list, core::TModelVisitor* visitor)
{
    for (int i = 0; i < list.Count(); ++i)
        if (auto* item = dynamic_cast<TItem*>(list.TModelCoreList::GetItem(i)))
            item->Accept(visitor);
}

/// SortNum := index + 1 for every item of List.
void NumberInListOrder(core::TModelCoreList& list);

} // namespace catalog
