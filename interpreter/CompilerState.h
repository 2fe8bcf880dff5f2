// The compiler's working state, shared by the block and statement half and the expression half.
#pragma once

#include "Context.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace interpreter {

// What the checks of calls need to know of one compiled argument.
struct TArgument {
    TDataType Type = dtNone;
    bool IsCharConstant = false; // the argument is one character constant
    std::string Text;            // its text
};

class TCompiler {
public:
    explicit TCompiler(TInterpreterContext &context) : C(context), Lex(context.Lexer) {}
    int Compile(int32_t &handle);

private:
    // Blocks, functions, declarations and statements.
    int CompileBlockHeader();
    int CompileFunctionDefinition();
    int CompileTypeSpec(TDataType &type, int32_t &size);
    int CompileDeclarationLine(TFunction *function, TCellList &list, TCellKind headerKind);
    int CompileDeclarationNames(TFunction *function, TCellList &list, TDataType type, int32_t size,
                                TCellKind headerKind);
    int CompileParameterList(const std::string &functionName, std::vector<std::string> &names);
    // "(" parameter list ")" and the end of the line behind a function's name; `missingOpen` is the
    // message where the "(" is missing.
    int CompileParameterClause(const std::string &functionName, std::vector<std::string> &names,
                               const char *missingOpen);
    int CompileStatements(TFunction &f);
    int CompileAssignment(TFunction &f);
    int FinishAssignment(TFunction &f, TCell &target);
    int CompileWholeArrayAssignment(TFunction &f, TCell &target);
    int CompileIf(TFunction &f);
    int CompileDoWhile(TFunction &f);
    int CompileCondition(TFunction &f, TCell *&variable);
    int CompileConditionInner(TFunction &f, TCell *&variable);

    // Expressions.
    int CompileExpression(TFunction &f, TDataType &type);
    int CompileTerm(TFunction &f, TDataType &type);
    int CompileConstant(TFunction &f, TDataType &type, TCell *&cell, bool negative);
    int CompileNameTerm(TFunction &f, TDataType &type);
    int CompileBuiltin(TFunction &f, TDataType &type);
    int CompileArguments(TFunction &f, std::vector<TArgument> &args);
    int CompileIndex(TFunction &f, TCell &array);
    int CompileArrayConstructor(TFunction &f);
    int CheckFormat(const std::vector<TArgument> &args);

    // Tokens and diagnostics.
    void Next() { Tok = Lex.NextToken(); }
    bool At(int32_t token) const { return Tok->Number == token; }
    void SkipLine();
    void SkipToLineEnd();
    int Diag(int code, const char *format, ...) KVR_PRINTF(3, 4);
    // A diagnostic whose message takes no arguments (its argument text stays empty).
    int Plain(int code, const char *message);
    // Steps past `token`; where another token stands, reports `message` with `code` and gives the code.
    int Expect(int32_t token, int code, const char *message);
    int DiagAt(int code, int line, int blockMarkers, const char *format, ...) KVR_PRINTF(5, 6);
    bool TooManyErrors() const { return C.Messages.ErrorCount >= 100; }

    // Code.
    TCommand *Emit(TFunction &f, TCommandKind kind);
    TCommand *EmitVariable(TFunction &f, TCell *cell);
    TCommand *EmitOperator(TFunction &f, int32_t op);
    TCommand *NewLabel(TFunction &f, const char *text);
    void AppendLabel(TFunction &f, TCommand *label);
    void EmitJump(TFunction &f, TCommandKind kind, TCommand *target);
    TCell *AddCompilerCell(TFunction &f, std::unique_ptr<TCell> cell);
    TCell *IntegerCell(TFunction &f, const std::string &name, int32_t value, TCellKind kind);
    TCell *CountCell(TFunction &f, const char *nameFormat, int32_t count);
    TCell *ZeroCell(TFunction &f);
    std::string HiddenName(const char *format);
    bool ReserveStorage(int64_t bytes);

    TInterpreterContext &C;
    TLexer &Lex;
    TToken *Tok = nullptr;
    TProgram *Program = nullptr;
    TBlock *Block = nullptr;
    int Depth = 0;
    int64_t ProgramBytes = 0;
};

// Nesting deeper than this (parentheses, statements inside statements) is refused rather than
// risking the stack.
constexpr int MaxNesting = 200;
// All cells of one program together.
constexpr int64_t MaxProgramBytes = int64_t(64) << 20;

// Counts one level of nesting for as long as it lives.
struct TNesting {
    explicit TNesting(int &depth) : Depth(depth) { ++Depth; }
    ~TNesting() { --Depth; }
    bool TooDeep() const { return Depth > MaxNesting; }
    int &Depth;
};

inline bool IsTypeToken(int32_t t) { return t >= tkInteger && t <= tkDouble; }
inline bool TypesCompatible(TDataType a, TDataType b)
{
    return a == b || ((a == dtReal || a == dtDouble) && (b == dtReal || b == dtDouble));
}

} // namespace interpreter
