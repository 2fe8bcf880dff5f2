/*
 * Tells whether a position in a list of flow items can move on or back, and mirrors that in two
 * optional buttons. Position changes do not reach the buttons by themselves, so UpdateButtons has
 * to follow them.
 */
#include "modFlowController.h"

namespace core {

bool TFlowControllerItem::CanGoForward() const
{
    // With 3 items, positions 0 and 1 can go forward, 2 cannot.
    return FItems.Count() > 0 && FPosition + 1 < FItems.Count();
}

bool TFlowControllerItem::CanGoBack() const
{
    return FItems.Count() > 0 && FPosition > 0;
}

void TFlowControllerItem::SetActive(bool value)
{
    // Repeating the active state leaves the present selections alone.
    if (value == FActive)
        return;
    FActive = value;
    if (!value)
        return;
    for (int i = 0; i < FItems.Count(); ++i) {
        auto* item = dynamic_cast<TFlowControllerItem*>(FItems.GetItem(i));
        if (item && item->FView && item->FView->GetSelected())
            item->FView->SetSelected(false);
    }
}

void TFlowControllerItem::UpdateButtons()
{
    if (FForwardControl)
        FForwardControl->SetEnabled(CanGoForward());
    if (FBackControl)
        FBackControl->SetEnabled(CanGoBack());
}

void TFlowControllerItem::ShowButtons(bool visible)
{
    if (FForwardControl)
        FForwardControl->SetVisible(visible);
    if (FBackControl)
        FBackControl->SetVisible(visible);
}

void TFlowControllerItem::SetButtons(TViewControl* forward, TViewControl* back)
{
    FForwardControl = forward;
    FBackControl = back;
}

} // namespace core
