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
    bool RequestUnderWay = false; // a host request (run, evaluation, breakpoint, watch) is in progress
};

TInterpreterContext &Ctx();

// Replaces the context by a fresh one (programs, run state, callbacks, buffers all gone).
void ResetContext();

// What a request gives when the host calls the library from inside one of its callbacks while another
// request is in progress: the one run state and the message buffers belong to that request.
constexpr int ReentryCode = 2022;

// Held for the whole of a host request. A request that finds another one in progress is refused (it
// must return ReentryCode at once and touch nothing).
class TRequestGuard {
public:
    TRequestGuard() : Refused(Ctx().RequestUnderWay) { Ctx().RequestUnderWay = true; }
    ~TRequestGuard()
    {
        if (!Refused)
            Ctx().RequestUnderWay = false;
    }
    TRequestGuard(const TRequestGuard &) = delete;
    TRequestGuard &operator=(const TRequestGuard &) = delete;

    const bool Refused;
};

} // namespace interpreter
