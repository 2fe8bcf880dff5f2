// Feeds arbitrary program text to the library as a host would and runs what compiles: every api
// function in mode 1 (traced and untraced, which run by different paths), and a debug session of the first one (start, a breakpoint, steps, continue), each
// with a step limit so that endless loops end. Callbacks answer from a fixed record.
#include "Context.h"
#include "KVRInterpreter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

void Discard(const char *) {}
bool Datei(const char *, const char *, const char *, int *) { return true; }
int IWert(KVR_PAIRS_DECL, int z, int *err)
{
    if (z < 0)
        *err = 3000;
    return z;
}
double RWert(KVR_PAIRS_DECL, int z, int *) { return z * 0.5; }
const char *CWert(KVR_PAIRS_DECL, int z, int *length, int *)
{
    *length = z % 8;
    return "ABCDEFGHIJ";
}
int Index(const char *key, int *) { return int(std::strlen(key)); }
bool Aktuell(const char *, int z, int *) { return z > 0; }
// The record after num1; the last number has none (0), as a number beyond it cannot be held.
int Folge(KVR_PAIRS_DECL, int *) { return num1 < std::numeric_limits<int>::max() ? num1 + 1 : 0; }
int Erster(KVR_PAIRS_DECL, const char *, int *) { return 1; }
int Find(KVR_PAIRS_DECL, int z, const char *, int *) { return z; }
int Writeln(const char *) { return 0; }
const char *GetRecord(KVR_PAIRS_DECL, int *) { return "A;BC;D;"; }
int Locate(const char *, int, const char *, int *) { return 1; }

int Request(const std::string &text, const char *function, int mode, int &handle, int level = 9)
{
    _TInterpreterRun run;
    std::memset(&run, 0, sizeof run);
    run.functionName = function;
    run.programText = text.c_str();
    run.runMode = mode;
    run.traceOn = 1;
    run.messageLevel = level;
    run.programHandle = handle;
    const int code = fnKVRInterpreter(&run);
    handle = run.programHandle;
    fnKVRXFreeParams(&run);
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace interpreter;
    ResetContext();
    fnKVRInterpreterInit(Datei, IWert, RWert, CWert, Index, Aktuell, Folge, Folge, Erster, Erster, Find, Writeln,
                         GetRecord, Locate, Discard, Discard, Discard);
    Ctx().Run.StepLimit = 100000;
    const std::string text(reinterpret_cast<const char *>(data), size);

    int handle = 0;
    if (Request(text, "", 2, handle) == 0 && handle > 0) {
        std::vector<std::string> api;
        if (TProgram *program = Ctx().Store.Find(handle))
            program->ForEachFunction([&](TFunction &f) {
                if (program->FindApiFunction(f.Name) == &f)
                    api.push_back(f.Name);
            });
        // Level 9 makes runs walk the commands one by one, level 0 lets them take the decoded form.
        for (const std::string &name : api) {
            for (int level : {9, 0}) {
                int h = handle;
                Request("", name.c_str(), 1, h, level);
            }
        }
        if (!api.empty()) {
            int h = handle;
            if (Request("", api.front().c_str(), 3, h) == 0) {
                for (int line = 1; line < 8; ++line)
                    fnKVRBreakpoint(h, line, line % 2 == 0);
                fnKVRWatch(h, "", 1, true);
                for (int step = 0; step < 6; ++step)
                    if (Request("", api.front().c_str(), 5 + step % 2, h) != 0)
                        break;
                Request("", api.front().c_str(), 4, h);
            }
        }
        _TEvalTerm term;
        std::memset(&term, 0, sizeof term);
        const std::string expression = text.substr(0, 200);
        term.expression = expression.c_str();
        fnKVREvaluator(&term);
        fnKVRXFreeTermParams(&term);
    }
    ResetContext();
    return 0;
}
