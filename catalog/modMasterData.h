#pragma once

// Data that belongs to no project: a catalogue root and a contact root, with lists of folders and
// files; and the two queries that pick the heat pumps out of a loaded catalogue root.

#include "modCIM.h"
#include "modCatalogFamilies.h"
#include "modFiles.h"

#include <memory>

namespace catalog {

class TModelMasterData : public core::TModelCore {
public:
    TModelMasterData() = default;
    TModelMasterData(core::TModelCore* parent, core::TModelCore* owner) : TModelCore(parent, owner) {}

    TModelTIM* GetTIM() const { return FTIM.get(); }
    domain::TModelCIM* GetCIM() const { return FCIM.get(); }
    core::TModelFileList* GetFiles() { return &FFiles; }
    core::TModelPathList* GetPaths() { return &FPaths; }

    /// False: master data is never unlinked from or registered in an owner's lists.
    bool DeleteObject() override { return false; }
    bool InsertObject() override { return false; }

private:
    core::TModelFileList FFiles;
    core::TModelPathList FPaths;
    std::unique_ptr<TModelTIM> FTIM = std::make_unique<TModelTIM>();
    std::unique_ptr<domain::TModelCIM> FCIM = std::make_unique<domain::TModelCIM>();
};

/// Walks the system nodes of every catalogue and their component types; a heat-pump component type of
/// plant group 2 counts.
class TCatalogHeatPumpHelperClass {
public:
    TCatalogHeatPumpHelperClass() = delete;
    /// The distinct makers of the heat-pump series, in the order of their first series; a series
    /// without maker adds none. A new referencing list; none root gives it empty.
    static std::unique_ptr<TModelCatalogManufacturerList> GetManufacturers(TModelTIM* root);
    /// Every heat-pump size of those series, each once even when its series is listed in several
    /// content nodes. A new referencing list.
    static std::unique_ptr<TModelCatalogHeatPumpDimensionList> GetHeatPumpSizes(TModelTIM* root);
};

} // namespace catalog
