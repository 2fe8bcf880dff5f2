#pragma once

// The per-circuit tables of the building reports: room heat loads, circuit summaries with their
// radiator tables, and the radiator overview.

namespace calc {
class TModelVirCircuit;
}

namespace printouts {

struct TProjectPrintState;

/// The tables of every circuit of the state's building for the state's kind (1, 2, 3 or 5).
void PrintCircuitTables(TProjectPrintState& state);
/// Table 0: the main table head of the state's kind; tables 1 to 4: the building-element tables.
void PrintTableHead(TProjectPrintState& state, int table);
/// The pump, notes and system-data block of the state's current circuit.
void PrintCircuitSummary(TProjectPrintState& state);
/// The pump box's labels and its first two rows (pump kind and setting), shared by the summary and
/// the funding documentation; the other rows are left empty.
void FillPumpSettingRows(TProjectPrintState& state, const calc::TModelVirCircuit& circuit);

} // namespace printouts
