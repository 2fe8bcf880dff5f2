/*
 * Runs compiled programs as a stack machine over linked commands: variables push their cells,
 * operators pop operands and push temporaries, and jumps, calls and returns change the current
 * command. CallProgramFunction prepares a run through StartRun, binds the host's cells to the
 * formal parameters and enters ExecuteCommands, which can also be called again to go on after a
 * stop. Position, value stack and call stack live in the shared run state of the context. Popped
 * temporaries stay readable just until their pool slot is pushed again, so operators read their
 * operands before pushing a result. Failures come back as nonzero codes and leave the run without
 * a current command.
 */
#include "Executor.h"

#include "ExecutorInternal.h"

#include "Context.h"
#include "Debugger.h"
#include "HostFunctions.h"
#include "Lexer.h"
#include "Messages.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace interpreter {

// Owns the argument copies that KeepTemporary makes, keyed by formal parameter; StartRun empties
// them for the next run.
TExecutorStore TheExecutorStore;

// Copies a temporary argument into a cell that outlives the value stack slot. Pool slots are
// chosen by stack depth: for a call with the argument X+1 on an otherwise empty stack, the sum
// sits in slot 0, and the callee's first own result would overwrite it there. There is one copy
// per formal, reused by the next call, which is enough because a function cannot be active twice.
TCell *KeepTemporary(TCell &temp, const TCell &formal)
{
    std::unique_ptr<TCell> &copy = TheExecutorStore.BoundTemporaries[&formal];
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

namespace {

int StackError(int32_t line)
{
    TraceMessage(2, "ERROR", line, "stack error\n");
    return 2008;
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

// Pops a scalar that must be INTEGER. The caller picks the code for a wrong type, and can so tell
// it from the 2008 of a failed pop, which PopValue has already traced.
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

// The right operand was pushed last and is popped first. Text is refused for + - * with 1013,
// while division and power read it as 0 through NumericOperand.
int Arithmetic(int op, int32_t line)
{
    TCell *right = PopValue(false, line);
    TCell *left = right ? PopValue(false, line) : nullptr;
    if (!left)
        return 2008;
    const TDataType lt = left->DataType, rt = right->DataType;
    // Relies on the token order: of the five operators that EvaluatePostfix sends here, plus,
    // minus and mult must not lie above tkMult, and div and power must. Two INTEGER operands of a
    // division therefore take the double path.
    const bool additive = op <= tkMult;
    if (additive && (lt == dtCharacter || rt == dtCharacter))
        return 1013;
    // Only + - * of two INTEGER stay integer (32-bit, wrapping).
    const bool ints = additive && lt == dtInteger && rt == dtInteger;
    TFastValue v;
    if (!ComputeTyped(op, ints ? tsIntArith : tsDoubleArith, NumericOperand(*left), NumericOperand(*right), v))
        return 1030;
    // Pushing last matters: the result takes the pool slot of the left operand when that was a
    // temporary.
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
        // A text compared with a number also comes here and counts as 0.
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
    // NOT has one operand and must return before the second pop, which would take a value
    // belonging to the surrounding expression.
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

// Computes in double whatever the operand type, so an INTEGER argument gives a DOUBLE result. A
// text or LOGICAL argument reads as 0, which the logarithms refuse with 1043.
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
        // Written as a negation so that NaN is refused too; x <= 0.0 would let it through.
        if (!(x > 0.0))
            return 1043;
        r = std::log(x);
        break;
    // Just tkLog10 gets here, as EvaluatePostfix sends no other operator beyond those listed
    // above.
    default:
        if (!(x > 0.0))
            return 1043;
        r = std::log10(x);
        break;
    }
    PushTemporary("RetValue trigometric", dtDouble)->Doubles()[0] = r;
    return 0;
}

// The argument count lies on top of the stack with the values below it. MIN(4, 2, 7) pops 3, then
// 7, 2 and 4, and best goes 7, 2, 2. The result is a DOUBLE even when the arguments are INTEGER.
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
        // The first value seeds best; starting from 0.0 would give MIN(4, 7) the result 0.
        if (k == 0 || (op == tkMin ? x < best : x > best))
            best = x;
    }
    PushTemporary(op == tkMin ? "RetValue min" : "RetValue max", dtDouble)->Doubles()[0] = best;
    return 0;
}

// Expects the index on top and the array below it. The element is copied into a temporary, so a
// later assignment to the array does not change a value already waiting on the stack.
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
    // PopValue returns array cells without following Owner(), so an array parameter that has no
    // storage behind it must be caught here, before an element is read.
    if (!array->HasStorage()) {
        TraceMessage(2, "ERROR", line, "unresolved formal parameter\n");
        return 1024;
    }
    // Storage starts at 0 while the index starts at Lower: with Lower 5, index 7 reads offset 2.
    const int32_t offset = index - array->Lower;
    switch (array->DataType) {
    case dtCharacter: {
        // The temporary gets the array's CharLength, so its buffer is sized for an element of this
        // array.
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

// Assigns a list of values to a range of an array. From the bottom the stack holds the array, the
// lower bound, the upper bound, the values and their count, and the pops run in the opposite
// order. For elements 2 to 4 the count must be 3.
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
    // Filled from the back because the last value is popped first. The pointers may refer to pool
    // slots, so nothing may be pushed until the assignments below are done.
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
    // Subtracted in 64 bits, since a wide range such as -2000000000 to 2000000000 overflows 32. An
    // empty list cannot pass: the check above ensures lower <= upper, so the range has at least
    // one element.
    if (int64_t(count) != int64_t(upper) - int64_t(lower) + 1) {
        TraceMessage(2, "ERROR", line, "parameter count error\n");
        return 2008;
    }
    // Elements read from an array were copied by ElementRead, so storing the first value does not
    // alter such values further on. If one assignment fails, the elements stored before it keep
    // their new values.
    for (int32_t k = 0; k < count; ++k)
        if (int rc = AssignValue(*array, lower + k, *values[size_t(k)]))
            return rc;
    return 0;
}

// Pops the value, the index and the target. An index is expected for a scalar target too, so the
// code that pushes the operands must supply one in either case. Nothing is pushed in return.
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
    // The command itself has not been executed and stays current, so the next ExecuteCommands call
    // begins with it.
    outcome.Line = command.Line;
    outcome.BlockLine = BlockLineOf(Ctx().Run.Function, command.Line);
    outcome.Result = nullptr;
    TraceMessage(1, "INFO: ", 0, "current position: %d\n", command.Line);
    WriteWatchListing();
    return 0;
}

} // namespace

// A run that failed stays stopped for good: nothing can be continued from it.
int FailRun(int code, int32_t line, TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    outcome.Line = line;
    outcome.BlockLine = BlockLineOf(run.Function, line);
    outcome.Result = nullptr;
    WriteWatchListing();
    // With no current command, a further ExecuteCommands call returns 2019. The listing is written
    // before this, while the position is still set.
    run.Command = nullptr;
    return code;
}

// Ends the run at a return with an empty call stack. The outcome is taken from the function that
// is current at that moment, so run.Function must still be set.
void EndProgram(TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    EndedOutcome(outcome, *run.Function);
    TraceMessage(1, "INFO: ", 0, "program ends\n");
    run.ProgramEnded = true;
    run.Command = nullptr;
    TraceFunctionState();
    WriteWatchListing();
}

// LOGICAL and CHARACTER cells count as 0 here, unlike in CellAsInt, which reads a LOGICAL.
double CellAsDouble(TCell &cell)
{
    switch (cell.DataType) {
    case dtInteger: return double(cell.Ints()[0]);
    case dtReal: return double(cell.Reals()[0]);
    case dtDouble: return cell.Doubles()[0];
    default: return 0.0;
    }
}

// Reads a cell as a truth value. REAL and DOUBLE become 1 for anything but zero, so 0.5 gives 1
// and is not truncated to 0, while INTEGER and LOGICAL keep their stored number.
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

// Takes the top cell off the stack and follows a scalar formal parameter to the cell it is bound
// to. A null result means failure, already traced here, and the entry is gone from the stack even
// then. The optional declared receives the cell as it was pushed, before the binding is followed.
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

// Pushes a pool cell picked by the current stack depth. After two operands at depths 0 and 1 are
// popped, the result lands in slot 0 and overwrites whatever temporary was there. The caller must
// not need that old content any more, and must write the new value itself.
TCell *PushTemporary(const char *name, TDataType type, int32_t charLength)
{
    std::vector<TCell *> &stack = Ctx().Run.ValueStack;
    TCell *t = PoolCellAt(stack.size());
    // This shortcut skips Init, so the slot still holds its former bits until the caller stores
    // the result.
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

// Dumps the result variable and the variables of the current function. The early return spares the
// whole walk when level 3 is not wanted, which counts because the step loop calls this at line
// changes.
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

// Puts the program into its starting state. Cells are cleared in every function, not just the one
// called, so no values of an earlier run remain in functions that are entered later. Host cells
// must be bound after this call.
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
    TheExecutorStore.BoundTemporaries.clear();
    program.ForEachFunction([](TFunction &f) {
        for (auto &v : f.Variables)
            ClearCell(*v);
        if (f.ResultVar)
            ClearCell(*f.ResultVar);
        for (auto &v : f.HeaderVars)
            ClearCell(*v);
        // A run that stopped or failed inside a call leaves the caller's return position set; it
        // must not carry over.
        f.ReturnCommand = nullptr;
    });
}

// Dispatches one operator; 0 means success and anything else is the runtime error code. Operands
// come from the value stack, and the command supplies the operator and the line for messages.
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
        // A range test on token numbers: a token inserted between these two is treated as a host
        // operation. Other unlisted operators do nothing and leave the stack as it is.
        if (op >= tkVdiDatei && op <= tkKvrLocate)
            return ExecuteHostOperation(command);
        return 0;
    }
}

// CALL FUNCTION: the callee becomes current and its formal parameters are bound to the arguments.
int EnterFunction(const TCommand &command)
{
    TRunState &run = Ctx().Run;
    const int32_t line = command.Line;
    TFunction *callee = command.Callee;
    if (!callee)
        return 2012;
    // A function has one set of variables and one ReturnCommand, so a second activation would
    // overwrite those of the first.
    if (IsActive(run, callee)) {
        TraceMessage(2, "ERROR", line, "recursive function call '%s'\n", callee->Name.c_str());
        return 1037;
    }
    // Stored in the caller, not the callee: the return command pops the caller and continues at
    // the Next of this command.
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
    // Fewer arguments than formals are accepted, and the formals beyond the count are not bound
    // here. More would index past the end of Formals.
    if (count < 0 || size_t(count) > callee->Formals.size())
        return StackError(line);
    // Arguments were pushed from first to last, so the last one is popped first and k runs down.
    // With two arguments, the first pop belongs to Formals[1].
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
        // Variables and arrays are bound directly; a copy is needed just for a computed value.
        if (value->Kind == ckTemporary)
            value = KeepTemporary(*value, *formal);
        if (int rc = BindFormal(*formal, *value))
            return rc;
    }
    return 0;
}

// Runs from the current command until the program ends, a step or breakpoint stops it, or an error
// occurs. Ending and stopping both return 0, and the outcome tells where. After a stop the run
// state stays in place, so another call continues from there.
int ExecuteCommands(int32_t mode, TRunOutcome &outcome)
{
    TRunState &run = Ctx().Run;
    outcome = TRunOutcome();
    if (!run.Command)
        return 2019;

    const bool traceLines = TraceWanted(3);
    // The decoded form is tried for a plain run without line tracing, since stepping and tracing
    // need the line checks of the loop below. When RunDecoded returns false, that loop does the
    // work.
    if (mode == rmRun && !traceLines) {
        int code = 0;
        if (RunDecoded(outcome, code))
            return code;
    }
    // Zero means no limit. With a limit of 100 the 101st command is refused before it executes.
    // Labels and line markers count as steps, and the count starts anew with each call of this
    // function.
    const int64_t stepLimit = run.StepLimit;
    int64_t steps = 0;
    int32_t startLine = run.Command->Line;
    const TFunction *startFunction = run.Function;
    int32_t lastLine = startLine;
    bool first = true;

    while (TCommand *cmd = run.Command) {
        if (mode != rmRun) {
            // The first command is exempt, otherwise continuing from a breakpoint would stop at
            // the same one again.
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
            return FailRun(StepLimitCode, cmd->Line, outcome);

        switch (cmd->Kind) {
        case cmLabel:
        case cmLineMarker:
            run.Command = cmd->Next;
            break;
        case cmVariable:
            // Pushes the cell itself, not a copy, which is what lets an assignment use it as its
            // target.
            run.ValueStack.push_back(cmd->Cell);
            run.Command = cmd->Next;
            break;
        case cmCondJump: {
            TCell *c = PopValue(false, cmd->Line);
            if (!c)
                return FailRun(2008, cmd->Line, outcome);
            if (c->DataType != dtLogical) {
                TraceMessage(2, "ERROR", cmd->Line, "invalid logical in stack\n");
                return FailRun(2009, cmd->Line, outcome);
            }
            // A false condition jumps and a true one falls through to the next command. INTEGER
            // conditions are not converted; they fail above with 2009.
            run.Command = c->Ints()[0] == 0 ? cmd->Target : cmd->Next;
            break;
        }
        case cmGoto:
            run.Command = cmd->Target;
            break;
        case cmOperator:
            if (int rc = EvaluatePostfix(*cmd)) {
                TraceMessage(2, "ERROR", cmd->Line, "runtime error: error code %d\n", rc);
                return FailRun(rc, cmd->Line, outcome);
            }
            run.Command = cmd->Next;
            break;
        case cmCallFunction:
            // EnterFunction has already made the callee's first command current, so there is no
            // advance to Next here.
            if (int rc = EnterFunction(*cmd))
                return FailRun(rc, cmd->Line, outcome);
            break;
        case cmReturn: {
            TraceMessage(7, "INFO: ", 0, "freefstack: %d bytes\n", 8);
            if (run.CallStack.empty()) {
                EndProgram(outcome);
                return 0;
            }
            TFunction *caller = ReturnToCaller(run);
            // Continues behind the call. A missing return position leaves no current command,
            // which ends the loop.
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
            return FailRun(2012, cmd->Line, outcome);
        }
    }

    TraceFunctionState();
    // A command still being set means the loop was left at a breakpoint; otherwise the commands
    // ran out and the outcome is that of a finished function.
    if (TCommand *cmd = run.Command) {
        outcome.Line = cmd->Line;
        outcome.BlockLine = BlockLineOf(run.Function, cmd->Line);
        outcome.Result = nullptr;
        TraceMessage(1, "INFO: ", 0, "breakpoint entered.\n");
    } else {
        EndedOutcome(outcome, *run.Function);
    }
    WriteWatchListing();
    return 0;
}

// Starts a function with the cells already in HostCells as arguments. They are matched to the
// formals by position, missing ones are created, and then they are bound by name. The mode decides
// whether the call ends after describing the parameters, stops before the first command or runs.
int CallProgramFunction(TProgram &program, TFunction &function, int32_t mode, TRunOutcome &outcome)
{
    outcome = TRunOutcome();
    StartRun(program, function);
    TInterpreterContext &ctx = Ctx();
    TCellList &hostCells = ctx.HostCells;

    // The formal parameters in the order of the parameter list, which is the order the host passes them
    // (all of them: no fixed table limits their number).
    std::vector<TCell *> formals;
    for (const std::string &name : function.Formals)
        formals.push_back(function.FindVariable(name));

    for (size_t k = 0; k < hostCells.size(); ++k) {
        TCell &host = *hostCells[k];
        TCell *formal = k < formals.size() ? formals[k] : nullptr;
        // A host cell beyond the last formal has no partner and also gives 2013, but without a
        // message since there is no name to report.
        if (!formal || formal->DataType != host.DataType || formal->Count != host.Count) {
            if (formal)
                TraceMessage(2, "ERROR", 0, "call parameter has wrong datatype: '%s'\n", formal->Name.c_str());
            return 2013;
        }
        // The position is turned into a name here; the search for missing cells and the binding
        // below both depend on it.
        host.Name = formal->Name;
    }

    for (TCell *formal : formals) {
        if (!formal || FindCell(hostCells, formal->Name))
            continue;
        // With formals A, B and C and two host cells, C gets a cell of its own type and size, so
        // the binding below covers it too.
        TCell *cell = NewHostCell(formal->Name, formal->DataType, formal->IsArray, 1, formal->Count,
                                  formal->CharLength);
        (void)cell;
    }

    // Leaves after the cells exist, so HostCells now describes the full parameter list although
    // nothing has run.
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
    // A formal that is still unbound would fail in the middle of the run when first read, so it is
    // refused beforehand.
    for (TCell *formal : formals) {
        if (formal && !formal->Ref) {
            TraceMessage(2, "ERROR", 0, "parameter has wrong datatype: '%s'\n", formal->Name.c_str());
            return 2013;
        }
    }

    TraceFunctionState();
    TRunState &run = ctx.Run;
    // Debugging starts in front of the first command without executing it; the next
    // ExecuteCommands call begins there.
    if (mode == rmDebugStart) {
        const int32_t line = run.Command ? run.Command->Line : 0;
        outcome.Line = line;
        outcome.BlockLine = BlockLineOf(&function, line);
        TraceMessage(1, "INFO: ", 0, "current position: %d\n", line);
        WriteWatchListing();
        if (!run.Command) {
            // Nothing to stop before: the function ends at once.
            EndedOutcome(outcome, function);
        }
        return 0;
    }
    return ExecuteCommands(mode, outcome);
}

} // namespace interpreter
