#include "PumpTransfer.h"

#include "CalcSql.h"
#include "logger.h"
#include "modBuilding.h"
#include "modCatalogFamilies.h"
#include "modTIM.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include <QSet>
#include <QSqlDatabase>

namespace renovation {

namespace {

// Older series that the renovation does not offer as the new circulating pump.
const QSet<QString>& ExcludedPumps()
{
    static const QSet<QString> names = {
        "Grundfos ALPHA2 25-40 180", "Grundfos ALPHA2 25-60 180", "Grundfos ALPHA2 25-40 N 180",
        "Grundfos ALPHA2 25-60 N 180", "Grundfos MAGNA 25-40", "Grundfos MAGNA 25-60", "Grundfos MAGNA 32-40",
        "Grundfos MAGNA 32-40 N", "Grundfos MAGNA 32-60", "Grundfos MAGNA 32-60 N", "Grundfos UPE 25-25",
        "Grundfos UPE 25-45", "Grundfos UPE 32-25", "Grundfos UPE 32-45", "Grundfos UPS 25-20",
        "Grundfos UPS 25-40", "Grundfos UPS 25-25", "Grundfos UPS 25-45", "Grundfos UPS 32-40",
        "Grundfos UPS 32-60", "Wilo Stratos Para 30/1-8", "Wilo-Star-E 25/1-3", "Wilo-Star-E 30/1-3",
        "Wilo-Star-E 30/1-5", "Wilo-Top-E 25/1-7", "Wilo-Top-E 30/1-7", "Wilo Star-RS 15/4-130",
        "Wilo Star-RS 15/6-130", "Wilo Star-RS 25/4-130", "Wilo Star-RS 25/6", "Wilo Star-RS 25/6-130",
        "Wilo Star-RS 30/6", "Wilo-Star-RS 25/2", "Wilo-Star-RS 25/4", "Wilo-Star-RS 30/2", "Wilo-Star-RS 30/4",
        "Wilo-TOP-S 25/10 1~", "Wilo-TOP-S 25/10 3~", "Wilo-TOP-S 25/5 1~", "Wilo-TOP-S 25/5 3~",
        "Wilo-TOP-S 25/7 1~", "Wilo-TOP-S 25/7 3~", "Wilo-TOP-S 30/10 1~", "Wilo-TOP-S 30/10 3~",
        "Wilo-TOP-S 30/4 1~", "Wilo-TOP-S 30/5 1~", "Wilo-TOP-S 30/5 3~", "Wilo-TOP-S 30/7 1~",
        "Wilo-TOP-S 30/7 3~"};
    return names;
}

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
    auto& size = const_cast<catalog::TModelCatalogPumpDimension&>(pump);
    auto* list = size.GetTechDataList();
    if (!list || list->Count() == 0)
        return nullptr;
    auto* record = dynamic_cast<catalog::TModelCatalogPumpTechData*>(list->GetItem(0));
    return record && record->HasCharacteristicCurve() ? record : nullptr;
}

} // namespace

QList<catalog::TModelCatalogPumpDimension*> CandidatePumps(catalog::TModelTIM* container)
{
    QList<catalog::TModelCatalogPumpDimension*> result;
    if (!container)
        return result;
    catalog::TModelCatalogList* catalogs = container->GetCatalogs();
    for (int i = 0; i < catalogs->Count(); ++i) {
        catalog::TModelCatalog* cat = catalogs->GetItem(i);
        for (int j = 0; j < cat->GetBases()->Count(); ++j) {
            auto* basis = dynamic_cast<catalog::TModelCatalogPumpBasis*>(cat->GetBases()->GetItem(j));
            if (!basis)
                continue;
            for (int k = 0; k < basis->GetDimensions()->Count(); ++k) {
                auto* size = dynamic_cast<catalog::TModelCatalogPumpDimension*>(basis->GetDimensions()->GetItem(k));
                if (!size)
                    continue;
                const catalog::TModelCatalogManufacturer* maker = basis->GetManufacturer();
                if (maker && maker->GetLongDescription() == QStringLiteral("Biral"))
                    continue;
                if (ExcludedPumps().contains(size->GetLongDescription()))
                    continue;
                result.append(size);
            }
        }
    }
    return result;
}

catalog::TModelCatalogPumpDimension* FindPump(const QList<catalog::TModelCatalogPumpDimension*>& candidates,
                                              const QString& name)
{
    for (catalog::TModelCatalogPumpDimension* p : candidates)
        if (p->GetLongDescription() == name)
            return p;
    return nullptr;
}

QString IntegratedPumpName(const QString& heatPumpName)
{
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

void WritePumpToCircuit(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit)
{
    circuit.PumpName = pump.GetLongDescription();
    circuit.IsProduced = pump.GetInfoDescription().trimmed() != QStringLiteral("User");
    catalog::TModelCatalogPumpBasis* basis = pump.GetPumpBasis();
    circuit.IsPumpControlled = basis && basis->GetPumpHydraulic()->GetType() == catalog::phtMultiPass;
    const catalog::TModelCatalogManufacturer* maker = basis ? basis->GetManufacturer() : nullptr;
    circuit.HerstellerID = maker ? maker->GetShortDescription().trimmed().toInt() : 0;
    circuit.EnergieLabel = pump.GetEnergyEfficiencyClass()->GetCaption();
    circuit.Nennweite = pump.GetNominalWidth();
    circuit.MaxVolumenstrom = pump.GetMaxFlow();
    circuit.MinFoerdehoehe = pump.GetMinHead();
    circuit.MaxFoerdehoehe = pump.GetMaxHead();
    circuit.CountSteps = pump.GetStageCount();
    circuit.ImageName = PumpPictureName(pump);
    circuit.Save(true);
}

bool WritePumpCurves(const catalog::TModelCatalogPumpDimension& pump, calc::TModelVirCircuit& circuit)
{
    catalog::TModelCatalogPumpTechData* record = CurveRecord(pump);
    if (!record)
        return true;
    const QSqlDatabase db = circuit.Project->Database();
    const QVariant uuid = calc::SqlGuid(circuit.GetGuid());
    // One transaction: a failure leaves the circuit's previous curve in place.
    QSqlDatabase transactional = db;
    const bool own = transactional.transaction();
    try {
        calc::ExecSql(db, QStringLiteral("delete from Kennlinien where CircuitUUID = :CircuitUUID"),
                      {{"CircuitUUID", uuid}});
    } catch (const std::exception&) {
        if (own)
            transactional.rollback();
        environment::Log().Write(2, environment::lkError, QStringLiteral("Fehler beim Löschen in der Tabelle Kennlinien"));
        return false;
    }
    try {
        catalog::TModelCatalogPumpCharacteristicCurveList* curve = record->GetCharacteristicCurve();
        for (int i = 0; i < curve->Count(); ++i) {
            const catalog::TModelCatalogPumpCharacteristicCurve* point = curve->GetItem(i);
            QString columns = QStringLiteral("CircuitUUID, Volumenstrom, Fest");
            QString values = QStringLiteral(":CircuitUUID, :Volumenstrom, :Fest");
            // Stage columns are the constants Stufe1..Stufe8; other stages give a row without head.
            const bool staged = point->Stage >= 1 && point->Stage <= 8;
            if (staged) {
                columns += QStringLiteral(", Stufe%1").arg(point->Stage);
                values += QStringLiteral(", :Head");
            }
            const QString sql = QStringLiteral("insert into Kennlinien (%1) values (%2)").arg(columns, values);
            if (staged)
                calc::ExecSql(db, sql,
                              {{"CircuitUUID", uuid}, {"Volumenstrom", point->Flow},
                               {"Fest", calc::SqlBool(circuit.IsPumpControlled)}, {"Head", point->Head}});
            else
                calc::ExecSql(db, sql,
                              {{"CircuitUUID", uuid}, {"Volumenstrom", point->Flow},
                               {"Fest", calc::SqlBool(circuit.IsPumpControlled)}});
        }
    } catch (const std::exception&) {
        if (own)
            transactional.rollback();
        environment::Log().Write(2, environment::lkError, QStringLiteral("Fehler beim Speichern in der Tabelle Kennlinie."));
        return false;
    }
    if (own)
        transactional.commit();
    if (circuit.Building)
        circuit.Building->SetRecalcNeeded(1);
    return true;
}

} // namespace renovation
