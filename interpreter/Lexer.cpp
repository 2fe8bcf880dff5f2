/*
 * Turns program text into tokens in two stages. NormaliseProgramText first rewrites the text so
 * that keywords run together or broken up by blanks come out separated; TLexer then reads text one
 * token at a time. NextToken drives the scan: ScanToken picks by the first character and passes
 * numbers, character constants and dotted words to scanners of their own, which all move the
 * shared Pos forward. The lexer owns the tokens and callers only hold pointers to them. An
 * unclosed constant or a bad dotted word ends the token stream.
 */
#include "Lexer.h"

#include "Cells.h"
#include "Messages.h"

#include <cctype>
#include <cstring>

namespace interpreter {

namespace {

struct TKeyword {
    const char *Text;
    int32_t Token;
};

// Searched in this order, first hit wins. The dotted rows never match a name (names hold no dots);
// dotted words are recognised by their own scan.
constexpr TKeyword Keywords[] = {
    {"FUNCTION", tkFunction}, {"END", tkEnd}, {"IF", tkIf}, {"THEN", tkThen}, {"ELSEIF", tkElseIf},
    {"ELSE", tkElse}, {"ENDIF", tkEndIf}, {"DO", tkDo}, {"WHILE", tkWhile}, {"DOWHILE", tkDoWhile},
    {"ENDDO", tkEndDo}, {"INTEGER", tkInteger}, {"LOGICAL", tkLogical}, {"REAL", tkReal},
    {"CHARACTER", tkCharacter}, {"DOUBLE", tkDouble}, {"PRECISION", tkPrecision}, {"VDIDATEI", tkVdiDatei},
    {"VDIIWERT", tkVdiIWert}, {"VDIRWERT", tkVdiRWert}, {"VDICWERT", tkVdiCWert}, {"VDIINDEX", tkVdiIndex},
    {"VDIAKTUELL", tkVdiAktuell}, {"VDIFOLGE", tkVdiFolge}, {"VDIVORHER", tkVdiVorher},
    {"VDIERSTER", tkVdiErster}, {"VDILETZTER", tkVdiLetzter}, {"VDISTRING", tkVdiString},
    {"VDICSTRING", tkVdiCString}, {"VDIISTRING", tkVdiIString}, {"VDIRSTRING", tkVdiRString},
    {"KVRGETRECORD", tkKvrGetRecord}, {"KVRLOCATE", tkKvrLocate}, {"KVRWRITELN", tkKvrWriteln},
    {".AND.", tkAnd}, {".OR.", tkOr}, {".EQV.", tkEquiv}, {".NEQV.", tkNotEquiv}, {".NOT.", tkNot},
    {"SIN", tkSin}, {"COS", tkCos}, {"TAN", tkTan}, {"SQRT", tkSqrt}, {"LOG", tkLog}, {"LOG10", tkLog10},
    {"MIN", tkMin}, {"MAX", tkMax}, {"PI", tkConstPi},
};
// The row count is fixed here, so adding or dropping a keyword stops the build until this number
// is changed too.
static_assert(sizeof(Keywords) / sizeof(Keywords[0]) == 48);

// Keywords that normalisation separates from what follows them, in the order they are tried.
constexpr TKeyword Separations[] = {
    {"PRECISION", tkPrecision}, {"CHARACTER", tkCharacter}, {"FUNCTION", tkFunction}, {"INTEGER", tkInteger},
    {"DOWHILE", tkDoWhile}, {"LOGICAL", tkLogical}, {"ELSEIF", tkElseIf}, {"DOUBLE", tkDouble},
    {"ENDDO", tkEndDo}, {"ENDIF", tkEndIf}, {"WHILE", tkWhile}, {".NEQV.", tkNotEquiv}, {".AND.", tkAnd},
    {".EQV.", tkEquiv}, {".NOT.", tkNot}, {"THEN", tkThen}, {".OR.", tkOr}, {"ELSE", tkElse}, {"REAL", tkReal},
    {"END", tkEnd}, {"IF", tkIf}, {"DO", tkDo},
};
// The order matters as much as the count: a longer word has to stand before a shorter one it
// begins with. With END ahead of ENDDO, the text ENDDO would be split into END and DO.
static_assert(sizeof(Separations) / sizeof(Separations[0]) == 22);

// Plain range tests, independent of the locale. Bytes above 127 count neither as letters nor as
// name characters, and Upper leaves them as they are.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
// White space the lexer skips: everything isspace knows except the line feed.
bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

} // namespace

// The cases are bare numbers, so they have to be kept in step with TTokenNumber by hand. tkUnknown
// (1), tkArrayOpen (127) and tkArrayClose (128) have no case and get the default text.
const char *TokenName(int32_t token)
{
    switch (token) {
    case 0: return "ENDOFFILE";
    case 2: return "NEW_LINE";
    case 3: return "COMMENT";
    case 4: return "FUNC_DECL_ON";
    case 5: return "FUNC_DECL_OFF";
    case 6: return "MAIN_BLOCK_DECL_ON";
    case 7: return "MAIN_BLOCK_DECL_OFF";
    case 10: return "KW_FUNCTION";
    case 11: return "KW_END";
    case 12: return "KW_IF";
    case 13: return "KW_THEN";
    case 14: return "KW_ELSEIF";
    case 15: return "KW_ELSE";
    case 16: return "KW_ENDIF";
    case 17: return "KW_DO";
    case 18: return "KW_WHILE";
    case 19: return "KW_ENDDO";
    case 20: return "ASSIGNMENT";
    case 21: return "KW_DOWHILE";
    case 30: return "DT_INTEGER";
    case 31: return "DT_LOGICAL";
    case 32: return "DT_REAL";
    case 33: return "DT_CHARACTER";
    case 34: return "DT_DOUBLE";
    case 35: return "KW_PRECISION";
    case 40: return "VDI_DATEI";
    case 41: return "VDI_IWERT";
    case 42: return "VDI_RWERT";
    case 43: return "VDI_CWERT";
    case 44: return "VDI_INDEX";
    case 45: return "VDI_AKTUELL";
    case 46: return "VDI_FOLGE";
    case 47: return "VDI_VORHER";
    case 48: return "VDI_ERSTER";
    case 49: return "VDI_LETZTER";
    case 50: return "VDI_FIND";
    case 51: return "VDI_STRING";
    case 52: return "VDI_CSTRING";
    case 53: return "VDI_ISTRING";
    case 54: return "VDI_RSTRING";
    case 55: return "FUNC_KVRWRITELN";
    case 56: return "KVR_GETRECORD";
    case 57: return "KVR_LOCATE";
    case 60: return "OP_PLUS";
    case 61: return "OP_MINUS";
    case 62: return "OP_MULT";
    case 63: return "OP_DIV";
    case 64: return "OP_POWER";
    case 70: return "COP_EQUAL";
    case 71: return "COP_LESSTHAN";
    case 72: return "COP_LESS";
    case 73: return "COP_BIGGER";
    case 74: return "COP_BIGGERTHAN";
    case 75: return "COP_NOTEQUAL";
    case 80: return "LOP_AND";
    case 81: return "LOP_OR";
    case 82: return "LOP_EQUIV";
    case 83: return "LOP_NOTEQUIV";
    case 84: return "LOP_NOT";
    case 90: return "FUNC_SIN";
    case 91: return "FUNC_COS";
    case 92: return "FUNC_TAN";
    case 93: return "FUNC_SQRT";
    case 94: return "FUNC_LOG";
    case 95: return "FUNC_LOG10";
    case 96: return "FUNC_MIN";
    case 97: return "FUNC_MAX";
    case 100: return "CONST_PI";
    case 101: return "CONST_CHAR";
    case 102: return "CONST_INT";
    case 103: return "CONST_REAL";
    case 104: return "CONST_DOUBLE";
    case 105: return "CONST_FALSE";
    case 106: return "CONST_TRUE";
    case 120: return "NUMBER";
    case 121: return "LEFTPAREN";
    case 122: return "RIGHTPAREN";
    case 123: return "COMMA";
    case 124: return "IDENTIFIER";
    case 125: return "RANGE";
    case 126: return "FUNC_INDEX";
    default: return "<unknown token>";
    }
}

// Compares whole words, so LOG10 is not taken for LOG. The 0 for no hit equals tkEndOfFile, a
// number that no row carries, so a caller can test the result as a truth value.
int32_t LookupKeyword(std::string_view name)
{
    for (const TKeyword &k : Keywords)
        if (NamesEqual(k.Text, name))
            return k.Token;
    return 0;
}

namespace {

// Whether the text read so far ends inside a character constant or a comment: a quote opens and closes a
// constant, "!" opens a comment, and the end of a line ends both.
struct TTextPlace {
    // At most one of the two flags is set: a quote inside a comment and a "!" inside a constant
    // change nothing.
    bool InString = false;
    bool InComment = false;

    void Read(char c)
    {
        if (c == '\'' && !InComment)
            InString = !InString;
        else if (c == '!' && !InString)
            InComment = true;
        else if (c == '\n')
            InString = InComment = false;
    }
    bool Inside() const { return InString || InComment; }
};

} // namespace

// Line feeds survive both passes, so lines counted in the result match the given text. Example:
// "double precision x" is DOUBLEPRECISIONX after the first pass and "DOUBLE PRECISION X" after the
// second.
std::string NormaliseProgramText(std::string_view text)
{
    // First pass: blanks out, upper case, outside character constants and comments.
    std::string source;
    source.reserve(text.size());
    TTextPlace place;
    for (char c : text) {
        place.Read(c);
        if (place.Inside())
            source += c;
        else if (c != ' ')
            source += Upper(c);
    }

    // Second pass: a blank behind every separated keyword and ")" and in front of dotted operators.
    // The source is changed as it is read: the last letter of a separated keyword becomes a blank, so
    // that a keyword directly behind it sees no letter in front of it.
    std::string out;
    // No step writes more than two characters for each one it reads (")" is the extreme case), so
    // this size is enough.
    out.reserve(source.size() * 2);
    place = TTextPlace();
    size_t pos = 0;
    while (pos < source.size()) {
        const char c = source[pos];
        const bool wasInside = place.Inside();
        place.Read(c);
        if (wasInside || place.Inside()) {
            out += c;
            ++pos;
            continue;
        }
        bool applied = false;
        for (const TKeyword &row : Separations) {
            const size_t len = std::strlen(row.Text);
            // IF has a row but is passed over, so a plain IF gets no blank; ELSEIF and ENDIF have
            // rows of their own and do.
            if (row.Token == tkIf || source.compare(pos, len, row.Text) != 0)
                continue;
            // tkAnd to tkNot must stay consecutive numbers (80 to 84) for this test. The blank is
            // written even if the letter test below fails, so A.AND.B becomes "A .AND.B".
            // ScanNumber depends on it: without the blank, 1.AND.X would be read as the real
            // number 1. followed by a name AND.
            if (row.Token >= tkAnd && row.Token <= tkNot)
                out += ' ';
            // A letter directly in front blocks the split, so BLEND keeps its END.
            if (pos == 0 || !IsLetter(source[pos - 1])) {
                out.append(row.Text, len);
                source[pos + len - 1] = ' ';
                out += ' ';
                pos += len;
                applied = true;
                break;
            }
        }
        if (applied)
            continue;
        out += c;
        if (c == ')')
            out += ' ';
        ++pos;
    }
    return out;
}

// Tokens of an earlier reading die with the list, so pointers to them must be dropped before this
// call. LookAhead and LastHandedOut point into that list and are therefore reset with it.
void TLexer::Start(std::string_view text)
{
    Tokens.clear();
    Text = text;
    Pos = 0;
    LineCounter = 1;
    BlockMarkerCount = 0;
    LookAhead = nullptr;
    LastHandedOut = nullptr;
}

void TLexer::SkipBlanks()
{
    while (Pos < Text.size() && IsSkippedSpace(Text[Pos]))
        ++Pos;
}

// Scans until there is a token worth handing out. Comments are dropped, and so is a line feed that
// comes first or follows another line feed token: "\n\nX\n\n" gives X, one tkNewLine and then
// tkEndOfFile.
TToken *TLexer::NextToken()
{
    if (LookAhead) {
        TToken *t = LookAhead;
        LookAhead = nullptr;
        return t;
    }
    std::string text;
    int32_t number;
    for (;;) {
        text.clear();
        number = ScanToken(text);
        if (number == tkComment)
            continue;
        if (number == tkNewLine && (!LastHandedOut || LastHandedOut->Number == tkNewLine))
            continue;
        break;
    }
    // A deque leaves its elements in place when it grows at the end, so pointers returned earlier
    // stay valid until Start; a vector could move them.
    Tokens.emplace_back();
    TToken *t = &Tokens.back();
    t->Number = number;
    t->Line = number == tkNewLine ? LineCounter - 1 : LineCounter;
    t->BlockMarkers = BlockMarkerCount;
    const bool hasText = number == tkIdentifier || (number >= tkConstChar && number <= tkConstDouble);
    if (hasText)
        t->Text = std::move(text);
    if (TraceWanted(9)) {
        if (hasText)
            TraceMessage(9, "", 0, "Token=%s='%s'\n", TokenName(number), t->Text.c_str());
        else
            TraceMessage(9, "", 0, "Token=%s\n", TokenName(number));
    }
    LastHandedOut = t;
    return t;
}

// Reads ahead through NextToken, so Line() and BlockMarkers() already stand behind the peeked
// token; the token's own fields hold its position.
TToken *TLexer::PeekToken()
{
    if (LookAhead) {
        TraceMessage(2, "ERROR", LookAhead->Line, "only lookahead 1 allowed\n");
        return nullptr;
    }
    LookAhead = NextToken();
    return LookAhead;
}

// Returns the number of the next token and leaves Pos behind it. Two-character signs are tried
// before their first character alone, so "<=" does not fall apart into "<" and "=".
int32_t TLexer::ScanToken(std::string &text)
{
    SkipBlanks();
    if (Pos >= Text.size())
        return tkEndOfFile;
    const char c = Text[Pos];
    const char next = Pos + 1 < Text.size() ? Text[Pos + 1] : '\0';
    auto two = [&](int32_t token) {
        Pos += 2;
        return token;
    };
    auto one = [&](int32_t token) {
        Pos += 1;
        return token;
    };
    switch (c) {
    case '\n':
        ++LineCounter;
        return one(tkNewLine);
    case '!':
        // Stops in front of the line feed, so a comment behind a statement does not swallow the
        // end of the line.
        while (Pos < Text.size() && Text[Pos] != '\n')
            ++Pos;
        return tkComment;
    case '%':
    case '&':
        if (next == '/') {
            ++BlockMarkerCount;
            return two(c == '%' ? tkMainBlockDeclOff : tkFuncDeclOff);
        }
        // The character behind a lone "%" or "&" is taken along.
        Pos = std::min(Pos + 2, Text.size());
        return tkUnknown;
    case '\'':
        return ScanCharacterConstant(text);
    case '(':
        return next == '/' ? two(tkArrayOpen) : one(tkLeftParen);
    case ')': return one(tkRightParen);
    case '+': return one(tkPlus);
    case ',': return one(tkComma);
    case '-': return one(tkMinus);
    case ':': return one(tkRange);
    case '*': return next == '*' ? two(tkPower) : one(tkMult);
    case '/':
        switch (next) {
        case '=': return two(tkNotEqual);
        case '%': ++BlockMarkerCount; return two(tkMainBlockDeclOn);
        case '&': ++BlockMarkerCount; return two(tkFuncDeclOn);
        case ')': return two(tkArrayClose);
        default: return one(tkDiv);
        }
    case '<': return next == '=' ? two(tkLessThan) : one(tkLess);
    case '=': return next == '=' ? two(tkEqual) : one(tkAssignment);
    case '>': return next == '=' ? two(tkBiggerThan) : one(tkBigger);
    // With a digit behind it the dot starts a number such as .5; otherwise it has to open a dotted
    // word such as .AND. or .TRUE.
    case '.':
        if (IsDigit(next))
            return ScanNumber(text);
        ++Pos;
        return ScanDottedWord();
    default:
        break;
    }
    if (IsDigit(c))
        return ScanNumber(text);
    if (IsLetter(c) || c == '_') {
        const size_t start = Pos;
        while (Pos < Text.size() && IsNameChar(Text[Pos]))
            ++Pos;
        // A longer name is read to its end but stored cut to 256 characters, so names that differ
        // only after that become equal.
        text.assign(Text.substr(start, std::min(Pos - start, MaxNameLength)));
        for (char &ch : text)
            ch = Upper(ch);
        const int32_t keyword = LookupKeyword(text);
        return keyword ? keyword : tkIdentifier;
    }
    return one(tkUnknown);
}

// Reads to the next quote on the same line and stores the text without the quotes. There is no
// escape for a quote: 'A''B' gives two constants, A and B.
int32_t TLexer::ScanCharacterConstant(std::string &text)
{
    ++Pos; // the opening quote
    const size_t start = Pos;
    while (Pos < Text.size() && Text[Pos] != '\'' && Text[Pos] != '\n')
        ++Pos;
    if (Pos >= Text.size() || Text[Pos] == '\n') {
        TraceMessage(2, "ERROR", LineCounter, "unclosed character constant\n");
        // The token stream ends here.
        Pos = Text.size();
        return tkEndOfFile;
    }
    text.assign(Text.substr(start, std::min(Pos - start, MaxNameLength)));
    ++Pos; // the closing quote
    return tkConstChar;
}

// Digits alone give tkConstInt, a dot or an E exponent tkConstReal, a D exponent tkConstDouble:
// 12, 1.5E-3, and 2d0, which is stored as 2D0. Digits may be absent after the dot or the exponent
// letter, so 1. and 1E are accepted too.
int32_t TLexer::ScanNumber(std::string &text)
{
    const size_t start = Pos;
    int32_t token = tkConstInt;
    auto digits = [&] {
        while (Pos < Text.size() && IsDigit(Text[Pos]))
            ++Pos;
    };
    auto at = [&](char a, char b) { return Pos < Text.size() && (Text[Pos] == a || Text[Pos] == b); };
    digits();
    if (at('.', '.') || at('E', 'e') || at('D', 'd')) {
        token = tkConstReal;
        if (at('.', '.')) {
            ++Pos;
            digits();
        }
        if (at('E', 'e') || at('D', 'd')) {
            if (at('D', 'd'))
                token = tkConstDouble;
            ++Pos;
            if (at('+', '-'))
                ++Pos;
            digits();
        }
    }
    text.assign(Text.substr(start, std::min(Pos - start, MaxNameLength)));
    for (char &ch : text)
        ch = Upper(ch);
    return token;
}

// Entered with Pos behind the opening dot. Blanks may surround the word but the closing dot is
// required: ". AND ." is read like .AND., while ".AND X" ends the token stream.
int32_t TLexer::ScanDottedWord()
{
    SkipBlanks();
    const size_t start = Pos;
    while (Pos < Text.size() && IsNameChar(Text[Pos]))
        ++Pos;
    const std::string_view word = Text.substr(start, std::min(Pos - start, MaxNameLength));
    static constexpr TKeyword Words[] = {{"TRUE", tkConstTrue}, {"FALSE", tkConstFalse}, {"AND", tkAnd},
                                         {"OR", tkOr},          {"EQV", tkEquiv},        {"NEQV", tkNotEquiv},
                                         {"NOT", tkNot}};
    int32_t token = tkEndOfFile;
    for (const TKeyword &w : Words)
        if (NamesEqual(w.Text, word))
            token = w.Token;
    SkipBlanks();
    if (Pos >= Text.size() || Text[Pos] != '.')
        token = tkEndOfFile;
    else
        ++Pos;
    if (token == tkEndOfFile)
        Pos = Text.size(); // the token stream ends here
    return token;
}

} // namespace interpreter
