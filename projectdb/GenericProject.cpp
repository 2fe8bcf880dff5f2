/*
 * Builds the object graph of an open project and publishes it as the application's current project
 * and current domain. Create lays down the project and its containers, Connect puts a data manager
 * over the first container of each list, and Release withdraws both registrations before freeing
 * what they point to. The manager is handed raw pointers into the project, so Connect does nothing
 * without a prior Create, and the manager is destroyed first.
 */
#include "GenericProject.h"

#include "HeatPumpCatalog.h"
#include "modApplication.h"
#include "modApplicationBase.h"

namespace projectdb {

using namespace domain;

namespace {

// Null when the first entry is not a T.
template <class T>
T* FirstOf(core::TModelContainerList* list)
{
    return dynamic_cast<T*>(list->First());
}

// Null without base services or when their catalogue is not a TCatalog; Connect passes that null
// on.
catalog::TModelMasterData* CacheMasterData()
{
    core::TmainBuServ* services = core::TAppData::BaseServices();
    auto* cache = services ? dynamic_cast<catalog::TCatalog*>(services->GetCatalog()) : nullptr;
    return cache ? cache->GetMasterData() : nullptr;
}

} // namespace

TGenericProject::~TGenericProject()
{
    Release();
}

void TGenericProject::Create()
{
    Release();
    FProject = std::make_unique<core::TModelProject>();
    if (core::TModelApplication* application = core::TModelApplication::Instance())
        application->GetProperties()->SetProject(FProject.get());
    FProject->GetBIMList()->Add(std::make_unique<TModelBIM>());
    FProject->GetPDMList()->Add(std::make_unique<TModelPDM>());
    FProject->GetCIMList()->Add(std::make_unique<TModelCIM>());
    FProject->GetSIMList()->Add(std::make_unique<TModelSIM>());
    FProject->GetPIMList()->Add(std::make_unique<TModelPIM>());
    FProject->GetTIMList()->Add(std::make_unique<catalog::TModelTIM>());
}

void TGenericProject::Connect()
{
    if (!FProject)
        return;
    // The previous manager goes before its successor takes the application's domain.
    if (FManager) {
        core::TAppData::SetDomain(nullptr, nullptr);
        FManager.reset();
    }
    FManager = std::make_unique<TDalADOWPManager>(
        FProject.get(), FirstOf<TModelBIM>(FProject->GetBIMList()), FirstOf<TModelPDM>(FProject->GetPDMList()),
        FirstOf<TModelCIM>(FProject->GetCIMList()), FirstOf<TModelSIM>(FProject->GetSIMList()),
        FirstOf<TModelPIM>(FProject->GetPIMList()), FirstOf<catalog::TModelTIM>(FProject->GetTIMList()));
    core::TAppData::SetDomain(FManager->GetDALs(), FManager->GetDomain());
    FManager->SetMasterData(CacheMasterData());
    FManager->Initialize();
    THeatPumpCatalogHelperClass::InsertHeatPumpCatalog(FManager->GetDomain()->GetTypedTIM());
}

void TGenericProject::Release()
{
    // Compared by identity, so a domain that another instance has registered since stays in place.
    if (FManager && core::TAppData::GetDomain() == FManager->GetDomain())
        core::TAppData::SetDomain(nullptr, nullptr);
    FManager.reset();
    // Must run before FProject is reset, as the comparison needs its address.
    if (core::TModelApplication* application = core::TModelApplication::Instance();
        application && FProject && application->GetProperties()->GetProject() == FProject.get())
        application->GetProperties()->SetProject(nullptr);
    FProject.reset();
}

} // namespace projectdb
