/*
 * Moves plant objects between memory and the table Anlage, where a row is found by its UUID.
 * Insert and Save write the same columns, and Insert then reads the row back so that RunningNumber
 * holds the stored LfdNr. A plant is reachable in two ways, through its building's plant list and
 * through the project's Plants list, and Delete has to take it out of both. Insert refuses a plant
 * whose Building is not set, so attaching comes before storing.
 */
#include "modPlant.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirProject.h"

#include "logger.h"

using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

TModelVirPlant::TModelVirPlant(TModelVirProject* project) : TModelVirCore(project)
{
    JoinProjectList(&TModelVirProject::Plants);
}

bool TModelVirPlant::LoadByGuid(const TGuid& guid)
{
    // The value indexes below follow this column order; a column added in the middle moves every
    // index behind it.
    QSqlQuery q = ExecSql(Project->Database(),
                          QStringLiteral("select LfdNr, AnlageTyp, WarmErzTyp, MaxTemper, MinTemper, RuckTemper, "
                                         "MinTemperGef from Anlage where UUID = :UUID"),
                          {{"UUID", SqlGuid(guid)}});
    while (q.next()) {
        SetGuid(guid);
        RunningNumber = SafeVarToInt(q.value(0));
        AnlageTyp = static_cast<unsigned char>(SafeVarToInt(q.value(1)));
        WarmErzTyp = static_cast<unsigned char>(SafeVarToInt(q.value(2)));
        MaxTemper = SafeVarToFloat(q.value(3));
        MinTemper = SafeVarToFloat(q.value(4));
        RuckTemper = SafeVarToFloat(q.value(5));
        MinTemperGef = SafeVarToBool(q.value(6));
    }
    return true;
}

bool TModelVirPlant::Insert()
{
    if (!Building)
        return false;
    if (!TryInsertRow("Plant.Insert", Project->Database(), "Anlage", RowColumns(), {"UUID", SqlGuid(GetGuid())}))
        return false;
    LoadByGuid(GetGuid());
    return true;
}

TSqlColumns TModelVirPlant::RowColumns() const
{
    return {{"GebaeudeNr", Building ? Building->Number : 0},
            {"AnlageTyp", AnlageTyp},
            {"WarmErzTyp", WarmErzTyp},
            {"MaxTemper", MaxTemper},
            {"MinTemper", MinTemper},
            {"RuckTemper", RuckTemper},
            {"MinTemperGef", SqlBool(MinTemperGef)}};
}

bool TModelVirPlant::Save(bool markBuilding)
{
    const bool ok =
        TryUpdateRow("Plant.Save", Project->Database(), "Anlage", RowColumns(), {"UUID", SqlGuid(GetGuid())});
    if (markBuilding && Building)
        Building->SetRecalcNeeded(1);
    return ok;
}

bool TModelVirPlant::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Anlage where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    // The building's list lets go of the plant while the project's list still holds it.
    if (TModelVirBuilding* building = Building) {
        building->Plants().Extract(this);
        building->SaveChildren();
    }
    Project->Plants.Remove(this);
    return true;
}

void TModelVirPlant::AddToBuilding(TModelVirBuilding* building)
{
    NewIdentity();
    Building = building;
    if (building)
        building->Plants().Add(this);
    NextPlantNumber();
    SetGuid(TGuid::NewGuid());
}

TModelVirPlant* TModelVirPlant::CreateCopy(const TModelVirPlant& source)
{
    // The copy's Building stays null, so Insert answers false until a building is set.
    auto* copy = source.Project->NewOwned<TModelVirPlant>();
    copy->AssignPlant(source);
    copy->NextPlantNumber();
    return copy;
}

void TModelVirPlant::AssignPlant(const TModelVirPlant& source)
{
    Assign(source);
    AnlageTyp = source.AnlageTyp;
    WarmErzTyp = source.WarmErzTyp;
    MaxTemper = source.MaxTemper;
    MinTemper = source.MinTemper;
    MinTemperGef = source.MinTemperGef;
    RuckTemper = source.RuckTemper;
}

int TModelVirPlant::NextPlantNumber()
{
    // In an empty table max() is null and the plant gets number 1; with 7 as the highest LfdNr it
    // gets 8. Only stored rows count: a plant created but not inserted does not raise the next
    // number.
    const QVariant v = ScalarSql(Project->Database(), QStringLiteral("select max(LfdNr) + 1 from Anlage"));
    Number = v.isNull() ? 1 : SafeVarToInt(v);
    return Number;
}

} // namespace calc
