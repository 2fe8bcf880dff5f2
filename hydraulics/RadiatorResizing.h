#pragma once

#include "CalcContext.h"

namespace calc {

class TModelVirRadiator;
class TModelVirSanierung;

// The resizing of radiators while a renovation variant is calculated: the circuit's reference
// radiator grows within the preset limits until the circuit reaches its target flow temperature,
// and radiators whose spread exceeds the preset maximum shrink. Every loop is bounded.
class TRadiatorResizing : public IRadiatorResizing
{
public:
    // Rounds of one enlargement or one shrink before it gives up.
    static constexpr int MaxRounds = 200;

    void InitTargetQuotient(TModelVirCircuit& circuit) override;
    void ResizeReferenceRadiator(TModelVirCircuit& circuit) override;
    void ReduceSpreadByResizing(TModelVirCircuit& circuit) override;
    void ResetWorstRadiator(TModelVirCircuit& circuit) override;
};

// The quotient up to which a reference radiator of that quotient grows; a target below the radiator's
// quotient is first raised to the quotient + 0.5.
double ResizeUpperQuotient(double& targetQuotient, double radiatorQuotient);

// The preset type's value of a radiator's panel type text ("22" -> 22); 0 for none.
int PanelTypeNumber(const TModelVirRadiator& radiator);

} // namespace calc
