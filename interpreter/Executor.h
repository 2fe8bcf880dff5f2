// The executor: runs the command list of a compiled function on a value stack of cell references, with
// an expression machine for the operation commands. Also binds the host's parameters when the host
// calls a function.
#pragma once

#include "Cells.h"
#include "Program.h"

#include <cstdint>

namespace interpreter {

// Request modes the executor distinguishes.
enum TRunMode : int32_t {
    rmRun = 1,
    rmCompile = 2,
    rmDebugStart = 3,
    rmContinue = 4,
    rmStepOver = 5,
    rmStepInto = 6,
    rmDescribe = 10,
};

// Where a run stopped or ended.
struct TRunOutcome {
    int32_t Line = 0;      // line of the stop or of the failing command; 0 when the program ended
    int32_t BlockLine = 0; // the same line less the function's block-marker count
    TCell *Result = nullptr; // the entry function's result variable when the run ended
};

// Starts a run of `function`: the run state takes program and function, the stacks are emptied and
// every variable of every function of the program is cleared.
void StartRun(TProgram &program, TFunction &function);

// Binds the context's host cells to the function's formal parameters and runs it by `mode` (1 to the
// end, 3 stop before the first command, 10 bind only). 0 or a code.
int CallProgramFunction(TProgram &program, TFunction &function, int32_t mode, TRunOutcome &outcome);

// Runs from the current command by `mode` (1, 4, 5, 6). 0 or a code; 2019 without a current command.
int ExecuteCommands(int32_t mode, TRunOutcome &outcome);

// Carries out one operation command on the value stack: 0 or a code.
int EvaluatePostfix(const TCommand &command);

// Value stack access for the operations.
// Pops a value; null after "stack error\n" (or "unresolved formal parameter\n"). A scalar formal
// parameter is replaced by the cell it refers to; `declared`, when given, receives the cell as pushed
// (its character length is the capacity the program declared).
TCell *PopValue(bool allowArray, int32_t line, TCell **declared = nullptr);
// Pushes a fresh scalar temporary of the type and gives it for filling.
TCell *PushTemporary(const char *name, TDataType type, int32_t charLength = 0);
// Pushes a cell reference.
void PushValue(TCell *cell);
// Empties the value stack (a failed request).
void ClearValueStack();

// Numeric views of a scalar cell that owns storage, by the machine's type rules.
double CellAsDouble(TCell &cell);
int32_t CellAsInt(TCell &cell);

// The function state of the trace (level 3): the function's name and a dump of its variables.
void TraceFunctionState();

} // namespace interpreter
