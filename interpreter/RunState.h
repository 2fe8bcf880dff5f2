// The run state of the one current (or last) run; held by the library context.
#pragma once

#include "Program.h"

#include <cstdint>
#include <vector>

namespace interpreter {

struct TRunState {
    TProgram *Program = nullptr;
    TFunction *Function = nullptr;       // current function
    TCommand *Command = nullptr;         // current command; null when nothing can be continued
    TFunction *EntryFunction = nullptr;
    std::vector<TCell *> ValueStack;
    std::vector<TFunction *> CallStack;  // the callers waiting for a return, newest last
    bool ProgramEnded = false;
    int32_t RequestMode = 0;

    // Guard for tools that run arbitrary programs (the fuzzer): a run that executes more commands than
    // this ends with StepLimitCode. 0: no limit, as for every host request.
    int64_t StepLimit = 0;
};

// Returned only when a StepLimit is set and reached; no host request ever sees it.
constexpr int StepLimitCode = 9999;

} // namespace interpreter
