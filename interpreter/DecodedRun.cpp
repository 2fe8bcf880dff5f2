// The decoded form of a function's command list, for runs to the end (mode 1 without line trace).
#include "Context.h"
#include "Debugger.h"
#include "ExecutorInternal.h"
#include "Lexer.h"
#include "Messages.h"

#include <cstring>
#include <string>

namespace interpreter {

// A run to the end (mode 1, no line trace) does not need the command-by-command walk that stops and
// steps need. Each function's command list is decoded once into instructions whose operands are, where
// the postfix code pushed a variable, that variable itself instead of a stack slot ("deferred"); an
// operation followed by the assignment of its result becomes one instruction. Reading a deferred
// operand when the operation runs is what the postfix code does too (the stack holds references), so
// the results are the same. Every case the fast paths do not cover puts the operands on the value
// stack as the postfix code would have and runs the operation through EvaluatePostfix, so messages and
// codes stay those of the command walk.

namespace {

// The decoded run jumps from handler to handler through label addresses where the compiler has them
// (GCC, Clang); KVR_PORTABLE_DISPATCH, or any other compiler, takes a switch with the same handlers.
#if defined(__GNUC__) && !defined(KVR_PORTABLE_DISPATCH)
#define KVR_COMPUTED_GOTO 1
#else
#define KVR_COMPUTED_GOTO 0
#endif

enum TFastKind : uint8_t {
    fkPush,       // Layout: operands to put on the value stack in order (null: already there); Sub 1:
                  // all of them deferred
    fkOper,       // operation Cmd on N operands
    fkOperAssign, // operation Cmd on N operands, then the assignment Cmd2 of its result into Target(Index)
    fkCondJump,   // N = 1 operand
    fkGoto,
    fkCall,       // Cmd: CALL FUNCTION; Sub 1: the arguments and their count deferred in Layout, else all
                  // of them on the value stack
    fkReturn,
    fkGeneric,    // operation Cmd with all operands on the value stack
    fkEnd,        // behind the last command: the list ran out without RETURN
    fkExpr,       // Steps: typed instructions of one expression and its assignment; Jump: behind them;
                  // Fallback: where the same instructions run one by one
    // Typed assignments of the commonest shapes, each kind with a handler of its own (Specialise); any
    // case their handler does not cover goes to the handler of fkOperAssign, which they stay in all else.
    fkIntAdd,     // INTEGER or LOGICAL scalar target := INTEGER operand op INTEGER operand
    fkIntSub,
    fkIntMul,
    fkIntEq,
    fkIntLe,
    fkIntLt,
    fkIntGt,
    fkIntGe,
    fkIntNe,
    fkIntElementLoad,  // INTEGER or LOGICAL scalar target := element of an INTEGER or LOGICAL local array
    fkIntElementStore, // element of an INTEGER or LOGICAL local array := INTEGER operand op INTEGER operand
};

constexpr int MaxExpressionDepth = 32;

// One step of an expression computed in doubles only (every step DOUBLE PRECISION arithmetic). An operand
// is a slot of the expression's own stack, a variable read through a fixed pointer to its storage, or a
// formal parameter read through its binding. osArray: the array of an element read, which is not loaded
// as a value.
enum TOperandSource : uint8_t { osStack, osDouble, osReal, osInt, osFormal, osArray };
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
    void *TargetPtr = nullptr;          // typed forms: the target's storage unless it is formal or an array
    bool ElementTarget = false;         // typed fkOperAssign: the target is an element of array Target
    TOperandSource SourceI = osStack;   // ElementTarget: where the index comes from (Index)
    const void *PtrI = nullptr;
    int32_t Lower = 0, Upper = 0;       // fkIntElementLoad, fkIntElementStore: the local array's bounds
    int32_t *Elements = nullptr;        // and its storage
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
    in.ElementTarget = false;
    if ((in.Kind != fkOper && in.Kind != fkOperAssign) || in.N != 2)
        return;
    const int op = in.Cmd->Op;
    uint8_t sub;
    TDataType result;
    if (op == tkFuncIndex) {
        // An element read: a deferred array of a numeric or LOGICAL type and an INTEGER index.
        const TCell *array = in.Opd[0];
        if (!array || !array->IsArray || array->DataType == dtCharacter || !IsValidDataType(array->DataType) ||
            typeB != dtInteger || (in.Opd[1] && in.Opd[1]->IsArray))
            return;
        sub = tsElement;
        result = array->DataType;
    } else {
        const bool logic = op >= tkAnd && op <= tkNotEquiv;
        const bool compare = op >= tkEqual && op <= tkNotEqual;
        const bool arith = op >= tkPlus && op <= tkPower;
        if (!(logic || compare || arith) || !IsTypedOperand(in.Opd[0], typeA, logic) ||
            !IsTypedOperand(in.Opd[1], typeB, logic))
            return;
        const bool ints = typeA == dtInteger && typeB == dtInteger;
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
    }
    bool elementTarget = false;
    if (in.Kind == fkOperAssign) {
        // A scalar target, or an element of an array of a numeric or LOGICAL type by a deferred index.
        const TCell *t = in.Target, *i = in.Index;
        if (!t || t->DataType == dtCharacter || !IsValidDataType(t->DataType) || !i || i->IsArray ||
            i->DataType != dtInteger || (!t->IsArray && i->Kind == ckFormal))
            return;
        if (t->DataType == dtLogical && (result == dtDouble || result == dtReal))
            return; // refused by the assignment rules: the generic path reports it
        in.TypeT = t->DataType;
        elementTarget = t->IsArray;
    }
    in.Sub = sub;
    in.ResultType = result;
    in.M = uint8_t((in.Opd[0] ? 0 : 1) + (in.Opd[1] ? 0 : 1));
    if (sub == tsElement) {
        in.SourceA = osArray;
        in.PtrA = nullptr;
        OperandSource(in.Opd[1], dtInteger, in.SourceB, in.PtrB);
    } else {
        OperandSource(in.Opd[0], typeA, in.SourceA, in.PtrA);
        OperandSource(in.Opd[1], typeB, in.SourceB, in.PtrB);
    }
    in.ElementTarget = elementTarget;
    if (elementTarget)
        OperandSource(in.Index, dtInteger, in.SourceI, in.PtrI);
    in.TargetPtr = in.Kind == fkOperAssign && !elementTarget ? TargetStorage(in.Target, in.TypeT) : nullptr;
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
                // stays deferred. When all of them are deferred, the call takes them as they are and
                // puts them on the value stack only where it leaves the binding to EnterFunction.
                TInstr in(fkCall);
                in.Cmd = c;
                std::vector<TCell *> args(Sim.end() - std::ptrdiff_t(count + 1), Sim.end());
                if (AllDeferred(args)) {
                    in.Layout = std::move(args);
                    in.Sub = 1;
                } else {
                    FlushTop(size_t(count) + 1);
                }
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
        Specialise();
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
            if (st.Sub != tsDoubleArith || st.ElementTarget)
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

    // Typed INTEGER assignments whose operands are variables (read through a fixed pointer or, formal
    // parameters, through their binding) get the kind of their own handler. Steps of an fkExpr keep
    // their meaning: a specialised kind is still an assignment there.
    void Specialise()
    {
        auto intOperand = [](TOperandSource source) { return source == osInt || source == osFormal; };
        auto intArray = [](const TCell *c) {
            return c && c->IsArray && c->Kind != ckFormal && c->HasStorage() &&
                   (c->DataType == dtInteger || c->DataType == dtLogical);
        };
        for (TInstr &in : Out.Code) {
            if (in.Kind != fkOperAssign || in.M != 0 || (in.TypeT != dtInteger && in.TypeT != dtLogical))
                continue;
            if (in.Sub == tsElement) {
                if (in.TargetPtr && intArray(in.Opd[0]) && intOperand(in.SourceB)) {
                    in.Kind = fkIntElementLoad;
                    in.Lower = in.Opd[0]->Lower;
                    in.Upper = in.Opd[0]->Upper;
                    in.Elements = in.Opd[0]->Ints();
                }
                continue;
            }
            if ((in.Sub != tsIntArith && in.Sub != tsIntCompare) || !intOperand(in.SourceA) || !intOperand(in.SourceB))
                continue;
            if (in.ElementTarget) {
                if (intArray(in.Target) && intOperand(in.SourceI)) {
                    in.Kind = fkIntElementStore;
                    in.Lower = in.Target->Lower;
                    in.Upper = in.Target->Upper;
                    in.Elements = in.Target->Ints();
                }
                continue;
            }
            if (!in.TargetPtr)
                continue;
            switch (in.Op) {
            case tkPlus: in.Kind = fkIntAdd; break;
            case tkMinus: in.Kind = fkIntSub; break;
            case tkMult: in.Kind = fkIntMul; break;
            case tkEqual: in.Kind = fkIntEq; break;
            case tkLessThan: in.Kind = fkIntLe; break;
            case tkLess: in.Kind = fkIntLt; break;
            case tkBigger: in.Kind = fkIntGt; break;
            case tkBiggerThan: in.Kind = fkIntGe; break;
            case tkNotEqual: in.Kind = fkIntNe; break;
            default: break;
            }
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
            if (prev.Kind == fkOper && prev.Cmd->Op != tkAssignment) {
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

// A typed result as the temporary at `depth`, of type `type`: the value's own type, or REAL for an element
// of a REAL array (whose value arrives as a double that holds the float exactly).
inline void PutTemporary(size_t depth, const TFastValue &v, std::vector<TCell *> &stack, TDataType type)
{
    TCell *t = depth < TheExecutorStore.Pool.size() ? TheExecutorStore.Pool[depth].get() : PoolCellAt(depth);
    if (t->DataType == dtCharacter)
        t->Init("RetValue", v.Type, ckTemporary, false, 0, 0, 0);
    if (type == dtReal) {
        t->DataType = dtReal;
        t->Reals()[0] = float(v.D);
    } else if (v.Type == dtDouble) {
        t->DataType = dtDouble;
        t->Doubles()[0] = v.D;
    } else {
        t->DataType = v.Type;
        t->Ints()[0] = v.I;
    }
    if (stack.size() != depth)
        stack.resize(depth);
    stack.push_back(t);
}

int OperationFailed(int rc, const TCommand &cmd, TRunOutcome &outcome)
{
    TraceMessage(2, "ERROR", cmd.Line, "runtime error: error code %d\n", rc);
    return FailRun(rc, cmd.Line, outcome);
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
    if (in.Kind != fkOper) {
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



// Stores a typed result at `offset` of a cell that owns storage, by the assignment rules (the pairs
// MakeTyped allowed).
KVR_HOT void StoreTyped(TCell *t, TDataType type, const TFastValue &v, int32_t offset = 0)
{
    switch (type) {
    case dtInteger: t->Ints()[offset] = v.Type == dtDouble ? TruncateToInt(v.D) : v.I; break;
    case dtLogical: t->Ints()[offset] = v.I; break;
    case dtDouble: t->Doubles()[offset] = AsDouble(v); break;
    default: t->Reals()[offset] = float(AsDouble(v)); break;
    }
}

// The cell that holds the elements of `array` and the offset of element `index` there: false when the
// index lies outside the array's bounds or nothing holds the elements (an unbound formal parameter, a
// header array), which the generic operations report.
KVR_HOT bool ElementAt(TCell *array, int32_t index, TCell *&owner, int32_t &offset)
{
    if (index < array->Lower || index > array->Upper)
        return false;
    offset = index - array->Lower;
    owner = array->Kind == ckFormal ? array->Owner() : array->HasStorage() ? array : nullptr;
    return owner && offset < owner->Count;
}

// An element of a numeric or LOGICAL array as a value (REAL as a double, as LoadTyped has it).
KVR_HOT bool LoadElement(TCell *array, int32_t index, TFastValue &v)
{
    TCell *owner;
    int32_t offset;
    if (!ElementAt(array, index, owner, offset))
        return false;
    switch (owner->DataType) {
    case dtDouble: v = {dtDouble, 0, owner->Doubles()[offset]}; return true;
    case dtReal: v = {dtDouble, 0, double(owner->Reals()[offset])}; return true;
    default: v = {owner->DataType, owner->Ints()[offset], 0.0}; return true;
    }
}

// One typed operand; false when it does not apply at run time (an unbound formal parameter), and the
// general path takes over with nothing changed.
KVR_HOT bool LoadSource(TOperandSource source, const void *ptr, TCell *cell, TDataType type, TFastValue &v)
{
    switch (source) {
    case osDouble: v = {dtDouble, 0, *static_cast<const double *>(ptr)}; return true;
    case osReal: v = {dtDouble, 0, double(*static_cast<const float *>(ptr))}; return true;
    case osInt: v = {type, *static_cast<const int32_t *>(ptr), 0.0}; return true;
    case osStack: v = LoadTyped(cell, type); return true;
    case osArray: v = {dtNone, 0, 0.0}; return true;
    default: {
        TCell *c = Bound(cell);
        if (!c)
            return false;
        v = LoadTyped(c, type);
        return true;
    }
    }
}

// An INTEGER operand read through its fixed pointer or, a formal parameter, through its binding.
KVR_HOT bool IntOperand(TOperandSource source, const void *ptr, TCell *cell, int32_t &x)
{
    if (source == osInt) {
        x = *static_cast<const int32_t *>(ptr);
        return true;
    }
    TCell *c = Bound(cell);
    if (!c)
        return false;
    x = c->Ints()[0];
    return true;
}

// The value of a typed instruction from its loaded operands (b: the index of an element read).
KVR_HOT bool InstrValue(const TInstr &in, const TFastValue &a, const TFastValue &b, TFastValue &v)
{
    if (in.Sub == tsElement)
        return LoadElement(in.Opd[0], b.I, v);
    return ComputeTyped(in.Op, in.Sub, a, b, v);
}

// Stores the value of a typed fkOperAssign into its target; false, with nothing stored, when the target
// cannot take it here (an unbound formal parameter, an index outside the bounds).
KVR_HOT bool StoreResult(const TInstr &in, const TFastValue &v)
{
    if (void *target = in.TargetPtr) {
        switch (in.TypeT) {
        case dtInteger: *static_cast<int32_t *>(target) = v.Type == dtDouble ? TruncateToInt(v.D) : v.I; break;
        case dtLogical: *static_cast<int32_t *>(target) = v.I; break;
        case dtDouble: *static_cast<double *>(target) = AsDouble(v); break;
        default: *static_cast<float *>(target) = float(AsDouble(v)); break;
        }
        return true;
    }
    if (in.ElementTarget) {
        TFastValue index;
        TCell *owner;
        int32_t offset;
        if (!LoadSource(in.SourceI, in.PtrI, in.Index, dtInteger, index) ||
            !ElementAt(in.Target, index.I, owner, offset))
            return false;
        StoreTyped(owner, owner->DataType, v, offset);
        return true;
    }
    TCell *t = Bound(in.Target);
    if (!t)
        return false;
    StoreTyped(t, in.TypeT, v);
    return true;
}

// One typed instruction on the value stack; false when it does not apply at run time (an unbound
// formal parameter, a division by zero, an index outside the bounds), and the general path takes over
// with nothing changed.
inline bool RunTyped(const TInstr &in, std::vector<TCell *> &stack)
{
    const size_t base = stack.size() - in.M;
    TFastValue a, b, v;
    if (!LoadSource(in.SourceA, in.PtrA, in.Opd[0] ? in.Opd[0] : stack[base], in.TypeA, a) ||
        !LoadSource(in.SourceB, in.PtrB, in.Opd[1] ? in.Opd[1] : stack[in.Opd[0] ? base : base + 1], in.TypeB, b) ||
        !InstrValue(in, a, b, v))
        return false;
    if (in.Kind == fkOper) {
        PutTemporary(base, v, stack, in.ResultType);
        return true;
    }
    if (!StoreResult(in, v))
        return false;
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
        if (!DoubleArithmetic(d.Op, x, y, values[top]))
            return false;
        ++top;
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
        if (st.SourceA == osArray) {
            a = {dtNone, 0, 0.0};
        } else if (st.Opd[0]) {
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
        if (!InstrValue(st, a, b, v))
            return false;
        if (st.Kind == fkOper)
            values[top++] = v;
        else if (!StoreResult(st, v))
            return false;
    }
    return true;
}

// CALL FUNCTION when every argument binds (the checks of BindFormal made first): false, with nothing
// changed, leaves the call to EnterFunction and its messages.
inline bool EnterDecoded(TRunState &run, const TCommand &command, TCell *const *args, size_t n, size_t &used)
{
    TFunction *callee = command.Callee;
    if (!callee || n == 0 || IsActive(run, callee))
        return false;
    const TDecoded &d = *static_cast<const TDecoded *>(callee->ExecCache.get());
    const TCell *countCell = args[n - 1];
    if (countCell->IsArray || countCell->Kind == ckFormal || countCell->DataType != dtInteger)
        return false;
    const int32_t count = countCell->Ints()[0];
    if (count < 0 || size_t(count) > d.FormalCells.size() || n < size_t(count) + 1)
        return false;
    const size_t first = n - 1 - size_t(count);
    TCell *actual[64];
    if (count > 64)
        return false;
    for (int32_t k = 0; k < count; ++k) {
        TCell *v = args[first + size_t(k)];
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
    used = size_t(count) + 1;
    return true;
}

// Pushes cells onto the value stack in order.
KVR_HOT void PushAll(std::vector<TCell *> &stack, const std::vector<TCell *> &cells)
{
    for (TCell *c : cells)
        stack.push_back(c);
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

#if KVR_COMPUTED_GOTO
    // Direct threading: each handler jumps to the next one itself, which the processor predicts far
    // better than one shared jump.
    static void *const handlers[] = {&&opPush, &&opOper, &&opOper, &&opCondJump, &&opGoto, &&opCall,
                                     &&opReturn, &&opGeneric, &&opEnd, &&opExpr, &&opIntAdd, &&opIntSub,
                                     &&opIntMul, &&opIntEq, &&opIntLe, &&opIntLt, &&opIntGt, &&opIntGe,
                                     &&opIntNe, &&opIntElementLoad, &&opIntElementStore};
#define KVR_DISPATCH() goto *handlers[codeBase[ip].Kind]
#else
#define KVR_DISPATCH() goto dispatch
#endif
#define KVR_NEXT()                                                                                         \
    do {                                                                                                   \
        if (Limited && ++steps > stepLimit)                                                                \
            goto stepLimitReached;                                                                         \
        KVR_DISPATCH();                                                                                    \
    } while (0)

    KVR_NEXT();
#if !KVR_COMPUTED_GOTO
    // Standard C++: one shared jump to the same handlers.
dispatch:
    switch (codeBase[ip].Kind) {
    case fkPush: goto opPush;
    case fkOper: goto opOper;
    case fkOperAssign: goto opOper;
    case fkCondJump: goto opCondJump;
    case fkGoto: goto opGoto;
    case fkCall: goto opCall;
    case fkReturn: goto opReturn;
    case fkGeneric: goto opGeneric;
    case fkEnd: goto opEnd;
    case fkExpr: goto opExpr;
    case fkIntAdd: goto opIntAdd;
    case fkIntSub: goto opIntSub;
    case fkIntMul: goto opIntMul;
    case fkIntEq: goto opIntEq;
    case fkIntLe: goto opIntLe;
    case fkIntLt: goto opIntLt;
    case fkIntGt: goto opIntGt;
    case fkIntGe: goto opIntGe;
    case fkIntNe: goto opIntNe;
    case fkIntElementLoad: goto opIntElementLoad;
    case fkIntElementStore: goto opIntElementStore;
    }
    goto opEnd; // not reached: every kind has its handler
#endif

opPush: {
    const TInstr &in = codeBase[ip];
    if (in.Sub) // every operand deferred: plain pushes
        PushAll(stack, in.Layout);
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
            code = FailRun(2008, in.Cmd->Line, outcome);
            return;
        }
        if (c->Kind == ckFormal) {
            c = c->Owner();
            if (!c) {
                TraceMessage(2, "ERROR", in.Cmd->Line, "unresolved formal parameter\n");
                code = FailRun(2008, in.Cmd->Line, outcome);
                return;
            }
        }
    } else {
        c = PopValue(false, in.Cmd->Line);
        if (!c) {
            code = FailRun(2008, in.Cmd->Line, outcome);
            return;
        }
    }
    if (c->DataType != dtLogical) {
        TraceMessage(2, "ERROR", in.Cmd->Line, "invalid logical in stack\n");
        code = FailRun(2009, in.Cmd->Line, outcome);
        return;
    }
    ip = size_t(c->Ints()[0] == 0 ? in.Jump : in.Next);
    KVR_NEXT();
}
opGoto:
    ip = size_t(codeBase[ip].Jump);
    KVR_NEXT();
#define KVR_INT_ASSIGN(label, expression)                                                                  \
    label : {                                                                                              \
        const TInstr &in = codeBase[ip];                                                                   \
        int32_t x, y;                                                                                      \
        if (!IntOperand(in.SourceA, in.PtrA, in.Opd[0], x) || !IntOperand(in.SourceB, in.PtrB, in.Opd[1], y)) \
            goto opOper;                                                                                   \
        *static_cast<int32_t *>(in.TargetPtr) = (expression);                                              \
        ++ip;                                                                                              \
        KVR_NEXT();                                                                                        \
    }
    KVR_INT_ASSIGN(opIntAdd, int32_t(uint32_t(x) + uint32_t(y)))
    KVR_INT_ASSIGN(opIntSub, int32_t(uint32_t(x) - uint32_t(y)))
    KVR_INT_ASSIGN(opIntMul, int32_t(uint32_t(x) * uint32_t(y)))
    KVR_INT_ASSIGN(opIntEq, x == y ? 1 : 0)
    KVR_INT_ASSIGN(opIntLe, x <= y ? 1 : 0)
    KVR_INT_ASSIGN(opIntLt, x < y ? 1 : 0)
    KVR_INT_ASSIGN(opIntGt, x > y ? 1 : 0)
    KVR_INT_ASSIGN(opIntGe, x >= y ? 1 : 0)
    KVR_INT_ASSIGN(opIntNe, x != y ? 1 : 0)
#undef KVR_INT_ASSIGN
opIntElementLoad: {
    const TInstr &in = codeBase[ip];
    int32_t index;
    if (!IntOperand(in.SourceB, in.PtrB, in.Opd[1], index) || index < in.Lower || index > in.Upper)
        goto opOper; // reports the index outside the bounds
    *static_cast<int32_t *>(in.TargetPtr) = in.Elements[index - in.Lower];
    ++ip;
    KVR_NEXT();
}
opIntElementStore: {
    const TInstr &in = codeBase[ip];
    int32_t x, y, index;
    TFastValue v{dtInteger, 0, 0.0};
    if (!IntOperand(in.SourceA, in.PtrA, in.Opd[0], x) || !IntOperand(in.SourceB, in.PtrB, in.Opd[1], y) ||
        !IntOperand(in.SourceI, in.PtrI, in.Index, index) || index < in.Lower || index > in.Upper)
        goto opOper;
    ComputeTyped(in.Op, in.Sub, {dtInteger, x, 0.0}, {dtInteger, y, 0.0}, v);
    in.Elements[index - in.Lower] = v.I;
    ++ip;
    KVR_NEXT();
}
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
    bool entered;
    size_t used = 0;
    if (in.Sub) {
        entered = EnterDecoded(run, *in.Cmd, in.Layout.data(), in.Layout.size(), used);
        if (!entered)
            PushAll(stack, in.Layout);
    } else {
        // the arguments and their count are the top of the value stack
        entered = EnterDecoded(run, *in.Cmd, stack.data(), stack.size(), used);
        if (entered)
            stack.resize(stack.size() - used);
    }
    if (!entered) {
        if (int rc = EnterFunction(*in.Cmd)) {
            code = FailRun(rc, in.Cmd->Line, outcome);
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
        EndProgram(outcome);
        code = 0;
        return;
    }
    ReturnToCaller(run)->ReturnCommand = nullptr;
    code_ = frames.back().Code;
    ip = frames.back().Ip;
    frames.pop_back();
    codeBase = code_->Code.data();
    KVR_NEXT();
}
opEnd:
    // The list ran out without RETURN.
    run.Command = nullptr;
    EndedOutcome(outcome, *run.Function);
    WriteWatchListing();
    code = 0;
    return;
stepLimitReached:
    code = FailRun(StepLimitCode, codeBase[ip].Cmd ? codeBase[ip].Cmd->Line : 0, outcome);
    return;
#undef KVR_NEXT
#undef KVR_DISPATCH
}

} // namespace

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

} // namespace interpreter
