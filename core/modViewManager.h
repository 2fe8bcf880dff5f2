#pragma once

// The views, perspectives, flow controller, host control and tool bars of one module.

#include "modFlowController.h"
#include "modList.h"
#include "modPerspective.h"
#include "modView.h"

#include <memory>
#include <vector>

namespace core {

class TModelViewManager : public TModelBase {
public:
    TModelViewManager() = default;
    ~TModelViewManager() override;

    /// Views exist and are not empty.
    bool HasViews() const { return FViews && FViews->Count() > 0; }
    /// Hides the main control and frees views, perspectives and the flow controller.
    bool Clear() override;
    bool IsCurrentPerspective(const TGuid& guid) const { return guid == FCurrentPerspective; }
    /// Rearranges the panels for the perspective: an unknown GUID is logged and changes nothing;
    /// the current one does nothing at all. The main control's visibility is restored also when a
    /// docking step fails (which then goes on to the caller).
    void ShowPerspective(const TGuid& guid);
    /// Undocks and hides every dock panel view.
    void HideDockPanels();
    void ApplyPerspective(TModelPerspective* perspective);
    /// Dock panel views outside the perspective's views go to the main control's parent.
    void ReparentOtherPanels(TModelPerspective* perspective);

    TViewControl* GetMainControl() const { return FMainControl; }
    void SetMainControl(TViewControl* value) { FMainControl = value; }
    TViewControl* GetSideControl() const { return FSideControl; }
    void SetSideControl(TViewControl* value) { FSideControl = value; }
    TViewControl* GetMainBar() const { return FMainBar; }
    void SetMainBar(TViewControl* value) { FMainBar = value; }
    const std::vector<TViewControl*>& GetBars() const { return FBars; }
    void AddBar(TViewControl* bar) { FBars.push_back(bar); }
    /// The views (TModelView), owned.
    TModelBaseList* GetViews();
    /// The perspectives (TModelPerspective), owned.
    TModelBaseList* GetPerspectives();
    TFlowControllerItem* GetFlowController() const { return FFlowController.get(); }
    void SetFlowController(std::unique_ptr<TFlowControllerItem> value) { FFlowController = std::move(value); }
    TGuid GetCurrentPerspective() const { return FCurrentPerspective; }

protected:
    /// Lets pending events through while the panels move (no user input).
    virtual void ProcessMessages();

private:
    template <class F>
    void ForEachDockPanel(F step);

    TViewControl* FMainControl = nullptr;
    TViewControl* FSideControl = nullptr;
    std::unique_ptr<TModelBaseList> FViews;
    std::unique_ptr<TModelBaseList> FPerspectives;
    std::unique_ptr<TFlowControllerItem> FFlowController;
    TGuid FCurrentPerspective;
    TViewControl* FMainBar = nullptr;
    std::vector<TViewControl*> FBars;
};

} // namespace core
