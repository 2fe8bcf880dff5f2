/*
 * Implements lookups in the typed catalogue lists, the optional media list of a component, and the
 * teardown and numbering of the catalogue root. A component has no media list until GetMedia is
 * first called; HasMedia, Copy and Reinitialize work with that state without creating one. The
 * root empties its lists in a fixed order, because objects in one list may still reach those in
 * another while they are deleted.
 */
#include "modCatalogBasis.h"

using namespace core;

namespace catalog {

TModelCatalogMaterialTemperature* TModelCatalogMaterialTemperatureList::FindByID(int id) const
{
    return dynamic_cast<TModelCatalogMaterialTemperature*>(TModelCoreList::FindByID(id));
}

TModelCatalogMedia* TModelCatalogMediaList::FindByType(TCatalogMediaType catalogMediaType,
                                                       domain::TMediaType mediaType) const
{
    for (int i = 0; i < Count(); ++i) {
        TModelCatalogMedia* entry = GetItem(i);
        if (entry && entry->GetCatalogMediaType()->GetType() == catalogMediaType
            && entry->GetMediaType()->GetType() == mediaType)
            return entry;
    }
    return nullptr;
}

// --- TModelCatalogComponent ---------------------------------------------------------------------

TModelCatalogComponent::~TModelCatalogComponent() = default;

bool TModelCatalogComponent::HasMedia() const
{
    return FMedia && FMedia->Count() > 0;
}

TModelCatalogMediaList* TModelCatalogComponent::GetMedia()
{
    // This is the only place that creates the list, and nothing replaces it later, so the returned
    // pointer stays valid as long as the component.
    if (!FMedia)
        FMedia = std::make_unique<TModelCatalogMediaList>(false, false);
    return FMedia.get();
}

bool TModelCatalogComponent::Copy(const TModelBase* source)
{
    const bool result = TModelComponent::Copy(source);
    // The test looks at the target, not the source: a target with 0 entries stays at 0 even if the
    // source has 3.
    if (!HasMedia())
        return result;
    const auto* other = dynamic_cast<const TModelCatalogComponent*>(source);
    if (!other || !other->FMedia)
        return false;
    try {
        FMedia->CopyFrom(other->FMedia.get());
    } catch (const std::exception&) {
        // The base fields are already copied by now, so false means a partly filled target.
        // Exceptions from the base copy above are not caught here.
        return false;
    }
    return result;
}

void TModelCatalogComponent::Reinitialize()
{
    TModelComponent::Reinitialize();
    if (HasMedia())
        FMedia->Clear();
}

// --- TModelTIM ----------------------------------------------------------------------------------

TModelTIM::TModelTIM() = default;
TModelTIM::TModelTIM(TModelCore* parent, TModelCore* owner) : TModelContainer(parent, owner) {}
TModelTIM::~TModelTIM() = default;

QString TModelTIM::GetVersion() const
{
    return QStringLiteral("0.02");
}

bool TModelTIM::DeleteObject()
{
    // Component types first: each one detaches itself from the catalogues, which must still exist.
    FBases.DeleteObjects();
    FArticles.DeleteObjects();
    FManufacturers.DeleteObjects();
    FMaterials.DeleteObjects();
    FFuels.DeleteObjects();
    FStandards.DeleteObjects();
    FColours.DeleteObjects();
    FCrafts.DeleteObjects();
    FMedia.DeleteObjects();
    FCatalogs.DeleteObjects();
    FProfiles.DeleteObjects();
    return true;
}

void TModelTIM::UpdateSortNumbers()
{
    NumberInListOrder(FCatalogs);
}

TModelTIM* RootOf(const TModelCore* object)
{
    // Only the direct owner is tested; the owner chain is not climbed.
    return object ? dynamic_cast<TModelTIM*>(object->GetOwner()) : nullptr;
}

void NumberInListOrder(TModelCoreList& list)
{
    // An empty slot still uses up its number: items at indexes 0 and 2 get 1 and 3.
    for (int i = 0; i < list.Count(); ++i)
        if (TModelCore* item = list.GetItem(i))
            item->SetSortNum(i + 1);
}

} // namespace catalog
