#pragma once

// The forward/back flow over a module's items and the two buttons that move along it.

#include "modList.h"
#include "modView.h"

#include <functional>

namespace core {

class TFlowControllerItem : public TModelBase {
public:
    using TUnSelectEvent = std::function<void(TFlowControllerItem*)>;

    TFlowControllerItem() = default;

    /// Items exist and Position + 1 < Count.
    bool CanGoForward() const;
    /// Items exist and Position > 0.
    bool CanGoBack() const;
    /// On a change to active, every item whose view is selected gets its view unselected.
    void SetActive(bool value);
    bool GetActive() const { return FActive; }
    /// Enables the forward and back buttons (when set) as the flow allows.
    void UpdateButtons();
    void ShowButtons(bool visible);

    /// The flow's items (TFlowControllerItem), in flow order; owned.
    TModelBaseList* GetItems() { return &FItems; }
    void SetOnUnSelect(TUnSelectEvent handler) { FOnUnSelect = std::move(handler); }
    const TUnSelectEvent& GetOnUnSelect() const { return FOnUnSelect; }
    int GetPosition() const { return FPosition; }
    void SetPosition(int value) { FPosition = value; }
    void SetButtons(TViewControl* forward, TViewControl* back);
    TModelView* GetView() const { return FView; }
    void SetView(TModelView* view) { FView = view; }

private:
    TUnSelectEvent FOnUnSelect;
    TModelBaseList FItems;
    int FPosition = 0;
    TViewControl* FForwardControl = nullptr;
    TViewControl* FBackControl = nullptr;
    bool FActive = false;
    TModelView* FView = nullptr;
};

} // namespace core
