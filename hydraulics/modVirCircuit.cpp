#include "modVirCircuit.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "logger.h"

using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

TModelVirCircuit::TModelVirCircuit(TModelVirProject* project) : TModelVirCore(project)
{
    if (Project)
        Project->Circuits.Add(this);
}

void TModelVirCircuit::GuidChanging(const TGuid& newGuid)
{
    if (Project)
        Project->Circuits.Rekey(this, newGuid);
}

bool TModelVirCircuit::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, RegelgruppeNr, KurzBezeichnung, VorlaufTemperatur, "
                                         "RuecklaufTemperatur from Regelgruppe where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    if (!q.next())
        return false;
    SetGuid(guid);
    RunningNumber = SafeVarToInt(q.value(0));
    Number = SafeVarToInt(q.value(1));
    Name = q.value(2).toString();
    VorlaufTemperatur = SafeVarToFloat(q.value(3));
    RuecklaufTemperatur = SafeVarToFloat(q.value(4));
    return true;
}

bool TModelVirCircuit::Insert()
{
    if (!Building)
        return false;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, "
                               "UUID, VorlaufTemperatur, RuecklaufTemperatur) values (:GebaeudeNr, :RegelgruppeNr, "
                               ":OrdnungsNummer, :KurzBezeichnung, :UUID, :VorlaufTemperatur, :RuecklaufTemperatur)"),
                {{"GebaeudeNr", Building->Number}, {"RegelgruppeNr", Number},
                 {"OrdnungsNummer", Building->Circuits().IndexOf(this) + 1}, {"KurzBezeichnung", Name},
                 {"UUID", SqlGuid(GetGuid())}, {"VorlaufTemperatur", VorlaufTemperatur},
                 {"RuecklaufTemperatur", RuecklaufTemperatur}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Circuit.Insert", e);
        return false;
    }
}

bool TModelVirCircuit::Save(bool markBuilding)
{
    bool ok = true;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("update Regelgruppe set KurzBezeichnung = :KurzBezeichnung, OrdnungsNummer = "
                               ":OrdnungsNummer, VorlaufTemperatur = :VorlaufTemperatur, RuecklaufTemperatur = "
                               ":RuecklaufTemperatur where UUID = :UUID"),
                {{"KurzBezeichnung", Name},
                 {"OrdnungsNummer", Building ? Building->Circuits().IndexOf(this) + 1 : 0},
                 {"VorlaufTemperatur", VorlaufTemperatur}, {"RuecklaufTemperatur", RuecklaufTemperatur},
                 {"UUID", SqlGuid(GetGuid())}});
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Circuit.Save", e);
        ok = false;
    }
    if (markBuilding && Building)
        Building->SetRecalcNeeded(1);
    return ok;
}

void TModelVirCircuit::SaveChildren()
{
    for (TModelVirCore* room : FRooms)
        room->Save(true);
}

bool TModelVirCircuit::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Regelgruppe where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    while (TModelVirCore* room = FRooms.First())
        room->Delete();
    if (Building)
        Building->Circuits().Extract(this);
    Project->Circuits.Remove(this);
    return true;
}

void TModelVirCircuit::CalcSpecificHeatLoad()
{
    HeatLoad = 0.0;
    HeatedArea = 0.0;
    SpecificHeatLoad = 0.0;
    for (TModelVirCore* o : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        if (!room->Beheizt)
            continue;
        HeatLoad += room->NormHeizlast;
        HeatedArea += room->GrundFlaeche;
    }
    if (HeatedArea > 0.0)
        SpecificHeatLoad = HeatLoad / HeatedArea;
    else
        CalcLog(3, environment::lkError,
                QStringLiteral("Heizkreis: Spezifische Heizlast kann nicht ermittelt werden, da die Fläche null ist"));
}

void TModelVirCircuit::ApplySimpleEntryDefaults()
{
    // The rooms' simple-entry defaults come with the room subsystem.
}

void TModelVirCircuit::DeriveLoadsFromRadiators()
{
    const int factor = Building ? Building->PowerFactor : (Project ? Project->PowerFactor : 100);
    for (TModelVirCore* r : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(r);
        double sum = 0.0;
        for (TModelVirCore* h : room->Radiators()) {
            auto* radiator = static_cast<TModelVirRadiator*>(h);
            radiator->Load = factor / 100.0 * radiator->NormLeistung;
            radiator->Save(true);
            sum += radiator->Load;
        }
        room->NormHeizlast = room->Beheizt ? sum : 0.0;
        room->Save(true);
    }
}

} // namespace calc
