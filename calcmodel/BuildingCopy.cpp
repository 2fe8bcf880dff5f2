#include "BuildingCopy.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirBauteilKatType.h"
#include "modVirRoom.h"

namespace calc {

namespace {

// One copy stops at the first row that could not be written: rows below it would hang on a parent
// the file does not hold, and later siblings would make a half copy look whole.
struct TCopyRun {
    bool ok = true;
    bool Insert(TModelVirCore& object)
    {
        if (ok)
            ok = InsertOrStop(object, "Gebäudekopie");
        return ok;
    }
};

TModelVirPlant* CopyPlant(TCopyRun& run, const TModelVirPlant& source, TModelVirBuilding& target)
{
    TModelVirPlant* plant = TModelVirPlant::CreateCopy(source);
    plant->Building = &target;
    target.Plants().Add(plant);
    run.Insert(*plant);
    return plant;
}

TModelVirRadiator* CopyRadiator(TCopyRun& run, const TModelVirRadiator& source, TModelVirRoom& target)
{
    TModelVirRadiator* radiator = TModelVirRadiator::CreateCopy(source);
    radiator->Room = &target;
    target.Radiators().Add(radiator);
    run.Insert(*radiator);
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
    room->CopyBauteile(source);
    const int radiators = source.Radiators().Count();
    for (int i = 0; i < radiators && run.ok; ++i)
        CopyRadiator(run, *source.Radiators().Item<TModelVirRadiator>(i), *room);
    return room;
}

TModelVirCircuit* CopyCircuit(TCopyRun& run, const TModelVirCircuit& source, TModelVirBuilding& target)
{
    TModelVirCircuit* circuit = TModelVirCircuit::CreateCopy(source);
    circuit->Building = &target;
    target.Circuits().Add(circuit);
    if (!run.Insert(*circuit))
        return circuit;
    TModelVirCircuit::CopySpecialFittings(source, *circuit);
    TModelVirCircuit::CopyPumpCurves(source, *circuit);
    // The counts are taken first, so that a paste onto the source's own parent copies only what was there.
    const int rooms = source.Rooms().Count();
    for (int i = 0; i < rooms && run.ok; ++i)
        CopyRoom(run, *source.Rooms().Item<TModelVirRoom>(i), *circuit);
    return circuit;
}

} // namespace

TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source)
{
    TCopyRun run;
    TModelVirBuilding* building = TModelVirBuilding::CreateCopy(source);
    if (!run.Insert(*building))
        return nullptr;
    const std::map<int, int> catalogue = TModelVirBuilding::CopyBauteilKatalog(source, *building);
    for (const TModelVirCore* o : source.Plants())
        if (run.ok)
            CopyPlant(run, *static_cast<const TModelVirPlant*>(o), *building);
    for (const TModelVirCore* o : source.Circuits())
        if (run.ok)
            CopyCircuit(run, *static_cast<const TModelVirCircuit*>(o), *building);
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
