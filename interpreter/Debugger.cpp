/*
 * Marks breakpoints and watches directly on the commands and cells of a compiled program, and
 * lists the variables of the function the run is in. Both exported calls take the request guard,
 * empty the trace and error buffers, do their work and flush the buffers again. They accept just
 * the program of the current or last run; another handle gives -1.
 */
#include "Debugger.h"

#include "Context.h"
#include "KVRInterpreter.h"
#include "Messages.h"

namespace interpreter {

namespace {

// The program of `handle` when it is the program of the current or last run.
TProgram *RunProgram(int handle)
{
    TInterpreterContext &ctx = Ctx();
    TProgram *program = ctx.Store.Find(handle);
    return program && program == ctx.Run.Program ? program : nullptr;
}

int SetBreakpoint(int handle, int line, bool on)
{
    TProgram *program = RunProgram(handle);
    if (!program)
        return -1;
    if (line == 0) {
        program->ForEachFunction([](TFunction &f) {
            for (TCommand *c = f.FirstCommand; c; c = c->Next)
                c->Breakpoint = false;
        });
        return -1;
    }
    for (auto &block : program->Blocks)
        for (auto &f : block->Functions)
            for (TCommand *c = f->FirstCommand; c; c = c->Next)
                if (c->Line == line) {
                    c->Breakpoint = on;
                    return 0;
                }
    return -1;
}

int SetWatch(int handle, const char *name, int line, bool on)
{
    TProgram *program = RunProgram(handle);
    if (!program)
        return -1;
    TFunction *function = nullptr;
    for (auto &block : program->Blocks) {
        for (auto &f : block->Functions)
            if (f->DefLine <= line && f->EndLine >= line) {
                function = f.get();
                break;
            }
        if (function)
            break;
    }
    if (!function)
        return -1;
    int result = 0;
    if (!name || !*name) {
        for (auto &v : function->Variables)
            v->Watch = false;
        for (auto &v : function->HeaderVars)
            v->Watch = false;
    } else if (NamesEqual(name, function->Name)) {
        // The function's own name stands for its result variable; without one nothing changes and
        // the result stays 0.
        if (function->ResultVar)
            function->ResultVar->Watch = on;
    } else {
        TCell *cell = FindCell(function->Variables, name);
        if (!cell)
            cell = FindCell(function->HeaderVars, name);
        if (cell)
            cell->Watch = on;
        else
            result = -1;
    }
    // Written even after an unknown name, and for the run's current function, which may differ
    // from the one `line` selected.
    WriteWatchListing();
    return result;
}

} // namespace

void WriteWatchListing()
{
    TFunction *f = Ctx().Run.Function;
    if (!f)
        return;
    ClearListing();
    for (auto &v : f->HeaderVars)
        ListVariable(*v);
    for (auto &v : f->Variables)
        ListVariable(*v);
    if (f->ResultVar)
        ListVariable(*f->ResultVar);
    FlushListing();
}

} // namespace interpreter

using namespace interpreter;

extern "C" {

KVR_API int fnKVRBreakpoint(int handle, int line, bool on)
{
    // Comes before the clearing, so that a call from inside a callback leaves the outer request's
    // buffers alone.
    const TRequestGuard guard;
    if (guard.Refused)
        return ReentryCode;
    ClearTrace();
    ClearErrors();
    const int result = SetBreakpoint(handle, line, on);
    FlushTrace();
    FlushErrors();
    return result;
}

KVR_API int fnKVRWatch(int handle, const char *name, int line, bool on)
{
    const TRequestGuard guard;
    if (guard.Refused)
        return ReentryCode;
    ClearTrace();
    ClearErrors();
    const int result = SetWatch(handle, name, line, on);
    FlushTrace();
    FlushErrors();
    return result;
}

} // extern "C"
