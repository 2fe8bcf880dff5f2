#pragma once

// The root of one project in the generic model: the information-model containers of the project
// (contacts, catalogue, building, plant, profiles, sites) in ten container lists, the project options
// and five project texts.

#include "modComponent.h"
#include "modContainer.h"
#include "modMeta.h"

#include <array>

namespace core {

/// Five project texts; only copied.
class TModelProjectProperties : public TModelBase {
public:
    /// The base copy, then the five texts; a source of another class raises EModelCastException
    /// "Invalid ClassType %s.copy(%s)".
    bool Copy(const TModelBase* source) override;
    /// Nothing.
    bool Clear() override { return true; }

    std::array<QString, 5> Texts;
};

class TModelProject : public TModelComponent {
public:
    /// Number of container lists; 1 contacts, 2 catalogue, 3 building, 5 plant, 6 profiles, 8 sites,
    /// the others stay empty.
    static constexpr int ContainerListCount = 10;

    TModelProject() = default;
    TModelProject(TModelCore* parent, TModelCore* owner) : TModelComponent(parent, owner) {}

    /// The component copy, then the properties; a source of another class raises
    /// EModelCopyException; a failure while copying the properties answers false.
    bool Copy(const TModelBase* source) override;
    /// DeleteObjects of every container list (1 to 10), then of the options; true.
    bool DeleteObject() override;
    bool InsertObject() override { return true; }
    /// UpdateObjectsSortNumber of every container list, 1 to 10.
    void UpdateSortNumbers() override;
    /// Hands the notice to every container of the lists 1 to 10.
    void OnModelChange(TModelCore* sender, TModelBase* obj, bool flag) override;

    TModelCoreMetaList* GetOptions() { return &FOptions; }
    TModelProjectProperties* GetProperties() { return &FProperties; }
    /// Container list Number (1 to 10); none outside.
    TModelContainerList* GetContainerList(int number);
    TModelContainerList* GetCIMList() { return &FContainers[0]; }
    TModelContainerList* GetTIMList() { return &FContainers[1]; }
    TModelContainerList* GetBIMList() { return &FContainers[2]; }
    TModelContainerList* GetPIMList() { return &FContainers[4]; }
    TModelContainerList* GetPDMList() { return &FContainers[5]; }
    TModelContainerList* GetSIMList() { return &FContainers[7]; }

private:
    TModelCoreMetaList FOptions;
    TModelProjectProperties FProperties;
    // Owning, without GUID index. Declared last so that the containers go before the options.
    std::array<TModelContainerList, ContainerListCount> FContainers{
        TModelContainerList(true, false), TModelContainerList(true, false), TModelContainerList(true, false),
        TModelContainerList(true, false), TModelContainerList(true, false), TModelContainerList(true, false),
        TModelContainerList(true, false), TModelContainerList(true, false), TModelContainerList(true, false),
        TModelContainerList(true, false)};
};

} // namespace core
