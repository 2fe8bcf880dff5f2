#pragma once

// A perspective: which views keep their place, which dock panels dock where, and which bars and
// controls are visible.

#include "modList.h"
#include "modView.h"

#include <cstdint>
#include <vector>

namespace core {

class TModelViewManager;

class TModelPerspectiveItem : public TModelBase {
public:
    /// View's control is a dock panel, docked to Target with DockType and DockIndex.
    TModelPerspectiveItem(TModelView* view, TViewControl* dockTarget, std::uint8_t dockType, int dockIndex);

    TModelView* GetView() const { return FView; }
    TViewControl* GetDockTarget() const { return FDockTarget; }
    std::uint8_t GetDockType() const { return FDockType; }
    int GetDockIndex() const { return FDockIndex; }

private:
    TModelView* FView;
    TViewControl* FDockTarget;
    std::uint8_t FDockType;
    int FDockIndex;
};

class TModelPerspective : public TModelBase {
public:
    TModelPerspective(const TGuid& guid, TModelViewManager* viewManager);
    ~TModelPerspective() override;

    /// Shows and hides the manager's bars and side control, the flow buttons, and docks every item's
    /// panel (a dock type that does not take is logged "Dockingtype not ok"; the panel is shown).
    void Apply();
    /// The items, owned.
    TModelBaseList* GetItems() { return &FItems; }
    /// The views that keep their place (not owned).
    TModelBaseList* GetViews() { return &FViews; }
    /// The bars visible in this perspective (not owned).
    std::vector<TViewControl*>& GetBars() { return FBars; }
    TModelViewManager* GetViewManager() const { return FViewManager; }
    /// Empties the lists (run on destruction).
    void ClearLists();

    bool ShowMainBar = true;
    bool ShowSideControl = true;
    bool ShowFlowButtons = true;

private:
    TModelViewManager* FViewManager;
    TModelBaseList FViews{false};
    TModelBaseList FItems{true};
    std::vector<TViewControl*> FBars;
};

} // namespace core
