// The run requests of the library interface and the helpers the evaluator shares with them: cells made
// from the host's parameter records, values handed back as value cells, and the release of both.
#pragma once

#include "Cells.h"
#include "KVRInterpreter.h"
#include "Program.h"

#include <cstdint>

namespace interpreter {

// One host cell per parameter record, in order (kind 1, in the context's host-cell list): 0 or the
// setter's code (1013, 1031). Records with an unknown type name are skipped with a trace message.
int MakeParameterCells(int32_t count, _TParamRec *records);

// "INTEGER", "LOGICAL", "REAL", "CHARACTER", "DOUBLE PRECISION" for data types 30 to 34.
const char *SetParamTypeName(int32_t type);

// Fills `count` value cells from the cell's elements (read through a formal parameter's reference).
void ExportCellValues(_TValueCell *cells, int32_t count, TCell &cell);

// Frees one program or all of them; a run state that pointed into a freed program is forgotten.
void FreeProgram(int32_t handle);
void FreeAllPrograms();

// Carries out one run request (the steps between the buffer handling of fnKVRInterpreter).
int RunInterpreterRequest(_TInterpreterRun &run);

} // namespace interpreter
