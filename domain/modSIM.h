#pragma once

// The site model: a container of sites, each a region type with five values.

#include "modBuildingTypes.h"
#include "modComponent.h"
#include "modContainer.h"
#include "modCopy.h"
#include "modList.h"

#include <array>

namespace domain {

class TModelSite;

class TModelSiteList : public core::TModelCoreListOf<TModelSite> {
public:
    using TModelCoreListOf::TModelCoreListOf;
};

class TModelSiteComponent : public core::TModelComponent {
public:
    using TModelComponent::TModelComponent;
    /// The component copy; the source must be a site component; its ID.
    bool Copy(const core::TModelBase* source) override;
};

class TModelSIM : public core::TModelContainer {
public:
    using TModelContainer::TModelContainer;
    ~TModelSIM() override;
    bool InsertObject() override { return false; }
    TModelSiteList* GetSites() { return &FSites; }

private:
    TModelSiteList FSites{true, false};
};

/// A site; parent and owner the site container; default name "Umgebung".
class TModelSite : public TModelSiteComponent {
public:
    using TModelSiteComponent::TModelSiteComponent;

    bool CheckParentOwner(core::TModelExceptionClass exceptionClass) override;
    bool DeleteObject() override;
    bool InsertObject() override;
    bool Copy(const core::TModelBase* source) override;
    bool Clear() override;
    void Reinitialize() override;

    TSiteEnum* GetSiteType() { return &FSiteType; }
    std::array<double, 5> Values{};

private:
    TSiteEnum FSiteType;
};

} // namespace domain
