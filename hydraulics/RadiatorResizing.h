#pragma once

#include "CalcContext.h"

#include <QString>

#include <tuple>
#include <utility>
#include <vector>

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

// A renovation run that leaves a circuit in its error state stores no resizing, whichever step
// failed: the radiators it changed take back what the file held before the run, in memory and in the
// run's write-back. Made when the run starts; the run's row writes wait for its end, so the file still
// holds the radiators as they were.
class TResizingUndo
{
public:
    explicit TResizingUndo(const std::vector<TModelVirCircuit*>& circuits);
    // Gives back every radiator of the circuit whose size or renovation mark the run changed; true
    // when there was one.
    bool GiveBack(TModelVirCircuit& circuit) const;

private:
    using TSize = std::tuple<unsigned char, int, int, int, int, QString, double, bool, QString, QString>;
    static TSize SizeOf(const TModelVirRadiator& radiator);
    std::vector<std::pair<TModelVirRadiator*, TSize>> FFound;
};

// The quotient up to which a reference radiator of that quotient grows; a target below the radiator's
// quotient is first raised to the quotient + 0.5.
double ResizeUpperQuotient(double& targetQuotient, double radiatorQuotient);

// The first round of a resizing: brings a cast, steel or panel radiator's height, depth or panel type
// and member count or length into the preset's limits (each only when its dimension may change), the
// other sizes looked up to fit, and after a change of type makes a height or depth that type lacks
// follow the one it has. Growing keeps a size or takes the next smaller, shrinking the next larger.
// True when a size changed.
bool BringIntoLimits(TModelVirRadiator& radiator, const TModelVirSanierung& preset, bool typeChanged, bool shrinking);

// The preset type's value of a radiator's panel type text ("22" -> 22); 0 for none.
int PanelTypeNumber(const TModelVirRadiator& radiator);

} // namespace calc
