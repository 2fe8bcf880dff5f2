/*
 * Switches the dock panels of a module from one perspective to another. ShowPerspective runs the
 * whole sequence: it hides the main control, undocks and hides the panels, applies the
 * perspective, moves the remaining panels to the main control's parent and then restores
 * visibility. The panel steps share one loop over the views that picks out the dock panels. The
 * lists are created on first request and owned here, while the controls are plain pointers.
 */
#include "modViewManager.h"

#include "logger.h"

#include <QCoreApplication>

namespace core {

TModelViewManager::~TModelViewManager()
{
    // Clear still calls the main control, so that control must outlive this object or be set to
    // nullptr first.
    Clear();
    FBars.clear();
}

TModelBaseList* TModelViewManager::GetViews()
{
    if (!FViews)
        FViews = std::make_unique<TModelBaseList>(true);
    return FViews.get();
}

TModelBaseList* TModelViewManager::GetPerspectives()
{
    if (!FPerspectives)
        FPerspectives = std::make_unique<TModelBaseList>(true);
    return FPerspectives.get();
}

bool TModelViewManager::Clear()
{
    if (FMainControl)
        FMainControl->SetVisible(false);
    // Perspectives refer to views: they go first.
    FPerspectives.reset();
    // The list object survives, so a pointer from GetViews stays valid; one from GetPerspectives
    // does not.
    if (FViews)
        FViews->Clear();
    FFlowController.reset();
    return true;
}

void TModelViewManager::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

template <class F>
void TModelViewManager::ForEachDockPanel(F step)
{
    if (!FViews)
        return;
    for (int i = 0; i < FViews->Count(); ++i) {
        // Entries that are not a TModelView give nullptr here and are skipped.
        auto* view = dynamic_cast<TModelView*>(FViews->GetItem(i));
        if (view && view->GetControl() && view->GetControl()->IsDockPanel())
            step(view);
    }
}

void TModelViewManager::HideDockPanels()
{
    ForEachDockPanel([](TModelView* view) {
        TViewControl* panel = view->GetControl();
        panel->SetAutoHide(false);
        panel->Undock();
        panel->SetVisible(false);
    });
}

void TModelViewManager::ApplyPerspective(TModelPerspective* perspective)
{
    perspective->Apply();
    FCurrentPerspective = perspective->GetUUID();
}

void TModelViewManager::ReparentOtherPanels(TModelPerspective* perspective)
{
    TViewControl* host = FMainControl ? FMainControl->GetParentControl() : nullptr;
    ForEachDockPanel([&](TModelView* view) {
        if (!perspective->GetViews()->Contains(view))
            view->GetControl()->SetParentControl(host);
    });
}

void TModelViewManager::ShowPerspective(const TGuid& guid)
{
    if (IsCurrentPerspective(guid))
        return;
    auto* perspective = FPerspectives ? dynamic_cast<TModelPerspective*>(FPerspectives->FindByGUID(guid)) : nullptr;
    if (!perspective) {
        environment::Log().Write(1, environment::lkWarning,
                                 QStringLiteral("TModelViewManager.ShowPerspective->Perspektive nicht vorhanden"), -1);
        return;
    }

    // The flow controller is active while the panels move, and inactive afterwards in every case.
    struct TActiveFlow
    {
        TFlowControllerItem* Flow;
        explicit TActiveFlow(TFlowControllerItem* flow)
            : Flow(flow)
        {
            if (Flow)
                Flow->SetActive(true);
        }
        ~TActiveFlow()
        {
            if (Flow)
                Flow->SetActive(false);
        }
    } activeFlow(FFlowController.get());

    // Read before hiding: a control that was already hidden stays hidden after restore.
    const bool mainVisible = FMainControl && FMainControl->IsVisible();
    if (FMainControl)
        FMainControl->SetVisible(false);
    ProcessMessages();
    // Pending events run while the control is still hidden, then it reappears.
    const auto restore = [&] {
        ProcessMessages();
        if (FMainControl)
            FMainControl->SetVisible(mainVisible);
    };
    try {
        if (HasViews()) {
            HideDockPanels();
            ApplyPerspective(perspective);
        }
        ReparentOtherPanels(perspective);
        // Needed for the case without views, where ApplyPerspective did not run.
        FCurrentPerspective = perspective->GetUUID();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // activeFlow is still alive here, so the buttons are updated while the flow is active.
    if (FFlowController)
        FFlowController->UpdateButtons();
}

} // namespace core
