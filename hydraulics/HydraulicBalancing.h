#pragma once

#include <QString>

namespace calc {

class TModelVirCircuit;
struct TCalcContext;

// Estimated pressures of a circuit (mbar, mbar/m) at one volume flow.
struct TPumpHeadEstimate
{
    double Gradient = 0.0; // pressure-loss gradient of the pipes
    double PipeLoss = 0.0; // pressure loss of the longest strand
    double Head = 0.0;     // design pump head, at least MinPumpHead
};

inline constexpr double MinPumpHead = 100.0;
inline constexpr double MinPipeGradient = 0.2;

// The pipe and pump estimate: the pipes are taken as sized for 43 W/m2 at 20 K spread, so the
// gradient grows with the square of the flow relative to that design flow. heatedArea in m2,
// maxLaenge in m, volumeFlow in m3/h; extra is the heat meter's loss when it is counted once.
TPumpHeadEstimate EstimatePumpHead(double heatedArea, int maxLaenge, double volumeFlow, double sonderEinb,
                                   double extra, bool uniformSizing);

// Differential pressure left for the valves of near, middle and far radiators.
struct TValvePressures
{
    double Near = 0.0;
    double Middle = 0.0;
    double Far = 0.0;
};
TValvePressures ValvePressures(double available, double pipeLoss, double sonderEinb, double extra);

// kv (m3/h at 1 bar) that passes volumeFlow (m3/h) at dp (mbar).
double RequiredKvAt(double dp, double volumeFlow);

// Pressure loss (mbar) of a fitting of that kv at volumeFlow; 0 for kv 0.
double FittingPressureLoss(double volumeFlow, double kv);

// Outcome codes of the balancing: which measure the result pages show.
enum : int {
    boNone = 0,
    boNoMeasure = 1,      // head within 200 mbar, no controller
    boDDRAdjust = 2,      // differential-pressure controller set within its range
    boDDRNotEnough = 3,   // controller present but its range ends below the design head
    boReplacePump = 6,    // head above 200 mbar, replaceable pump
    boHeadTooHigh = 7     // head above 200 mbar, nothing to act on
};
struct TBalanceMeasure
{
    QString Text;
    int Outcome = boNone;
};
// The measure for a pump head (mbar) and the circuit's controller and pump.
TBalanceMeasure ChooseBalanceMeasure(double foerderhoehe, bool hasDDR, bool newDDRIfNecessary, double ddrRangeTo,
                                     double pumpHeadDesign, bool pumpReplaceable);

// True when the circuit belongs to the project's first building (the original, whose circuits are
// calculated without the pump step).
bool IsInFirstBuilding(const TModelVirCircuit& circuit);

// Circuit operations (see HydraulicBalancing.cpp).
void CalcPumpHead(TModelVirCircuit& circuit);
double PumpHeadAtFlow(const TModelVirCircuit& circuit, double volumeFlow);
double SumVolumeFlowAt(const TModelVirCircuit& circuit, int t);
bool BalanceHydraulics(TModelVirCircuit& circuit, TCalcContext& context, bool secondPass);
// The special fittings' pressure loss (mbar) at a volume flow (m3/h); raises EDatabaseError.
double SpecialFittingsLossAt(const TModelVirCircuit& circuit, double volumeFlow);
void CalcSpecialFittingsLoss(TModelVirCircuit& circuit);

} // namespace calc
