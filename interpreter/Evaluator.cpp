/*
 * Evaluates a single expression by wrapping it in a small generated program whose function EVAL
 * takes the caller's parameters and yields the value. The exported entry refuses re-entry, clears
 * the old trace and errors, and hands the term to the builder, which makes host cells, compiles
 * the text, runs EVAL and exports its result into the term. Host cells and the value stack are
 * shared context state, so the entry clears them whether or not the evaluation succeeded.
 */
#include "Compiler.h"
#include "Context.h"
#include "Executor.h"
#include "KVRInterpreter.h"
#include "Lexer.h"
#include "LibraryInterface.h"
#include "Messages.h"
#include "OleVariant.h"

#include <string>

namespace interpreter {

namespace {

bool IsCharacterType(const char *typeName)
{
    return typeName && NamesEqual(typeName, "CHARACTER");
}

// The declaration of one parameter as the generated program writes it.
std::string Declaration(const _TParamRec &p)
{
    std::string d = IsCharacterType(p.typeName) ? std::string("CHARACTER(255) ") + p.name
                                                 : std::string(p.typeName) + " " + p.name;
    // A count of 3 turns "INTEGER N" into "INTEGER N(3)"; 0 and 1 both declare a scalar.
    if (p.count > 1)
        d += "(" + std::to_string(p.count) + ")";
    return d + " \r\n";
}

int BuildEvalProgram(_TEvalTerm &term)
{
    TInterpreterContext &ctx = Ctx();
    ctx.Messages.TraceOn = 0; // an evaluation traces nothing
    ctx.Run.RequestMode = rmRun;
    ResetDiagnostics();

    const int32_t count = term.params ? term.paramCount : 0;
    // Checked before any text is built, since Declaration makes a std::string from both pointers
    // and that must not be done with null.
    for (int32_t k = 0; k < count; ++k) {
        if (!term.params[k].name || !term.params[k].typeName) {
            ReportDiagnostic(2, 1, 0, "Parameter name or type not set");
            return 2;
        }
    }

    // The result is a text when the expression begins with the name of a CHARACTER parameter.
    const std::string expression = term.expression ? term.expression : "";
    bool textResult = false;
    ctx.Lexer.Start(expression);
    if (const TToken *first = ctx.Lexer.NextToken(); first && first->Number == tkIdentifier)
        for (int32_t k = 0; k < count; ++k)
            if (NamesEqual(term.params[k].name, first->Text) && IsCharacterType(term.params[k].typeName))
                textResult = true;

    if (int rc = MakeParameterCells(count, term.params))
        return rc;

    std::string declarations, names;
    for (int32_t k = 0; k < count; ++k) {
        declarations += Declaration(term.params[k]);
        if (k)
            names += ", ";
        names += term.params[k].name;
    }
    // The same head is written twice: after the declarations in the block between /% and %/, and
    // before them in the function itself. One INTEGER parameter X gives "DOUBLE PRECISION FUNCTION
    // EVAL(X)".
    const std::string functionLine =
        std::string(textResult ? "CHARACTER(255)" : "DOUBLE PRECISION") + " FUNCTION EVAL(" + names + ") \r\n";
    const std::string text = "/%\r\n" + declarations + functionLine + "%/\r\n" + functionLine + declarations +
                             "EVAL=" + expression + " \r\n" + "END FUNCTION EVAL\r\n";

    int32_t handle = 0;
    if (int rc = CompileProgramText(text, handle))
        return rc;
    TProgram *program = ctx.Store.Find(handle);
    if (!program)
        return 2018;
    TFunction *eval = program->FindApiFunction("EVAL");
    if (!eval) {
        FreeProgram(handle);
        TraceMessage(2, "ERROR", 0, "unknown function: '%s'\n", "EVAL");
        return 1;
    }

    ctx.Messages.MessageLevel = 1;
    TRunOutcome outcome;
    int code = CallProgramFunction(*program, *eval, rmRun, outcome);
    // The export has to precede FreeProgram, because eval and its ResultVar belong to the program.
    if (code == 0 && eval->ResultVar) {
        VariantInit(term.resultCell);
        ExportCellValues(&term.resultCell, 1, *eval->ResultVar);
    }
    FreeHostCells();
    FreeProgram(handle);
    return code;
}

} // namespace

} // namespace interpreter

using namespace interpreter;

extern "C" {

KVR_API int fnKVREvaluator(_TEvalTerm *term)
{
    if (!term)
        return 2;
    const TRequestGuard guard;
    if (guard.Refused)
        return ReentryCode;
    ClearTrace();
    ClearErrors();
    const int code = BuildEvalProgram(*term);
    FlushTrace();
    FlushErrors();
    FreeHostCells();
    ClearValueStack();
    return code;
}

KVR_API int fnKVRXFreeTermParams(_TEvalTerm *term)
{
    // Frees a text result and nulls the pointer, so a second call on the same term finds nothing
    // to free.
    if (term && term->resultCell.vt == KVR_VT_STRING && term->resultCell.value.strVal) {
        ByteStringFree(term->resultCell.value.strVal);
        term->resultCell.value.strVal = nullptr;
    }
    return 0;
}

} // extern "C"
