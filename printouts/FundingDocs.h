#pragma once

// The funding-bank documentation of a building: its letter and description pages and the tables
// of its building elements and circuits.

#include "PrintCanvas.h"

namespace printouts {

struct TProjectPrintState;

/// The cover letter, the explanation page and the procedure page.
void PrintFundingLetterPages(TProjectPrintState& state);
/// The data collected (owner, building, rooms and building elements) and the results of every
/// circuit (pump, pressures, radiators and valves).
void PrintElementTables(TProjectPrintState& state);
/// Queues the gathering of the four tables' cells, a circuit per step, before their columns are fitted.
void GatherFundingTableCells(TProjectPrintState& state);
/// The title row of building-element table 1 to 4, inside the grey bar of the table head.
void PrintElementTableTitle(TProjectPrintState& state, int table);
/// The columns and head cells of building-element table 1 to 4, in the band below the title.
void PrintElementTableCells(TProjectPrintState& state, int table);

/// Where the own company's logo goes on the letter: its pixels as tenths of a millimetre, at most
/// 1500 wide and 200 high, at the left (alignment 1), at the right (3) or centred.
print::TBox CompanyLogoBox(int pixelWidth, int pixelHeight, int alignment);

/// Page break of the documentation's tables: when n lines do not fit, a new page with its frame
/// and, with WithHead, the head of the table; true when a page was begun.
bool NeedLinesWithElementHead(TProjectPrintState& state, int n, bool withHead, int table);

} // namespace printouts
