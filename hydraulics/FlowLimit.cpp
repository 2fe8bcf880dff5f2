/*
 * Works out the highest flow temperature a building's heat generation can give. FlowLimitOf takes
 * the first plant's maximum and lowers it to the heat pump's where that is smaller; the heat pump
 * is looked up by its GUID in the catalogue cache, and only for renovation variants.
 */
#include "FlowLimit.h"

#include "modBuilding.h"
#include "modPlant.h"

#include "CatalogCache.h"
#include "modApplicationBase.h"
#include "modCatalogFamilies.h"

namespace calc {

const catalog::TModelCatalogHeatPumpDimension* HeatPumpSizeOf(const TModelVirBuilding& building)
{
    if (!building.Sanierungsalternative || building.hpGUID == TGuid::Zero())
        return nullptr;
    // The stored GUID, not the assistant's pointer: a project opened again holds only the GUID.
    core::TmainBuServ* services = core::TAppData::BaseServices();
    core::ICatalogCache* cache = services ? services->GetCatalog() : nullptr;
    return cache ? dynamic_cast<const catalog::TModelCatalogHeatPumpDimension*>(cache->FindModel(building.hpGUID)) : nullptr;
}

THeatPumpMaximum HeatPumpMaximumOf(const TModelVirBuilding& building)
{
    if (!building.Sanierungsalternative || building.hpGUID == TGuid::Zero())
        return {};
    const catalog::TModelCatalogHeatPumpDimension* size = HeatPumpSizeOf(building);
    if (!size)
        return {THeatPumpLookup::NotInCatalogue, 0.0};
    return {THeatPumpLookup::Known, size->GetMaxInletTemperature()};
}

TFlowLimit FlowLimitOf(const TModelVirBuilding* building)
{
    if (!building)
        return {};
    const TModelVirPlant* plant = building->FirstPlant();
    const double plantMaximum = plant ? plant->MaxTemper : 0.0;
    const THeatPumpMaximum heatPump = HeatPumpMaximumOf(*building);
    // Plant 70 and heat pump 55 give 55 by the heat pump, and so does a plant of 0, which sets no
    // limit. Equal maxima count as the plant's, as does a heat pump without a stated maximum.
    if (heatPump.Lookup == THeatPumpLookup::Known && heatPump.Maximum > 0.0 &&
        (!(plantMaximum > 0.0) || heatPump.Maximum < plantMaximum))
        return {heatPump.Maximum, true};
    return {plantMaximum, false};
}

} // namespace calc
