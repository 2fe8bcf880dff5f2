/*
 * Gathers the distinct makers and sizes of heat pumps from a loaded catalogue root. Both queries
 * share one walk from the catalogues through their system nodes to the component types, which
 * hands each match to a callback. The walk itself does not filter repeats, so each callback checks
 * its result list before adding.
 */
#include "modMasterData.h"

#include <functional>

namespace catalog {

namespace {

void ForEachHeatPumpBasis(TModelTIM* root, const std::function<void(TModelCatalogHeatPumpBasis*)>& step)
{
    if (!root)
        return;
    TModelCatalogList* catalogs = root->GetCatalogs();
    for (int c = 0; c < catalogs->Count(); ++c) {
        TModelCatalog* catalog = catalogs->GetItem(c);
        if (!catalog)
            continue;
        TModelCatalogContentList* systems = catalog->GetSystems();
        for (int s = 0; s < systems->Count(); ++s) {
            TModelCatalogContent* node = systems->GetItem(s);
            if (!node)
                continue;
            TModelCatalogBasisList* bases = node->GetBases();
            for (int b = 0; b < bases->Count(); ++b) {
                auto* basis = dynamic_cast<TModelCatalogHeatPumpBasis*>(bases->GetItem(b));
                // The cast gives null for other kinds of component type, so it must be tested
                // before the plant group is read.
                if (basis && basis->GetPlantGroup()->GetID() == 2)
                    step(basis);
            }
        }
    }
}

} // namespace

std::unique_ptr<TModelCatalogManufacturerList> TCatalogHeatPumpHelperClass::GetManufacturers(TModelTIM* root)
{
    auto makers = std::make_unique<TModelCatalogManufacturerList>(false, false);
    // Capturing the list by reference works because the walk calls the lambda before it returns
    // and never stores it.
    ForEachHeatPumpBasis(root, [&](TModelCatalogHeatPumpBasis* basis) {
        TModelCatalogManufacturer* maker = basis->GetManufacturer();
        // Series with makers A, B, A give the list A, B.
        if (maker && !makers->Contains(maker))
            makers->Add(maker);
    });
    return makers;
}

std::unique_ptr<TModelCatalogHeatPumpDimensionList> TCatalogHeatPumpHelperClass::GetHeatPumpSizes(TModelTIM* root)
{
    auto sizes = std::make_unique<TModelCatalogHeatPumpDimensionList>();
    ForEachHeatPumpBasis(root, [&](TModelCatalogHeatPumpBasis* basis) {
        TModelCatalogDimensionList* dimensions = basis->GetDimensions();
        for (int i = 0; i < dimensions->Count(); ++i) {
            auto* size = dynamic_cast<TModelCatalogHeatPumpDimension*>(dimensions->GetItem(i));
            // A series listed under two nodes brings its sizes twice; the second pass adds
            // nothing.
            if (size && !sizes->Contains(size))
                sizes->Add(size);
        }
    });
    return sizes;
}

} // namespace catalog
