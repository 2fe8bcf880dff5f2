#include "FlowTemperature.h"

#include "CalcContext.h"
#include "CalcMessages.h"
#include "CalcEnvironment.h"
#include "FlowLimit.h"
#include "HydraulicBalancing.h"
#include "RoomRadiators.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "HelperThread.h"
#include "Numbers.h"
#include "logger.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

using environment::FloatToStrEnUS;
using environment::lkInfo;
using environment::lkWarning;
using environment::Round;

namespace calc {

namespace {

constexpr int txtSpread = 2552;
constexpr int txtNoWorstRadiator = 5678;
constexpr int txtStoppedNoWorst = 5679;
constexpr int txtNoFlowTemperature = 5681;
constexpr int txtRadiatorNeverEnough = 5682;
constexpr int txtEnlargeRadiator = 5683;
constexpr int txtBelowPlantMinimum = 5684;
constexpr int txtVariantNoTemperature = 5685;
constexpr int txtCheckPresets = 5686;
constexpr int txtNoValidTemperature = 5687;
constexpr int txtZeroVolumeFlow = 5688;
constexpr int txtWorstRadiator = 5700;
constexpr int txtFlowAbove = 5916;
constexpr int txtTooManyRadiators = 6056;
constexpr int txtWorstBelowMinimum = 6057;

constexpr int maxRadiatorsPerCircuit = 100;
constexpr double highFlowTemperature = 90.0;
constexpr double maxRadiatorSpread = 30.0;
constexpr double minSpreadRatio = 0.2;
constexpr double startTolerance = 15.0;
constexpr double lastTolerance = 100.0;
constexpr double stageProgress = 3.0;
constexpr double renovationStageProgress = 1.0;
constexpr double mixProgress = 0.1;

// Radiators in circuit order.
std::vector<TModelVirRadiator*> RadiatorsOf(const TModelVirCircuit& circuit)
{
    std::vector<TModelVirRadiator*> list;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        list.push_back(r);
    return list;
}

// Radiators in circuit order that carry part of a load; one in a room without heat load has no flow
// and no return temperature at 0 W, so it takes no part in the circuit's mixed return.
std::vector<TModelVirRadiator*> LoadedRadiatorsOf(const TModelVirCircuit& circuit)
{
    std::vector<TModelVirRadiator*> list;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        if (r->Room && r->Room->NormHeizlast != 0.0)
            list.push_back(r);
    return list;
}

double RoomTemperature(const TModelVirRadiator& radiator)
{
    return radiator.Room ? radiator.Room->NormInnenTemperatur : 20.0;
}

TModelVirPlant* FirstPlantOf(const TModelVirCircuit& circuit)
{
    return circuit.Building ? circuit.Building->FirstPlant() : nullptr;
}

TModelVirSanierung* RenovationPresetOf(const TModelVirCircuit& circuit)
{
    if (!circuit.Building || circuit.Building->RenovationPresets().Count() == 0)
        return nullptr;
    return circuit.Building->RenovationPresets().Item<TModelVirSanierung>(0);
}

// The renovation's target flow temperature is the limit a variant's circuit was held to.
bool RenovationTargetIsTheLimit(const TModelVirSanierung* preset, qint64 limit)
{
    return preset && preset->Vorlauftemperatur > 0.0 && Round(preset->Vorlauftemperatur) == limit;
}

bool SimpleEntry(const TModelVirCircuit& circuit)
{
    return circuit.Project && circuit.Project->SimpleEntry;
}

void RaiseState(TModelVirCore& object, unsigned char state)
{
    if (object.State < state)
        object.State = state;
}

// Messages of the circuit's head that the check cleared: too many radiators, high flow temperature.
void AddCircuitWarnings(TModelVirCircuit& circuit, int radiatorCount)
{
    if (radiatorCount > maxRadiatorsPerCircuit) {
        const QString text = FormatArgs(environment::GetText(txtTooManyRadiators),
                                        {circuit.Name, maxRadiatorsPerCircuit});
        CalcLog(3, lkWarning, text);
        circuit.LastMessageText = text;
        circuit.Messages().Add(TMeldung::Create(environment::GetText(txtWarningPrefix) + text, mkWarnung));
        RaiseState(circuit, stWarning);
    }
    if (circuit.VorlaufTemperatur > highFlowTemperature)
        AddHighFlowTemperatureWarning(circuit);
}

// Fills the worst radiator's own table of return temperatures at a start spread of 5 K.
void ScanWorstRadiator(TModelVirCircuit& circuit, const TModelVirRadiator& worst)
{
    const double ti = RoomTemperature(worst);
    const double n = worst.Exponent;
    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t) {
        auto& rec = circuit.WorstReturnTable[FlowTableIndex(t)];
        const double qStart = worst.KCoefficient * std::pow(LogMeanTemperatureDifference(t, t - 5, ti), n);
        double tr = t - 5;
        rec.Valid = IterateRuecklaufTemp(tr, t, t - 5, ti, qStart, n, worst.Leistung);
        rec.Tr = tr;
    }
}

template <class Table> int CountValid(const Table& table, int* lowest = nullptr)
{
    int count = 0;
    int low = FlowTableMaxTemperature + 1;
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        if (table[FlowTableIndex(t)].Valid) {
            ++count;
            if (t < low)
                low = t;
        }
    }
    if (lowest)
        *lowest = low;
    return count;
}

// Removes the flow temperatures below the plant's lowest one where the plant asks for it.
template <class Table> void RemoveBelowPlantMinimum(Table& table, const TModelVirPlant* plant)
{
    if (!plant || !plant->MinTemperGef)
        return;
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        auto& rec = table[FlowTableIndex(t)];
        if (rec.Valid && t < plant->MinTemper) {
            rec.Valid = false;
            Trace(TraceLevel, FormatArgs(QStringLiteral("Vorlauftemperatur %d gestrichen, da sie zu niedrig ist."), {t}));
        }
    }
}

// Every radiator's volume flow relative to the first radiator's, per flow temperature up to highest.
void CalcFlowRatios(const std::vector<TModelVirRadiator*>& radiators, bool trace,
                    int highest = FlowTableMaxTemperature)
{
    if (radiators.empty())
        return;
    TModelVirRadiator* first = radiators.front();
    for (int t = FlowTableMinTemperature; t <= highest; ++t)
        first->ReturnTable[FlowTableIndex(t)].FlowRatio = 1.0;
    for (size_t i = 1; i < radiators.size(); ++i) {
        TModelVirRadiator* r = radiators[i];
        for (int t = FlowTableMinTemperature; t <= highest; ++t) {
            auto& rec = r->ReturnTable[FlowTableIndex(t)];
            if (first->Leistung != 0.0 && t != rec.Tr)
                rec.FlowRatio = (r->Leistung * (t - first->ReturnTable[FlowTableIndex(t)].Tr)) / (first->Leistung * (t - rec.Tr));
            else
                rec.Valid = false;
        }
    }
    if (!trace || !TraceEnabled(TraceDetailLevel))
        return;
    for (size_t i = 0; i < radiators.size(); ++i)
        for (int t = FlowTableMinTemperature; t <= highest; ++t) {
            const auto& rec = radiators[i]->ReturnTable[FlowTableIndex(t)];
            Trace(TraceDetailLevel, FormatArgs(QStringLiteral("Radiator=%d vorl=%d rueckl=%f massstromquot=%f ok=%s"),
                                               {int(i + 1), t, rec.Tr, rec.FlowRatio, TraceBool(rec.Valid)}));
        }
}

// The circuit's return temperature at t: the radiators' returns weighted by their flows. An invalid
// radiator ends the sums; strict makes t invalid then (and when nothing was summed).
void MixReturns(TModelVirCircuit& circuit, const std::vector<TModelVirRadiator*>& radiators, int t, bool strict)
{
    auto& mixed = circuit.MixedReturnTable[FlowTableIndex(t)];
    double weighted = 0.0;
    double ratios = 0.0;
    for (TModelVirRadiator* r : radiators) {
        const auto& rec = r->ReturnTable[FlowTableIndex(t)];
        if (!rec.Valid) {
            if (strict)
                mixed.Valid = false;
            break;
        }
        weighted += rec.Tr * rec.FlowRatio;
        ratios += rec.FlowRatio;
    }
    if (ratios != 0.0)
        mixed.Tr = weighted / ratios;
    else if (strict)
        mixed.Valid = false;
}

// (t - return of the worst radiator) / (t - its room temperature); t with a ratio below 0.2 drops.
// Answers whether t stays valid.
bool ApplySpreadRatio(TModelVirCircuit& circuit, const TModelVirRadiator& worst, int t)
{
    auto& mixed = circuit.MixedReturnTable[FlowTableIndex(t)];
    const double ti = RoomTemperature(worst);
    if (ti == t) {
        mixed.Valid = false;
        return false;
    }
    mixed.SpreadRatio = (t - worst.ReturnTable[FlowTableIndex(t)].Tr) / (t - ti);
    if (mixed.SpreadRatio < minSpreadRatio)
        mixed.Valid = false;
    return mixed.Valid;
}

void TraceTable(const TModelVirCircuit& circuit, bool withRatio)
{
    if (!TraceEnabled(TraceDetailLevel))
        return;
    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t) {
        const auto& rec = circuit.MixedReturnTable[FlowTableIndex(t)];
        Trace(TraceDetailLevel,
              withRatio ? FormatArgs(QStringLiteral("vorl=%d rueckl=%f wueta=%s ok=%s"),
                                     {t, rec.Tr, FloatToStrEnUS(rec.SpreadRatio), TraceBool(rec.Valid)})
                        : FormatArgs(QStringLiteral("vorl=%d rueckl=%f ok=%s"), {t, rec.Tr, TraceBool(rec.Valid)}));
    }
}

void TraceCount(const TModelVirCircuit& circuit, const char* pattern)
{
    Trace(TraceLevel, FormatArgs(QString::fromUtf8(pattern), {CountValidFlowTemperatures(circuit)}));
}

// Above the highest flow temperature the heat generation gives; 0 means no limit.
bool AboveLimit(double maximum, double t)
{
    return maximum > 0.0 && t > maximum;
}

// The first half of the scan, shared with the search for the lowest workable temperatures: the
// worst radiator's table, (with limits) the plant minimum, and the radiators' return tables. False when the worst
// radiator has no workable temperature (messages given).
// No worst radiator to work from: the circuit's error messages and state; the calculation stops.
void StopWithoutWorstRadiator(TModelVirCircuit& circuit, TCalcContext& context)
{
    circuit.Messages().Add(TMeldung::Create(CircuitMessageText(circuit, environment::GetText(txtNoWorstRadiator)), mkFehler));
    Trace(TraceLevel, QStringLiteral("Berechnung gestoppt, da unguenstigster radiator nicht gesetzt"));
    circuit.State = stError;
    circuit.LastMessageText = environment::GetText(txtStoppedNoWorst);
    circuit.Messages().Add(TMeldung::Create(CircuitMessageText(circuit, environment::GetText(txtStoppedNoWorst)), mkFehler));
    context.ShowState(&circuit);
}

bool ScanRadiators(TModelVirCircuit& circuit, TCalcContext& context, TModelVirRadiator& worst, int mode, bool limits,
                   const std::vector<TModelVirRadiator*>& radiators, int highest = FlowTableMaxTemperature)
{
    const double step = mode == ftmRenovation ? renovationStageProgress : stageProgress;
    Trace(TraceLevel, FormatArgs(QStringLiteral("unguenstigster HK in Raum %s"), {worst.Name}));
    worst.LogResult();
    Trace(TraceLevel, QString());
    context.AddProgress(step);

    for (auto& rec : circuit.MixedReturnTable) {
        rec.Valid = true;
        rec.Tr = 0.0;
        rec.SpreadRatio = 0.0;
    }
    for (auto& rec : circuit.WorstReturnTable) {
        rec.Valid = true;
        rec.Tr = 0.0;
    }
    ScanWorstRadiator(circuit, worst);
    context.AddProgress(step);

    int lowest = 0;
    const int possible = CountValid(circuit.WorstReturnTable, &lowest);
    Trace(TraceLevel, FormatArgs(QStringLiteral("anzahl möglicher Temperaturen=%d Minimale Temperatur=%f"),
                                 {possible, double(lowest)}));
    if (mode != ftmRenovation && TraceEnabled(TraceDetailLevel)) {
        for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t) {
            const auto& rec = circuit.WorstReturnTable[FlowTableIndex(t)];
            Trace(TraceDetailLevel, FormatArgs(QStringLiteral("Schlechtester Heizkörper: vorl=%d rueckl=%f ok=%s"),
                                               {t, rec.Tr, TraceBool(rec.Valid)}));
        }
    }
    if (limits) {
        if (possible == 0) {
            Trace(TraceLevel, QStringLiteral("Keine mögliche Vorlauftemperatur gefunden"));
            circuit.State = stError;
            worst.State = stError;
            circuit.LastMessageText = environment::GetText(txtNoFlowTemperature);
            circuit.Messages().Add(TMeldung::CreateForObject(
                &worst,
                RadiatorMessageText(worst, environment::GetText(txtRadiatorNeverEnough) + environment::GetText(txtEnlargeRadiator)),
                mkFehler));
            Trace(TraceLevel, QStringLiteral("Berechnung gestoppt"));
            context.ShowState(&worst);
            return false;
        }
        context.AddProgress(step);
        const TModelVirPlant* plant = FirstPlantOf(circuit);
        double minimum = FlowTableMinTemperature;
        if (plant && plant->MinTemperGef) {
            minimum = plant->MinTemper;
            RemoveBelowPlantMinimum(circuit.WorstReturnTable, plant);
        }
        context.AddProgress(step);
        if (CountValid(circuit.WorstReturnTable) == 0) {
            Trace(TraceLevel, QStringLiteral("Keine mögliche Vorlauftemperatur gefunden, verbliebenen "
                                             "Vorlauftemperaturen zu gering."));
            circuit.State = stError;
            worst.LastMessageText = FormatArgs(environment::GetText(txtWorstBelowMinimum), {qint64(Round(minimum))});
            worst.Messages().Add(TMeldung::CreateForObjectWithPage(
                circuit.Building, RadiatorMessageText(worst, environment::GetText(txtBelowPlantMinimum)), mkFehler, 3));
            Trace(TraceLevel, QStringLiteral("Berechnung gestoppt"));
            context.ShowState(&worst);
            return false;
        }
    }
    for (TModelVirRadiator* r : radiators)
        r->CalcReturnTemperatures(highest);
    context.AddProgress(step);
    return true;
}

} // namespace

int FlowTemperatureClass(double t)
{
    if (t == 45.0)
        return 1;
    if (t <= 50.0)
        return 2;
    if (t > 95.0)
        return 12;
    return 2 + static_cast<int>(std::ceil((t - 50.0) / 5.0));
}

double RadiatorVolumeFlow(double load, double tv, double tr)
{
    return load * 3.6 / ((tv - tr) * 4200.0);
}

void AddHighFlowTemperatureWarning(TModelVirCircuit& circuit)
{
    circuit.Messages().Add(
        TMeldung::Create(environment::GetText(txtWarningPrefix) +
                             CircuitMessageText(circuit, FormatArgs(environment::GetText(txtFlowAbove), {int(highFlowTemperature)})),
                         mkWarnung));
}

int CountRadiators(const TModelVirCircuit& circuit)
{
    int count = 0;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        ++count;
    Trace(9, FormatArgs(QStringLiteral("Heizkreis %s hat %d radiatoren"), {circuit.Name, count}));
    return count;
}

int CountValidFlowTemperatures(const TModelVirCircuit& circuit)
{
    return CountValid(circuit.MixedReturnTable);
}

void FindWorstRadiator(TModelVirCircuit& circuit, const TCalcContext* context)
{
    circuit.WorstRadiator = nullptr;
    circuit.ReferenceRadiator = nullptr;
    circuit.MaxQuotientRadiator = nullptr;
    for (TModelVirCore* o : circuit.Rooms()) {
        TModelVirRadiator* w = RoomWorstRadiator(*static_cast<TModelVirRoom*>(o), context);
        if (!w)
            continue;
        if (!circuit.WorstRadiator || w->OutputQuotient < circuit.WorstRadiator->OutputQuotient)
            circuit.WorstRadiator = w;
        if (circuit.ResizeRadiators && !w->Fix && !w->ResizedInPass &&
            (!circuit.ReferenceRadiator || w->OutputQuotient < circuit.ReferenceRadiator->OutputQuotient))
            circuit.ReferenceRadiator = w;
    }
    circuit.QuotMin = 0.0;
    circuit.QuotMax = 0.0;
    circuit.QuotAverage = 0.0;
    double sum = 0.0;
    int count = 0;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        const double q = r->OutputQuotient;
        if (q == 0.0)
            continue;
        if (count == 0 || q < circuit.QuotMin)
            circuit.QuotMin = q;
        if (count == 0 || q > circuit.QuotMax) {
            circuit.QuotMax = q;
            circuit.MaxQuotientRadiator = r;
        }
        sum += q;
        ++count;
    }
    if (count > 0)
        circuit.QuotAverage = sum / count;
    circuit.UniformSizing = std::fabs(circuit.QuotMin) > environment::FloatTolerance &&
                            circuit.QuotMax / circuit.QuotMin < 1.2;
}

void LogRadiatorQuotients(const TModelVirCircuit& circuit)
{
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        r->LogResult();
    Trace(TraceLevel, FormatArgs(QStringLiteral("quotMin=%f  quotMax=%f  quotAverage=%f einheitliche HKDimensionierung=%s"),
                                 {circuit.QuotMin, circuit.QuotMax, circuit.QuotAverage, TraceBool(circuit.UniformSizing)}));
}

void ApplyFlowTemperature(TModelVirCircuit& circuit, int t)
{
    if (t < FlowTableMinTemperature || t > FlowTableMaxTemperature)
        return;
    double sum = 0.0;
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
        r->VorlaufTemperatur = t;
        r->CompleteReturnTemperatures(t);
        r->RuecklaufTemperatur = r->ReturnTable[FlowTableIndex(t)].Tr;
        SaveCalculated(*r);
        if (t != r->RuecklaufTemperatur)
            r->VolumeFlow = RadiatorVolumeFlow(r->Leistung, t, r->RuecklaufTemperatur);
        else
            Trace(TraceLevel, QStringLiteral("Berechnung Volumenstrom: vorlauf = ruecklauf"));
        sum += r->VolumeFlow;
        r->ResultMessages().Clear();
        if (r->VorlaufTemperatur - r->RuecklaufTemperatur > maxRadiatorSpread)
            r->ResultMessages().Add(TMeldung::Create(
                FormatArgs(environment::GetText(txtSpread) + QStringLiteral(" > %d K"), {int(maxRadiatorSpread)}),
                mkWarnung));
        if (r == circuit.WorstRadiator && !SimpleEntry(circuit))
            r->ResultMessages().Add(TMeldung::Create(environment::GetText(txtWorstRadiator), mkHinweis));
    }
    circuit.Volumenstrom = sum;
    SaveCalculated(circuit);
}

namespace {

// --- the phases of OptimizeFlowTemperature ------------------------------------------------------

// A renovation aims at the preset's flow temperature, not at what the old plant allowed: the preset's
// temperature becomes the plant's maximum, and the plant's return limit and minimum no longer apply.
void ApplyRenovationPlantLimits(TModelVirCircuit& circuit, const TModelVirSanierung* preset)
{
    if (!preset || preset->Vorlauftemperatur <= 0.0)
        return;
    if (TModelVirPlant* plant = FirstPlantOf(circuit)) {
        plant->MaxTemper = preset->Vorlauftemperatur;
        plant->RuckTemper = 0.0;
        plant->MinTemperGef = false;
        SaveCalculated(*plant);
    }
}

// The radiator that needs the highest flow temperature; during the resizing of a renovation the
// reference radiator is resized first where the last balanced flow temperature missed the target.
TModelVirRadiator* ChooseWorstRadiator(TModelVirCircuit& circuit, TCalcContext& context, int mode,
                                       const TModelVirSanierung* preset)
{
    FindWorstRadiator(circuit, &context);
    if (mode != ftmRenovation)
        LogRadiatorQuotients(circuit);
    if (context.RenovationMode && circuit.ResizeRadiators && mode != ftmSpread) {
        // A stored target of 0 is no target: nothing to resize for.
        const double target = preset ? preset->Vorlauftemperatur : 0.0;
        if (context.Resizing && target > 0.0 &&
            (circuit.BalancedVorlaufTemperatur > target || circuit.BalancedVorlaufTemperatur <= 44.0)) {
            context.Resizing->ResizeReferenceRadiator(circuit);
            FindWorstRadiator(circuit, &context);
        } else {
            circuit.ResizeRadiators = false;
        }
    }
    return circuit.WorstRadiator;
}

// The circuit's return at every flow temperature still valid, mixed by volume flow, and the worst
// radiator's spread ratio at each.
void MixCircuitReturns(TModelVirCircuit& circuit, TCalcContext& context, const TModelVirRadiator& worst,
                       const std::vector<TModelVirRadiator*>& radiators, bool strict, double step, int highest)
{
    CalcFlowRatios(radiators, strict, highest);
    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t) {
        auto& mixed = circuit.MixedReturnTable[FlowTableIndex(t)];
        if (!mixed.Valid)
            continue;
        context.AddProgress(mixProgress);
        if (t <= highest)
            MixReturns(circuit, radiators, t, strict);
        else
            mixed.Valid = false; // above the plant's maximum: the filter would drop it anyway
    }
    Trace(TraceLevel, QString());
    Trace(TraceLevel, QStringLiteral("GesamtRuecklauftemperaturen"));
    context.AddProgress(step);
    if (strict)
        TraceTable(circuit, false);

    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t)
        if (circuit.MixedReturnTable[FlowTableIndex(t)].Valid)
            ApplySpreadRatio(circuit, worst, t);
    Trace(TraceLevel, QString());
    Trace(TraceLevel, QStringLiteral("Nach WueTa"));
    context.AddProgress(step);
    if (strict)
        TraceTable(circuit, true);
}

// The four filters: above the plant's maximum, a spread ratio below 0.2, a return not below the
// flow, below the plant's minimum.
void FilterFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context, double step)
{
    const TModelVirPlant* plant = FirstPlantOf(circuit);
    const double maximum = FlowLimitOf(circuit.Building).Maximum;
    TraceCount(circuit, "Ergebnis 1: Es sind noch %d moeglichkeiten vorhanden");
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t)
        if (AboveLimit(maximum, t))
            circuit.MixedReturnTable[FlowTableIndex(t)].Valid = false;
    TraceCount(circuit, "Ergebnis 2: Es sind noch %d Moeglichkeiten vorhanden");
    for (auto& rec : circuit.MixedReturnTable)
        if (rec.SpreadRatio < minSpreadRatio)
            rec.Valid = false;
    TraceCount(circuit, "Ergebnis 3: Es sind noch %d Moeglichkeiten vorhanden");
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t)
        if (t <= circuit.MixedReturnTable[FlowTableIndex(t)].Tr)
            circuit.MixedReturnTable[FlowTableIndex(t)].Valid = false;
    TraceCount(circuit, "Ergebnis 4: Es sind noch %d Moeglichkeiten vorhanden");
    RemoveBelowPlantMinimum(circuit.MixedReturnTable, plant);
    context.AddProgress(step);
}

// The highest flow temperature whose radiator returns the run can use. Where only a temperature
// that passes the filters can be applied (not in ftmSpread, not while a renovation resizes the
// radiators), none above the plant's maximum ever is, and their returns are not worth computing;
// with the detailed trace every table is computed and logged in full.
int HighestUsableFlowTemperature(const TModelVirCircuit& circuit, const TCalcContext& context, int mode)
{
    if (mode == ftmSpread || (context.RenovationMode && circuit.ResizeRadiators) || TraceEnabled(TraceDetailLevel))
        return FlowTableMaxTemperature;
    const double maximum = FlowLimitOf(circuit.Building).Maximum;
    if (!(maximum > 0.0) || !std::isfinite(maximum) || maximum >= FlowTableMaxTemperature ||
        maximum < FlowTableMinTemperature)
        return FlowTableMaxTemperature;
    const int highest = static_cast<int>(std::floor(maximum));
    // Exactly what AboveLimit keeps.
    return AboveLimit(maximum, highest + 1) && !AboveLimit(maximum, highest) ? highest : FlowTableMaxTemperature;
}

// The outcome of the selection: the flow temperature t the circuit is set to and the candidate the
// radiators get (they differ where nothing was found).
struct TFlowSelection
{
    bool Found = false;
    int T = FlowTableMaxTemperature;
    int Candidate = FlowTableMaxTemperature;
};

// A variant's fixed flow temperature, when it is valid and its spread below 100 K.
TFlowSelection SelectFixedFlowTemperature(const TModelVirCircuit& circuit)
{
    TFlowSelection selection;
    selection.T = circuit.VorlTemp;
    if (circuit.VorlTemp <= FlowTableMaxTemperature)
        selection.Candidate = circuit.VorlTemp;
    if (circuit.VorlTemp >= FlowTableMinTemperature && circuit.VorlTemp <= FlowTableMaxTemperature) {
        const auto& rec = circuit.MixedReturnTable[FlowTableIndex(circuit.VorlTemp)];
        selection.Found = rec.Valid && circuit.VorlTemp - rec.Tr < 100.0;
    }
    return selection;
}

// From the top down, the first flow temperature whose spread is within tolerance. For the common
// flow temperature of a building, a circuit without mixer does not go below the building's, and
// only where it can run one degree higher.
TFlowSelection SelectWithinTolerance(const TModelVirCircuit& circuit, const TCalcContext& context, int mode,
                                     double tolerance)
{
    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t) {
        if (mode == ftmCommon && !circuit.IsTempControlled && t < context.BuildingMaxFlowTemperature &&
            t + 1 <= FlowTableMaxTemperature && circuit.MixedReturnTable[FlowTableIndex(t + 1)].Valid)
            return {true, t + 1, t + 1};
        const auto& rec = circuit.MixedReturnTable[FlowTableIndex(t)];
        if (t - rec.Tr <= tolerance && rec.Valid)
            return {true, t, t};
    }
    return {false, FlowTableMinTemperature - 1, FlowTableMaxTemperature}; // below the table: nothing qualified
}

// The highest flow temperature whose spread stays within a tolerance that starts at 15 K and grows
// by 1 K until one qualifies (a variant with a fixed flow temperature takes that one).
TFlowSelection SelectFlowTemperature(const TModelVirCircuit& circuit, const TCalcContext& context, int mode)
{
    const bool variant = circuit.Building && circuit.Building->GetOriginalBuilding() != nullptr;
    TFlowSelection selection;
    if (variant && circuit.IsVorlTemp) {
        selection = SelectFixedFlowTemperature(circuit);
    } else {
        for (double tolerance = startTolerance; !selection.Found && tolerance < lastTolerance; tolerance += 1.0)
            selection = SelectWithinTolerance(circuit, context, mode, tolerance);
    }
    if (selection.T < FlowTableMinTemperature)
        selection.T = FlowTableMinTemperature;
    return selection;
}

// The selected flow temperature to the circuit and (except in ftmSpread) its radiators; false when
// then nothing flows.
bool ApplySelection(TModelVirCircuit& circuit, TCalcContext& context, int mode, const TModelVirSanierung* preset,
                    const TFlowSelection& selection, double step)
{
    const int t = selection.T;
    const int candidate = selection.Candidate;
    const int tableT = std::clamp(t, FlowTableMinTemperature, FlowTableMaxTemperature);
    const double mixedReturn = circuit.MixedReturnTable[FlowTableIndex(tableT)].Tr;
    Trace(TraceLevel, FormatArgs(QStringLiteral("Das Optimum liegt bei vl=%d, rl=%f"), {t, mixedReturn}));
    circuit.VorlaufTemperatur = t;
    circuit.RuecklaufTemperatur = mixedReturn;
    if (mode != ftmSpread)
        ApplyFlowTemperature(circuit, candidate);
    if (context.RenovationMode && circuit.ResizeRadiators && preset && candidate <= preset->Vorlauftemperatur &&
        circuit.MixedReturnTable[FlowTableIndex(candidate)].Valid)
        circuit.ResizeRadiators = false;
    bool result = true;
    if (circuit.Volumenstrom == 0.0) {
        // Nothing flows: balancing and presetting would work on nothing.
        circuit.Messages().Add(TMeldung::Create(CircuitMessageText(circuit, environment::GetText(txtZeroVolumeFlow)), mkFehler));
        circuit.State = stError;
        circuit.LastMessageText = environment::GetText(txtZeroVolumeFlow);
        context.ShowState(&circuit);
        result = false;
    }
    CalcSpecialFittingsLoss(circuit);
    context.AddProgress(step);
    return result;
}

// No flow temperature: tell which radiators keep the circuit from the wanted one; the circuit ends in
// its error state.
// Why no flow temperature was found when the radiators need more than the generator gives: the
// radiators' need beside the limit (the variant's heat pump, the renovation's target or the
// generator's maximum); empty where the limit is not the cause. Told from what the file holds, so
// that the assistant's run and every later one say the same.
QString TooColdReason(const TModelVirCircuit& circuit, const TFlowLimit& flowLimit, qint64 limit, qint64 needed)
{
    if (limit <= 0 || needed <= limit)
        return {};
    const TModelVirSanierung* preset = RenovationPresetOf(circuit);
    QString reason = QStringLiteral("Die Heizkörper brauchen mindestens %1 °C, ").arg(needed);
    if (!circuit.IsVorlTemp && flowLimit.ByHeatPump && Round(flowLimit.Maximum) == limit)
        reason += QStringLiteral("die Wärmepumpe der Variante liefert höchstens %1 °C").arg(limit);
    else if (RenovationTargetIsTheLimit(preset, limit))
        reason += QStringLiteral("die gewünschte Vorlauftemperatur der Sanierung ist %1 °C").arg(limit);
    else
        reason += QStringLiteral("der Wärmeerzeuger liefert höchstens %1 °C").arg(limit);
    return reason + QLatin1Char('.');
}

void ReportNoFlowTemperature(TModelVirCircuit& circuit, TCalcContext& context)
{
    CalcMinFlowTemperatures(circuit, context);
    const TFlowLimit flowLimit = FlowLimitOf(circuit.Building);
    const qint64 limit = circuit.IsVorlTemp ? circuit.VorlTemp : Round(flowLimit.Maximum);
    qint64 needed = 0;
    if (limit > 0) {
        for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r)) {
            // A radiator without output is told as such by its own check: no temperature serves it.
            if (r->MinFlowTemperature <= limit || r->NormLeistung75_65_20 < 1.0)
                continue;
            qint64 m = Round(r->MinFlowTemperature);
            if (m == limit)
                ++m;
            needed = std::max(needed, m);
            r->Messages().Add(TMeldung::Create(
                RadiatorLabel(*r) + QStringLiteral(" kann unter der gewünschten Vorlauftemperatur = ") + QString::number(limit) +
                    QStringLiteral(" °C nicht betrieben werden. Die minimale zulässige Vorlauftemperatur ist ") +
                    QString::number(m) + QStringLiteral(" °C."),
                mkHinweis));
        }
    }
    if (circuit.IsVorlTemp) {
        AppendMessageLine(circuit.LastMessageText, QStringLiteral("Die fest vorgegebene Vorlauftemperatur ist ungültig."));
        circuit.Messages().Add(TMeldung::CreateWithPage(
            circuit.Name + QStringLiteral(": Mit der fest vorgegebenen Vorlauftemperatur = ") +
                QString::number(circuit.VorlTemp) +
                QStringLiteral(" °C kann die Anlage mit den gewünschten Parametern nicht betrieben werden. "
                               "Bitte überprüfen Sie Heizkörperdimensionierungen der Räume oder ändern Sie "
                               "entsprechend die fest vorgegebene Vorlauftemperatur."),
            mkFehler, 1));
    } else {
        Trace(TraceLevel, QStringLiteral("Es konnte keine gültige Temperatur gefunden werden"));
        Trace(TraceLevel, QStringLiteral("Bitte Eingabeparameter kontrollieren"));
        if (!IsInFirstBuilding(circuit))
            circuit.Messages().Add(TMeldung::CreateForObjectWithPage(
                circuit.Building,
                CircuitMessageText(circuit, environment::GetText(txtVariantNoTemperature) + environment::GetText(txtCheckPresets)),
                mkFehler, 3));
        if (circuit.WorstRadiator && !SimpleEntry(circuit))
            circuit.WorstRadiator->Messages().Add(
                TMeldung::Create(RadiatorMessageText(*circuit.WorstRadiator, environment::GetText(txtWorstRadiator)), mkHinweis));
        circuit.LastMessageText = environment::GetText(txtNoValidTemperature);
        const QString reason = TooColdReason(circuit, flowLimit, limit, needed);
        if (!reason.isEmpty())
            circuit.LastMessageText += QLatin1Char(' ') + reason;
        // A variant that misses its renovation's target: the radiators, as the assistant resized
        // them, are still too small for it; one error says both.
        if (!reason.isEmpty() && !flowLimit.ByHeatPump && RenovationTargetIsTheLimit(RenovationPresetOf(circuit), limit))
            circuit.Messages().Add(TMeldung::Create(circuit.Name + QStringLiteral(": ") + circuit.LastMessageText +
                                                        QLatin1Char(' ') + environment::GetText(txtResizingGaveUp),
                                                    mkFehler));
    }
    // The circuit must not go on with its old flow temperature.
    circuit.State = stError;
    context.ShowState(&circuit);
}

} // namespace

bool OptimizeFlowTemperature(TModelVirCircuit& circuit, TCalcContext& context, int mode)
{
    if (circuit.CheckAll() == stError)
        return false;
    TModelVirSanierung* preset = context.RenovationMode ? RenovationPresetOf(circuit) : nullptr;
    if (mode == ftmRenovation)
        ApplyRenovationPlantLimits(circuit, preset);
    AddCircuitWarnings(circuit, CountRadiators(circuit));

    TModelVirRadiator* worst = ChooseWorstRadiator(circuit, context, mode, preset);
    if (!worst) {
        StopWithoutWorstRadiator(circuit, context);
        return false;
    }
    const int highest = HighestUsableFlowTemperature(circuit, context, mode);
    if (!ScanRadiators(circuit, context, *worst, mode, true, RadiatorsOf(circuit), highest))
        return false;
    const double step = mode == ftmRenovation ? renovationStageProgress : stageProgress;
    MixCircuitReturns(circuit, context, *worst, LoadedRadiatorsOf(circuit), mode != ftmRenovation, step, highest);
    FilterFlowTemperatures(circuit, context, step);

    const TFlowSelection selection = SelectFlowTemperature(circuit, context, mode);
    context.AddProgress(step);
    if (selection.Found || mode == ftmSpread || (circuit.ResizeRadiators && context.RenovationMode))
        return ApplySelection(circuit, context, mode, preset, selection, step);
    ReportNoFlowTemperature(circuit, context);
    return false;
}

void PrepareReturnTemperatures(const std::vector<TModelVirCircuit*>& circuits)
{
    std::vector<TModelVirRadiator*> radiators;
    for (const TModelVirCircuit* circuit : circuits)
        for (TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r))
            radiators.push_back(r);
    // Each radiator's table depends on that radiator alone; a helper thread pays off from about
    // this many radiators on.
    constexpr std::size_t radiatorsPerHelper = 48;
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = std::min(processors - 1, radiators.size() / radiatorsPerHelper);
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failed(wanted + 1);
    const auto work = [&](std::size_t worker) {
        try {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < radiators.size();)
                radiators[i]->PrepareReturnTemperatures();
        } catch (...) {
            failed[worker] = std::current_exception();
            next.store(radiators.size(), std::memory_order_relaxed); // the others stop too
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t h = 1; h <= wanted; ++h)
            helpers.push_back(environment::StartHelperThread([&work, h] { work(h); }));
    } catch (const std::system_error&) {
        // No thread to be had: this one does the rest.
    }
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failed)
        if (failure)
            std::rethrow_exception(failure);
}

void CalcMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context)
{
    if (BeginMinFlowTemperatures(circuit, context))
        FinishMinFlowTemperatures(circuit, context);
}

bool BeginMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context)
{
    // A minimum an earlier run left would be told as this run's where this one finds none (a
    // radiator in error stops it): what is told then depended on the way there, not on the file.
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        r->MinFlowTemperature = 0.0;
    if (circuit.CheckAll() == stError)
        return false;
    AddCircuitWarnings(circuit, CountRadiators(circuit));
    FindWorstRadiator(circuit, &context);
    if (!circuit.WorstRadiator) {
        StopWithoutWorstRadiator(circuit, context);
        return false;
    }
    return true;
}

void FinishMinFlowTemperatures(TModelVirCircuit& circuit, TCalcContext& context)
{
    TModelVirRadiator* worst = circuit.WorstRadiator;
    ScanRadiators(circuit, context, *worst, ftmNormal, false, RadiatorsOf(circuit));
    const std::vector<TModelVirRadiator*> radiators = LoadedRadiatorsOf(circuit);
    CalcFlowRatios(radiators, false);
    for (TModelVirRadiator* r : radiators) {
        for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
            if (r->ReturnTable[FlowTableIndex(t)].Valid) {
                r->MinFlowTemperature = t;
                break;
            }
        }
    }
    for (int t = FlowTableMaxTemperature; t >= FlowTableMinTemperature; --t)
        MixReturns(circuit, radiators, t, false);
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        if (!circuit.MixedReturnTable[FlowTableIndex(t)].Valid)
            continue;
        if (!ApplySpreadRatio(circuit, *worst, t) && t == worst->MinFlowTemperature)
            worst->MinFlowTemperature = t + 1;
    }
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        auto& rec = circuit.MixedReturnTable[FlowTableIndex(t)];
        if (rec.SpreadRatio < minSpreadRatio || t <= rec.Tr)
            rec.Valid = false;
    }
    for (TModelVirRadiator* r : radiators)
        r->MinFlowTemperatureClass = FlowTemperatureClass(r->MinFlowTemperature);
}

} // namespace calc
