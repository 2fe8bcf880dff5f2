#pragma once

// The funding-bank documentation of a building: its letter and description pages and the tables
// of its building elements.

namespace printouts {

struct TProjectPrintState;

/// The cover letter, the explanation page and the procedure page.
void PrintFundingLetterPages(TProjectPrintState& state);
/// The building-element tables.
void PrintElementTables(TProjectPrintState& state);
/// The title row of building-element table 1 to 4, inside the grey bar of the table head.
void PrintElementTableTitle(TProjectPrintState& state, int table);
/// The columns and head cells of building-element table 1 to 4, in the band below the title.
void PrintElementTableCells(TProjectPrintState& state, int table);

} // namespace printouts
