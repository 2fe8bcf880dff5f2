#include "modVirRoom.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "logger.h"

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

TModelVirRoom::TModelVirRoom(TModelVirProject* project) : TModelVirCore(project)
{
    if (Project)
        Project->Rooms.Add(this);
}

void TModelVirRoom::GuidChanging(const TGuid& newGuid)
{
    if (Project)
        Project->Rooms.Rekey(this, newGuid);
}

bool TModelVirRoom::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, RaumNr, KurzBezeichnung, GrundFlaeche, NormHeizlast, Beheizt "
                                         "from Raum where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    if (!q.next())
        return false;
    SetGuid(guid);
    RunningNumber = SafeVarToInt(q.value(0));
    Number = SafeVarToInt(q.value(1));
    Name = q.value(2).toString();
    GrundFlaeche = SafeVarToFloat(q.value(3));
    NormHeizlast = SafeVarToFloat(q.value(4));
    Beheizt = SafeVarToBool(q.value(5));
    return true;
}

bool TModelVirRoom::Insert()
{
    if (!Circuit || !Circuit->Building)
        return false;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, KurzBezeichnung, "
                               "UUID, GrundFlaeche, NormHeizlast, Beheizt) values (:GebaeudeNr, :RegelgruppeNr, "
                               ":RaumNr, :OrdnungsNummer, :KurzBezeichnung, :UUID, :GrundFlaeche, :NormHeizlast, "
                               ":Beheizt)"),
                {{"GebaeudeNr", Circuit->Building->Number}, {"RegelgruppeNr", Circuit->Number}, {"RaumNr", Number},
                 {"OrdnungsNummer", Circuit->Rooms().IndexOf(this) + 1}, {"KurzBezeichnung", Name},
                 {"UUID", SqlGuid(GetGuid())}, {"GrundFlaeche", GrundFlaeche}, {"NormHeizlast", NormHeizlast},
                 {"Beheizt", SqlBool(Beheizt)}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Room.Insert", e);
        return false;
    }
}

bool TModelVirRoom::Save(bool markBuilding)
{
    bool ok = true;
    try {
        ExecSql(Project->Database(),
                QStringLiteral("update Raum set KurzBezeichnung = :KurzBezeichnung, OrdnungsNummer = :OrdnungsNummer, "
                               "GrundFlaeche = :GrundFlaeche, NormHeizlast = :NormHeizlast, Beheizt = :Beheizt "
                               "where UUID = :UUID"),
                {{"KurzBezeichnung", Name}, {"OrdnungsNummer", Circuit ? Circuit->Rooms().IndexOf(this) + 1 : 0},
                 {"GrundFlaeche", GrundFlaeche}, {"NormHeizlast", NormHeizlast}, {"Beheizt", SqlBool(Beheizt)},
                 {"UUID", SqlGuid(GetGuid())}});
    } catch (const environment::EDatabaseError& e) {
        LogWriteFailure("Room.Save", e);
        ok = false;
    }
    if (markBuilding && Circuit && Circuit->Building)
        Circuit->Building->SetRecalcNeeded(1);
    return ok;
}

void TModelVirRoom::SaveChildren()
{
    for (TModelVirCore* radiator : FRadiators)
        radiator->Save(true);
}

bool TModelVirRoom::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Raum where UUID = :UUID"), {{"UUID", SqlGuid(GetGuid())}});
    while (TModelVirCore* radiator = FRadiators.First())
        radiator->Delete();
    if (Circuit)
        Circuit->Rooms().Extract(this);
    Project->Rooms.Remove(this);
    return true;
}

} // namespace calc
