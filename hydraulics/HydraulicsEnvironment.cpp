/*
 * Holds one view pointer, null until set and never deleted here; calls without view or object do
 * nothing.
 */
#include "HydraulicsEnvironment.h"

namespace calc {

namespace {
ICalcStateView* gStateView = nullptr;
}

void SetCalcStateView(ICalcStateView* view) { gStateView = view; }
ICalcStateView* CalcStateView() { return gStateView; }

void ShowCalcState(TModelVirCore* object)
{
    if (gStateView && object)
        gStateView->ShowState(object);
}

} // namespace calc
