#pragma once

namespace catalog {
class TModelCatalogHeatPumpDimension;
}

namespace calc {

class TModelVirBuilding;

// The heat pump a renovation variant was given (its catalogue GUID), as the catalogue cache knows it.
enum class THeatPumpLookup {
    None,           // no variant, or no heat pump chosen
    Known,          // the catalogue holds it: Maximum is its highest flow temperature (0: not given)
    NotInCatalogue, // the GUID names no heat pump of the catalogue
};

struct THeatPumpMaximum
{
    THeatPumpLookup Lookup = THeatPumpLookup::None;
    double Maximum = 0.0;
};

THeatPumpMaximum HeatPumpMaximumOf(const TModelVirBuilding& building);

// The catalogue's heat-pump size of a renovation variant; nullptr without one or when the catalogue
// does not hold its GUID.
const catalog::TModelCatalogHeatPumpDimension* HeatPumpSizeOf(const TModelVirBuilding& building);

// The highest flow temperature the building's heat generation gives: its first plant's maximum, and
// for a variant with a heat pump no more than that heat pump gives. 0: no limit.
struct TFlowLimit
{
    double Maximum = 0.0;
    bool ByHeatPump = false; // the heat pump, not the plant, sets the limit
};

TFlowLimit FlowLimitOf(const TModelVirBuilding* building);

} // namespace calc
