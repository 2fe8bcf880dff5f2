/*
 * Implements a view that owns its control and reports selection through a callback.
 */
#include "modView.h"

namespace core {

TModelView::TModelView(const TGuid& guid, std::unique_ptr<TViewControl> control, TModelBase* object)
    : FControl(std::move(control))
    , FObject(object)
{
    SetUUID(guid);
}

TModelView::~TModelView()
{
    ReleaseControl();
}

void TModelView::SetSelected(bool value)
{
    // Stored first, so the handler already reads the new value; it is called even when the value
    // is unchanged.
    FSelected = value;
    if (OnSelectedChange)
        OnSelectedChange(value);
}

void TModelView::ReleaseControl()
{
    // Lets the destructor run after an explicit release.
    if (!FControl)
        return;
    if (FControl->IsForm())
        FControl->Release();
    FControl.reset();
}

} // namespace core
