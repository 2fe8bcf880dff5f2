/*
 * Removes the rows that depend on a building model object, from the general to the special: a
 * space or a building first goes through DeleteBuildingComponent, which starts with
 * DeleteComponent, and then clears its own lists.
 */
#include "dalBuilding.h"

#include "dalObject.h"
#include "modMeta.h"

namespace domain {

using namespace core;

void TDalBuildingDependents::DeleteComponent(TModelComponent& component)
{
    if (component.HasProperties())
        component.GetProperties()->DeleteDALObjects(false);
}

void TDalBuildingDependents::DeleteBuildingComponent(TModelBuildingComponent& component)
{
    DeleteComponent(component);
    // GetMediaList creates a missing list, so this question comes first.
    if (!component.HasMedia())
        return;
    TModelBuildingMediaList& media = *component.GetMediaList();
    // A copy: a link's deletion may change the list.
    std::vector<TModelBuildingMedia*> items;
    for (int i = 0; i < media.Count(); ++i)
        items.push_back(media.GetItem(i));
    for (TModelBuildingMedia* medium : items) {
        // The cast also gives null for a data-access object that does not implement the links, so
        // that case is logged like a missing one.
        if (auto* links = dynamic_cast<TDalBuildingMediaLinks*>(medium->GetDAL()))
            links->DeleteReference(medium, &component);
        else
            ModelLogInfo(QStringLiteral("%1.DeleteDALObjects() %2 DAL = nil").arg(media.GetListName(), medium->GetCaption()));
    }
}

void TDalBuildingDependents::DeleteSpace(TModelSpace& space)
{
    DeleteBuildingComponent(space);
    space.GetElementReferences()->DeleteDALObjects(false);
}

void TDalBuildingDependents::DeleteBuilding(TModelBuilding& building)
{
    DeleteBuildingComponent(building);
    if (building.GetZones()->Count() > 0)
        building.GetZones()->DeleteDALObjects(false);
    if (building.GetFloors()->Count() > 0)
        building.GetFloors()->DeleteDALObjects(false);
}

} // namespace domain
