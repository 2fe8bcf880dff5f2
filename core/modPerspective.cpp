/*
 * Applies a stored window layout. Apply first sets the visibility of the view manager's bars, side
 * control and flow buttons, then docks, sizes and shows the panel of each item; without a view
 * manager only the second part runs. Views, dock targets and bars are held as plain pointers, so
 * they must still exist when Apply is called.
 */
#include "modPerspective.h"

#include "modFlowController.h"
#include "modViewManager.h"

#include "logger.h"

#include <algorithm>

namespace core {

TModelPerspectiveItem::TModelPerspectiveItem(TModelView* view, TViewControl* dockTarget, std::uint8_t dockType,
                                             int dockIndex)
    : FView(view)
    , FDockTarget(dockTarget)
    , FDockType(dockType)
    , FDockIndex(dockIndex)
{
}

TModelPerspective::TModelPerspective(const TGuid& guid, TModelViewManager* viewManager)
    : FViewManager(viewManager)
{
    SetUUID(guid);
}

TModelPerspective::~TModelPerspective()
{
    ClearLists();
}

void TModelPerspective::ClearLists()
{
    FItems.Clear();
    FViews.Clear();
    FBars.clear();
}

void TModelPerspective::Apply()
{
    if (FViewManager) {
        if (TViewControl* mainBar = FViewManager->GetMainBar())
            mainBar->SetVisible(ShowMainBar);
        // Bars missing from FBars are hidden, so an empty FBars hides them all.
        for (TViewControl* bar : FViewManager->GetBars())
            bar->SetVisible(std::find(FBars.begin(), FBars.end(), bar) != FBars.end());
        if (TViewControl* side = FViewManager->GetSideControl())
            side->SetVisible(ShowSideControl);
        if (TFlowControllerItem* flow = FViewManager->GetFlowController())
            flow->ShowButtons(ShowFlowButtons);
    }
    for (int i = 0; i < FItems.Count(); ++i) {
        auto* item = dynamic_cast<TModelPerspectiveItem*>(FItems.GetItem(i));
        // Null for an item without a view and for a view whose control was already released; both
        // are skipped.
        TViewControl* panel = item && item->GetView() ? item->GetView()->GetControl() : nullptr;
        if (!panel)
            continue;
        panel->DockTo(item->GetDockTarget(), item->GetDockType(), item->GetDockIndex());
        if (panel->GetDockType() != item->GetDockType())
            environment::Log().Write(3, environment::lkWarning, QStringLiteral("Dockingtype not ok"), -1);
        if (panel->GetMaxWidth() > 0 && panel->GetWidth() > panel->GetMaxWidth())
            panel->SetWidth(panel->GetMaxWidth());
        // Runs after the maximum-width limit and so overrides it: with a maximum of 300 and a
        // target 800 wide, the panel is last set to 800.
        if (item->GetDockType() == vdtClient && item->GetDockTarget())
            panel->SetWidth(item->GetDockTarget()->GetWidth());
        panel->SetVisible(true);
    }
}

} // namespace core
