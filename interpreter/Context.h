// The library's one process-wide state, kept in one object so that tests can start from a clean one.
#pragma once

#include "Callbacks.h"
#include "Cells.h"
#include "Lexer.h"
#include "Messages.h"
#include "Program.h"
#include "RunState.h"

namespace interpreter {

struct TInterpreterContext {
    TCallbacks Callbacks;        // none until fnKVRInterpreterInit succeeds
    TMessages Messages;
    TLexer Lexer;
    TProgramStore Store;
    TCellList HostCells;         // the kind-1 cells made from host parameters
    int32_t HiddenNameCounter = 0; // running number of hidden cell names, per compilation
    TRunState Run;
};

TInterpreterContext &Ctx();

// Replaces the context by a fresh one (programs, run state, callbacks, buffers all gone).
void ResetContext();

} // namespace interpreter
