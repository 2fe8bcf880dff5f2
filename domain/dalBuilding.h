#pragma once

// What every data-access object of the building model does before it deletes its own row: the
// rows that depend on the object go first, each through the data-access object of its own item.
// A component's properties, a building component's media links (the media stay), a space's
// element references, a building's zones and storeys.

#include "modBIM.h"

namespace domain {

/// The data-access side of the links of building components to media: implemented by the
/// data-access object of the building media.
class TDalBuildingMediaLinks {
public:
    virtual bool DeleteReference(TModelBuildingMedia* media, TModelBuildingComponent* component) = 0;

protected:
    ~TDalBuildingMediaLinks() = default;
};

struct TDalBuildingDependents {
    /// The component's properties, when it has any.
    static void DeleteComponent(core::TModelComponent& component);
    /// The above, then every attached medium's link to the component (each medium's own
    /// data-access object; a medium without one is logged and skipped).
    static void DeleteBuildingComponent(TModelBuildingComponent& component);
    /// The above, then the space's element references.
    static void DeleteSpace(TModelSpace& space);
    /// The building component's dependents, then its zones, then its storeys.
    static void DeleteBuilding(TModelBuilding& building);
};

} // namespace domain
