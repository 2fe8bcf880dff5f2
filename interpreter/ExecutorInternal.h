// What the executor's command walk (Executor.cpp) and its decoded form (DecodedRun.cpp) share: the
// pool of temporaries, the arithmetic core and the run-state steps both take. Internal to the library.
#pragma once

#include "Cells.h"
#include "Executor.h"
#include "Lexer.h"
#include "Program.h"
#include "RunState.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace interpreter {

// Temporaries live in a pool indexed by stack depth: an operation's result takes the slot of its first
// operand, which it has read before. So an operation allocates nothing, and a popped temporary is
// "freed" simply by being overwritten later. A temporary that a call binds to a formal parameter is
// copied into a cell of that formal parameter's own, which lives until the next run starts: a call in a
// loop reuses it instead of keeping one cell per call.
struct TExecutorStore {
    std::vector<std::unique_ptr<TCell>> Pool;
    std::unordered_map<const TCell *, std::unique_ptr<TCell>> BoundTemporaries; // by formal parameter
};

// No function-local static: the hot paths should not test a guard.
extern TExecutorStore TheExecutorStore;

// Pool cells are numeric scalar temporaries from the start; only a text result re-initialises one.
inline TCell *PoolCellAt(size_t depth)
{
    auto &pool = TheExecutorStore.Pool;
    while (pool.size() <= depth) {
        auto cell = std::make_unique<TCell>();
        cell->Init("RetValue", dtDouble, ckTemporary, false, 0, 0, 0);
        pool.push_back(std::move(cell));
    }
    return pool[depth].get();
}

#if defined(__GNUC__)
#define KVR_HOT inline __attribute__((always_inline))
#else
#define KVR_HOT inline
#endif

inline bool IsScalarNumericType(TDataType t) { return t == dtInteger || t == dtLogical || t == dtReal || t == dtDouble; }

inline int BlockLineOf(const TFunction *function, int32_t line)
{
    return function ? line - function->BlockMarkerCount : line;
}

// A copy of a pooled temporary that outlives the operation, bound to `formal` (kind 4, as a bound
// temporary becomes).
TCell *KeepTemporary(TCell &temp, const TCell &formal);

// Ends a run that failed: outcome line and block line of the failing command, the watch listing, and no
// current command any more. Gives `code`.
int FailRun(int code, int32_t line, TRunOutcome &outcome);

// CALL FUNCTION through the value stack, with the messages of every failure: 0 or a code. A function
// has one return slot and one set of variables, so a call chain that comes back to a function still
// running is refused (1037, as the compiler refuses a function calling itself) instead of overwriting
// them.
int EnterFunction(const TCommand &command);

// A run that ended: no line, and the result variable of `function`.
inline void EndedOutcome(TRunOutcome &outcome, const TFunction &function)
{
    outcome.Line = 0;
    outcome.BlockLine = 0;
    outcome.Result = function.ResultVar.get();
}

// RETURN of the entry function: the program ends with its result, and the function state and the watch
// listing are written.
void EndProgram(TRunOutcome &outcome);

// RETURN to the waiting caller: the returning function's result goes on the value stack and the caller
// is current again. Gives the caller.
inline TFunction *ReturnToCaller(TRunState &run)
{
    TFunction *returning = run.Function;
    TFunction *caller = run.CallStack.back();
    run.CallStack.pop_back();
    run.ValueStack.push_back(returning->ResultVar.get());
    run.Function = caller;
    return caller;
}

inline bool IsActive(const TRunState &run, const TFunction *function)
{
    if (run.Function == function)
        return true;
    for (const TFunction *f : run.CallStack)
        if (f == function)
            return true;
    return false;
}

// A value computed by an operation before it lands in a cell.
struct TFastValue {
    TDataType Type;
    int32_t I;
    double D;
};

// tsElement: an element read of an INTEGER, LOGICAL, REAL or DOUBLE PRECISION array (the decoded form
// only; ComputeTyped never sees it).
enum TTypedSub : uint8_t { tsNone, tsIntArith, tsIntCompare, tsDoubleArith, tsDoubleCompare, tsLogic, tsElement };

KVR_HOT double AsDouble(const TFastValue &v) { return v.Type == dtDouble ? v.D : double(v.I); }

// + - * / ** of two doubles; false for a division by zero or 0 ** negative (1030).
KVR_HOT bool DoubleArithmetic(int op, double x, double y, double &r)
{
    switch (op) {
    case tkPlus: r = x + y; return true;
    case tkMinus: r = x - y; return true;
    case tkMult: r = x * y; return true;
    case tkDiv:
        if (y == 0.0)
            return false;
        r = x / y;
        return true;
    default:
        if (x == 0.0 && y < 0.0)
            return false;
        r = std::pow(x, y);
        return true;
    }
}

// The arithmetic, comparisons and logical operations of the machine on loaded operands, by the kind of
// operation the operand types select; false for a division by zero or 0 ** negative (1030). Shared by
// the operations of the command walk and the typed instructions of the decoded form.
KVR_HOT bool ComputeTyped(int op, uint8_t sub, const TFastValue &a, const TFastValue &b, TFastValue &v)
{
    switch (sub) {
    case tsIntArith: {
        const uint32_t x = uint32_t(a.I), y = uint32_t(b.I);
        v = {dtInteger, int32_t(op == tkPlus ? x + y : op == tkMinus ? x - y : x * y), 0.0};
        return true;
    }
    case tsIntCompare: {
        const int32_t x = a.I, y = b.I;
        v = {dtLogical, (op == tkEqual ? x == y : op == tkLessThan ? x <= y : op == tkLess ? x < y
                         : op == tkBigger ? x > y : op == tkBiggerThan ? x >= y : x != y) ? 1 : 0, 0.0};
        return true;
    }
    case tsDoubleArith: {
        double r;
        if (!DoubleArithmetic(op, AsDouble(a), AsDouble(b), r))
            return false;
        v = {dtDouble, 0, r};
        return true;
    }
    case tsDoubleCompare: {
        const double x = AsDouble(a), y = AsDouble(b);
        v = {dtLogical, (op == tkEqual ? x == y : op == tkLessThan ? x <= y : op == tkLess ? x < y
                         : op == tkBigger ? x > y : op == tkBiggerThan ? x >= y : x != y) ? 1 : 0, 0.0};
        return true;
    }
    default: { // tsLogic
        const int32_t x = a.I, y = b.I;
        v = {dtLogical, (op == tkAnd ? (x != 0 && y != 0) : op == tkOr ? (x != 0 || y != 0) : op == tkEquiv ? x == y : x != y) ? 1 : 0, 0.0};
        return true;
    }
    }
}

// Runs the current function to its end through the decoded form (DecodedRun.cpp): false when some
// function of the program cannot be decoded, and the command walk runs it instead.
bool RunDecoded(TRunOutcome &outcome, int &code);

} // namespace interpreter
