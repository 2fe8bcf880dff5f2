#pragma once

#include "CalcContext.h"

#include <QSqlDatabase>

#include <vector>

namespace calc {

class TModelVirCircuit;

// One point of a pump curve: volume flow in m3/h and head in m.
struct TPumpCurvePoint
{
    double Flow = 0.0;
    double Head = 0.0;
};
using TPumpCurve = std::vector<TPumpCurvePoint>;

// The points of one curve of the circuit's pump, in the order they were entered: Stufe<stage>
// (1..8) of the rows of the controlled pump's curves (minimum curve 1, maximum curve 2) or of the
// stage pump's; a head of 0 or less is no point of that curve.
TPumpCurve ReadPumpCurve(const QSqlDatabase& db, const TModelVirCircuit& circuit, bool controlled, int stage);

// The head at the working flow Q in hundredths of a metre (m x 100, rounded), interpolated in
// hundredth steps between the two points that bracket Q; 0 when Q lies above every point or the two
// bracketing flows are equal. A controlled pump's curve may be entered in any order (the nearest
// points around Q count); a stage curve is walked in entry order. Q at or below the first point
// (the one of least flow of a controlled curve) takes that point's head.
double PumpHeadAtFlow(const TPumpCurve& curve, double q, bool controlled);

// Evaluates the circuit's pump from its curve in the project file: the heads of a stage pump's
// stages (weakest stage first whatever order they were entered in), or a controlled pump's
// setting range, with an error on the circuit where that range cannot serve it.
class TPumpStageEvaluator : public IPumpStageEvaluator
{
public:
    void EvaluatePumpStages(TModelVirCircuit& circuit, TPumpStageHeads& heads) override;
};

} // namespace calc
