#include "PumpStages.h"

#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "ADOHelper.h"
#include "logger.h"

#include <algorithm>
#include <cmath>

using environment::lkError;

namespace calc {

namespace {

constexpr int txtRangeReversed1 = 5788;
constexpr int txtRangeReversed2 = 5789;
constexpr int txtNoHeadAtFlow = 5927;
// Text 5791 asks for a picture file; the pump's message asks to check the pump's curves.
constexpr int txtCheckPump = 5789;
constexpr int PumpPage = 4;
constexpr double NoHeadTolerance = 0.0001;

QString CircuitPrefix(const TModelVirCircuit& circuit)
{
    return CircuitMessageText(circuit, QString());
}

bool IsFirstBuilding(const TModelVirCircuit& circuit)
{
    if (!circuit.Building || !circuit.Project)
        return true;
    return circuit.Project->Buildings.First() == circuit.Building;
}

} // namespace

TPumpCurve ReadPumpCurve(const QSqlDatabase& db, const TModelVirCircuit& circuit, bool controlled, int stage)
{
    TPumpCurve curve;
    if (stage < 1 || stage > 8)
        return curve;
    // The column is one of eight constants of the code.
    const QString column = QStringLiteral("Stufe%1").arg(stage);
    try {
        QSqlQuery q = ExecSql(db,
                              QStringLiteral("SELECT Volumenstrom, %1 FROM Kennlinien WHERE CircuitUUID = :UUID AND "
                                             "(Fest <> 0) = :Fest ORDER BY rowid")
                                  .arg(column),
                              {{"UUID", SqlGuid(circuit.GetGuid())}, {"Fest", controlled ? 1 : 0}});
        while (q.next()) {
            const double head = environment::SafeVarToFloat(q.value(1));
            if (head > 0.0)
                curve.push_back({environment::SafeVarToFloat(q.value(0)), head});
        }
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle Kennlinien: ") + SqlFailureText(e));
        curve.clear();
    }
    return curve;
}

double PumpHeadAtFlow(const TPumpCurve& curve, double q, bool controlled)
{
    TPumpCurvePoint lower;
    TPumpCurvePoint upper;
    bool haveUpper = false;
    bool haveLower = false;
    if (controlled) {
        for (const TPumpCurvePoint& p : curve) {
            if (p.Flow >= q) {
                if (!haveUpper || p.Flow < upper.Flow) {
                    upper = p;
                    haveUpper = true;
                }
            } else if (!haveLower || p.Flow > lower.Flow) {
                lower = p;
                haveLower = true;
            }
        }
    } else {
        for (size_t i = 0; i < curve.size(); ++i)
            if (curve[i].Flow >= q) {
                upper = curve[i];
                haveUpper = true;
                if (i > 0) {
                    lower = curve[i - 1];
                    haveLower = true;
                }
                break;
            }
    }
    // At or below the curve's first point the pump gives that point's head: a circulating pump's
    // head rises towards zero flow, it never falls to nothing there.
    if (haveUpper && !haveLower)
        return std::round(upper.Head * 100.0);
    if (upper.Flow == lower.Flow)
        return 0.0;
    for (int k = 1; k <= 100; ++k) {
        const double flow = lower.Flow + (upper.Flow - lower.Flow) * k / 100.0;
        if (flow >= q) {
            const double head = lower.Head + (upper.Head - lower.Head) * k / 100.0;
            return std::round(head * 100.0);
        }
    }
    return 0.0;
}

void TPumpStageEvaluator::EvaluatePumpStages(TModelVirCircuit& circuit, TPumpStageHeads& heads)
{
    heads.fill(0.0);
    if (!circuit.Project)
        return;
    const QSqlDatabase db = circuit.Project->Database();
    const double q = circuit.Volumenstrom;
    if (circuit.IsPumpControlled) {
        // A point lying exactly at Q takes that point's head like any other (m x 100).
        circuit.SetPumpControlledFrom(PumpHeadAtFlow(ReadPumpCurve(db, circuit, true, 1), q, true));
        circuit.SetPumpControlledTo(PumpHeadAtFlow(ReadPumpCurve(db, circuit, true, 2), q, true));
        if (circuit.PumpControlledFrom > circuit.PumpControlledTo) {
            circuit.Messages().Add(TMeldung::CreateWithPage(CircuitPrefix(circuit) +
                                                                environment::GetText(txtRangeReversed1) +
                                                                environment::GetText(txtRangeReversed2),
                                                            mkFehler, PumpPage));
            circuit.State = stError;
        }
        // A pump that gives no head at the circuit's flow (also one without a curve, range 0 to 0)
        // cannot serve the circuit: valves preset for a head it never delivers are no result.
        if (std::fabs(circuit.PumpControlledTo) < NoHeadTolerance && !IsFirstBuilding(circuit)) {
            circuit.Messages().Add(TMeldung::CreateWithPage(
                CircuitPrefix(circuit) + environment::GetText(txtNoHeadAtFlow) +
                    QStringLiteral(" %1 l/h. ").arg(qRound64(q * 1000.0)) + environment::GetText(txtCheckPump),
                mkFehler, PumpPage));
            circuit.State = stError;
        }
        return;
    }
    const int steps = std::clamp(circuit.CountSteps, 1, 8);
    for (int s = 1; s <= steps; ++s)
        heads[size_t(s - 1)] = PumpHeadAtFlow(ReadPumpCurve(db, circuit, false, s), q, false);
    // Curves entered from the strongest stage down: the table rises from the weakest stage.
    if (heads[0] > heads[size_t(steps - 1)])
        std::reverse(heads.begin(), heads.begin() + steps);
}

} // namespace calc
