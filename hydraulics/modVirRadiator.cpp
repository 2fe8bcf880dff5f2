#include "modVirRadiator.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "logger.h"

using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

TModelVirRadiator::TModelVirRadiator(TModelVirProject* project) : TModelVirCore(project)
{
    if (Project)
        Project->Radiators.Add(this);
}

void TModelVirRadiator::GuidChanging(const TGuid& newGuid)
{
    if (Project)
        Project->Radiators.Rekey(this, newGuid);
}

bool TModelVirRadiator::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, HeizkoerperNr, Bezeichnung, NormLeistung75_65_20, Leistung "
                                         "from Heizkoerper where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    if (!q.next())
        return false;
    SetGuid(guid);
    RunningNumber = SafeVarToInt(q.value(0));
    Number = SafeVarToInt(q.value(1));
    Name = q.value(2).toString();
    NormLeistung = SafeVarToFloat(q.value(3));
    Load = SafeVarToFloat(q.value(4));
    return true;
}

bool TModelVirRadiator::Insert()
{
    if (!Room || !Room->Circuit || !Room->Circuit->Building)
        return false;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, "
                               "OrdnungsNummer, Bezeichnung, UUID, NormLeistung75_65_20, Leistung) values (:GebaeudeNr, "
                               ":RegelgruppenNr, :RaumNr, :HeizkoerperNr, :OrdnungsNummer, :Bezeichnung, :UUID, "
                               ":NormLeistung, :Leistung)"),
                {{"GebaeudeNr", Room->Circuit->Building->Number}, {"RegelgruppenNr", Room->Circuit->Number},
                 {"RaumNr", Room->Number}, {"HeizkoerperNr", Number},
                 {"OrdnungsNummer", Room->Radiators().IndexOf(this) + 1}, {"Bezeichnung", Name},
                 {"UUID", SqlGuid(GetGuid())}, {"NormLeistung", NormLeistung}, {"Leistung", Load}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Radiator.Insert", e);
        return false;
    }
}

bool TModelVirRadiator::Save(bool markBuilding)
{
    bool ok = true;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("update Heizkoerper set Bezeichnung = :Bezeichnung, OrdnungsNummer = :OrdnungsNummer, "
                               "NormLeistung75_65_20 = :NormLeistung, Leistung = :Leistung where UUID = :UUID"),
                {{"Bezeichnung", Name}, {"OrdnungsNummer", Room ? Room->Radiators().IndexOf(this) + 1 : 0},
                 {"NormLeistung", NormLeistung}, {"Leistung", Load}, {"UUID", SqlGuid(GetGuid())}});
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Radiator.Save", e);
        ok = false;
    }
    if (markBuilding && Room && Room->Circuit && Room->Circuit->Building)
        Room->Circuit->Building->SetRecalcNeeded(1);
    return ok;
}

bool TModelVirRadiator::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Heizkoerper where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    if (Room) {
        Room->Radiators().Extract(this);
        Room->SaveChildren();
    }
    Project->Radiators.Remove(this);
    return true;
}

} // namespace calc
