#pragma once

namespace calc {

class TModelVirCore;

// Up-call of the circuit calculation into the project tree: shows the object's stored state
// (a radiator on its room's node) without checking it again. Without an instance nothing is shown.
class ICalcStateView
{
public:
    virtual ~ICalcStateView() = default;
    virtual void ShowState(TModelVirCore* object) = 0;
};

void SetCalcStateView(ICalcStateView* view);
ICalcStateView* CalcStateView();
// Shows the state when a view is set.
void ShowCalcState(TModelVirCore* object);

} // namespace calc
