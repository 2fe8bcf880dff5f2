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

    for (const TModelVirCore* o : source.Plants()) {
        TModelVirPlant* plant = TModelVirPlant::CreateCopy(*static_cast<const TModelVirPlant*>(o));
        plant->Building = building;
        building->Plants().Add(plant);
        plant->Insert();
    }
    for (const TModelVirCore* o : source.Circuits()) {
        const auto& sourceCircuit = *static_cast<const TModelVirCircuit*>(o);
        TModelVirCircuit* circuit = TModelVirCircuit::CreateCopy(sourceCircuit);
        circuit->Building = building;
        building->Circuits().Add(circuit);
        circuit->Insert();
        TModelVirCircuit::CopySpecialFittings(sourceCircuit, *circuit);
        TModelVirCircuit::CopyPumpCurves(sourceCircuit, *circuit);
        for (const TModelVirCore* r : sourceCircuit.Rooms()) {
            const auto& sourceRoom = *static_cast<const TModelVirRoom*>(r);
            TModelVirRoom* room = TModelVirRoom::CreateCopy(sourceRoom);
            room->Circuit = circuit;
            circuit->Rooms().Add(room);
            room->NextRoomNumber(*building);
            room->Insert();
            room->CopyBauteile(sourceRoom);
            for (const TModelVirCore* h : sourceRoom.Radiators()) {
                TModelVirRadiator* radiator = TModelVirRadiator::CreateCopy(*static_cast<const TModelVirRadiator*>(h));
                radiator->Room = room;
                room->Radiators().Add(radiator);
                radiator->Insert();
            }
        }
    }
    return building;
}

} // namespace calc
