#include "Executor.h"

#include "Context.h"
#include "Debugger.h"
#include "HostFunctions.h"
#include "Lexer.h"
#include "Messages.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace interpreter {

namespace {

// Temporaries live in a pool indexed by stack depth: an operation's result takes the slot of its first
// operand, which it has read before. So an operation allocates nothing, and a popped temporary is
// "freed" simply by being overwritten later. A temporary that a call binds to a formal parameter is
// copied into a cell of that formal parameter's own, which lives until the next run starts: a call in a
// loop reuses it instead of keeping one cell per call.
struct TExecutorStore {
    std::vector<std::unique_ptr<TCell>> Pool;
    std::unordered_map<const TCell *, std::unique_ptr<TCell>> BoundTemporaries; // by formal parameter
};

TExecutorStore TheStore; // no function-local static: the hot path should not test a guard

inline TExecutorStore &Store() { return TheStore; }

// Pool cells are numeric scalar temporaries from the start; only a text result re-initialises one.
inline TCell *PoolCellAt(size_t depth)
{
    auto &pool = TheStore.Pool;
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

int StackError(int32_t line)
{
    TraceMessage(2, "ERROR", line, "stack error\n");
    return 2008;
}

int BlockLineOf(const TFunction *function, int32_t line)
{
    return function ? line - function->BlockMarkerCount : line;
}

// A copy of a pooled temporary that outlives the operation, bound to `formal`. Kind 4, as a bound
// temporary becomes.
TCell *KeepTemporary(TCell &temp, const TCell &formal)
{
    std::unique_ptr<TCell> &copy = Store().BoundTemporaries[&formal];
    if (!copy)
        copy = std::make_unique<TCell>();
    copy->Init(temp.Name, temp.DataType, ckCompiler, false, 0, 0, temp.CharLength);
    if (temp.DataType == dtCharacter)
        std::strcpy(copy->Text(), temp.Text());
    else if (temp.DataType == dtDouble)
        copy->Doubles()[0] = temp.Doubles()[0];
    else
        copy->Ints()[0] = temp.Ints()[0]; // INTEGER, LOGICAL, and REAL by its bits
    return copy.get();
}

// A value computed by an operation before it lands in a cell.
struct TFastValue {
    TDataType Type;
    int32_t I;
    double D;
};

enum TTypedSub : uint8_t { tsNone, tsIntArith, tsIntCompare, tsDoubleArith, tsDoubleCompare, tsLogic };

KVR_HOT double AsDouble(const TFastValue &v) { return v.Type == dtDouble ? v.D : double(v.I); }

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
        const double x = AsDouble(a), y = AsDouble(b);
        double r;
        switch (op) {
        case tkPlus: r = x + y; break;
        case tkMinus: r = x - y; break;
        case tkMult: r = x * y; break;
        case tkDiv:
            if (y == 0.0)
                return false;
            r = x / y;
            break;
        default:
            if (x == 0.0 && y < 0.0)
                return false;
            r = std::pow(x, y);
            break;
        }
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

// An operand of arithmetic and comparisons as the type rules read it: INTEGER as an integer, any other
// type as a double (CellAsDouble: types other than the numbers count as 0).
TFastValue NumericOperand(TCell &c)
{
    if (c.DataType == dtInteger)
        return {dtInteger, c.Ints()[0], 0.0};
    return {dtDouble, 0, CellAsDouble(c)};
}

void PushResult(const char *name, const TFastValue &v)
{
    TCell *t = PushTemporary(name, v.Type);
    if (v.Type == dtDouble)
        t->Doubles()[0] = v.D;
    else
        t->Ints()[0] = v.I;
}

int PopInteger(int32_t line, int32_t &value, int wrongTypeCode)
{
    TCell *c = PopValue(false, line);
    if (!c)
        return 2008;
    if (c->DataType != dtInteger)
        return wrongTypeCode;
    value = c->Ints()[0];
    return 0;
}

int Arithmetic(int op, int32_t line)
{
    TCell *right = PopValue(false, line);
    TCell *left = right ? PopValue(false, line) : nullptr;
    if (!left)
        return 2008;
    const TDataType lt = left->DataType, rt = right->DataType;
    const bool additive = op <= tkMult;
    if (additive && (lt == dtCharacter || rt == dtCharacter))
        return 1013;
    // Only + - * of two INTEGER stay integer (32-bit, wrapping).
    const bool ints = additive && lt == dtInteger && rt == dtInteger;
    TFastValue v;
    if (!ComputeTyped(op, ints ? tsIntArith : tsDoubleArith, NumericOperand(*left), NumericOperand(*right), v))
        return 1030;
    PushResult(ints ? "RetValue OP plus, minus, mult integer" : additive ? "RetValue plus minus mult" : "RetValue div power", v);
    return 0;
}

int Compare(int op, int32_t line)
{
    TCell *right = PopValue(false, line);
    TCell *left = right ? PopValue(false, line) : nullptr;
    if (!left)
        return 2008;
    const TDataType lt = left->DataType, rt = right->DataType;
    TFastValue v;
    if (lt == dtCharacter && rt == dtCharacter) {
        // texts are equal or not byte by byte; any other comparison of texts is false
        const bool same = std::strcmp(left->Text(), right->Text()) == 0;
        v = {dtLogical, (op == tkEqual ? same : op == tkNotEqual ? !same : false) ? 1 : 0, 0.0};
    } else {
        const bool ints = lt == dtInteger && rt == dtInteger;
        ComputeTyped(op, ints ? tsIntCompare : tsDoubleCompare, NumericOperand(*left), NumericOperand(*right), v);
    }
    PushResult("RetValue compare", v);
    return 0;
}

int Logical(int op, int32_t line)
{
    TCell *right = PopValue(false, line);
    if (!right)
        return 2008;
    if (op == tkNot) {
        PushResult("RetValue not", {dtLogical, CellAsInt(*right) == 0 ? 1 : 0, 0.0});
        return 0;
    }
    TCell *left = PopValue(false, line);
    if (!left)
        return 2008;
    TFastValue v;
    ComputeTyped(op, tsLogic, {dtInteger, CellAsInt(*left), 0.0}, {dtInteger, CellAsInt(*right), 0.0}, v);
    PushResult("RetValue logical operation", v);
    return 0;
}

int Intrinsic(int op, int32_t line)
{
    TCell *v = PopValue(false, line);
    if (!v)
        return 2008;
    const double x = CellAsDouble(*v);
    double r;
    switch (op) {
    case tkSin: r = std::sin(x); break;
    case tkCos: r = std::cos(x); break;
    case tkTan: r = std::tan(x); break;
    case tkSqrt:
        if (x < 0.0)
            return 1043;
        r = std::sqrt(x);
        break;
    case tkLog:
        if (!(x > 0.0))
            return 1043;
        r = std::log(x);
        break;
    default:
        if (!(x > 0.0))
            return 1043;
        r = std::log10(x);
        break;
    }
    PushTemporary("RetValue trigometric", dtDouble)->Doubles()[0] = r;
    return 0;
}

int MinMax(int op, int32_t line)
{
    int32_t count = 0;
    if (int rc = PopInteger(line, count, 2010)) {
        if (rc == 2010)
            TraceMessage(2, "ERROR", line, "wrong datatype on stack\n");
        return rc;
    }
    if (count < 1)
        return StackError(line);
    double best = 0.0;
    for (int32_t k = 0; k < count; ++k) {
        TCell *v = PopValue(false, line);
        if (!v)
            return 2008;
        const double x = CellAsDouble(*v);
        if (k == 0 || (op == tkMin ? x < best : x > best))
            best = x;
    }
    PushTemporary(op == tkMin ? "RetValue min" : "RetValue max", dtDouble)->Doubles()[0] = best;
    return 0;
}

int ElementRead(int32_t line)
{
    TCell *indexCell = PopValue(false, line);
    if (!indexCell)
        return 2008;
    if (indexCell->DataType != dtInteger)
        return 1013;
    int32_t index = indexCell->Ints()[0];
    TCell *array = PopValue(true, line);
    if (!array)
        return 2008;
    if (!array->IsArray) {
        TraceMessage(2, "ERROR", line, "variable is not array\n");
        return 2008;
    }
    if (int rc = ResolveIndex(array, index, line))
        return rc;
    if (!array->HasStorage()) {
        TraceMessage(2, "ERROR", line, "unresolved formal parameter\n");
        return 1024;
    }
    const int32_t offset = index - array->Lower;
    switch (array->DataType) {
    case dtCharacter: {
        TCell *t = PushTemporary("RetValue index", dtCharacter, array->CharLength);
        std::strcpy(t->Text(), array->Text(offset));
        break;
    }
    case dtDouble: PushTemporary("RetValue index", dtDouble)->Doubles()[0] = array->Doubles()[offset]; break;
    case dtReal: PushTemporary("RetValue index", dtReal)->Reals()[0] = array->Reals()[offset]; break;
    default: PushTemporary("RetValue index", array->DataType)->Ints()[0] = array->Ints()[offset]; break;
    }
    return 0;
}

int ArrayConstructor(int32_t line)
{
    int32_t count = 0;
    if (int rc = PopInteger(line, count, 2010)) {
        if (rc == 2010)
            TraceMessage(2, "ERROR", line, "wrong datatype on stack\n");
        return rc;
    }
    if (count < 0)
        return StackError(line);
    std::vector<TCell *> values(size_t(count), nullptr); // the first value first
    for (int32_t k = count - 1; k >= 0; --k) {
        values[size_t(k)] = PopValue(false, line);
        if (!values[size_t(k)])
            return 2008;
    }
    int32_t upper = 0, lower = 0;
    if (int rc = PopInteger(line, upper, 1013))
        return rc;
    if (int rc = PopInteger(line, lower, 1013))
        return rc;
    TCell *array = PopValue(true, line);
    if (!array) {
        TraceMessage(2, "ERROR", line, "no array definded\n");
        return 2008;
    }
    if (!array->IsArray) {
        TraceMessage(2, "ERROR", line, "variable is not array\n");
        return 2008;
    }
    if (lower > upper || lower < array->Lower || upper > array->Upper) {
        TraceMessage(2, "ERROR", line, "array bound error\n");
        return 2008;
    }
    if (int64_t(count) != int64_t(upper) - int64_t(lower) + 1) {
        TraceMessage(2, "ERROR", line, "parameter count error\n");
        return 2008;
    }
    for (int32_t k = 0; k < count; ++k)
        if (int rc = AssignValue(*array, lower + k, *values[size_t(k)]))
            return rc;
    return 0;
}

int Assignment(int32_t line)
{
    TCell *value = PopValue(false, line);
    if (!value)
        return 2008;
    TCell *indexCell = PopValue(false, line);
    if (!indexCell)
        return 2008;
    if (indexCell->DataType != dtInteger)
        return 1013;
    const int32_t index = indexCell->Ints()[0];
    TCell *target = PopValue(true, line);
    if (!target)
        return 2008;
    return AssignValue(*target, index, *value);
}

// Stops the loop of ExecuteCommands after a step: position in the trace and the watch listing.
int StopAt(const TCommand &command, TRunOutcome &outcome)
{
    outcome.Line = command.Line;
    outcome.BlockLine = BlockLineOf(Ctx().Run.Function, command.Line);
    outcome.Result = nullptr;
    TraceMessage(1, "INFO: ", 0, "current position: %d\n", command.Line);
    WriteWatchListing();
    return 0;
}

// A run that failed stays stopped for good: nothing can be continued from it.
int Fail(int code, int32_t line, TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    outcome.Line = line;
    outcome.BlockLine = BlockLineOf(run.Function, line);
    outcome.Result = nullptr;
    WriteWatchListing();
    run.Command = nullptr;
    return code;
}

} // namespace

double CellAsDouble(TCell &cell)
{
    switch (cell.DataType) {
    case dtInteger: return double(cell.Ints()[0]);
    case dtReal: return double(cell.Reals()[0]);
    case dtDouble: return cell.Doubles()[0];
    default: return 0.0;
    }
}

int32_t CellAsInt(TCell &cell)
{
    switch (cell.DataType) {
    case dtInteger:
    case dtLogical: return cell.Ints()[0];
    case dtReal: return cell.Reals()[0] != 0.0f ? 1 : 0;
    case dtDouble: return cell.Doubles()[0] != 0.0 ? 1 : 0;
    default: return 0;
    }
}

TCell *PopValue(bool allowArray, int32_t line, TCell **declared)
{
    std::vector<TCell *> &stack = Ctx().Run.ValueStack;
    if (stack.empty()) {
        TraceMessage(2, "ERROR", line, "stack error\n");
        return nullptr;
    }
    TCell *cell = stack.back();
    stack.pop_back();
    if (declared)
        *declared = cell;
    if (cell->IsArray) {
        if (!allowArray) {
            TraceMessage(2, "ERROR", line, "stack error\n");
            return nullptr;
        }
        return cell;
    }
    if (cell->Kind == ckFormal) {
        cell = cell->Owner();
        if (!cell) {
            TraceMessage(2, "ERROR", line, "unresolved formal parameter\n");
            return nullptr;
        }
    }
    return cell;
}

void PushValue(TCell *cell)
{
    Ctx().Run.ValueStack.push_back(cell);
}

TCell *PushTemporary(const char *name, TDataType type, int32_t charLength)
{
    std::vector<TCell *> &stack = Ctx().Run.ValueStack;
    TCell *t = PoolCellAt(stack.size());
    if (IsScalarNumericType(type) && IsScalarNumericType(t->DataType)) {
        // A numeric scalar keeps its inline storage: only the type changes.
        t->DataType = type;
    } else {
        t->Init(name, type, ckTemporary, false, 0, 0, charLength);
        if (IsScalarNumericType(type))
            t->Name = "RetValue"; // shared by every numeric result that reuses the slot
    }
    stack.push_back(t);
    return t;
}

void ClearValueStack()
{
    Ctx().Run.ValueStack.clear();
}

void TraceFunctionState()
{
    if (!TraceWanted(3))
        return;
    TFunction *f = Ctx().Run.Function;
    if (!f)
        return;
    TraceMessage(3, "INFO: ", 0, "Funktion: '%s'\n", f->Name.c_str());
    if (f->ResultVar)
        DumpVariable(*f->ResultVar, 3);
    for (auto &v : f->Variables)
        DumpVariable(*v, 3);
    TraceMessage(3, "", 0, "\n");
}

void StartRun(TProgram &program, TFunction &function)
{
    TRunState &run = Ctx().Run;
    run.Program = &program;
    run.Function = &function;
    run.EntryFunction = &function;
    run.Command = function.FirstCommand;
    run.ValueStack.clear();
    run.CallStack.clear();
    run.ProgramEnded = false;
    Store().BoundTemporaries.clear();
    program.ForEachFunction([](TFunction &f) {
        for (auto &v : f.Variables)
            ClearCell(*v);
        if (f.ResultVar)
            ClearCell(*f.ResultVar);
        for (auto &v : f.HeaderVars)
            ClearCell(*v);
        f.ReturnCommand = nullptr;
    });
}

int EvaluatePostfix(const TCommand &command)
{
    const int32_t line = command.Line;
    const int op = command.Op;
    switch (op) {
    case tkAssignment: return Assignment(line);
    case tkPlus:
    case tkMinus:
    case tkMult:
    case tkDiv:
    case tkPower: return Arithmetic(op, line);
    case tkEqual:
    case tkLessThan:
    case tkLess:
    case tkBigger:
    case tkBiggerThan:
    case tkNotEqual: return Compare(op, line);
    case tkAnd:
    case tkOr:
    case tkEquiv:
    case tkNotEquiv:
    case tkNot: return Logical(op, line);
    case tkSin:
    case tkCos:
    case tkTan:
    case tkSqrt:
    case tkLog:
    case tkLog10: return Intrinsic(op, line);
    case tkMin:
    case tkMax: return MinMax(op, line);
    case tkFuncIndex: return ElementRead(line);
    case tkArrayOpen: return ArrayConstructor(line);
    default:
        if (op >= tkVdiDatei && op <= tkKvrLocate)
            return ExecuteHostOperation(command);
        return 0;
    }
}

namespace {

// CALL FUNCTION: the callee becomes current and its formal parameters are bound to the arguments.
int EnterFunction(const TCommand &command)
{
    TRunState &run = Ctx().Run;
    const int32_t line = command.Line;
    TFunction *callee = command.Callee;
    if (!callee)
        return 2012;
    run.Function->ReturnCommand = const_cast<TCommand *>(&command);
    run.CallStack.push_back(run.Function);
    TraceMessage(7, "INFO: ", 0, "allocfstack: %d bytes\n", 8);
    run.Function = callee;
    run.Command = callee->FirstCommand;
    TraceFunctionState();

    TCell *countCell = PopValue(false, line);
    if (!countCell)
        return 2008;
    if (countCell->DataType != dtInteger) {
        TraceMessage(2, "ERROR", line, "wrong datatype on stack\n");
        return 2010;
    }
    const int32_t count = countCell->Ints()[0];
    if (count < 0 || size_t(count) > callee->Formals.size())
        return StackError(line);
    for (int32_t k = count - 1; k >= 0; --k) {
        TCell *value = PopValue(true, line);
        if (!value)
            return 2008;
        const std::string &formalName = callee->Formals[size_t(k)];
        TCell *formal = callee->FindVariable(formalName);
        if (!formal) {
            TraceMessage(2, "ERROR", line, "internal error: '%s'\n", formalName.c_str());
            return 2008;
        }
        if (value->Kind == ckTemporary)
            value = KeepTemporary(*value, *formal);
        if (int rc = BindFormal(*formal, *value))
            return rc;
    }
    return 0;
}

} // namespace

// ---- the decoded form for runs in mode 1 ----------------------------------------------------------------
//
// A run to the end (mode 1, no line trace) does not need the command-by-command walk that stops and
// steps need. Each function's command list is decoded once into instructions whose operands are, where
// the postfix code pushed a variable, that variable itself instead of a stack slot ("deferred"); an
// operation followed by the assignment of its result becomes one instruction. Reading a deferred
// operand when the operation runs is what the postfix code does too (the stack holds references), so
// the results are the same. Every case the fast paths do not cover puts the operands on the value
// stack as the postfix code would have and runs the operation through EvaluatePostfix, so messages and
// codes stay those of the command walk.

namespace {

enum TFastKind : uint8_t {
    fkPush,       // Layout: operands to put on the value stack in order (null: already there); Sub 1:
                  // all of them deferred
    fkOper,       // operation Cmd on N operands
    fkOperAssign, // operation Cmd on N operands, then the assignment Cmd2 of its result into Target(Index)
    fkCondJump,   // N = 1 operand
    fkGoto,
    fkCall,       // Cmd: CALL FUNCTION, all arguments on the value stack
    fkReturn,
    fkGeneric,    // operation Cmd with all operands on the value stack
    fkEnd,        // behind the last command: the list ran out without RETURN
    fkExpr,       // Steps: typed instructions of one expression and its assignment; Jump: behind them;
                  // Fallback: where the same instructions run one by one
};

constexpr int MaxExpressionDepth = 32;

// One step of an expression computed in doubles only (every step DOUBLE PRECISION arithmetic). An operand
// is a slot of the expression's own stack, a variable read through a fixed pointer to its storage, or a
// formal parameter read through its binding.
enum TOperandSource : uint8_t { osStack, osDouble, osReal, osInt, osFormal };
struct TDoubleStep {
    int16_t Op;
    TOperandSource SourceA, SourceB;
    TDataType TypeA, TypeB;
    const void *PtrA, *PtrB;
    TCell *CellA, *CellB;
};

struct TInstr {
    explicit TInstr(TFastKind kind) : Kind(kind) {}
    // What the hot paths read first, together.
    TFastKind Kind;
    uint8_t Sub = 0; // typed forms: TTypedSub, 0 when the instruction is not typed
    uint8_t N = 0;   // operand count
    uint8_t M = 0;   // typed forms: operands on the value stack
    int16_t Op = 0;  // the operation code of Cmd
    TOperandSource SourceA = osStack, SourceB = osStack; // typed forms: where the operands come from
    TDataType TypeA = dtNone, TypeB = dtNone, TypeT = dtNone, ResultType = dtNone;
    int32_t Jump = -1;
    int32_t Next = -1;                  // fkCondJump: where a true condition goes on
    const void *PtrA = nullptr, *PtrB = nullptr;
    void *TargetPtr = nullptr;          // typed forms: the target's storage unless it is formal
    const int32_t *CondPtr = nullptr;   // fkCondJump on a LOGICAL variable: its storage
    TCell *Opd[3] = {nullptr, nullptr, nullptr}; // in push order; null: on the value stack
    TCell *Target = nullptr;
    TCell *Index = nullptr;
    const TCommand *Cmd = nullptr;
    const TCommand *Cmd2 = nullptr;
    // The rest.
    std::vector<TCell *> Layout;          // fkPush
    std::vector<int32_t> Steps;           // fkExpr
    std::vector<TDoubleStep> DoubleSteps; // fkExpr when every step is DOUBLE PRECISION arithmetic
    int32_t Fallback = -1;                // fkExpr
};

// Where a typed operand comes from: the value stack, a variable's storage (which never moves after
// compiling, so its address is taken once), or a formal parameter's binding.
void OperandSource(TCell *cell, TDataType type, TOperandSource &source, const void *&ptr)
{
    ptr = nullptr;
    if (!cell)
        source = osStack;
    else if (cell->Kind == ckFormal)
        source = osFormal;
    else if (type == dtDouble)
        source = osDouble, ptr = cell->Doubles();
    else if (type == dtReal)
        source = osReal, ptr = cell->Reals();
    else
        source = osInt, ptr = cell->Ints();
}

void *TargetStorage(TCell *target, TDataType type)
{
    if (target->Kind == ckFormal)
        return nullptr;
    return type == dtDouble ? static_cast<void *>(target->Doubles())
           : type == dtReal ? static_cast<void *>(target->Reals())
                            : static_cast<void *>(target->Ints());
}

bool IsTypedOperand(const TCell *c, TDataType type, bool logic)
{
    if (c && c->IsArray)
        return false;
    if (logic)
        return type == dtInteger || type == dtLogical;
    return type == dtInteger || type == dtReal || type == dtDouble;
}

// Gives the instruction its typed form when the operand types allow one.
void MakeTyped(TInstr &in, TDataType typeA, TDataType typeB)
{
    in.Sub = tsNone;
    if ((in.Kind != fkOper && in.Kind != fkOperAssign) || in.N != 2)
        return;
    const int op = in.Cmd->Op;
    const bool logic = op >= tkAnd && op <= tkNotEquiv;
    const bool compare = op >= tkEqual && op <= tkNotEqual;
    const bool arith = op >= tkPlus && op <= tkPower;
    if (!(logic || compare || arith) || !IsTypedOperand(in.Opd[0], typeA, logic) ||
        !IsTypedOperand(in.Opd[1], typeB, logic))
        return;
    const bool ints = typeA == dtInteger && typeB == dtInteger;
    uint8_t sub;
    TDataType result;
    if (logic) {
        sub = tsLogic;
        result = dtLogical;
    } else if (compare) {
        sub = ints ? tsIntCompare : tsDoubleCompare;
        result = dtLogical;
    } else {
        sub = ints && op <= tkMult ? tsIntArith : tsDoubleArith;
        result = sub == tsIntArith ? dtInteger : dtDouble;
    }
    if (in.Kind == fkOperAssign) {
        const TCell *t = in.Target, *i = in.Index;
        if (!t || t->IsArray || t->DataType == dtCharacter || !IsValidDataType(t->DataType) || !i || i->IsArray ||
            i->Kind == ckFormal || i->DataType != dtInteger)
            return;
        if (t->DataType == dtLogical && result == dtDouble)
            return; // refused by the assignment rules: the generic path reports it
        in.TypeT = t->DataType;
    }
    in.Sub = sub;
    in.ResultType = result;
    in.M = uint8_t((in.Opd[0] ? 0 : 1) + (in.Opd[1] ? 0 : 1));
    OperandSource(in.Opd[0], typeA, in.SourceA, in.PtrA);
    OperandSource(in.Opd[1], typeB, in.SourceB, in.PtrB);
    in.TargetPtr = in.Kind == fkOperAssign ? TargetStorage(in.Target, in.TypeT) : nullptr;
}

struct TDecoded {
    bool Ok = false;
    std::vector<TInstr> Code;
    std::vector<TCell *> FormalCells; // the function's formal parameters in list order (null: missing)
};

int OperandCount(int op)
{
    switch (op) {
    case tkAssignment: return 3;
    case tkNot:
    case tkSin:
    case tkCos:
    case tkTan:
    case tkSqrt:
    case tkLog:
    case tkLog10: return 1;
    case tkFuncIndex: return 2;
    default:
        if ((op >= tkPlus && op <= tkPower) || (op >= tkEqual && op <= tkNotEqual) || (op >= tkAnd && op <= tkNotEquiv))
            return 2;
        return -1; // counted or host operations: generic
    }
}

// Values a generic operation pops and pushes; -1 when the code does not say.
bool GenericStackEffect(int op, const std::vector<TCell *> &sim, int &pops, int &pushes)
{
    auto countCell = [&]() -> int {
        if (sim.empty() || !sim.back() || sim.back()->DataType != dtInteger || sim.back()->IsArray ||
            (sim.back()->Kind != ckCompiler && sim.back()->Kind != ckConstant))
            return -1;
        return sim.back()->Ints()[0];
    };
    pushes = 1;
    switch (op) {
    case tkVdiDatei: pops = 3; return true;
    case tkVdiIndex:
    case tkKvrWriteln: pops = 1; return true;
    case tkVdiAktuell: pops = 2; return true;
    case tkVdiCString:
    case tkVdiIString:
    case tkVdiRString: pops = 4; return true;
    case tkArrayOpen: {
        const int n = countCell();
        pops = n + 4;
        pushes = 0;
        return n >= 0;
    }
    case tkMin:
    case tkMax:
    case tkVdiIWert:
    case tkVdiRWert:
    case tkVdiCWert:
    case tkVdiFolge:
    case tkVdiVorher:
    case tkVdiErster:
    case tkVdiLetzter:
    case tkVdiFind:
    case tkVdiString:
    case tkKvrGetRecord:
    case tkKvrLocate: {
        const int n = countCell();
        pops = n + 1;
        return n >= 0;
    }
    default:
        return false;
    }
}

// The type of the temporary an untyped operation pushes when it succeeds, where the operation fixes it
// (dtNone where it depends on the operands at run time).
TDataType StaticResultType(int op, const TCell *firstOperand)
{
    switch (op) {
    case tkNot:
    case tkVdiDatei:
    case tkVdiAktuell:
    case tkKvrLocate: return dtLogical;
    case tkSin:
    case tkCos:
    case tkTan:
    case tkSqrt:
    case tkLog:
    case tkLog10:
    case tkMin:
    case tkMax:
    case tkVdiRString: return dtDouble;
    case tkVdiRWert: return dtReal;
    case tkVdiIWert:
    case tkVdiIndex:
    case tkVdiFolge:
    case tkVdiVorher:
    case tkVdiErster:
    case tkVdiLetzter:
    case tkVdiFind:
    case tkVdiIString:
    case tkKvrWriteln: return dtInteger;
    case tkFuncIndex: // an element of the array, of the array's (declared) type
        return firstOperand && firstOperand->IsArray && firstOperand->DataType != dtCharacter ? firstOperand->DataType : dtNone;
    default: return dtNone;
    }
}

uint8_t AllDeferred(const std::vector<TCell *> &layout)
{
    for (TCell *c : layout)
        if (!c)
            return 0;
    return 1;
}

class TDecoder {
public:
    explicit TDecoder(TDecoded &out) : Out(out) {}

    bool Decode(const TFunction &f)
    {
        std::unordered_map<const TCommand *, bool> targets;
        for (const TCommand *c = f.FirstCommand; c; c = c->Next)
            if ((c->Kind == cmCondJump || c->Kind == cmGoto) && c->Target)
                targets[c->Target] = true;
        std::unordered_map<const TCommand *, int32_t> start;
        std::vector<std::pair<size_t, const TCommand *>> patches;

        for (const TCommand *c = f.FirstCommand; c; c = c->Next) {
            if (targets.count(c))
                FlushAll();
            start[c] = int32_t(Out.Code.size());
            switch (c->Kind) {
            case cmLabel:
            case cmLineMarker:
                break;
            case cmVariable:
                if (!c->Cell)
                    return false;
                Push(c->Cell, c->Cell->DataType);
                break;
            case cmCondJump: {
                if (Sim.empty())
                    return false;
                if (!Sim.back() || HasDeferredBelow(Sim.size() - 1))
                    FlushAll();
                TInstr in(fkCondJump);
                in.Cmd = c;
                in.N = 1;
                in.Opd[0] = Sim.back();
                Pop(1);
                patches.push_back({Out.Code.size(), c->Target});
                Out.Code.push_back(std::move(in));
                break;
            }
            case cmGoto: {
                FlushAll();
                TInstr in(fkGoto);
                in.Cmd = c;
                patches.push_back({Out.Code.size(), c->Target});
                Out.Code.push_back(std::move(in));
                break;
            }
            case cmCallFunction: {
                if (Sim.empty() || !Sim.back() || Sim.back()->DataType != dtInteger || Sim.back()->IsArray)
                    return false;
                const int count = Sim.back()->Ints()[0];
                if (count < 0 || size_t(count) + 1 > Sim.size())
                    return false;
                // Only the arguments and their count go onto the value stack; what lies below them
                // stays deferred.
                FlushTop(size_t(count) + 1);
                TInstr in(fkCall);
                in.Cmd = c;
                Out.Code.push_back(std::move(in));
                Pop(size_t(count) + 1);
                const TCell *result = c->Callee ? c->Callee->ResultVar.get() : nullptr;
                Push(nullptr, result && !result->IsArray ? result->DataType : dtNone);
                LastPushedResult = false;
                break;
            }
            case cmReturn: {
                FlushAll();
                TInstr in(fkReturn);
                in.Cmd = c;
                Out.Code.push_back(std::move(in));
                break;
            }
            case cmOperator:
                if (!Operator(*c))
                    return false;
                break;
            default:
                return false;
            }
        }
        for (auto &[index, target] : patches) {
            auto it = target ? start.find(target) : start.end();
            Out.Code[index].Jump = it == start.end() ? int32_t(Out.Code.size()) : it->second;
        }
        // Falling off the end of the list ends the run as the command walk does.
        Out.Code.push_back(TInstr(fkEnd));
        FuseExpressions();
        ThreadJumps();
        for (const std::string &name : f.Formals)
            Out.FormalCells.push_back(f.FindVariable(name));
        Out.Ok = true;
        return true;
    }

private:
    // Runs of typed instructions that compute one expression from deferred operands and assign it
    // become one fkExpr; the run's first instruction moves behind the code (with a jump back), so that
    // the run can still be taken step by step.
    void FuseExpressions()
    {
        std::vector<TInstr> &code = Out.Code;
        const size_t n = code.size();
        std::vector<bool> isTarget(n + 1, false);
        for (auto &in : code)
            if ((in.Kind == fkCondJump || in.Kind == fkGoto) && in.Jump >= 0 && size_t(in.Jump) <= n)
                isTarget[size_t(in.Jump)] = true;
        for (size_t s = 0; s < n; ++s) {
            if (code[s].Kind != fkOper || !code[s].Sub || code[s].M != 0)
                continue;
            int depth = 0;
            size_t e = s;
            bool complete = false;
            for (; e < n; ++e) {
                const TInstr &in = code[e];
                if ((in.Kind != fkOper && in.Kind != fkOperAssign) || !in.Sub || (e > s && isTarget[e]) ||
                    in.M > depth)
                    break;
                depth -= in.M;
                if (in.Kind == fkOperAssign) {
                    complete = depth == 0;
                    break;
                }
                if (++depth > MaxExpressionDepth)
                    break;
            }
            if (!complete || e == s)
                continue;
            const int32_t side = int32_t(code.size());
            code.push_back(code[s]);
            TInstr back(fkGoto);
            back.Jump = int32_t(s + 1);
            code.push_back(std::move(back));
            TInstr expr(fkExpr);
            expr.Jump = int32_t(e + 1);
            expr.Fallback = side;
            expr.Steps.push_back(side);
            for (size_t k = s + 1; k <= e; ++k)
                expr.Steps.push_back(int32_t(k));
            MakeDoubleSteps(expr);
            code[s] = std::move(expr);
            s = e;
        }
    }

    // Expressions made only of DOUBLE PRECISION arithmetic get steps that read their variables through
    // pointers fixed here: a variable's storage never moves after compiling.
    void MakeDoubleSteps(TInstr &expr)
    {
        std::vector<TDoubleStep> steps;
        const TInstr *last = nullptr;
        for (int32_t index : expr.Steps) {
            const TInstr &st = Out.Code[size_t(index)];
            if (st.Sub != tsDoubleArith)
                return;
            TDoubleStep d{st.Op, osStack, osStack, st.TypeA, st.TypeB, nullptr, nullptr, st.Opd[0], st.Opd[1]};
            OperandSource(st.Opd[0], st.TypeA, d.SourceA, d.PtrA);
            OperandSource(st.Opd[1], st.TypeB, d.SourceB, d.PtrB);
            steps.push_back(d);
            last = &st;
        }
        if (!last || last->Kind != fkOperAssign)
            return;
        expr.DoubleSteps = std::move(steps);
        expr.TypeT = last->TypeT;
        expr.Target = last->Target;
        expr.TargetPtr = TargetStorage(last->Target, last->TypeT);
    }

    // A condition on a LOGICAL variable reads its storage directly, and a GOTO to a condition (the loop's
    // jump back) tests the condition itself.
    void ThreadJumps()
    {
        std::vector<TInstr> &code = Out.Code;
        for (size_t i = 0; i < code.size(); ++i) {
            TInstr &in = code[i];
            if (in.Kind != fkCondJump)
                continue;
            in.Next = int32_t(i + 1);
            TCell *c = in.Opd[0];
            if (c && !c->IsArray && c->Kind != ckFormal && c->DataType == dtLogical)
                in.CondPtr = c->Ints();
        }
        for (auto &in : code) {
            if (in.Kind != fkGoto || in.Jump < 0 || size_t(in.Jump) >= code.size())
                continue;
            const TInstr &target = code[size_t(in.Jump)];
            if (target.Kind == fkCondJump && target.CondPtr)
                in = target;
        }
    }

    bool HasDeferredBelow(size_t end) const
    {
        for (size_t i = 0; i < end; ++i)
            if (Sim[i])
                return true;
        return false;
    }

    // Every deferred operand onto the value stack, in order; the value stack then holds the whole
    // simulated stack, as after the postfix code's own pushes.
    void FlushAll()
    {
        size_t lowest = Sim.size();
        for (size_t i = 0; i < Sim.size(); ++i)
            if (Sim[i]) {
                lowest = i;
                break;
            }
        if (lowest == Sim.size())
            return;
        TInstr in(fkPush);
        in.Layout.assign(Sim.begin() + std::ptrdiff_t(lowest), Sim.end());
        in.Sub = AllDeferred(in.Layout);
        Out.Code.push_back(std::move(in));
        for (auto &e : Sim)
            e = nullptr;
    }

    // The top `k` entries onto the value stack in order; deferred entries below them stay deferred.
    void FlushTop(size_t k)
    {
        bool any = false;
        for (size_t i = Sim.size() - k; i < Sim.size(); ++i)
            any = any || Sim[i];
        if (!any)
            return;
        TInstr in(fkPush);
        in.Layout.assign(Sim.end() - std::ptrdiff_t(k), Sim.end());
        in.Sub = AllDeferred(in.Layout);
        Out.Code.push_back(std::move(in));
        for (size_t i = Sim.size() - k; i < Sim.size(); ++i)
            Sim[i] = nullptr;
        LastPushedResult = false;
    }

    void Push(TCell *cell, TDataType type)
    {
        Sim.push_back(cell);
        Types.push_back(type);
    }
    void Pop(size_t n)
    {
        Sim.resize(Sim.size() - n);
        Types.resize(Types.size() - n);
    }

    bool Operator(const TCommand &c)
    {
        const int op = c.Op;
        const int n = OperandCount(op);
        if (n < 0) {
            int pops = 0, pushes = 0;
            if (!GenericStackEffect(op, Sim, pops, pushes) || size_t(pops) > Sim.size())
                return false;
            FlushTop(size_t(pops));
            TInstr in(fkGeneric);
            in.Cmd = &c;
            Out.Code.push_back(std::move(in));
            Pop(size_t(pops));
            if (pushes)
                Push(nullptr, StaticResultType(op, nullptr));
            LastPushedResult = false;
            return true;
        }
        if (size_t(n) > Sim.size())
            return false;
        TInstr in(fkOper);
        in.Cmd = &c;
        in.Op = int16_t(op);
        in.N = uint8_t(n);
        TDataType types[3] = {dtNone, dtNone, dtNone};
        for (int i = 0; i < n; ++i) {
            in.Opd[i] = Sim[Sim.size() - size_t(n) + size_t(i)];
            types[i] = Types[Types.size() - size_t(n) + size_t(i)];
        }
        Pop(size_t(n));
        in.TypeA = types[0];
        in.TypeB = types[1];

        // An assignment of the result of the operation just before it, into a deferred target: one
        // instruction.
        if (op == tkAssignment && in.Opd[0] && in.Opd[1] && !in.Opd[2] && !Out.Code.empty() && LastPushedResult) {
            TInstr &prev = Out.Code.back();
            if (prev.Kind == fkOper && prev.Cmd->Op != tkAssignment && prev.Cmd->Op != tkFuncIndex) {
                prev.Kind = fkOperAssign;
                prev.Cmd2 = &c;
                prev.Target = in.Opd[0];
                prev.Index = in.Opd[1];
                MakeTyped(prev, prev.TypeA, prev.TypeB);
                LastPushedResult = false;
                return true;
            }
        }
        MakeTyped(in, types[0], types[1]);
        const TDataType resultType = in.Sub ? in.ResultType : StaticResultType(op, in.Opd[0]);
        Out.Code.push_back(std::move(in));
        LastPushedResult = op != tkAssignment;
        if (op != tkAssignment)
            Push(nullptr, resultType);
        return true;
    }

    TDecoded &Out;
    std::vector<TCell *> Sim; // the simulated value stack: a cell deferred, null on the value stack
    std::vector<TDataType> Types; // per entry: its type when known here (a deferred scalar, a typed result)
    bool LastPushedResult = false;
};

TDecoded &Decoded(TFunction &f)
{
    if (!f.ExecCache) {
        auto d = std::make_shared<TDecoded>();
        TDecoder(*d).Decode(f);
        f.ExecCache = d;
    }
    return *static_cast<TDecoded *>(f.ExecCache.get());
}

// Operands of an instruction as cells: deferred ones as they are, the others from the value stack
// (which are not popped yet).
inline void FetchOperands(const TInstr &in, std::vector<TCell *> &stack, TCell **cells, size_t &base)
{
    size_t m = 0;
    for (int i = 0; i < in.N; ++i)
        m += in.Opd[i] ? 0 : 1;
    base = stack.size() - m;
    size_t j = base;
    for (int i = 0; i < in.N; ++i)
        cells[i] = in.Opd[i] ? in.Opd[i] : stack[j++];
}

// Puts `n` operands on the value stack in order (those already there move up).
void MaterializeOperands(std::vector<TCell *> &stack, TCell *const *opd, size_t n)
{
    TCell *held[64];
    std::vector<TCell *> heldMore;
    size_t m = 0;
    for (size_t i = 0; i < n; ++i)
        m += opd[i] ? 0 : 1;
    TCell **buf = held;
    if (m > 64) {
        heldMore.resize(m);
        buf = heldMore.data();
    }
    for (size_t k = 0; k < m; ++k)
        buf[k] = stack[stack.size() - m + k];
    stack.resize(stack.size() - m);
    size_t j = 0;
    for (size_t i = 0; i < n; ++i)
        stack.push_back(opd[i] ? opd[i] : buf[j++]);
}

// A scalar operand as the machine reads it: a formal parameter's bound cell; null for what the fast
// paths leave to the generic operation (arrays, unbound formals).
inline TCell *Scalar(TCell *c)
{
    if (c->IsArray)
        return nullptr;
    if (c->Kind == ckFormal)
        return c->Owner();
    return c;
}

inline void PutTemporary(size_t depth, const TFastValue &v, std::vector<TCell *> &stack)
{
    TCell *t = depth < TheStore.Pool.size() ? TheStore.Pool[depth].get() : PoolCellAt(depth);
    if (t->DataType == dtCharacter)
        t->Init("RetValue", v.Type, ckTemporary, false, 0, 0, 0);
    t->DataType = v.Type;
    if (v.Type == dtDouble)
        t->Doubles()[0] = v.D;
    else
        t->Ints()[0] = v.I;
    if (stack.size() != depth)
        stack.resize(depth);
    stack.push_back(t);
}

int OperationFailed(int rc, const TCommand &cmd, TRunOutcome &outcome)
{
    TraceMessage(2, "ERROR", cmd.Line, "runtime error: error code %d\n", rc);
    return Fail(rc, cmd.Line, outcome);
}

// An fkOper or fkOperAssign instruction: the fast paths where they apply, else the generic operation
// on materialised operands. 0 or the failing operation's code (already reported).
int RunOperation(const TInstr &in, std::vector<TCell *> &stack, TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    if (in.Op == tkAssignment) {
        // The assignment rules themselves (AssignValue) on operands resolved as the value stack would
        // resolve them; anything unusual goes the generic way, which reports it.
        TCell *cells[3];
        size_t base = 0;
        FetchOperands(in, stack, cells, base);
        TCell *value = Scalar(cells[0 + 2]);
        TCell *index = Scalar(cells[1]);
        TCell *target = cells[0]->IsArray ? cells[0] : Scalar(cells[0]);
        if (value && index && target && index->DataType == dtInteger) {
            run.Command = const_cast<TCommand *>(in.Cmd);
            const int rc = AssignValue(*target, index->Ints()[0], *value);
            stack.resize(base);
            return rc ? OperationFailed(rc, *in.Cmd, outcome) : 0;
        }
    }
    run.Command = const_cast<TCommand *>(in.Cmd);
    MaterializeOperands(stack, in.Opd, in.N);
    if (int rc = EvaluatePostfix(*in.Cmd))
        return OperationFailed(rc, *in.Cmd, outcome);
    if (in.Kind == fkOperAssign) {
        // the result is on the value stack: the assignment as the postfix code has it
        run.Command = const_cast<TCommand *>(in.Cmd2);
        TCell *opd[3] = {in.Target, in.Index, nullptr};
        MaterializeOperands(stack, opd, 3);
        if (int rc = EvaluatePostfix(*in.Cmd2))
            return OperationFailed(rc, *in.Cmd2, outcome);
    }
    return 0;
}

// A formal parameter's bound cell, or the cell itself; null when a formal is unbound.
KVR_HOT TCell *Bound(TCell *c)
{
    if (c->Kind != ckFormal)
        return c;
    TCell *r = c->Ref;
    return r && r->Kind != ckFormal && r->HasStorage() ? r : c->Owner();
}

inline double LoadDouble(TCell *c, TDataType t)
{
    return t == dtDouble ? c->Doubles()[0] : t == dtReal ? double(c->Reals()[0]) : double(c->Ints()[0]);
}

// Typed operands as values: INTEGER and LOGICAL as integers, REAL and DOUBLE PRECISION as doubles.
KVR_HOT TFastValue LoadTyped(TCell *c, TDataType t)
{
    switch (t) {
    case dtDouble: return {dtDouble, 0, c->Doubles()[0]};
    case dtReal: return {dtDouble, 0, double(c->Reals()[0])};
    default: return {t, c->Ints()[0], 0.0};
    }
}



// Stores a typed result by the assignment rules (the pairs MakeTyped allowed).
KVR_HOT void StoreTyped(TCell *t, TDataType type, const TFastValue &v)
{
    switch (type) {
    case dtInteger: t->Ints()[0] = v.Type == dtDouble ? TruncateToInt(v.D) : v.I; break;
    case dtLogical: t->Ints()[0] = v.I; break;
    case dtDouble: t->Doubles()[0] = AsDouble(v); break;
    default: t->Reals()[0] = float(AsDouble(v)); break;
    }
}

// One typed instruction on the value stack; false when it does not apply at run time (an unbound
// formal parameter, a division by zero), and the general path takes over with nothing changed.
KVR_HOT bool LoadSource(TOperandSource source, const void *ptr, TCell *cell, TDataType type, TFastValue &v)
{
    switch (source) {
    case osDouble: v = {dtDouble, 0, *static_cast<const double *>(ptr)}; return true;
    case osReal: v = {dtDouble, 0, double(*static_cast<const float *>(ptr))}; return true;
    case osInt: v = {type, *static_cast<const int32_t *>(ptr), 0.0}; return true;
    case osStack: v = LoadTyped(cell, type); return true;
    default: {
        TCell *c = Bound(cell);
        if (!c)
            return false;
        v = LoadTyped(c, type);
        return true;
    }
    }
}

inline bool RunTyped(const TInstr &in, std::vector<TCell *> &stack)
{
    const size_t base = stack.size() - in.M;
    TFastValue a, b, v;
    if (!LoadSource(in.SourceA, in.PtrA, in.Opd[0] ? in.Opd[0] : stack[base], in.TypeA, a) ||
        !LoadSource(in.SourceB, in.PtrB, in.Opd[1] ? in.Opd[1] : stack[in.Opd[0] ? base : base + 1], in.TypeB, b) ||
        !ComputeTyped(in.Op, in.Sub, a, b, v))
        return false;
    if (in.Kind == fkOper) {
        PutTemporary(base, v, stack);
        return true;
    }
    if (void *target = in.TargetPtr) {
        switch (in.TypeT) {
        case dtInteger: *static_cast<int32_t *>(target) = v.Type == dtDouble ? TruncateToInt(v.D) : v.I; break;
        case dtLogical: *static_cast<int32_t *>(target) = v.I; break;
        case dtDouble: *static_cast<double *>(target) = AsDouble(v); break;
        default: *static_cast<float *>(target) = float(AsDouble(v)); break;
        }
    } else {
        TCell *t = Bound(in.Target);
        if (!t)
            return false;
        StoreTyped(t, in.TypeT, v);
    }
    if (in.M)
        stack.resize(base);
    return true;
}

KVR_HOT bool LoadOperand(TOperandSource source, const void *ptr, TCell *cell, TDataType type, double &x)
{
    switch (source) {
    case osDouble: x = *static_cast<const double *>(ptr); return true;
    case osReal: x = *static_cast<const float *>(ptr); return true;
    case osInt: x = *static_cast<const int32_t *>(ptr); return true;
    default: {
        TCell *c = Bound(cell);
        if (!c)
            return false;
        x = LoadDouble(c, type);
        return true;
    }
    }
}

// An fkExpr whose steps are all DOUBLE PRECISION arithmetic.
inline bool RunDoubleExpression(const TInstr &expr)
{
    double values[MaxExpressionDepth];
    int top = 0;
    for (const TDoubleStep &d : expr.DoubleSteps) {
        double x, y;
        if (d.SourceB == osStack)
            y = values[--top];
        else if (!LoadOperand(d.SourceB, d.PtrB, d.CellB, d.TypeB, y))
            return false;
        if (d.SourceA == osStack)
            x = values[--top];
        else if (!LoadOperand(d.SourceA, d.PtrA, d.CellA, d.TypeA, x))
            return false;
        double r;
        switch (d.Op) {
        case tkPlus: r = x + y; break;
        case tkMinus: r = x - y; break;
        case tkMult: r = x * y; break;
        case tkDiv:
            if (y == 0.0)
                return false;
            r = x / y;
            break;
        default:
            if (x == 0.0 && y < 0.0)
                return false;
            r = std::pow(x, y);
            break;
        }
        values[top++] = r;
    }
    const double r = values[0];
    void *target = expr.TargetPtr;
    if (!target) {
        TCell *t = Bound(expr.Target);
        if (!t)
            return false;
        StoreTyped(t, expr.TypeT, {dtDouble, 0, r});
        return true;
    }
    switch (expr.TypeT) {
    case dtDouble: *static_cast<double *>(target) = r; break;
    case dtReal: *static_cast<float *>(target) = float(r); break;
    default: *static_cast<int32_t *>(target) = TruncateToInt(r); break;
    }
    return true;
}

// A whole typed expression with its assignment (fkExpr): the intermediate values stay in locals. False
// before anything is stored when some step does not apply; the instructions then run one by one.
inline bool RunExpression(const TInstr &expr, const TInstr *code)
{
    if (!expr.DoubleSteps.empty())
        return RunDoubleExpression(expr);
    TFastValue values[MaxExpressionDepth];
    int top = 0;
    for (int32_t index : expr.Steps) {
        const TInstr &st = code[index];
        TFastValue a, b;
        if (st.Opd[0]) {
            TCell *c = Bound(st.Opd[0]);
            if (!c)
                return false;
            a = LoadTyped(c, st.TypeA);
        }
        if (st.Opd[1]) {
            TCell *c = Bound(st.Opd[1]);
            if (!c)
                return false;
            b = LoadTyped(c, st.TypeB);
        }
        if (!st.Opd[1])
            b = values[--top];
        if (!st.Opd[0])
            a = values[--top];
        TFastValue v;
        if (!ComputeTyped(st.Op, st.Sub, a, b, v))
            return false;
        if (st.Kind == fkOper) {
            values[top++] = v;
        } else {
            TCell *t = Bound(st.Target);
            if (!t)
                return false;
            StoreTyped(t, st.TypeT, v);
        }
    }
    return true;
}

// CALL FUNCTION when every argument binds (the checks of BindFormal made first): false, with nothing
// changed, leaves the call to EnterFunction and its messages.
inline bool EnterDecoded(TRunState &run, const TCommand &command, std::vector<TCell *> &stack)
{
    TFunction *callee = command.Callee;
    if (!callee || stack.empty())
        return false;
    const TDecoded &d = *static_cast<const TDecoded *>(callee->ExecCache.get());
    TCell *countCell = stack.back();
    if (countCell->IsArray || countCell->Kind == ckFormal || countCell->DataType != dtInteger)
        return false;
    const int32_t count = countCell->Ints()[0];
    if (count < 0 || size_t(count) > d.FormalCells.size() || stack.size() < size_t(count) + 1)
        return false;
    const size_t first = stack.size() - 1 - size_t(count);
    TCell *actual[64];
    if (count > 64)
        return false;
    for (int32_t k = 0; k < count; ++k) {
        TCell *v = stack[first + size_t(k)];
        if (!v->IsArray && v->Kind == ckFormal) {
            v = v->Owner();
            if (!v)
                return false;
        }
        const TCell *f = d.FormalCells[size_t(k)];
        if (!f || f->Kind != ckFormal || f->DataType != v->DataType || f->IsArray != v->IsArray ||
            v->Count < f->Count || f == v)
            return false;
        actual[k] = v;
    }
    run.Function->ReturnCommand = const_cast<TCommand *>(&command);
    run.CallStack.push_back(run.Function);
    run.Function = callee;
    run.Command = callee->FirstCommand;
    for (int32_t k = 0; k < count; ++k) {
        TCell *formal = d.FormalCells[size_t(k)];
        TCell *v = actual[k];
        formal->Ref = v->Kind == ckTemporary ? KeepTemporary(*v, *formal) : v;
    }
    stack.resize(first);
    return true;
}

// Runs the entry function to its end from its first command. Limited: count the instructions against
// the run's step limit (a separate instance, so that runs without a limit pay nothing for it).
template <bool Limited> void RunDecodedCode(TRunOutcome &outcome, int &code)
{
    TRunState &run = Ctx().Run;

    std::vector<TCell *> &stack = run.ValueStack;
    struct TFrame {
        const TDecoded *Code;
        size_t Ip;
    };
    std::vector<TFrame> frames;
    const TDecoded *code_ = &Decoded(*run.Function);
    const TInstr *codeBase = code_->Code.data();
    size_t ip = 0;
    const int64_t stepLimit = run.StepLimit;
    int64_t steps = 0;
    (void)stepLimit;
    (void)steps;

    // Direct threading: each handler jumps to the next one itself, which the processor predicts far
    // better than one shared jump.
    static void *const handlers[] = {&&opPush, &&opOper, &&opOper, &&opCondJump, &&opGoto,
                                     &&opCall, &&opReturn, &&opGeneric, &&opEnd, &&opExpr};
#define KVR_NEXT()                                                                                         \
    do {                                                                                                   \
        if (Limited && ++steps > stepLimit)                                                                \
            goto stepLimitReached;                                                                         \
        goto *handlers[codeBase[ip].Kind];                                                                 \
    } while (0)

    KVR_NEXT();

opPush: {
    const TInstr &in = codeBase[ip];
    if (in.Sub) // every operand deferred: plain pushes
        stack.insert(stack.end(), in.Layout.begin(), in.Layout.end());
    else
        MaterializeOperands(stack, in.Layout.data(), in.Layout.size());
    ++ip;
    KVR_NEXT();
}
opOper: {
    const TInstr &in = codeBase[ip];
    if (!(in.Sub && RunTyped(in, stack))) {
        if (int rc = RunOperation(in, stack, outcome)) {
            code = rc;
            return;
        }
    }
    ++ip;
    KVR_NEXT();
}
opCondJump: {
    const TInstr &in = codeBase[ip];
    if (in.CondPtr) {
        ip = size_t(*in.CondPtr == 0 ? in.Jump : in.Next);
        KVR_NEXT();
    }
    TCell *c;
    if (in.Opd[0]) {
        c = in.Opd[0];
        if (c->IsArray) {
            TraceMessage(2, "ERROR", in.Cmd->Line, "stack error\n");
            code = Fail(2008, in.Cmd->Line, outcome);
            return;
        }
        if (c->Kind == ckFormal) {
            c = c->Owner();
            if (!c) {
                TraceMessage(2, "ERROR", in.Cmd->Line, "unresolved formal parameter\n");
                code = Fail(2008, in.Cmd->Line, outcome);
                return;
            }
        }
    } else {
        c = PopValue(false, in.Cmd->Line);
        if (!c) {
            code = Fail(2008, in.Cmd->Line, outcome);
            return;
        }
    }
    if (c->DataType != dtLogical) {
        TraceMessage(2, "ERROR", in.Cmd->Line, "invalid logical in stack\n");
        code = Fail(2009, in.Cmd->Line, outcome);
        return;
    }
    ip = size_t(c->Ints()[0] == 0 ? in.Jump : in.Next);
    KVR_NEXT();
}
opGoto:
    ip = size_t(codeBase[ip].Jump);
    KVR_NEXT();
opExpr: {
    const TInstr &in = codeBase[ip];
    ip = size_t(RunExpression(in, codeBase) ? in.Jump : in.Fallback);
    KVR_NEXT();
}
opGeneric: {
    const TInstr &in = codeBase[ip];
    run.Command = const_cast<TCommand *>(in.Cmd);
    if (int rc = EvaluatePostfix(*in.Cmd)) {
        code = OperationFailed(rc, *in.Cmd, outcome);
        return;
    }
    ++ip;
    KVR_NEXT();
}
opCall: {
    const TInstr &in = codeBase[ip];
    if (!EnterDecoded(run, *in.Cmd, stack)) {
        if (int rc = EnterFunction(*in.Cmd)) {
            code = Fail(rc, in.Cmd->Line, outcome);
            return;
        }
    }
    frames.push_back({code_, ip + 1});
    code_ = static_cast<const TDecoded *>(run.Function->ExecCache.get());
    codeBase = code_->Code.data();
    ip = 0;
    KVR_NEXT();
}
opReturn: {
    // (no "freefstack" trace: the decoded form runs only when levels 3 and above are off)
    if (run.CallStack.empty()) {
        outcome.Line = 0;
        outcome.BlockLine = 0;
        outcome.Result = run.Function->ResultVar.get();
        TraceMessage(1, "INFO: ", 0, "program ends\n");
        run.ProgramEnded = true;
        run.Command = nullptr;
        WriteWatchListing();
        code = 0;
        return;
    }
    TFunction *returning = run.Function;
    TFunction *caller = run.CallStack.back();
    run.CallStack.pop_back();
    stack.push_back(returning->ResultVar.get());
    run.Function = caller;
    caller->ReturnCommand = nullptr;
    code_ = frames.back().Code;
    ip = frames.back().Ip;
    frames.pop_back();
    codeBase = code_->Code.data();
    KVR_NEXT();
}
opEnd:
    // The list ran out without RETURN.
    run.Command = nullptr;
    outcome.Line = 0;
    outcome.BlockLine = 0;
    outcome.Result = run.Function->ResultVar.get();
    WriteWatchListing();
    code = 0;
    return;
stepLimitReached:
    code = Fail(StepLimitCode, codeBase[ip].Cmd ? codeBase[ip].Cmd->Line : 0, outcome);
    return;
#undef KVR_NEXT
}

// False when some function of the program cannot be decoded (the command walk then runs it).
bool RunDecoded(TRunOutcome &outcome, int &code)
{
    TRunState &run = Ctx().Run;
    bool ok = true;
    run.Program->ForEachFunction([&](TFunction &f) { ok = ok && Decoded(f).Ok; });
    if (!ok || run.Command != run.Function->FirstCommand)
        return false;
    if (run.StepLimit)
        RunDecodedCode<true>(outcome, code);
    else
        RunDecodedCode<false>(outcome, code);
    return true;
}

} // namespace

int ExecuteCommands(int32_t mode, TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    outcome = TRunOutcome();
    if (!run.Command)
        return 2019;

    const bool traceLines = TraceWanted(3);
    if (mode == rmRun && !traceLines) {
        int code = 0;
        if (RunDecoded(outcome, code))
            return code;
    }
    const int64_t stepLimit = run.StepLimit;
    int64_t steps = 0;
    int32_t startLine = run.Command->Line;
    const TFunction *startFunction = run.Function;
    int32_t lastLine = startLine;
    bool first = true;

    while (TCommand *cmd = run.Command) {
        if (mode != rmRun) {
            if (cmd->Breakpoint && !first)
                break;
            if (cmd->Line != lastLine) {
                lastLine = cmd->Line;
                TraceFunctionState();
                if (mode == rmStepInto || (mode == rmStepOver && run.Function == startFunction && cmd->Line > startLine))
                    return StopAt(*cmd, outcome);
            }
        } else if (traceLines && cmd->Line != lastLine) {
            lastLine = cmd->Line;
            TraceFunctionState();
        }
        first = false;
        if (stepLimit && ++steps > stepLimit)
            return Fail(StepLimitCode, cmd->Line, outcome);

        switch (cmd->Kind) {
        case cmLabel:
        case cmLineMarker:
            run.Command = cmd->Next;
            break;
        case cmVariable:
            run.ValueStack.push_back(cmd->Cell);
            run.Command = cmd->Next;
            break;
        case cmCondJump: {
            TCell *c = PopValue(false, cmd->Line);
            if (!c)
                return Fail(2008, cmd->Line, outcome);
            if (c->DataType != dtLogical) {
                TraceMessage(2, "ERROR", cmd->Line, "invalid logical in stack\n");
                return Fail(2009, cmd->Line, outcome);
            }
            run.Command = c->Ints()[0] == 0 ? cmd->Target : cmd->Next;
            break;
        }
        case cmGoto:
            run.Command = cmd->Target;
            break;
        case cmOperator:
            if (int rc = EvaluatePostfix(*cmd)) {
                TraceMessage(2, "ERROR", cmd->Line, "runtime error: error code %d\n", rc);
                return Fail(rc, cmd->Line, outcome);
            }
            run.Command = cmd->Next;
            break;
        case cmCallFunction:
            if (int rc = EnterFunction(*cmd))
                return Fail(rc, cmd->Line, outcome);
            break;
        case cmReturn: {
            TraceMessage(7, "INFO: ", 0, "freefstack: %d bytes\n", 8);
            if (run.CallStack.empty()) {
                outcome.Line = 0;
                outcome.BlockLine = 0;
                outcome.Result = run.Function->ResultVar.get();
                TraceMessage(1, "INFO: ", 0, "program ends\n");
                run.ProgramEnded = true;
                run.Command = nullptr;
                TraceFunctionState();
                WriteWatchListing();
                return 0;
            }
            TFunction *returning = run.Function;
            TFunction *caller = run.CallStack.back();
            run.CallStack.pop_back();
            run.ValueStack.push_back(returning->ResultVar.get());
            run.Function = caller;
            run.Command = caller->ReturnCommand ? caller->ReturnCommand->Next : nullptr;
            caller->ReturnCommand = nullptr;
            if (mode == rmStepOver || mode == rmStepInto) {
                // The rest of the step is a step into from the command after the call.
                mode = rmStepInto;
                if (run.Command) {
                    startLine = lastLine = run.Command->Line;
                    startFunction = caller;
                    first = true;
                }
            }
            break;
        }
        default:
            TraceMessage(2, "ERROR", cmd->Line, "runtime error: unknown command (%d)\n", int(cmd->Kind));
            return Fail(2012, cmd->Line, outcome);
        }
    }

    TraceFunctionState();
    if (TCommand *cmd = run.Command) {
        outcome.Line = cmd->Line;
        outcome.BlockLine = BlockLineOf(run.Function, cmd->Line);
        outcome.Result = nullptr;
        TraceMessage(1, "INFO: ", 0, "breakpoint entered.\n");
    } else {
        outcome.Line = 0;
        outcome.BlockLine = 0;
        outcome.Result = run.Function->ResultVar.get();
    }
    WriteWatchListing();
    return 0;
}

int CallProgramFunction(TProgram &program, TFunction &function, int32_t mode, TRunOutcome &outcome)
{
    outcome = TRunOutcome();
    StartRun(program, function);
    TInterpreterContext &ctx = Ctx();
    TCellList &hostCells = ctx.HostCells;

    // The formal parameters in the order of the parameter list, which is the order the host passes them.
    constexpr size_t MaxFormals = 50;
    std::vector<TCell *> formals;
    for (const std::string &name : function.Formals) {
        if (formals.size() == MaxFormals)
            break;
        formals.push_back(function.FindVariable(name));
    }

    for (size_t k = 0; k < hostCells.size(); ++k) {
        TCell &host = *hostCells[k];
        TCell *formal = k < formals.size() ? formals[k] : nullptr;
        if (!formal || formal->DataType != host.DataType || formal->Count != host.Count) {
            if (formal)
                TraceMessage(2, "ERROR", 0, "call parameter has wrong datatype: '%s'\n", formal->Name.c_str());
            return 2013;
        }
        host.Name = formal->Name;
    }

    for (TCell *formal : formals) {
        if (!formal || FindCell(hostCells, formal->Name))
            continue;
        TCell *cell = NewHostCell(formal->Name, formal->DataType, formal->IsArray, 1, formal->Count,
                                  formal->CharLength);
        (void)cell;
    }

    if (mode == rmDescribe)
        return 0;

    for (auto &host : hostCells) {
        TCell *formal = function.FindVariable(host->Name);
        if (!formal || formal->Kind != ckFormal) {
            TraceMessage(2, "ERROR", 0, "parameter does not exist: '%s'\n", host->Name.c_str());
            return 2011;
        }
        if (int rc = BindFormal(*formal, *host))
            return rc;
    }
    for (TCell *formal : formals) {
        if (formal && !formal->Ref) {
            TraceMessage(2, "ERROR", 0, "parameter has wrong datatype: '%s'\n", formal->Name.c_str());
            return 2013;
        }
    }

    TraceFunctionState();
    TRunState &run = ctx.Run;
    if (mode == rmDebugStart) {
        const int32_t line = run.Command ? run.Command->Line : 0;
        outcome.Line = line;
        outcome.BlockLine = BlockLineOf(&function, line);
        TraceMessage(1, "INFO: ", 0, "current position: %d\n", line);
        WriteWatchListing();
        if (!run.Command) {
            // Nothing to stop before: the function ends at once.
            outcome.Line = 0;
            outcome.BlockLine = 0;
            outcome.Result = function.ResultVar.get();
        }
        return 0;
    }
    return ExecuteCommands(mode, outcome);
}

} // namespace interpreter
