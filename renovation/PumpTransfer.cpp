/*
 * Looks up catalogue pumps for a renovation and copies a chosen one into a heating circuit. A
 * caller takes the candidates and picks one with FindPump, for which IntegratedPumpName can supply
 * the name. The pump found then goes to two separate writers: one fills and saves the circuit's
 * own fields, the other replaces its curve points. Each reports its own success, and no state is
 * kept between calls.
 */
#include "PumpTransfer.h"

#include "CircuitCurve.h"
#include "OfferedPumps.h"
#include "modCatalogFamilies.h"
#include "modTIM.h"
#include "StoredEdit.h"
#include "modVirCircuit.h"

#include <vector>

namespace renovation {

namespace {

// Heat-pump sizes of the shipped heat-pump catalogue and the circulating pump each carries built in.
struct TIntegratedPump {
    const char* HeatPump;
    const char* Pump;
};
constexpr TIntegratedPump IntegratedPumps[] = {
    {"Luft/Wasser-Wärmepumpe LW 6", "Wilo Stratos ECO 25/1-5 BMS"},
    {"Luft/Wasser-Wärmepumpe LW 9", "Wilo Stratos ECO 25/1-5 BMS"},
    {"Luft/Wasser-Wärmepumpe LW 12", "Wilo Stratos ECO 25/1-5 BMS"},
    {"Sole/Wasser-Wärmepumpe SW 8", "Grundfos ALPHA2 25-60"},
    {"Sole/Wasser-Wärmepumpe SW 12", "Grundfos ALPHA2 25-60"},
};

catalog::TModelCatalogPumpTechData* CurveRecord(const catalog::TModelCatalogPumpDimension& pump)
{
    // The cast only makes GetTechDataList callable; nothing is changed through it here.
    auto& size = const_cast<catalog::TModelCatalogPumpDimension&>(pump);
    auto* list = size.GetTechDataList();
    if (!list || list->Count() == 0)
        return nullptr;
    // Only the first record counts: a curve in a later one is not looked for, and a first record
    // of another type ends in nullptr like a missing curve.
    auto* record = dynamic_cast<catalog::TModelCatalogPumpTechData*>(list->GetItem(0));
    return record && record->HasCharacteristicCurve() ? record : nullptr;
}

} // namespace

QList<catalog::TModelCatalogPumpDimension*> CandidatePumps(catalog::TModelTIM* container)
{
    const std::vector<catalog::TModelCatalogPumpDimension*> pumps = catalog::OfferedPumps(container);
    // The pointers are copied in the same order, not the pumps behind them.
    return QList<catalog::TModelCatalogPumpDimension*>(pumps.begin(), pumps.end());
}

catalog::TModelCatalogPumpDimension* FindPump(const QList<catalog::TModelCatalogPumpDimension*>& candidates,
                                              const QString& name)
{
    // The comparison is exact, including case and spaces, and the first of several pumps with the
    // same description wins.
    for (catalog::TModelCatalogPumpDimension* p : candidates)
        if (p->GetLongDescription() == name)
            return p;
    return nullptr;
}

QString IntegratedPumpName(const QString& heatPumpName)
{
    // The whole name must match, so "LW 9" alone finds nothing. The table is read as UTF-8 because
    // its names contain umlauts.
    for (const TIntegratedPump& e : IntegratedPumps)
        if (heatPumpName == QString::fromUtf8(e.HeatPump))
            return QString::fromUtf8(e.Pump);
    return {};
}

QString LabelPictureName(const catalog::TModelCatalogPumpDimension& pump)
{
    return QStringLiteral("Label-") + pump.GetEnergyEfficiencyClass()->GetCaption() + QStringLiteral(".jpg");
}

QString PumpPictureName(const catalog::TModelCatalogPumpDimension& pump)
{
    catalog::TModelCatalogPumpBasis* basis = pump.GetPumpBasis();
    if (!basis || !basis->HasMedia())
        return {};
    return basis->GetMedia()->GetItem(0)->GetMediaName();
}

bool WritePumpToCircuit(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit)
{
    circuit.PumpName = pump.GetLongDescription();
    // Only the trimmed text "User" clears the flag: " User " does, while "user" or an empty text
    // leaves it set.
    circuit.IsProduced = pump.GetInfoDescription().trimmed() != QStringLiteral("User");
    catalog::TModelCatalogPumpBasis* basis = pump.GetPumpBasis();
    circuit.IsPumpControlled = basis && basis->GetPumpHydraulic()->GetType() == catalog::phtMultiPass;
    const catalog::TModelCatalogManufacturer* maker = basis ? basis->GetManufacturer() : nullptr;
    // 0 stands for a missing maker and also for a short description that is not a whole number,
    // since toInt gives 0 then; " 12 " becomes 12.
    circuit.HerstellerID = maker ? maker->GetShortDescription().trimmed().toInt() : 0;
    circuit.EnergieLabel = pump.GetEnergyEfficiencyClass()->GetCaption();
    circuit.Nennweite = pump.GetNominalWidth();
    circuit.MaxVolumenstrom = pump.GetMaxFlow();
    circuit.MinFoerdehoehe = pump.GetMinHead();
    circuit.MaxFoerdehoehe = pump.GetMaxHead();
    circuit.CountSteps = pump.GetStageCount();
    circuit.ImageName = PumpPictureName(pump);
    return calc::SaveOrRestore(circuit, true);
}

bool WritePumpCurves(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit)
{
    catalog::TModelCatalogPumpTechData* record = CurveRecord(pump);
    // A pump without a curve is no failure, so the caller may go on.
    if (!record)
        return true;
    std::vector<calc::TCataloguePoint> points;
    catalog::TModelCatalogPumpCharacteristicCurveList* curve = record->GetCharacteristicCurve();
    // Null entries are skipped; the others keep their order, each with its stage, flow and head.
    for (int i = 0; i < curve->Count(); ++i)
        if (const catalog::TModelCatalogPumpCharacteristicCurve* point = curve->GetItem(i))
            points.push_back({point->Stage, point->Flow, point->Head});
    return calc::ReplaceCurveByCataloguePoints(circuit, points);
}

} // namespace renovation
