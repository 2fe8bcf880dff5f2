#pragma once

// The heat-pump data manager of one project: it owns the project's plant domain and carries the
// data-access slots of every entity the project database loads. The concrete manager of the
// project database registers the loaders.

#include "modManager.h"
#include "modPlantDomain.h"

namespace domain {

class TModelWPManager : public core::TModelManager {
public:
    /// A new plant domain over the project and its containers (none allowed, none checked).
    TModelWPManager(core::TModelProject* project, TModelBIM* bim, TModelPDM* pdm, TModelCIM* cim, TModelSIM* sim,
                    TModelPIM* pim, catalog::TModelTIM* tim);
    ~TModelWPManager() override;

    core::TModelProject* GetProject() const { return FDomain->GetTypedProject(); }
    TModelPlantDomain* GetDomain() const { return FDomain.get(); }
    /// None unless a load run sets one: the loaders registered afterwards read through it.
    core::TDalProvider* GetProvider() const { return FProvider; }
    void SetProvider(core::TDalProvider* provider) { FProvider = provider; }
    void SetMasterData(catalog::TModelMasterData* masterData);
    catalog::TModelMasterData* GetMasterData() const { return FMasterData; }

protected:
    void DoInitialize() override {}
    void DoFinalize() override {}

private:
    core::TDalProvider* FProvider = nullptr;
    std::unique_ptr<TModelPlantDomain> FDomain;
    catalog::TModelMasterData* FMasterData = nullptr;
};

/// The data-access member of the manager chain: one slot per entity (all empty: no code creates
/// them), the list slots that AfterLoad hands to the model lists.
class TDalWPManager : public TModelWPManager {
public:
    using TModelWPManager::TModelWPManager;

    /// The list data-access objects of the model lists; none is set in this program.
    struct TListSlots {
        core::TDalObjectList *Manufacturer = nullptr, *Material = nullptr, *Basis = nullptr, *Content = nullptr,
                             *Contents = nullptr, *Profile = nullptr, *Building = nullptr, *BuildingElement = nullptr,
                             *Site = nullptr, *Circuit = nullptr, *Control = nullptr, *Device = nullptr,
                             *DeviceUnit = nullptr, *Distributor = nullptr, *FlowMedium = nullptr, *Plant = nullptr,
                             *Radiator = nullptr;
    };
    TListSlots& ListSlots() { return FListSlots; }

protected:
    void DoInitialize() override { CreateDALs(); }
    void DoFinalize() override { FinishLoad(); }
    /// Hands the list slots to the containers' lists, each container only when it is set.
    void AfterLoad() override;

private:
    TListSlots FListSlots;
};

/// Puts the heat-pump catalogue of a project's catalogue model into the project file.
class THeatPumpCatalogHelperClass {
public:
    THeatPumpCatalogHelperClass() = delete;
    /// False for none, without the catalogue, or when any step fails (nothing is raised).
    static bool InsertHeatPumpCatalog(catalog::TModelTIM* tim);
};

} // namespace domain
