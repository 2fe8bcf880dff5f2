/*
 * Builds the plant domain of one project from the containers it is given, and after a load hands
 * the list data access to the lists inside them. The constructor only stores pointers in the
 * domain, so a slot may stay empty; the hand-over therefore asks for each container before it
 * reads it. The catalogue helper works apart from the manager, on a catalogue model alone.
 */
#include "modWPManager.h"

#include "modCatalogBasis.h"

using namespace core;

namespace domain {

TModelWPManager::TModelWPManager(TModelProject* project, TModelBIM* bim, TModelPDM* pdm, TModelCIM* cim,
                                 TModelSIM* sim, TModelPIM* pim, catalog::TModelTIM* tim)
    : FDomain(std::make_unique<TModelPlantDomain>())
{
    FDomain->SetProject(project);
    FDomain->SetBIM(bim);
    FDomain->SetPDM(pdm);
    FDomain->SetCIM(cim);
    FDomain->SetSIM(sim);
    FDomain->SetPIM(pim);
    FDomain->SetTIM(tim);
}

TModelWPManager::~TModelWPManager() = default;

// The pointer is kept twice, here and in the domain, whose HasMasterData reads its own copy.
// Setting it on the domain alone would leave the manager's getter behind.
void TModelWPManager::SetMasterData(catalog::TModelMasterData* masterData)
{
    FMasterData = masterData;
    FDomain->SetMasterData(masterData);
}

// Works on the lists as they stand after the load: catalogues and contents added later don't get
// their slots from this run. A slot nobody filled is handed on as null.
void TDalWPManager::AfterLoad()
{
    TModelWPManager::AfterLoad();
    TModelPlantDomain& d = *GetDomain();
    const TListSlots& s = FListSlots;
    if (d.HasTIM()) {
        if (catalog::TModelTIM* tim = d.GetTypedTIM()) {
            tim->GetManufacturers()->SetDAL(s.Manufacturer);
            tim->GetMaterials()->SetDAL(s.Material);
            tim->GetBases()->SetDAL(s.Basis);
            catalog::TModelCatalogList& catalogs = *tim->GetCatalogs();
            // Contents hang below each catalogue and entries below each content, so these two
            // slots need a nested walk, while the other lists are reached directly from their
            // container.
            for (int i = 0; i < catalogs.Count(); ++i) {
                catalog::TModelCatalog* catalog = catalogs.GetItem(i);
                catalog->GetContents()->SetDAL(s.Content);
                for (int j = 0; j < catalog->GetContents()->Count(); ++j)
                    catalog->GetContents()->GetItem(j)->GetContentsEntries()->SetDAL(s.Contents);
            }
        }
    }
    if (d.HasPDM())
        if (TModelPDM* pdm = d.GetTypedPDM())
            pdm->GetProfiles()->SetDAL(s.Profile);
    if (d.HasBIM())
        if (TModelBIM* bim = d.GetTypedBIM()) {
            bim->GetBuildings()->SetDAL(s.Building);
            bim->GetBuildingElements()->SetDAL(s.BuildingElement);
        }
    if (d.HasSIM())
        if (TModelSIM* sim = d.GetTypedSIM())
            sim->GetSites()->SetDAL(s.Site);
    if (d.HasPIM())
        if (TModelPIM* pim = d.GetTypedPIM()) {
            pim->GetCircuits()->SetDAL(s.Circuit);
            pim->GetControls()->SetDAL(s.Control);
            pim->GetDevices()->SetDAL(s.Device);
            pim->GetDeviceUnits()->SetDAL(s.DeviceUnit);
            pim->GetDistributors()->SetDAL(s.Distributor);
            pim->GetFlowMedia()->SetDAL(s.FlowMedium);
            pim->GetPlants()->SetDAL(s.Plant);
            pim->GetRadiators()->SetDAL(s.Radiator);
        }
}

bool THeatPumpCatalogHelperClass::InsertHeatPumpCatalog(catalog::TModelTIM* tim)
{
    if (!tim)
        return false;
    static const TGuid catalogGuid = TGuid::FromString(QStringLiteral("{F8B56F0B-0012-4C8E-AFBD-DA690A6AA850}"));
    static const TGuid contentGuids[] = {TGuid::FromString(QStringLiteral("{A13759BE-8E0A-4B70-B4D2-34880F5B3DAD}")),
                                         TGuid::FromString(QStringLiteral("{E7E6E963-6C7D-4E43-964E-209CF4D132BE}")),
                                         TGuid::FromString(QStringLiteral("{683FE51A-3B2C-4E16-A7BC-DA97A48B7BEE}"))};
    // Any standard exception ends in false, but nothing here takes back an Insert that already
    // ran: if the second content throws, the catalogue and the first content have been through
    // theirs.
    try {
        catalog::TModelCatalog* catalog = tim->GetCatalogs()->FindByGUID(catalogGuid);
        if (!catalog)
            return false;
        catalog->Insert();
        // A content the catalogue doesn't hold is skipped, and the answer is still true; only a
        // missing catalogue gives false.
        for (const TGuid& guid : contentGuids)
            if (TModelCore* content = catalog->GetContents()->FindByGUID(guid))
                content->Insert();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace domain
