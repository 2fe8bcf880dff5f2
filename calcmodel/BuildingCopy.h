#pragma once

namespace calc {

class TModelVirBuilding;

// The model's copy of a whole building inside its project, as a paste of a building and a
// renovation variant make it: the building with its element catalogue, its plants, and its circuits
// with special fittings, pump curves, rooms, the rooms' elements and radiators. Every copy gets an
// identity and numbers of its own and is written as it is made; renovation presets are not copied.
// Errors of the statements reach the caller.
TModelVirBuilding* CopyBuilding(const TModelVirBuilding& source);

} // namespace calc
