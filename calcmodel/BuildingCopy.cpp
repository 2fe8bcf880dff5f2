#include "BuildingCopy.h"

#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

namespace calc {

TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source)
{
    TModelVirBuilding* building = TModelVirBuilding::CreateCopy(source);
    building->Insert();
    TModelVirBuilding::CopyBauteilKatalog(source, *building);
    for (const TModelVirCore* o : source.Plants())
        CopyPlantInto(*static_cast<const TModelVirPlant*>(o), *building);
    for (const TModelVirCore* o : source.Circuits())
        CopyCircuitInto(*static_cast<const TModelVirCircuit*>(o), *building);
    return building;
}

TModelVirPlant* CopyPlantInto(const TModelVirPlant& source, TModelVirBuilding& target)
{
    TModelVirPlant* plant = TModelVirPlant::CreateCopy(source);
    plant->Building = &target;
    target.Plants().Add(plant);
    plant->Insert();
    return plant;
}

TModelVirCircuit* CopyCircuitInto(const TModelVirCircuit& source, TModelVirBuilding& target)
{
    TModelVirCircuit* circuit = TModelVirCircuit::CreateCopy(source);
    circuit->Building = &target;
    target.Circuits().Add(circuit);
    circuit->Insert();
    TModelVirCircuit::CopySpecialFittings(source, *circuit);
    TModelVirCircuit::CopyPumpCurves(source, *circuit);
    // The counts are taken first, so that a paste onto the source's own parent copies only what was there.
    const int rooms = source.Rooms().Count();
    for (int i = 0; i < rooms; ++i)
        CopyRoomInto(*source.Rooms().Item<TModelVirRoom>(i), *circuit);
    return circuit;
}

TModelVirRoom* CopyRoomInto(const TModelVirRoom& source, TModelVirCircuit& target)
{
    TModelVirRoom* room = TModelVirRoom::CreateCopy(source);
    room->Circuit = &target;
    target.Rooms().Add(room);
    if (target.Building)
        room->NextRoomNumber(*target.Building);
    room->Insert();
    room->CopyBauteile(source);
    const int radiators = source.Radiators().Count();
    for (int i = 0; i < radiators; ++i)
        CopyRadiatorInto(*source.Radiators().Item<TModelVirRadiator>(i), *room);
    return room;
}

TModelVirRadiator* CopyRadiatorInto(const TModelVirRadiator& source, TModelVirRoom& target)
{
    TModelVirRadiator* radiator = TModelVirRadiator::CreateCopy(source);
    radiator->Room = &target;
    target.Radiators().Add(radiator);
    radiator->Insert();
    return radiator;
}

} // namespace calc
