/*
 * Compiles small programs and checks what comes out: postfix code, typed constants, labels and
 * jumps, program handles, and the error and warning lines. Many tests wrap their statements with
 * MainProgram into one api function T(A, B), and Code() turns a command list into words so that a
 * whole function can be compared as one string. Messages gather in static sinks and programs in
 * the shared context. SetUp clears both, and tests that compile several programs call it again
 * where earlier results would blur the check.
 */
#include "CompilerTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace interpreter::test {
namespace {

// A main block whose api function T(A, B) holds the given declarations and body.
std::string MainProgram(const std::string &body, const std::string &declarations = "")
{
    return "/%\n"
           "DOUBLE PRECISION A, B\n"
           "DOUBLE PRECISION FUNCTION T(A, B)\n"
           "%/\n"
           "DOUBLE PRECISION FUNCTION T(A, B)\n"
           "DOUBLE PRECISION A, B\n" +
           declarations + body + "END FUNCTION T\n";
}

class CompilerTest : public TFrontEndTest {
protected:
    // The postfix code of the expression in "T = <expression>".
    std::string ExpressionCode(const std::string &expression)
    {
        const int rc = Compile(MainProgram("T = " + expression + "\n"));
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // compilation is only recorded here and the missing function is handled below.
        EXPECT_EQ(rc, 0) << expression << "\n" << Errors();
        const TFunction *t = Function("T");
        if (!t)
            return "<no function>";
        std::string code = Code(*t);
        // An assignment to T opens with the result variable and its fixed index and closes with
        // the assignment and RETURN. Cutting these off leaves the right-hand side: "_T
        // _fix_index_1 1 2 + = RETURN" gives "1 2 +".
        const std::string head = "_T _fix_index_1 ", tail = " = RETURN";
        // Code of any other shape is returned whole, so that the failed comparison shows it. The
        // size test keeps the length given to substr from wrapping below zero when head and tail
        // overlap.
        if (code.rfind(head, 0) != 0 || code.size() < head.size() + tail.size())
            return code;
        return code.substr(head.size(), code.size() - head.size() - tail.size());
    }
};

TEST_F(CompilerTest, OperatorPrecedenceAndGrouping)
{
    // Operands come before their operator, so the order of the operators shows the grouping. **
    // groups from the right (2 ** 3 ** 2 is 2 ** 9), while / and - group from the left (8 / 4 / 2
    // is 1). A leading minus becomes a subtraction from 0 that takes in the following product or
    // power: -2 ** 2 is 0 - 4. A double minus cancels out, a plus sign leaves no code, and .NOT.
    // applies to the whole A .AND. B.
    const std::pair<const char *, const char *> cases[] = {
        {"2 ** 3 ** 2", "2 3 2 ** **"},
        {"2**3**2+1", "2 3 2 ** ** 1 +"}, // 2 ** 9 + 1 = 513
        {"8 / 4 / 2", "8 4 / 2 /"},
        {"1 - 2 + 3", "1 2 - 3 +"},
        {"1 + 2 * 3", "1 2 3 * +"},
        {"2 * 3 ** 2 * 4", "2 3 2 ** * 4 *"},
        {"-2 ** 2", "0 2 2 ** -"},
        {"-A * B", "0 A B * -"},
        {"-A + B", "0 A - B +"},
        {"+A", "A"},
        {"--A", "A"},
        {"A * -B", "A 0 B - *"},
        {"A * +B", "A B *"},
        {"A - - B", "A 0 B - -"},
        {"(A + B) * 2", "A B + 2 *"},
        {".NOT. A .AND. B", "A B .AND. .NOT."},
        {"A < B .AND. B /= 1 .OR. A == B", "A B < B 1 /= .AND. A B == .OR."},
        {"A .EQV. B .NEQV. A", "A B .EQV. A .NEQV."},
        {"1 + 2 >= 3", "1 2 + 3 >="},
    };
    for (const auto &[expression, expected] : cases)
        EXPECT_EQ(ExpressionCode(expression), expected) << expression;
}

TEST_F(CompilerTest, ConstantsBecomeTypedCells)
{
    ASSERT_EQ(Compile(MainProgram("T = 1.5 + 2D1 + PI\nS = 'txt'\nL = .TRUE.\n",
                                  "CHARACTER(5) S\nLOGICAL L\n")),
              0)
        << Errors();
    const TFunction *t = Function("T");
    ASSERT_NE(t, nullptr);
    // Hidden names end in a running number, so the cells are found by their first ten characters.
    // A later cell with the same prefix would replace an earlier one, which is why the program
    // uses each tested kind of constant once.
    std::map<std::string, const TCell *> byPrefix;
    for (auto &c : t->CompilerCells)
        byPrefix[c->Name.substr(0, 10)] = c.get();
    ASSERT_TRUE(byPrefix.count("_const_rea"));
    EXPECT_EQ(byPrefix["_const_rea"]->DataType, dtReal);
    EXPECT_EQ(byPrefix["_const_rea"]->Reals()[0], 1.5f);
    ASSERT_TRUE(byPrefix.count("_char_doub"));
    // 2D1 means 2 times 10 to the power 1, and the D makes it a double where 1.5 is a REAL.
    EXPECT_EQ(byPrefix["_char_doub"]->Doubles()[0], 20.0);
    ASSERT_TRUE(byPrefix.count("_const_pi_"));
    const double pi = byPrefix["_const_pi_"]->Doubles()[0];
    // The bit pattern is compared to pin PI to the double nearest to its true value, down to the
    // last binary digit.
    uint64_t bits;
    std::memcpy(&bits, &pi, sizeof bits);
    EXPECT_EQ(bits, 0x400921FB54442D18u);
    ASSERT_TRUE(byPrefix.count("_char_cons"));
    // The length of a text constant is that of the text between the quotes.
    EXPECT_EQ(byPrefix["_char_cons"]->CharLength, 3);
    EXPECT_STREQ(byPrefix["_char_cons"]->Text(0), "txt");
    ASSERT_TRUE(byPrefix.count("_const_tru"));
    EXPECT_EQ(byPrefix["_const_tru"]->DataType, dtLogical);
    EXPECT_EQ(byPrefix["_const_tru"]->Ints()[0], 1);
    // Hidden names carry a running number of the compilation in "%5d" form.
    EXPECT_NE(byPrefix["_const_rea"]->Name.find("_const_real_    "), std::string::npos);
}

TEST_F(CompilerTest, StatementsCompileToLabelsAndJumps)
{
    ASSERT_EQ(Compile(MainProgram("C = A > B\n"
                                  "IF (C) THEN\n"
                                  "  I = 1\n"
                                  "ELSEIF (C) THEN\n"
                                  "  I = 2\n"
                                  "ELSE\n"
                                  "  I = 3\n"
                                  "ENDIF\n"
                                  "IF (C) I = 4\n"
                                  "DO WHILE (C)\n"
                                  "  C = .FALSE.\n"
                                  "ENDDO\n"
                                  "T = I\n",
                                  "LOGICAL C\nINTEGER I\n")),
              0)
        << Errors();
    const TFunction *t = Function("T");
    ASSERT_NE(t, nullptr);
    // A false condition jumps to the label next behind its branch, where the following ELSEIF or
    // ELSE begins. A branch that has run leaves with GOTO:endif, so that no later branch runs too;
    // the last one falls through to L:endif. The one-line IF has no other branch and needs only
    // next. The loop tests its condition at the top and leaves through start_end.
    EXPECT_EQ(Code(*t),
              "C _fix_index_1 A B > = "
              "C CJ:next I _fix_index_1 1 = GOTO:endif L:next "
              "C CJ:next I _fix_index_1 2 = GOTO:endif L:next "
              "I _fix_index_1 3 = L:endif "
              "C CJ:next I _fix_index_1 4 = L:next "
              "L:start_while C CJ:start_end C _fix_index_1 _const_false = GOTO:start_while L:start_end "
              "_T _fix_index_1 I = RETURN");

    // The jumps reach the labels that follow them, not merely labels of the same name.
    std::vector<const TCommand *> all;
    for (const TCommand *c = t->FirstCommand; c; c = c->Next)
        all.push_back(c);
    // std::find returns the end for a target that is not in the list, so the position equals
    // all.size() and the check below stops the test before the comparisons.
    auto position = [&](const TCommand *c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->Kind != cmCondJump && all[i]->Kind != cmGoto)
            continue;
        ASSERT_NE(all[i]->Target, nullptr);
        const auto target = position(all[i]->Target);
        ASSERT_LT(size_t(target), all.size()) << "jump " << i << " leads outside the list";
        // Only the jump that repeats the loop leads backwards; the others must lead forward, or a
        // branch would run again instead of being skipped.
        if (std::string(all[i]->Target->LabelText) == "start_while")
            EXPECT_LT(size_t(target), i);
        else
            EXPECT_GT(size_t(target), i);
    }
    // Commands carry their source lines: the first IF stands on line 10.
    EXPECT_EQ(all[6]->Kind, cmVariable);
    EXPECT_EQ(all[6]->Line, 10);
}

TEST_F(CompilerTest, ArrayAssignmentsAndConstructors)
{
    ASSERT_EQ(Compile(MainProgram("X(1:3) = (/ 1, 2, A /)\n"
                                  "Y = X\n"
                                  "X(2) = Y(0) + X(I)\n"
                                  "T = 1\n",
                                  "INTEGER X(1:3), Y(0:2), I\n")),
              0)
        << Errors();
    const TFunction *t = Function("T");
    ASSERT_NE(t, nullptr);
    const std::string code = Code(*t);
    // The constructor pushes the array, the range 1 and 3, the three values and a hidden count
    // before one (/) operation stores them all. The copy Y = X then starts its running index at 2,
    // the upper bound of Y(0:2), and counts down. X(1:3) is read at the index plus 1, so Y(2)
    // takes X(3).
    EXPECT_EQ(code.substr(0, code.find(" L:start_while")), "X 1 3 1 2 A _batch_count (/) "
                                                          "_running_index _one 2 =");
    // The whole-array copy restarts its index on every pass and reads the source through its own bounds.
    EXPECT_NE(code.find("L:start_while _running_index _zero > CJ:start_end Y _running_index X _running_index 1 + [] = "
                        "_running_index _one _running_index _one - = GOTO:start_while L:start_end"),
              std::string::npos)
        << code;
    // The target X(2) is left as a cell and an index for the assignment to store into, while each
    // element that is read is fetched with [].
    EXPECT_NE(code.find("X 2 Y 0 [] X I [] + ="), std::string::npos) << code;
}

TEST_F(CompilerTest, CallsPushArgumentsAndACount)
{
    ASSERT_EQ(Compile("/%\n"
                      "INTEGER N\n"
                      "INTEGER FUNCTION MAIN(N)\n"
                      "%/\n"
                      "INTEGER FUNCTION TWICE(V, W)\n"
                      "INTEGER V\n"
                      "DOUBLE PRECISION W(3)\n"
                      "TWICE = V * 2\n"
                      "W(1) = 0\n"
                      "END FUNCTION TWICE\n"
                      "INTEGER FUNCTION MAIN(N)\n"
                      "INTEGER N\n"
                      "REAL R(3)\n"
                      "MAIN = TWICE(N + 1, R) + TWICE(N, R)\n"
                      "END FUNCTION MAIN\n"),
              0)
        << Errors();
    const TFunction *main = Function("MAIN");
    ASSERT_NE(main, nullptr);
    const std::string code = Code(*main);
    // Each call pushes its arguments from left to right, then a hidden count cell, then the call
    // itself; the array R is passed as one cell. The 1 and 2 in the names of the count cells only
    // number them: both calls pass two arguments.
    EXPECT_EQ(code.substr(0, code.find(" RETURN")),
              "_MAIN _fix_index_1 N 1 + R _vdi_xwert_param_    1 CALL:TWICE N R _vdi_xwert_param_    2 CALL:TWICE + =");
    const TFunction *twice = Function("TWICE");
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->Defined);
    // TWICE has no prototype in the block header, so it stays a local function that
    // FindApiFunction would pass over.
    EXPECT_FALSE(twice->Declared);
    const TCell *n = main->FindVariable("N");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Kind, ckFormal);
    EXPECT_EQ(main->FindVariable("R")->Kind, ckLocal);
}

TEST_F(CompilerTest, ProgramsAreKeptUnderGrowingHandles)
{
    const std::string good = MainProgram("T = A\n");
    ASSERT_EQ(Compile(good), 0);
    EXPECT_EQ(Handle, 1);
    EXPECT_EQ(Compile("INTEGER FUNCTION F()\nEND FUNCTION F\n"), 1047);
    EXPECT_EQ(Handle, 0);
    ASSERT_EQ(Compile(good), 0);
    EXPECT_EQ(Handle, 3); // the failed compilation used handle 2
    // Only the two good programs remain; the failed one has been taken out of the store, though
    // its number is used up.
    ASSERT_EQ(Ctx().Store.Programs().size(), 2u);
    EXPECT_EQ(Ctx().Store.Programs().front()->Handle, 3); // newest first
    TProgram *p = Ctx().Store.Find(3);
    ASSERT_NE(p, nullptr);
    // The function is named "T", so the lookup by "t" also shows that case does not matter.
    EXPECT_NE(p->FindApiFunction("t"), nullptr);
}

TEST_F(CompilerTest, ResetContextStartsAfresh)
{
    ASSERT_EQ(Compile(MainProgram("T = A\n")), 0);
    ASSERT_EQ(Compile(MainProgram("T = B\n")), 0);
    EXPECT_EQ(Handle, 2);
    // Two programs exist at this point, so the empty store and the handle 1 below can only come
    // from the reset.
    ResetContext();
    EXPECT_TRUE(Ctx().Store.Programs().empty());
    // The sinks set by SetUp go as well, so whoever resets the context must set them again to
    // receive any text.
    EXPECT_EQ(Ctx().Callbacks.TraceSink, nullptr);
    EXPECT_EQ(Ctx().Messages.TraceOn, 1);
    EXPECT_EQ(Ctx().Messages.MessageLevel, 2);
    int32_t handle = 0;
    ASSERT_EQ(CompileProgramText(MainProgram("T = A\n"), handle), 0);
    EXPECT_EQ(handle, 1);
}

// One failing program with the code its compilation must return. Message is searched as a plain
// part of the error text, so its spelling, blanks and bars must match the output exactly.
struct TErrorCase {
    const char *Name;
    std::string Text;
    int Code;
    const char *Message; // part of the error lines
};

TEST_F(CompilerTest, DiagnosticsOfFailingPrograms)
{
    // The markers /& and &/ enclose the header of an ordinary block; /% and %/ mark the main
    // block, of which a program may have only one.
    const std::string apiF1 = "/&\nINTEGER FUNCTION F1()\n&/\n";
    // Some rows differ in a small point. INTEGER X(0) fails as a range because a single dimension
    // starts at 1, giving 1 to 0. G(1, 2) gives 1002 while G is not yet defined, and 1032 with "2
    // != 1", passed against declared, once it is. Constant indexes are already checked here, so
    // X(2) fails for X(5:9). The row for the missing END cuts the generated text off before END
    // FUNCTION, and the nesting row wraps a 1 in 300 pairs of parentheses.
    const TErrorCase cases[] = {
        {"no block", "INTEGER FUNCTION F()\nEND FUNCTION F\n", 1047, "|1047||Block declaration missing|"},
        {"two main blocks", MainProgram("T = A\n") + "/%\nINTEGER FUNCTION G()\n%/\nINTEGER FUNCTION G()\nG = 1\nEND FUNCTION G\n",
         1046, "only one mainblock allowed."},
        {"reversed bounds", MainProgram("T = A\n", "INTEGER X(3:1)\n"), 1026, "|3,1|range from=3 > to 1 |"},
        {"zero dimension", MainProgram("T = A\n", "INTEGER X(0)\n"), 1026, "range from=1 > to 0 "},
        {"wrong end name", apiF1 + "INTEGER FUNCTION F1()\nF1 = 1\nEND FUNCTION F2\n", 1012,
         "functionname wrong: 'F1' != 'F2'"},
        {"comparison as condition", MainProgram("IF (I > 1) THEN\nT = 1\nENDIF\n", "INTEGER I\n"), 1013,
         "invalid condition"},
        {"expression condition", MainProgram("IF (1 > I) THEN\nT = 1\nENDIF\n", "INTEGER I\n"), 1002,
         "undeclared variable"},
        {"loop variable never set",
         MainProgram("C = .TRUE.\nDO WHILE (C)\nT = 1\nENDDO\n", "LOGICAL C\n"), 1044,
         "loopvariable not set in while loop: 'C'"},
        {"undeclared variable", MainProgram("Y = 1\n"), 1002, "|Y|undeclared variable: 'Y'|"},
        {"missing parameter declaration",
         "/%\nINTEGER X\nINTEGER FUNCTION F(X)\n%/\nINTEGER FUNCTION F(X)\nF = 1\nEND FUNCTION F\n", 1041,
         "missing declaration of parameter 'X' "},
        {"undeclared prototype parameter", "/%\nINTEGER FUNCTION F(X)\n%/\nINTEGER FUNCTION F(X)\nINTEGER X\nF = X\nEND FUNCTION F\n",
         1002, "undeclared parameter: 'X'"},
        {"recursion", MainProgram("T = T(A, B)\n"), 1037, "recursice function call 'T'"},
        {"too many call arguments", MainProgram("T = G(1, 2)\n") + "INTEGER FUNCTION G(X)\nINTEGER X\nG = X\nEND FUNCTION G\n",
         1002, "undeclared variable: 'G'"}, // G is defined only after T
        {"wrong call argument count",
         "/%\nINTEGER FUNCTION T()\n%/\nINTEGER FUNCTION G(X)\nINTEGER X\nG = X\nEND FUNCTION G\n"
         "INTEGER FUNCTION T()\nT = G(1, 2)\nEND FUNCTION T\n",
         1032, "wrong number of parameter in function 'G': 2 != 1"},
        {"wrong call argument type",
         "/%\nINTEGER FUNCTION T()\n%/\nINTEGER FUNCTION G(X)\nINTEGER X\nG = X\nEND FUNCTION G\n"
         "INTEGER FUNCTION T()\nT = G('A')\nEND FUNCTION T\n",
         1013, "parameter 1 is type CHARACTER expected is INTEGER  "},
        {"VDIDATEI with two", MainProgram("L = VDIDATEI('A', 'B')\n", "LOGICAL L\n"), 1036, "not enough parameter"},
        {"VDIDATEI with four", MainProgram("L = VDIDATEI('A', 'B', 'C', 'D')\n", "LOGICAL L\n"), 1032, "too much parameter"},
        {"VDISTRING type", MainProgram("S = VDISTRING('#.##', 'A')\n", "CHARACTER(9) S\n"), 1013,
         "wrong datatype of parameter 2"},
        {"VDISTRING without items", MainProgram("S = VDISTRING('ABC', 1)\n", "CHARACTER(9) S\n"), 1032,
         "missing specifier in formatstring"},
        {"KVRLOCATE with four", MainProgram("L = KVRLOCATE('A', 1, 'B', 2)\n", "LOGICAL L\n"), 1032,
         "|1032||not enough parameter. should be = 3|"},
        {"KVRGETRECORD odd", MainProgram("S = KVRGETRECORD('A', 1, 'B')\n", "CHARACTER(9) S\n"), 1039,
         "parametercount should be even: 3"},
        {"VDICWERT types", MainProgram("S = VDICWERT('A', 'B', I, 1)\n", "CHARACTER(9) S\nINTEGER I\n"), 1013,
         "parameter 2 is not type INTEGER"},
        {"SQRT of text", MainProgram("T = SQRT('A')\n"), 1013, "parametertype is not INTEGER, REAL or DOUBLE PRECISISION"},
        {"MIN of one", MainProgram("T = MIN(1)\n"), 1036, "not enough parameter"},
        {"constant index out of bounds", MainProgram("T = X(2)\n", "INTEGER X(5:9)\n"), 1031, "array out of bounds: X"},
        {"negative constant index", MainProgram("T = X(-1)\n", "INTEGER X(5:9)\n"), 1031, "array out of bounds: X"},
        {"real index", MainProgram("T = X(1.5)\n", "INTEGER X(5:9)\n"), 1013, "arrayindex is not INTEGER: "},
        {"scalar assigned with index", MainProgram("T(1) = A\n"), 1003, "variable is not a array: 'T'"},
        {"assignment without =", MainProgram("T + A\n"), 1010, "ASSIGNMENT expected"},
        {"index of a text type", MainProgram("X(I) = 1\nT = 1\n", "INTEGER X(3)\nREAL I\n"), 1013,
         "integer array index expexted"},
        {"bound not a number", MainProgram("T = A\n", "INTEGER X(N)\n"), 1013, "Token=IDENTIFIER is not a array dimension"},
        {"dimension not closed", MainProgram("T = A\n", "INTEGER X(3\n"), 1035, "token=NEW_LINE ')' expected"},
        {"length not a number", MainProgram("T = A\n", "CHARACTER(N) S\n"), 1034, "Token=IDENTIFIER is not a array dimension"},
        {"length zero", MainProgram("T = A\n", "CHARACTER(0) S\n"), 1026, "array dimension negative or zero"},
        {"names without comma", MainProgram("T = A\n", "INTEGER X + Y\n"), 1023, "',' expected"},
        {"api function declared twice",
         "/&\nINTEGER FUNCTION F()\n&/\nINTEGER FUNCTION F()\nF = 1\nEND FUNCTION F\n"
         "/&\nINTEGER FUNCTION F()\n&/\nINTEGER FUNCTION F()\nF = 2\nEND FUNCTION F\n",
         1040, "function already exists: 'F'"},
        {"huge array", MainProgram("T = A\n", "DOUBLE PRECISION X(1:2000000000)\n"), 1026, "array dimension too large: 'X'"},
        {"array without index", MainProgram("X + 1\n", "INTEGER X(3)\n"), 1005, "array dimension expected for array 'X'"},
        {"array copy of other length", MainProgram("X = Y\n", "INTEGER X(3), Y(4)\n"), 1013,
         "array has different length: 3 4"},
        {"array copy of other type", MainProgram("X = Y\n", "INTEGER X(3)\nREAL Y(3)\n"), 1013, "array type conflict: 30 32"},
        {"range assignment count", MainProgram("X(1:3) = (/ 1, 2 )\n", "INTEGER X(3)\n"), 1028, "'/)' expected"},
        {"unbalanced parenthesis", MainProgram("T = (A + B\n"), 1035, "missing ')' in term"},
        {"stray parenthesis", MainProgram("T = )\n"), 1003, "unexpected ')' in term"},
        {"negative text", MainProgram("S = X(-'A')\n", "CHARACTER(3) S\nINTEGER X(3)\n"), 1001, "- not allowed CONST_CHAR"},
        {"unknown token in term", MainProgram("T = @\n"), 1012, "syntax error in term"},
        {"missing END", MainProgram("T = A\n").substr(0, MainProgram("T = A\n").find("END FUNCTION")), 1042, "END missing"},
        {"missing PRECISION", MainProgram("T = A\n", "DOUBLE Q\n"), 1033, "'PRECISION' expected"},
        {"not a declaration", "/%\nINTEGER FUNCTION F()\n%/\nFOO FUNCTION F()\nEND FUNCTION F\n", 1023,
         "Token=IDENTIFIER is not a deklaration"},
        {"declared twice", MainProgram("T = A\n", "INTEGER X, X\n"), 1038, "variable declared twice: X"},
        {"variable named as function", MainProgram("T = A\n", "INTEGER T\n"), 1038,
         "variable with name of function is not allowed: 'T'"},
        {"formal named as function", "/%\nINTEGER F\nINTEGER FUNCTION F(F)\n%/\n", 1024,
         "formal parameter with name of function is not allowed: 'F'"},
        {"prototype missing", "/%\nINTEGER X\n%/\n", 1001, "FUNCTION prototype missing"},
        {"closing marker", "/%\nINTEGER FUNCTION F()\n&/\n", 1012, "|%/ expected |"},
        {"second definition", MainProgram("T = A\n") + "INTEGER FUNCTION G()\nG = 1\nEND FUNCTION G\n"
                                                       "INTEGER FUNCTION G()\nG = 2\nEND FUNCTION G\n",
         1040, "local function already exists: 'G'"},
        {"typed prototype of another type",
         "/%\nINTEGER FUNCTION F()\n%/\nREAL FUNCTION F()\nF = 1\nEND FUNCTION F\n", 1013,
         "prototype type differs from definition: 'F'"},
        {"unclosed text", MainProgram("S = 'abc\n", "CHARACTER(3) S\n"), 1012, "syntax error in term"},
        {"deep nesting", MainProgram("T = " + std::string(300, '(') + "1" + std::string(300, ')') + "\n"), 1012,
         "nesting too deep"},
    };
    for (const TErrorCase &c : cases) {
        // Without a fresh start, messages of earlier rows would stay in the sink and could satisfy
        // the search for this one.
        SetUp();
        EXPECT_EQ(Compile(c.Text), c.Code) << c.Name << "\n" << Errors();
        // A failed compilation must leave neither a handle nor a stored program, so that nothing
        // half built can be run.
        EXPECT_EQ(Handle, 0) << c.Name;
        EXPECT_TRUE(Ctx().Store.Programs().empty()) << c.Name;
        EXPECT_NE(Errors().find(c.Message), std::string::npos) << c.Name << "\n" << Errors();
    }
}

TEST_F(CompilerTest, ErrorLinesCarryLineCodeArgumentsAndBlockLine)
{
    // The fields of a line are the severity, the line in the text, the code, the argument, the
    // message and the line without block markers. Only the first line is compared.
    EXPECT_EQ(Compile(MainProgram("Y = 1\n")), 1002);
    // Line 7 of the text; two block-marker lines before it make it line 5 of the code.
    EXPECT_EQ(Errors().substr(0, Errors().find('\n') + 1), "ERROR|7|1002|Y|undeclared variable: 'Y'|5\n");
    // The context keeps the line in the whole text, 7, and not the 5 counted without the markers.
    EXPECT_EQ(Ctx().Messages.FirstErrorLine, 7);
}

TEST_F(CompilerTest, WarningsDoNotFailTheCompilation)
{
    const std::string text = "/&\n"
                             "INTEGER FUNCTION API()\n"
                             "&/\n"
                             "INTEGER FUNCTION API()\n"
                             "API = 1\n"
                             "END FUNCTION API\n"
                             "/%\n"
                             "INTEGER FUNCTION T()\n"
                             "%/\n"
                             "INTEGER FUNCTION HELPER()\n"
                             "HELPER = 1\n"
                             "END FUNCTION HELPER\n"
                             "INTEGER FUNCTION API()\n"
                             "API = 2\n"
                             "END FUNCTION API\n"
                             "INTEGER FUNCTION T()\n"
                             "INTEGER UNUSED, LATE\n"
                             "CHARACTER(20) S\n"
                             "T = LATE\n"
                             "S = VDISTRING('#.#^', 1.0)\n"
                             "END FUNCTION T\n";
    ASSERT_EQ(Compile(text), 0) << Errors();
    EXPECT_NE(Handle, 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("WARNING|17|1502|UNUSED|unused variable: UNUSED|"), std::string::npos) << errors;
    EXPECT_NE(errors.find("WARNING|19|1501|LATE|variable used before its value was set 'LATE'|"), std::string::npos);
    EXPECT_NE(errors.find("WARNING|10|1503|HELPER|unused local function HELPER|"), std::string::npos);
    EXPECT_NE(errors.find("|1504|API|local definition hides api function: 'API'|"), std::string::npos);
    EXPECT_NE(errors.find("WARNING|20|2021||format for exponent ignored|"), std::string::npos);
    EXPECT_EQ(errors.find("ERROR"), std::string::npos);
    // The api function is that of the first block; the main block's own API is a local function.
    TProgram *p = Ctx().Store.Find(Handle);
    // The main block is the newer one and is searched first, but its API is defined without a
    // prototype there, so the search goes on to the first block. DefLine 4 tells the two
    // definitions apart.
    TFunction *api = p->FindApiFunction("API");
    ASSERT_NE(api, nullptr);
    EXPECT_TRUE(api->Declared);
    EXPECT_EQ(api->DefLine, 4);
}

TEST_F(CompilerTest, FunctionsOfOtherBlocksAreReachableOnlyFromTheMainBlock)
{
    const std::string library = "/&\nINTEGER X\nINTEGER FUNCTION LIB(X)\n&/\n"
                                "INTEGER FUNCTION LIB(X)\nINTEGER X\nLIB = X\nEND FUNCTION LIB\n";
    // The same caller is placed first in an ordinary block and then in the main block, so the kind
    // of block alone decides the outcome.
    const std::string caller = "INTEGER FUNCTION USER()\nUSER = LIB(1)\nEND FUNCTION USER\n";
    EXPECT_EQ(Compile(library + "/&\nINTEGER FUNCTION USER()\n&/\n" + caller), 1002) << Errors();
    // The first program has failed, and its messages and context are cleared so that the second
    // result stands for itself.
    SetUp();
    EXPECT_EQ(Compile(library + "/%\nINTEGER FUNCTION USER()\n%/\n" + caller), 0) << Errors();
    // The definition in the declaring block is the api function; elsewhere it is a local one.
    TProgram *p = Ctx().Store.Find(Handle);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->FindApiFunction("LIB"), nullptr);
    EXPECT_NE(p->FindApiFunction("USER"), nullptr);
}

TEST_F(CompilerTest, PrototypeCallableBeforeItsDefinition)
{
    // HELPER can call MAIN because the header has already announced its name and parameter,
    // although the definition comes later. The two functions call each other here, and this
    // compiles, while a function that calls itself directly is refused with 1037.
    const std::string text = "/%\nDOUBLE PRECISION X\nINTEGER FUNCTION MAIN(X)\n%/\n"
                             "INTEGER FUNCTION HELPER()\nHELPER = MAIN(1.0)\nEND FUNCTION HELPER\n"
                             "INTEGER FUNCTION MAIN(X)\nDOUBLE PRECISION X\nMAIN = HELPER()\nEND FUNCTION MAIN\n";
    EXPECT_EQ(Compile(text), 0) << Errors();
}

TEST_F(CompilerTest, TypedPrototypeOfTheEvaluatorCompiles)
{
    // Lines end in a carriage return and a newline, with blanks before some of them, and the
    // prototype carries a result type. All of this must be accepted, and the type must agree with
    // that of the definition.
    const std::string text = "/%\r\nDOUBLE PRECISION X \r\nDOUBLE PRECISION FUNCTION EVAL(X) \r\n%/\r\n"
                             "DOUBLE PRECISION FUNCTION EVAL(X) \r\nDOUBLE PRECISION X \r\nEVAL=X*2 \r\n"
                             "END FUNCTION EVAL\r\n";
    ASSERT_EQ(Compile(text), 0) << Errors();
    TFunction *eval = Ctx().Store.Find(Handle)->FindApiFunction("EVAL");
    ASSERT_NE(eval, nullptr);
    EXPECT_EQ(eval->ResultVar->DataType, dtDouble);
    EXPECT_EQ(eval->PrototypeParams, std::vector<std::string>{"X"});
    EXPECT_EQ(eval->HeaderVars.size(), 1u);
    // The opening /% and the closing %/ both stand before the definition. Subtracting this count
    // turns a line of the text into a line of the code.
    EXPECT_EQ(eval->BlockMarkerCount, 2);

    SetUp();
    const std::string text2 = "/%\nCHARACTER(255) S\nCHARACTER(255) FUNCTION EVAL(S)\n%/\n"
                              "CHARACTER(255) FUNCTION EVAL(S)\nCHARACTER(255) S\nEVAL=S\nEND FUNCTION EVAL\n";
    ASSERT_EQ(Compile(text2), 0) << Errors();
    eval = Ctx().Store.Find(Handle)->FindApiFunction("EVAL");
    ASSERT_NE(eval, nullptr);
    EXPECT_EQ(eval->ResultVar->CharLength, 255);
    // For CHARACTER the number in parentheses is the length of the text, so the result is a scalar
    // of 255 characters. After INTEGER the same form gives an array.
    EXPECT_FALSE(eval->ResultVar->IsArray);
}

TEST_F(CompilerTest, ResultArraysAndCharacterLengths)
{
    // Inside the function, V(2) = 5 stores into the second element of the result and is not taken
    // as a call. The result cell carries the function's name with an underscore in front, and the
    // single dimension 3 stands for the bounds 1 to 3.
    ASSERT_EQ(Compile("/%\nINTEGER(3) FUNCTION V()\n%/\nINTEGER(3) FUNCTION V()\nV(2) = 5\nEND FUNCTION V\n"), 0)
        << Errors();
    const TCell *result = Function("V")->ResultVar.get();
    EXPECT_TRUE(result->IsArray);
    EXPECT_EQ(result->Lower, 1);
    EXPECT_EQ(result->Upper, 3);
    EXPECT_EQ(result->Name, "_V");
}

TEST_F(CompilerTest, ErrorCascadeStopsAtOneHundred)
{
    // Every line assigns to a different undeclared name and so adds an error of its own, 150 in
    // all, well past the limit.
    std::string body;
    for (int i = 0; i < 150; ++i)
        body += "Y" + std::to_string(i) + " = 1\n";
    // The code for reaching the limit replaces the 1002 that the single errors would give.
    EXPECT_EQ(Compile(MainProgram(body)), 1045);
    EXPECT_EQ(Handle, 0);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("|1045|100|Maximal errorcount reached: 100|"), std::string::npos) << errors;
    // The names count from 0, so Y99 is the hundredth error and Y100 must not be reported any
    // more.
    EXPECT_EQ(errors.find("Y100"), std::string::npos);
    // One report of 1045, however many levels stop on it.
    EXPECT_EQ(errors.find("1045"), errors.rfind("1045"));
}

TEST_F(CompilerTest, CodeListingIsTracedAtLevelSix)
{
    // After a reset the level is 2, so it is raised to the 6 that the code listing asks for.
    Ctx().Messages.MessageLevel = 6;
    ASSERT_EQ(Compile(MainProgram("C = .TRUE.\nIF (C) T = 1\n", "LOGICAL C\n")), 0) << Errors();
    const std::string trace = TSinks::Trace();
    EXPECT_NE(trace.find("Code:\n"), std::string::npos);
    EXPECT_NE(trace.find("INFO: line   8:  VARIABLE: 'C'\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("INFO: line   9:  COND_JUMP to line   9:  LABEL: 'next'\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("INFO: line   9:  OPERATOR: ASSIGNMENT\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("INFO: line  10:  RETURN\n\n"), std::string::npos) << trace;
}

TEST_F(CompilerTest, SeedProgramsOfTheFuzzerCompile)
{
    size_t seen = 0;
    for (const auto &entry : std::filesystem::directory_iterator(KVR_FUZZ_SEED_DIR)) {
        // Binary mode hands the file over byte for byte, including any carriage returns.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Every seed starts from an empty context, so the order in which the directory lists the
        // files has no influence.
        SetUp();
        EXPECT_EQ(Compile(text.str()), 0) << entry.path() << "\n" << Errors();
        ++seen;
    }
    // With an empty directory the loop would check nothing and the test would still pass.
    EXPECT_GT(seen, 0u);
}

} // namespace
} // namespace interpreter::test
