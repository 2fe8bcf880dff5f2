#pragma once

namespace calc {

class TModelVirBuilding;
class TModelVirCircuit;

// Fills the building with the ready-made heating system of a standard flat: one plant, one circuit,
// seven rooms with preset areas and room types and eight panel radiators, each written as it is
// made. nullptr when building is nullptr or the plant's or circuit's row was not written; the
// filling stops at the first row that was not written. Errors of the statements reach the caller.
TModelVirCircuit* CreateStandardDwelling(TModelVirBuilding* building);

} // namespace calc
