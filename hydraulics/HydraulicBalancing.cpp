#include "HydraulicBalancing.h"
#include "CalcMessages.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "FlowLimit.h"
#include "FlowTemperature.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "logger.h"

#include <algorithm>
#include <cmath>

using environment::FloatToStrEnUS;
using environment::lkError;
using environment::lkWarning;
using environment::Round;

namespace calc {

namespace {

constexpr double minAvailablePressure = 50.0;
constexpr double minStageHead = 10.0;
constexpr double kvLowerLimit = 0.02;
constexpr int pumpPage = 4;

double HeatedAreaOf(const TModelVirCircuit& circuit)
{
    double area = 0.0;
    for (TModelVirCore* o : circuit.Rooms())
        area += static_cast<TModelVirRoom*>(o)->HeatedArea();
    return area;
}

double HeatMeterExtra(const TModelVirCircuit& circuit)
{
    return circuit.IsSEBEinmalig ? circuit.ZusDrVerl : 0.0;
}

TPumpHeadEstimate EstimateFor(const TModelVirCircuit& circuit, double volumeFlow)
{
    return EstimatePumpHead(HeatedAreaOf(circuit), circuit.MaxLaenge, volumeFlow, circuit.SonderEinb,
                            HeatMeterExtra(circuit), circuit.UniformSizing);
}

void Warn(TModelVirCircuit& circuit, const QString& text)
{
    circuit.Messages().Add(TMeldung::Create(circuit.Name + QStringLiteral(": ") + text, mkWarnung));
    if (circuit.State < stWarning)
        circuit.State = stWarning;
}

// A condition that blocks the balancing: logged, one error message, error state. The radiators lose
// their valve data, so that the presetting never works from an earlier pass's pressures.
bool Block(TModelVirCircuit& circuit, TCalcContext& context, const QString& text, int page = 0)
{
    CalcLog(3, lkError, text);
    circuit.Messages().Add(TMeldung::CreateWithPage(circuit.Name + QStringLiteral(": ") + text, mkFehler, page));
    circuit.State = stError;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        r->RequiredKv = 0.0;
        r->ValveDifferentialPressure = 0.0;
    }
    context.ShowState(&circuit);
    return true;
}

// A message of the building about one of its circuits names the circuit: a building may have several.
QString AboutCircuit(const TModelVirCircuit& circuit, const QString& text)
{
    return CircuitMessageText(circuit, text);
}

// A temperature the circuit needs above the plant's limit ("Vorlauf" or "Rücklauf"): the log lines,
// error state and the building's message; always false.
bool ReportAbovePlantLimit(TModelVirCircuit& circuit, const QString& which, qint64 needed, qint64 limit, int shortText,
                           int limitText, int page)
{
    CalcLog(3, lkWarning,
            QStringLiteral("Minimale %1temperatur ist groesser als die maximale %1temperatur.").arg(which));
    CalcLog(3, lkWarning, FormatArgs(QStringLiteral("Mit der maximalen %1temperatur von %d °C kann der thermisch "
                                                     "ungünstigste Heizkörper nicht versorgt werden.").arg(which),
                                     {limit}));
    CalcLog(3, lkWarning, FormatArgs(QStringLiteral("Es werden mindestens %d °C benötigt"), {needed}));
    circuit.State = stError;
    circuit.LastMessageText = environment::GetText(shortText);
    circuit.Building->Messages().Add(TMeldung::CreateWithPage(
        AboutCircuit(circuit, environment::GetText(shortText) + FormatArgs(environment::GetText(limitText), {limit}) +
                                  QLatin1Char(' ') +
                                  FormatArgs(environment::GetText(6067), {needed == limit ? needed + 1 : needed})),
        mkFehler, page));
    return false;
}

// The plant limits after the last pass; false (and the messages) when one is exceeded.
bool CheckPlantLimits(TModelVirCircuit& circuit)
{
    TModelVirPlant* plant = circuit.Building ? circuit.Building->FirstPlant() : nullptr;
    if (!plant)
        return true;
    // A variant's heat pump may give less than the plant's maximum.
    const double maximum = FlowLimitOf(circuit.Building).Maximum;
    if (maximum > 0.0 && circuit.VorlaufTemperatur > maximum)
        return ReportAbovePlantLimit(circuit, QStringLiteral("Vorlauf"), Round(circuit.VorlaufTemperatur),
                                     Round(maximum), 5698, 6066, 0);
    if (plant->MaxTemper > 0.0 && circuit.VorlaufTemperatur < FlowTableMinTemperature) {
        CalcLog(3, lkWarning,
                QStringLiteral("Minimale Vorlauftemperatur ist groesser als die maximal empfohlene Vorlauftemperatur."));
        const QString text = environment::GetText(7418) + QStringLiteral(" ") + QStringLiteral("45") +
                             QStringLiteral(" °C.");
        circuit.LastMessageText = text;
        circuit.Building->Messages().Add(TMeldung::CreateWithPage(AboutCircuit(circuit, text), mkHinweis, 3));
    }
    if (plant->WarmErzTyp == 3 && plant->RuckTemper > 0.0 && circuit.RuecklaufTemperatur > plant->RuckTemper)
        return ReportAbovePlantLimit(circuit, QStringLiteral("Rücklauf"), Round(circuit.RuecklaufTemperatur),
                                     Round(plant->RuckTemper), 5699, 6068, 3);
    return true;
}

// The design head lies outside the controller's range: logged, a warning of the circuit, and the
// available pressure is the range's limit.
void WarnControllerLimit(TModelVirCircuit& circuit, int text, double limit)
{
    const QString message = FormatArgs(environment::GetText(text), {qint64(Round(circuit.PumpHeadDesign))});
    CalcLog(3, lkWarning, message);
    circuit.Messages().Add(TMeldung::Create(
        environment::GetText(txtWarningPrefix) + circuit.Name + QStringLiteral(": ") + message, mkWarnung));
    circuit.AvailablePressure = limit;
}

double HeadAtFlowTemperature(const TModelVirCircuit& circuit, int t);

// The head a pump that falls short is told to lack. The circuit was calculated at the flow
// temperature of least spread; at the highest one still open to it (fixed ones have no other) it
// carries the least flow and needs the least head, and only a pump that reaches no more than that
// cannot serve it at all. Where the pump would reach that head, the head at the calculated flow.
double NeededHead(const TModelVirCircuit& circuit, double reach, double atFlow)
{
    if (circuit.IsVorlTemp)
        return atFlow;
    const int current = static_cast<int>(Round(circuit.VorlaufTemperatur));
    for (int t = FlowTableMaxTemperature; t > current && t >= FlowTableMinTemperature; --t) {
        if (!circuit.MixedReturnTable[FlowTableIndex(t)].Valid)
            continue;
        const double least = HeadAtFlowTemperature(circuit, t);
        return least > reach && least < atFlow ? least : atFlow;
    }
    return atFlow;
}

// A controlled pump's range ends below the head the circuit needs.
QString RangeTooSmallText(double needed)
{
    return environment::GetText(6063) + QLatin1Char(' ') + FormatArgs(environment::GetText(6064), {qint64(Round(needed))});
}

// The pump step of the balancing; false when it blocked (messages given).
bool ApplyPump(TModelVirCircuit& circuit, TCalcContext& context)
{
    circuit.Foerderhoehe = circuit.AvailablePressure;
    if (!circuit.IsPumpControlled) {
        const TPumpStageHeads& heads = context.PumpStageHeads;
        if (heads[0] == 0.0) {
            Block(circuit, context, environment::GetText(5690), pumpPage);
            return false;
        }
        if (heads[0] < minStageHead) {
            Block(circuit, context,
                  FormatArgs(
                      environment::GetText(6058) + QLatin1Char(' ') + environment::GetText(6059) + QLatin1Char(' ') +
                          environment::GetText(6060),
                      {FloatToStrEnUS(heads[0]), qint64(Round(circuit.Volumenstrom * 1000.0)), int(minStageHead)}));
            return false;
        }
        bool taken = false;
        const int steps = std::clamp(circuit.CountSteps, 0, int(heads.size()));
        for (int i = 1; i <= steps && !taken; ++i) {
            if (circuit.HasDDR && circuit.AvailablePressure < circuit.DDRRangeFrom)
                circuit.AvailablePressure = circuit.DDRRangeFrom;
            if (heads[i - 1] >= circuit.AvailablePressure) {
                circuit.PumpStage = QString::number(i);
                circuit.AvailablePressure = heads[i - 1];
                circuit.Foerderhoehe = heads[i - 1];
                taken = true;
            }
        }
        if (!taken || circuit.AvailablePressure < circuit.PumpHeadDesign) {
            Block(circuit, context, environment::GetText(5691));
            return false;
        }
    } else {
        circuit.PumpStage = QStringLiteral("-");
        const double lo = circuit.HasDDR ? std::max(50.0, circuit.PumpControlledFrom) : circuit.PumpControlledFrom;
        const double hi = circuit.PumpControlledTo;
        if (lo > circuit.PumpHeadDesign) {
            circuit.AvailablePressure = lo;
            const QString text = environment::GetText(6270) + QLatin1Char(' ') +
                                 FormatArgs(environment::GetText(6271), {qint64(Round(circuit.PumpHeadDesign))});
            CalcLog(3, lkWarning, text);
            Warn(circuit, text);
        } else {
            circuit.AvailablePressure = circuit.PumpHeadDesign;
        }
        circuit.Foerderhoehe = circuit.AvailablePressure;
        // A range that ends below the head (also one of 0 to 0: no curve, no head at the flow)
        // fails the circuit as a stage pump does: valves preset for a head the pump never
        // delivers are no result.
        if (hi < circuit.AvailablePressure) {
            Block(circuit, context, RangeTooSmallText(NeededHead(circuit, hi, circuit.AvailablePressure)), pumpPage);
            return false;
        }
    }
    if (circuit.HasDDR) {
        if (circuit.PumpHeadDesign < circuit.DDRRangeFrom && circuit.Foerderhoehe > circuit.DDRRangeFrom) {
            WarnControllerLimit(circuit, 6061, circuit.DDRRangeFrom);
        } else if (circuit.PumpHeadDesign > circuit.DDRRangeTo) {
            WarnControllerLimit(circuit, 6062, circuit.DDRRangeTo);
        } else {
            circuit.AvailablePressure = circuit.PumpHeadDesign;
        }
    }
    if (circuit.AvailablePressure < minAvailablePressure)
        circuit.AvailablePressure = minAvailablePressure;
    return true;
}

// The first building's pump is not sized, yet one whose entered curve cannot give the head the
// circuit needs fails it as a sized one does; a pump without a curve (no head at the flow) is not
// judged. False when it failed (messages given).
bool UnsizedPumpReachesHead(TModelVirCircuit& circuit, TCalcContext& context)
{
    if (circuit.IsPumpControlled) {
        const double hi = circuit.PumpControlledTo;
        if (hi <= 0.0 || hi >= circuit.PumpHeadDesign)
            return true;
        Block(circuit, context, RangeTooSmallText(NeededHead(circuit, hi, circuit.PumpHeadDesign)), pumpPage);
        return false;
    }
    const TPumpStageHeads& heads = context.PumpStageHeads;
    const int steps = std::clamp(circuit.CountSteps, 0, int(heads.size()));
    const double strongest = steps > 0 ? *std::max_element(heads.begin(), heads.begin() + steps) : 0.0;
    if (strongest <= 0.0 || strongest >= circuit.PumpHeadDesign)
        return true;
    Block(circuit, context, environment::GetText(5691), pumpPage);
    return false;
}

// Controller of a circuit without a pump of its own.
void ApplyControllerOnly(TModelVirCircuit& circuit)
{
    if (!circuit.HasDDR)
        return;
    if (circuit.PumpHeadDesign < circuit.DDRRangeFrom) {
        CalcLog(3, lkWarning, FormatArgs(environment::GetText(6061), {qint64(Round(circuit.PumpHeadDesign))}));
        circuit.AvailablePressure = circuit.DDRRangeFrom;
    } else if (circuit.PumpHeadDesign > circuit.DDRRangeTo) {
        WarnControllerLimit(circuit, 6062, circuit.DDRRangeTo);
    }
}

} // namespace

TPumpHeadEstimate EstimatePumpHead(double heatedArea, int maxLaenge, double volumeFlow, double sonderEinb,
                                   double extra, bool uniformSizing)
{
    // Design flow of the pipes in l/h: 43 W/m2 at 20 K spread.
    const double x = 100.0 / 1000.0 * 43.0 * heatedArea * 20.0 / 20.0;
    const double c = x != 0.0 ? maxLaenge / (x * x) : 0.0;
    TPumpHeadEstimate e;
    e.Gradient = maxLaenge > 0 ? std::pow(1000.0 * volumeFlow, 2.0) * c / maxLaenge : MinPipeGradient;
    if (e.Gradient < MinPipeGradient)
        e.Gradient = MinPipeGradient;
    // Fittings and bends add half the straight pipe's loss.
    e.PipeLoss = maxLaenge * e.Gradient * 1.5;
    // A uniformly sized circuit needs less reserve for the valves.
    e.Head = (e.PipeLoss + sonderEinb + extra) * (uniformSizing ? 1.43 : 2.0);
    if (e.Head < MinPumpHead)
        e.Head = MinPumpHead;
    return e;
}

TValvePressures ValvePressures(double available, double pipeLoss, double sonderEinb, double extra)
{
    TValvePressures p;
    p.Far = available - pipeLoss - sonderEinb - extra;
    p.Middle = available - sonderEinb - extra - pipeLoss * 2.0 / 3.0;
    p.Near = available - sonderEinb - extra - pipeLoss / 3.0;
    return p;
}

double RequiredKvAt(double dp, double volumeFlow)
{
    return std::sqrt(1000.0 / dp) * volumeFlow;
}

double FittingPressureLoss(double volumeFlow, double kv)
{
    return kv != 0.0 ? std::pow(volumeFlow / kv, 2.0) * 1000.0 : 0.0;
}

TBalanceMeasure ChooseBalanceMeasure(double foerderhoehe, bool hasDDR, bool newDDRIfNecessary, double ddrRangeTo,
                                     double pumpHeadDesign, bool pumpReplaceable)
{
    TBalanceMeasure m;
    if (foerderhoehe > 200.0) {
        if (hasDDR || newDDRIfNecessary) {
            m.Text = environment::GetText(newDDRIfNecessary ? 6267 : 5695);
            m.Outcome = ddrRangeTo > pumpHeadDesign || newDDRIfNecessary ? boDDRAdjust : boDDRNotEnough;
        } else if (pumpReplaceable) {
            m.Text = environment::GetText(6073) + QStringLiteral(" ") + environment::GetText(6071) +
                     QStringLiteral(" |") + FormatArgs(environment::GetText(6069), {200}) + QStringLiteral(" |") +
                     environment::GetText(7161);
            m.Outcome = boReplacePump;
        } else {
            m.Text = environment::GetText(6065);
            m.Outcome = boHeadTooHigh;
        }
    } else if (hasDDR) {
        m.Text = environment::GetText(5695);
        m.Outcome = ddrRangeTo > pumpHeadDesign ? boDDRAdjust : boDDRNotEnough;
    } else {
        m.Text = environment::GetText(5697);
        m.Outcome = boNoMeasure;
    }
    return m;
}

bool IsInFirstBuilding(const TModelVirCircuit& circuit)
{
    return circuit.Project && circuit.Building && circuit.Project->Buildings.First() == circuit.Building;
}

void CalcPumpHead(TModelVirCircuit& circuit)
{
    const TPumpHeadEstimate e = EstimateFor(circuit, circuit.Volumenstrom);
    circuit.PipePressureGradient = e.Gradient;
    circuit.PipePressureLoss = e.PipeLoss;
    circuit.PumpHeadDesign = e.Head;
}

double PumpHeadAtFlow(const TModelVirCircuit& circuit, double volumeFlow)
{
    return EstimateFor(circuit, volumeFlow).Head;
}

double SumVolumeFlowAt(const TModelVirCircuit& circuit, int t)
{
    if (t < FlowTableMinTemperature || t > FlowTableMaxTemperature)
        return 0.0;
    double sum = 0.0;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        const double tr = r->ReturnTable[FlowTableIndex(t)].Tr;
        if (tr != t) {
            sum += RadiatorVolumeFlow(r->Leistung, t, tr);
        } else {
            Trace(TraceLevel, QStringLiteral("Berechnung Volumenstrom: vorlauf = ruecklauf"));
            sum += r->VolumeFlow;
        }
    }
    return sum;
}

namespace {

// The head the circuit would need at flow temperature t: its flow there, and its fittings' loss at
// that flow.
double HeadAtFlowTemperature(const TModelVirCircuit& circuit, int t)
{
    const double flow = SumVolumeFlowAt(circuit, t);
    double fittings = circuit.SonderEinb;
    try {
        fittings = SpecialFittingsLossAt(circuit, flow);
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbauten: ") + SqlFailureText(e));
    }
    return EstimatePumpHead(HeatedAreaOf(circuit), circuit.MaxLaenge, flow, fittings, HeatMeterExtra(circuit),
                            circuit.UniformSizing)
        .Head;
}

} // namespace

bool BalanceHydraulics(TModelVirCircuit& circuit, TCalcContext& context, bool secondPass)
{
    bool done = true;
    circuit.AvailablePressure = circuit.PumpHeadDesign;
    const bool overflowValve = circuit.HasOverflowValve && circuit.WorkingPointOverflowValve > 0.0;
    if (overflowValve && circuit.WorkingPointOverflowValve < circuit.PumpHeadDesign)
        return Block(circuit, context, environment::GetText(5689));

    // The first building's pump is not sized (nor a circuit's without a pump): its head stays
    // "not calculated" (0), and the measure follows the head the circuit needs.
    const bool pumpSized = circuit.HasPump && !IsInFirstBuilding(circuit);
    if (pumpSized) {
        if (!ApplyPump(circuit, context))
            return true;
    } else {
        circuit.Foerderhoehe = 0.0;
        if (circuit.HasPump && !UnsizedPumpReachesHead(circuit, context))
            return true;
        ApplyControllerOnly(circuit);
    }

    double p = circuit.AvailablePressure;
    if (overflowValve && circuit.WorkingPointOverflowValve < p)
        p = circuit.WorkingPointOverflowValve;
    const TValvePressures dp = ValvePressures(p, circuit.PipePressureLoss, circuit.SonderEinb, HeatMeterExtra(circuit));
    if (dp.Far <= 0.0)
        return Block(circuit, context,
                     environment::GetText(5692) + environment::GetText(5693) + environment::GetText(5694));

    double kvMin = 1000.0;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        const int distance = r->GetDbPumpDistance();
        const double valveDp = distance == 1 ? dp.Near : distance == 2 ? dp.Middle : dp.Far;
        r->RequiredKv = RequiredKvAt(valveDp, r->VolumeFlow);
        r->ValveDifferentialPressure = valveDp;
        SaveCalculated(*r);
        kvMin = std::min(kvMin, r->RequiredKv);
    }

    const double head = pumpSized ? circuit.Foerderhoehe : circuit.PumpHeadDesign;
    const TBalanceMeasure measure = ChooseBalanceMeasure(head, circuit.HasDDR, circuit.NewDDRIfNecessary,
                                                         circuit.DDRRangeTo, circuit.PumpHeadDesign,
                                                         circuit.IsPumpReplaceable);
    circuit.BalanceMeasureText = measure.Text;
    circuit.BalanceOutcome = measure.Outcome;

    // Valves that would be preset almost closed: one degree less flow temperature gives them more flow.
    const int next = int(Round(circuit.VorlaufTemperatur)) - 1;
    bool lower = false;
    if (next > 0 && !circuit.IsVorlTemp && next >= FlowTableMinTemperature && next <= FlowTableMaxTemperature) {
        lower = true;
        for (TModelVirRadiator* r = circuit.FirstRadiator(); r && lower; r = circuit.NextRadiator(r))
            lower = r->ReturnTable[FlowTableIndex(next)].Valid;
        if (secondPass && !circuit.IsTempControlled)
            lower = lower && circuit.VorlaufTemperatur - 1 > context.BuildingMaxFlowTemperature &&
                    circuit.MixedReturnTable[FlowTableIndex(next)].Tr > context.BuildingMaxReturnTemperature;
        if (lower)
            lower = p > HeadAtFlowTemperature(circuit, next);
    }
    if (context.RenovationMode && circuit.ResizeRadiators) {
        lower = false;
        done = false;
    }
    if (kvMin < kvLowerLimit && next >= FlowTableMinTemperature && next <= FlowTableMaxTemperature &&
        circuit.MixedReturnTable[FlowTableIndex(next)].Valid && lower) {
        done = false;
        circuit.VorlaufTemperatur -= 1.0;
        circuit.RuecklaufTemperatur = circuit.MixedReturnTable[FlowTableIndex(next)].Tr;
        ApplyFlowTemperature(circuit, next);
        // The fittings lose at the new flow: the next pass's head and pump check stand on it.
        CalcSpecialFittingsLoss(circuit);
        if (!circuit.IsPumpControlled) {
            if (circuit.State < stWarning)
                circuit.State = stWarning;
            circuit.LastMessageText = environment::GetText(6000) + QLatin1Char(' ') + environment::GetText(6001) +
                                      QLatin1Char(' ') + environment::GetText(6002);
        }
    }
    circuit.BalancedVorlaufTemperatur = circuit.VorlaufTemperatur;

    if (done) {
        SaveCalculated(circuit);
        if (!CheckPlantLimits(circuit))
            return true;
    }
    if (environment::FloatsDiffer(RoundToDecimals(3, circuit.Volumenstrom), circuit.HeatMeterVolumeFlow) &&
        circuit.ZusDrVerl > 0.0 && circuit.HeatMeterWarningArmed && circuit.IsSEBEinmalig) {
        if (circuit.State < stWarning)
            circuit.State = stWarning;
        AppendMessageLine(circuit.LastMessageText, environment::GetText(6215));
        circuit.Messages().Add(
            TMeldung::CreateWithPage(circuit.Name + QStringLiteral(": ") + environment::GetText(6215), mkWarnung, 3));
        circuit.HeatMeterWarningArmed = false;
    }
    return done;
}

double SpecialFittingsLossAt(const TModelVirCircuit& circuit, double volumeFlow)
{
    const int building = circuit.Building ? circuit.Building->Number : 0;
    double sum = 0.0;
    // Kept statements: a calculation asks for every circuit's fittings several times.
    static const QString all = QStringLiteral("SELECT Typ, KvWert, SprachID FROM Sondereinbauten WHERE GebID = :GebID AND "
                                              "CircuitID = :CircuitID");
    static const QString withoutMeter = all + QStringLiteral(" AND WMZ = 0"); // the heat meter is counted once through ZusDrVerl
    environment::ForEachKeptRow(circuit.Project->Database(), circuit.IsSEBEinmalig ? withoutMeter : all,
                                {{QStringLiteral(":GebID"), building}, {QStringLiteral(":CircuitID"), circuit.Number}},
                                [&](const QSqlQuery& q) {
                                    const QString typ = q.value(0).toString();
                                    const int sprachId = environment::SafeVarToInt(q.value(2));
                                    const double kv = typ == QStringLiteral("Benutzerdefiniert") || sprachId == 480
                                                          ? environment::SafeVarToFloat(q.value(1))
                                                          : SpecialFittingKvValue(typ, sprachId, true, volumeFlow);
                                    sum += FittingPressureLoss(volumeFlow, kv);
                                });
    return RoundToDecimals(2, sum);
}

void CalcSpecialFittingsLoss(TModelVirCircuit& circuit)
{
    try {
        circuit.SonderEinb = SpecialFittingsLossAt(circuit, circuit.Volumenstrom);
    } catch (const environment::EDatabaseError& e) {
        circuit.SonderEinb = 0.0;
        SaveCalculated(circuit);
        CalcLog(2, lkError, QStringLiteral("Fehler beim Öffnen der Tabelle SonderEinbauten: ") + SqlFailureText(e));
        return;
    }
    SaveCalculated(circuit);
}

} // namespace calc
