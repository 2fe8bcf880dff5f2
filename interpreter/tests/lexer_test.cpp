/*
 * Scans short program texts with the lexer of the test context and checks the token numbers,
 * texts, line numbers and trace lines that come out. A test stores its text in the fixture's
 * Source, which keeps it alive during the scan, calls Start on it and then fetches tokens in
 * order. Trace output is buffered, so it is flushed before TSinks is read. The last two tests call
 * the normaliser and the keyword lookup without the fixture.
 */
#include "CompilerTestSupport.h"

#include "Lexer.h"

#include <string>

namespace interpreter::test {
namespace {

class LexerTest : public TFrontEndTest {
protected:
    // The token numbers of a text, up to and including the first end-of-text token.
    std::vector<int32_t> Tokens(const std::string &text)
    {
        Source = text;
        Ctx().Lexer.Start(Source);
        std::vector<int32_t> out;
        // The bound turns a lexer that never reaches the end into a failed comparison instead of a
        // hanging test.
        for (int guard = 0; guard < 1000; ++guard) {
            out.push_back(Ctx().Lexer.NextToken()->Number);
            if (out.back() == tkEndOfFile)
                break;
        }
        return out;
    }
    std::string Source;
};

// Expected closes with 0, the number of the end-of-text token, because Tokens puts that token into
// its result too.
struct TTokenCase {
    const char *Text;
    std::vector<int32_t> Expected;
};

TEST_F(LexerTest, ScansOperatorsNumbersAndMarkers)
{
    // Similar rows pin down where a token ends: "/=" is one token while "A/B" gives three, and an
    // exponent with D makes a double where E makes a real. ".TRUE ." may have a blank before its
    // closing dot, but ".TRUE X" has no closing dot, so the stream ends at once and X is not
    // delivered.
    const TTokenCase cases[] = {
        {"/=", {tkNotEqual, 0}},
        {"==", {tkEqual, 0}},
        {"=", {tkAssignment, 0}},
        {"<= < >= >", {tkLessThan, tkLess, tkBiggerThan, tkBigger, 0}},
        {"A/B", {tkIdentifier, tkDiv, tkIdentifier, 0}},
        {"**", {tkPower, 0}},
        {"*", {tkMult, 0}},
        {".5", {tkConstReal, 0}},
        {"1.", {tkConstReal, 0}},
        {"1D0", {tkConstDouble, 0}},
        {"1E5", {tkConstReal, 0}},
        {"2.5e-3", {tkConstReal, 0}},
        {"15", {tkConstInt, 0}},
        {"(/1,2/)", {tkArrayOpen, tkConstInt, tkComma, tkConstInt, tkArrayClose, 0}},
        {"/%", {tkMainBlockDeclOn, 0}},
        {"%/", {tkMainBlockDeclOff, 0}},
        {"/&", {tkFuncDeclOn, 0}},
        {"&/", {tkFuncDeclOff, 0}},
        {"%X Y", {tkUnknown, tkIdentifier, 0}}, // a lone "%" takes the next character along
        {"@", {tkUnknown, 0}},
        {"\xC4", {tkUnknown, 0}},
        {".TRUE.", {tkConstTrue, 0}},
        {".TRUE .", {tkConstTrue, 0}},
        {".false.", {tkConstFalse, 0}},
        {".NEQV.", {tkNotEquiv, 0}},
        {"A .MAYBE. B", {tkIdentifier, 0}}, // an unknown dotted word ends the stream
        {".TRUE X", {0}},
        {"PI", {tkConstPi, 0}},
        {"END", {tkEnd, 0}},
        {"log10", {tkLog10, 0}},
        {"VDIFIND", {tkIdentifier, 0}}, // token 50 has no keyword
        {"X_1", {tkIdentifier, 0}},
        {"A:B", {tkIdentifier, tkRange, tkIdentifier, 0}},
        {"'a b'", {tkConstChar, 0}},
        {"X ! comment\nY", {tkIdentifier, tkNewLine, tkIdentifier, 0}},
    };
    for (const TTokenCase &c : cases)
        EXPECT_EQ(Tokens(c.Text), c.Expected) << c.Text;
}

TEST_F(LexerTest, KeepsTextsOfNamesAndConstants)
{
    Source = "abc 'Mixed Case' 1d0 .5";
    Ctx().Lexer.Start(Source);
    EXPECT_EQ(Ctx().Lexer.NextToken()->Text, "ABC");
    EXPECT_EQ(Ctx().Lexer.NextToken()->Text, "Mixed Case");
    EXPECT_EQ(Ctx().Lexer.NextToken()->Text, "1D0");
    EXPECT_EQ(Ctx().Lexer.NextToken()->Text, ".5");
}

// Of 300 letters the first 256 become the name and the other 44 are swallowed with it; left in the
// input, they would come out as a second identifier instead of the end.
TEST_F(LexerTest, CutsLongNamesBeforeLookingThemUp)
{
    Source = std::string(300, 'A');
    Ctx().Lexer.Start(Source);
    const TToken *t = Ctx().Lexer.NextToken();
    EXPECT_EQ(t->Number, tkIdentifier);
    EXPECT_EQ(t->Text, std::string(256, 'A'));
    EXPECT_EQ(Ctx().Lexer.NextToken()->Number, tkEndOfFile);
}

TEST_F(LexerTest, UnclosedCharacterConstantEndsTheStreamWithAMessage)
{
    for (const char *text : {"X = 'abc\nY = 1", "'abc"}) {
        // Without this the second text could pass on the message left by the first.
        TSinks::Trace().clear();
        Source = text;
        Ctx().Lexer.Start(Source);
        int32_t last = -1;
        for (int i = 0; i < 10 && last != 0; ++i)
            last = Ctx().Lexer.NextToken()->Number;
        EXPECT_EQ(last, tkEndOfFile) << text;
        EXPECT_EQ(Ctx().Lexer.NextToken()->Number, tkEndOfFile) << text;
        FlushTrace();
        EXPECT_NE(TSinks::Trace().find("unclosed character constant\n"), std::string::npos) << text;
    }
}

TEST_F(LexerTest, DropsLeadingEmptyAndCommentLinesAndCountsLines)
{
    Source = "\n\n\n! only a comment\nX\n\n\nY";
    Ctx().Lexer.Start(Source);
    const TToken *x = Ctx().Lexer.NextToken();
    EXPECT_EQ(x->Number, tkIdentifier);
    EXPECT_EQ(x->Line, 5);
    const TToken *nl = Ctx().Lexer.NextToken();
    EXPECT_EQ(nl->Number, tkNewLine);
    EXPECT_EQ(nl->Line, 5); // a line end belongs to the line it ends
    const TToken *y = Ctx().Lexer.NextToken();
    EXPECT_EQ(y->Number, tkIdentifier);
    EXPECT_EQ(y->Line, 8);
}

TEST_F(LexerTest, CountsBlockMarkers)
{
    // Opening and closing markers both add one: X has "/%" before it and gets 1, Y has "%/" before
    // it as well and gets 2.
    Source = "/%\nX\n%/\nY";
    Ctx().Lexer.Start(Source);
    std::vector<int32_t> markers;
    for (const TToken *t = Ctx().Lexer.NextToken(); t->Number != tkEndOfFile; t = Ctx().Lexer.NextToken())
        if (t->Number == tkIdentifier)
            markers.push_back(t->BlockMarkers);
    EXPECT_EQ(markers, (std::vector<int32_t>{1, 2}));
}

TEST_F(LexerTest, OnlyOneTokenOfLookAhead)
{
    Source = "A B";
    Ctx().Lexer.Start(Source);
    TToken *peeked = Ctx().Lexer.PeekToken();
    ASSERT_NE(peeked, nullptr);
    // The refused second peek leaves the first token in place, so the next fetch returns that same
    // object and B follows.
    EXPECT_EQ(Ctx().Lexer.PeekToken(), nullptr);
    FlushTrace();
    EXPECT_NE(TSinks::Trace().find("only lookahead 1 allowed\n"), std::string::npos);
    EXPECT_EQ(Ctx().Lexer.NextToken(), peeked);
    EXPECT_EQ(Ctx().Lexer.NextToken()->Text, "B");
}

TEST_F(LexerTest, TracesTokensAtLevelNine)
{
    Ctx().Messages.MessageLevel = 9;
    Source = "X = 'a'";
    Ctx().Lexer.Start(Source);
    for (int i = 0; i < 4; ++i)
        Ctx().Lexer.NextToken();
    FlushTrace();
    EXPECT_EQ(TSinks::Trace(), "Token=IDENTIFIER='X'\nToken=ASSIGNMENT\nToken=CONST_CHAR='a'\nToken=ENDOFFILE\n");
}

struct TNormaliseCase {
    const char *Text;
    const char *Expected;
};

TEST(NormaliseProgramText, SeparatesKeywordsAndKeepsStringsAndComments)
{
    // "(A).and.(B)" gets two blanks before .AND., one set after the closing bracket and one before
    // the operator; "A.AND.B" gets just the second.
    const TNormaliseCase cases[] = {
        {"end function eval", "END FUNCTION EVAL"},
        {"ENDFUNCTIONEVAL", "END FUNCTION EVAL"},
        {"IF(X==1)THEN", "IF(X==1) THEN "},
        {"double precision x", "DOUBLE PRECISION X"},
        {"do while (c)", "DOWHILE (C) "},
        {"else if (c) then", "ELSEIF (C) THEN "},
        {"end if", "ENDIF "},
        {"x = 'a b' ! it's fine", "X='a b'! it's fine"},
        {"s = 'x ! y'", "S='x ! y'"},
        {"(A).and.(B)", "(A)  .AND. (B) "},
        {"A.AND.B", "A .AND.B"},
        {"endx = 1", "END X=1"}, // names must not begin with a separated keyword
        {"myreal = 1", "MYREAL=1"},
        {"x\ty", "X\tY"},
        {"'a\nb'", "'a\nB'"}, // a line end closes a character constant
    };
    for (const TNormaliseCase &c : cases)
        EXPECT_EQ(NormaliseProgramText(c.Text), c.Expected) << c.Text;
}

TEST(LookupKeyword, FindsKeywordsWithoutRegardToCase)
{
    EXPECT_EQ(LookupKeyword("function"), tkFunction);
    EXPECT_EQ(LookupKeyword("KvrLocate"), tkKvrLocate);
    EXPECT_EQ(LookupKeyword("PI"), tkConstPi);
    // 0 means that no keyword was found. It is also the number of the end token, so a caller has
    // to test for it before using the result as a token number.
    EXPECT_EQ(LookupKeyword("AND"), 0);
    EXPECT_EQ(LookupKeyword("VDIFIND"), 0);
    EXPECT_EQ(LookupKeyword(""), 0);
}

} // namespace
} // namespace interpreter::test
