#pragma once

// The per-circuit tables of the building reports: room heat loads, circuit summaries with their
// radiator tables, and the radiator overview.

#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace calc {
class TModelVirCircuit;
}

namespace printouts {

struct TProjectPrintState;

/// The tables of every circuit of the state's building for the state's kind (1, 2, 3 or 5).
void PrintCircuitTables(TProjectPrintState& state);
/// Table 0: the main table head of the state's kind; tables 1 to 4: the building-element tables.
void PrintTableHead(TProjectPrintState& state, int table);

// The rooms' heat-load table of the heat-load and results reports: the heading above it and the
// title of its head (it lists rooms, not radiators nor elements).
QString RoomLoadsHeading();
QString RoomLoadsTitle();
/// Queues the gathering of the cells of the tables the printout of that kind fits to its cells (the
/// main tables; the funding documentation's four tables), a circuit per step, before what is queued
/// after it draws their heads.
void GatherTableCells(TProjectPrintState& state, int kind);
/// The cells of one circuit's rows of a table: add takes a row's cells; row counts the rows over
/// the building.
using TCircuitCells = std::function<void(const calc::TModelVirCircuit& circuit, int& row,
                                         const std::function<void(const QStringList& cells)>& add)>;
/// Queues steps that gather a table's cells (columns of them), a circuit of the state's building per
/// step, into the state's GatheredCells under key; nothing when that table is fitted already.
void GatherCellsInSteps(TProjectPrintState& state, int key, std::size_t columns, TCircuitCells cellsOf);
/// Every cell of a table, column by column: the ones gathered under key when they are complete
/// (then taken out of the state), else those of every circuit at once.
std::vector<QStringList> TableCells(TProjectPrintState& state, int key, std::size_t columns,
                                    const TCircuitCells& cellsOf);
/// The pump, notes and system-data block of the state's current circuit.
void PrintCircuitSummary(TProjectPrintState& state);
/// The pump box's labels and its first two rows (pump kind and setting), shared by the summary and
/// the funding documentation; the other rows are left empty.
void FillPumpSettingRows(TProjectPrintState& state, const calc::TModelVirCircuit& circuit);

} // namespace printouts
