// The run state of the one current (or last) run; held by the library context.
#pragma once

#include "Program.h"

#include <cstdint>
#include <vector>

namespace interpreter {

struct TRunState {
    TProgram *Program = nullptr;
    TFunction *Function = nullptr;       // current function
    TCommand *Command = nullptr;         // current command
    TFunction *EntryFunction = nullptr;
    std::vector<TCell *> ValueStack;
    std::vector<TFunction *> CallStack;  // newest last
    bool ProgramEnded = false;
    int32_t RequestMode = 0;
};

} // namespace interpreter
