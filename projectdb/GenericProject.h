#pragma once

// The generic model of the open project: the generic project with its six containers and the data
// manager over it, made the application's current project and domain; and released again, so that
// nothing keeps pointing at them.

#include "dalADOWPManager.h"

#include <memory>

namespace projectdb {

class TGenericProject {
public:
    TGenericProject() = default;
    TGenericProject(const TGenericProject&) = delete;
    TGenericProject& operator=(const TGenericProject&) = delete;
    ~TGenericProject();

    /// A new generic project with its six containers (contacts, catalogue, building, plant,
    /// profiles, sites), the application's current project. A previous one is released first.
    void Create();
    /// The data manager over the project's containers: the application's domain, with the master
    /// data of the heat-pump catalogue cache, initialised; the heat-pump catalogue is inserted
    /// (the project's catalogue model is empty, so nothing is written). No loader runs.
    void Connect();
    /// Frees the manager and the project; the application's project and domain are cleared when
    /// they are these.
    void Release();

    core::TModelProject* Project() const { return FProject.get(); }
    TDalADOWPManager* Manager() const { return FManager.get(); }

private:
    std::unique_ptr<core::TModelProject> FProject;
    std::unique_ptr<TDalADOWPManager> FManager;
};

} // namespace projectdb
