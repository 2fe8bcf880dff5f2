/*
 * Compiles program text into chains of commands for each function, by recursive descent with one
 * token of lookahead in Tok. Compile reads blocks; a block header declares the prototype of a
 * function, and the definitions after it are compiled one by one into declarations and statements.
 * Values are emitted before the operator that uses them, and control flow becomes labels and
 * jumps. Methods return 0 or an error code that was already reported; many errors are only
 * reported and compiling goes on, so the final verdict comes from the first recorded error.
 * Functions own their cells and commands, while the command chains point to them.
 */
#include "Compiler.h"

#include "CompilerState.h"

#include <cstdio>

namespace interpreter {

// ---- tokens, diagnostics, code -----------------------------------------------------------------

void TCompiler::SkipToLineEnd()
{
    // Stops on the line end without consuming it. The test for the end of the file is needed as
    // well, or a last line without a line end would never finish the loop.
    while (!At(tkNewLine) && !At(tkEndOfFile))
        Next();
}

void TCompiler::SkipLine()
{
    // Leaves the first token of the next line current, which is where compiling resumes after an
    // error.
    SkipToLineEnd();
    if (At(tkNewLine))
        Next();
}

int TCompiler::Diag(int code, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // Reports at the current token, so call it before moving on, or use DiagAt with a saved
    // position. The code is handed back for use in a return; a caller that ignores it goes on
    // compiling, but the error stays recorded.
    ReportDiagnosticV(code, Tok->Line, Tok->BlockMarkers, format, args);
    va_end(args);
    return code;
}

int TCompiler::Plain(int code, const char *message)
{
    // The message is passed on as plain text, not as a format, so it may contain a percent sign,
    // as the one for the closing marker of a main block does.
    ReportDiagnosticText(code, Tok->Line, Tok->BlockMarkers, message, "");
    return code;
}

int TCompiler::Expect(int32_t token, int code, const char *message)
{
    // On a mismatch the token is not consumed, so recovery starts from the unexpected token.
    if (!At(token))
        return Plain(code, message);
    Next();
    return 0;
}

int TCompiler::DiagAt(int code, int line, int blockMarkers, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // For messages about something the lexer has already passed, such as a variable found unused
    // only at the end of its function.
    ReportDiagnosticV(code, line, blockMarkers, format, args);
    va_end(args);
    return code;
}

TCommand *TCompiler::Emit(TFunction &f, TCommandKind kind)
{
    // The command gets the line of the current token, so for code that spans a line end it matters
    // whether it is emitted before or after Next.
    TCommand *c = f.NewCommand(kind, Tok->Line);
    f.Append(c);
    return c;
}

TCommand *TCompiler::EmitVariable(TFunction &f, TCell *cell)
{
    TCommand *c = Emit(f, cmVariable);
    c->Cell = cell;
    return c;
}

TCommand *TCompiler::EmitOperator(TFunction &f, int32_t op)
{
    // The operands must be in the chain already: operators follow the values they work on.
    TCommand *c = Emit(f, cmOperator);
    c->Op = op;
    return c;
}

TCommand *TCompiler::NewLabel(TFunction &f, const char *text)
{
    // The label is created but not yet placed, so a forward jump can name it as its target before
    // its position is known. AppendLabel must follow later, and only once for a label.
    TCommand *c = f.NewCommand(cmLabel, Tok->Line);
    c->LabelText = text;
    return c;
}

void TCompiler::AppendLabel(TFunction &f, TCommand *label)
{
    // The line from creation is replaced by the line where the label lands.
    label->Line = Tok->Line;
    f.Append(label);
}

void TCompiler::EmitJump(TFunction &f, TCommandKind kind, TCommand *target)
{
    Emit(f, kind)->Target = target;
}

TCell *TCompiler::AddCompilerCell(TFunction &f, std::unique_ptr<TCell> cell)
{
    f.CompilerCells.push_back(std::move(cell));
    // The function owns the cell; commands keep the plain pointer, which stays valid while the
    // function lives.
    return f.CompilerCells.back().get();
}

TCell *TCompiler::IntegerCell(TFunction &f, const std::string &name, int32_t value, TCellKind kind)
{
    TCell *c = AddCompilerCell(f, NewCompilerCell(name, dtInteger, kind, 0));
    // A scalar INTEGER cell owns its storage, so the value can be written directly without the
    // index checks of the setters.
    c->Ints()[0] = value;
    return c;
}

TCell *TCompiler::CountCell(TFunction &f, const char *nameFormat, int32_t count)
{
    return IntegerCell(f, HiddenName(nameFormat), count, ckCompiler);
}

TCell *TCompiler::ZeroCell(TFunction &f)
{
    // Only ever the left operand of a negation, never stored into, so one per function serves.
    if (TCell *c = FindCell(f.CompilerCells, "_const_0"))
        return c;
    return IntegerCell(f, "_const_0", 0, ckConstant);
}

std::string TCompiler::HiddenName(const char *format)
{
    // The format must take exactly one int. The counter is raised first, so the first hidden name
    // of a compile carries 1; names are cut at 63 characters.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, ++C.HiddenNameCounter);
    return buf;
}

bool TCompiler::ReserveStorage(int64_t bytes)
{
    // One request may not exceed the limit for a cell, nor the sum the limit for the program. A
    // refused request is not added to the sum.
    if (bytes > int64_t(MaxCellBytes) || ProgramBytes + bytes > MaxProgramBytes)
        return false;
    ProgramBytes += bytes;
    return true;
}

// ---- program and blocks ------------------------------------------------------------------------

int TCompiler::Compile(int32_t &handle)
{
    ResetErrorCount();
    C.HiddenNameCounter = 0;
    Program = &C.Store.NewProgram();
    handle = Program->Handle;
    bool mainSeen = false;
    // Frees the unfinished program and resets the caller's handle, so a failed compile leaves no
    // handle that points to freed data.
    auto fail = [&](int code) {
        C.Store.Free(handle);
        handle = 0;
        return code;
    };

    Next();
    while (!At(tkEndOfFile)) {
        int rc = 0;
        if (At(tkFuncDeclOn) || At(tkMainBlockDeclOn)) {
            auto block = std::make_unique<TBlock>();
            block->Main = At(tkMainBlockDeclOn);
            // Block is a plain pointer to the newest block and the target of the definitions that
            // follow. It stays valid when more blocks are inserted, since the list moves only the
            // owning pointers.
            Block = block.get();
            Program->Blocks.insert(Program->Blocks.begin(), std::move(block));
            if (Block->Main) {
                // A second main block is reported but still compiled, so errors inside it are
                // found in the same pass.
                if (mainSeen)
                    Diag(1046, "only one mainblock allowed.");
                mainSeen = true;
            }
            Next();
            rc = CompileBlockHeader();
        } else if (!Block) {
            // Text before the first block marker ends the compile at once, because there is no
            // block that a definition could belong to.
            fail(1047);
            Diag(1047, "Block declaration missing");
            return 1047;
        } else {
            rc = CompileFunctionDefinition();
        }
        // Gives up the rest of the line and goes on with the next one. A single mistake in a
        // function can therefore cause further messages from the lines left over.
        if (rc)
            SkipLine();
        if (TooManyErrors()) {
            fail(1045);
            Diag(1045, "Maximal errorcount reached: %d", 100);
            return 1045;
        }
    }
    // Catches errors that were reported but not returned, such as a variable declared twice. A
    // zero from the last function does not mean that the program compiled.
    if (int code = C.Messages.FirstErrorCode)
        return fail(code);

    // Calls are marked only now, when all functions are compiled, because a function may be called
    // from one that is compiled later.
    Program->ForEachFunction([](TFunction &f) {
        for (TCommand *c = f.FirstCommand; c; c = c->Next)
            if (c->Kind == cmCallFunction && c->Callee)
                c->Callee->Called = true;
    });
    // Blocks and functions are kept newest first; the warnings follow the text.
    for (auto b = Program->Blocks.rbegin(); b != Program->Blocks.rend(); ++b)
        for (auto f = (*b)->Functions.rbegin(); f != (*b)->Functions.rend(); ++f)
            if (!(*f)->Called && !(*f)->Declared)
                DiagAt(1503, (*f)->DefLine, (*f)->BlockMarkerCount, "unused local function %s", (*f)->Name.c_str());
    return 0;
}

int TCompiler::CompileBlockHeader()
{
    // The opening marker stands on a line of its own.
    if (At(tkNewLine))
        Next();

    TCellList headerVars;
    TDataType prototypeType = dtNone;
    int32_t prototypeSize = 0;
    // A type here begins either a line of header variables or a typed prototype; which one is
    // known only when the token after the type is FUNCTION or not.
    while (IsTypeToken(Tok->Number)) {
        TDataType type;
        int32_t size;
        if (int rc = CompileTypeSpec(type, size))
            return rc;
        if (At(tkFunction)) {
            // A typed prototype, as "DOUBLE PRECISION FUNCTION EVAL(X)"; the definition must agree.
            prototypeType = type;
            prototypeSize = size;
            break;
        }
        // The result is ignored on purpose: a bad line has been reported and skipped, so the next
        // header line can still be read.
        CompileDeclarationNames(nullptr, headerVars, type, size, ckHeader);
    }
    if (int rc = Expect(tkFunction, 1001, "FUNCTION prototype missing"))
        return rc;
    if (!At(tkIdentifier))
        return Diag(1022, "functionname expected");
    const std::string name = Tok->Text;
    if (TFunction *existing = Block->FindFunction(name); existing && existing->Declared)
        Diag(1040, "functionprototype already exists: '%s'", name.c_str());
    else if (Program->FindApiFunction(name))
        Diag(1040, "function already exists: '%s'", name.c_str());

    auto function = std::make_unique<TFunction>();
    TFunction &f = *function;
    f.Name = name;
    f.Declared = true;
    // dtNone stands for a prototype without a type; the definition is then free to choose one.
    f.PrototypeType = prototypeType;
    f.PrototypeSize = prototypeSize;
    f.DefLine = Tok->Line;
    f.BlockMarkerCount = Tok->BlockMarkers;
    // The reference f stays valid after the move, because only the owning pointer changes place.
    Block->Functions.insert(Block->Functions.begin(), std::move(function));
    Next();

    if (int rc = CompileParameterClause(name, f.PrototypeParams, "parameterlist of prototype with '(' expected."))
        return rc;
    if (int rc = Expect(Block->Main ? tkMainBlockDeclOff : tkFuncDeclOff, 1012,
                        Block->Main ? "%/ expected " : "&/ expected "))
        return rc;
    if (int rc = Expect(tkNewLine, 1012, "newline expected (7) "))
        return rc;

    // Every parameter of the prototype needs a variable in the header. The parameter list comes
    // last, so this can be checked only now.
    for (const std::string &p : f.PrototypeParams)
        if (!FindCell(headerVars, p))
            Diag(1002, "undeclared parameter: '%s'", p.c_str());
    // The variables are handed over only when the whole header was read; an early return drops
    // them.
    f.HeaderVars = std::move(headerVars);
    return 0;
}

int TCompiler::CompileParameterList(const std::string &functionName, std::vector<std::string> &names)
{
    while (At(tkIdentifier)) {
        // Reported without stopping, so the remaining parameters are still read and later messages
        // refer to the full list.
        if (NamesEqual(Tok->Text, functionName))
            Diag(1024, "formal parameter with name of function is not allowed: '%s'", Tok->Text.c_str());
        names.push_back(Tok->Text);
        Next();
        if (At(tkComma)) {
            Next();
            continue;
        }
        if (At(tkRightParen))
            return 0;
        return Diag(1039, "parameterlist");
    }
    // Also reached for "()", which gives an empty list; the caller then checks for the closing
    // parenthesis.
    return 0;
}

int TCompiler::CompileParameterClause(const std::string &functionName, std::vector<std::string> &names,
                                      const char *missingOpen)
{
    if (int rc = Expect(tkLeftParen, 1006, missingOpen))
        return rc;
    if (int rc = CompileParameterList(functionName, names))
        return rc;
    if (int rc = Expect(tkRightParen, 1035, "')' missing"))
        return rc;
    // Consuming the line end leaves the first token of the next line current. Prototypes and
    // definitions share this clause and differ only in the message for a missing opening
    // parenthesis.
    return Expect(tkNewLine, 1012, "newline expected (7) ");
}

int TCompiler::CompileTypeSpec(TDataType &type, int32_t &size)
{
    switch (Tok->Number) {
    case tkInteger:
    case tkLogical:
    case tkReal:
    case tkCharacter:
        type = TDataType(Tok->Number);
        Next();
        break;
    case tkDouble:
        Next();
        if (!At(tkPrecision))
            return Diag(1033, "'PRECISION' expected");
        type = dtDouble;
        Next();
        break;
    default:
        return Diag(1023, "Token=%s is not a deklaration", TokenName(Tok->Number));
    }
    // Size 0 means that none was given. For CHARACTER(20) the 20 is the text length; for
    // INTEGER(20) in front of FUNCTION it is the number of elements of the result.
    size = 0;
    if (At(tkLeftParen)) {
        Next();
        if (!At(tkConstInt))
            return Diag(1034, "Token=%s is not a array dimension", TokenName(Tok->Number));
        const int64_t value = std::strtoll(Tok->Text.c_str(), nullptr, 10);
        if (value < 1)
            return Diag(1026, "array dimension negative or zero");
        // Larger values are held at the 32-bit maximum rather than wrapping to a small or negative
        // size; the storage check refuses them later.
        size = value > INT32_MAX ? INT32_MAX : int32_t(value);
        Next();
        if (!At(tkRightParen))
            return Diag(1035, "Token=%s ')' expected", TokenName(Tok->Number));
        Next();
    }
    return 0;
}

int TCompiler::CompileDeclarationLine(TFunction *function, TCellList &list, TCellKind headerKind)
{
    TDataType type;
    int32_t size;
    if (int rc = CompileTypeSpec(type, size)) {
        // CompileDeclarationNames skips its own failed lines but a failed type does not, so it is
        // done here. Either way the caller continues on a new line and its loop moves forward.
        SkipLine();
        return rc;
    }
    return CompileDeclarationNames(function, list, type, size, headerKind);
}

int TCompiler::CompileDeclarationNames(TFunction *function, TCellList &list, TDataType type, int32_t size,
                                       TCellKind headerKind)
{
    auto failLine = [&](int code) {
        SkipLine();
        return code;
    };
    // A bound: an integer constant with an optional "-".
    auto bound = [&](int64_t &value) {
        const bool negative = At(tkMinus);
        if (negative)
            Next();
        if (!At(tkConstInt))
            return Diag(1013, "Token=%s is not a array dimension", TokenName(Tok->Number));
        value = std::strtoll(Tok->Text.c_str(), nullptr, 10);
        // The limit is applied before the sign, so a bound lies between -2147483647 and 2147483647
        // and fits the 32-bit fields of the cell.
        value = std::min<int64_t>(value, INT32_MAX);
        if (negative)
            value = -value;
        Next();
        return 0;
    };
    for (;;) {
        if (!At(tkIdentifier))
            return failLine(Diag(1023, "',' expected"));
        const std::string name = Tok->Text;
        const int32_t line = Tok->Line, markers = Tok->BlockMarkers;
        Next();
        bool isArray = false;
        int64_t lower = 0, upper = 0;
        if (At(tkLeftParen)) {
            Next();
            if (int rc = bound(lower))
                return failLine(rc);
            if (At(tkRange)) {
                Next();
                if (int rc = bound(upper))
                    return failLine(rc);
            } else {
                // A single number is the upper bound and the lower one is 1, so A(5) runs from 1
                // to 5, while A(-2:3) has six elements. A(0) becomes 1 to 0 and is refused below.
                upper = lower;
                lower = 1;
            }
            if (!At(tkRightParen))
                return failLine(Diag(1035, "token=%s ')' expected", TokenName(Tok->Number)));
            Next();
            if (upper < lower)
                return failLine(Diag(1026, "range from=%d > to %d ", int(lower), int(upper)));
            isArray = true;
        }
        const int32_t charLength = type == dtCharacter ? size : 0;
        // Header variables and formal parameters own no storage, so they do not count towards the
        // program's limit.
        const bool storage = headerKind != ckHeader && !(function && function->IsFormal(name));
        // Checked in 64 bits before the cell is created, so an oversized array is refused without
        // being allocated.
        if (storage && !ReserveStorage(int64_t(CellBytes(type, isArray ? upper - lower + 1 : 1, charLength))))
            return failLine(Diag(1026, "array dimension too large: '%s'", name.c_str()));

        if (function && NamesEqual(name, function->Name)) {
            // No cell is added for this name, because inside the function it stands for the
            // result.
            Diag(1038, "variable with name of function is not allowed: '%s'", name.c_str());
        } else {
            // The second cell is added all the same; lookups find the first one, and the recorded
            // error fails the compile.
            if (FindCell(list, name))
                Diag(1038, "variable declared twice: %s", name.c_str());
            TCellKind kind = headerKind;
            // Whether a declared name is a parameter is decided by the parameter list, which must
            // therefore be read before the declarations.
            if (function)
                kind = function->IsFormal(name) ? ckFormal : ckLocal;
            list.push_back(NewVariableCell(name, type, isArray, int32_t(lower), int32_t(upper), kind, charLength,
                                           line, markers));
        }
        if (At(tkComma)) {
            Next();
            continue;
        }
        if (At(tkNewLine)) {
            Next();
            return 0;
        }
        return failLine(Diag(1023, "',' expected"));
    }
}

int TCompiler::CompileFunctionDefinition()
{
    TDataType type;
    int32_t size;
    if (int rc = CompileTypeSpec(type, size))
        return rc;
    if (int rc = Expect(tkFunction, 1012, "FUNCTION definition expected."))
        return rc;
    if (!At(tkIdentifier))
        return Diag(1022, "functionname expected");
    const std::string name = Tok->Text;

    TFunction *f = Block->FindFunction(name);
    // The normal case for a prototyped function: the definition fills in the entry that the block
    // header made. A function without a prototype, or defined a second time, gets a new entry in
    // the other branch.
    if (f && f->Declared && !f->Defined) {
        if (Program->FindApiFunction(name))
            Diag(1040, "api function already exists: '%s'", name.c_str());
        if (f->PrototypeType != dtNone && (f->PrototypeType != type || f->PrototypeSize != size))
            Diag(1013, "prototype type differs from definition: '%s'", name.c_str());
    } else {
        if (Block->Main && Program->FindApiFunction(name))
            Diag(1504, "local definition hides api function: '%s'", name.c_str());
        if (f)
            Diag(1040, "local function already exists: '%s'", name.c_str());
        // After a duplicate name a new entry is still made, so the body can be compiled and
        // checked without overwriting the first definition.
        Block->Functions.insert(Block->Functions.begin(), std::make_unique<TFunction>());
        f = Block->Functions.front().get();
        f->Name = name;
    }
    f->Defined = true;
    f->DefLine = Tok->Line;
    f->BlockMarkerCount = Tok->BlockMarkers;

    // CHARACTER(20) FUNCTION returns one text of length 20, whereas INTEGER(20) FUNCTION returns
    // an array with bounds 1 to 20.
    const bool resultArray = type != dtCharacter && size > 0;
    if (!ReserveStorage(int64_t(CellBytes(type, resultArray ? size : 1, type == dtCharacter ? size : 0))))
        return Diag(1026, "array dimension too large: '%s'", name.c_str());
    // The result is kept apart from the declared variables, so it never appears among the unused
    // ones. CompileAssignment falls back to it when the function's own name is the target.
    f->ResultVar = NewVariableCell("_" + name, type, resultArray, 1, size, ckLocal,
                                   type == dtCharacter ? size : 0, Tok->Line, Tok->BlockMarkers);
    Next();

    if (int rc = CompileParameterClause(name, f->Formals, "parameterlist of function with '(' expected."))
        return rc;

    while (IsTypeToken(Tok->Number))
        CompileDeclarationLine(f, f->Variables, ckLocal);
    // A parameter gets its type and bounds only from a declaration, so each one in the list must
    // have been declared by now.
    for (const std::string &p : f->Formals)
        if (!f->FindVariable(p))
            Diag(1041, "missing declaration of parameter '%s' ", p.c_str());

    if (int rc = CompileStatements(*f))
        return rc;

    // CompileStatements stops at the first token that begins no statement; only here is it decided
    // whether that token was the right one.
    if (!At(tkEnd))
        return Diag(1042, "END missing");
    const int32_t endLine = Tok->Line;
    Next();
    if (int rc = Expect(tkFunction, 1012, "FUNCTION missing"))
        return rc;
    if (!At(tkIdentifier))
        return Diag(1012, "functionname expected");
    if (!NamesEqual(Tok->Text, name))
        return Diag(1012, "functionname wrong: '%s' != '%s'", name.c_str(), Tok->Text.c_str());
    Next();
    if (!At(tkNewLine) && !At(tkEndOfFile))
        return Diag(1012, "newline expected (8)");
    f->EndLine = endLine;
    // Every completed function ends in a return command, so a run that reaches the end of the body
    // leaves the function properly.
    f->Append(f->NewCommand(cmReturn, endLine));
    if (At(tkNewLine))
        Next();

    TraceCodeListing(*f);
    // Any push counts as use. The target of an assignment is pushed too, so a variable that is
    // only written to is not reported.
    for (TCommand *c = f->FirstCommand; c; c = c->Next)
        if (c->Kind == cmVariable && c->Cell)
            c->Cell->Referenced = true;
    for (auto &v : f->Variables)
        if (!v->Referenced)
            DiagAt(1502, v->DeclarationLine, v->BlockMarkers, "unused variable: %s", v->Name.c_str());
    return 0;
}

// ---- statements --------------------------------------------------------------------------------

int TCompiler::CompileStatements(TFunction &f)
{
    // Counts this call for as long as it lasts. IF and DO bodies come back here, so the bound
    // keeps deeply nested text from exhausting the call stack.
    TNesting nesting(Depth);
    if (nesting.TooDeep())
        return Diag(1012, "nesting too deep");
    for (;;) {
        int rc = 0;
        switch (Tok->Number) {
        case tkIf:
            rc = CompileIf(f);
            break;
        case tkDo:
        case tkDoWhile:
            rc = CompileDoWhile(f);
            break;
        case tkIdentifier:
            // A failed assignment gives up its line; a failed IF or DO goes on from where it stopped.
            if ((rc = CompileAssignment(f)))
                SkipLine();
            break;
        default:
            // ENDIF, ELSE, ENDDO, END and anything unknown end the list without an error; the
            // caller checks for the token it needs.
            return 0;
        }
        // Reaching the error limit is returned as 1045, so that the enclosing statements stop as
        // well and do not go on collecting messages.
        if (rc == 1045 || TooManyErrors()) {
            Diag(1045, "Maximal errorcount reached: %d", 100);
            return 1045;
        }
    }
}

int TCompiler::CompileAssignment(TFunction &f)
{
    const std::string name = Tok->Text;
    // Declared variables are looked up first, and the function's own name then stands for its
    // result.
    TCell *target = f.FindVariable(name);
    if (!target && NamesEqual(name, f.Name))
        target = f.ResultVar.get();
    if (!target)
        return Diag(1002, "undeclared variable: '%s'", name.c_str());
    Next();

    if (!target->IsArray) {
        if (At(tkLeftParen))
            return Diag(1003, "variable is not a array: '%s'", name.c_str());
        EmitVariable(f, target);
        // A scalar gets a fixed index of 1, so the assignment operator finds the same three
        // operands in each case: target, index and value.
        EmitVariable(f, IntegerCell(f, "_fix_index_1", 1, ckCompiler));
        return FinishAssignment(f, *target);
    }
    // An array name followed directly by "=" copies the whole array; otherwise an index or a range
    // must follow.
    if (At(tkAssignment))
        return CompileWholeArrayAssignment(f, *target);
    if (!At(tkLeftParen))
        return Diag(1005, "array dimension expected for array '%s'", name.c_str());
    Next();
    // The target is pushed before its index is compiled, since the operator expects them in that
    // order.
    EmitVariable(f, target);
    TDataType indexType;
    if (int rc = CompileExpression(f, indexType))
        return rc;
    if (At(tkRange)) {
        // target(i:j) = (/ e1, ..., en /)
        Next();
        TDataType upperType;
        if (int rc = CompileExpression(f, upperType))
            return rc;
        if (int rc = Expect(tkRightParen, 1035, "missing ')'"))
            return rc;
        if (int rc = Expect(tkAssignment, 1010, "ASSIGNMENT expected"))
            return rc;
        if (int rc = CompileArrayConstructor(f))
            return rc;
        if (int rc = Expect(tkNewLine, 1014, "NEW_LINE expected"))
            return rc;
        target->SetMark = target->Assigned = true;
        return 0;
    }
    // Tested only after the range case is ruled out, because the first expression may be either a
    // single index or the start of a range.
    if (indexType != dtInteger)
        return Diag(1013, "integer array index expexted");
    if (int rc = Expect(tkRightParen, 1035, "missing ')'"))
        return rc;
    return FinishAssignment(f, *target);
}

int TCompiler::FinishAssignment(TFunction &f, TCell &target)
{
    if (int rc = Expect(tkAssignment, 1010, "ASSIGNMENT expected"))
        return rc;
    TDataType type;
    if (int rc = CompileExpression(f, type))
        return rc;
    EmitOperator(f, tkAssignment);
    if (int rc = Expect(tkNewLine, 1001, "NEW_LINE expected"))
        return rc;
    // Set only after the right side was compiled, so the first X = X + 1 does not count X as set
    // while its own value is being read. CompileCondition reads SetMark, and CompileDoWhile reads
    // Assigned.
    target.SetMark = target.Assigned = true;
    return 0;
}

int TCompiler::CompileWholeArrayAssignment(TFunction &f, TCell &target)
{
    Next(); // "="
    if (!At(tkIdentifier))
        return Diag(1012, "array name expected");
    TCell *source = f.FindVariable(Tok->Text);
    if (!source)
        return Diag(1002, "variable expected.");
    if (!source->IsArray)
        return Diag(1013, "variable from type array expected.");
    if (!TypesCompatible(target.DataType, source->DataType))
        return Diag(1013, "array type conflict: %d %d", int(target.DataType), int(source->DataType));
    // The lengths must be equal, but the bounds may differ: (1:3) can take (5:7).
    if (source->Count != target.Count)
        return Diag(1013, "array has different length: %d %d", int(target.Count), int(source->Count));
    Next();
    if (!At(tkNewLine))
        return Diag(1012, "newline expected");

    // A loop from the upper bound down: target(i) = source(i + delta), i = i - 1.
    TCell *index = IntegerCell(f, "_running_index", target.Upper, ckCompiler);
    // The loop runs while the index is greater than this cell, so it holds the lower bound less 1.
    // A lower bound is at least -2147483647, so the subtraction stays within 32 bits.
    TCell *zero = IntegerCell(f, "_zero", target.Lower - 1, ckCompiler);
    TCell *one = IntegerCell(f, "_one", 1, ckCompiler);
    // The index starts at the upper bound on every pass, not only on the first one.
    TCell *upper = IntegerCell(f, "_upper_bound", target.Upper, ckConstant);
    // Sets the index to the upper bound: target, scalar index 1 and value, in the order the
    // assignment operator needs. The cell for 1 also serves as the step further down.
    EmitVariable(f, index);
    EmitVariable(f, one);
    EmitVariable(f, upper);
    EmitOperator(f, tkAssignment);

    TCommand *start = NewLabel(f, "start_while");
    AppendLabel(f, start);
    TCommand *end = NewLabel(f, "start_end");
    // Tested before the first copy. For bounds 1 to 3 the index takes the values 3, 2 and 1, and
    // at 0 the jump leaves the loop.
    EmitVariable(f, index);
    EmitVariable(f, zero);
    EmitOperator(f, tkBigger);
    EmitJump(f, cmCondJump, end);
    EmitVariable(f, &target);
    EmitVariable(f, index);
    EmitVariable(f, source);
    EmitVariable(f, index);
    // Arrays of the same length may have different bounds: the source is indexed by its own.
    if (const int64_t delta = int64_t(source->Lower) - int64_t(target.Lower)) {
        // For target (1:3) and source (5:7) the difference is 4, so index 3 reads source element 7
        // and index 1 reads element 5. With equal lower bounds the addition is left out.
        EmitVariable(f, IntegerCell(f, "_index_delta", int32_t(delta), ckConstant));
        EmitOperator(f, tkPlus);
    }
    // Replaces the source and its index by the element's value, which completes the three operands
    // of the assignment.
    EmitOperator(f, tkFuncIndex);
    EmitOperator(f, tkAssignment);
    // Lowers the index by 1. The first two pushes are target and scalar index, the next two the
    // operands of the subtraction.
    EmitVariable(f, index);
    EmitVariable(f, one);
    EmitVariable(f, index);
    EmitVariable(f, one);
    EmitOperator(f, tkMinus);
    EmitOperator(f, tkAssignment);
    EmitJump(f, cmGoto, start);
    AppendLabel(f, end);
    Next();
    target.SetMark = target.Assigned = true;
    return 0;
}

int TCompiler::CompileIf(TFunction &f)
{
    Next(); // IF
    TCell *condition = nullptr;
    if (int rc = CompileCondition(f, condition))
        return rc;
    // A condition that does not hold jumps to this label, where the next ELSEIF, the ELSE branch
    // or the end of the IF begins.
    TCommand *next = NewLabel(f, "next");
    EmitJump(f, cmCondJump, next);

    if (At(tkIdentifier)) {
        // IF (C) X = ...; the label behind it still belongs to the IF's line.
        const int32_t line = Tok->Line;
        if (int rc = CompileAssignment(f)) {
            // The one-line form must skip the line itself, since CompileStatements does so only
            // for an assignment that stands alone.
            SkipLine();
            return rc;
        }
        AppendLabel(f, next);
        next->Line = line;
        return 0;
    }
    if (int rc = Expect(tkThen, 1012, "THEN expected"))
        return rc;
    if (int rc = Expect(tkNewLine, 1012, "newline expected (1)"))
        return rc;
    TCommand *endif = NewLabel(f, "endif");
    if (int rc = CompileStatements(f))
        return rc;
    // A branch that was run jumps over the remaining ones. All branches share the one endif label,
    // which is placed at the end.
    EmitJump(f, cmGoto, endif);

    while (At(tkElseIf)) {
        // The label of the previous condition is placed in front of the new one, so the ELSEIF is
        // evaluated only when that condition failed. A new label then takes over for the next
        // step.
        AppendLabel(f, next);
        next = NewLabel(f, "next");
        Next();
        if (int rc = CompileCondition(f, condition))
            return rc;
        EmitJump(f, cmCondJump, next);
        if (int rc = Expect(tkThen, 1012, "THEN expected"))
            return rc;
        if (int rc = Expect(tkNewLine, 1012, "newline expected (2)"))
            return rc;
        if (int rc = CompileStatements(f))
            return rc;
        EmitJump(f, cmGoto, endif);
    }
    if (At(tkElse)) {
        Next();
        if (int rc = Expect(tkNewLine, 1012, "newline expected(3)"))
            return rc;
        AppendLabel(f, next);
        if (int rc = CompileStatements(f))
            return rc;
    } else {
        // Without an ELSE the last failed condition lands directly before endif, so nothing is
        // run.
        AppendLabel(f, next);
    }
    if (!At(tkEndIf))
        return Diag(1018, "ENDIF expected");
    AppendLabel(f, endif);
    Next();
    return Expect(tkNewLine, 1012, "newline expected (4)");
}

int TCompiler::CompileDoWhile(TFunction &f)
{
    // The lexer may deliver DO and WHILE as two tokens or DOWHILE as one; both continue at the
    // condition.
    if (At(tkDo)) {
        Next();
        if (!At(tkWhile))
            return Diag(1012, "WHILE expected");
    }
    Next(); // DOWHILE or WHILE
    TCommand *start = NewLabel(f, "start_while");
    // Placed before the condition, so the jump at the end of the body evaluates it again on each
    // pass.
    AppendLabel(f, start);
    TCell *condition = nullptr;
    if (int rc = CompileCondition(f, condition))
        return rc;
    // Cleared before the body is compiled and tested after it, to find out whether the body ever
    // assigns the loop variable.
    condition->Assigned = false;
    TCommand *end = NewLabel(f, "start_end");
    EmitJump(f, cmCondJump, end);
    if (int rc = Expect(tkNewLine, 1012, "newline expected (5)"))
        return rc;
    if (int rc = CompileStatements(f))
        return rc;
    if (!At(tkEndDo))
        return Diag(1019, "ENDDO expected");
    EmitJump(f, cmGoto, start);
    AppendLabel(f, end);
    Next();
    if (int rc = Expect(tkNewLine, 1012, "newline expected (6)"))
        return rc;
    // This looks at the text, not at a run: an assignment inside an IF is enough, even if it may
    // not be reached. A loop that never assigns its variable could not end through its condition.
    if (!condition->Assigned)
        return Diag(1044, "loopvariable not set in while loop: '%s'", condition->Name.c_str());
    return 0;
}

int TCompiler::CompileCondition(TFunction &f, TCell *&variable)
{
    const int rc = CompileConditionInner(f, variable);
    // Adds a second message with the same code, so a bad condition is recorded both with its cause
    // and as a condition.
    if (rc)
        Diag(rc, "invalid condition");
    return rc;
}

int TCompiler::CompileConditionInner(TFunction &f, TCell *&variable)
{
    if (int rc = Expect(tkLeftParen, 1009, "logical expression with '(' expected"))
        return rc;
    // If no name follows, the token's own name goes into the message, as there is no variable to
    // show.
    const std::string name = At(tkIdentifier) ? Tok->Text : std::string(TokenName(Tok->Number));
    variable = At(tkIdentifier) ? f.FindVariable(name) : nullptr;
    if (!variable)
        return Diag(1002, "undeclared variable: '%s'", name.c_str());
    // Formal parameters are exempt because their values come from the caller. The mark follows the
    // order of the text, so an assignment further down does not count yet.
    if (!variable->SetMark && !f.IsFormal(name))
        Diag(1501, "variable used before its value was set '%s'", name.c_str());
    // A condition is a single LOGICAL variable or array element, not a general expression, so
    // pushing it is all the jump needs.
    EmitVariable(f, variable);
    Next();
    if (variable->IsArray) {
        if (!At(tkLeftParen))
            return Diag(1005, "missing array index of variable '%s'", name.c_str());
        std::vector<TArgument> args;
        if (int rc = CompileArguments(f, args))
            return rc;
        if (args.empty())
            return Diag(1036, "arrayindex needs exact 1 argument: '%s'", name.c_str());
        if (args.size() > 1)
            return Diag(1032, "arrayindex needs exact 1 argument: '%s'", name.c_str());
        if (args[0].Type != dtInteger)
            return Diag(1013, "arrayindex is not INTEGER: '%s'", name.c_str());
        // Turns the pushed array and index into the element's value, so that the conditional jump
        // finds one value, as it does for a scalar.
        EmitOperator(f, tkFuncIndex);
    }
    if (variable->DataType != dtLogical)
        return Diag(1013, "variable type not boolean: '%s'", name.c_str());
    return Expect(tkRightParen, 1035, "')' expected");
}

// ---- entry points ------------------------------------------------------------------------------

int CompileProgram(int32_t &handle)
{
    // A new compiler object for each compile, so block, nesting depth and storage sum do not carry
    // over from an earlier program.
    TCompiler compiler(Ctx());
    return compiler.Compile(handle);
}

int CompileProgramText(std::string_view text, int32_t &handle)
{
    // The lexer reads from this string while the compiler runs, so it must live until
    // CompileProgram has returned.
    const std::string normalised = NormaliseProgramText(text);
    Ctx().Lexer.Start(normalised);
    const int rc = CompileProgram(handle);
    // The tokens keep copies of their texts; the lexer must not look at the freed text again.
    Ctx().Lexer.Start({});
    return rc;
}

} // namespace interpreter
