// Program text preparation and the lexer. Token numbers double as the operation codes of compiled
// programs, so this numbering is shared by compiler, executor and trace.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace interpreter {

enum TTokenNumber : int32_t {
    tkEndOfFile = 0,
    tkUnknown = 1,
    tkNewLine = 2,
    tkComment = 3,
    tkFuncDeclOn = 4,       // "/&"
    tkFuncDeclOff = 5,      // "&/"
    tkMainBlockDeclOn = 6,  // "/%"
    tkMainBlockDeclOff = 7, // "%/"
    tkFunction = 10,
    tkEnd = 11,
    tkIf = 12,
    tkThen = 13,
    tkElseIf = 14,
    tkElse = 15,
    tkEndIf = 16,
    tkDo = 17,
    tkWhile = 18,
    tkEndDo = 19,
    tkAssignment = 20,
    tkDoWhile = 21,
    tkInteger = 30,
    tkLogical = 31,
    tkReal = 32,
    tkCharacter = 33,
    tkDouble = 34,
    tkPrecision = 35,
    tkVdiDatei = 40,
    tkVdiIWert = 41,
    tkVdiRWert = 42,
    tkVdiCWert = 43,
    tkVdiIndex = 44,
    tkVdiAktuell = 45,
    tkVdiFolge = 46,
    tkVdiVorher = 47,
    tkVdiErster = 48,
    tkVdiLetzter = 49,
    tkVdiFind = 50,
    tkVdiString = 51,
    tkVdiCString = 52,
    tkVdiIString = 53,
    tkVdiRString = 54,
    tkKvrWriteln = 55,
    tkKvrGetRecord = 56,
    tkKvrLocate = 57,
    tkPlus = 60,
    tkMinus = 61,
    tkMult = 62,
    tkDiv = 63,
    tkPower = 64,
    tkEqual = 70,
    tkLessThan = 71,   // "<="
    tkLess = 72,       // "<"
    tkBigger = 73,     // ">"
    tkBiggerThan = 74, // ">="
    tkNotEqual = 75,   // "/="
    tkAnd = 80,
    tkOr = 81,
    tkEquiv = 82,
    tkNotEquiv = 83,
    tkNot = 84,
    tkSin = 90,
    tkCos = 91,
    tkTan = 92,
    tkSqrt = 93,
    tkLog = 94,
    tkLog10 = 95,
    tkMin = 96,
    tkMax = 97,
    tkConstPi = 100,
    tkConstChar = 101,
    tkConstInt = 102,
    tkConstReal = 103,
    tkConstDouble = 104,
    tkConstFalse = 105,
    tkConstTrue = 106,
    tkNumber = 120,
    tkLeftParen = 121,
    tkRightParen = 122,
    tkComma = 123,
    tkIdentifier = 124,
    tkRange = 125,
    tkFuncIndex = 126,      // operation: element read
    tkArrayOpen = 127,      // "(/"; operation: array constructor
    tkArrayClose = 128,     // "/)"
};

// The name the trace prints for a token or operation code; "<unknown token>" for numbers without one.
const char *TokenName(int32_t token);

// The token number of a keyword (compared without regard to case), 0 for no keyword.
int32_t LookupKeyword(std::string_view name);

struct TToken {
    int32_t Number = tkEndOfFile;
    std::string Text;   // identifiers and constants only
    int32_t Line = 0;
    int32_t BlockMarkers = 0;
};

// Blanks outside character constants and comments removed, the rest upper-cased, and a blank behind
// every keyword of the separation list and every ")" and in front of dotted operators.
std::string NormaliseProgramText(std::string_view text);

constexpr size_t MaxNameLength = 256;

class TLexer {
public:
    // Frees the token list and starts reading `text` (which must outlive the reading).
    void Start(std::string_view text);
    // The next token (the look-ahead token if one is held); never null.
    TToken *NextToken();
    // Reads the next token and holds it as look-ahead; a second peek before it was read gives null.
    TToken *PeekToken();

    int32_t Line() const { return LineCounter; }
    int32_t BlockMarkers() const { return BlockMarkerCount; }

private:
    int32_t ScanToken(std::string &text);
    int32_t ScanNumber(std::string &text);
    int32_t ScanCharacterConstant(std::string &text);
    int32_t ScanDottedWord();
    void SkipBlanks();

    std::string_view Text;
    size_t Pos = 0;
    int32_t LineCounter = 1;
    int32_t BlockMarkerCount = 0;
    TToken *LookAhead = nullptr;
    TToken *LastHandedOut = nullptr;
    std::deque<TToken> Tokens;
};

} // namespace interpreter
