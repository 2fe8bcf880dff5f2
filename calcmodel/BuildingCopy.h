#pragma once

namespace calc {

class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirPlant;
class TModelVirRadiator;
class TModelVirRoom;

// What a building copy is for: a paste makes a whole copy, which holds everything its source holds
// (its renovation presets, heat pump, link to its original, each circuit's stored outcome, so that
// the paste's mark for a new calculation shows on circuits that were calculated); the renovation
// assistant makes a new variant, whose presets, heat pump and calculation are the assistant's own.
enum class TBuildingCopy { Whole, NewVariant };

// The model's copy of a building inside its project: the building with its address and element
// catalogue, its plants, and its circuits with special fittings, pump curves, rooms, the rooms'
// elements and radiators; a whole copy also what TBuildingCopy lists. Every copy gets an identity and
// numbers of its own and is written as it is made; the outcome a circuit stored names the copies of
// the objects it named. Errors of the statements reach the caller. A row the file refuses stops the
// copy and answers nullptr: the objects made so far stay in the model, for the caller to discard
// (TCreatedObjects) as its transaction takes their rows back.
TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source, TBuildingCopy kind = TBuildingCopy::Whole);

// The parts of that copy, each appended to its new parent and written with everything below it:
// a plant, a circuit with its fittings, pump curves, rooms and stored outcome, a room with its
// radiators and element rows (it takes the next room number of the target's building), a radiator.
TModelVirPlant* CopyPlantInto(const TModelVirPlant& source, TModelVirBuilding& target);
TModelVirCircuit* CopyCircuitInto(const TModelVirCircuit& source, TModelVirBuilding& target);
TModelVirRoom* CopyRoomInto(const TModelVirRoom& source, TModelVirCircuit& target);
TModelVirRadiator* CopyRadiatorInto(const TModelVirRadiator& source, TModelVirRoom& target);

} // namespace calc
