#include "modSanierung.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirProject.h"

#include "logger.h"

using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

TModelVirSanierung::TModelVirSanierung(TModelVirProject* project) : TModelVirCore(project)
{
    // A new presets object has no identity until it is attached to a building.
    SetGuid(TGuid::Zero());
    JoinProjectList(&TModelVirProject::RenovationPresets);
}

bool TModelVirSanierung::LoadByGuid(const TGuid& guid)
{
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, GebID, Vorlauftemperatur from Sanierungvorgaben "
                                         "where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    if (!q.next())
        return false;
    SetGuid(guid);
    RunningNumber = SafeVarToInt(q.value(0));
    Number = SafeVarToInt(q.value(1));
    Vorlauftemperatur = SafeVarToFloat(q.value(2));
    return true;
}

bool TModelVirSanierung::Insert()
{
    if (!Building)
        return false;
    return TryInsertRow("Sanierung.Insert", Project->Database(), "Sanierungvorgaben", RowColumns(),
                        {"UUID", SqlGuid(GetGuid())});
}

TSqlColumns TModelVirSanierung::RowColumns() const
{
    return {{"GebID", Building ? Building->Number : Number}, {"Vorlauftemperatur", Vorlauftemperatur}};
}

bool TModelVirSanierung::Save(bool markBuilding)
{
    const bool ok = TryUpdateRow("Sanierung.Save", Project->Database(), "Sanierungvorgaben", RowColumns(),
                                 {"UUID", SqlGuid(GetGuid())});
    if (markBuilding && Building)
        Building->SetRecalcNeeded(1);
    return ok;
}

bool TModelVirSanierung::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Sanierungvorgaben where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    if (Building)
        Building->RenovationPresets().Extract(this);
    Project->RenovationPresets.Remove(this);
    return true;
}

} // namespace calc
