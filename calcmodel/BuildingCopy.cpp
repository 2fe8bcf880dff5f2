#include "BuildingCopy.h"

#include "CalcSql.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirBauteilKatType.h"
#include "modVirRoom.h"
#include "modSanierung.h"
#include "modVirProject.h"

#include "ADOHelper.h"

#include <utility>
#include <vector>

namespace calc {

namespace {

// One copy stops at the first row that could not be written: rows below it would hang on a parent
// the file does not hold, and later siblings would make a half copy look whole.
struct TCopyRun {
    bool ok = true;
    // Each copied object's GUID text beside its source's, for the stored outcomes that name them.
    std::vector<std::pair<QString, QString>> guids;
    bool Insert(TModelVirCore& object)
    {
        if (ok)
            ok = InsertOrStop(object, "Gebäudekopie");
        return ok;
    }
    void Remember(const TModelVirCore& source, const TModelVirCore& copy)
    {
        guids.emplace_back(source.GetGuid().ToString(), copy.GetGuid().ToString());
    }
};

// The outcome the source circuit stored, for its copy: the edit mark and the findings, whose links
// name the copies of the objects they named. The copy then shows what its source shows.
void CopyStoredOutcome(const TCopyRun& run, const TModelVirCircuit& source, TModelVirCircuit& copy)
{
    const QSqlDatabase db = copy.Project->Database();
    QSqlQuery q = ExecSql(db, QStringLiteral("select Neuberechnen, Berechnungsstand from Regelgruppe where UUID = :UUID"),
                          {{"UUID", SqlGuid(source.GetGuid())}});
    if (!q.next())
        return;
    const bool edited = environment::SafeVarToBool(q.value(0));
    const bool stored = !q.value(1).isNull();
    QString outcome = q.value(1).toString();
    q.finish();
    for (const auto& [from, to] : run.guids)
        outcome.replace(from, to, Qt::CaseInsensitive);
    TSqlColumns columns{{"Neuberechnen", SqlBool(edited)}};
    if (stored)
        columns.push_back({"Berechnungsstand", outcome});
    UpdateRow(db, "Regelgruppe", std::move(columns), {"UUID", SqlGuid(copy.GetGuid())});
    copy.RestoreStoredOutcome(edited, outcome);
}

TModelVirPlant* CopyPlant(TCopyRun& run, const TModelVirPlant& source, TModelVirBuilding& target)
{
    TModelVirPlant* plant = TModelVirPlant::CreateCopy(source);
    plant->Building = &target;
    target.Plants().Add(plant);
    if (run.Insert(*plant))
        run.Remember(source, *plant);
    return plant;
}

TModelVirRadiator* CopyRadiator(TCopyRun& run, const TModelVirRadiator& source, TModelVirRoom& target)
{
    TModelVirRadiator* radiator = TModelVirRadiator::CreateCopy(source);
    radiator->Room = &target;
    target.Radiators().Add(radiator);
    run.Insert(*radiator);
    run.Remember(source, *radiator);
    return radiator;
}

TModelVirRoom* CopyRoom(TCopyRun& run, const TModelVirRoom& source, TModelVirCircuit& target)
{
    TModelVirRoom* room = TModelVirRoom::CreateCopy(source);
    room->Circuit = &target;
    target.Rooms().Add(room);
    if (target.Building)
        room->NextRoomNumber(*target.Building);
    if (!run.Insert(*room))
        return room;
    run.Remember(source, *room);
    room->CopyBauteile(source);
    const int radiators = source.Radiators().Count();
    for (int i = 0; i < radiators && run.ok; ++i)
        CopyRadiator(run, *source.Radiators().Item<TModelVirRadiator>(i), *room);
    return room;
}

TModelVirCircuit* CopyCircuit(TCopyRun& run, const TModelVirCircuit& source, TModelVirBuilding& target,
                              bool withOutcome = true)
{
    TModelVirCircuit* circuit = TModelVirCircuit::CreateCopy(source);
    circuit->Building = &target;
    target.Circuits().Add(circuit);
    if (!run.Insert(*circuit))
        return circuit;
    run.Remember(source, *circuit);
    // The row was inserted with the table's temperatures, which its load took over: the copy's are
    // its source's.
    circuit->VorlaufTemperatur = source.VorlaufTemperatur;
    circuit->RuecklaufTemperatur = source.RuecklaufTemperatur;
    UpdateRow(circuit->Project->Database(), "Regelgruppe",
              {{"VorlaufTemperatur", circuit->VorlaufTemperatur}, {"RuecklaufTemperatur", circuit->RuecklaufTemperatur}},
              {"UUID", SqlGuid(circuit->GetGuid())});
    TModelVirCircuit::CopySpecialFittings(source, *circuit);
    TModelVirCircuit::CopyPumpCurves(source, *circuit);
    // The counts are taken first, so that a paste onto the source's own parent copies only what was there.
    const int rooms = source.Rooms().Count();
    for (int i = 0; i < rooms && run.ok; ++i)
        CopyRoom(run, *source.Rooms().Item<TModelVirRoom>(i), *circuit);
    if (run.ok && withOutcome)
        CopyStoredOutcome(run, source, *circuit);
    return circuit;
}

} // namespace

TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source, TBuildingCopy kind)
{
    const bool whole = kind == TBuildingCopy::Whole;
    TCopyRun run;
    TModelVirBuilding* building = TModelVirBuilding::CreateCopy(source);
    if (whole) {
        building->hpGUID = source.hpGUID;
        building->HeatPump = source.HeatPump;
    }
    if (!run.Insert(*building))
        return nullptr;
    run.Remember(source, *building);
    const std::map<int, int> catalogue = TModelVirBuilding::CopyBauteilKatalog(source, *building);
    for (const TModelVirCore* o : source.Plants())
        if (run.ok)
            CopyPlant(run, *static_cast<const TModelVirPlant*>(o), *building);
    if (whole)
        for (const TModelVirCore* o : source.RenovationPresets()) {
            if (!run.ok)
                break;
            const auto& presets = *static_cast<const TModelVirSanierung*>(o);
            TModelVirSanierung* copy = TModelVirSanierung::CreateCopy(presets, *building);
            run.ok = copy->InsertUntold();
            run.Remember(presets, *copy);
        }
    for (const TModelVirCore* o : source.Circuits())
        if (run.ok)
            CopyCircuit(run, *static_cast<const TModelVirCircuit*>(o), *building, whole);
    // The copied elements name the source's catalogue rows, which the source may change or delete.
    PointElementsAtOwnCatalogue(*building, catalogue);
    return run.ok ? building : nullptr;
}

TModelVirPlant* CopyPlantInto(const TModelVirPlant& source, TModelVirBuilding& target)
{
    TCopyRun run;
    TModelVirPlant* plant = CopyPlant(run, source, target);
    return run.ok ? plant : nullptr;
}

TModelVirCircuit* CopyCircuitInto(const TModelVirCircuit& source, TModelVirBuilding& target)
{
    TCopyRun run;
    TModelVirCircuit* circuit = CopyCircuit(run, source, target);
    PointElementsAtOwnCatalogue(target);
    return run.ok ? circuit : nullptr;
}

TModelVirRoom* CopyRoomInto(const TModelVirRoom& source, TModelVirCircuit& target)
{
    TCopyRun run;
    TModelVirRoom* room = CopyRoom(run, source, target);
    if (target.Building)
        PointElementsAtOwnCatalogue(*target.Building);
    return run.ok ? room : nullptr;
}

TModelVirRadiator* CopyRadiatorInto(const TModelVirRadiator& source, TModelVirRoom& target)
{
    TCopyRun run;
    TModelVirRadiator* radiator = CopyRadiator(run, source, target);
    return run.ok ? radiator : nullptr;
}

} // namespace calc
