/*
 * Carries out the host and text operations of the expression machine on the value stack.
 * ExecuteHostOperation sends the four text operations to TextFunction and handles the others in
 * its switch. Arguments come off the stack last to first through TArguments; where the argument
 * count varies, the hidden count lies on top and is popped and checked first. Key and number pairs
 * land in the ten slots of TSlots, which supply the fixed argument list of the callback taken from
 * Ctx().Callbacks. A failing step returns its code at once with no result pushed; otherwise the
 * result goes on the stack as a fresh temporary.
 */
#include "HostFunctions.h"

#include "Context.h"
#include "Executor.h"
#include "Lexer.h"
#include "Messages.h"
#include "PictureFormat.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace interpreter {

namespace {

// Must stay equal to the number of pairs KVR_PAIR_ARGS spells out, which in turn matches the ten
// pairs of the callback signatures.
constexpr int KeySlots = 10;
constexpr size_t KeySlotSize = 256;

// The fixed argument slots of one callback call: keys empty and numbers -1 until a pair fills them.
struct TSlots {
    // Each key has one byte more than KeySlotSize. The whole array starts zeroed, so an unfilled
    // key reads as an empty text and a filled one keeps its terminator.
    std::array<std::array<char, KeySlotSize + 1>, KeySlots> Keys{};
    std::array<int, KeySlots> Numbers{};
    // Handed to the callback as its error out-parameter. It has to be 0 before the call, because a
    // callback that succeeds need not write it.
    int Error = 0;
    TSlots() { Numbers.fill(-1); }
    const char *K(int k) const { return Keys[size_t(k)].data(); }
    int N(int k) const { return Numbers[size_t(k)]; }
};

// Expands to key, number, key, number and so on for slots 0 to 9, in the order of KVR_PAIRS_DECL.
// The key pointers lead into `s`, so they are valid only while that object lives.
#define KVR_PAIR_ARGS(s)                                                                                   \
    (s).K(0), (s).N(0), (s).K(1), (s).N(1), (s).K(2), (s).N(2), (s).K(3), (s).N(3), (s).K(4), (s).N(4),      \
        (s).K(5), (s).N(5), (s).K(6), (s).N(6), (s).K(7), (s).N(7), (s).K(8), (s).N(8), (s).K(9), (s).N(9)

// Typed access to the arguments of one operation. Each method returns 0 or a code, and what it
// popped is not put back on failure. Callers must ask for the arguments in reverse of the order in
// which they were pushed.
class TArguments {
public:
    explicit TArguments(int32_t line) : Line(line) {}

    // The hidden argument count the compiler pushed.
    int Count(int32_t &count)
    {
        TCell *c = PopValue(false, Line);
        if (!c)
            return 2008;
        if (c->DataType != dtInteger) {
            TraceMessage(2, "ERROR", Line, "wrong datatype on stack\n");
            return 2010;
        }
        count = c->Ints()[0];
        return 0;
    }

    // Accepts INTEGER only; a LOGICAL gives 1013 although it is read through Ints() elsewhere.
    // `owner` receives the cell itself, for a caller that wants to write back into it.
    int Integer(int32_t &value, TCell **owner = nullptr)
    {
        TCell *c = PopValue(false, Line);
        if (!c)
            return 2008;
        if (c->DataType != dtInteger)
            return 1013;
        value = c->Ints()[0];
        if (owner)
            *owner = c;
        return 0;
    }

    // A text whose capacity (the declared length of the cell as the program pushed it) is at most
    // `capacity`; a larger one, or no text, gives `capacityCode`.
    int Text(std::string &text, int32_t capacity, int capacityCode = 1013)
    {
        TCell *declared = nullptr;
        TCell *c = PopValue(false, Line, &declared);
        if (!c)
            return 2008;
        if (c->DataType != dtCharacter)
            return capacityCode;
        // The limit applies to the declared length, not to the current content: with capacity 6, a
        // variable declared with 10 characters that holds "AB" is refused. A negative capacity
        // switches the check off.
        if (capacity >= 0 && declared->CharLength > capacity)
            return capacityCode;
        text.assign(c->Text());
        return 0;
    }

    // `pairs` (key, number) pairs, popped from the last to the first into slots 1 to `pairs`.
    int Pairs(TSlots &slots, int32_t pairs, int keyCode = 1013)
    {
        std::string key;
        // Within a pair the number was pushed after the key, so it is popped first. With `pairs` 2
        // the loop fills slot 1, then slot 0, and slots 2 to 9 keep the empty key and -1.
        for (int32_t p = pairs - 1; p >= 0; --p) {
            int32_t number = 0;
            if (int rc = Integer(number))
                return rc;
            // `keyCode` replaces 1013 for a key of the wrong type or length only; a number of the
            // wrong type still gives 1013.
            if (int rc = Text(key, 6, keyCode))
                return rc;
            // A pair beyond the last slot would still be popped, which keeps the stack in step,
            // but not stored. The count limits of the callers allow at most ten pairs.
            if (p < KeySlots) {
                slots.Numbers[size_t(p)] = number;
                // strncpy writes no terminator when the source fills the whole size; the extra
                // zero byte of the slot covers that case.
                std::strncpy(slots.Keys[size_t(p)].data(), key.c_str(), KeySlotSize);
            }
        }
        return 0;
    }

    int32_t Line;
};

// Count rules of the pair functions: at most `limit` arguments, and the parity the pairs need.
int CheckCount(int32_t count, int32_t limit, int32_t minimum, bool odd)
{
    // The tests run in this order, so a count that is both too large and of the wrong parity
    // reports 1032. With limit 21 and an even count required, 22 gives 1032, 21 gives 1039 and 20
    // passes.
    if (count > limit)
        return 1032;
    if (count < minimum)
        return 1036;
    if ((count % 2 == 1) != odd)
        return 1039;
    return 0;
}

// The callers get here after popping their arguments, so a faulty argument is reported before a
// missing callback.
int MissingCallback(int32_t line, int op)
{
    TraceMessage(2, "ERROR", line, "host function not registered: '%s'\n", TokenName(op));
    return 2008;
}

// `text` must not point into a popped temporary: the pool reuses slots by stack depth, so the push
// may hand out that very cell.
void PushText(const char *name, std::string_view text)
{
    // The length given here leaves out the terminator, which is written just behind the text.
    TCell *t = PushTemporary(name, dtCharacter, int32_t(text.size()));
    std::memcpy(t->Text(), text.data(), text.size());
    t->Text()[text.size()] = '\0';
}

void PushInt(const char *name, TDataType type, int32_t value)
{
    PushTemporary(name, type)->Ints()[0] = value;
}

int TextFunction(int op, TArguments &args)
{
    if (op == tkVdiString) {
        int32_t count = 0;
        if (int rc = args.Count(count))
            return rc;
        if (count < 1)
            return 1036;
        // The count includes the format text, so 101 arguments, a format and 100 values, are the
        // most accepted.
        if (count - 1 > 100)
            return 1013;
        std::vector<TCell *> cells(size_t(count - 1));
        // The values lie above the format on the stack and are stored from the back to regain
        // program order. With count 3, cells[1] is filled first, then cells[0], and the format is
        // popped last. With count 1 the loop does not run.
        for (int32_t k = count - 2; k >= 0; --k) {
            // Arrays are let through here so that the loop below can refuse them with 1013 instead
            // of the 2008 of a failed pop.
            TCell *c = PopValue(true, args.Line);
            if (!c)
                return 2008;
            cells[size_t(k)] = c;
        }
        std::string format;
        if (int rc = args.Text(format, -1))
            return rc;
        std::vector<TFormatValue> values;
        values.reserve(cells.size());
        for (TCell *c : cells) {
            if (c->IsArray)
                return 1013;
            switch (c->DataType) {
            case dtInteger:
            case dtLogical: values.push_back(TFormatValue::FromInt(c->Ints()[0])); break;
            case dtReal:
            case dtDouble: values.push_back(TFormatValue::FromDouble(CellAsDouble(*c))); break;
            case dtCharacter: values.push_back(TFormatValue::FromText(c->Text())); break;
            default: return 1013;
            }
        }
        std::string out;
        // Formatting must be finished before the push, since the result may take over the pool
        // slot of one of the operands.
        if (int rc = FormatVdiString(format, values, out))
            return rc;
        PushText("RetValue VDI_STRING", out);
        return 0;
    }

    // VDICSTRING, VDIISTRING, VDIRSTRING: text, field, from, to.
    int32_t to = 0, from = 0, field = 0;
    if (int rc = args.Integer(to))
        return rc;
    if (int rc = args.Integer(from))
        return rc;
    if (int rc = args.Integer(field))
        return rc;
    std::string text;
    if (int rc = args.Text(text, -1))
        return rc;
    if (text.size() > size_t(CutMaxLength))
        return 2020;
    std::string cut;
    if (int rc = ExtractTextField(text, field, from, to, cut))
        return rc;
    if (op == tkVdiCString) {
        PushText("RetValue VDI_CSTRING", cut);
    } else if (op == tkVdiIString) {
        int32_t v = 0;
        if (int rc = CutTextToInt(cut, v))
            return rc;
        PushInt("RetValue VDI_ISTRING", dtInteger, v);
    } else {
        double v = 0;
        if (int rc = CutTextToDouble(cut, v))
            return rc;
        PushTemporary("RetValue VDI_RSTRING", dtDouble)->Doubles()[0] = v;
    }
    return 0;
}

} // namespace

int ExecuteHostOperation(const TCommand &command)
{
    const int op = command.Op;
    TArguments args(command.Line);
    // The range test needs the four text operations to have consecutive codes, from tkVdiString to
    // tkVdiRString. TextFunction treats what is left after its other tests as VDIRSTRING.
    if (op >= tkVdiString && op <= tkVdiRString)
        return TextFunction(op, args);

    const TCallbacks &cb = Ctx().Callbacks;
    TSlots s;
    std::string a, b, c;
    int32_t count = 0, z = 0;

    switch (op) {
    case tkVdiDatei: {
        if (int rc = args.Text(c, 8))
            return rc;
        if (int rc = args.Text(b, 30))
            return rc;
        if (int rc = args.Text(a, 32))
            return rc;
        if (!cb.VdiDatei)
            return MissingCallback(args.Line, op);
        const bool r = cb.VdiDatei(a.c_str(), b.c_str(), c.c_str(), &s.Error);
        // The error value decides, not the return value: when it is nonzero, `r` is dropped and
        // the code ends the operation.
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_DATEI", dtLogical, r ? 1 : 0);
        return 0;
    }
    case tkVdiIWert:
    case tkVdiRWert: {
        if (int rc = args.Count(count))
            return rc;
        // An odd count is one trailing integer plus whole pairs: 1 means no pair, 21 means ten
        // pairs.
        if (int rc = CheckCount(count, 21, 1, true))
            return rc;
        if (int rc = args.Integer(z))
            return rc;
        if (int rc = args.Pairs(s, (count - 1) / 2))
            return rc;
        if (op == tkVdiIWert) {
            if (!cb.VdiIWert)
                return MissingCallback(args.Line, op);
            const int r = cb.VdiIWert(KVR_PAIR_ARGS(s), z, &s.Error);
            if (s.Error)
                return s.Error;
            PushInt("RetValue VDI_IWERT", dtInteger, r);
        } else {
            if (!cb.VdiRWert)
                return MissingCallback(args.Line, op);
            const double r = cb.VdiRWert(KVR_PAIR_ARGS(s), z, &s.Error);
            if (s.Error)
                return s.Error;
            // The callback delivers a double, but the result is a REAL, so the value is rounded to
            // float precision.
            PushTemporary("RetValue VDI_RWERT", dtReal)->Reals()[0] = float(r);
        }
        return 0;
    }
    case tkVdiCWert: {
        if (int rc = args.Count(count))
            return rc;
        // The pairs are followed by `z` and the length, hence an even count with at least 2; 22
        // makes ten pairs.
        if (int rc = CheckCount(count, 22, 2, false))
            return rc;
        int32_t lengthValue = 0;
        TCell *lengthCell = nullptr;
        if (int rc = args.Integer(lengthValue, &lengthCell))
            return rc;
        if (int rc = args.Integer(z))
            return rc;
        if (int rc = args.Pairs(s, (count - 2) / 2))
            return rc;
        if (!cb.VdiCWert)
            return MissingCallback(args.Line, op);
        // The length goes into the variable's own storage; a constant or an expression gets a local slot,
        // so that no constant of the program can change.
        const bool isVariable = lengthCell->Kind == ckLocal || lengthCell->Kind == ckHostParameter;
        // Starts with the argument's value, so the callback sees the same incoming length whether
        // or not it writes to a variable.
        int localLength = lengthValue;
        int *length = isVariable ? &lengthCell->Ints()[0] : &localLength;
        const char *r = cb.VdiCWert(KVR_PAIR_ARGS(s), z, length, &s.Error);
        if (s.Error)
            return s.Error;
        const std::string text = r ? r : "";
        // Read after the call, because the callback reports the length through this pointer. A
        // reported 5 gives a result cell of 5 characters; zero or a negative length gives one of
        // 0.
        const int32_t capacity = *length > 0 ? *length : 0;
        TCell *t = PushTemporary("RetValue VDI_CWERT", dtCharacter, capacity);
        setCharVarValue(*t, 1, text); // a text longer than reported leaves the result empty
        return 0;
    }
    case tkVdiIndex: {
        if (int rc = args.Text(a, 6))
            return rc;
        if (!cb.VdiIndex)
            return MissingCallback(args.Line, op);
        const int r = cb.VdiIndex(a.c_str(), &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_INDEX", dtInteger, r);
        return 0;
    }
    case tkVdiAktuell: {
        if (int rc = args.Integer(z))
            return rc;
        if (int rc = args.Text(a, 6))
            return rc;
        if (!cb.VdiAktuell)
            return MissingCallback(args.Line, op);
        const bool r = cb.VdiAktuell(a.c_str(), z, &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_AKTUELL", dtLogical, r ? 1 : 0);
        return 0;
    }
    case tkVdiFolge:
    case tkVdiVorher: {
        if (int rc = args.Count(count))
            return rc;
        if (int rc = CheckCount(count, 20, 2, false))
            return rc;
        if (int rc = args.Pairs(s, count / 2))
            return rc;
        // Both callbacks take the same parameter list, so a single call serves both operations.
        auto fn = op == tkVdiFolge ? cb.VdiFolge : cb.VdiVorher;
        if (!fn)
            return MissingCallback(args.Line, op);
        const int r = fn(KVR_PAIR_ARGS(s), &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_FOLGE oder VORHER", dtInteger, r);
        return 0;
    }
    case tkVdiErster:
    case tkVdiLetzter: {
        if (int rc = args.Count(count))
            return rc;
        if (int rc = CheckCount(count, 21, 1, true))
            return rc;
        // The text follows the pairs in the program's argument list, so it comes off the stack
        // before them.
        if (int rc = args.Text(a, 6))
            return rc;
        if (int rc = args.Pairs(s, (count - 1) / 2))
            return rc;
        auto fn = op == tkVdiErster ? cb.VdiErster : cb.VdiLetzter;
        if (!fn)
            return MissingCallback(args.Line, op);
        const int r = fn(KVR_PAIR_ARGS(s), a.c_str(), &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_ERSTER oder VDI_LETZTER", dtInteger, r);
        return 0;
    }
    case tkVdiFind: {
        if (int rc = args.Count(count))
            return rc;
        // The smallest call is one pair, `z` and the text, which makes 4; ten pairs make 22.
        if (int rc = CheckCount(count, 22, 4, false))
            return rc;
        if (int rc = args.Text(a, 256))
            return rc;
        if (int rc = args.Integer(z))
            return rc;
        if (int rc = args.Pairs(s, (count - 2) / 2))
            return rc;
        if (!cb.VdiFind)
            return MissingCallback(args.Line, op);
        const int r = cb.VdiFind(KVR_PAIR_ARGS(s), z, a.c_str(), &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue VDI_FIND", dtInteger, r);
        return 0;
    }
    case tkKvrWriteln: {
        if (int rc = args.Text(a, 256))
            return rc;
        if (!cb.KVRWriteln)
            return MissingCallback(args.Line, op);
        // This callback has no error parameter; whatever it returns becomes the INTEGER result.
        PushInt("RetValue FUNC_KVRWRITELN", dtInteger, cb.KVRWriteln(a.c_str()));
        return 0;
    }
    case tkKvrGetRecord: {
        if (int rc = args.Count(count))
            return rc;
        if (int rc = CheckCount(count, 21, 2, false))
            return rc;
        // An unsuitable key is reported as 1048 here, where the other pair functions give 1013.
        if (int rc = args.Pairs(s, count / 2, 1048))
            return rc;
        if (!cb.KVRGetRecord)
            return MissingCallback(args.Line, op);
        const char *r = cb.KVRGetRecord(KVR_PAIR_ARGS(s), &s.Error);
        if (s.Error)
            return s.Error;
        // A null pointer from the host counts as an empty text.
        PushText("RetValue KVR_GETRECORD", r ? r : "");
        return 0;
    }
    case tkKvrLocate: {
        if (int rc = args.Count(count))
            return rc;
        if (count > 3)
            return 1032;
        if (count < 3)
            return 1036;
        if (int rc = args.Text(c, 259))
            return rc;
        if (int rc = args.Integer(z))
            return rc;
        if (int rc = args.Text(a, 259))
            return rc;
        if (!cb.KVRLocate)
            return MissingCallback(args.Line, op);
        // The callback takes the arguments in the order they were popped, the program's last
        // argument first.
        const int r = cb.KVRLocate(c.c_str(), z, a.c_str(), &s.Error);
        if (s.Error)
            return s.Error;
        PushInt("RetValue KVR_LOCATE", dtLogical, r ? 1 : 0);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace interpreter
