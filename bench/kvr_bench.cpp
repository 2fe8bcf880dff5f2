// The interpreter's speed against Lua 5.4 on four programs: integer counting (10^7 turns), a floating-point
// Horner scheme over 10^6 points, 10^6 calls of a program function, and a Fibonacci number computed with
// an explicit stack in an array. The interpreter runs each program through its C interface (compiled
// once, then run by handle); Lua runs the same statements (loops.lua) in a child process that times
// itself, so its start-up is not counted. Both sides are timed in CPU time (Lua's os.clock), which a busy
// machine disturbs less than wall time. After Google Benchmark's own runs, rounds of one run per side
// give the median per program and side and their ratio, printed with the results of both sides.
#include "KVRInterpreter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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
    // Fibonacci number N by the tree of its definition, walked with an explicit stack in an array (the
    // language has no recursion); a constant element holds the step by which the stack grows.
    {"fib", "FIB", 27,
     "/%\n"
     "INTEGER N\n"
     "INTEGER FUNCTION FIB(N)\n"
     "%/\n"
     "INTEGER FUNCTION FIB(N)\n"
     "INTEGER N, STK(64), A(2), SP, K, R, I\n"
     "LOGICAL GOON, SMALL\n"
     "A(1) = 0\n"
     "A(2) = 1\n"
     "R = 0\n"
     "SP = 1\n"
     "STK(SP) = N\n"
     "GOON = .TRUE.\n"
     "DO WHILE (GOON)\n"
     "  I = STK(SP)\n"
     "  SP = SP - 1\n"
     "  SMALL = I < 2\n"
     "  IF (SMALL) THEN\n"
     "    R = R + I\n"
     "  ELSE\n"
     "    K = A(2)\n"
     "    SP = SP + K\n"
     "    STK(SP) = I - 1\n"
     "    SP = SP + K\n"
     "    STK(SP) = I - 2\n"
     "  ENDIF\n"
     "  GOON = SP > 0\n"
     "ENDDO\n"
     "FIB = R\n"
     "END FUNCTION FIB\n"},
};

// The programs may take at most this multiple of Lua's time.
constexpr double RatioLimit = 1.5;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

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

// One run of the program by Lua in a child process: false when lua5.4 did not run.
bool LuaOnce(const TLoop &loop, double &seconds, double &result)
{
    const std::string command =
        std::string(KVR_BENCH_LUA) + " " + KVR_BENCH_SCRIPT + " " + loop.Name + " " + std::to_string(loop.N) + " 1";
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return false;
    const bool ok = std::fscanf(p, "%lf %lf", &seconds, &result) == 2;
    return pclose(p) == 0 && ok;
}

void Interpreter(benchmark::State &state, const TLoop *loop)
{
    const int handle = Compile(*loop);
    double result = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        result = RunOnce(*loop, handle);
        state.SetIterationTime(CpuSeconds() - t0);
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
}

void Lua(benchmark::State &state, const TLoop *loop)
{
    double result = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!LuaOnce(*loop, seconds, result)) {
            state.SkipWithError("lua5.4 did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["result"] = result;
}

// The comparison: rounds in which each side runs the program once, one right after the other, so that
// both meet the same load of the machine; the median of the rounds per side, and their ratio.
void Compare(int rounds)
{
    std::printf("\nmedian CPU time per run of %d rounds side by side\n%-8s %14s %14s %8s  %s\n", rounds, "program",
                "interpreter ms", "lua ms", "ratio", "results (interpreter, lua)");
    for (const TLoop &loop : Loops) {
        const int handle = Compile(loop);
        std::vector<double> a, b;
        double ra = 0, rb = 0;
        for (int r = 0; r < rounds; ++r) {
            const double t0 = CpuSeconds();
            ra = RunOnce(loop, handle);
            a.push_back(CpuSeconds() - t0);
            double seconds = 0;
            if (!LuaOnce(loop, seconds, rb)) {
                std::fprintf(stderr, "lua5.4 did not run\n");
                return;
            }
            b.push_back(seconds);
        }
        const double ta = Median(a), tb = Median(b);
        std::printf("%-8s %14.2f %14.2f %8.2f  %.17g, %.17g%s%s\n", loop.Name, ta * 1e3, tb * 1e3, ta / tb, ra, rb,
                    ta / tb <= RatioLimit ? "" : "  (above the limit)", ra == rb ? "" : "  (results differ)");
    }
}

} // namespace

// --rounds=<n>: rounds of the side-by-side comparison (default 15; 0 leaves it out). The other arguments
// are Google Benchmark's.
int main(int argc, char **argv)
{
    int rounds = 15;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::atoi(argv[i] + 9);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    fnKVRInterpreterInit(Datei, IWert, RWert, CWert, Index, Aktuell, Folge, Folge, Erster, Erster, Find, Writeln,
                         GetRecord, Locate, Sink, Sink, Sink);
    for (const TLoop &loop : Loops) {
        // Each pair side by side, so that both sides meet the same load of the machine.
        benchmark::RegisterBenchmark((std::string("interpreter/") + loop.Name).c_str(), Interpreter, &loop)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("lua/") + loop.Name).c_str(), Lua, &loop)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (rounds > 0)
        Compare(rounds);
    return 0;
}
