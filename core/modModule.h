#pragma once

// A module: one area of the program, keyed by GUID, with its view manager.

#include "modViewManager.h"

#include <memory>

namespace core {

class TModelModule : public TModelBase {
public:
    explicit TModelModule(const TGuid& guid);
    ~TModelModule() override;

    TModelViewManager* GetViewManager() const { return FViewManager.get(); }
    void SetViewManager(std::unique_ptr<TModelViewManager> value) { FViewManager = std::move(value); }
    /// The view manager exists and has at least one view.
    bool GetIsInitialized() const { return FViewManager && FViewManager->HasViews(); }
    bool GetIsFinalized() const { return false; }
    /// Nothing to hide here; a module with windows of its own overrides it.
    virtual void Hide() {}
    /// Frees the view manager (run on destruction).
    void ReleaseViewManager() { FViewManager.reset(); }

private:
    std::unique_ptr<TModelViewManager> FViewManager;
};

} // namespace core
