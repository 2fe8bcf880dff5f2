/*
 * Keeps the owned module list, the GUID of the current module and the one process-wide manager.
 * The list is created by the first GetModules call; until then HideModules and FreeModules return
 * at once. ShowModule looks a module up, hides the list and records the new GUID, then hands the
 * module back.
 */
#include "modModuleManager.h"

#include "logger.h"

namespace core {

TModelModuleManager::~TModelModuleManager()
{
    // Emptying the list explicitly keeps LastFreedModule for the end.
    FreeModules();
}

TModelBaseList* TModelModuleManager::GetModules()
{
    if (!FModules)
        FModules = std::make_unique<TModelBaseList>(true);
    return FModules.get();
}

TModelModule* TModelModuleManager::ShowModule(const TGuid& guid)
{
    // An entry that is not a TModelModule is treated like an unknown GUID.
    auto* module = dynamic_cast<TModelModule*>(GetModules()->FindByGUID(guid));
    if (!module) {
        environment::Log().Write(
            1, environment::lkWarning,
            QStringLiteral("TModelModuleManager.ShowModule->Module %1 ist nicht vorhanden").arg(guid.ToString()), -1);
        return nullptr;
    }
    if (module->GetUUID() != FCurrentModule) {
        // Hide is called on the requested module too; nothing here shows it again.
        HideModules();
        FCurrentModule = guid;
    } else {
        environment::Log().Write(5, environment::lkInfo,
                                 QStringLiteral("TModelModuleManager.ShowModule->Module ist schon aufgeschaltet"), -1);
    }
    return module;
}

void TModelModuleManager::HideModules()
{
    if (!FModules)
        return;
    for (int i = 0; i < FModules->Count(); ++i)
        if (auto* module = dynamic_cast<TModelModule*>(FModules->GetItem(i)))
            module->Hide();
}

void TModelModuleManager::FreeModules()
{
    if (!FModules)
        return;
    while (FModules->Count() > 0) {
        // Fallback for when several entries remain and all carry the LastFreedModule GUID.
        TModelBase* next = FModules->First();
        // The last module stays while others remain.
        for (int i = 0; i < FModules->Count(); ++i) {
            TModelBase* module = FModules->GetItem(i);
            // With L as LastFreedModule and the list L, A, B, the passes pick A, then B, then L
            // once Count is 1.
            if (!module || module->GetUUID() != LastFreedModule || FModules->Count() == 1) {
                next = module;
                break;
            }
        }
        FModules->Remove(next);
    }
    FModules.reset();
}

namespace {

std::unique_ptr<TModelModuleManager>& moduleManagerInstance()
{
    static std::unique_ptr<TModelModuleManager> instance;
    return instance;
}

} // namespace

TModelModuleManager* GetModelModuleManager()
{
    auto& instance = moduleManagerInstance();
    if (!instance)
        instance = std::make_unique<TModelModuleManager>();
    return instance.get();
}

void FreeModelModuleManager()
{
    // Pointers handed out earlier dangle after this; the next GetModelModuleManager call builds a
    // new, empty manager.
    moduleManagerInstance().reset();
}

} // namespace core
