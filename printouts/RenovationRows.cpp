#include "RenovationRows.h"

#include "PrintFunc.h"

#include "frmMeldungI18N.h"

#include "CalcContext.h"
#include "HydraulicBalancing.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "Numbers.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <utility>

using environment::Round;

namespace printouts {

namespace {

QString Degrees(double value)
{
    return RoundText(value) + QStringLiteral(" °C");
}

QString LitersPerHour(double cubicMetersPerHour)
{
    return RoundText(cubicMetersPerHour * 1000.0) + QStringLiteral(" l/h");
}

QString PumpTypeText(const calc::TModelVirCircuit& circuit)
{
    if (!circuit.HasPump)
        return environment::GetText(6103);
    if (circuit.IsPumpControlled)
        return environment::GetText(5624);
    if (circuit.CountSteps == 1)
        return environment::GetText(5622);
    if (circuit.CountSteps > 1)
        return calc::FormatArgs(environment::GetText(5623), {circuit.CountSteps});
    return environment::GetText(5625);
}

// A controlled pump shows its setting range; any other pump the chosen stage. Each circuit shows
// its own pump's setting, also when only the other circuit's pump is controlled.
QString PumpSettingText(const calc::TModelVirCircuit& circuit)
{
    if (!circuit.HasPump)
        return QStringLiteral("-");
    if (circuit.IsPumpControlled)
        return calc::FormatArgs(environment::GetText(5744), {qlonglong(Round(circuit.PumpControlledFrom)),
                                                             qlonglong(Round(circuit.PumpControlledTo))});
    const QString& stage = circuit.PumpStage;
    if (stage == QLatin1String("1"))
        return stage + QStringLiteral(" (min)");
    if (stage == QString::number(circuit.CountSteps))
        return stage + QStringLiteral(" (max)");
    return stage;
}

bool IsControlled(const calc::TModelVirCircuit& circuit)
{
    return circuit.HasPump && circuit.IsPumpControlled;
}

// "%d mbar  (" + text 5745 + " %2.2f m)": the head in mbar and in metres (1 m counted as 100 mbar).
QString HeadText(double mbar)
{
    if (!HeadCalculated(mbar))
        return NotCalculatedText();
    return RoundText(mbar) + QStringLiteral(" mbar  (") + environment::GetText(5745) + QLatin1Char(' ') +
           QLocale().toString(mbar / 100.0, 'f', 2).rightJustified(2) + QStringLiteral(" m)");
}

// The head a circuit's calculation gives: its pump's working head, or, for a pump the calculation
// does not size (one of the project's first building), the design head the circuit needs.
double CalculatedHead(const calc::TModelVirCircuit& circuit)
{
    if (HeadCalculated(circuit.Foerderhoehe) || !circuit.HasPump || !calc::IsInFirstBuilding(circuit))
        return circuit.Foerderhoehe;
    return circuit.PumpHeadDesign;
}

QString ValveText(const calc::TModelVirRadiator& radiator)
{
    return radiator.VentilHersteller + QLatin1Char(' ') + radiator.ValveTypeUsed;
}

int RoomNumber(const calc::TModelVirRadiator& radiator)
{
    return radiator.Room ? radiator.Room->Number : -1;
}

} // namespace

QString ComparisonLoadText(double watts)
{
    const double kw = watts / 1000.0;
    const std::int64_t rounded = Round(kw);
    return (rounded != 0 ? GeneralText(double(rounded)) : GeneralText(kw)) + QStringLiteral(" kW");
}

std::vector<TComparisonRow> BuildingComparisonRows(const calc::TModelVirBuilding& original,
                                                   const calc::TModelVirBuilding& variant, int circuitCount)
{
    const auto specific = [](const calc::TModelVirBuilding& b) {
        // Without a heated area there is no load per area: said so, never a bare unit.
        return b.SpecificHeatLoad > 0.0 ? RoundText(b.SpecificHeatLoad) + QStringLiteral(" W/m²") : NotCalculatedText();
    };
    std::vector<TComparisonRow> rows {
        {environment::GetText(2), ComparisonLoadText(original.HeatLoadSum), ComparisonLoadText(variant.HeatLoadSum)},
        {environment::GetText(5806), specific(original), specific(variant)},
    };
    if (circuitCount > 1) {
        // Totals that would leave out a failed circuit are no building's totals.
        const auto total = [](const calc::TModelVirBuilding& b, const QString& text) {
            return b.TotalsComplete ? text : NotCalculatedText();
        };
        rows.push_back({environment::GetText(5651), total(original, LitersPerHour(original.TotalVolumeFlow)),
                        total(variant, LitersPerHour(variant.TotalVolumeFlow))});
        rows.push_back({environment::GetText(2234), total(original, Degrees(original.MaxFlowTemperature)),
                        total(variant, Degrees(variant.MaxFlowTemperature))});
        rows.push_back({environment::GetText(2235), total(original, Degrees(original.MixedReturnTemperature)),
                        total(variant, Degrees(variant.MixedReturnTemperature))});
    }
    return rows;
}

std::vector<TComparisonRow> CircuitComparisonRows(const calc::TModelVirCircuit& original,
                                                  const calc::TModelVirCircuit& variant)
{
    const bool controlled = IsControlled(original) || IsControlled(variant);
    // A circuit whose calculation failed holds an attempt's numbers: none is printed as a result.
    // Nor are they beside a pump whose head the calculation did not give: the column says once for
    // all its rows that the circuit is not calculated, never "not calculated" beside numbers.
    const auto result = [](const calc::TModelVirCircuit& circuit, const QString& text) {
        const bool headMissing = circuit.HasPump && !HeadCalculated(CalculatedHead(circuit));
        return circuit.ResultFailed() || headMissing ? NotCalculatedText() : text;
    };
    const auto both = [&result, &original, &variant](const std::function<QString(const calc::TModelVirCircuit&)>& text) {
        return std::pair{result(original, text(original)), result(variant, text(variant))};
    };
    const auto [setting0, setting1] = both(PumpSettingText);
    const auto [head0, head1] = both([](const calc::TModelVirCircuit& c) { return HeadText(CalculatedHead(c)); });
    const auto [flow0, flow1] = both([](const calc::TModelVirCircuit& c) { return LitersPerHour(c.Volumenstrom); });
    const auto [supply0, supply1] = both([](const calc::TModelVirCircuit& c) { return Degrees(c.VorlaufTemperatur); });
    const auto [return0, return1] = both([](const calc::TModelVirCircuit& c) { return Degrees(c.RuecklaufTemperatur); });
    return {
        {environment::GetText(5619), PumpTypeText(original), PumpTypeText(variant), controlled},
        {controlled ? QString() : environment::GetText(5620), setting0, setting1},
        {environment::GetText(5621), head0, head1},
        {environment::GetText(2586), flow0, flow1},
        {environment::GetText(2234), supply0, supply1},
        {environment::GetText(2235), return0, return1},
    };
}

TRadiatorComparison RadiatorComparison(const calc::TModelVirRadiator& variant, const calc::TModelVirRadiator& original)
{
    TRadiatorComparison cells;
    cells.Room = variant.Room ? variant.Room->Name : QString();
    if (RoomNumber(variant) == RoomNumber(original)) {
        cells.Original[0] = original.Name;
        cells.Original[1] = ValveText(original);
        cells.Original[2] = original.PresettingText;
    } else {
        cells.Original[0] = cells.Original[1] = cells.Original[2] = QStringLiteral("-");
    }
    cells.Variant[0] = variant.Name;
    cells.Variant[1] = ValveText(variant);
    cells.Variant[2] = variant.PresettingText;
    return cells;
}

std::vector<std::pair<const calc::TModelVirRadiator*, const calc::TModelVirRadiator*>>
ReplacedRadiators(const calc::TModelVirCircuit& variant, const calc::TModelVirCircuit& original)
{
    std::vector<std::pair<const calc::TModelVirRadiator*, const calc::TModelVirRadiator*>> pairs;
    const std::vector<calc::TModelVirRadiator*> replaced = variant.ReplacedRadiators();
    const calc::TModelVirRadiator* v = variant.FirstRadiator();
    const calc::TModelVirRadiator* o = original.FirstRadiator();
    while (v && o) {
        if (std::find(replaced.begin(), replaced.end(), v) != replaced.end())
            pairs.emplace_back(v, o);
        v = variant.NextRadiator(v);
        o = original.NextRadiator(o);
    }
    return pairs;
}

} // namespace printouts
