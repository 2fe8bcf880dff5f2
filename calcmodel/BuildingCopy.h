#pragma once

namespace calc {

class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirPlant;
class TModelVirRadiator;
class TModelVirRoom;

// The model's copy of a whole building inside its project, as a paste of a building and a
// renovation variant make it: the building with its element catalogue, its plants, and its circuits
// with special fittings, pump curves, rooms, the rooms' elements and radiators. Every copy gets an
// identity and numbers of its own and is written as it is made; renovation presets are not copied.
// Errors of the statements reach the caller. A row the file refuses stops the copy and answers
// nullptr: the objects made so far stay in the model, for the caller to discard (TCreatedObjects)
// as its transaction takes their rows back.
TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source);

// The parts of that copy, each appended to its new parent and written with everything below it:
// a plant, a circuit with its fittings, pump curves and rooms, a room with its radiators and
// element rows (it takes the next room number of the target's building), a radiator.
TModelVirPlant* CopyPlantInto(const TModelVirPlant& source, TModelVirBuilding& target);
TModelVirCircuit* CopyCircuitInto(const TModelVirCircuit& source, TModelVirBuilding& target);
TModelVirRoom* CopyRoomInto(const TModelVirRoom& source, TModelVirCircuit& target);
TModelVirRadiator* CopyRadiatorInto(const TModelVirRadiator& source, TModelVirRoom& target);

} // namespace calc
