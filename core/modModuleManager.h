#pragma once

// All modules of the program and the current one.

#include "modList.h"
#include "modModule.h"

#include <memory>

namespace core {

class TModelModuleManager : public TModelBase {
public:
    /// Freed after every other module.
    static constexpr TGuid LastFreedModule{
        {0xB7, 0xB2, 0x27, 0x79, 0xF3, 0xB7, 0x4D, 0x7C, 0xA9, 0x38, 0x9F, 0x29, 0x8B, 0x8C, 0x12, 0x45}};

    TModelModuleManager() = default;
    ~TModelModuleManager() override;

    /// The modules (TModelModule), owned; created on first request.
    TModelBaseList* GetModules();
    /// The module with the GUID, made current (the others hidden); none (logged) when unknown.
    TModelModule* ShowModule(const TGuid& guid);
    void HideModules();
    /// Frees every module in list order, LastFreedModule last (run on destruction).
    void FreeModules();
    TGuid GetCurrentModule() const { return FCurrentModule; }

private:
    std::unique_ptr<TModelBaseList> FModules;
    TGuid FCurrentModule;
};

/// The process-wide module manager, created on the first call.
TModelModuleManager* GetModelModuleManager();
/// Frees the process-wide module manager (application shutdown).
void FreeModelModuleManager();

} // namespace core
