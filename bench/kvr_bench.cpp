// The interpreter's speed against Lua 5.4 on three loops: integer counting (10^7 turns), a floating-point
// Horner scheme over 10^6 points, and 10^6 calls of a program function. The interpreter runs each loop
// through its C interface (compiled once, then run by handle); Lua runs the same loops in a child
// process that times itself, so its start-up is not counted. At the end the ratio per loop is printed.
#include "KVRInterpreter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace {

struct TLoop {
    const char *Name;
    const char *Function;
    int N;
    const char *Program;
};

// The language has no counting loop and no conditions other than LOGICAL variables, so each loop is a
// DO WHILE over a condition variable; loops.lua is written the same way.
const TLoop Loops[] = {
    {"count", "COUNTUP", 10000000,
     "/%\n"
     "INTEGER N\n"
     "INTEGER FUNCTION COUNTUP(N)\n"
     "%/\n"
     "INTEGER FUNCTION COUNTUP(N)\n"
     "INTEGER N, I\n"
     "LOGICAL GOON\n"
     "I = 0\n"
     "GOON = .TRUE.\n"
     "DO WHILE (GOON)\n"
     "  I = I + 1\n"
     "  GOON = I < N\n"
     "ENDDO\n"
     "COUNTUP = I\n"
     "END FUNCTION COUNTUP\n"},
    {"horner", "HORNER", 1000000,
     "/%\n"
     "INTEGER N\n"
     "DOUBLE PRECISION FUNCTION HORNER(N)\n"
     "%/\n"
     "DOUBLE PRECISION FUNCTION HORNER(N)\n"
     "INTEGER N, K\n"
     "DOUBLE PRECISION X, S\n"
     "LOGICAL GOON\n"
     "S = 0.0D0\n"
     "K = 0\n"
     "GOON = .TRUE.\n"
     "DO WHILE (GOON)\n"
     "  X = K * 1.0D-6\n"
     "  S = S + ((((3.0D0 * X + 2.0D0) * X - 1.5D0) * X + 0.5D0) * X + 1.0D0)\n"
     "  K = K + 1\n"
     "  GOON = K < N\n"
     "ENDDO\n"
     "HORNER = S\n"
     "END FUNCTION HORNER\n"},
    {"calls", "CALLS", 1000000,
     "/%\n"
     "INTEGER N\n"
     "DOUBLE PRECISION FUNCTION CALLS(N)\n"
     "%/\n"
     "INTEGER FUNCTION ADDONE(K)\n"
     "INTEGER K\n"
     "ADDONE = K + 1\n"
     "END FUNCTION ADDONE\n"
     "DOUBLE PRECISION FUNCTION CALLS(N)\n"
     "INTEGER N, I\n"
     "DOUBLE PRECISION S\n"
     "LOGICAL GOON\n"
     "S = 0.0D0\n"
     "I = 0\n"
     "GOON = .TRUE.\n"
     "DO WHILE (GOON)\n"
     "  S = S + ADDONE(I)\n"
     "  I = I + 1\n"
     "  GOON = I < N\n"
     "ENDDO\n"
     "CALLS = S\n"
     "END FUNCTION CALLS\n"},
};

std::map<std::string, double> BestInterpreter, BestLua; // seconds per loop run

void Sink(const char *) {}
bool Datei(const char *, const char *, const char *, int *) { return false; }
int IWert(KVR_PAIRS_DECL, int, int *) { return 0; }
double RWert(KVR_PAIRS_DECL, int, int *) { return 0.0; }
const char *CWert(KVR_PAIRS_DECL, int, int *, int *) { return ""; }
int Index(const char *, int *) { return 0; }
bool Aktuell(const char *, int, int *) { return false; }
int Folge(KVR_PAIRS_DECL, int *) { return 0; }
int Erster(KVR_PAIRS_DECL, const char *, int *) { return 0; }
int Find(KVR_PAIRS_DECL, int, const char *, int *) { return 0; }
int Writeln(const char *) { return 0; }
const char *GetRecord(KVR_PAIRS_DECL, int *) { return ""; }
int Locate(const char *, int, const char *, int *) { return 0; }

int Compile(const TLoop &loop)
{
    _TInterpreterRun run;
    std::memset(&run, 0, sizeof run);
    run.functionName = loop.Function;
    run.programText = loop.Program;
    run.runMode = KVR_MODE_COMPILE;
    run.messageLevel = 0;
    if (fnKVRInterpreter(&run) != 0) {
        std::fprintf(stderr, "%s does not compile\n", loop.Name);
        std::exit(1);
    }
    return run.programHandle;
}

double RunOnce(const TLoop &loop, int handle)
{
    _TValueCell n;
    std::memset(&n, 0, sizeof n);
    n.vt = KVR_VT_I4;
    n.value.lVal = loop.N;
    _TParamRec param{const_cast<char *>("N"), const_cast<char *>("INTEGER"), &n, 1};
    _TInterpreterRun run;
    std::memset(&run, 0, sizeof run);
    run.functionName = loop.Function;
    run.inParams = &param;
    run.paramCount = 1;
    run.runMode = KVR_MODE_RUN;
    run.messageLevel = 0;
    run.programHandle = handle;
    if (fnKVRInterpreter(&run) != 0 || !run.resultParam.cells) {
        std::fprintf(stderr, "%s failed at line %d\n", loop.Name, run.errorLine);
        std::exit(1);
    }
    const _TValueCell &r = run.resultParam.cells[0];
    const double value = r.vt == KVR_VT_I4 ? double(r.value.lVal) : r.value.dblVal;
    fnKVRXFreeParams(&run);
    return value;
}

void Interpreter(benchmark::State &state, const TLoop *loop)
{
    const int handle = Compile(*loop);
    double best = std::numeric_limits<double>::max();
    double result = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        result = RunOnce(*loop, handle);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    BestInterpreter[loop->Name] = std::min(BestInterpreter.count(loop->Name) ? BestInterpreter[loop->Name] : best, best);
}

void Lua(benchmark::State &state, const TLoop *loop)
{
    const std::string command = std::string(KVR_BENCH_LUA) + " " + KVR_BENCH_SCRIPT + " " + loop->Name + " " +
                                std::to_string(loop->N) + " 1";
    double best = std::numeric_limits<double>::max();
    double result = 0;
    for (auto _ : state) {
        FILE *p = popen(command.c_str(), "r");
        double seconds = 0;
        if (!p || std::fscanf(p, "%lf %lf", &seconds, &result) != 2) {
            state.SkipWithError("lua5.4 did not run");
            if (p)
                pclose(p);
            return;
        }
        pclose(p);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    state.counters["result"] = result;
    BestLua[loop->Name] = std::min(BestLua.count(loop->Name) ? BestLua[loop->Name] : best, best);
}

} // namespace

int main(int argc, char **argv)
{
    fnKVRInterpreterInit(Datei, IWert, RWert, CWert, Index, Aktuell, Folge, Folge, Erster, Erster, Find, Writeln,
                         GetRecord, Locate, Sink, Sink, Sink);
    for (const TLoop &loop : Loops) {
        benchmark::RegisterBenchmark((std::string("interpreter/") + loop.Name).c_str(), Interpreter, &loop)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("lua/") + loop.Name).c_str(), Lua, &loop)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-8s %14s %14s %8s\n", "loop", "interpreter ms", "lua ms", "ratio");
    for (const TLoop &loop : Loops) {
        if (!BestInterpreter.count(loop.Name) || !BestLua.count(loop.Name))
            continue;
        const double a = BestInterpreter[loop.Name], b = BestLua[loop.Name];
        std::printf("%-8s %14.2f %14.2f %8.2f%s\n", loop.Name, a * 1e3, b * 1e3, a / b, a / b <= 2.0 ? "" : "  (above 2x)");
    }
    return 0;
}
