/*
 * Holds the C entry points through which a host registers its callbacks, sends a request and frees
 * what the request handed back. fnKVRInterpreter clears the diagnostics, leaves the work to
 * RunInterpreterRequest and flushes trace and errors at the end. A fresh request turns the host's
 * parameter records into cells, compiles or finds the program and runs it; HandBack then copies
 * cells and result into newly allocated records. A run that stops midway keeps its state in the
 * shared context, where a later continue or step request takes it up.
 */
#include "LibraryInterface.h"

#include "Compiler.h"
#include "Context.h"
#include "Executor.h"
#include "Messages.h"
#include "OleVariant.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace interpreter {

namespace {

// Compares exactly, case included; 0 means unknown, also for null. It accepts the spellings
// SetParamTypeName writes, so the type names handed back can be passed in again.
int32_t ParamType(const char *typeName)
{
    if (!typeName)
        return 0;
    const std::string_view t(typeName);
    if (t == "INTEGER")
        return dtInteger;
    if (t == "REAL")
        return dtReal;
    if (t == "DOUBLE PRECISION")
        return dtDouble;
    if (t == "LOGICAL")
        return dtLogical;
    if (t == "CHARACTER")
        return dtCharacter;
    return 0;
}

// The run holds pointers into a program, so they are dropped before the store frees it. Host cells
// are not touched: a request with a negative handle has already made its parameter cells when
// FreeAllPrograms gets here.
void ForgetRun()
{
    TRunState &run = Ctx().Run;
    run.Program = nullptr;
    run.Function = nullptr;
    run.Command = nullptr;
    run.EntryFunction = nullptr;
    run.ValueStack.clear();
    run.CallStack.clear();
    run.ProgramEnded = false;
}

void FreeCellValues(_TValueCell *cells, int32_t count)
{
    if (!cells)
        return;
    for (int32_t k = 0; k < count; ++k)
        if (cells[k].vt == KVR_VT_STRING && cells[k].value.strVal)
            ByteStringFree(cells[k].value.strVal);
    std::free(cells);
}

_TValueCell *NewCellArray(int32_t count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<_TValueCell *>(std::calloc(size_t(count), sizeof(_TValueCell)));
}

bool IsDebugMode(int32_t mode) { return mode == rmContinue || mode == rmStepOver || mode == rmStepInto; }

// Step 8 to 10 of a request: parameters and result handed back to the host.
void HandBack(_TInterpreterRun &run, TFunction &function, TCell *result, bool withResultValues)
{
    TInterpreterContext &ctx = Ctx();
    run.stopLine = 0;
    run.paramCount = 0;
    _TParamRec *out = nullptr;
    int32_t n = 0;
    for (auto &cellPtr : ctx.HostCells) {
        TCell &cell = *cellPtr;
        const char *typeName = SetParamTypeName(cell.DataType);
        int32_t found = -1;
        for (int32_t k = 0; k < n; ++k)
            if (NamesEqual(out[k].name, cell.Name))
                found = k;
        if (found >= 0) {
            ByteStringFree(out[found].typeName);
            out[found].typeName = ByteStringAlloc(typeName);
            continue;
        }
        auto *grown = static_cast<_TParamRec *>(std::realloc(out, sizeof(_TParamRec) * size_t(n + 1)));
        // After a failed realloc the old block is still valid, so the records built so far are
        // kept and handed back.
        if (!grown)
            break;
        out = grown;
        _TParamRec &rec = out[n++];
        rec.name = ByteStringAlloc(cell.Name);
        rec.typeName = ByteStringAlloc(typeName);
        rec.count = cell.Count;
        rec.cells = NewCellArray(cell.Count);
        ExportCellValues(rec.cells, cell.Count, cell);
    }
    // Records bearing formal names take the prototype's names, matched by position.
    for (int32_t k = n - 1; k >= 0; --k) {
        for (size_t pos = 0; pos < function.Formals.size() && pos < function.PrototypeParams.size(); ++pos) {
            if (NamesEqual(out[k].name, function.Formals[pos])) {
                ByteStringFree(out[k].name);
                out[k].name = ByteStringAlloc(function.PrototypeParams[pos]);
                // Leaving at the first match matters. With formals A, B and prototype names B, A,
                // record A becomes B; going on would match B at the second position and turn it
                // back into A.
                break;
            }
        }
    }
    run.outParams = out;
    run.paramCount = n;

    TCell *resultVar = result ? result : function.ResultVar.get();
    run.resultParam.name = ByteStringAlloc(run.functionName ? run.functionName : "");
    run.resultParam.typeName = ByteStringAlloc(resultVar ? SetParamTypeName(resultVar->DataType) : "");
    // A describe request gets the type and count with cells left null, which FreeCellValues passes
    // over.
    run.resultParam.count = resultVar ? resultVar->Count : 0;
    run.resultParam.cells = nullptr;
    if (withResultValues && resultVar) {
        run.resultParam.cells = NewCellArray(resultVar->Count);
        ExportCellValues(run.resultParam.cells, resultVar->Count, *resultVar);
    }
}

} // namespace

const char *SetParamTypeName(int32_t type)
{
    switch (type) {
    case dtInteger: return "INTEGER";
    case dtLogical: return "LOGICAL";
    case dtReal: return "REAL";
    case dtCharacter: return "CHARACTER";
    case dtDouble: return "DOUBLE PRECISION";
    default: return "";
    }
}

// Writes count elements in the type of the cell, with values taken from its owner. Elements the
// owner lacks get 0 or an empty string: with a count of 3 and an owner of 2 elements, the third
// gets the default.
void ExportCellValues(_TValueCell *cells, int32_t count, TCell &cell)
{
    if (!cells)
        return;
    TCell *owner = cell.Owner();
    for (int32_t k = 0; k < count; ++k) {
        _TValueCell &v = cells[k];
        VariantInit(v);
        const bool has = owner && k < owner->Count;
        switch (cell.DataType) {
        case dtInteger:
        case dtLogical:
            v.vt = KVR_VT_I4;
            v.value.lVal = has ? owner->Ints()[k] : 0;
            break;
        case dtReal:
            v.vt = KVR_VT_R4;
            v.value.fltVal = has ? owner->Reals()[k] : 0.0f;
            break;
        case dtDouble:
            v.vt = KVR_VT_R8;
            v.value.dblVal = has ? owner->Doubles()[k] : 0.0;
            break;
        case dtCharacter: {
            v.vt = KVR_VT_STRING;
            const char *text = has ? owner->Text(k) : "";
            // Empty text travels as a null strVal, which MakeParameterCells reads back as an empty
            // string.
            v.value.strVal = *text ? ByteStringAlloc(text) : nullptr;
            break;
        }
        default:
            break;
        }
    }
}

// Makes a host cell for each record of a known type and copies the values in; cell elements count
// from 1, record elements from 0. An unknown type is reported and skipped, while a failing setter
// ends the work with its code, and fnKVRInterpreter then frees the cells made so far.
int MakeParameterCells(int32_t count, _TParamRec *records)
{
    if (!records)
        return 0;
    for (int32_t r = 0; r < count; ++r) {
        _TParamRec &rec = records[r];
        const int32_t type = ParamType(rec.typeName);
        if (!type) {
            TraceMessage(2, "ERROR", 0, "unknown parametertype: '%s'\n", rec.typeName ? rec.typeName : "");
            continue;
        }
        const int32_t n = rec.count;
        TCell *cell = NewHostCell(rec.name ? rec.name : "", type, n != 1, 1, n, type == dtCharacter ? 256 : 0);
        if (!rec.cells)
            continue;
        for (int32_t e = 1; e <= n; ++e) {
            _TValueCell &v = rec.cells[e - 1];
            int rc = 0;
            switch (type) {
            case dtInteger: rc = setIntValue(*cell, e, v.value.lVal); break;
            case dtLogical: rc = setLogicalValue(*cell, e, v.value.lVal); break;
            case dtCharacter: rc = setCharVarValue(*cell, e, v.value.strVal ? v.value.strVal : ""); break;
            case dtReal:
                // Converts the host's own value in place; if it does not come out as KVR_VT_R8, 0
                // is stored.
                VariantChangeTypeToDouble(v);
                rc = setRealValue(*cell, e, v.vt == KVR_VT_R8 ? float(v.value.dblVal) : 0.0f);
                break;
            default:
                VariantChangeTypeToDouble(v);
                rc = setDoubleValue(*cell, e, v.vt == KVR_VT_R8 ? v.value.dblVal : 0.0);
                break;
            }
            if (rc)
                return rc;
        }
    }
    return 0;
}

void FreeProgram(int32_t handle)
{
    TInterpreterContext &ctx = Ctx();
    if (ctx.Run.Program && ctx.Run.Program->Handle == handle)
        ForgetRun();
    ctx.Store.Free(handle);
}

void FreeAllPrograms()
{
    ForgetRun();
    Ctx().Store.FreeAll();
}

// Returns 0, or 1 for an unknown function, 2 for a bad mode or trace flag, 2018 for a handle
// without a program and 2019 when there is nothing to continue; other codes are passed on from the
// steps below.
int RunInterpreterRequest(_TInterpreterRun &run)
{
    TInterpreterContext &ctx = Ctx();
    run.errorLine = -1;
    run.errorBlockLine = -1;
    ctx.Messages.MessageLevel = run.messageLevel;
    const int32_t mode = run.runMode;
    if (!IsDebugMode(mode)) {
        // A request that is no continue or step starts afresh: a stopped run cannot be taken up again
        // once its host cells are gone.
        FreeHostCells();
        ctx.Run.Command = nullptr;
    }
    const bool validMode = mode == rmRun || mode == rmCompile || mode == rmDebugStart || IsDebugMode(mode) ||
                           mode == rmDescribe;
    if (!validMode || (run.traceOn != 0 && run.traceOn != 1))
        return 2;

    if (!IsDebugMode(mode)) {
        if (int rc = MakeParameterCells(run.paramCount, run.inParams))
            return rc;
        // A negative handle frees all programs and then compiles, 0 just compiles, and 1 or more
        // reuses a stored program. The new handle goes back in programHandle for the host's next
        // request.
        if (run.programHandle < 0)
            FreeAllPrograms();
        if (run.programHandle < 1) {
            int32_t handle = 0;
            const int rc = CompileProgramText(run.programText ? run.programText : "", handle);
            run.programHandle = handle;
            if (rc) {
                run.errorLine = ctx.Messages.FirstErrorLine;
                run.errorBlockLine = ctx.Messages.FirstErrorLine;
                return rc;
            }
        }
    }

    TProgram *program = ctx.Store.Find(run.programHandle);
    if (!program)
        return 2018;
    ctx.Run.RequestMode = mode;

    TRunOutcome outcome;
    int code = 0;
    TFunction *function = nullptr;
    switch (mode) {
    case rmCompile:
        return 0;
    case rmRun:
    case rmDebugStart:
    case rmDescribe: {
        if (mode != rmDescribe)
            ctx.Messages.TraceOn = run.traceOn;
        const char *name = run.functionName ? run.functionName : "";
        function = program->FindApiFunction(name);
        if (!function) {
            TraceMessage(2, "ERROR", 0, "unknown function: '%s'\n", name);
            return 1;
        }
        code = CallProgramFunction(*program, *function, mode, outcome);
        if (mode == rmDescribe) {
            HandBack(run, *function, nullptr, false);
            return 0;
        }
        break;
    }
    default: // continue, step over, step into
        // Command is where the run goes on. A fresh request and a failed one set it to null, so
        // after either there is nothing to resume. The function comes from EntryFunction because
        // functionName is not looked up here.
        if (ctx.Run.Program != program || !ctx.Run.Command)
            return 2019;
        function = ctx.Run.EntryFunction;
        code = ExecuteCommands(mode, outcome);
        break;
    }

    if (code) {
        if (outcome.Line > 0) {
            run.errorLine = outcome.Line;
            run.errorBlockLine = outcome.BlockLine;
        }
        if (mode == rmStepOver || mode == rmStepInto)
            run.stopLine = outcome.Line;
        return code;
    }
    // A line without a result means stopped, not ended: stopLine tells the host where, and no
    // records are handed back yet. At the end of a run HandBack sets stopLine to 0.
    if (!outcome.Result && outcome.Line > 0) {
        run.stopLine = outcome.Line;
        return 0;
    }
    HandBack(run, *function, outcome.Result, true);
    return 0;
}

} // namespace interpreter

using namespace interpreter;

extern "C" {

// Takes over the whole set or nothing. The values go into TCallbacks by position, so the list
// below must keep the order of its fields.
KVR_API int fnKVRInterpreterInit(TfnVdiDatei vdiDatei, TfnVdiIWert vdiIWert, TfnVdiRWert vdiRWert,
                                 TfnVdiCWert vdiCWert, TfnVdiIndex vdiIndex, TfnVdiAktuell vdiAktuell,
                                 TfnVdiFolge vdiFolge, TfnVdiVorher vdiVorher, TfnVdiErster vdiErster,
                                 TfnVdiLetzter vdiLetzter, TfnVdiFind vdiFind, TfnKVRWriteln kvrWriteln,
                                 TfnKVRGetRecord kvrGetRecord, TfnKVRLocate kvrLocate, TfnTraceSink traceSink,
                                 TfnListingSink listingSink, TfnErrorSink errorSink)
{
    const TRequestGuard guard;
    if (guard.Refused)
        return ReentryCode; // the running request keeps the callbacks it started with
    TCallbacks next{vdiDatei, vdiIWert, vdiRWert, vdiCWert, vdiIndex, vdiAktuell, vdiFolge, vdiVorher, vdiErster,
                    vdiLetzter, vdiFind, kvrWriteln, kvrGetRecord, kvrLocate, traceSink, listingSink, errorSink};
    if (!next.Complete())
        return 1; // the callbacks registered before stay in force
    Ctx().Callbacks = next;
    return 0;
}

// The guard comes before any clearing, so a refused call made during a running request cannot wipe
// that request's diagnostics. Host cells are kept only after a success whose program has not
// ended, because a continue needs them.
KVR_API int fnKVRInterpreter(_TInterpreterRun *run)
{
    if (!run)
        return 2;
    const TRequestGuard guard;
    if (guard.Refused)
        return ReentryCode;
    ClearTrace();
    ClearErrors();
    ResetDiagnostics();
    const int code = RunInterpreterRequest(*run);
    if (code) {
        ClearValueStack();
        FreeHostCells();
        Ctx().Run.Command = nullptr; // a failed run cannot be continued
    } else if (Ctx().Run.ProgramEnded) {
        FreeHostCells();
    }
    FlushTrace();
    FlushErrors();
    return code;
}

// Frees what HandBack allocated; inParams is not touched. paramCount is 0 afterwards, so the host
// must set it again before a request with parameters. Pointers are nulled, so a second call does
// not free the same memory again.
KVR_API int fnKVRXFreeParams(_TInterpreterRun *run)
{
    if (!run)
        return 0;
    if (run->outParams) {
        for (int32_t k = 0; k < run->paramCount; ++k) {
            _TParamRec &rec = run->outParams[k];
            FreeCellValues(rec.cells, rec.count);
            ByteStringFree(rec.name);
            ByteStringFree(rec.typeName);
        }
        std::free(run->outParams);
        run->outParams = nullptr;
    }
    ByteStringFree(run->resultParam.name);
    ByteStringFree(run->resultParam.typeName);
    run->resultParam.name = nullptr;
    run->resultParam.typeName = nullptr;
    FreeCellValues(run->resultParam.cells, run->resultParam.count);
    run->resultParam.cells = nullptr;
    run->paramCount = 0;
    return 0;
}

} // extern "C"
