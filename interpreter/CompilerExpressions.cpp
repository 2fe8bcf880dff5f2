// Expressions, calls and built-in functions: postfix code on the command list of the function.
#include "CompilerState.h"
#include "PictureFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace interpreter {

namespace {

// Ranks the binary operators: a higher number binds tighter, and -1 marks a token that is not a
// binary operator at all. IsBinaryOperator relies on that -1, so a new binary operator needs a
// case here before CompileExpression will continue past it. The four logical operators share one
// level, so a chain of them groups from the left.
int Precedence(int32_t op)
{
    switch (op) {
    case tkPower: return 12;
    case tkMult:
    case tkDiv: return 11;
    case tkPlus:
    case tkMinus: return 10;
    case tkLessThan:
    case tkLess:
    case tkBigger:
    case tkBiggerThan: return 8;
    case tkEqual:
    case tkNotEqual: return 7;
    case tkAnd:
    case tkOr:
    case tkEquiv:
    case tkNotEquiv: return 4;
    default: return -1;
    }
}

bool IsBinaryOperator(int32_t t) { return Precedence(t) >= 0; }

// The range test depends on the order of the token numbers: a token placed between tkConstChar and
// tkConstTrue counts as a constant and is sent to CompileConstant, which answers 1011 if it has no
// case for it.
bool IsConstantToken(int32_t t) { return t == tkConstPi || (t >= tkConstChar && t <= tkConstTrue); }

// Two ranges of token numbers, so the order of the enumeration matters here too. A token that
// falls inside a range but has no case in CompileBuiltin ends there with error 1012.
bool IsBuiltinToken(int32_t t) { return (t >= tkVdiDatei && t <= tkKvrLocate) || (t >= tkSin && t <= tkMax); }

// Reads a decimal literal and caps it at INT32_MAX instead of letting it wrap. The detour over 64
// bits makes the cap visible: 3000000000 still fits into v and becomes 2147483647, while a number
// too long even for 64 bits is caught by the range error. Text that does not start with a number
// gives 0.
int32_t ParseInteger(const std::string &text)
{
    int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return INT32_MAX;
    return v > INT32_MAX ? INT32_MAX : int32_t(v);
}

// Numbers of the program text are read the same whatever locale the host runs in.
double ParseDouble(std::string text)
{
    // from_chars knows only E as the exponent letter, so 1.5D3 is turned into 1.5E3 and gives
    // 1500. The text is taken by value because it is changed here.
    for (char &c : text)
        if (c == 'D' || c == 'd')
            c = 'E';
    double v = 0.0;
    const char *begin = text.data();
    const auto r = std::from_chars(begin, begin + text.size(), v);
    // On a range error from_chars leaves v untouched, so without this branch a literal that is too
    // large would silently become 0.0. With it 1E400 gives HUGE_VAL and 1E-400 gives 0.0; a text
    // without an exponent counts as too large.
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: the sign of the exponent tells which end.
        const size_t e = text.find('E');
        v = (e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-') ? 0.0 : HUGE_VAL;
    }
    return v;
}

} // namespace

// Operator precedence parsing with a local stack: operands are emitted as soon as they are read,
// operators wait until one that binds no tighter, or the end, releases them. A - B * C becomes A B
// C * -, and A - B - C becomes A B - C -. It stops at the first token that is no binary operator
// and leaves it to the caller, which checks for its own ')' or ','.
int TCompiler::CompileExpression(TFunction &f, TDataType &type)
{
    // Parentheses, NOT, indexes and call arguments all recurse through this method, so this one
    // check limits the recursion for every nested form.
    TNesting nesting(Depth);
    if (nesting.TooDeep())
        return Diag(1012, "nesting too deep");
    std::vector<int32_t> operators;
    int minus = 0;
    // Any run of leading signs is folded into one: only an odd number of minus signs changes the
    // value, so - - A compiles like A.
    while (At(tkPlus) || At(tkMinus)) {
        minus += At(tkMinus);
        Next();
    }
    // The minus goes on the stack before the first term is read, so operators that bind tighter
    // are applied first: -A ** 2 becomes 0 A 2 ** -, that is 0 - (A ** 2), and -A + B becomes 0 A
    // - B +.
    if (minus % 2) {
        // -X is 0 - X with the precedence of a binary minus.
        operators.push_back(tkMinus);
        EmitVariable(f, ZeroCell(f));
    }
    for (;;) {
        if (int rc = CompileTerm(f, type))
            return rc;
        const int32_t op = Tok->Number;
        if (!IsBinaryOperator(op))
            break;
        // "**" groups from the right, every other operator from the left.
        while (!operators.empty() && (Precedence(operators.back()) > Precedence(op) ||
                                      (Precedence(operators.back()) == Precedence(op) && op != tkPower))) {
            EmitOperator(f, operators.back());
            operators.pop_back();
        }
        operators.push_back(op);
        Next();
    }
    // What is left on the stack is ordered with the tightest operator on top, so emitting from the
    // top keeps the grouping: for A ** B ** C both operators are still waiting here and give A B C
    // ** **.
    while (!operators.empty()) {
        EmitOperator(f, operators.back());
        operators.pop_back();
    }
    return 0;
}

// Compiles one operand, chosen by the current token alone, and leaves the token behind it as the
// current one. Each branch adds code that yields a single value, which is what lets
// CompileExpression place an operator after two terms.
int TCompiler::CompileTerm(TFunction &f, TDataType &type)
{
    const int32_t t = Tok->Number;
    if (t == tkLeftParen) {
        Next();
        if (int rc = CompileExpression(f, type))
            return rc;
        return Expect(tkRightParen, 1035, "missing ')' in term");
    }
    if (t == tkRightParen)
        return Diag(1003, "unexpected ')' in term");
    if (IsConstantToken(t)) {
        TCell *cell;
        return CompileConstant(f, type, cell, false);
    }
    if (t == tkNot) {
        Next();
        if (int rc = CompileExpression(f, type))
            return rc;
        EmitOperator(f, tkNot);
        type = dtLogical;
        return 0;
    }
    if (IsBuiltinToken(t))
        return CompileBuiltin(f, type);
    if (t == tkIdentifier)
        return CompileNameTerm(f, type);
    if (t == tkPlus || t == tkMinus) {
        // A sign behind a binary operator, as in A * -B.
        int minus = 0;
        // The loop takes all signs in a row, so the call of CompileTerm below never meets another
        // sign and recurses just once, without passing the nesting check.
        while (At(tkPlus) || At(tkMinus)) {
            minus += At(tkMinus);
            Next();
        }
        // The zero has to be emitted before the operand and the minus after it. A * -B thus
        // becomes A 0 B - *, with the sign applied to B before the multiplication.
        if (minus % 2)
            EmitVariable(f, ZeroCell(f));
        if (int rc = CompileTerm(f, type))
            return rc;
        if (minus % 2)
            EmitOperator(f, tkMinus);
        return 0;
    }
    return Diag(1012, "syntax error in term");
}

// Creates the cell that holds a literal, emits a reference to it and hands the cell back to the
// caller. The term path passes false for `negative`, because there a sign has already become a
// subtraction; with true the negated value is stored in the cell itself.
int TCompiler::CompileConstant(TFunction &f, TDataType &type, TCell *&cell, bool negative)
{
    // This refers to the text of the current token, so Next() may only be called once the value
    // and the cell name have been taken from it.
    const std::string &text = Tok->Text;
    switch (Tok->Number) {
    case tkConstInt: {
        int32_t v = ParseInteger(text);
        cell = IntegerCell(f, "_const_int_" + std::string(negative ? "-" : "") + text, negative ? -v : v, ckConstant);
        type = dtInteger;
        break;
    }
    case tkConstReal: {
        const float v = float(ParseDouble(text));
        cell = AddCompilerCell(f, NewCompilerCell(HiddenName("_const_real_%5d"), dtReal, ckConstant, 0));
        cell->Reals()[0] = negative ? -v : v;
        type = dtReal;
        break;
    }
    case tkConstDouble: {
        const double v = ParseDouble(text);
        cell = AddCompilerCell(f, NewCompilerCell(HiddenName("_char_double_%5d"), dtDouble, ckConstant, 0));
        cell->Doubles()[0] = negative ? -v : v;
        type = dtDouble;
        break;
    }
    case tkConstPi: {
        const double pi = 3.14159265358979311600; // hex 400921FB54442D18
        cell = AddCompilerCell(f, NewCompilerCell(HiddenName("_const_pi_%5d"), dtDouble, ckConstant, 0));
        cell->Doubles()[0] = negative ? -pi : pi;
        type = dtDouble;
        break;
    }
    case tkConstChar:
    case tkConstTrue:
    case tkConstFalse:
        if (negative)
            return Diag(1001, "- not allowed %s", TokenName(Tok->Number));
        if (At(tkConstChar)) {
            cell = AddCompilerCell(f, NewCompilerCell(HiddenName("_char_const_%5d"), dtCharacter, ckConstant,
                                                      int32_t(text.size())));
            std::memcpy(cell->Text(0), text.data(), text.size());
            type = dtCharacter;
        } else {
            const bool value = At(tkConstTrue);
            // A logical constant is stored as an integer 1 or 0; the data type is then changed so
            // that type checks see LOGICAL and not INTEGER.
            cell = IntegerCell(f, value ? "_const_true" : "_const_false", value, ckConstant);
            cell->DataType = dtLogical;
            type = dtLogical;
        }
        break;
    default:
        return Diag(1011, "unknown constant %s", TokenName(Tok->Number));
    }
    EmitVariable(f, cell);
    Next();
    return 0;
}

// A name is looked up as a variable first, then as a function of the block and, in the main block
// only, as an API function; the first match wins. A variable therefore hides a function of the
// same name.
int TCompiler::CompileNameTerm(TFunction &f, TDataType &type)
{
    // A copy, because the name is still needed for lookups and messages while the token is the
    // lexer's.
    const std::string name = Tok->Text;
    if (TCell *v = f.FindVariable(name)) {
        type = v->DataType;
        // Only a warning: the result is ignored and compiling goes on. Formal parameters are
        // exempt since their value comes from the caller.
        if (!v->SetMark && !f.IsFormal(name))
            Diag(1501, "variable used before its value was set '%s'", name.c_str());
        EmitVariable(f, v);
        Next();
        if (v->IsArray) {
            if (int rc = CompileIndex(f, *v))
                return rc;
            EmitOperator(f, tkFuncIndex);
        }
        return 0;
    }
    if (NamesEqual(name, f.Name))
        return Diag(1037, "recursice function call '%s'", name.c_str());
    TFunction *callee = Block->FindFunction(name);
    if (!callee && Block->Main)
        callee = Program->FindApiFunction(name);
    if (!callee)
        return Diag(1002, "undeclared variable: '%s'", name.c_str());
    Next();

    std::vector<TArgument> args;
    if (int rc = CompileArguments(f, args))
        return rc;
    // A function declared by its block's prototype may be called before its definition; its
    // prototype and header declarations then stand for the definition's.
    const bool defined = callee->Defined;
    const std::vector<std::string> &formals = defined ? callee->Formals : callee->PrototypeParams;
    // Too many and too few arguments have separate codes, 1032 and 1036. The counts must agree
    // before the loop below, which pairs arguments and formals by position.
    const int given = int(args.size()), expected = int(formals.size());
    if (given > expected)
        return Diag(1032, "wrong number of parameter in function '%s': %d != %d", callee->Name.c_str(), given, expected);
    if (given < expected)
        return Diag(1036, "wrong number of parameter in function '%s': %d != %d", callee->Name.c_str(), given, expected);
    for (int i = 0; i < given; ++i) {
        const TCell *declaration = defined ? callee->FindVariable(formals[size_t(i)])
                                           : FindCell(callee->HeaderVars, formals[size_t(i)]);
        if (!declaration)
            return Diag(1039, "parameterlist does not match with declaration: '%s'", formals[size_t(i)].c_str());
        if (!TypesCompatible(args[size_t(i)].Type, declaration->DataType))
            return Diag(1013, "parameter %d is type %s expected is %s", i + 1, DataTypeName(args[size_t(i)].Type),
                        DataTypeName(declaration->DataType));
    }
    // The number of arguments is emitted after the arguments and directly before the call; a call
    // with two arguments gives arg1 arg2 2 call. Changing this order means changing whatever
    // executes the commands.
    EmitVariable(f, CountCell(f, "_vdi_xwert_param_%5d", given));
    Emit(f, cmCallFunction)->Callee = callee;
    // A callee without a result variable, such as one known only by its prototype, supplies the
    // type of its prototype.
    type = callee->ResultVar ? callee->ResultVar->DataType : callee->PrototypeType;
    return 0;
}

// Compiles the list in parentheses for function calls and built-in functions alike, leaving the
// code of each argument on the command list in source order and its type in `args`. An empty list
// is accepted, so checking the count is up to the caller.
int TCompiler::CompileArguments(TFunction &f, std::vector<TArgument> &args)
{
    if (int rc = Expect(tkLeftParen, 1005, "parameterlist with '(' expected"))
        return rc;
    if (At(tkRightParen)) {
        Next();
        return 0;
    }
    for (;;) {
        TArgument arg;
        bool done = false;
        if (At(tkIdentifier)) {
            if (TCell *v = f.FindVariable(Tok->Text)) {
                // A variable on its own (or a whole array) is passed itself: the callee may change it.
                const TToken *after = Lex.PeekToken();
                // The token after the name decides: with ',' or ')' the variable stands alone,
                // while A + 1 or A(3) must go through CompileExpression. A missing token counts as
                // end of file and matches neither.
                const int32_t n = after ? after->Number : tkEndOfFile;
                if ((v->IsArray && n != tkLeftParen) || n == tkComma || n == tkRightParen) {
                    EmitVariable(f, v);
                    // The callee may store a value in it, so the variable counts as set from here
                    // on, and later uses do not raise warning 1501. This path does not raise it
                    // either.
                    v->SetMark = v->Assigned = true;
                    arg.Type = v->DataType;
                    Next();
                    done = true;
                }
            }
        }
        if (!done) {
            // Remembering the last command shows afterwards what the argument added. Null means
            // the list was still empty, so the new code then starts at FirstCommand.
            const TCommand *before = f.LastCommand;
            if (int rc = CompileExpression(f, arg.Type))
                return rc;
            const TCommand *first = before ? before->Next : f.FirstCommand;
            // Exactly one new command that refers to a CHARACTER constant means the argument is a
            // literal. Its text is kept so that CheckFormat can examine a format string at compile
            // time.
            if (first && first == f.LastCommand && first->Kind == cmVariable && first->Cell &&
                first->Cell->Kind == ckConstant && first->Cell->DataType == dtCharacter) {
                arg.IsCharConstant = true;
                arg.Text = first->Cell->Text(0);
            }
        }
        args.push_back(std::move(arg));
        if (At(tkComma)) {
            Next();
            continue;
        }
        if (At(tkRightParen)) {
            Next();
            return 0;
        }
        return Diag(1035, "parameterlist dows not end with ')'");
    }
}

// Compiles the single index in parentheses after an array name; the caller has emitted the array
// before and adds the index operator afterwards. A second index after a comma fails at the closing
// Expect.
int TCompiler::CompileIndex(TFunction &f, TCell &array)
{
    if (int rc = Expect(tkLeftParen, 1005, "parameterlist with '(' expected"))
        return rc;
    if (At(tkRightParen))
        return Diag(1036, "arrayindex needs exact 1 argument: '%s'", array.Name.c_str());
    if (At(tkMinus)) {
        const TToken *after = Lex.PeekToken();
        if (after && (after->Number == tkConstChar || after->Number == tkConstTrue || after->Number == tkConstFalse)) {
            // Steps onto the constant so that the message names it and not the minus sign.
            Next();
            return Diag(1001, "- not allowed %s", TokenName(Tok->Number));
        }
    }
    const TCommand *before = f.LastCommand;
    TDataType type;
    if (int rc = CompileExpression(f, type))
        return rc;
    // A constant index (also with a "-" in front) is checked here; any other at run time.
    const TCommand *first = before ? before->Next : f.FirstCommand;
    const TCell *constant = nullptr;
    int sign = 1;
    // Two shapes of new code count as constant: one variable command, or the three commands that a
    // leading minus produces. A(-3) gives _const_0, the cell for 3 and a minus, so the sign is -1
    // and the index -3. The name _const_0 must match the cell that ZeroCell supplies, or negative
    // indexes lose this check.
    if (first && first == f.LastCommand && first->Kind == cmVariable)
        constant = first->Cell;
    else if (first && first->Next && first->Next->Next == f.LastCommand && first->Kind == cmVariable &&
             first->Cell && first->Cell->Name == "_const_0" && first->Next->Kind == cmVariable &&
             f.LastCommand->Kind == cmOperator && f.LastCommand->Op == tkMinus) {
        constant = first->Next->Cell;
        sign = -1;
    }
    if (constant && constant->Kind == ckConstant) {
        if (constant->DataType != dtInteger)
            return Diag(1013, "arrayindex is not INTEGER: ");
        // Widened to 64 bits before the sign is applied, so the product cannot overflow. Both
        // bounds are valid indexes: with Lower 1 and Upper 10, 10 passes while 0 and 11 give 1031.
        const int64_t index = int64_t(sign) * constant->Ints()[0];
        if (index < array.Lower || index > array.Upper) {
            const int rc = Diag(1031, "array out of bounds: %s", array.Name.c_str());
            SkipToLineEnd();
            return rc;
        }
    }
    return Expect(tkRightParen, 1035, "parameterlist dows not end with ')'");
}

// Emits the elements in order, then their count, then tkArrayOpen as the operator that collects
// them: (/ 4, 5, 6 /) becomes 4 5 6 3 followed by the operator. At least one element is needed,
// since an expression is compiled before any closing token is looked for.
int TCompiler::CompileArrayConstructor(TFunction &f)
{
    if (int rc = Expect(tkArrayOpen, 1005, "parameterlist with '(' expected"))
        return rc;
    int32_t count = 0;
    for (;;) {
        TDataType type;
        if (int rc = CompileExpression(f, type))
            return rc;
        ++count;
        if (!At(tkComma))
            break;
        Next();
    }
    EmitVariable(f, IntegerCell(f, "_batch_count", count, ckCompiler));
    if (int rc = Expect(tkArrayClose, 1028, "'/)' expected"))
        return rc;
    EmitOperator(f, tkArrayOpen);
    return 0;
}

// Compares the arguments with the specifiers of a format string, which is possible only when the
// format is a literal; for any other format it returns 0 without a check.
int TCompiler::CheckFormat(const std::vector<TArgument> &args)
{
    if (args.empty() || !args[0].IsCharConstant)
        return 0;
    std::vector<TFormatItem> items;
    std::string problem;
    if (!DivideFormat(args[0].Text, items, &problem)) {
        // A format that cannot be divided is reported with a code from the warning range, and 0 is
        // returned so that compiling continues.
        ReportDiagnosticText(2021, Tok->Line, Tok->BlockMarkers, problem, "");
        return 0;
    }
    // Without specifiers there may be no further arguments. Returning here also keeps the modulo
    // below from dividing by zero.
    if (items.empty())
        return args.size() > 1 ? Diag(1032, "missing specifier in formatstring") : 0;
    for (size_t k = 1; k < args.size(); ++k) {
        // The specifiers are reused from the start when there are more values than specifiers.
        // With two specifiers the third value, k = 3, is checked against items[(3 - 1) % 2], the
        // first one again. The format itself is parameter 1, hence k + 1 in the message.
        const bool wantsNumber = items[(k - 1) % items.size()].Kind == TFormatItemKind::Number;
        const bool ok = wantsNumber ? IsNumericType(args[k].Type) : args[k].Type == dtCharacter;
        if (!ok)
            return Diag(1013, "wrong datatype of parameter %d", int(k + 1));
    }
    return 0;
}

// Compiles the arguments first and then checks count and types for the function in question, so
// each case only sets the result type, its rules and, where needed, the name of a count cell. The
// operator is emitted at the end, after all checks have passed.
int TCompiler::CompileBuiltin(TFunction &f, TDataType &type)
{
    // Saved before Next(), because the current token has moved past the whole argument list by the
    // time the switch needs it.
    const int32_t op = Tok->Number;
    Next();
    std::vector<TArgument> args;
    if (int rc = CompileArguments(f, args))
        return rc;
    const int n = int(args.size());
    // Positions count from 1, as in the messages. There is no range check, so a case must verify
    // the number of arguments before it asks for a type.
    auto is = [&](int position, TDataType t) { return args[size_t(position - 1)].Type == t; };
    // Exactly `count` arguments, with the messages of the function.
    auto exactly = [&](int count, const char *fewer, const char *more) {
        if (n < count)
            return Plain(1036, fewer);
        if (n > count)
            return Plain(1032, more);
        return 0;
    };
    auto atLeast = [&](int count, const char *message) { return n < count ? Plain(1036, message) : 0; };
    // (CHARACTER, INTEGER) pairs in positions first..last.
    auto pairs = [&](int last) {
        for (int p = 1; p <= last; ++p) {
            if (p % 2 && !is(p, dtCharacter))
                return Diag(1013, "parameter %d is not type CHARACTER", p);
            if (!(p % 2) && !is(p, dtInteger))
                return Diag(1013, "parameter %d is not type INTEGER", p);
        }
        return 0;
    };
    const char *countName = nullptr;
    int rc = 0;
    switch (op) {
    case tkVdiDatei:
        type = dtLogical;
        if ((rc = exactly(3, "not enough parameter", "too much parameter")))
            return rc;
        for (int p = 1; p <= 3; ++p)
            if (!is(p, dtCharacter))
                return Diag(1013, "parameter %d is not type CHARACTER", p);
        break;
    case tkVdiIWert:
    case tkVdiRWert:
        type = op == tkVdiIWert ? dtInteger : dtReal;
        if ((rc = atLeast(3, "not enough parameter")))
            return rc;
        countName = "_vdi_xwert_param_%5d";
        break;
    case tkVdiCWert:
        type = dtCharacter;
        if ((rc = atLeast(4, "not enough parameter. should be > 4")))
            return rc;
        if (n % 2)
            return Diag(1039, "parametercount should be even: %d", n);
        // All but the last two arguments are pairs, and the last two are both INTEGER. Six
        // arguments must therefore be CHARACTER, INTEGER, CHARACTER, INTEGER, INTEGER, INTEGER.
        if ((rc = pairs(n - 2)))
            return rc;
        for (int p = n - 1; p <= n; ++p)
            if (!is(p, dtInteger))
                return Diag(1013, "parameter %d is not type INTEGER", p);
        countName = "_vdt_cwert_param_%5d";
        break;
    case tkVdiIndex:
        type = dtInteger;
        if ((rc = exactly(1, "not enough parameter", "too many parameter")))
            return rc;
        if (!is(1, dtCharacter))
            return Diag(1013, "CHARACTER parameter expected");
        break;
    case tkVdiAktuell:
        type = dtLogical;
        if ((rc = exactly(2, "not enough parameter", "too many parameter")))
            return rc;
        if (!is(2, dtInteger))
            return Diag(1013, "2. parameter is not INTEGER");
        if (!is(1, dtCharacter))
            return Diag(1013, "1. parameter is not CHARACTER");
        break;
    case tkVdiFolge:
    case tkVdiVorher:
        type = dtInteger;
        if ((rc = atLeast(2, "not enough parameter")))
            return rc;
        countName = "_vdi_param_count%5.5d";
        break;
    case tkVdiErster:
    case tkVdiLetzter:
        type = dtInteger;
        if ((rc = atLeast(1, "not enough parameter")))
            return rc;
        countName = "_vdi_param_count%5.5d";
        break;
    case tkVdiString:
        type = dtCharacter;
        if ((rc = atLeast(1, "not enough parameter")))
            return rc;
        // The first argument has to be known as CHARACTER before CheckFormat treats it as the
        // format.
        if (!is(1, dtCharacter))
            return Diag(1013, "parameter 1 is not type CHARACTER");
        if ((rc = CheckFormat(args)))
            return rc;
        countName = "_vdt_cwert_param_%5d";
        break;
    case tkVdiCString:
    case tkVdiIString:
    case tkVdiRString:
        type = op == tkVdiCString ? dtCharacter : op == tkVdiIString ? dtInteger : dtDouble;
        if ((rc = exactly(4, "not enough parameter", "too many parameter")))
            return rc;
        for (int p = 2; p <= 4; ++p)
            if (!is(p, dtInteger))
                return Diag(1013, "parameter %d is not type INTEGER", p);
        if (!is(1, dtCharacter))
            return Diag(1013, "parameter 1 is not type CHARACTER");
        break;
    case tkKvrWriteln:
        type = dtInteger;
        if ((rc = exactly(1, "function needs exact 1 parameter", "function needs exact 1 parameter")))
            return rc;
        if (!is(1, dtCharacter))
            return Diag(1013, "parametertype is not CHARACTER");
        break;
    case tkKvrGetRecord:
        type = dtCharacter;
        if ((rc = atLeast(2, "not enough parameter. should be > 2")))
            return rc;
        if (n % 2)
            return Diag(1039, "parametercount should be even: %d", n);
        if ((rc = pairs(n)))
            return rc;
        countName = "_kvr_getrecord_%5d";
        break;
    case tkKvrLocate:
        type = dtLogical;
        if (n != 3) {
            // Both directions are reported with their own code; the term fails as "too few".
            Plain(n < 3 ? 1036 : 1032, "not enough parameter. should be = 3");
            return 1036;
        }
        // An odd end is allowed: the three parameters are checked as CHARACTER, INTEGER,
        // CHARACTER.
        if ((rc = pairs(3)))
            return rc;
        countName = "_kvr_locate_%5d";
        break;
    case tkSin:
    case tkCos:
    case tkTan:
    case tkSqrt:
    case tkLog:
    case tkLog10:
        if ((rc = exactly(1, "function needs exact 1 parameter", "function needs exact 1 parameter")))
            return rc;
        type = args[0].Type;
        if (!IsNumericType(type))
            return Diag(1013, "parametertype is not INTEGER, REAL or DOUBLE PRECISISION");
        break;
    case tkMin:
    case tkMax:
        if ((rc = atLeast(2, "not enough parameter")))
            return rc;
        type = args.back().Type;
        countName = "_vdi_xwert_param_%5d";
        break;
    default:
        return Diag(1012, "syntax error in term");
    }
    // Where a count name was set, the number of arguments is emitted as one more operand between
    // the last argument and the operator. Cases that leave the name null have a fixed number of
    // arguments and emit none.
    if (countName)
        EmitVariable(f, CountCell(f, countName, n));
    TCommand *c = EmitOperator(f, op);
    // The values behind a format may differ in type, so this command also carries the type of each
    // argument, with the format as the first entry, and their number.
    if (op == tkVdiString) {
        for (const TArgument &a : args)
            c->ArgTypes.push_back(a.Type);
        c->ArgCount = n;
    }
    return 0;
}

} // namespace interpreter
