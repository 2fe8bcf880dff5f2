#pragma once

#include <vector>

namespace calc {

class TModelVirCircuit;
class TModelVirRadiator;
struct TCalcContext;

// Modes of the flow-temperature choice.
enum : int {
    ftmNormal = 1,     // the circuit on its own
    ftmCommon = 2,     // bring the circuit to the common flow temperature of its building
    ftmRenovation = 3, // renovation target: the plant limits come from the renovation preset
    ftmSpread = 4      // inside the spread reduction: the result is not applied to the radiators
};

// Class of a lowest workable flow temperature: 1 for exactly 45 degC, then one class per 5 K:
// up to 50 -> 2, up to 55 -> 3, ... up to 95 -> 11, above 95 -> 12; anything else up to 50 gives 2.
int FlowTemperatureClass(double t);

// Volume flow (m3/h) of a radiator delivering load (W) at flow tv and return tr (water, 4200 J/kgK).
double RadiatorVolumeFlow(double load, double tv, double tr);

// Chooses the circuit's flow temperature and (except in ftmSpread) applies it to the radiators.
// False when the circuit cannot be run; the circuit's state then tells whether the calculation may
// go on (every failure that leaves no usable flow temperature is an error state).
bool OptimizeFlowTemperature(TModelVirCircuit& circuit, TCalcContext& context, int mode);
// WorstRadiator, ReferenceRadiator, MaxQuotientRadiator, the quotient statistics and UniformSizing.
// Radiators that cover too little of their room's load are shown through the context's observer.
void FindWorstRadiator(TModelVirCircuit& circuit, const TCalcContext* context = nullptr);
void LogRadiatorQuotients(const TModelVirCircuit& circuit);
// Radiators in circuit order.
int CountRadiators(const TModelVirCircuit& circuit);
// Valid records of the circuit's MixedReturnTable.
int CountValidFlowTemperatures(const TModelVirCircuit& circuit);
// Flow temperature t (45..130) to every radiator: return, volume flow, result messages; the
// circuit's total volume flow. Radiators and circuit are saved.
void ApplyFlowTemperature(TModelVirCircuit& circuit, int t);
// Every radiator's lowest workable flow temperature and its class.
void CalcMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context);
// CalcMinFlowTemperatures in its two halves, so that the return tables of several circuits can be
// made between them: the first checks the circuit and sets its radiators' loads and worst radiator
// (false when the circuit stops there); the second, on a circuit the first passed, does the rest.
bool BeginMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context);
void FinishMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context);
// The circuits' radiators' full return tables made ahead (PrepareReturnTemperatures), shared among
// the free processors when there are many. Made between the two halves above, they are the tables
// the second half takes.
void PrepareReturnTemperatures(const std::vector<TModelVirCircuit*>& circuits);
// The warning of a flow temperature above 90 degC in the circuit's messages.
void AddHighFlowTemperatureWarning(TModelVirCircuit& circuit);

} // namespace calc
